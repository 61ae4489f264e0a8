#include "files/ProjectFile.h"

#include <filesystem>

#include "engine/ProcessMessages.h"
#include "model/NumberText.h"

namespace harvel {

namespace {

// A value quoted in a message: at most 40 bytes, never cut inside a UTF-8
// sequence, so a garbled file cannot flood the message box.
std::string Quoted(std::string_view value) {
    constexpr std::size_t kLimit = 40;
    if (value.size() <= kLimit) {
        return "\"" + std::string(value) + "\"";
    }
    std::size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "\"" + std::string(value.substr(0, cut)) + "...\"";
}

// A text of the file shown in a message: at most 40 bytes, never cut inside
// a UTF-8 sequence.
std::string Shown(std::string_view value) {
    const std::string quoted = Quoted(value);
    return quoted.substr(1, quoted.size() - 2);
}

// Whether `unit` names one of the units of `unitList`, as the program
// writes it: bare ("cm") or in parentheses ("(mm)"). No unit at all is the
// base unit and always accepted.
bool IsUnitOf(std::string_view unit, std::string_view unitList) {
    if (unit.empty()) {
        return true;
    }
    if (unit.size() >= 2 && unit.front() == '(' && unit.back() == ')') {
        unit = unit.substr(1, unit.size() - 2);
    }
    CSIZEITEM probe;
    probe.asUnit = std::string(unitList);
    for (const std::string& choice : probe.UnitChoices()) {
        if (choice == unit) {
            return true;
        }
    }
    return false;
}

// The unit an item shows after SetUnitType: "(" first unit ")", none for "[]".
std::string ShownFirstUnit(std::string_view unitList) {
    CSIZEITEM probe;
    probe.asUnit = std::string(unitList);
    const std::vector<std::string> choices = probe.UnitChoices();
    return choices.empty() || choices.front().empty() ? std::string() : "(" + choices.front() + ")";
}

// 64 hex digits in lower case, or empty when `text` is not a SHA-256.
std::string DigestOrNone(std::string_view text) {
    std::string digest(TrimBlanks(text));
    if (digest.size() != 64) {
        return {};
    }
    for (char& c : digest) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return {};
        }
    }
    return digest;
}

}  // namespace

EntryParts SplitProjectEntry(std::string_view entry) {
    EntryParts parts;
    const std::size_t open = entry.find('[');
    if (open == std::string_view::npos) {
        parts.numberText = std::string(entry);
        return parts;
    }
    parts.numberText = std::string(entry.substr(0, open));
    const std::size_t close = entry.find(']', open + 1);
    parts.unit = std::string(close == std::string_view::npos ? entry.substr(open + 1)
                                                             : entry.substr(open + 1, close - open - 1));
    return parts;
}

