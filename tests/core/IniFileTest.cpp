/*
 * Checks an ini reader and writer that has to give back the bytes it was given except where a
 * value was written. Tests feed bytes or a file to an IniFile, read or change values by section
 * and key, then compare ToBytes() with exact expected bytes, so line ends, blanks, comments and
 * encoding are all part of the contract. The last three tests go through the disk in a TempFolder
 * and cover saving, replacing and failing. No IniFile is shared between tests, so they can run in
 * any order.
 */
#include "text/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace harvel {
namespace {

using test::TempFolder;
using test::Utf16Bytes;

// The same table in every encoding: a BMP text and one outside it (U+1D11E).
constexpr std::u16string_view kTable16 = u"[Harvel_F]\r\n24.1=繁體中文\r\nCap.0 = 𝄞 clef\r\n";
// Edit this together with kTable16: the first test expects the same decoded values from both.
constexpr std::string_view kTable8 = "[Harvel_F]\r\n24.1=繁體中文\r\nCap.0 = 𝄞 clef\r\n";

// The blanks around the equals sign of Cap.0 matter here: ReadString must drop them from the
// value, while ToBytes must still write them.
TEST(IniFile, ReadsEveryEncodingAndWritesItBackUnchanged) {
    struct Case {
        const char* name;
        std::string bytes;
        IniFile::Encoding encoding;
    };
    const Case cases[] = {
        {"UTF-16 LE", Utf16Bytes(kTable16, false), IniFile::Encoding::Utf16LE},
        {"UTF-16 BE", Utf16Bytes(kTable16, true), IniFile::Encoding::Utf16BE},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + std::string(kTable8), IniFile::Encoding::Utf8Bom},
        {"UTF-8 without BOM", std::string(kTable8), IniFile::Encoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini;
        ini.LoadFromBytes(c.bytes);
        EXPECT_EQ(ini.encoding(), c.encoding);
        EXPECT_EQ(ini.ReadString("Harvel_F", "24.1", "-"), "繁體中文");
        EXPECT_EQ(ini.ReadString("Harvel_F", "Cap.0", "-"), "𝄞 clef");
        EXPECT_EQ(ini.ToBytes(), c.bytes);
    }
}

TEST(IniFile, Utf16RoundTripWithChanges) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "BE" : "LE");
        IniFile ini;
        ini.LoadFromBytes(Utf16Bytes(kTable16, bigEndian));
        // The section is named in another case on purpose: the write must find [Harvel_F] and
        // leave its header spelled as it was.
        ini.WriteString("harvel_f", "24.1", "日本語");
        // A section that does not exist yet goes to the end, after one blank line, with the file's
        // own line ends and encoding.
        ini.WriteString("Added", "k", "𝄞");
        EXPECT_EQ(
            ini.ToBytes(),
            Utf16Bytes(u"[Harvel_F]\r\n24.1=日本語\r\nCap.0 = 𝄞 clef\r\n\r\n[Added]\r\nk=𝄞\r\n", bigEndian));
    }
}

TEST(IniFile, InvalidDataReadsAsReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string bytes;
        std::string value;
    };
    const std::string header16LE = Utf16Bytes(u"[S]\nk=", false);
    // The explicit lengths keep the zero bytes, at which a plain C string would end. In
    // little-endian order 00 D8 78 00 is the unit D800 followed by x, so the lone surrogate must
    // become one U+FFFD and the x after it must survive.
    const Case cases[] = {
        {"lone high surrogate", header16LE + std::string("\x00\xD8x\0", 4), fffd + "x"},
        {"lone low surrogate", header16LE + std::string("\x00\xDCx\0", 4), fffd + "x"},
        {"high surrogate at the end", header16LE + std::string("\x00\xD8", 2), fffd},
        {"odd last byte", Utf16Bytes(u"[S]\nk=x", true) + "A", "x" + fffd},
        {"bad UTF-8 kept as read", "[S]\nk=\xC0\xAFz\xFF", "\xC0\xAFz\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini;
        ini.LoadFromBytes(c.bytes);
        EXPECT_EQ(ini.ReadString("S", "k", "-"), c.value);
    }
    IniFile bad8;
    // Index 4 is the bad UTF-8 case, so keep its place when adding cases. Its bytes must come back
    // unchanged, not as replacement characters.
    bad8.LoadFromBytes(cases[4].bytes);
    EXPECT_EQ(bad8.ToBytes(), cases[4].bytes);

    // Bad UTF-8 written into a UTF-16 file becomes U+FFFD, nothing worse.
    IniFile ini;
    ini.LoadFromBytes(Utf16Bytes(u"[S]\n", false));
    // Five bad bytes give five U+FFFD, one per byte. E9 lacks its continuation bytes, and F4 90 80
    // 80 would decode to 0x110000, just above the Unicode limit of 0x10FFFF.
    ini.WriteString("S", "k", "a\xE9\xF4\x90\x80\x80");
    EXPECT_EQ(ini.ToBytes(), Utf16Bytes(u"[S]\nk=a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\n", false));
}

