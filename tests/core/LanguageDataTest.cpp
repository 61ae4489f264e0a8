// The language tables shipped in data/, read with the program's own reader:
// every table parses, every message the program looks up exists in all eight
// languages, no text is empty, aligned texts keep their leading blanks and
// the symbols are the Greek letters.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/ProcessMessages.h"
#include "model/NumberText.h"
#include "text/IniFile.h"
#include "text/LanguageTables.h"

namespace harvel {
namespace {

using test::TempFolder;

constexpr const char* kMissing = "\x01missing";

// The message numbers the program looks up, per section.
std::vector<int> Numbers(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> numbers;
    for (auto [first, last] : ranges) {
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    }
    return numbers;
}

const std::map<std::string, std::vector<int>>& UsedMessages() {
    static const std::map<std::string, std::vector<int>> used = {
        {"Harvel_F", Numbers({{0, 7},
                              {10, 22},
                              {24, 24},
                              {30, 45},
                              {50, 52},
                              {54, 59},
                              {61, 62},
                              {64, 65},
                              {67, 86},
                              {89, 99},
                              {100, 161},
                              {300, 328},
                              {690, 717}})},
        {"Harvel_Inertia_F", Numbers({{11, 16}, {21, 35}})},
        {"ABB", Numbers({{998, 999}, {1009, 1013}})},
    };
    return used;
}

std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message numbers the program's sources name: a number or a named
// constant as the whole first argument of a lookup (Msg, AppMessage,
// GetMessageText with its section, the calculator's Message, Symbol), and
// every constant of engine/ProcessMessages.h. The title suffixes are one
// constant plus the mechanism's number. Numbers the code computes (the
// parameter names, the calculator's item names, the mechanism names) are in
// UsedMessages() above.
std::map<std::string, std::set<int>> MessagesNamedInTheSources() {
    const std::filesystem::path source(HARVEL_SOURCE_DIR);
    std::map<std::string, int> constants;
    const std::string header = ReadSource(source / "engine/ProcessMessages.h");
    const std::regex constant(R"(constexpr int (k\w+) = (\d+);)");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant); it != std::sregex_iterator();
         ++it) {
        constants[(*it)[1]] = std::stoi((*it)[2]);
    }
    std::map<std::string, std::set<int>> named;
    for (const auto& [name, number] : constants) {
        if (name == "kMsgTitleSuffix") {
            for (int mechanism = 1; mechanism <= 7; ++mechanism)
                named["Harvel_F"].insert(number + mechanism);
        } else {
            named["Harvel_F"].insert(number);
        }
    }
    const std::regex lookup(
        R"re(\b(Msg|AppMessage|Message|Symbol)\((?:tables_?,\s*)?(\d+)\s*,|GetMessageText\("(\w+)",\s*(\w+)\s*,)re");
    for (const char* folder : {"engine", "files", "ui", "cli"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
            const std::string text = ReadSource(entry.path());
            const bool calculator = entry.path().filename() == "InertiaCalculator.cpp";
            for (auto it = std::sregex_iterator(text.begin(), text.end(), lookup);
                 it != std::sregex_iterator(); ++it) {
                const std::smatch& m = *it;
                if (m[1].matched) {
                    const std::string function = m[1];
                    const std::string section = function == "Symbol"                  ? "ABB"
                                                : function == "Message" && calculator ? "Harvel_Inertia_F"
                                                                                      : "Harvel_F";
                    if (function != "Message" || calculator)
                        named[section].insert(std::stoi(m[2]));
                } else if (const std::string argument = m[4]; std::isdigit(argument[0])) {
                    named[m[3]].insert(std::stoi(argument));
                } else if (constants.count(argument)) {
                    named[m[3]].insert(constants[argument]);
                }
            }
        }
    }
    return named;
}

// Each test reads its own copy of the shipped tables.
class LanguageData : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(HARVEL_SOURCE_DIR "/data")) {
            if (entry.path().extension() == ".ini") {
                std::filesystem::copy_file(entry.path(),
                                           std::filesystem::path(folder.path()) / entry.path().filename());
            }
        }
    }

    // The tables of one language, loaded as the program loads them.
    LanguageTables Load(int language) const {
        LanguageTables tables(folder.path());
        tables.LanguageIndex = language;
        tables.LoadLanguageTables();
        return tables;
    }

    // The files that hold a language and the languages each file holds.
    static std::vector<std::pair<std::string, std::vector<int>>> Files() {
        std::vector<std::pair<std::string, std::vector<int>>> files;
        for (int language : {0, 3, 4, 5, 6, 7}) {
            std::vector<int> held = language == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{language};
            files.emplace_back(LanguageTables::MessageFileName(language), held);
            files.emplace_back(LanguageTables::CaptionFileName(language), held);
        }
        return files;
    }

    TempFolder folder;
};