ProjectReadResult ReadProjectFile(const IniFile& ini, const ParameterItems& items,
                                  const LanguageTables* texts) {
    auto message = [texts](int number, std::string_view builtIn) {
        return texts != nullptr ? texts->GetMessageText("Harvel_F", number, builtIn) : std::string(builtIn);
    };
    const std::string_view unknownModeType = texts != nullptr ? kUnknownModeTypePrinted : kUnknownModeType;
    ProjectReadResult result;
    ProjectCandidate candidate;

    if (ini.ReadString(kProjectSection, "FileCode", "") != kProjectFileCode) {
        result.error = message(kMsgUnknownFileFormat, kUnknownFileFormat);
        return result;
    }
    candidate.fileVersion = ini.ReadString(kProjectSection, "FileVer", "");

    const std::string modeText(TrimBlanks(ini.ReadString(kProjectSection, "Mode", "")));
    if (modeText.empty()) {
        result.error = message(kMsgUnknownModeType, unknownModeType);
        return result;
    }
    const std::optional<long long> mode = ParseInteger(modeText);
    const std::optional<Mechanism> mechanism = mode ? MechanismFromIndex(*mode) : std::nullopt;
    if (!mechanism) {
        result.error = message(kMsgUnknownModeType, unknownModeType) + "\nMode = " + Quoted(modeText) + ": " +
                       message(kMsgModeExpected, "expected a mechanism number from 0 to 6.");
        return result;
    }
    candidate.mechanism = *mechanism;

    const std::string unitText(TrimBlanks(ini.ReadString(kProjectSection, "UnitType", "")));
    if (!unitText.empty()) {
        const std::optional<long long> number = ParseInteger(unitText);
        const std::optional<UnitSystem> unit = number ? UnitSystemFromNumber(*number) : std::nullopt;
        if (!unit) {
            result.error = message(kMsgUnknownUnitSystem, "Unknown unit system!") +
                           "\nUnitType = " + Quoted(unitText) + ": " +
                           message(kMsgUnitSystemExpected, "expected 1 (SI) or 2 (MI).");
            return result;
        }
        candidate.unitSystem = *unit;
    }

    // The keys as the file spells them (lookups ignore the letter case).
    const std::vector<std::string> keys = ini.Keys(kProjectSection);
    auto spelled = [&keys](const std::string& abbr) -> const std::string& {
        for (const std::string& key : keys) {
            if (EqualsIgnoreCase(key, abbr)) {
                return key;
            }
        }
        return abbr;
    };
    for (int i = 0; i < kParameterCount; ++i) {
        const CSIZEITEM& item = items[static_cast<std::size_t>(i)];
        const std::optional<std::string> found = ini.Find(kProjectSection, item.Abbr);
        const std::string text(TrimBlanks(found.value_or(std::string())));
        const EntryParts parts = SplitProjectEntry(text);
        ProjectEntry& entry = candidate.entries[static_cast<std::size_t>(i)];
        const std::string_view units = UnitListFor(i, candidate.mechanism, candidate.unitSystem);
        const bool unitKnown = IsUnitOf(parts.unit, units);
        if (unitKnown) {
            entry.unit = parts.unit;
            if (!TrimBlanks(parts.numberText).empty()) {
                entry.value = ParsePortableNumber(parts.numberText);
            }
        } else {
            // A unit the item does not have in this unit system would be
            // taken as the base unit: the entry keeps its default instead.
            entry.unitUnknown = true;
        }
        if (entry.value) {
            continue;
        }
        // An item added after older files were written (the jerk
        // limitation) takes its default there without a word: those files
        // were sized without it.
        if (!found && i == P::JK) {
            entry.unit = ShownFirstUnit(units);
            entry.value = item.dDefV;
            continue;
        }
        // The default is in the item's first unit: it is shown in that unit
        // unless the entry names one of the item's units.
        if (!unitKnown || entry.unit.empty()) {
            entry.unit = ShownFirstUnit(units);
        }
        const std::string unitShown = StripUnitParentheses(entry.unit);
        const std::string used = FormatNumber(item.dDefV) + (unitShown.empty() ? "" : " " + unitShown);
        const std::string& key = spelled(item.Abbr);
        const std::string written = Shown(text);
        std::string why;
        if (!found) {
            why = FillIn(message(kMsgEntryMissing, "%1 is not in the file; %2 is used."), {item.Abbr, used});
        } else if (!unitKnown) {
            why = FillIn(message(kMsgEntryUnknownUnit, "%1=%2: %3 is not a unit of %4; %5 is used."),
                         {key, written, Shown(parts.unit), item.Abbr, used});
        } else if (TrimBlanks(parts.numberText).empty()) {
            why = FillIn(message(kMsgEntryNoNumber, "%1=%2: no number is given; %3 is used."),
                         {key, written, used});
        } else {
            why = FillIn(message(kMsgEntryNotANumber, "%1=%2: %3 is not a number; %4 is used."),
                         {key, written, Quoted(TrimBlanks(parts.numberText)), used});
        }
        candidate.loadFailures += std::string(TrimBlanks(item.Name)) + ": " + why + "\n";
    }

    candidate.catalogue.name = std::string(TrimBlanks(ini.ReadString(kProjectSection, "Catalogue", "")));
    const std::string digestText(TrimBlanks(ini.ReadString(kProjectSection, "CatalogueSHA256", "")));
    candidate.catalogue.sha256 = DigestOrNone(digestText);
    if (!digestText.empty() && candidate.catalogue.sha256.empty()) {
        candidate.loadFailures +=
            FillIn(
                message(kMsgDigestUnreadable,
                        "CatalogueSHA256=%1: not a SHA-256 digest (64 hexadecimal digits); the catalogue is "
                        "looked for by its name alone."),
                {Quoted(digestText)}) +
            "\n";
    }

    candidate.gearboxes.name =
        std::string(TrimBlanks(ini.ReadString(kProjectSection, "GearboxCatalogue", "")));
    const std::string gearboxDigest(
        TrimBlanks(ini.ReadString(kProjectSection, "GearboxCatalogueSHA256", "")));
    candidate.gearboxes.sha256 = DigestOrNone(gearboxDigest);
    if (!gearboxDigest.empty() && candidate.gearboxes.sha256.empty()) {
        candidate.loadFailures +=
            FillIn(
                message(kMsgDigestUnreadable,
                        "CatalogueSHA256=%1: not a SHA-256 digest (64 hexadecimal digits); the catalogue is "
                        "looked for by its name alone."),
                {Quoted(gearboxDigest)}) +
            "\n";
    }

    // A key given more than once is ambiguous: the first one is taken, and
    // the message says so.
    std::vector<std::string> named = {"FileCode",
                                      "FileVer",
                                      "Mode",
                                      "UnitType",
                                      "Catalogue",
                                      "CatalogueSHA256",
                                      "GearboxCatalogue",
                                      "GearboxCatalogueSHA256"};
    for (const CSIZEITEM& item : items) {
        named.push_back(item.Abbr);
    }
    for (const std::string& key : named) {
        if (const int count = ini.CountKey(kProjectSection, key); count > 1) {
            candidate.loadFailures +=
                FillIn(message(kMsgGivenTimes, "%1 is given %2 times: the first value %3 is used."),
                       {key, std::to_string(count), Quoted(ini.ReadString(kProjectSection, key, ""))}) +
                "\n";
        }
    }

    result.candidate = std::move(candidate);
    return result;
}

