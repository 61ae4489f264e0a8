#pragma once
// The file commands of the tool bar on a sizing session: saving and opening
// a project, and writing the result report. They ask for files and answer
// questions through the session's UserDialogs and report every failure in a
// message box there.
//
// Opening is all or nothing: the file is read and validated completely
// before anything is applied, so a refused file leaves the session exactly
// as it was.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SizingSession.h"
#include "files/CatalogueFiles.h"
#include "files/ProjectFile.h"
#include "files/Report.h"

namespace harvel {

// The caption of the overwrite question: every box the program shows is
// titled with the program's name.
inline constexpr std::string_view kQuestionCaption = "Harvel";

// Save: refused while a value cell holds no usable number (the cells are
// named). A project that has its file is written to it without a question;
// an untitled one is saved as SaveProjectAs does. True when the project was
// written.
bool SaveProject(SizingSession& session);

// Save As: the same refusal, then the file choice, the overwrite question
// and the write; the project is then the chosen file.
bool SaveProjectAs(SizingSession& session);

// Open: the file choice, then OpenProjectFile. True when a project was applied.
bool OpenProject(SizingSession& session, const CatalogueLookup& lookup = {});

// Opens `path` as Open does after the file choice: the mechanism, unit
// system, density table, motors, every item's value and unit, the grids, and
// the previous results cleared. A missing, unreadable or refused file, or
// one larger than kMaxProjectFileBytes, shows its message and changes
// nothing; entries without a number or with an unknown unit take their
// default and are listed in one message. `allEntriesLoaded`, when given,
// tells whether no entry fell back to its default. The catalogue the project
// names is treated as `lookup` asks (by default the one in use stays).
bool OpenProjectFile(SizingSession& session, const std::string& path, bool* allEntriesLoaded = nullptr,
                     const CatalogueLookup& lookup = {});
// The same, telling what did not load as written: the project's load
// failures (one line per entry that fell back to its default, with why, and
// per key given more than once), empty when every entry loaded as written;
// none when the project was not opened.
std::optional<std::string> OpenProjectFileWithNotes(SizingSession& session, const std::string& path,
                                                    const CatalogueLookup& lookup = {});

// Applies a project read and validated by ReadProjectFile as the project
// `path` (the part of Open after the checks, one operation): its catalogue
// as `lookup` asks, then its values; the collected load failures and the
// note on the catalogue are shown in one message.
void ApplyProject(SizingSession& session, const ProjectCandidate& candidate, const std::string& path,
                  const CatalogueLookup& lookup = {});
ProjectValues ProjectValuesOf(const ProjectCandidate& candidate);

// Why the project cannot be saved as the grids show it: one line per value
// cell that holds no usable number; empty when it can be saved.
std::string SaveRefusal(const SizingSession& session);

// Before a result is written: a result of the inputs on show that a report
// can be made of. Inputs the calculation would refuse are named and nothing
// is written; without a current result (none yet, earlier inputs, another
// mechanism) the user may calculate one ("Calculate and save") or cancel.
// True when the session's result is current and reportable.
bool EnsureCurrentResults(SizingSession& session);

// Why no report can be written of the inputs on show: one line per refused
// cell under `heading`; empty when every cell holds a usable number.
std::string ReportRefusal(const SizingSession& session);

// The session's result as the report reads it: its title, process text and
// report lines, its failure where it did not finish, and the grids that show
// it. Meant for a current result (EnsureCurrentResults).
ReportSource ReportSourceOf(const SizingSession& session);

// "Save Result" after the content dialog has been closed with OK: the file
// choice, the overwrite question, the write, then `written`, which tells the
// user (a window opens the viewer and writes one status line); without it
// the success message box does. Returns the report's path when it was
// written.
std::optional<std::string> SaveResultReport(SizingSession& session, const ReportSelection& selection,
                                            const std::function<void(const std::string&)>& written = {});

// The file a result is written to: its file dialog filter and extension.
struct ResultFileKind {
    std::string_view filter;
    std::string_view extension;
};
inline constexpr ResultFileKind kPdfReportFile{"*.pdf|*.pdf|ALL|*.*", "pdf"};

// The file choice of a file the program writes (`kind`), refused over the
// open project (with the write failure), and the overwrite question for an
// existing file: the path to write, none when cancelled or refused.
std::optional<std::string> ChooseOutputFile(SizingSession& session, const ResultFileKind& kind);

// The steps of SaveResultReport for any result file: the file choice, the
// overwrite question, `build` (the file's bytes; none when it cannot be
// made, which is reported), the write, then `written` or the success message.
std::optional<std::string> SaveResultFile(SizingSession& session, const ResultFileKind& kind,
                                          const std::function<std::optional<std::string>()>& build,
                                          const std::function<void(const std::string&)>& written = {});

}  // namespace harvel
