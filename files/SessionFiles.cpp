/*
 * Connects a SizingSession with files: it saves and opens projects, and gathers the session's
 * grids, texts and motors into a ReportSource for the text report. The commands check first and
 * write last, so a refused input, a cancelled dialog or an unsuitable target ends them before a
 * file is written. Opening goes from the file's bytes through an IniFile to a candidate, and only
 * a candidate that was read is applied to the session. Result files go through SaveResultFile,
 * which insists on current results before it asks for a path.
 */
#include "files/SessionFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/ProcessMessages.h"
#include "files/CatalogueFiles.h"
#include "files/GearboxFiles.h"
#include "files/ProjectFile.h"
#include "model/NumberText.h"
#include "text/AtomicFile.h"

namespace harvel {

namespace {

bool Exists(const std::string& path) {
    std::error_code ignored;
    // With an error code passed in, a failed query yields false instead of a filesystem exception.
    return std::filesystem::exists(path, ignored);
}

// A target that cannot take the file at all (a folder, a file this user may
// not write) is refused at once with `failurePrefix` and the reason, before
// any question; otherwise the overwrite question for an existing file. True
// to go on.
bool MayWrite(SizingSession& session, const std::string& path, std::string_view failurePrefix = {}) {
    const std::string refusal = OutputRefusal(path);
    if (!refusal.empty()) {
        session.dialogs().ShowMessage(std::string(failurePrefix) + refusal);
        return false;
    }
    // With nothing at the path there is nothing to overwrite, so no question is asked.
    if (!Exists(path)) {
        return true;
    }
    return session.dialogs().AskYesNo(std::string(kQuestionCaption),
                                      session.Msg(0, "File already Existed ! Overwrite ?"));
}

// Copies the grid cell by cell, heading row included, so later changes to the grid do not reach
// the copy. Cell takes the column first and the row second, the reverse of the order in GridRows.
GridRows RowsOf(const TextGrid& grid) {
    GridRows rows(static_cast<std::size_t>(grid.RowCount()));
    for (int r = 0; r < grid.RowCount(); ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(grid.ColCount()));
        for (int c = 0; c < grid.ColCount(); ++c) {
            row.push_back(grid.Cell(c, r));
        }
    }
    return rows;
}

}  // namespace

ProjectValues ProjectValuesOf(const ProjectCandidate& candidate) {
    ProjectValues project;
    project.mechanism = candidate.mechanism;
    project.unitSystem = candidate.unitSystem;
    // Position ties the three lists together: entry i supplies both value i and unit i.
    for (std::size_t i = 0; i < candidate.entries.size(); ++i) {
        project.values[i] = candidate.entries[i].value;
        project.units[i] = candidate.entries[i].unit;
    }
    return project;
}

void ApplyProject(SizingSession& session, const ProjectCandidate& candidate, const std::string& path,
                  const CatalogueLookup& lookup) {
    // The catalogue first: a change of catalogue clears the results, which
    // the project's values then replace as one step, told as one.
    std::string catalogueNote;
    {
        // The braces end the batch before a message is shown, so the dialog opens after the whole
        // change and not in the middle of it.
        const SizingSession::Batch batch(session);
        catalogueNote = UseProjectCatalogue(session, candidate.catalogue, path, lookup);
        // The gearboxes are handled only when the lookup is set to follow; the catalogue call
        // above is made either way and receives the whole lookup.
        if (lookup.follow) {
            const std::string gearboxNote =
                UseProjectGearboxes(session, candidate.gearboxes, path, lookup.recentGearboxes);
            if (!gearboxNote.empty()) {
                // The line break goes only between two notes, so a single note has no empty line
                // before it.
                catalogueNote += (catalogueNote.empty() ? "" : "\n") + gearboxNote;
            }
        }
        session.ApplyProject(ProjectValuesOf(candidate), path);
    }
    // The entries that failed to load come first, then the catalogue and gearbox notes. All go
    // into one message box, and with nothing to tell none is shown.
    std::string message = candidate.loadFailures;
    if (!catalogueNote.empty()) {
        message += (message.empty() ? "" : "\n") + catalogueNote;
    }
    if (!message.empty()) {
        session.dialogs().ShowMessage(message);
    }
}

