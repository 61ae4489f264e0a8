/*
 * Moves gearbox catalogues between files and a sizing session, and turns the verdict on a motor
 * and gearhead pair into lines of text. Opening a file and restoring a project's catalogue both
 * end in UseGearboxBytes, which parses first and changes the session only when there are no
 * faults. The name and SHA-256 stored there are what GearboxesOfProject hands out and what
 * UseProjectGearboxes later matches against. The text half only reads the session: PairReportLines
 * wraps PairCheckLines, which draws on the check names, the units and the current-limit advice.
 */
#include "files/GearboxFiles.h"

#include <cerrno>
#include <cmath>
#include <utility>

#include "engine/ProcessMessages.h"
#include "model/CatalogueFile.h"
#include "model/GearboxCatalogue.h"
#include "model/NumberText.h"
#include "text/AtomicFile.h"

namespace harvel {

namespace {

// Used as an inclusive bound in GearboxRefusal: indexes 0 to 20 make 21 lines, which leaves room
// for the line counting the remaining faults after the first twenty.
constexpr std::size_t kShownFaults = 20;

// Reads `bytes` as a gearbox catalogue; its faults, none when it is in use.
std::vector<std::string> UseGearboxBytes(SizingSession& session, const std::string& bytes,
                                         const std::string& path) {
    // Parsing works on a separate result, so a refused catalogue returns its faults before the
    // session is touched and the catalogue in use stays.
    GearboxRead read = ReadGearboxCatalogue(bytes);
    if (!read.ok()) {
        return std::move(read.errors);
    }
    SizingSession::GearboxFile file;
    file.catalogue.rows = std::move(read.rows);
    file.catalogue.name = FileNameOf(path);
    // The digest is taken over the same bytes that were parsed, not over a second read of the
    // file, so it identifies exactly the rows in use.
    file.catalogue.sha256 = Sha256Hex(bytes);
    file.path = path;
    session.UseGearboxes(std::move(file));
    return {};
}

// Takes a fraction, not a percentage: 0.5 becomes 50 before rounding. The percent sign is left to
// the message texts.
std::string Percent(double fraction) {
    return RoundedNumber(FormatNumber(fraction * 100), 3);
}

}  // namespace

CatalogueFileLoad LoadGearboxFile(SizingSession& session, const std::string& path) {
    CatalogueFileLoad load;
    std::string bytes;
    // Cleared first so that a failure which sets no errno is not reported with the code of some
    // earlier call.
    errno = 0;
    load.status = ReadRegularFile(path, bytes, kMaxGearboxBytes);
    if (load.status != ReadStatus::Read) {
        // errno is picked up straight after the read, before another call can overwrite it.
        // Outcomes other than Failed carry 0, since no system error belongs to them.
        load.error = load.status == ReadStatus::Failed ? errno : 0;
        return load;
    }
    // The status stays Read even when the content is refused; then only the faults tell that the
    // catalogue is not in use. The path is made absolute so that it does not depend on the working
    // directory later.
    load.faults = UseGearboxBytes(session, bytes, AbsoluteOf(path));
    return load;
}

std::string GearboxRefusal(const SizingSession& session, const std::string& path,
                           const CatalogueFileLoad& load) {
    if (load.used()) {
        return {};
    }
    if (load.status == ReadStatus::TooLarge) {
        // The limit is shown in whole MiB by integer division, so a limit that is not a multiple
        // of 1 MiB would be shown rounded down.
        return FillIn(session.Msg(kMsgGearboxesTooLarge,
                                  "The file is larger than %1 MiB, the most a gearbox catalogue may hold."),
                      {std::to_string(kMaxGearboxBytes / (1024 * 1024))}) +
               "\n" + path;
    }
    // The motor catalogue's words for the rest: a missing file, a folder,
    // an unreadable file, and the faults counted beyond the first ones.
    const std::vector<std::string> why = CatalogueRefusal(session, path, load);
    // The file was never parsed here, so there are no faults to list and the first line of the
    // refusal is enough. The empty test guards front(), which must not be called on an empty
    // vector.
    if (load.status != ReadStatus::Read) {
        return (why.empty() ? std::string() : why.front()) + "\n" + path;
    }
    std::string text =
        session.Msg(kMsgGearboxesRefused, "The gearbox catalogue was not used; nothing of it was loaded:") +
        "\n" + path;
    for (std::size_t k = 0; k < why.size() && k <= kShownFaults; ++k) {
        text += "\n" + why[k];
    }
    return text;
}

bool OpenGearboxFile(SizingSession& session, const std::string& path) {
    const CatalogueFileLoad load = LoadGearboxFile(session, path);
    if (load.used()) {
        return true;
    }
    session.dialogs().ShowMessage(GearboxRefusal(session, path, load));
    return false;
}

ProjectCatalogue GearboxesOfProject(const SizingSession& session) {
    // A catalogue in use takes precedence over a kept name. Since a project naming none leaves the
    // catalogue in use alone, that catalogue is then what this returns for it.
    if (const auto& gearboxes = session.gearboxes()) {
        return ProjectCatalogue{gearboxes->catalogue.name, gearboxes->catalogue.sha256};
    }
    if (const auto& kept = session.projectGearboxesKept()) {
        return ProjectCatalogue{kept->name, kept->sha256};
    }
    return {};
}

std::string UseProjectGearboxes(SizingSession& session, const ProjectCatalogue& gearboxes,
                                const std::string& projectPath, const std::vector<std::string>& recent) {
    // The gearbox catalogue the project before named is no longer.
    if (session.projectGearboxesKept()) {
        session.KeepProjectGearboxes(std::nullopt);
    }
    if (gearboxes.name.empty()) {
        return {};
    }
    // Nothing is read from disk when the catalogue in use already matches. A project without a
    // digest is satisfied by the name alone; with one, both must agree.
    if (const auto& inUse = session.gearboxes();
        inUse && inUse->catalogue.name == gearboxes.name &&
        (gearboxes.sha256.empty() || inUse->catalogue.sha256 == gearboxes.sha256)) {
        return {};
    }
    const std::string name = FileNameOf(gearboxes.name);
    // The bytes are kept because the loop below goes through the candidates twice; both passes
    // then judge the same content without reading the files again.
    std::vector<std::pair<std::string, std::string>> found;  // path, bytes
    for (CatalogueCandidate& file :
         ProjectCatalogueCandidates(gearboxes.name, projectPath, recent, kMaxGearboxBytes)) {
        if (file.load.status == ReadStatus::Read) {
            found.emplace_back(std::move(file.path), std::move(file.bytes));
        }
    }
    // The first pass accepts only content with the project's digest, the second only changed
    // content. If a changed copy comes first and the original second, the first pass skips the
    // copy and takes the original without a note. With no digest in the project every candidate
    // counts as the same, so the second pass takes nothing.
    for (const bool wantSame : {true, false}) {
        for (const auto& [path, bytes] : found) {
            const bool same = gearboxes.sha256.empty() || Sha256Hex(bytes) == gearboxes.sha256;
            // The order of the two tests matters: UseGearboxBytes puts the catalogue in use when
            // it succeeds, so it may run only for a candidate that belongs to this pass. A
            // candidate refused for its faults leaves the session unchanged and the search goes
            // on.
            if (same != wantSame || !UseGearboxBytes(session, bytes, path).empty()) {
                continue;
            }
            if (same) {
                return {};
            }
            return FillIn(
                       session.Msg(kMsgProjectGearboxesChanged,
                                   "The project was sized with the gearbox catalogue \"%1\", whose content "
                                   "has changed since. The changed file is in use:"),
                       {name}) +
                   "\n" + path;
        }
    }
    // Also reached when candidates were found but all of them were refused. The digest is kept
    // with the name, so the exact content the project was sized with can still be recognised
    // later.
    session.KeepProjectGearboxes(SizingSession::NamedCatalogue{gearboxes.name, gearboxes.sha256});
    return FillIn(
        session.Msg(kMsgProjectGearboxesMissing,
                    "The project was sized with the gearbox catalogue \"%1\", which is neither in "
                    "the project's folder nor among the recent gearbox catalogues (or was refused); "
                    "open it on the Gearboxes page to check the pairs again."),
        {gearboxes.name});
}

std::string GearboxCheckText(const SizingSession& session, GearboxCheck check) {
    // Indexed by the enumerator's value, which is also added to kMsgGearboxCheckFirst. The order
    // here, the enumerators and the message numbers must therefore stay in step; a list shorter
    // than kGearboxCheckCount would compile and leave null entries.
    static constexpr const char* kDefaults[kGearboxCheckCount] = {
        "input speed",       "peak output torque", "motor overload", "emergency-stop torque",
        "mean input speed",  "mean output torque", "inertia ratio",  "peak torque under the current limit",
        "motor's own checks"};
    const int c = static_cast<int>(check);
    return session.Msg(kMsgGearboxCheckFirst + c, kDefaults[c]);
}

std::string GearboxCheckUnit(GearboxCheck check, const std::optional<Limit>& motorLimit) {
    switch (check) {
        case GearboxCheck::InputSpeed:
        case GearboxCheck::MeanInputSpeed:
            return "rpm";
        case GearboxCheck::InertiaRatio:
            return {};
        // The motor's own checks differ in their unit, so it follows from the motor limit
        // concerned: Speed gives rpm, Regeneration W. Without a limit there is no unit to name.
        case GearboxCheck::Motor:
            if (!motorLimit) {
                return {};
            }
            switch (*motorLimit) {
                case Limit::Speed:
                    return "rpm";
                case Limit::InertiaRatio:
                    return {};
                case Limit::Regeneration:
                    return "W";
                default:
                    return "N·m";
            }
        // Torque checks share this branch, and so would a newly added check: one with another unit
        // needs its own case above.
        default:
            return "N·m";
    }
}

std::vector<std::string> CurrentLimitAdvice(const SizingSession& session, const PairVerdict& verdict,
                                            const GearboxRow& gearbox, const CMOTORSPC& motor) {
    std::vector<std::string> lines;
    // The peak and rated limits are tested independently, so a pair can get both lines, one of
    // them or none.
    if (verdict.currentLimits.peak) {
        lines.push_back(FillIn(
            session.Msg(
                kMsgPeakCurrentLimit,
                "Limit the drive's peak current to %1 % of the motor's: at full current the motor puts "
                "%2 N·m on the gearhead, more than its %3 N·m (T2B)."),
            {Percent(*verdict.currentLimits.peak),
             FormatNumber(verdict.Check(GearboxCheck::MotorOverload).demand), FormatNumber(gearbox.T2B)}));
    }
    // The torque at the gearhead's output is worked out here from the motor's rated torque: 2 N·m
    // through a ratio of 10 at an efficiency of 0.95 gives 19 N·m, shown beside T2N.
    if (verdict.currentLimits.rated) {
        lines.push_back(FillIn(
            session.Msg(kMsgRatedCurrentLimit,
                        "Limit the drive's continuous current to %1 % of the motor's rated current: at rated "
                        "torque the motor puts %2 N·m on the gearhead, more than its %3 N·m (T2N)."),
            {Percent(*verdict.currentLimits.rated),
             FormatNumber(motor.dTtyp_SI * gearbox.ratio * gearbox.efficiency), FormatNumber(gearbox.T2N)}));
    }
    return lines;
}

std::vector<std::string> PairCheckLines(const SizingSession& session, const PairVerdict& verdict,
                                        const GearboxDuty& duty, const GearboxRow& gearbox,
                                        const CMOTORSPC& motor, bool markFailing) {
    std::vector<std::string> lines;
    // A verdict with neither a governing nor a failing check gets no headline, and the list starts
    // with the checks themselves. A missing margin is shown as "-".
    if (verdict.passes && verdict.governing) {
        lines.push_back(FillIn(session.Msg(kMsgPairMargin, "margin %1, governed by the %2"),
                               {verdict.margin ? MarginPercentText(*verdict.margin) : std::string("-"),
                                GearboxCheckText(session, *verdict.governing)}));
    } else if (verdict.failing) {
        lines.push_back(FillIn(session.Msg(kMsgPairFails, "fails on the %1"),
                               {GearboxCheckText(session, *verdict.failing)}));
    }
    // The cast relies on the checks being numbered from 0 without gaps up to kGearboxCheckCount.
    for (int c = 0; c < kGearboxCheckCount; ++c) {
        const auto check = static_cast<GearboxCheck>(c);
        const LimitUse& use = verdict.Check(check);
        std::string name = GearboxCheckText(session, check);
        if (!use.judged) {
            // The limited peak torque is judged only where a current limit applies.
            if (check != GearboxCheck::LimitedPeakTorque) {
                lines.push_back("  " +
                                FillIn(session.Msg(kMsgPairCheckNotJudged, "%1: not worked out"), {name}));
            }
            continue;
        }
        const std::string unit = GearboxCheckUnit(check, verdict.motorLimit);
        const double fraction = use.Fraction();
        // An empty `failing` equals no check, so at most one line is marked, even if several
        // checks exceed their bounds.
        const bool fails = markFailing && !verdict.passes && verdict.failing == check;
        lines.push_back((fails ? "✗ " : "  ") +
                        FillIn(session.Msg(kMsgPairCheckLine, "%1: %2 of %3 %4 (%5 %)"),
                               {name, FormatNumber(use.demand), FormatNumber(use.bound), unit,
                                std::isfinite(fraction) ? Percent(fraction) : std::string("-")}));
    }
    lines.push_back("  fs = " + FormatNumber(duty.serviceFactor) + " (" + FormatNumber(duty.cyclesPerHour) +
                    " 1/h)");
    for (const std::string& advice : CurrentLimitAdvice(session, verdict, gearbox, motor)) {
        lines.push_back("  " + advice);
    }
    lines.push_back("  " + session.Msg(kMsgPairEfficiency,
                                       "The efficiency entered counts the mechanism without the reducer; the "
                                       "gearhead's own efficiency multiplies it."));
    return lines;
}

std::vector<std::string> PairReportLines(const SizingSession& session) {
    const SizingSession::ChosenPair* pair = session.CurrentPair();
    // The stored row indexes session.motors() further down, so both ends of its range are checked
    // first; a row outside it yields no section at all.
    if (pair == nullptr || pair->motorRow < 0 ||
        static_cast<std::size_t>(pair->motorRow) >= session.motors().size()) {
        return {};
    }
    std::vector<std::string> lines;
    lines.push_back(FillIn(
        session.Msg(kMsgPairInUse,
                    "Motor and gearhead in use (gearbox catalogue \"%1\"): %2 with %3 (i = %4)"),
        {pair->catalogueName, pair->motorModel, pair->gearbox.model, FormatNumber(pair->gearbox.ratio)}));
    // `markFailing` keeps its default, so the reports carry no "✗". The returned lines are this
    // loop's own and can be moved from; the extra indent sets them below the heading.
    for (std::string& line : PairCheckLines(session, pair->verdict, pair->duty, pair->gearbox,
                                            session.motors()[static_cast<std::size_t>(pair->motorRow)])) {
        lines.push_back("  " + std::move(line));
    }
    return lines;
}

}  // namespace harvel
