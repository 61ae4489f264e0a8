#pragma once
// The motor catalogue commands on a sizing session: opening a catalogue
// file, exporting the built-in catalogue as a template, and putting in use
// the catalogue a project names. They ask for files through the session's
// UserDialogs and report every refusal in a message box there.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/SizingSession.h"
#include "files/ProjectFile.h"
#include "text/AtomicFile.h"

namespace harvel {

// File choice: the filter and default extension of catalogue files.
inline constexpr std::string_view kCatalogueFileFilter = "*.csv|*.csv|ALL|*.*";
inline constexpr std::string_view kCatalogueFileExtension = "csv";

// What became of a catalogue file read into a session.
struct CatalogueFileLoad {
    // The read of the file; the rest applies only when it is Read.
    ReadStatus status = ReadStatus::Read;
    // The system's error number of a Failed read; 0 when it gave none.
    int error = 0;
    // Why the session refused the content, by row and column; none when
    // the file's motors are in use.
    std::vector<std::string> faults;

    bool used() const { return status == ReadStatus::Read && faults.empty(); }
};

// Reads the catalogue file `path` whole (a regular file of at most
// kMaxCatalogueBytes) and puts its motors in use under its file name and
// absolute path. A file that cannot be read or is refused changes nothing;
// each caller says why in its own words.
CatalogueFileLoad LoadCatalogueFile(SizingSession& session, const std::string& path);

// Why a catalogue file was not used, in the language of the session's texts:
// what is wrong with the file (not there, a folder, not a regular file,
// too large, not readable and the system's reason), or the faults of its
// content by row and column (the first 20, then how many more). Empty when
// it is in use.
std::vector<std::string> CatalogueRefusal(const SizingSession& session, const std::string& path,
                                          const CatalogueFileLoad& load);

// LoadCatalogueFile, and where the catalogue is not used a message box that
// says why (CatalogueRefusal). True when the catalogue is in use.
bool OpenCatalogueFile(SizingSession& session, const std::string& path);

// The file choice, then OpenCatalogueFile. The path opened, when it was.
std::optional<std::string> OpenCatalogue(SizingSession& session);

// The file choice, the overwrite question and the write of the built-in
// catalogue in the catalogue format (SI units): the template a user fills
// with motors of their own. The path written, when it was.
std::optional<std::string> ExportCatalogue(SizingSession& session);

// The catalogue in use as the user sees it named: its file name, or
// "Built-in catalogue" in the language of the texts; where it is used in
// place of the project's own one (not found on Open), it says so:
// "Built-in catalogue, in place of the project's "motors.csv"".
std::string CatalogueDisplayName(const SizingSession& session);

// The catalogue the project on show names, as a project file keeps it: the
// one in use, or the project's own one while another is used in its place
// (SizingSession::projectCatalogueKept), so a Save never drops it.
ProjectCatalogue CatalogueOfProject(const SizingSession& session);

// The file name of `path` ("motors.csv"), and `path` made absolute and
// normal (itself where that fails): how a catalogue file is named and kept.
std::string FileNameOf(const std::string& path);
std::string AbsoluteOf(const std::string& path);

// A file a project's catalogue may be: a place it was looked for, read.
struct CatalogueCandidate {
    std::string place;  // where it was looked for
    std::string path;   // the same, absolute
    CatalogueFileLoad load;
    std::string bytes;  // where load.status is ReadStatus::Read
};

// The files a catalogue a project names as `name` may be, found where the
// user keeps catalogues: the files of its file name among `recent` (newest
// first), then the project's folder. Only the file name is taken from the
// project, never a path it names. Each is read (at most `maxBytes`); places
// where no file is are left out.
std::vector<CatalogueCandidate> ProjectCatalogueCandidates(const std::string& name,
                                                           const std::string& projectPath,
                                                           const std::vector<std::string>& recent,
                                                           std::size_t maxBytes);

// How Open treats the catalogue a project names.
struct CatalogueLookup {
    // True: the project's catalogue is put in use. A catalogue file is looked
    // for by its file name among `recent` (the catalogue files opened last,
    // newest first) and in the project's folder; a file of the project's
    // digest is taken first, else one of its name (said to have changed);
    // where there is none the built-in catalogue is used and that is said
    // (with why each file found was refused), while the project keeps the
    // name and digest of its own one.
    // False: the catalogue in use stays; a note says when the project names
    // another one.
    bool follow = false;
    std::vector<std::string> recent;
    // The gearbox catalogue files opened last, newest first, where a
    // project's gearbox catalogue is looked for (UseProjectGearboxes).
    std::vector<std::string> recentGearboxes;
};

// Puts in use (or keeps) the catalogue as `lookup` asks for the project
// read from `projectPath`. Returns the note for the user, empty when the
// project's catalogue is the one in use.
std::string UseProjectCatalogue(SizingSession& session, const ProjectCatalogue& catalogue,
                                const std::string& projectPath, const CatalogueLookup& lookup);

}  // namespace harvel