namespace {

// `heading`, then one line per refused cell with its reason; empty when
// none is refused.
std::string RefusedCellsText(const SizingSession& session, std::string heading) {
    // The heading is passed by value and grown into the result. Heading "H" and one refused cell
    // whose row has "Mass" in column 0 give "H", a line break, then "Mass: " and the reason.
    const std::vector<RefusedInput> refused = session.RefusedInputs();
    if (refused.empty()) {
        return {};
    }
    for (const RefusedInput& r : refused) {
        heading += "\n" + session.Grid(r.grid).Cell(0, r.row) + ": " + session.RefusalReason(r);
    }
    return heading;
}

}  // namespace

// An empty result means that the project may be saved; otherwise the text is ready to be shown as
// it stands.
std::string SaveRefusal(const SizingSession& session) {
    return RefusedCellsText(
        session,
        session.Msg(kMsgSaveRefused, "The project was not saved: these cells hold no usable number."));
}

// Looks at the same cells as SaveRefusal and differs only in the heading.
std::string ReportRefusal(const SizingSession& session) {
    return RefusedCellsText(
        session,
        session.Msg(kMsgReportRefused, "The report was not written: these cells hold no usable number."));
}

// True only when the session holds a reportable result for the inputs on show. It may ask the user
// and run the calculation to get there, so the session can change even when the answer is false.
bool EnsureCurrentResults(SizingSession& session) {
    // Refused inputs give no result to report, calculated or not.
    const std::string refusal = ReportRefusal(session);
    if (!refusal.empty()) {
        session.dialogs().ShowMessage(refusal);
        return false;
    }
    const ResultState state = session.resultState();
    // Current results pass without a question. Stale ones and absent ones differ only in the
    // wording of the question.
    if (state != ResultState::Current) {
        const std::string question =
            state == ResultState::Stale
                ? session.Msg(
                      kMsgStaleReport,
                      "The results belong to earlier inputs. Calculate them for the inputs on show and save?")
                : session.Msg(kMsgNoResultReport,
                              "There are no results of the inputs on show. Calculate them and save?");
        if (!session.dialogs().AskToProceed(std::string(kQuestionCaption), question,
                                            session.Msg(kMsgCalculateAndSave, "Calculate and save"),
                                            session.Msg(kMsgCancel, "Cancel"))) {
            return false;
        }
        // The calculation returns nothing here, so its outcome has to be read back from the
        // session.
        session.bbCalculateClick();
    }
    // Fetched after the calculation so that the test applies to the latest run. Reportable and not
    // Succeeded is asked for: a run that stopped early can still be reported, and ReportSourceOf
    // then adds the line that says so.
    const SizingResult* result = session.result();
    return result != nullptr && result->Reportable() && session.resultState() == ResultState::Current;
}

namespace {

// Makes no checks of its own. Callers must already have dealt with refused cells, the target and
// the overwrite question.
bool WriteProjectTo(SizingSession& session, const std::string& path) {
    std::string error;
    if (!WriteProjectFile(path, session.items(), session.mechanism(), session.unitSystem(), &error,
                          CatalogueOfProject(session), GearboxesOfProject(session))) {
        session.dialogs().ShowMessage(error);
        return false;
    }
    // The session takes the path only after a successful write, so a failed "save as" leaves it
    // with the project file it had.
    session.SetProjectFile(path);
    return true;
}

}  // namespace

bool SaveProject(SizingSession& session) {
    // A project that has no file yet needs a path chosen, and SaveProjectAs makes its own checks.
    if (session.projectPath().empty()) {
        return SaveProjectAs(session);
    }
    // Refused cells stop the save before the target is looked at, so the existing project file
    // stays untouched.
    if (const std::string refusal = SaveRefusal(session); !refusal.empty()) {
        session.dialogs().ShowMessage(refusal);
        return false;
    }
    // The project's own file: no overwrite question, but a target that
    // cannot take it (it became a folder, it is read-only) is reported.
    if (const std::string refusal = OutputRefusal(session.projectPath()); !refusal.empty()) {
        session.dialogs().ShowMessage(refusal);
        return false;
    }
    return WriteProjectTo(session, session.projectPath());
}