TEST(IniFile, LineEnds) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        // The doubled end makes a blank line, which must neither close the section before b nor
        // vanish on writing.
        const std::string bytes = std::string("[S]") + end + "a=1" + end + end + "b=2" + end;
        IniFile ini;
        ini.LoadFromBytes(bytes);
        EXPECT_EQ(ini.ReadString("S", "a", "-"), "1");
        EXPECT_EQ(ini.ReadString("S", "b", "-"), "2");
        EXPECT_EQ(ini.ToBytes(), bytes);
    }
    // Mixed ends are written with the first one; a missing last line end stays missing.
    IniFile ini;
    // The first end is a bare line feed, so the CR LF after a=1 and the CR after b=2 both become
    // line feeds.
    ini.LoadFromBytes("[S]\na=1\r\nb=2\rc=3");
    EXPECT_EQ(ini.ReadString("S", "c", "-"), "3");
    EXPECT_EQ(ini.ToBytes(), "[S]\na=1\nb=2\nc=3");
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndFirstOccurrenceWins) {
    IniFile ini;
    ini.LoadFromBytes("[Harvel_F]\nCap.1=first\ncap.1=second\n[harvel_f]\nCap.1=third\nOnly=here\n[Other]\n");
    EXPECT_TRUE(ini.HasSection("HARVEL_F"));
    EXPECT_TRUE(ini.HasKey("harvel_F", "CAP.1"));
    EXPECT_EQ(ini.ReadString("HARVEL_f", "CAP.1", "-"), "first");
    // Only stands in the second [harvel_f], so a repeated section is hidden, not merged into the
    // first.
    EXPECT_FALSE(ini.HasKey("Harvel_F", "Only"));
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Harvel_F", "Other"}));
    EXPECT_EQ(ini.Keys("HARVEL_F"), (std::vector<std::string>{"Cap.1"}));

    // The write must hit the same line the read found: the first Cap.1 changes and keeps its
    // spelling, and both later duplicates stay.
    ini.WriteString("HARVEL_F", "CAP.1", "new");
    EXPECT_EQ(ini.ToBytes(),
              "[Harvel_F]\nCap.1=new\ncap.1=second\n[harvel_f]\nCap.1=third\nOnly=here\n[Other]\n");
}

TEST(IniFile, RewriteKeepsEverythingItDidNotTouch) {
    IniFile ini;
    ini.LoadFromBytes(
        "; Harvel settings\r\n"
        "top=1\r\n"
        "\r\n"
        "[ALL]\r\n"
        "Lag=1\r\n"
        "  Other = keep me  \r\n"
        "; comment in ALL\r\n"
        "junk line without equals\r\n"
        "\r\n"
        "[Foreign]\r\n"
        "x=1\r\n");
    EXPECT_EQ(ini.ReadString("ALL", "Other", "-"), "keep me");
    ini.WriteInteger("all", "LAG", 3);
    ini.WriteString("ALL", "Other", "keep me");  // same value: the line stays as it was
    // A new key goes right after the last key line of its section, here Other, and so before the
    // comment and the junk line.
    ini.WriteString("ALL", "New", "v");
    ini.WriteString("Added", "k", "v");
    EXPECT_EQ(ini.ToBytes(),
              "; Harvel settings\r\n"
              "top=1\r\n"
              "\r\n"
              "[ALL]\r\n"
              "Lag=3\r\n"
              "  Other = keep me  \r\n"
              "New=v\r\n"
              "; comment in ALL\r\n"
              "junk line without equals\r\n"
              "\r\n"
              "[Foreign]\r\n"
              "x=1\r\n"
              "\r\n"
              "[Added]\r\n"
              "k=v\r\n");
}