std::string ProjectEntryText(const CSIZEITEM& item) {
    return FormatPortableNumber(item.dV) + "[" + item.asNowUnit + "]";
}

void PutProject(IniFile& ini, const ParameterItems& items, Mechanism mechanism, UnitSystem unitSystem,
                const ProjectCatalogue& catalogue, const ProjectCatalogue& gearboxes) {
    ini.WriteString(kProjectSection, "FileCode", kProjectFileCode);
    ini.WriteString(kProjectSection, "FileVer", kProjectFileVersion);
    ini.WriteInteger(kProjectSection, "Mode", IndexOf(mechanism));
    ini.WriteInteger(kProjectSection, "UnitType", NumberOf(unitSystem));
    for (const CSIZEITEM& item : items) {
        ini.WriteString(kProjectSection, item.Abbr, ProjectEntryText(item));
    }
    if (!catalogue.name.empty()) {
        // The ini file keeps each value on one line (a line break in a file name too).
        ini.WriteString(kProjectSection, "Catalogue", catalogue.name);
        ini.WriteString(kProjectSection, "CatalogueSHA256", catalogue.sha256);
    }
    // A file that named a gearbox catalogue and is overwritten by a project
    // that names none reads as none.
    if (!gearboxes.name.empty() || ini.HasKey(kProjectSection, "GearboxCatalogue") ||
        ini.HasKey(kProjectSection, "GearboxCatalogueSHA256")) {
        ini.WriteString(kProjectSection, "GearboxCatalogue", gearboxes.name);
        ini.WriteString(kProjectSection, "GearboxCatalogueSHA256", gearboxes.sha256);
    }
}

bool WriteProjectFile(const std::string& path, const ParameterItems& items, Mechanism mechanism,
                      UnitSystem unitSystem, std::string* error, const ProjectCatalogue& catalogue,
                      const ProjectCatalogue& gearboxes) {
    IniFile ini;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        // An unreadable file is replaced by a fresh one: the user asked to
        // overwrite it.
        ini.LoadFromFile(path);
    }
    PutProject(ini, items, mechanism, unitSystem, catalogue, gearboxes);
    std::string reason;
    if (!ini.SaveToFile(path, &reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    return true;
}

}  // namespace harvel
