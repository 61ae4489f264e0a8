// Saving and opening projects and writing the result report on a sizing
// session, with the file choice and the questions answered by recorded dialogs.

#include "files/SessionFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "SessionHarness.h"
#include "files/ProjectFile.h"
#include "model/NumberText.h"

namespace harvel {
namespace {

using test::SessionHarness;
using test::TempFolder;

// Drives a sizing session against real files in a temporary folder, then checks the bytes on disk,
// the session's state and the dialogs' record. Answers to the file choice and the yes/no question
// must be queued before the call under test; messages and questions are read back afterwards.
// Snapshot flattens the session with GridText and other reads, so "nothing changed" becomes a
// comparison of two strings. FillDistinctValues gives the round trip test values that cannot be
// confused with each other. GridText ends each cell with "|" and each row with a newline, and its
// column limit lets a test leave out the name column.
std::string GridText(const TextGrid& grid, int columns = 99) {
    std::string text;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColCount() && c < columns; ++c) {
            text += grid.Cell(c, r) + "|";
        }
        text += "\n";
    }
    return text;
}

// Everything an opened file could change, as one text.
std::string Snapshot(const SizingSession& s) {
    // Numbers enter as FormatNumber text, so two snapshots match when the formatted values match;
    // a test that needs equal bits has to compare dV itself.
    std::string text = std::to_string(s.mechanismIndex()) + " " + std::to_string(NumberOf(s.unitSystem())) +
                       " " + s.stModeName() + "\n";
    for (const CSIZEITEM& item : s.items()) {
        text += item.Abbr + "=" + FormatNumber(item.dV) + "[" + item.asNowUnit + "]" + item.asUnit +
                item.Name + std::to_string(item.nUnitType) + "\n";
    }
    for (const CMOTORSPC& m : s.motors()) {
        text += FormatNumber(m.dJM) + FormatNumber(m.dTtyp) + m.asNowUnit + "\n";
    }
    for (const TextGrid* g :
         {&s.sgPar1(), &s.sgPar3(), &s.sgAll(), &s.sgMotorRlt(), &s.sgMotor(), &s.sgDensity()}) {
        text += GridText(*g);
    }
    for (const std::string& line : s.moRlt()) {
        text += line + "\n";
    }
    // Painting goes to a fresh canvas, so the count covers this one picture. A picture with the
    // same number of drawing steps but other coordinates or colours is not told apart.
    RecordingCanvas painted;
    s.PaintProfile(painted);
    // The count stands on the last line with no newline after it. The test of NewProject cuts the
    // text at its last newline to drop exactly this number, so anything added to the snapshot
    // belongs before it.
    return text + std::to_string(painted.ops.size());
}

// One session with its recorded dialogs, and a folder of its own for the project and report files.
// Two fixtures in one test share neither, so a file has to be copied from one to the other.
struct Fixture {
    SessionHarness h;
    TempFolder files;

    RecordingDialogs& dialogs() { return h.dialogs; }
    SizingSession& session() { return h.session; }

    // Queues the path and the overwrite answer, then runs Save As. The question is asked only when
    // the target exists, so the answer may stay unused; clearing the queue keeps it from answering
    // a later question. That also drops any yes/no answer a test queued beforehand.
    bool Save(const std::string& name, bool overwrite = true) {
        dialogs().fileAnswers.push_back(files.File(name));
        dialogs().yesNoAnswers.push_back(overwrite);
        const bool saved = SaveProjectAs(session());
        dialogs().yesNoAnswers.clear();
        return saved;
    }
    bool Open(const std::string& name) {
        dialogs().fileAnswers.push_back(files.File(name));
        return OpenProject(session());
    }
};

