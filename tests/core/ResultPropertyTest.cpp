// Whatever a user does, a report holds the results of the inputs beside it.
//
// Seeded random sequences of operations (typing a usable or a refused value,
// a unit, the unit system, the mechanism, the screening options, the
// catalogue, undo, redo, opening a project, Calculate, the language). After
// every operation the report is asked for, with every question answered
// "Cancel": where it is written, its results and matches are those of
// another session that opens the project as saved now and calculates; where
// it is not, no file is written. A failing sequence is shrunk to the
// shortest one that still fails and printed step by step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "SessionHarness.h"
#include "files/CatalogueFiles.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"
#include "text/AtomicFile.h"

using namespace harvel;
using harvel::test::Example;
using harvel::test::SessionHarness;

namespace {

// Four motors in two series, enough for a match on most examples.
constexpr std::string_view kCatalogue =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "A-400;Alpha;400;0.000034;1.27;3.82;8;30;5000\n"
    "A-1000;Alpha;1000;0.00026;3.3;9.9;18;30;5000\n"
    "B-2000;Beta;2000;0.0029;9.55;28.6;40;60;3000\n"
    "B-5000;Beta;5000;0.0087;23.9;71.6;80;120;3000\n";

enum class Op {
    Type,
    Refuse,
    Unit,
    UnitSystem,
    Mechanism,
    Options,
    Catalogue,
    Undo,
    Redo,
    Open,
    Calculate,
    Language
};

struct Step {
    Op op;
    unsigned a = 0;  // which row, mechanism, option set, ...
    unsigned b = 0;  // which value or unit
};

const char* NameOf(Op op) {
    static const char* const kNames[] = {"type",      "refuse",  "unit",      "unit system",
                                         "mechanism", "options", "catalogue", "undo",
                                         "redo",      "open",    "calculate", "language"};
    return kNames[static_cast<int>(op)];
}

std::string Describe(const std::vector<Step>& steps) {
    std::ostringstream out;
    for (size_t i = 0; i < steps.size(); ++i) {
        out << "\n  " << i + 1 << ". " << NameOf(steps[i].op) << " (" << steps[i].a << ", " << steps[i].b
            << ")";
    }
    return out.str();
}

std::vector<Step> RandomSteps(std::mt19937& random, size_t count) {
    // Calculate and typing are what users do most.
    static const Op kWeighted[] = {Op::Type,       Op::Type,      Op::Type,    Op::Refuse,    Op::Unit,
                                   Op::UnitSystem, Op::Mechanism, Op::Options, Op::Catalogue, Op::Undo,
                                   Op::Undo,       Op::Redo,      Op::Open,    Op::Calculate, Op::Calculate,
                                   Op::Calculate,  Op::Calculate, Op::Language};
    std::uniform_int_distribution<size_t> pick(0, std::size(kWeighted) - 1);
    std::uniform_int_distribution<unsigned> any(0, 1u << 20);
    std::vector<Step> steps;
    for (size_t i = 0; i < count; ++i) {
        steps.push_back(Step{kWeighted[pick(random)], any(random), any(random)});
    }
    return steps;
}

// One user and the report path after each of their steps.
class Run {
public:
    Run() {
        user_.folder.Write("mine.csv", std::string(kCatalogue));
        catalogue_ = user_.folder.File("mine.csv");
        project_ = user_.folder.File("project.vzt");
        report_ = user_.folder.File("report.txt");
    }

    // The first fault after the steps, or empty.
    std::string Play(const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            Do(steps[i]);
            std::string fault = CheckReport();
            if (!fault.empty()) {
                return "after step " + std::to_string(i + 1) + ": " + fault;
            }
        }
        return {};
    }

private:
    SizingSession& s() { return user_.session; }

    int RandomInputRow(unsigned a) {
        const TextGrid& grid = s().sgPar1();
        return grid.RowCount() > 1 ? 1 + static_cast<int>(a % static_cast<unsigned>(grid.RowCount() - 1))
                                   : -1;
    }

