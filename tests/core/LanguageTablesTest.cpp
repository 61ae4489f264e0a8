#include "text/LanguageTables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"

namespace harvel {
namespace {

using test::TempFolder;
using test::Utf16Bytes;

TEST(LanguageTables, FileNamesAndPaths) {
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {1, ""}, {2, ""}, {3, "_3"}, {7, "_7"}, {9, "_9"}, {-1, "_-1"},
    };
    for (const auto& [index, suffix] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(LanguageTables::CaptionFileName(index), std::string("HarvelCaption") + suffix + ".ini");
        EXPECT_EQ(LanguageTables::MessageFileName(index), std::string("HarvelMessage") + suffix + ".ini");
    }
    EXPECT_EQ(JoinPath("/opt/harvel", "Harvel.ini"), "/opt/harvel/Harvel.ini");
    EXPECT_EQ(JoinPath("/opt/harvel/", "Harvel.ini"), "/opt/harvel/Harvel.ini");
    EXPECT_EQ(JoinPath("", "Harvel.ini"), "Harvel.ini");
}

// Tables for languages 0 to 2 (UTF-16 LE messages, UTF-8 captions with a
// byte-order mark) and for language 3 (UTF-16 BE).
class LanguageTablesFiles : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("HarvelMessage.ini", Utf16Bytes(u"[Harvel_F]\r\n"
                                                     u"24.0=Double click for details\r\n"
                                                     u"24.1=雙擊看詳細結果\r\n"
                                                     u"24.2=双击看详细结果\r\n"
                                                     u"69.1=\"     Total\"\r\n"
                                                     u"70.1=  Calculation Error!  \r\n"
                                                     u"[ABB]\r\n"
                                                     u"998.1=𝛑\r\n",
                                                     false));
        folder.Write("HarvelCaption.ini",
                     "\xEF\xBB\xBF[Harvel_F]\n"
                     "Cap.1=伺服選型\n"
                     "tbOpen.Cap.1=開啟\n"
                     "rgUnit0.Cap.1=公制\n"
                     "cbLag.3.Cap.1=4. 土耳其語\n");
        folder.Write("HarvelMessage_3.ini",
                     Utf16Bytes(u"[Harvel_F]\n24.3=Ayrıntılar için çift tıklayın\n", true));
    }

    std::string Message24(int languageIndex) {
        tables.LanguageIndex = languageIndex;
        tables.LoadLanguageTables();
        return tables.GetMessageText("harvel_f", 24, "default");
    }

    TempFolder folder;
    LanguageTables tables{folder.path()};
};

TEST_F(LanguageTablesFiles, EachLanguageReadsItsKeys) {
    EXPECT_EQ(Message24(0), "Double click for details");
    EXPECT_EQ(Message24(1), "雙擊看詳細結果");  // the same file as 0 and 2, key 24.1
    EXPECT_EQ(tables.Symbol(998, "π"), "𝛑");
    EXPECT_EQ(tables.GetMessageText("Harvel_F", 25, "default"), "default");
    // Quotes keep blanks that matter; bare values are trimmed.
    EXPECT_EQ(tables.GetMessageText("Harvel_F", 69, "x"), "     Total");
    EXPECT_EQ(tables.GetMessageText("Harvel_F", 70, "x"), "Calculation Error!");
    EXPECT_EQ(Message24(2), "双击看详细结果");
    EXPECT_EQ(tables.Symbol(998, "π"), "π");
    EXPECT_EQ(Message24(3), "Ayrıntılar için çift tıklayın");
    EXPECT_EQ(Message24(4), "default");         // no files for 4
    EXPECT_EQ(Message24(9), "default");         // HarvelMessage_9.ini does not exist
    EXPECT_EQ(Message24(1), "雙擊看詳細結果");  // reloading brings the table back
}