bool SaveProjectAs(SizingSession& session) {
    // Checked before the dialog, so nobody picks a file for a save that cannot take place.
    if (const std::string refusal = SaveRefusal(session); !refusal.empty()) {
        session.dialogs().ShowMessage(refusal);
        return false;
    }
    const std::optional<std::string> path =
        session.dialogs().ChooseSaveFile(std::string(kProjectFileFilter), std::string(kProjectFileExtension));
    // A cancelled dialog ends here without a message, and the order keeps MayWrite from using an
    // absent path.
    if (!path || !MayWrite(session, *path)) {
        return false;
    }
    return WriteProjectTo(session, *path);
}

bool OpenProject(SizingSession& session, const CatalogueLookup& lookup) {
    const std::optional<std::string> path =
        session.dialogs().ChooseOpenFile(std::string(kProjectFileFilter), std::string(kProjectFileExtension));
    // A cancelled dialog and a failed opening both come back as false. The null pointer means that
    // the caller does not learn whether some entries were skipped.
    return path && OpenProjectFile(session, *path, nullptr, lookup);
}

bool OpenProjectFile(SizingSession& session, const std::string& path, bool* allEntriesLoaded,
                     const CatalogueLookup& lookup) {
    const std::optional<std::string> notes = OpenProjectFileWithNotes(session, path, lookup);
    // The flag is written only when the project was opened; after a failure it keeps the caller's
    // value, so the return value has to be tested first.
    if (notes && allEntriesLoaded != nullptr) {
        *allEntriesLoaded = notes->empty();
    }
    return notes.has_value();
}

// The result has three cases: no value when the project was not opened, an empty text when it was
// opened with nothing to note, and otherwise the notes on the entries that failed to load.
std::optional<std::string> OpenProjectFileWithNotes(SizingSession& session, const std::string& path,
                                                    const CatalogueLookup& lookup) {
    if (!Exists(path)) {
        // Not number 32 of the tables: that one names platinum in the density table.
        session.dialogs().ShowMessage(session.Msg(kMsgFileMissing, "File not Existed !") + "\n" + path);
        return std::nullopt;
    }
    // Only a plain file of a project's size: a folder, a device or a pipe is
    // no project (and a pipe or a device could block or never end).
    std::string bytes;
    const ReadStatus status = ReadRegularFile(path, bytes, kMaxProjectFileBytes);
    // Has its own message, because the file is there but exceeds kMaxProjectFileBytes. Each other
    // failure to read shares the message below.
    if (status == ReadStatus::TooLarge) {
        session.dialogs().ShowMessage(session.Msg(kMsgProjectTooLarge, kProjectFileTooLarge) + "\n" + path);
        return std::nullopt;
    }
    if (status != ReadStatus::Read) {
        session.dialogs().ShowMessage(session.Msg(kMsgCannotReadFile, "Cannot read the file") + "\n" + path);
        return std::nullopt;
    }
    IniFile ini;
    // Parses the bytes already in memory, so the size limit applied above also holds for what is
    // parsed.
    ini.LoadFromBytes(bytes);
    const ProjectReadResult read = ReadProjectFile(ini, session.items(), &session.tables());
    // Without a candidate nothing is applied, and the session keeps its present project.
    if (!read.candidate) {
        session.dialogs().ShowMessage(read.error);
        return std::nullopt;
    }
    ApplyProject(session, *read.candidate, path, lookup);
    // ApplyProject has already shown these notes to the user; they are returned for the caller's
    // use. Notes on the catalogue or gearboxes are shown there but not included here.
    return read.candidate->loadFailures;
}