// Gives every item its own value, and the inputs of the mechanism a unit
// picked from the list (without parentheses) every other row.
void FillDistinctValues(SessionHarness& h) {
    SizingSession& s = h.session;
    for (GridId id : {GridId::Par1, GridId::All}) {
        // Row 0 holds the headings, so items start at row 1 here and in the other loops over
        // grids.
        for (int r = 1; r < s.Grid(id).RowCount(); ++r) {
            const int i = s.Grid(id).ItemAt(r);
            // Distinct, and within what each input may be.
            const std::optional<ValueRange> range = InputRange(i);
            // The value follows from the item, not the row, so an item listed in both grids is
            // typed the same way twice. Item 2 gets 0.125 + 2 * 1.5 = 3.125. The fifteen decimals
            // of tA show whether digits are lost on the way through the file.
            const double value = i == P::tA ? 0.123456789012345 : 0.125 + i * 1.5;
            // An input whose maximum is 1 gets the reciprocal instead: 3.125 becomes 1 / 4.125,
            // about 0.242. This stays between 0 and 1 and still differs from item to item.
            s.TypeValue(id, r, FormatNumber(range && range->max == 1 ? 1 / (value + 1) : value));
        }
    }
    // Typed after the loop so that it replaces the loop's value: a very small number in exponent
    // notation must survive the file as well.
    s.TypeValue(GridId::All, s.sgAll().RowOfItem(P::JM), "6.18E-5");
    // Rows 1, 3, 5 and so on change their unit while the rows between keep theirs, so one file
    // carries both forms of unit.
    for (int r = 1; r < s.sgPar1().RowCount(); r += 2) {
        const auto choices = s.items()[s.sgPar1().ItemAt(r)].UnitChoices();
        if (!choices.empty()) {
            s.DeclareUnit(GridId::Par1, r, choices.back());
        }
    }
}

// Saves from one session and opens in another, with new fixtures for each combination so that
// nothing carries over. A failed ASSERT ends the whole test, not just the current combination.
TEST(SessionFiles, SaveThenOpenRestoresEveryMechanismInBothUnitSystems) {
    for (Mechanism mechanism : kAllMechanisms) {
        for (UnitSystem unitSystem : {UnitSystem::SI, UnitSystem::MI}) {
            SCOPED_TRACE("mechanism " + std::to_string(IndexOf(mechanism)) + " unit system " +
                         std::to_string(NumberOf(unitSystem)));
            Fixture saved;
            // The mechanism comes before the values because the Par1 rows to be filled are those
            // of the chosen mechanism.
            saved.session().SelectMechanism(mechanism);
            saved.session().SetUnitSystem(unitSystem);
            FillDistinctValues(saved.h);
            ASSERT_TRUE(saved.Save("axis.vzt"));
            EXPECT_TRUE(saved.dialogs().messages.empty());

            // A session elsewhere: another mechanism (the rotary table, whose
            // relabelling must not replace the file's units) and unit system.
            Fixture opened;
            // Both selections differ from the saved ones: a ball screw saved in SI is opened by a
            // rotary table session in MI. A selection that Open failed to restore would therefore
            // show up in the checks below.
            opened.session().SelectMechanism(mechanism == Mechanism::RotaryTable ? Mechanism::BallScrew
                                                                                 : Mechanism::RotaryTable);
            opened.session().SetUnitSystem(unitSystem == UnitSystem::SI ? UnitSystem::MI : UnitSystem::SI);
            std::filesystem::copy_file(saved.files.File("axis.vzt"), opened.files.File("axis.vzt"));
            ASSERT_TRUE(opened.Open("axis.vzt"));
            EXPECT_TRUE(opened.dialogs().messages.empty());

            const SizingSession& a = saved.session();
            const SizingSession& b = opened.session();
            EXPECT_EQ(b.mechanism(), mechanism);
            EXPECT_EQ(b.unitSystem(), unitSystem);
            EXPECT_EQ(b.stModeName(), a.stModeName());
            for (int i = 0; i < kParameterCount; ++i) {
                SCOPED_TRACE(a.items()[i].Abbr);
                // Inputs come back bit for bit; results as their 15 digits.
                if (a.items()[i].IsResultOf(IndexOf(mechanism))) {
                    EXPECT_EQ(FormatNumber(b.items()[i].dV), FormatNumber(a.items()[i].dV));
                } else {
                    EXPECT_EQ(b.items()[i].dV, a.items()[i].dV);
                }
                // The rotary table shows its angles in "(deg)" whatever the file says.
                const bool rotaryAngle =
                    mechanism == Mechanism::RotaryTable && (i == P::DeltaS || i == P::V || i == P::S);
                EXPECT_EQ(
                    rotaryAngle ? StripUnitParentheses(b.items()[i].asNowUnit) : b.items()[i].asNowUnit,
                    rotaryAngle ? StripUnitParentheses(a.items()[i].asNowUnit) : a.items()[i].asNowUnit);
                EXPECT_EQ(b.items()[i].asUnit, a.items()[i].asUnit);
            }
            // Abbreviations, values and units; the names of the rotary table's
            // relabelled items come from its own messages.
            if (mechanism != Mechanism::RotaryTable) {
                EXPECT_EQ(GridText(b.sgPar1(), 3), GridText(a.sgPar1(), 3));
            }
            EXPECT_EQ(GridText(b.sgAll(), 3), GridText(a.sgAll(), 3));
            EXPECT_EQ(GridText(b.sgMotor()), GridText(a.sgMotor()));
            EXPECT_EQ(GridText(b.sgDensity()), GridText(a.sgDensity()));
        }
    }
}