TEST_F(LanguageTablesFiles, CaptionKeyForms) {
    tables.LanguageIndex = 1;
    tables.LoadLanguageTables();
    EXPECT_EQ(tables.WindowCaption("Harvel_F", "now"), "伺服選型");
    EXPECT_EQ(tables.ComponentCaption("Harvel_F", "tbOpen", "now"), "開啟");
    EXPECT_EQ(tables.RadioItemCaption("Harvel_F", "rgUnit", 0, "now"), "公制");
    EXPECT_EQ(tables.ComboItemCaption("Harvel_F", "cbLag", 3, "now"), "4. 土耳其語");
    // The keys differ by the point between name and number.
    EXPECT_EQ(tables.ComboItemCaption("Harvel_F", "rgUnit", 0, "now"), "now");
    EXPECT_EQ(tables.RadioItemCaption("Harvel_F", "cbLag", 3, "now"), "now");
    // Other windows and other languages fall back to the current text.
    EXPECT_EQ(tables.WindowCaption("Harvel_Inertia_F", "now"), "now");
    tables.LanguageIndex = 2;
    tables.LoadLanguageTables();
    EXPECT_EQ(tables.ComponentCaption("Harvel_F", "tbOpen", "開啟"), "開啟");
}

TEST(LanguageTables, NoFilesGiveBuiltInTexts) {
    TempFolder folder;
    LanguageTables tables(folder.path());
    for (int index : {0, 1, 3, 7}) {
        tables.LanguageIndex = index;
        tables.LoadLanguageTables();
        EXPECT_EQ(tables.GetMessageText("Harvel_F", 94, "Click to calculate"), "Click to calculate");
        EXPECT_EQ(tables.WindowCaption("Harvel_F", "Harvel"), "Harvel");
    }
    // A table file that cannot be read (here a folder) is an empty table too.
    std::filesystem::create_directory(folder.File("HarvelMessage.ini"));
    tables.LanguageIndex = 0;
    tables.LoadLanguageTables();
    EXPECT_EQ(tables.GetMessageText("Harvel_F", 94, "Click to calculate"), "Click to calculate");
}

TEST(Settings, LanguageIndex) {
    TempFolder folder;
    Settings missing(folder.path());
    missing.Load();
    EXPECT_EQ(missing.ReadLanguageIndex(), 0);

    const std::pair<const char*, int> cases[] = {
        {"[ALL]\nLag=2\n", 2},     {"[all]\nLAG = 7\n", 7}, {"[ALL]\nOther=1\n", 0},
        {"[Foreign]\nLag=3\n", 0}, {"[ALL]\nLag=x\n", 0},   {"[ALL]\nLag=9\n", 9},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        folder.Write("Harvel.ini", text);
        Settings settings(folder.path());
        settings.Load();
        EXPECT_EQ(settings.ReadLanguageIndex(), expected);
    }
}

TEST(Settings, WritingKeepsOtherEntries) {
    TempFolder folder;
    const std::string original = "; user notes\r\n[ALL]\r\nWindow=max\r\n\r\n[Foreign]\r\ny=1\r\n";
    folder.Write("Harvel.ini", original);
    Settings settings(folder.path());
    settings.Load();
    std::string error;
    ASSERT_TRUE(settings.WriteLanguageIndex(3, &error)) << error;
    EXPECT_EQ(folder.Read("Harvel.ini"),
              "; user notes\r\n[ALL]\r\nWindow=max\r\nLag=3\r\n\r\n[Foreign]\r\ny=1\r\n");

    // Without Load the file is still read before it is written.
    folder.Write("Harvel.ini", original);
    Settings unread(folder.path());
    ASSERT_TRUE(unread.WriteLanguageIndex(1, &error)) << error;
    EXPECT_EQ(folder.Read("Harvel.ini"),
              "; user notes\r\n[ALL]\r\nWindow=max\r\nLag=1\r\n\r\n[Foreign]\r\ny=1\r\n");

    Settings nowhere(folder.File("missing-folder"));
    EXPECT_FALSE(nowhere.WriteLanguageIndex(1, &error));
    EXPECT_NE(error.find("missing-folder/Harvel.ini"), std::string::npos) << error;
}

TEST(LanguageTables, OnlyRegularFilesAreRead) {
    // A FIFO under a table's or the settings file's name would block a plain
    // read until some program writes into it.
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("HarvelMessage.ini").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.File("Harvel.ini").c_str(), 0600), 0);
    LanguageTables tables(folder.path());
    tables.LoadLanguageTables();
    EXPECT_EQ(tables.GetMessageText("Harvel_F", 94, "Click to calculate"), "Click to calculate");
    Settings settings(folder.path());
    settings.Load();
    EXPECT_EQ(settings.ReadLanguageIndex(), 0);
    // Nor is a FIFO that nobody reads waited for when the choice is written.
    std::string error;
    EXPECT_FALSE(settings.WriteLanguageIndex(2, &error));
    EXPECT_NE(error.find("Harvel.ini"), std::string::npos) << error;
}