TEST(IniFile, NewFileAndValuesThatCannotAddLines) {
    IniFile ini;
    // Each CR and each LF becomes one blank, so CR LF leaves two blanks before [Evil] and the lone
    // LF leaves one after it. An IniFile that loaded nothing writes CR LF and no byte order mark.
    ini.WriteString("S", "k", "a\r\n[Evil]\nb=c");
    ini.WriteInteger("S", "n", -12);
    EXPECT_EQ(ini.ToBytes(), "[S]\r\nk=a  [Evil] b=c\r\nn=-12\r\n");
    IniFile again;
    again.LoadFromBytes(ini.ToBytes());
    EXPECT_FALSE(again.HasSection("Evil"));
}

TEST(IniFile, ReadIntegerTakesDecimalOnly) {
    // 99 is the default passed below and marks a refused text. Blanks around the number are
    // allowed, blanks inside are not, and the twenty nines exceed the long long maximum of
    // 9223372036854775807, so they must give the default, not a clamped value.
    const std::pair<const char*, long long> cases[] = {
        {"12", 12},   {" -7 ", -7}, {"+5", 5},   {"0", 0},
        {"0x10", 99}, {"1.5", 99},  {"", 99},    {"99999999999999999999", 99},
        {"+-5", 99},  {"- 5", 99},  {"5 5", 99}, {"abc", 99},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        IniFile ini;
        ini.LoadFromBytes(std::string("[S]\nn=") + text + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "n", 99), expected);
    }
    // Without any section the default comes back as well.
    EXPECT_EQ(IniFile().ReadInteger("S", "n", 99), 99);
}

TEST(IniFile, SaveAndLoadFile) {
    TempFolder folder;
    IniFile ini;
    ini.LoadFromBytes(Utf16Bytes(kTable16, false));
    ini.WriteString("ALL", "Lag", "2");
    std::string error;
    ASSERT_TRUE(ini.SaveToFile(folder.File("t.ini"), &error)) << error;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"t.ini"});  // no temporary file left
    EXPECT_EQ(folder.Read("t.ini"), ini.ToBytes());

    // A replaced file keeps its permissions.
    namespace fs = std::filesystem;
    // Set between the two saves, so that the second one replaces a file with known permissions.
    fs::permissions(folder.File("t.ini"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ini.SaveToFile(folder.File("t.ini"), &error)) << error;
    EXPECT_EQ(fs::status(folder.File("t.ini")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    IniFile loaded;
    ASSERT_TRUE(loaded.LoadFromFile(folder.File("t.ini")));
    EXPECT_EQ(loaded.encoding(), IniFile::Encoding::Utf16LE);
    EXPECT_EQ(loaded.ReadString("Harvel_F", "24.1", "-"), "繁體中文");
    EXPECT_EQ(loaded.ReadInteger("all", "lag", 0), 2);
}

TEST(IniFile, MissingOrUnreadableFileGivesAnEmptyIni) {
    TempFolder folder;
    IniFile ini;
    // Loaded first so that the failed load has something to clear: old sections must not outlive
    // it.
    ini.LoadFromBytes(std::string(kTable8));
    EXPECT_FALSE(ini.LoadFromFile(folder.File("missing.ini")));
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_EQ(ini.ToBytes(), "");
    EXPECT_FALSE(ini.LoadFromFile(folder.path()));  // a folder
    EXPECT_TRUE(ini.Sections().empty());
}

TEST(IniFile, FailedSaveLeavesEverythingAsItWas) {
    TempFolder folder;
    IniFile ini;
    ini.WriteString("S", "k", "v");
    std::string error;

    // Into a folder that does not exist: nothing is created.
    const std::string inMissing = folder.File("no-such-folder/t.ini");
    EXPECT_FALSE(ini.SaveToFile(inMissing, &error));
    // The message must name the path that could not be written.
    EXPECT_NE(error.find(inMissing), std::string::npos) << error;
    EXPECT_TRUE(folder.Entries().empty());

    // Over a folder with a file in it: the folder and its file stay, no temporary file is left.
    std::filesystem::create_directory(folder.File("target.ini"));
    // The file inside matters: a plain delete cannot remove a folder that is not empty, so the
    // save has no simple way to put its file there.
    folder.Write("target.ini/inside.txt", "previous");
    // Emptied so that the check below cannot pass on the message of the first failure.
    error.clear();
    EXPECT_FALSE(ini.SaveToFile(folder.File("target.ini"), &error));
    EXPECT_NE(error.find("target.ini"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target.ini"});
    EXPECT_EQ(folder.Read("target.ini/inside.txt"), "previous");
}

}  // namespace
}  // namespace harvel