// S is typed with a bare unit and V is left alone, so the file must hold "cm" without and
// "(m/min)" with parentheses. An item without a unit still gets its empty brackets.
TEST(SessionFiles, SavedUnitsKeepTheirFormWithAndWithoutParentheses) {
    Fixture f;
    f.h.Type(P::S, "20", "cm");
    ASSERT_TRUE(f.Save("axis.vzt"));
    const std::string bytes = f.files.Read("axis.vzt");
    // The leading line break ties the search to the start of a line; without it "S=" would also
    // match inside "ΔS=".
    EXPECT_NE(bytes.find("\r\nS=20[cm]\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nV=10[(m/min)]\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n1/RN=1[]\r\n"), std::string::npos);
    EXPECT_TRUE(
        bytes.starts_with("[File]\r\nFileCode=0x6930\r\nFileVer=0x101\r\nMode=0\r\nUnitType=1\r\nΔS="));
}

TEST(SessionFiles, RefusedFilesLeaveTheProjectExactlyAsItWas) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        const char* message;  // the message starts with it
    };
    // The cases with a wrong file code or unit system also carry S=5[mm]. If the reader applied
    // entries before refusing the file, S would change from 250 cm to 5 mm and the snapshots would
    // differ.
    const Case cases[] = {
        {"code.vzt", "[File]\nFileCode=0x6931\nMode=1\nUnitType=2\nS=5[mm]\n", "Unknown file format!"},
        {"nocode.vzt", "[File]\nMode=1\nUnitType=2\n", "Unknown file format!"},
        {"nomode.vzt", "[File]\nFileCode=0x6930\nUnitType=2\n", "Unknown Mode Type!"},
        {"mode.vzt", "[File]\nFileCode=0x6930\nMode=9\nUnitType=2\n", "Unknown Mode Type!\nMode = \"9\""},
        {"unit.vzt", "[File]\nFileCode=0x6930\nMode=1\nUnitType=5\nS=5[mm]\n", "Unknown unit system!"},
        {"missing.vzt", nullptr, "File not Existed !\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // A typed value and a calculation come first, so the snapshot also covers a changed input
        // and whatever results the session shows, not just a fresh start.
        f.h.Type(P::S, "250", "cm");
        f.session().bbCalculateClick();
        if (c.content != nullptr) {
            f.files.Write(c.name, c.content);
        }
        const std::string before = Snapshot(f.session());
        EXPECT_FALSE(f.Open(c.name));
        EXPECT_EQ(Snapshot(f.session()), before);
        ASSERT_EQ(f.dialogs().messages.size(), 1u);
        EXPECT_TRUE(f.dialogs().messages[0].starts_with(c.message)) << f.dialogs().messages[0];
    }
}