// A table or settings file far larger than any of ours is refused unread,
// by name; the settings file is then never written over.
TEST(LanguageTables, FilesAboveTheLimitAreRefusedByName) {
    TempFolder folder;
    for (const char* name : {"HarvelMessage.ini", "Harvel.ini"}) {
        folder.Write(name, "[ALL]\r\nLag=3\r\n");
        std::filesystem::resize_file(folder.File(name), kMaxIniFileBytes + 1);  // sparse
    }
    LanguageTables tables(folder.path());
    tables.LoadLanguageTables();
    ASSERT_EQ(tables.loadProblems().size(), 1u);
    EXPECT_EQ(tables.loadProblems()[0], "Cannot read \"" + folder.File("HarvelMessage.ini") +
                                            "\": it is larger than 4 MiB; the built-in texts are used");
    Settings settings(folder.path());
    settings.Load();
    EXPECT_EQ(settings.ReadLanguageIndex(), 0);
    EXPECT_NE(settings.loadProblem().find("Harvel.ini\": it is larger than 4 MiB"), std::string::npos);
    std::string error;
    EXPECT_FALSE(settings.WriteLanguageIndex(2, &error));
    EXPECT_NE(error.find("could not be read first"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(folder.File("Harvel.ini")), kMaxIniFileBytes + 1);
}

TEST(Settings, AReadOnlySettingsFileIsNotReplaced) {
    TempFolder folder;
    folder.Write("Harvel.ini", "[ALL]\r\nLag=1\r\n");
    std::filesystem::permissions(folder.File("Harvel.ini"), std::filesystem::perms(0444));
    Settings settings(folder.path());
    std::string error;
    EXPECT_FALSE(settings.WriteLanguageIndex(4, &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("Harvel.ini"), "[ALL]\r\nLag=1\r\n");
}

TEST(Settings, RecentProjectsAndShownDigits) {
    TempFolder folder;
    {
        Settings settings(folder.path());
        settings.Load();
        EXPECT_TRUE(settings.ReadRecentProjects().empty());
        EXPECT_EQ(settings.ReadShownDigits(), 5);
        std::vector<std::string> recent;
        for (int i = 1; i <= 10; ++i) {
            recent = WithRecentProject(recent, "/p/" + std::to_string(i) + ".vzt");
        }
        recent = WithRecentProject(recent, "/p/5.vzt");          // opened again: first, and once
        recent = WithRecentProject(recent, "/p/bad\nname.vzt");  // a line break cannot be kept
        ASSERT_TRUE(settings.WriteRecentProjects(recent));
        ASSERT_TRUE(settings.WriteShownDigits(8));
    }
    Settings settings(folder.path());
    settings.Load();
    const std::vector<std::string> expected = {"/p/5.vzt", "/p/10.vzt", "/p/9.vzt", "/p/8.vzt",
                                               "/p/7.vzt", "/p/6.vzt",  "/p/4.vzt", "/p/3.vzt"};
    EXPECT_EQ(settings.ReadRecentProjects(), expected);
    EXPECT_EQ(settings.ReadShownDigits(), 8);

    // A shorter list leaves no old entry behind; digits out of range read as 5.
    ASSERT_TRUE(settings.WriteRecentProjects({"/q.vzt"}));
    ASSERT_TRUE(settings.WriteShownDigits(99));
    Settings again(folder.path());
    again.Load();
    EXPECT_EQ(again.ReadRecentProjects(), std::vector<std::string>{"/q.vzt"});
    EXPECT_EQ(again.ReadShownDigits(), 5);
}

// A translation may put the places in any order; each is filled once.
TEST(FillIn, FillsEachPlaceOnceInAnyOrder) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* filled;
    };
    const Case cases[] = {
        {"%1 to %2", {"0", "1"}, "0 to 1"},
        {"%2 bis %1", {"1", "0"}, "0 bis 1"},
        {"%1 ~ %1", {"5"}, "5 ~ 5"},
        {"%1 is %2", {"%2", "x"}, "%2 is x"},  // a value is never filled again
        {"%3 100 %", {"a"}, "%3 100 %"},       // a place without a value stays
        {"", {"a"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillIn(c.text, c.values), c.filled) << c.text;
}

}  // namespace
}  // namespace harvel