    void Do(const Step& step) {
        SizingSession& session = s();
        switch (step.op) {
            case Op::Type: {
                const int row = RandomInputRow(step.a);
                if (row < 0) {
                    return;
                }
                // The value shown, times a factor from 0.5 to 2, sometimes
                // with a trailing zero or in a language's decimal comma.
                const int item = session.sgPar1().ItemAt(row);
                const double value = session.items()[static_cast<size_t>(item)].dV;
                static const double kFactors[] = {0.5, 0.8, 1, 1.25, 2};
                std::string text = FormatNumber(value * kFactors[step.b % 5]);
                if (step.b % 7 == 0) {
                    text += "0";
                }
                session.TypeValue(GridId::Par1, row, text);
                session.EndTyping();
                return;
            }
            case Op::Refuse: {
                const int row = RandomInputRow(step.a);
                static const char* const kTexts[] = {"abc", "-50", "", "0,5", "1e999"};
                if (row > 0) {
                    session.TypeValue(GridId::Par1, row, kTexts[step.b % 5]);
                    session.EndTyping();
                }
                return;
            }
            case Op::Unit: {
                const int row = RandomInputRow(step.a);
                if (row < 0) {
                    return;
                }
                const int item = session.sgPar1().ItemAt(row);
                const std::vector<std::string> units =
                    session.items()[static_cast<size_t>(item)].UnitChoices();
                if (!units.empty()) {
                    session.ChooseUnit(GridId::Par1, row, units[step.b % units.size()]);
                }
                return;
            }
            case Op::UnitSystem:
                session.SetUnitSystem(session.unitSystem() == UnitSystem::SI ? UnitSystem::MI
                                                                             : UnitSystem::SI);
                return;
            case Op::Mechanism:
                session.SelectMechanism(kAllMechanisms[step.a % kAllMechanisms.size()]);
                return;
            case Op::Options: {
                static const Properties kOptions[] = {
                    {},
                    {.cbAssignMrange = true, .edMinM = "0", .edMaxM = "10"},
                    {.cbAssignMrange = true, .edMinM = "2", .edMaxM = "ten"},
                    {.cbShowNoMatchM = true},
                };
                session.SetProperties(kOptions[step.a % 4]);
                return;
            }
            case Op::Catalogue:
                if (session.builtInCatalogue()) {
                    OpenCatalogueFile(session, catalogue_);
                } else {
                    session.UseBuiltInCatalogue();
                }
                return;
            case Op::Undo:
                session.Undo();
                return;
            case Op::Redo:
                session.Redo();
                return;
            case Op::Open: {
                static const char* const kExamples[] = {"ballscrew.vzt", "conveyor.vzt", "elevator.vzt",
                                                        "rotarytable.vzt"};
                const std::string path = Example(kExamples[step.a % 4]);
                if (std::filesystem::exists(path)) {
                    OpenProjectFile(session, path, nullptr, Lookup());
                }
                return;
            }
            case Op::Calculate:
                session.bbCalculateClick();
                return;
            case Op::Language:
                session.ChangeLanguage(static_cast<int>(step.a % kLanguageCount));
                return;
        }
    }

    CatalogueLookup Lookup() const {
        CatalogueLookup lookup;
        lookup.follow = true;
        lookup.recent = {catalogue_};
        return lookup;
    }

    // Asks for the report with every question answered "Cancel"; judges
    // what was written, or that nothing was.
    std::string CheckReport() {
        SizingSession& session = s();
        std::filesystem::remove(report_);
        RecordingDialogs& dialogs = user_.dialogs;
        dialogs.fileAnswers.clear();
        dialogs.yesNoAnswers.clear();
        dialogs.fileAnswers.push_back(report_);
        const SizingResult* before = session.result();
        const ResultState stateBefore = session.resultState();
        const bool written = SaveResultReport(session, ReportSelection::Everything(8)).has_value();
        dialogs.messages.clear();
        dialogs.questions.clear();
        if (session.result() != before || session.resultState() != stateBefore) {
            return "the report path changed the result although every question was cancelled";
        }
        const bool exists = std::filesystem::exists(report_);
        if (!written) {
            return exists ? "a report was written although the report path refused" : std::string();
        }
        if (!exists) {
            return "the report path said it wrote a report, but there is none";
        }
        if (before == nullptr || stateBefore != ResultState::Current || !before->Reportable() ||
            !session.RefusedInputs().empty()) {
            return "a report was written without a current, reportable result";
        }
        // The same result object was already compared: it cannot have changed.
        if (before == checked_.get() && session.tables().LanguageIndex == checkedLanguage_) {
            return {};
        }
        std::string fault = CompareWithFreshSession(ReadFile(report_));
        checked_ = session.sharedResult();
        checkedLanguage_ = session.tables().LanguageIndex;
        return fault;
    }

    static std::string ReadFile(const std::string& path) {
        std::string bytes;
        ReadRegularFile(path, bytes, 1u << 26);
        return bytes;
    }