namespace {

// The margin of a match as the window's margin column writes it: the limits
// gone beyond, the external resistor it needs, or the smallest margin and
// the limit that sets it.
std::string MarginText(const SizingSession& session, const MotorUtilisation& u) {
    // The peak torque is shown under the name the match gives for its peak, between bars: "TA"
    // becomes "|TA|". Without such a name, and for the other limits, the fixed symbol is used.
    auto demand = [&](Limit limit) {
        return limit == Limit::PeakTorque && !u.peakName.empty() ? "|" + u.peakName + "|"
                                                                 : std::string(SymbolsOf(limit).demand);
    };
    // The order of the three tests sets what the column tells. A limit gone beyond hides the need
    // for a resistor, and either one hides the margin, so a match over its limits never shows a
    // percentage.
    const std::vector<Limit> over = u.OverLimits();
    if (!over.empty()) {
        std::string text = session.Msg(kMsgOverLimit, "over limit") + ":";
        for (std::size_t k = 0; k < over.size(); ++k) {
            // The first name follows the colon after a blank and the later ones follow a comma, as
            // in "over limit: |TA|, " and the next symbol.
            text += (k == 0 ? " " : ", ") + demand(over[k]);
        }
        return text;
    }
    if (u.NeedsExternalResistor()) {
        char power[32];
        // Four significant digits keep the column short: 12.3456 is shown as 12.35. Even with sign
        // and exponent the text fits the buffer.
        std::snprintf(power, sizeof power, "%.4g", u.Use(Limit::Regeneration).demand);
        return session.Msg(kMsgExternalResistor, "needs an external resistor") + " (Pr " + power + " W)";
    }
    const std::optional<Limit> governing = u.Governing();
    // With no limit to set the margin, the cell stays empty.
    if (!governing) {
        return {};
    }
    return MarginPercentText(u.Use(*governing).Margin()) + " (" + demand(*governing) + ")";
}

// The name of a limit in the language of the texts.
std::string LimitText(const SizingSession& session, Limit limit) {
    switch (limit) {
        case Limit::PeakTorque:
            return session.Msg(kMsgPeakTorque, "Peak torque");
        case Limit::RmsTorque:
            return session.Msg(kMsgRmsTorque, "RMS torque");
        case Limit::Speed:
            return session.Msg(kMsgSpeed, "Speed");
        case Limit::InertiaRatio:
            return session.Msg(kMsgInertiaRatio, "Inertia ratio");
        case Limit::Regeneration:
            return session.Msg(kMsgRegeneration, "Regeneration");
        case Limit::Envelope:
            return session.Msg(kMsgEnvelopeCheck, "Torque–speed envelope");
        case Limit::PeakTime:
            return session.Msg(kMsgPeakTimeCheck, "Drive peak time");
        case Limit::Heating:
            return session.Msg(kMsgHeatingCheck, "Motor heating");
        case Limit::RatedTorque:
            // RatedTorque has no name here and leaves the switch for the empty text.
            break;
    }
    return {};
}

// A match's use of every limit for the text report: "Utilisation", then
// "  Peak torque: |TA| 0.5 / Tmax 1 N.m = 50 %" a limit, the figures with
// every digit; "not rated", "not judged", "estimated" and a drive without a
// resistor said in words.
std::vector<std::string> UtilisationLines(const SizingSession& session, const MotorUtilisation& u) {
    std::vector<std::string> lines;
    lines.push_back(session.Msg(kMsgUtilisation, "Utilisation"));
    // Writes exactly one line for each entry of kAllLimits, whatever its state, so the blocks of
    // all matches have the same number of lines.
    for (Limit limit : kAllLimits) {
        const LimitUse& use = u.Use(limit);
        std::string line = "  " + LimitText(session, limit) + ": ";
        // Asked before `judged`, so a limit that is neither rated nor judged reads "not rated".
        if (!use.rated) {
            lines.push_back(line + session.Msg(kMsgNotRated, "not rated"));
            continue;
        }
        if (!use.judged) {
            lines.push_back(line + session.Msg(kMsgNotJudged, "not judged"));
            continue;
        }
        std::string unit;
        switch (limit) {
            case Limit::PeakTorque:
            case Limit::RmsTorque:
            case Limit::Envelope:
                unit = " " + u.chart.torqueUnit;
                break;
            case Limit::Speed:
                unit = " rpm";
                break;
            case Limit::Regeneration:
                unit = " W";
                break;
            case Limit::PeakTime:
                unit = " s";
                break;
            // The inertia ratio and the heating are plain numbers and get no unit.
            default:
                break;
        }
        const LimitSymbols symbols = SymbolsOf(limit);
        const std::string demand =
            limit == Limit::PeakTorque && !u.peakName.empty() ? "|" + u.peakName + "|" : symbols.demand;
        // An infinite demand has no figure to print, so words take its place; the bound is still
        // given with its unit.
        if (limit == Limit::PeakTime && std::isinf(use.demand)) {
            line += session.Msg(kMsgAlwaysAboveRatedTorque, "above Ttyp all through the cycle") + ", " +
                    symbols.bound + " " + FormatNumber(use.bound) + unit + " = ∞ %";
        } else {
            // The heating's limit is the number 1, its own symbol.
            const std::string bound =
                limit == Limit::Heating ? std::string() : std::string(symbols.bound) + " ";
            line += demand + " " + FormatNumber(use.demand) + " / " + bound + FormatNumber(use.bound) + unit;
            const double fraction = use.Fraction();
            // Here the words replace the percentage, and this is tested before the infinite
            // fraction so that such a drive is not given "∞ %".
            if (limit == Limit::Regeneration && u.NeedsExternalResistor()) {
                line += ": " + session.Msg(kMsgNoResistor, "no built-in resistor");
            } else if (std::isinf(fraction)) {
                line += " = ∞ %";
            } else {
                const double percent = fraction * 100.0;
                // A fraction of 0.456 is 45.6 percent and prints as "46 %". From 1e15 on
                // FormatNumber takes over, since llround has no usable result for values beyond
                // the range of long long.
                line += " = " +
                        (percent < 1e15 ? FormatInteger(std::llround(percent)) : FormatNumber(percent)) +
                        " %";
            }
        }
        // Added after the percentage, so it marks the whole line; a limit that was not rated or
        // not judged has left the loop before this.
        if (limit == Limit::Envelope && use.estimated) {
            line += " (" + session.Msg(kMsgEstimated, "estimated") + ")";
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Most of the source is copied, but `motors` and `motorDetail` refer back to the session. The
// session must therefore outlive the source, and the source should be used before the session
// changes.
ReportSource ReportSourceOf(const SizingSession& session) {
    ReportSource source;
    const SizingResult* result = session.result();
    // The name comes from the result when there is one, so the title belongs to the figures below
    // it even if another mechanism has been picked since.
    source.mechanismName = result != nullptr ? result->mechanismName : session.stModeName();
    // All three conditions are needed: a run that succeeded needs no such line, and one that
    // cannot be reported has no figures for it to introduce.
    if (result != nullptr && !result->Succeeded() && result->Reportable()) {
        source.failureLine =
            session.Msg(kMsgReportFailedRun,
                        "The calculation did not finish; only the figures worked out before it "
                        "stopped are given:") +
            " " + result->failure;
    }
    source.inputRows = RowsOf(session.sgPar1());
    source.memo = session.moRlt();
    source.resultRows = RowsOf(session.sgPar3());
    source.matchRows = RowsOf(session.sgMotorRlt());
    // The same lookup as the detail view: grid row r at index r - 1.
    for (int r = 1; r < session.sgMotorRlt().RowCount(); ++r) {
        // Each pass adds one entry to all three lists, also for a row without utilisation, which
        // gets an empty margin and no lines. Skipping a row would move the later entries to the
        // wrong match.
        source.matchMotorRows.push_back(session.MatchMotorRow(r));
        const MotorUtilisation* u = session.MatchUtilisation(r);
        source.matchMargins.push_back(u != nullptr ? MarginText(session, *u) : std::string());
        source.matchUtilisation.push_back(u != nullptr ? UtilisationLines(session, *u)
                                                       : std::vector<std::string>());
    }
    source.marginHeading = session.Msg(kMsgMargin, "Margin");
    source.reportLines = session.vsReport();
    source.motors = &session.motors();
    source.builtInCatalogue = session.builtInCatalogue();
    source.pairLines = PairReportLines(session);
    // Filled in for the built-in catalogue as well; BuildReport decides by `builtInCatalogue`
    // whether to write it.
    source.catalogueLine = FillIn(session.Msg(kMsgReportCatalogue, "Motor catalogue: %1 (SHA-256 %2)"),
                                  {CatalogueDisplayName(session), session.catalogueSha256()});
    // The return type must be spelled out. Without it the lambda would return a copy, and the
    // reference handed on by std::function would point to a list already destroyed.
    source.motorDetail = [&session](int motor) -> const std::vector<std::string>& {
        return session.MotorDetail(motor);
    };
    // Each title's default is passed along with its message number, and the returned text then
    // replaces it.
    source.titles.inputs = session.Msg(98, source.titles.inputs);
    source.titles.process = session.Msg(95, source.titles.process);
    source.titles.results = session.Msg(96, source.titles.results);
    source.titles.matches = session.Msg(97, source.titles.matches);
    source.titles.details = session.Msg(99, source.titles.details);
    return source;
}

// Returns a path that may be written, or no value. A cancelled dialog is silent, while a refused
// target is explained by a message.
std::optional<std::string> ChooseOutputFile(SizingSession& session, const ResultFileKind& kind) {
    const std::optional<std::string> path =
        session.dialogs().ChooseSaveFile(std::string(kind.filter), std::string(kind.extension));
    if (!path) {
        return std::nullopt;
    }
    const std::string writeFailed = session.Msg(kMsgWriteFailed, kWriteFileFailed);
    // A file written over the open project would destroy the project.
    if (!session.projectPath().empty() && SameFile(*path, session.projectPath())) {
        session.dialogs().ShowMessage(
            writeFailed + "\n" +
            FillIn(session.Msg(kMsgIsOpenProject, "Cannot write \"%1\": it is the open project file"),
                   {*path}));
        return std::nullopt;
    }
    // Comes after the test for the open project, so the user is not asked about overwriting a file
    // that would be refused anyway.
    if (!MayWrite(session, *path, writeFailed + "\n")) {
        return std::nullopt;
    }
    return path;
}

// The steps run in a fixed order: current results, path, content, write. Each one can end the
// command, and only the last touches the target.
std::optional<std::string> SaveResultFile(SizingSession& session, const ResultFileKind& kind,
                                          const std::function<std::optional<std::string>()>& build,
                                          const std::function<void(const std::string&)>& written) {
    // A report never pairs the inputs on show with the results of others.
    if (!EnsureCurrentResults(session)) {
        return std::nullopt;
    }
    const std::optional<std::string> path = ChooseOutputFile(session, kind);
    if (!path) {
        return std::nullopt;
    }
    const std::string writeFailed = session.Msg(kMsgWriteFailed, kWriteFileFailed);
    // Built only now, so a cancelled dialog costs no work and the content reflects a calculation
    // that was just run. It is complete before the write begins, so a failed build leaves an
    // existing file as it was.
    const std::optional<std::string> bytes = build();
    if (!bytes) {
        session.dialogs().ShowMessage(writeFailed + "\n" + *path);
        return std::nullopt;
    }
    std::string error;
    // Both failures open with the same words; this one adds the reason for the failed write, the
    // one above the path.
    if (!WriteFileAtomically(*path, *bytes, &error)) {
        session.dialogs().ShowMessage(writeFailed + "\n" + error);
        return std::nullopt;
    }
    // One word that the file is written: the caller's, or the message box.
    if (written) {
        // A caller that passes `written` takes over the announcement, and the message box is left
        // out. An empty function selects the box.
        written(*path);
    } else {
        session.dialogs().ShowMessage(session.Msg(89, "Save File OK!"));
    }
    return path;
}

std::optional<std::string> SaveResultReport(SizingSession& session, const ReportSelection& selection,
                                            const std::function<void(const std::string&)>& written) {
    // The source is gathered inside the lambda, after SaveResultFile has made sure of the results;
    // gathered here beforehand, it could hold those of earlier inputs. Capturing by reference
    // works because the lambda is called before SaveResultFile returns.
    return SaveResultFile(
        session, ResultFileKind{kReportFileFilter, kReportFileExtension},
        [&]() -> std::optional<std::string> { return BuildReport(ReportSourceOf(session), selection); },
        written);
}

}  // namespace harvel