// The reader's messages come from the language's table, composed as the
// built-in ones are.
TEST(SessionFiles, RefusalsAndLoadFailuresSpeakTheTablesLanguage) {
    Fixture f;
    // The number after the dot is the language index, the same 6 as in the file name. %1 to %5 are
    // filled in when a message is composed.
    f.h.folder.Write("HarvelMessage_6.ini",
                     "[Harvel_F]\n354.6=Fehlt.\n357.6=Format?\n358.6=Mechanismus?\n359.6=0 bis 6.\n"
                     "360.6=Einheiten?\n361.6=1 oder 2.\n363.6=%1 %2-mal, %3 gilt.\n"
                     "630.6=%1=%2: %3 keine Einheit von %4; %5.\n631.6=%1=%2: %3 keine Zahl; %4.\n"
                     "632.6=%1=%2: leer; %3.\n633.6=%1 fehlt; %2.\n");
    // The index has to be set, and the table written, before the tables are loaded, since loading
    // is what picks up both.
    f.h.tables.LanguageIndex = 6;
    f.h.tables.LoadLanguageTables();
    // Each content ends at its first wrong entry, which pins the order of the checks. The wrong
    // file code is reported although Mode is missing too, and Mode=9 is reported although UnitType
    // is missing. The second message joins text 358, the entry as read and text 359.
    const std::pair<const char*, const char*> cases[] = {
        {"[File]\nFileCode=0x6931\n", "Format?"},
        {"[File]\nFileCode=0x6930\nMode=9\n", "Mechanismus?\nMode = \"9\": 0 bis 6."},
        {"[File]\nFileCode=0x6930\nMode=1\nUnitType=5\n", "Einheiten?\nUnitType = \"5\": 1 oder 2."},
    };
    for (const auto& [content, message] : cases) {
        f.files.Write("bad.vzt", content);
        EXPECT_FALSE(f.Open("bad.vzt"));
        // Messages pile up over the loop, so only the last one belongs to this case.
        EXPECT_EQ(f.dialogs().messages.back(), message);
    }
    EXPECT_FALSE(f.Open("gone.vzt"));
    EXPECT_EQ(f.dialogs().messages.back(), "Fehlt.\n" + f.files.File("gone.vzt"));

    IniFile ini;
    // ML appears twice, S has a unit in the wrong case, V is no number, tD is empty and tA is
    // missing. For ML, text 363 gets the key, the count 2 and the first value, giving: ML 2-mal,
    // "1" gilt.
    ini.LoadFromBytes("[File]\nFileCode=0x6930\nMode=0\nUnitType=1\nML=1\nML=2\nS=4[MM]\nV=x\ntD=\n");
    const ProjectReadResult read = ReadProjectFile(ini, f.session().items(), &f.h.tables);
    // Unusable entries do not refuse a file: the reader still returns a candidate and lists in it
    // what was replaced by defaults.
    ASSERT_TRUE(read.candidate);
    const std::string& failures = read.candidate->loadFailures;
    // Lines about a single item begin with its trimmed name and a colon. The name comes from the
    // session's items, not from the message table.
    auto name = [&](int item) { return std::string(TrimBlanks(f.session().items()[item].Name)) + ": "; };
    for (const std::string& line :
         {name(P::tA) + "tA fehlt; 0.257 sec.\n", name(P::S) + "S=4[MM]: MM keine Einheit von S; 200 mm.\n",
          name(P::V) + "V=x: \"x\" keine Zahl; 10 m/min.\n", name(P::tD) + "tD=: leer; 0.257 sec.\n",
          std::string("ML 2-mal, \"1\" gilt.\n")}) {
        // Searching for each line leaves the order of the list open, and allows further lines for
        // the other items missing from this file.
        EXPECT_NE(failures.find(line), std::string::npos) << line << failures;
    }
}

TEST(SessionFiles, MissingFileMessageNamesTheFile) {
    Fixture f;
    EXPECT_FALSE(OpenProjectFile(f.session(), f.files.File("gone.vzt")));
    EXPECT_EQ(f.dialogs().messages,
              std::vector<std::string>{"File not Existed !\n" + f.files.File("gone.vzt")});
    // A folder is no project either.
    std::filesystem::create_directory(f.files.File("folder.vzt"));
    const std::string before = Snapshot(f.session());
    EXPECT_FALSE(OpenProjectFile(f.session(), f.files.File("folder.vzt")));
    EXPECT_EQ(Snapshot(f.session()), before);
    EXPECT_NE(f.dialogs().messages.back().find("folder.vzt"), std::string::npos);
    // Nor is a pipe, which would never deliver a whole file.
    ASSERT_EQ(::mkfifo(f.files.File("pipe.vzt").c_str(), 0600), 0);
    EXPECT_FALSE(OpenProjectFile(f.session(), f.files.File("pipe.vzt")));
    EXPECT_EQ(Snapshot(f.session()), before);
    EXPECT_NE(f.dialogs().messages.back().find("pipe.vzt"), std::string::npos);
}

// With no file answer queued, a choice counts as cancelled. SaveProject gets there too, because
// this session has no path yet. Cancelling is no failure, so no message appears.
TEST(SessionFiles, CancelledChoicesDoNothing) {
    Fixture f;
    const std::string before = Snapshot(f.session());
    EXPECT_FALSE(OpenProject(f.session()));  // no file answer: cancelled
    EXPECT_FALSE(SaveProject(f.session()));
    EXPECT_FALSE(SaveResultReport(f.session(), ReportSelection::Everything(0)));
    EXPECT_EQ(Snapshot(f.session()), before);
    EXPECT_TRUE(f.dialogs().messages.empty());
    EXPECT_TRUE(f.files.Entries().empty());
}

