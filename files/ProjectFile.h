#pragma once
// The project file (.vzt): the mechanism, the unit system and the value and
// shown unit of every parameter item, in section "File" of an ini text.
//
// Reading is split from applying. ReadProjectFile parses and validates the
// whole file into a ProjectCandidate and touches nothing else; a file whose
// kind, mechanism or unit system is not acceptable is refused as a whole
// with its message, so the caller applies either all of a project or none of
// it. Writing updates an existing file in place (entries and sections the
// program does not write stay where they were) and replaces it only when the
// new content is completely on disk.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Mechanisms.h"
#include "model/ParameterCatalogue.h"
#include "text/IniFile.h"
#include "text/LanguageTables.h"

namespace harvel {

inline constexpr std::string_view kProjectSection = "File";
inline constexpr std::string_view kProjectFileCode = "0x6930";
inline constexpr std::string_view kProjectFileVersion = "0x101";

// File choice: the filter and default extension of the open and save dialogs.
inline constexpr std::string_view kProjectFileFilter = "*.vzt|*.vzt|ALL|*.*";
inline constexpr std::string_view kProjectFileExtension = "vzt";

// Real projects are about 1 KB; anything above this is refused unread.
inline constexpr std::uintmax_t kMaxProjectFileBytes = 1024 * 1024;
inline constexpr std::string_view kProjectFileTooLarge = "The file is larger than 1 MiB: not a project file!";

// Built-in texts of the reader; the language tables translate them.
inline constexpr std::string_view kUnknownFileFormat = "Unknown file format!";
inline constexpr std::string_view kUnknownModeType = "Unknow Mode Type!";
// The same message as printed when a language table lacks it: spelled
// right. The built-in text above stays as it was only for a reader given no
// tables at all.
inline constexpr std::string_view kUnknownModeTypePrinted = "Unknown Mode Type!";
inline constexpr std::string_view kLoadFailedSuffix = " Load failed! => use default! \n";

// One parameter entry as read: the number, or nullopt when the entry was
// missing, empty or not a number (the item then takes its default), and the
// unit between the brackets (empty when there were none: the base unit). A
// unit that is not one of the item's units in the file's unit system (and
// mechanism) is not taken: the entry then has no value. An entry without a
// value that names none of the item's units has the item's first unit (the
// one its default is in), shown as SetUnitType shows it.
struct ProjectEntry {
    std::optional<double> value;
    std::string unit;
    bool unitUnknown = false;
};

// The catalogue a project names ("Catalogue" and "CatalogueSHA256").
struct ProjectCatalogue {
    std::string name;
    std::string sha256;
};

// A parsed and validated project, not yet applied to anything.
struct ProjectCandidate {
    Mechanism mechanism = Mechanism::BallScrew;
    UnitSystem unitSystem = UnitSystem::SI;
    std::string fileVersion;  // kept as read, never compared
    std::array<ProjectEntry, kParameterCount> entries;
    // One line per entry without a usable number or with an unknown unit,
    // in item order: the item's name, the key and the text as written, why
    // it was not taken and the value used instead ("Travel distance per
    // stroke: S=400[(MM)]: (MM) is not a unit of S; 200 mm is used."); then
    // one line for a CatalogueSHA256 that is no digest and one per key given
    // more than once (the first is used); empty when every entry loaded as
    // written.
    std::string loadFailures;
    // The motor catalogue the project was sized with: its name (the file
    // name of a catalogue file, or kBuiltInCatalogueName) and the SHA-256 of
    // its content (64 lower-case hex digits). Both empty in a file written
    // before projects named their catalogue: those were sized with the
    // built-in one. A digest that is not 64 hex digits is read as none (and
    // said in loadFailures).
    ProjectCatalogue catalogue;
    // The gearbox catalogue the project's pair comes from ("GearboxCatalogue"
    // and "GearboxCatalogueSHA256"); both empty where it names none (every
    // project written before gearbox catalogues).
    ProjectCatalogue gearboxes;

    // Whether every entry loaded as written (none fell back to its default).
    bool AllEntriesLoaded() const { return loadFailures.empty(); }
};

struct ProjectReadResult {
    std::optional<ProjectCandidate> candidate;
    std::string error;  // the refusal message when there is no candidate
};

// Splits an entry text ("200[(mm)]", "5", "abc[mm]") into its number text
// and unit: the unit is the text between the first "[" and the next "]"
// (the rest of the text when no "]" follows), the number text everything
// before the first "[".
struct EntryParts {
    std::string numberText;
    std::string unit;
};
EntryParts SplitProjectEntry(std::string_view entry);

// Parses a loaded ini as a project. Entries are looked up under each item's
// current Abbr, in any letter case; the names in `loadFailures` are the
// items' current names.
// The reader's messages come from `texts` (section "Harvel_F") when given,
// else they are the built-in texts above.
ProjectReadResult ReadProjectFile(const IniFile& ini, const ParameterItems& items,
                                  const LanguageTables* texts = nullptr);

// The entry text of one item: its value with up to 15 significant digits
// and a decimal point whatever the locale (a point or a comma is read back),
// then "[", its shown unit and "]".
std::string ProjectEntryText(const CSIZEITEM& item);

// Writes the project to `path`. An existing file is read first so that its
// other entries and sections stay; the new content replaces it only once it
// is completely written. On failure returns false and `error` names the file
// and the reason; the previous file is then unchanged.
// The catalogue is written when its name is given; the gearbox catalogue
// too, and blanked where the file named one and the project names none.
bool WriteProjectFile(const std::string& path, const ParameterItems& items, Mechanism mechanism,
                      UnitSystem unitSystem, std::string* error = nullptr,
                      const ProjectCatalogue& catalogue = {}, const ProjectCatalogue& gearboxes = {});

// The same on an ini held in memory (the writer's entries in their order).
void PutProject(IniFile& ini, const ParameterItems& items, Mechanism mechanism, UnitSystem unitSystem,
                const ProjectCatalogue& catalogue = {}, const ProjectCatalogue& gearboxes = {});

}  // namespace harvel
