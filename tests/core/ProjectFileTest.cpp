/*
 * Checks how project files are read and written. Reading runs from INI text through IniFile into
 * ReadProjectFile, which returns either an error text and no candidate, or a candidate with
 * mechanism, unit system and one entry per item, indexed by the P:: numbers. A wrong file code,
 * mode or unit system refuses the whole file, while a bad entry only loses its own value and adds
 * a line to loadFailures. Writing runs from the catalogue items through PutProject or
 * WriteProjectFile back to the same text form, and the round trip test joins the two directions.
 */
#include "files/ProjectFile.h"

#include <gtest/gtest.h>

#include <clocale>

#include "TempFolder.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"

namespace harvel {
namespace {

using test::TempFolder;

// Parses the text in memory, so the reading tests need no file on disk.
IniFile Ini(std::string_view text) {
    IniFile ini;
    ini.LoadFromBytes(text);
    return ini;
}

// Passes no language tables, so the messages the tests compare are the built-in ones. The
// catalogue is made afresh on each call, so a test that changes its own items cannot affect
// another read.
ProjectReadResult Read(std::string_view text) {
    const ParameterItems items = MakeParameterCatalogue();
    return ReadProjectFile(Ini(text), items);
}

// A header that passes all the checks of the file kind: mode 0 is the ball screw, unit type 1 is
// SI. It ends inside [File], so entry lines appended to it belong to that section.
constexpr std::string_view kHeader = "[File]\r\nFileCode=0x6930\r\nFileVer=0x101\r\nMode=0\r\nUnitType=1\r\n";

TEST(ProjectFile, RefusesWrongKindMechanismOrUnitSystem) {
    struct Case {
        const char* text;
        const char* error;  // the message starts with it
        const char* names;  // the message names this text ("" for none)
    };
    // Each row is valid up to the one thing it tests. The rows on the unit system have a valid
    // mode, since the mode error would otherwise hide theirs. The 23-digit mode is too large for
    // an integer and must be refused instead of wrapping round to a valid number.
    const Case cases[] = {
        {"[File]\nFileCode=0x6931\nMode=0\n", "Unknown file format!", ""},
        {"[File]\nMode=0\nUnitType=1\n", "Unknown file format!", ""},
        {"[Other]\nFileCode=0x6930\nMode=0\n", "Unknown file format!", ""},
        {"[File]\nFileCode=0x6930\nUnitType=1\n", "Unknow Mode Type!", ""},
        {"[File]\nFileCode=0x6930\nMode=   \n", "Unknow Mode Type!", ""},
        {"[File]\nFileCode=0x6930\nMode=abc\n", "Unknow Mode Type!", "\"abc\""},
        {"[File]\nFileCode=0x6930\nMode=7\n", "Unknow Mode Type!", "\"7\""},
        {"[File]\nFileCode=0x6930\nMode=-1\n", "Unknow Mode Type!", "\"-1\""},
        {"[File]\nFileCode=0x6930\nMode=2.5\n", "Unknow Mode Type!", "\"2.5\""},
        {"[File]\nFileCode=0x6930\nMode=99999999999999999999999\n", "Unknow Mode Type!", "\"9999"},
        {"[File]\nFileCode=0x6930\nMode=1\nUnitType=3\n", "Unknown unit system!", "\"3\""},
        {"[File]\nFileCode=0x6930\nMode=1\nUnitType=SI\n", "Unknown unit system!", "\"SI\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ProjectReadResult result = Read(c.text);
        EXPECT_FALSE(result.candidate);
        EXPECT_TRUE(result.error.starts_with(c.error)) << result.error;
        // Searching for an empty text succeeds at position 0, so rows with "" pass here without a
        // special case.
        EXPECT_NE(result.error.find(c.names), std::string::npos) << result.error;
    }
}

TEST(ProjectFile, PrintsTheMechanismMessageSpelledRightWhereATableLacksIt) {
    // Tables that are not there: the session prints the built-in texts.
    TempFolder empty;
    // The tables must be loaded before they are handed to ReadProjectFile. Handing them over at
    // all is what makes the difference here: Read passes none and gets the other spelling of the
    // message.
    LanguageTables tables(empty.path());
    tables.LoadLanguageTables();
    const ParameterItems items = MakeParameterCatalogue();
    const ProjectReadResult result =
        ReadProjectFile(Ini("[File]\nFileCode=0x6930\nMode=9\n"), items, &tables);
    EXPECT_TRUE(result.error.starts_with("Unknown Mode Type!")) << result.error;
    // The blank after the word matters. Without it the search would also hit the first six letters
    // of "Unknown" and fail on the right text.
    EXPECT_EQ(result.error.find("Unknow "), std::string::npos) << result.error;
}

TEST(ProjectFile, QuotesOnlyTheStartOfAVeryLongBadValue) {
    const std::string mode(5000, 'x');
    const ProjectReadResult result = Read("[File]\nFileCode=0x6930\nMode=" + mode + "\n");
    ASSERT_FALSE(result.candidate);
    // The limit covers the whole message, so the 5000 characters of the value must be cut before
    // they are quoted.
    EXPECT_LT(result.error.size(), 200u);
}

TEST(ProjectFile, ReadsModeUnitSystemValuesAndUnits) {
    // The blanks around the 3 must not keep the mode from being read. The units come with and
    // without parentheses on purpose, because the entry keeps them exactly as the file has them.
    const ProjectReadResult result = Read(
        "[File]\nFileCode=0x6930\nFileVer=0x101\nMode= 3 \nUnitType=2\n"
        "S=20[deg]\nV=12.5[(deg/min)]\n1/RN=1[]\nJL=0.0009738[(lb*ft^2)]\ntA=6.18E-5[(sec)]\n");
    ASSERT_TRUE(result.candidate) << result.error;
    const ProjectCandidate& c = *result.candidate;
    EXPECT_EQ(c.mechanism, Mechanism::RotaryTable);
    EXPECT_EQ(c.unitSystem, UnitSystem::MI);
    EXPECT_EQ(c.fileVersion, "0x101");
    // Values are compared exactly, without a tolerance: reading must give the same double as the
    // literal in the source.
    EXPECT_EQ(c.entries[P::S].value, 20);
    EXPECT_EQ(c.entries[P::S].unit, "deg");
    EXPECT_EQ(c.entries[P::V].value, 12.5);
    EXPECT_EQ(c.entries[P::V].unit, "(deg/min)");
    EXPECT_EQ(c.entries[P::RN].value, 1);
    EXPECT_EQ(c.entries[P::RN].unit, "");
    EXPECT_EQ(c.entries[P::JL].value, 0.0009738);
    EXPECT_EQ(c.entries[P::tA].value, 6.18E-5);
}

TEST(ProjectFile, EmptyUnitTypeMeansSI) {
    // Only an empty unit type falls back to SI. One that has a text but is not known, such as 3 or
    // "SI", refuses the file, as the table of refusals above checks.
    const ProjectReadResult result = Read("[File]\nFileCode=0x6930\nMode=6\nUnitType=\n");
    ASSERT_TRUE(result.candidate);
    EXPECT_EQ(result.candidate->unitSystem, UnitSystem::SI);
    EXPECT_EQ(result.candidate->mechanism, Mechanism::Elevator);
}

TEST(ProjectFile, BadOrMissingEntriesFallBackToDefaultWithOneLineEach) {
    // One entry for each way to fail: a text that is no number, nothing at all, a unit alone, and
    // the keys that are not there. V has a number without a unit, which counts as loaded.
    const ProjectReadResult result = Read(std::string(kHeader) + "S=abc[mm]\nV=5\ntA=\nML=[kg]\n");
    ASSERT_TRUE(result.candidate);
    const ProjectCandidate& c = *result.candidate;

    EXPECT_FALSE(c.entries[P::S].value);  // "abc": default, unit kept
    EXPECT_EQ(c.entries[P::S].unit, "mm");
    EXPECT_EQ(c.entries[P::V].value, 5);  // no unit at all
    EXPECT_EQ(c.entries[P::V].unit, "");
    EXPECT_FALSE(c.entries[P::tA].value);  // empty: the default in its first unit
    EXPECT_EQ(c.entries[P::tA].unit, "(sec)");
    EXPECT_FALSE(c.entries[P::ML].value);  // unit only
    EXPECT_EQ(c.entries[P::ML].unit, "kg");
    EXPECT_FALSE(c.entries[P::tD].value);  // missing key: the default in its first unit
    EXPECT_EQ(c.entries[P::tD].unit, "(sec)");

    // One line per item without a number, in item order, with the item's name;
    // none for the jerk limitation, which files written before it lack.
    std::size_t lines = 0;
    // The step ++at moves past the line break just found. Without it, find would return the same
    // position for ever.
    for (std::size_t at = 0; (at = c.loadFailures.find('\n', at)) != std::string::npos; ++at) {
        ++lines;
    }
    // Two items have no line: V, which was read, and JK, whose absence is not reported. Another
    // item exempted from the report would change this count.
    EXPECT_EQ(lines, static_cast<std::size_t>(kParameterCount - 2));
    // JK differs from the other missing items: it gets an actual value of 0 instead of being left
    // without one.
    EXPECT_EQ(c.entries[P::JK].value, 0);
    EXPECT_EQ(c.entries[P::JK].unit, "(%)");
    EXPECT_EQ(c.loadFailures.find("平台移動速度"), std::string::npos);  // V loaded
    EXPECT_TRUE(
        c.loadFailures.starts_with("馬達旋轉一圈螺桿前進距離: ΔS is not in the file; 5 m/rev is used.\n"))
        << c.loadFailures;
}

// Each entry that falls back to its default says why, as the window's
// tooltip would: the key and the text as written, what is wrong with them
// and the value used instead (the default in the unit shown).
TEST(ProjectFile, AnEntryThatIsNotReadSaysWhyAndWhatIsUsed) {
    struct Case {
        const char* header;  // mechanism and unit system
        const char* entry;   // "" for none
        int item;
        const char* line;  // after the item's name and ": "
    };
    // The default number is not converted to the unit shown, so S falls back to 200 mm, 200 cm,
    // 200 inch or 200 deg. A wrong unit is reported before a wrong number, as "tA=abc[fortnight]"
    // shows. Long texts are cut after 40 characters: the last row has four times ten letters, and
    // XYZ gives way to three points, both in the entry and in the quoted number.
    const Case cases[] = {
        {"Mode=0\nUnitType=1\n", "S=400[(MM)]", P::S,
         "S=400[(MM)]: (MM) is not a unit of S; 200 mm is used."},
        {"Mode=0\nUnitType=1\n", "s=400[parsec]", P::S,
         "s=400[parsec]: parsec is not a unit of S; 200 mm is used."},
        {"Mode=0\nUnitType=2\n", "S=4[cm]", P::S, "S=4[cm]: cm is not a unit of S; 200 inch is used."},
        {"Mode=0\nUnitType=1\n", "S=abc[cm]", P::S, "S=abc[cm]: \"abc\" is not a number; 200 cm is used."},
        {"Mode=0\nUnitType=1\n", "TA=[(sec)]", P::tA, "TA=[(sec)]: no number is given; 0.257 sec is used."},
        {"Mode=0\nUnitType=1\n", "tA=", P::tA, "tA=: no number is given; 0.257 sec is used."},
        {"Mode=0\nUnitType=1\n", "", P::tA, "tA is not in the file; 0.257 sec is used."},
        {"Mode=0\nUnitType=1\n", "1/RN=x[]", P::RN, "1/RN=x[]: \"x\" is not a number; 1 is used."},
        {"Mode=3\nUnitType=1\n", "S=90[mm]", P::S, "S=90[mm]: mm is not a unit of S; 200 deg is used."},
        {"Mode=0\nUnitType=1\n", "tA=abc[fortnight]", P::tA,
         "tA=abc[fortnight]: fortnight is not a unit of tA; 0.257 sec is used."},
        {"Mode=0\nUnitType=1\n", "S=abcdefghijabcdefghijabcdefghijabcdefghijXYZ[mm]", P::S,
         "S=abcdefghijabcdefghijabcdefghijabcdefghij...: \"abcdefghijabcdefghijabcdefghijabcdefghij...\" is "
         "not a number; 200 mm is used."},
    };
    const ParameterItems items = MakeParameterCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ProjectReadResult result =
            Read(std::string("[File]\nFileCode=0x6930\n") + c.header + c.entry + "\n");
        ASSERT_TRUE(result.candidate) << result.error;
        EXPECT_FALSE(result.candidate->entries[static_cast<std::size_t>(c.item)].value);
        // Rebuilds the complete line, including its line break, so that text added after the
        // expected reason would be noticed. The name is trimmed because the message prints it
        // without surrounding blanks.
        const std::string line =
            std::string(TrimBlanks(items[static_cast<std::size_t>(c.item)].Name)) + ": " + c.line + "\n";
        // The line is searched for, not compared with the whole text, because the items missing
        // from this short file add lines of their own.
        EXPECT_NE(result.candidate->loadFailures.find(line), std::string::npos)
            << result.candidate->loadFailures;
    }
}

// The same in every language of the tables: each line names the key, the
// text as written and what is used, in the language's words.
TEST(ProjectFile, AnEntryThatIsNotReadSaysWhyInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        LanguageTables tables(HARVEL_SOURCE_DIR "/data");
        // The language has to be chosen before the tables are loaded.
        tables.LanguageIndex = language;
        tables.LoadLanguageTables();
        const ProjectReadResult result = ReadProjectFile(
            Ini("[File]\nFileCode=0x6930\nMode=0\nUnitType=1\nS=400[(MM)]\nV=abc\ntA=[(sec)]\n"
                "CatalogueSHA256=xyz\n"),
            MakeParameterCatalogue(), &tables);
        ASSERT_TRUE(result.candidate);
        const std::string& failures = result.candidate->loadFailures;
        // These pieces must survive translation: the entries as written, the defaults used, and
        // the key tD, which is reported because the file lacks it.
        for (const char* written : {"S=400[(MM)]", "(MM)", "V=abc", "tA=[(sec)]", "200 mm", "0.257 sec", "tD",
                                    "CatalogueSHA256=\"xyz\""}) {
            EXPECT_NE(failures.find(written), std::string::npos) << written << "\n" << failures;
        }
        // Not the built-in English where a table speaks another language.
        EXPECT_EQ(failures.find("is not a unit of") != std::string::npos, language == 0) << failures;
        EXPECT_EQ(failures.find("Load failed"), std::string::npos);
    }
}

TEST(ProjectFile, AnEntryWithAUnitTheItemDoesNotHaveKeepsItsDefault) {
    // Read as the base unit, "S=400[MM]" would be a stroke of 400 m.
    struct Case {
        const char* header;  // mechanism and unit system
        const char* entry;
        int item;
        const char* shownUnit;  // the item's first unit of that system
    };
    // Units are matched by case, so MM is not mm, and only one pair of parentheses is accepted.
    // Only the units of the file's own system and mechanism count: cm fails in an MI file, and mm
    // fails for the stroke of a rotary table.
    const Case cases[] = {
        {"Mode=0\nUnitType=1\n", "S=400[MM]", P::S, "(mm)"},
        {"Mode=0\nUnitType=1\n", "S=400[parsec]", P::S, "(mm)"},
        {"Mode=0\nUnitType=1\n", "S=400[((mm))]", P::S, "(mm)"},
        {"Mode=0\nUnitType=2\n", "S=4[cm]", P::S, "(inch)"},  // an SI unit in an MI file
        {"Mode=0\nUnitType=1\n", "V=10[ft/min]", P::V, "(m/min)"},
        {"Mode=0\nUnitType=1\n", "1/RN=3[mm]", P::RN, ""},
        {"Mode=3\nUnitType=1\n", "S=90[mm]", P::S, "(deg)"},  // the rotary table turns
        {"Mode=0\nUnitType=1\n", "S=90[deg]", P::S, "(mm)"},
        {"Mode=0\nUnitType=1\n", "tA=abc[fortnight]", P::tA, "(sec)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ProjectReadResult result =
            Read(std::string("[File]\nFileCode=0x6930\n") + c.header + c.entry + "\n");
        ASSERT_TRUE(result.candidate) << result.error;
        const ProjectEntry& entry = result.candidate->entries[static_cast<std::size_t>(c.item)];
        EXPECT_FALSE(entry.value);
        // The flag tells this case from a bad number, where the unit is known and stays as
        // written.
        EXPECT_TRUE(entry.unitUnknown);
        // The unknown unit is not kept. The entry shows the item's first unit of the system
        // instead, so that the default gets a unit the item has.
        EXPECT_EQ(entry.unit, c.shownUnit);
        const CSIZEITEM item = MakeParameterCatalogue()[static_cast<std::size_t>(c.item)];
        // Looks for the item's name followed by the key as written, which is cut from the entry at
        // its equals sign: "S=400[MM]" gives "S=".
        EXPECT_NE(result.candidate->loadFailures.find(
                      std::string(TrimBlanks(item.Name)) + ": " +
                      std::string(c.entry).substr(0, std::string(c.entry).find('=')) + "="),
                  std::string::npos)
            << result.candidate->loadFailures;
        EXPECT_NE(result.candidate->loadFailures.find("is not a unit of " + item.Abbr + ";"),
                  std::string::npos);
        EXPECT_FALSE(result.candidate->AllEntriesLoaded());
    }
    // Every unit of a list, bare or in parentheses, and no unit at all, are taken.
    const ProjectReadResult good = Read(std::string(kHeader) + "S=40[cm]\nV=1[(cm/sec)]\ntA=2[min]\nML=3\n");
    // S and tA use units other than the first of their lists, V has parentheses, and ML has no
    // unit. All four must keep their numbers.
    for (int item : {P::S, P::V, P::tA, P::ML}) {
        EXPECT_TRUE(good.candidate->entries[static_cast<std::size_t>(item)].value) << item;
        EXPECT_FALSE(good.candidate->entries[static_cast<std::size_t>(item)].unitUnknown) << item;
    }
}

// A catalogue digest that is not one (malformed, or a megabyte of text) is
// said, not taken as "no digest" in silence.
TEST(ProjectFile, AnUnreadableCatalogueDigestIsSaid) {
    // A SHA-256 digest is 32 bytes, so 64 hexadecimal digits. The rows below vary the length by
    // one in each direction and put in one letter beyond f.
    const std::string digest(64, 'a');
    struct Case {
        std::string value;
        bool readable;
    };
    // An empty value counts as readable, because a file without a digest is nothing to report.
    // Upper case digits are accepted as well.
    const Case cases[] = {
        {digest, true},
        {std::string(64, 'A'), true},
        {"", true},
        {digest.substr(1), false},
        {digest + "a", false},
        {std::string(63, 'a') + "g", false},
        {std::string(1000 * 1000, 'f'), false},
    };
    for (const Case& c : cases) {
        // Keeps a megabyte out of the test log, while 70 characters still show the 65-character
        // digest in full.
        SCOPED_TRACE(c.value.substr(0, 70));
        const ProjectReadResult result =
            Read(std::string(kHeader) + "Catalogue=m.csv\nCatalogueSHA256=" + c.value + "\n");
        ASSERT_TRUE(result.candidate);
        const std::string& failures = result.candidate->loadFailures;
        const std::size_t at = failures.find("CatalogueSHA256=");
        EXPECT_EQ(at == std::string::npos, c.readable) << failures.substr(0, 300);
        // An unreadable digest must not reach the candidate, not even in part. The field is also
        // empty when the file gives an empty value.
        EXPECT_EQ(result.candidate->catalogue.sha256.empty(), !c.readable || c.value.empty());
        if (!c.readable) {
            // Cuts out the text from the key to the end of its line, so the size check below
            // measures this message and not the lines of the missing items.
            const std::string line = failures.substr(at, failures.find('\n', at) - at);
            EXPECT_NE(line.find("not a SHA-256 digest"), std::string::npos) << line;
            EXPECT_LT(line.size(), 200u) << line;
        }
    }
}

TEST(ProjectFile, NumbersAreWrittenWithAPointAndReadWithAPointOrAComma) {
    // A comma counts as a decimal sign, also before an exponent: 1,5E2 is 1.5 x 100 = 150.
    const ProjectReadResult read =
        Read(std::string(kHeader) + "tA=0,1[(sec)]\ntD=0.2[(sec)]\nS=1,5E2[(mm)]\n");
    const ProjectCandidate& c = *read.candidate;
    EXPECT_EQ(c.entries[P::tA].value, 0.1);
    EXPECT_EQ(c.entries[P::tD].value, 0.2);
    EXPECT_EQ(c.entries[P::S].value, 150);
    EXPECT_EQ(c.loadFailures.find("馬達加速時間"), std::string::npos);
    // A comma and a point together are refused. Taking the comma for a thousands sign would make
    // the same character mean two things.
    EXPECT_FALSE(Read(std::string(kHeader) + "tA=1,000.5[(sec)]\n").candidate->entries[P::tA].value);

    // Saved while the locale writes a decimal comma: still a point in the file.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the next call of setlocale may overwrite the text the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE locale";
    }
    ParameterItems items = MakeParameterCatalogue();
    items[P::tA].dV = 0.1;
    items[P::JL].dV = 6.18E-5;
    // All three texts are made while the comma locale is in force and are compared only after it
    // has been restored, so no check can leave the test with the locale still changed.
    const std::string tA = ProjectEntryText(items[P::tA]);
    const std::string JL = ProjectEntryText(items[P::JL]);
    const std::string shown = FormatNumber(0.1);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Shows that the locale really took effect. Otherwise the two checks below would pass without
    // proving anything.
    EXPECT_EQ(shown, "0,1");  // the locale is in force
    EXPECT_EQ(tA, "0.1[sec]");
    EXPECT_EQ(JL, "6.18E-5[kg*m^2]");
}

TEST(ProjectFile, FindsSectionAndKeysWhateverTheirCase) {
    const ProjectReadResult result =
        Read("[FILE]\nfilecode=0x6930\nMODE=1\nunittype=1\ns=150[(mm)]\nTA=0.3[(sec)]\n1/rn=2[]\n");
    ASSERT_TRUE(result.candidate) << result.error;
    EXPECT_EQ(result.candidate->mechanism, Mechanism::RackAndPinion);
    EXPECT_EQ(result.candidate->entries[P::S].value, 150);
    EXPECT_EQ(result.candidate->entries[P::tA].value, 0.3);
    EXPECT_EQ(result.candidate->entries[P::RN].value, 2);
}

TEST(ProjectFile, SplitsEntryTexts) {
    struct Case {
        const char* entry;
        const char* number;
        const char* unit;
    };
    // Splitting only cuts and does not judge: a missing closing bracket is tolerated, the first
    // pair of brackets wins, and blanks stay in both parts. An entry without brackets is all
    // number.
    const Case cases[] = {
        {"200[(mm)]", "200", "(mm)"},
        {"20[cm]", "20", "cm"},
        {"1[]", "1", ""},
        {"5", "5", ""},
        {"7[mm", "7", "mm"},
        {"8[a][b]", "8", "a"},
        {"[mm]", "", "mm"},
        {"9 [ (sec) ]", "9 ", " (sec) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const EntryParts parts = SplitProjectEntry(c.entry);
        EXPECT_EQ(parts.numberText, c.number);
        EXPECT_EQ(parts.unit, c.unit);
    }
}

// Keys are found whatever their case, so two abbreviations that differ only in case would both
// match the same line of a file. This has to hold for any item added to the catalogue.
TEST(ProjectFile, AbbreviationsAreDistinctWhateverTheirCase) {
    const ParameterItems items = MakeParameterCatalogue();
    for (int i = 0; i < kParameterCount; ++i) {
        for (int j = i + 1; j < kParameterCount; ++j) {
            EXPECT_FALSE(EqualsIgnoreCase(items[i].Abbr, items[j].Abbr)) << items[i].Abbr;
        }
    }
}

TEST(ProjectFile, WritesEntriesInOrderAndReadsThemBack) {
    ParameterItems items = MakeParameterCatalogue();
    // After SetUnitType the units are written in parentheses, as "(mm)". A fresh catalogue, as in
    // the update test below, writes "mm".
    for (CSIZEITEM& item : items) {
        item.SetUnitType(UnitSystem::SI);
    }
    // The number is in the unit shown: 20 with "cm" is written as S=20[cm], without conversion.
    items[P::S].dV = 20;
    items[P::S].asNowUnit = "cm";
    // Exactly 15 significant digits, the most that are written, so the value must come back
    // unchanged.
    items[P::tA].dV = 0.123456789012345;
    items[P::JL].dV = 6.18E-5;
    items[P::V].dV = -1E15;

    IniFile ini;
    PutProject(ini, items, Mechanism::WheelCart, UnitSystem::SI);
    const std::string bytes = ini.ToBytes();
    EXPECT_TRUE(
        bytes.starts_with("[File]\r\nFileCode=0x6930\r\nFileVer=0x101\r\nMode=4\r\nUnitType=1\r\nΔS=5[(m/"
                          "rev)]\r\nΔP=0[(m/pulse)]\r\n"
                          "1/RN=1[]\r\n1/RM=1[]\r\nV=-1E15[(m/min)]\r\nS=20[cm]\r\n"))
        << bytes;
    EXPECT_NE(bytes.find("\r\ntA=0.123456789012345[(sec)]\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nJL=6.18E-5[(kg*m^2)]\r\n"), std::string::npos);
    // JK is written although a file without it loads silently. It comes last, and the text ends
    // with a line break.
    EXPECT_TRUE(bytes.ends_with("\r\nWRN=2[]\r\nJK=0[(%)]\r\n")) << bytes;

    const ProjectReadResult result = ReadProjectFile(Ini(bytes), items);
    ASSERT_TRUE(result.candidate);
    EXPECT_EQ(result.candidate->mechanism, Mechanism::WheelCart);
    // An empty text means that no item fell back to its default.
    EXPECT_EQ(result.candidate->loadFailures, "");
    for (int i = 0; i < kParameterCount; ++i) {
        SCOPED_TRACE(items[i].Abbr);
        // Values keep 15 significant digits (tR = 3/70 is the one that has more).
        EXPECT_EQ(result.candidate->entries[i].value, ParseNumber(FormatNumber(items[i].dV)));
        EXPECT_EQ(result.candidate->entries[i].unit, items[i].asNowUnit);
    }
}

TEST(ProjectFile, UpdatesAnExistingFileInPlaceKeepingForeignEntries) {
    TempFolder folder;
    const std::string path = folder.File("axis.vzt");
    // The file has a comment, sections before and after the project's own, a foreign key inside
    // it, and lower case names for the section and two keys.
    folder.Write("axis.vzt",
                 "; my notes\r\n[Machine]\r\nOwner=line 3\r\n\r\n[file]\r\nmode=2\r\nComment=kept\r\n"
                 "s=1[mm]\r\n\r\n[Extra]\r\nA=1\r\n");
    ParameterItems items = MakeParameterCatalogue();
    items[P::S].dV = 300;
    ASSERT_TRUE(WriteProjectFile(path, items, Mechanism::BallScrew, UnitSystem::SI));

    const std::string bytes = folder.Read("axis.vzt");
    // Known keys change where they stand and keep their spelling, so mode stays in front of
    // Comment. The keys the section lacked follow after its last entry, in the usual order.
    EXPECT_TRUE(
        bytes.starts_with("; my notes\r\n[Machine]\r\nOwner=line 3\r\n\r\n[file]\r\nmode=0\r\n"
                          "Comment=kept\r\ns=300[mm]\r\nFileCode=0x6930\r\nFileVer=0x101\r\n"
                          "UnitType=1\r\nΔS=5[m/rev]\r\n"))
        << bytes;
    // New keys go in before the blank line that separates the next section, so [Extra] does not
    // take them over.
    EXPECT_TRUE(bytes.ends_with("WRN=2[]\r\nJK=0[%]\r\n\r\n[Extra]\r\nA=1\r\n")) << bytes;
    EXPECT_EQ(folder.Entries().size(), 1u);  // no temporary file left
}

TEST(ProjectFile, FailedWriteNamesTheFileAndKeepsThePreviousOne) {
    TempFolder folder;
    const ParameterItems items = MakeParameterCatalogue();
    std::string error;
    // The parent folder does not exist. Writing must not create it, but fail and name the full
    // path.
    const std::string missing = folder.File("no such folder/axis.vzt");
    EXPECT_FALSE(WriteProjectFile(missing, items, Mechanism::BallScrew, UnitSystem::SI, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    // A folder in the file's place cannot be replaced.
    std::filesystem::create_directory(folder.File("taken.vzt"));
    // Cleared so that the next check sees only the message of the second attempt.
    error.clear();
    EXPECT_FALSE(
        WriteProjectFile(folder.File("taken.vzt"), items, Mechanism::BallScrew, UnitSystem::SI, &error));
    EXPECT_NE(error.find("taken.vzt"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.vzt")));
}

}  // namespace
}  // namespace harvel