TEST(SessionFiles, EntriesWithoutANumberTakeTheirDefaultAndAreListedOnce) {
    Fixture f;
    // Section and keys are written in other cases than the saver uses, and must be found all the
    // same. Each entry tests one situation: no number, no unit, a unit in parentheses and a bare
    // unit.
    f.files.Write("partial.vzt",
                  "[file]\nfilecode=0x6930\nMODE=0\nunittype=1\ns=abc[mm]\nV=5\ntA=0.3[(sec)]\nml=12[g]\n");
    // Typed beforehand so that the missing tD has something to replace: it must end at the default
    // 0.257, not keep the session's 9.
    f.session().TypeValue(GridId::Par1, f.session().sgPar1().RowOfItem(P::tD), "9");
    ASSERT_TRUE(f.Open("partial.vzt"));
    const SizingSession& s = f.session();

    EXPECT_EQ(s.items()[P::S].dV, 200);  // "abc": default, unit from the entry
    EXPECT_EQ(s.items()[P::S].asNowUnit, "mm");
    EXPECT_EQ(s.items()[P::V].dV, 5);  // no unit: a base unit at the next calculation
    EXPECT_EQ(s.items()[P::V].asNowUnit, "");
    EXPECT_EQ(s.items()[P::tA].dV, 0.3);  // keys found whatever their case
    EXPECT_EQ(s.items()[P::ML].dV, 12);
    EXPECT_EQ(s.items()[P::ML].asNowUnit, "g");
    EXPECT_EQ(s.items()[P::tD].dV, 0.257);  // missing: the default, in its own unit
    EXPECT_EQ(s.items()[P::tD].asNowUnit, "(sec)");

    const int v = s.sgPar1().RowOfItem(P::V);
    EXPECT_EQ(s.sgPar1().Cell(1, v), "5");
    EXPECT_EQ(s.sgPar1().Cell(2, v), "");
    // The item keeps the file's bare "mm", while the grid adds the parentheses for display.
    EXPECT_EQ(s.sgPar1().Cell(2, s.sgPar1().RowOfItem(P::S)), "(mm)");  // shown as every unit is

    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    const std::string& message = f.dialogs().messages[0];
    // Each with why, the key as the file spells it.
    EXPECT_NE(message.find("單一行程移動距離: s=abc[mm]: \"abc\" is not a number; 200 mm is used.\n"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("平台移動速度"), std::string::npos);
    EXPECT_NE(message.find("馬達減速時間: tD is not in the file; 0.257 sec is used.\n"), std::string::npos)
        << message;
}

TEST(SessionFiles, OpeningClearsThePreviousResults) {
    Fixture f;
    ASSERT_TRUE(f.session().bbCalculateClick());
    // Makes sure there are results to lose; otherwise the checks for empty cells would prove
    // nothing.
    ASSERT_GT(f.session().sgMotorRlt().RowCount(), 1);
    ASSERT_TRUE(f.Save("axis.vzt"));
    ASSERT_TRUE(f.Open("axis.vzt"));

    const SizingSession& s = f.session();
    EXPECT_TRUE(s.moRlt().empty());
    for (int r = 1; r < s.sgMotorRlt().RowCount(); ++r) {
        for (int c = 0; c < s.sgMotorRlt().ColCount(); ++c) {
            EXPECT_EQ(s.sgMotorRlt().Cell(c, r), "");
        }
    }
    // Column 0 holds the labels, which must stay, and column 1 the calculated values, which must
    // go.
    for (int r = 1; r < s.sgPar3().RowCount(); ++r) {
        EXPECT_EQ(s.sgPar3().Cell(1, r), "");
        EXPECT_NE(s.sgPar3().Cell(0, r), "");
    }
    // The picture ends blank: background and panel.
    const RecordingCanvas painted = f.h.Painted();
    const auto& ops = painted.ops;
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[ops.size() - 2].kind, RecordingCanvas::Kind::Fill);
    EXPECT_EQ(ops.back().kind, RecordingCanvas::Kind::Fill);
    EXPECT_EQ(ops.back().colour, (Rgb{219, 232, 221}));

    // The values saved after a calculation are the typed ones for the inputs.
    EXPECT_EQ(s.items()[P::V].dV, 10);
    EXPECT_EQ(s.items()[P::S].dV, 200);
}