TEST_F(LanguageData, EveryTableIsUtf8WithCrLfAndKeysOfItsOwnLanguages) {
    EXPECT_FALSE(std::filesystem::exists(folder.File(Settings::kFileName)));
    for (const auto& [name, languages] : Files()) {
        SCOPED_TRACE(name);
        const std::string bytes = folder.Read(name);
        ASSERT_FALSE(bytes.empty());
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
            }
        }
        IniFile ini;
        ASSERT_TRUE(ini.LoadFromFile(folder.File(name)));
        EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf8Bom);
        ASSERT_FALSE(ini.Sections().empty());
        for (const std::string& section : ini.Sections()) {
            for (const std::string& key : ini.Keys(section)) {
                const std::string suffix = key.substr(key.rfind('.') + 1);
                bool ownLanguage = false;
                for (int language : languages)
                    ownLanguage = ownLanguage || suffix == std::to_string(language);
                EXPECT_TRUE(ownLanguage) << "[" << section << "] " << key;
            }
        }
    }
}

TEST_F(LanguageData, EveryUsedMessageExistsInEveryLanguageAndIsNotEmpty) {
    std::map<std::string, std::set<int>> used = MessagesNamedInTheSources();
    // The scan sees the lookups it should: a literal, a constant of each
    // kind, the calculator's own section and a symbol.
    for (int number : {24, 58, kMsgInputOk, kMsgTitleSuffix + 7, kMsgAboutLicences, kMsgMargin})
        EXPECT_TRUE(used["Harvel_F"].count(number)) << number;
    EXPECT_TRUE(used["Harvel_Inertia_F"].count(41));
    EXPECT_TRUE(used["ABB"].count(998));
    for (const auto& [section, numbers] : UsedMessages())
        used[section].insert(numbers.begin(), numbers.end());
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTables tables = Load(language);
        for (const auto& [section, numbers] : used) {
            for (int number : numbers) {
                const std::string text = tables.GetMessageText(section, number, kMissing);
                EXPECT_NE(text, kMissing) << "[" << section << "] " << number << "." << language;
                EXPECT_FALSE(TrimBlanks(text).empty()) << "[" << section << "] " << number << "." << language;
            }
        }
    }
}

// Whatever one language relabels, every other language relabels too.
TEST_F(LanguageData, EveryLanguageHasTheSameTextsAndNoneIsEmpty) {
    for (bool captions : {false, true}) {
        std::map<int, std::set<std::string>> keysOf;
        for (int language = 0; language < kLanguageCount; ++language) {
            const LanguageTables tables = Load(language);
            const IniFile& table = captions ? tables.captions() : tables.messages();
            const std::string suffix = "." + std::to_string(language);
            for (const std::string& section : table.Sections()) {
                for (const std::string& key : table.Keys(section)) {
                    if (key.size() <= suffix.size() ||
                        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
                        continue;  // another language of a shared file
                    keysOf[language].insert(section + "/" + key.substr(0, key.size() - suffix.size()));
                    std::string value = *table.Find(section, key);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    EXPECT_FALSE(TrimBlanks(value).empty()) << "[" << section << "] " << key;
                }
            }
        }
        ASSERT_FALSE(keysOf[0].empty());
        for (int language = 1; language < kLanguageCount; ++language) {
            for (const std::string& key : keysOf[0])
                EXPECT_TRUE(keysOf[language].count(key)) << key << " missing in language " << language;
            for (const std::string& key : keysOf[language])
                EXPECT_TRUE(keysOf[0].count(key)) << key << " only in language " << language;
        }
    }
}

// The calculation text lines up its columns with these leading blanks.
TEST_F(LanguageData, AlignedTextsKeepTheirLeadingBlanks) {
    const std::pair<int, size_t> leading[] = {{67, 3}, {69, 5}, {80, 1}, {93, 1}, {300, 5}};
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTables tables = Load(language);
        for (const auto& [number, blanks] : leading) {
            const std::string text = tables.GetMessageText("Harvel_F", number, kMissing);
            EXPECT_EQ(text.find_first_not_of(' '), blanks)
                << number << "." << language << " \"" << text << "\"";
        }
    }
}

// The rotary table's name runs into its title suffix without a blank of its
// own, and the names of parameters 5 and 18 end in a blank as built in: the
// tables keep that one blank.
TEST_F(LanguageData, TextsFollowedDirectlyKeepTheirTrailingBlank) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTables tables = Load(language);
        for (int number : {4, 105, 118}) {
            const std::string text = tables.GetMessageText("Harvel_F", number, kMissing);
            EXPECT_TRUE(text.size() > 1 && text.back() == ' ' && text[text.size() - 2] != ' ')
                << number << "." << language << " \"" << text << "\"";
        }
    }
}

TEST_F(LanguageData, SymbolsAreTheGreekLetters) {
    const std::pair<int, const char*> symbols[] = {{998, "π"},  {999, "Δ"},  {1009, "ρ"}, {1010, "θ"},
                                                   {1011, "μ"}, {1012, "η"}, {1013, "ηm"}};
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTables tables = Load(language);
        for (const auto& [number, symbol] : symbols)
            EXPECT_EQ(tables.Symbol(number, kMissing), symbol) << number << "." << language;
    }
}

}  // namespace
}  // namespace harvel