    // The report's results and matches sections.
    static std::string ResultsOf(const std::string& report, const ReportTitles& titles) {
        const size_t from = report.find(titles.results);
        const size_t to = report.find(titles.details);
        return from == std::string::npos ? report
                                         : report.substr(from, to == std::string::npos ? to : to - from);
    }

    std::string CompareWithFreshSession(const std::string& report) {
        SizingSession& session = s();
        // The project as saved now, opened by another session with the same
        // screening options and language (a project file keeps neither).
        user_.dialogs.fileAnswers.push_back(project_);
        user_.dialogs.yesNoAnswers.push_back(true);
        const bool saved = SaveProjectAs(session);
        user_.dialogs.messages.clear();
        user_.dialogs.questions.clear();
        user_.dialogs.fileAnswers.clear();
        user_.dialogs.yesNoAnswers.clear();
        if (!saved) {
            return "a project with a reportable result could not be saved";
        }
        SessionHarness fresh;
        fresh.session.ChangeLanguage(session.tables().LanguageIndex);
        fresh.session.SetProperties(session.properties());
        if (!OpenProjectFile(fresh.session, project_, nullptr, Lookup())) {
            return "the saved project does not open";
        }
        if (fresh.session.catalogueSha256() != session.catalogueSha256()) {
            return "the saved project opens with another catalogue";
        }
        fresh.session.bbCalculateClick();
        const SizingResult* mine = session.result();
        const SizingResult* theirs = fresh.session.result();
        if (theirs == nullptr || theirs->end != mine->end) {
            return "the run ends otherwise in a fresh session";
        }
        if (theirs->figures != mine->figures) {
            return "the figures differ from a fresh session's";
        }
        if (theirs->matchMotors != mine->matchMotors) {
            return "the matches differ from a fresh session's";
        }
        fresh.dialogs.fileAnswers.push_back(fresh.folder.File("report.txt"));
        if (!SaveResultReport(fresh.session, ReportSelection::Everything(8))) {
            return "a fresh session cannot write the report";
        }
        const ReportTitles titles = ReportSourceOf(session).titles;
        if (ResultsOf(fresh.folder.Read("report.txt"), titles) != ResultsOf(report, titles)) {
            return "the report's results and matches differ from a fresh session's:\n" +
                   ResultsOf(report, titles) + "\n--- fresh ---\n" +
                   ResultsOf(fresh.folder.Read("report.txt"), titles);
        }
        return {};
    }

    SessionHarness user_;
    std::string catalogue_;
    std::string project_;
    std::string report_;
    std::shared_ptr<const SizingResult> checked_;
    int checkedLanguage_ = -1;
};

std::string Play(const std::vector<Step>& steps) {
    Run run;
    return run.Play(steps);
}

// The shortest sequence found that still fails: steps left out one at a
// time while the failure stays.
std::vector<Step> Shrink(std::vector<Step> steps) {
    bool shorter = true;
    while (shorter) {
        shorter = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::vector<Step> without = steps;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
            if (!Play(without).empty()) {
                steps = std::move(without);
                shorter = true;
                break;
            }
        }
    }
    return steps;
}

// The temporary folders of the scope in memory where the machine has such
// a folder: tens of thousands of reports and projects are written, each
// flushed to its disk otherwise.
class MemoryTempFolders {
public:
    MemoryTempFolders() {
        if (const char* old = std::getenv("TMPDIR")) {
            old_ = old;
        }
        std::error_code ignored;
        if (std::filesystem::is_directory("/dev/shm", ignored)) {
            setenv("TMPDIR", "/dev/shm", 1);
        }
    }
    ~MemoryTempFolders() {
        if (old_) {
            setenv("TMPDIR", old_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    std::optional<std::string> old_;
};

}  // namespace

TEST(ResultProperty, AReportAlwaysHoldsTheResultsOfTheInputsBesideIt) {
    // Fewer sequences where the environment asks for a quicker run (the
    // sanitizer build); 2,000 otherwise.
    const char* count = std::getenv("HARVEL_PROPERTY_SEQUENCES");
    const int sequences = count != nullptr ? std::max(1, std::atoi(count)) : 2000;
    const MemoryTempFolders memory;
    for (int seed = 1; seed <= sequences; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        const std::vector<Step> steps = RandomSteps(random, 30);
        const std::string fault = Play(steps);
        if (!fault.empty()) {
            const std::vector<Step> shortest = Shrink(steps);
            FAIL() << "seed " << seed << ": " << Play(shortest)
                   << "\nshortest sequence:" << Describe(shortest);
        }
    }
}