TEST(SessionFiles, OverwriteAsksFirstAndKeepsForeignEntries) {
    Fixture f;
    // The target is no complete project, having no FileCode, yet it may be overwritten. It holds a
    // foreign section, a foreign key and an old S, so the result shows what is kept and what is
    // replaced.
    f.files.Write("axis.vzt", "[Notes]\r\nBy=me\r\n[File]\r\nRevision=4\r\nS=1[mm]\r\n");
    EXPECT_FALSE(f.Save("axis.vzt", false));
    EXPECT_EQ(f.files.Read("axis.vzt"), "[Notes]\r\nBy=me\r\n[File]\r\nRevision=4\r\nS=1[mm]\r\n");
    ASSERT_EQ(f.dialogs().questions.size(), 1u);
    EXPECT_EQ(f.dialogs().questions[0], "Harvel\nFile already Existed ! Overwrite ?");

    ASSERT_TRUE(f.Save("axis.vzt", true));
    const std::string bytes = f.files.Read("axis.vzt");
    // Saving merges into the file: S is updated where it stands, the foreign entries keep their
    // places, and keys the file lacked, such as FileCode, follow the existing ones in [File].
    EXPECT_TRUE(
        bytes.starts_with("[Notes]\r\nBy=me\r\n[File]\r\nRevision=4\r\nS=200[(mm)]\r\nFileCode=0x6930\r\n"))
        << bytes;
    // A single entry in the folder means that saving left no temporary or backup file beside the
    // project.
    EXPECT_EQ(f.files.Entries().size(), 1u);
}

TEST(SessionFiles, AFailedSaveNamesTheFile) {
    Fixture f;
    const std::string path = f.files.File("no folder/axis.vzt");
    f.dialogs().fileAnswers.push_back(path);
    EXPECT_FALSE(SaveProject(f.session()));
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_NE(f.dialogs().messages[0].find(path), std::string::npos);
}

// Writes a report with the details of the first and third match, compares it with the builder's
// text, then rebuilds the detail blocks by hand from the session.
TEST(SessionFiles, ResultReportOfABallScrewRun) {
    Fixture f;
    ASSERT_TRUE(f.session().bbCalculateClick());
    const SizingSession& s = f.session();
    const int matches = s.sgMotorRlt().RowCount() - 1;
    ASSERT_GE(matches, 3);

    ReportSelection selection = ReportSelection::Everything(matches);
    selection.allDetails = false;
    // Position n in details stands for grid row n + 1, so 0 and 2 select rows 1 and 3. Leaving out
    // the match between them shows that the choice is followed and not just a count.
    selection.details.assign(static_cast<std::size_t>(matches), false);
    selection.details[0] = selection.details[2] = true;

    std::string opened;
    f.dialogs().fileAnswers.push_back(f.files.File("result.txt"));
    const auto path =
        SaveResultReport(f.session(), selection, [&opened](const std::string& p) { opened = p; });
    ASSERT_TRUE(path);
    EXPECT_EQ(opened, *path);
    // The caller tells the user (the window: one status line); no box.
    EXPECT_TRUE(f.dialogs().messages.empty());

    std::string report = f.files.Read("result.txt");
    EXPECT_TRUE(report.starts_with("滾珠導螺桿傳動裝置\r\n\r\n\r\n"));
    // This comparison needs the report as read from disk, so it must stay ahead of the loop below,
    // which cuts pieces out of the text.
    EXPECT_EQ(report, BuildReport(ReportSourceOf(s), selection));
    // Two detail blocks, in row order, each for the motor listed in its row:
    // the catalogue motor of that row's drive series and model.
    auto detailOfRow = [&s](int r) -> const std::vector<std::string>& {
        for (int i = 0; i < kBuiltInMotorCount; ++i) {
            const CMOTORSPC& m = s.motors()[static_cast<size_t>(i)];
            if (m.asDrive == s.sgMotorRlt().Cell(0, r) && m.asModel == s.sgMotorRlt().Cell(1, r)) {
                return s.MotorDetail(i);
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a valid
        // reference still has to be returned.
        ADD_FAILURE() << "no motor for row " << r;
        return s.MotorDetail(0);
    };
    // Each match's detail is followed by its use of every limit: the
    // built-in catalogue rates no peak time and no heating, and its
    // envelope is estimated.
    for (int r : {1, 3}) {
        std::string block = "*******************[   " + s.sgMotorRlt().Cell(1, r) + "   ]";
        const std::size_t at = report.find(block);
        ASSERT_NE(at, std::string::npos);
        // Each search starts where the previous one ended, so the section found is the one after
        // this motor's title and not another motor's.
        const std::size_t heading = report.find("\r\nUtilisation\r\n  Peak torque: |T", at);
        ASSERT_NE(heading, std::string::npos);
        const std::size_t end = report.find("Motor heating: not rated\r\n", heading);
        ASSERT_NE(end, std::string::npos);
        const std::string lines = report.substr(heading, end - heading);
        EXPECT_NE(lines.find("  Torque–speed envelope: |T| "), std::string::npos);
        EXPECT_NE(lines.find(" (estimated)\r\n  Drive peak time: not rated\r\n"), std::string::npos);
        // Starting at heading + 2 keeps the line break that ends the line before. With heading at
        // 1000, end at 1400 and a last line of 26 characters, 424 characters go, from 1002 to
        // 1425. Later text moves up, so the next row searches from scratch.
        report.erase(heading + 2, end + std::string("Motor heating: not rated\r\n").size() - heading - 2);
    }
    // With the utilisation sections gone, a block is an empty line, 69 stars, the title, the
    // common report lines and the motor's own detail. Both blocks must close the report in row
    // order.
    std::string blocks;
    for (int r : {1, 3}) {
        const std::vector<std::string>& detail = detailOfRow(r);
        ASSERT_FALSE(detail.empty());
        blocks += "\r\n" + std::string(69, '*') + "\r\n*******************[   " + s.sgMotorRlt().Cell(1, r) +
                  "   ]*******************\r\n";
        for (const std::string& line : s.vsReport()) {
            blocks += line + "\r\n";
        }
        for (const std::string& line : detail) {
            blocks += line + "\r\n";
        }
    }
    EXPECT_TRUE(report.ends_with(blocks));
    EXPECT_NE(s.sgMotorRlt().Cell(1, 1), s.sgMotorRlt().Cell(1, 2));
}

TEST(SessionFiles, ReportOverwriteAndWriteFailure) {
    Fixture f;
    f.session().bbCalculateClick();
    // Existing content makes the overwrite question necessary. Answering no must leave it
    // untouched and show no message, since the user made that choice.
    f.files.Write("result.txt", "old");
    f.dialogs().fileAnswers.push_back(f.files.File("result.txt"));
    f.dialogs().yesNoAnswers.push_back(false);
    EXPECT_FALSE(SaveResultReport(f.session(), ReportSelection::Everything(0)));
    EXPECT_EQ(f.files.Read("result.txt"), "old");
    EXPECT_TRUE(f.dialogs().messages.empty());

    const std::string path = f.files.File("no folder/result.txt");
    f.dialogs().fileAnswers.push_back(path);
    EXPECT_FALSE(SaveResultReport(f.session(), ReportSelection::Everything(0)));
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_TRUE(f.dialogs().messages[0].starts_with("Write File Failed !\n"));
    EXPECT_NE(f.dialogs().messages[0].find(path), std::string::npos);
}

TEST(SessionFiles, AFolderOrAReadOnlyTargetIsRefusedBeforeAnyQuestion) {
    Fixture f;
    f.session().bbCalculateClick();
    std::filesystem::create_directory(f.files.File("reports"));
    f.dialogs().fileAnswers.push_back(f.files.File("reports"));
    EXPECT_FALSE(SaveResultReport(f.session(), ReportSelection::Everything(0)));
    // No yes/no answer is queued here, and none may be asked for: the target is checked before the
    // overwrite question.
    EXPECT_TRUE(f.dialogs().questions.empty());
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_TRUE(f.dialogs().messages[0].starts_with("Write File Failed !\nCannot write \"" +
                                                    f.files.File("reports") + "\": it is a folder"))
        << f.dialogs().messages[0];
    EXPECT_TRUE(std::filesystem::is_directory(f.files.File("reports")));

    // A read-only project: never replaced, whoever runs the program.
    f.dialogs().messages.clear();
    f.files.Write("axis.vzt", "[File]\r\nFileCode=0x6930\r\n");
    // A user with root rights can write to a file of mode 0444, so the refusal has to come from
    // the permissions themselves and not from a failed write.
    std::filesystem::permissions(f.files.File("axis.vzt"), std::filesystem::perms(0444));
    EXPECT_FALSE(f.Save("axis.vzt"));
    EXPECT_TRUE(f.dialogs().questions.empty());
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_NE(f.dialogs().messages[0].find("read-only"), std::string::npos) << f.dialogs().messages[0];
    EXPECT_EQ(f.files.Read("axis.vzt"), "[File]\r\nFileCode=0x6930\r\n");
}

TEST(SessionFiles, SavingThroughALinkWritesTheFileItPointsTo) {
    Fixture f;
    std::filesystem::create_directory(f.files.File("projects"));
    f.files.Write("projects/axis.vzt", "[Notes]\r\nBy=me\r\n");
    // The link's target is relative, so it is resolved from the folder that holds the link.
    std::filesystem::create_symlink("projects/axis.vzt", f.files.File("link.vzt"));
    ASSERT_TRUE(f.Save("link.vzt"));
    // Replacing the path itself would turn the link into a plain file and leave the real project
    // with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(f.files.File("link.vzt")));
    const std::string bytes = f.files.Read("projects/axis.vzt");
    EXPECT_TRUE(bytes.starts_with("[Notes]\r\nBy=me\r\n")) << bytes;
    EXPECT_NE(bytes.find("[File]\r\nFileCode=0x6930\r\n"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace harvel

namespace harvel {
namespace {

// Follows one project through Save, Save As and a Save that fails, checking the path, the modified
// mark and the file's content.
TEST(SessionFiles, SaveWritesANamedProjectWithoutAQuestion) {
    Fixture f;
    ASSERT_TRUE(f.Save("axis.vzt"));
    EXPECT_EQ(f.session().projectPath(), f.files.File("axis.vzt"));
    f.h.Type(P::ML, "75");
    ASSERT_TRUE(f.session().modified());

    // No file choice is waiting and no question is answered: Save just writes.
    ASSERT_TRUE(SaveProject(f.session()));
    EXPECT_TRUE(f.dialogs().questions.empty());
    EXPECT_TRUE(f.dialogs().messages.empty());
    EXPECT_FALSE(f.session().modified());
    EXPECT_NE(f.files.Read("axis.vzt").find("ML=75[(kg)]"), std::string::npos);

    // Save As asks and moves the project to the new file.
    ASSERT_TRUE(f.Save("copy.vzt"));
    EXPECT_EQ(f.session().projectPath(), f.files.File("copy.vzt"));

    // Its file turned read-only: Save says why and keeps the changes marked.
    f.h.Type(P::ML, "80");
    std::filesystem::permissions(f.files.File("copy.vzt"), std::filesystem::perms(0444));
    EXPECT_FALSE(SaveProject(f.session()));
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_NE(f.dialogs().messages[0].find("copy.vzt"), std::string::npos) << f.dialogs().messages[0];
    EXPECT_TRUE(f.session().modified());
    // The file still has the 75 written by Save As; the 80 lives only in the session, which is why
    // it must stay marked as modified.
    EXPECT_NE(f.files.Read("copy.vzt").find("ML=75[(kg)]"), std::string::npos);
}

TEST(SessionFiles, NewIsTheProjectOfAFreshStart) {
    Fixture fresh;
    Fixture f;
    // An opened example, a calculation and a further edit give the session a path, results and
    // changes, all of which NewProject has to clear.
    ASSERT_TRUE(OpenProjectFile(f.session(), test::Example("elevator-imperial.vzt")));
    ASSERT_TRUE(f.session().bbCalculateClick());
    f.h.Type(P::ML, "1");
    f.session().NewProject();
    // Everything but the count of drawing steps the recording canvas has seen.
    const auto shown = [](const Fixture& x) {
        const std::string text = Snapshot(x.h.session);
        return text.substr(0, text.rfind('\n'));
    };
    fresh.session().ClearResults();  // New, like Open, shows no results
    EXPECT_TRUE(shown(f) == shown(fresh));
    EXPECT_TRUE(f.session().projectPath().empty());
    EXPECT_FALSE(f.session().modified());
    EXPECT_FALSE(f.session().CanUndo());
    EXPECT_EQ(f.session().resultState(), ResultState::None);
}

}  // namespace
}  // namespace harvel
