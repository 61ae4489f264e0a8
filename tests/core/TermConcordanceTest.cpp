// The terms of servo sizing are worded one way within each language of the
// shipped tables. A term lists the wordings an engineer of that language
// might choose (of which the tables use exactly one, in every text that
// names the term) and the wordings that say something else (which no text of
// the language may use: a passenger lift for the vertical axis, feeding the
// mains for regeneration, a load gear for the driven one).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/ProcessMessages.h"
#include "text/LanguageTables.h"

namespace harvel {
namespace {

using test::TempFolder;

// A text of the tables: a message of a section, or a caption of a window.
struct Text {
    // Section name as the tables write it. Together with either `number` or `name` it picks one
    // text, and TextOf does the lookup.
    const char* section;
    int number = -1;             // a message
    // When set, this wins and `number` is ignored, so caption entries are written with -1 in the
    // number's place, as in {F, -1, "bbReplace"}.
    const char* name = nullptr;  // or a component's caption
};

constexpr const char* F = "Harvel_F";
constexpr const char* I = "Harvel_Inertia_F";

// One row of the concordance. `wordings` and `wrong` may share an entry: that wording then counts
// as a competing choice and is also refused wherever it appears.
struct Term {
    // Index into the loaded tables. It must lie in 0 to kLanguageCount - 1, because the test looks
    // it up with at(), which throws for any other value.
    int language;
    // Appears only in the trace of a failure; nothing is matched against it.
    const char* what;
    // Write the letters A to Z in lower case here. The texts are lowered before the search but
    // these wordings are not, so a capital would never be found. At least one wording has to occur
    // in the language, even when the list has a single entry.
    std::vector<std::string> wordings;  // exactly one of them in the language
    // Matched as plain substrings in all texts of the language, not just those in `uses`, so
    // "elevator" also refuses "elevators". Capitals do no harm here, since the test lowers these
    // entries itself.
    std::vector<std::string> wrong;     // none of them in the language
    // Texts that must name the term. They catch a text that has dropped it altogether, which the
    // count of wordings alone would not notice.
    std::vector<Text> uses;             // each holds the one wording
};

// The Chinese texts that name torque, in either script.
const std::vector<Text> kChineseTorqueTexts = {{F, 15},
                                               {F, 16},
                                               {F, 74},
                                               {F, 77},
                                               {F, 78},
                                               {F, 154},
                                               {F, 155},
                                               {F, 156},
                                               {F, 157},
                                               {F, 158},
                                               {F, 159},
                                               {F, 312},
                                               {F, 313},
                                               {F, 317},
                                               {F, 318},
                                               {F, 319},
                                               {F, 320},
                                               {F, 322},
                                               {F, kMsgTorqueTimeChart}};

// The table is built on the first call, which comes from a running test. By then
// kChineseTorqueTexts, which two rows copy, has been initialised.
const std::vector<Term>& Terms() {
    static const std::vector<Term> terms = {
        // English
        {0, "driven gear", {"driven gear"}, {"load gear"}, {{I, 12}, {I, 28}, {I, 30}}},
        {0, "driven wheel", {"driven wheel"}, {"load wheel"}, {{I, 33}, {I, 35}}},
        {0,
         "vertical axis",
         {"vertical lift axis"},
         {"elevator"},
         {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {0, "rated output", {"rated output"}, {}, {{F, 12}}},
        {0, "reduction ratio", {"reduction ratio", "reducer ratio", "gear ratio"}, {}, {{F, 102}, {F, 103}}},
        // Traditional Chinese
        {1, "driven gear", {"從動齒輪"}, {"負載齒輪"}, {{I, 12}, {I, 28}, {I, 30}}},
        {1, "driven wheel", {"從動輪"}, {"負載輪"}, {{I, 33}, {I, 35}}},
        {1, "vertical axis", {"升降傳動裝置"}, {"電梯"}, {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {1, "indexing table", {"分度轉盤裝置"}, {"加工"}, {{F, 4}}},
        {1, "rotary table", {"轉盤", "轉台", "圓桌"}, {"圓桌"}, {{F, 4}, {F, 134}, {F, 151}}},
        {1, "torque", {"扭矩", "力矩", "扭力", "轉矩"}, {}, kChineseTorqueTexts},
        {1, "belt", {"輸送帶", "傳送帶"}, {}, {{F, 6}, {F, 125}}},
        {1, "resolution", {"解析度", "精度"}, {"精度"}, {{F, 101}}},
        // Simplified Chinese
        {2, "driven gear", {"从动齿轮"}, {"负载齿轮"}, {{I, 12}, {I, 28}, {I, 30}}},
        {2, "driven wheel", {"从动轮"}, {"负载轮"}, {{I, 33}, {I, 35}}},
        {2,
         "vertical axis",
         {"升降传动装置"},
         {"电梯", "升降机"},
         {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {2, "resolution", {"分辨率", "精度"}, {"精度"}, {{F, 101}}},
        {2, "constant speed", {"匀速", "恒速"}, {}, {{F, 61}, {F, 83}, {F, 86}, {F, 115}}},
        {2, "wheel cart", {"行走小车"}, {"自走车"}, {{F, 5}}},
        {2, "belt conveyor", {"带式输送机"}, {"传送带"}, {{F, 6}}},
        {2, "torque", {"转矩", "扭矩", "力矩"}, {}, kChineseTorqueTexts},
        // Turkish
        {3, "driven gear", {"tahrik edilen dişli"}, {"yük dişlisi"}, {{I, 12}, {I, 28}, {I, 30}}},
        {3, "driven wheel", {"tahrik edilen tekerlek"}, {"yük tekerleği"}, {{I, 33}, {I, 35}}},
        {3,
         "vertical axis",
         {"dikey kaldırma ekseni"},
         {"asansör"},
         {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {3,
         "reduction ratio",
         {"redüksiyon oranı", "redüktör oranı", "çevrim oranı"},
         {},
         {{F, 102}, {F, 103}}},
        {3,
         "regeneration",
         {"rejeneratif", "frenleme"},
         {},
         {{F, 57},
          {F, 79},
          {F, 113},
          {F, 316},
          {F, 323},
          {F, kMsgExternalResistor},
          {F, kMsgNoRegeneration},
          {F, kMsgElevatorRegenerationError}}},
        // Korean
        {4, "driven gear", {"종동 기어"}, {"부하 기어"}, {{I, 12}, {I, 28}, {I, 30}}},
        {4, "driven wheel", {"종동 바퀴", "종동 휠"}, {"부하 휠", "부하 바퀴"}, {{I, 33}, {I, 35}}},
        {4, "vertical axis", {"수직 승강축"}, {"엘리베이터"}, {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {4,
         "wheel",
         {"바퀴", "휠"},
         {},
         {{F, 124}, {F, 132}, {F, 135}, {F, 149}, {F, 160}, {I, 31}, {I, 32}, {I, 33}, {I, 35}}},
        {4, "apply", {"적용", "대입"}, {"대입"}, {{F, 90}, {F, -1, "bbReplace"}, {I, -1, "bbReplace"}}},
        // Thai
        {5, "driven gear", {"เฟืองตาม"}, {"เฟืองโหลด"}, {{I, 12}, {I, 28}, {I, 30}}},
        {5, "driven wheel", {"ล้อตาม"}, {"ล้อโหลด"}, {{I, 33}, {I, 35}}},
        {5, "vertical axis", {"แกนยกแนวดิ่ง"}, {"ลิฟต์"}, {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {5, "settling time", {"เวลาเข้าที่", "เวลาเซตตลิง"}, {"เซตตลิง"}, {{F, 117}}},
        {5, "rated output", {"กำลังพิกัด", "กำลังไฟฟ้า"}, {"กำลังไฟฟ้า"}, {{F, 12}}},
        {5, "servo drive", {"เซอร์โวไดรฟ์", "ไดรฟ์เซอร์โว"}, {"ไดรฟ์เซอร์โว"}, {{F, 10}}},
        {5, "positioning time", {"เวลาในการเข้าตำแหน่ง", "เวลาในการกำหนดตำแหน่ง"}, {"กำหนดตำแหน่ง"}, {{F, 118}}},
        {5,
         "stroke",
         {"จังหวะการเคลื่อนที่", "จังหวะการทำงาน", "จังหวะ", "ระยะชัก"},
         {},
         {{F, 51}, {F, 55}, {F, 105}, {F, 120}}},
        // German
        {6, "driven gear", {"abtriebsrad"}, {"lastrad"}, {{I, 12}, {I, 28}, {I, 30}, {I, 33}, {I, 35}}},
        {6,
         "vertical axis",
         {"hubachse (vertikal)"},
         {"aufzug", "hubwerk"},
         {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {6,
         "regeneration",
         {"generatorisch", "bremsenergie", "rückspeis"},
         {"rückspeis"},
         {{F, 79}, {F, 113}, {F, 316}, {F, kMsgNoRegeneration}, {F, kMsgElevatorRegenerationError}}},
        {6,
         "travel per revolution",
         {"vorschub je motorumdrehung", "lastweg je motorumdrehung"},
         {},
         {{F, 54}, {F, 71}, {F, 100}}},
        // Japanese
        {7, "driven gear", {"従動歯車"}, {"負荷歯車"}, {{I, 12}, {I, 28}, {I, 30}}},
        {7, "driven wheel", {"従動輪"}, {"負荷輪"}, {{I, 33}, {I, 35}}},
        {7, "vertical axis", {"昇降装置"}, {"エレベータ"}, {{F, 7}, {F, kMsgElevatorRegenerationError}}},
        {7, "opening parenthesis", {"(", "（"}, {}, {{F, 12}, {F, 101}, {F, 112}}},
        {7, "closing parenthesis", {")", "）"}, {}, {{F, 12}, {F, 101}, {F, 112}}},
    };
    return terms;
}

// Letters A to Z in lower case; other bytes as they are, so the comparison
// holds for every script.
std::string Lower(std::string text) {
    // In UTF-8 each byte of a character outside ASCII is 0x80 or higher, so none of them falls
    // between 'A' and 'Z' and no character is torn. It also means that Ü stays Ü and does not
    // match ü.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Which of `wordings` a text holds; a longer wording that contains a shorter
// one (モーター, モータ) is taken out before the shorter is looked for.
std::vector<std::string> WordingsIn(std::string text, std::vector<std::string> wordings) {
    // Longest first, measured in bytes: モーター has 12 and モータ has 9. In the opposite order the
    // shorter one would be found inside the longer and both would be reported.
    std::sort(wordings.begin(), wordings.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::string> found;
    for (const std::string& wording : wordings) {
        bool seen = false;
        // Searches from the start again after each replacement until the wording is gone. An empty
        // wording would match at 0 forever, so the lists must not hold one.
        for (size_t at; (at = text.find(wording)) != std::string::npos;) {
            // A marker byte is put in place of the wording instead of erasing it, so the
            // characters left and right of the gap cannot join into a wording that the text never
            // held. `text` is a copy, and the caller's string keeps its content.
            text.replace(at, wording.size(), "\x01");
            seen = true;
        }
        if (seen)
            found.push_back(wording);
    }
    return found;
}

// Loads the tables from copies of the data files. gtest creates a new fixture object for each
// test, so the copying is repeated for each one.
class TermConcordance : public testing::Test {
protected:
    void SetUp() override {
        // HARVEL_SOURCE_DIR has to be a string literal, as it is joined to "/data" at compile
        // time. Subfolders are not entered.
        for (const auto& entry : std::filesystem::directory_iterator(HARVEL_SOURCE_DIR "/data")) {
            if (entry.path().extension() == ".ini") {
                std::filesystem::copy_file(entry.path(),
                                           std::filesystem::path(folder.path()) / entry.path().filename());
            }
        }
    }

    // The returned object carries its LanguageIndex along, and AllTexts relies on that to choose
    // the keys of the right language.
    LanguageTables Load(int language) const {
        LanguageTables tables(folder.path());
        tables.LanguageIndex = language;
        tables.LoadLanguageTables();
        return tables;
    }

    // Every message and caption of a language, keyed by where it stands.
    static std::map<std::string, std::string> AllTexts(const LanguageTables& tables) {
        std::map<std::string, std::string> texts;
        // The dot belongs to the suffix so that whole indices are compared: for language 1, a key
        // ending in ".1" is taken and one ending in ".11" is not.
        const std::string suffix = "." + std::to_string(tables.LanguageIndex);
        for (const IniFile* table : {&tables.messages(), &tables.captions()}) {
            for (const std::string& section : table->Sections()) {
                for (const std::string& key : table->Keys(section)) {
                    // The length test must come first. For a key shorter than the suffix the
                    // unsigned subtraction would wrap round, and compare() would throw.
                    if (key.size() > suffix.size() &&
                        key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
                        texts["[" + section + "] " + key] = Lower(*table->Find(section, key));
                }
            }
        }
        return texts;
    }

    static std::string TextOf(const LanguageTables& tables, const Text& t) {
        // Fallback for a lookup that finds nothing. The leading control byte keeps it from being
        // mistaken for a real text.
        const char* missing = "\x02missing";
        const std::string text = t.name ? tables.ComponentCaption(t.section, t.name, missing)
                                        : tables.GetMessageText(t.section, t.number, missing);
        EXPECT_NE(text, missing) << "[" << t.section << "] " << (t.name ? t.name : std::to_string(t.number));
        // Lowered like the texts of AllTexts, so a wording found there can be searched for here in
        // the same form.
        return Lower(text);
    }

    TempFolder folder;
};

// Works in two passes per term: all texts of the language first, to settle which wording is in
// use, then the listed texts, which must hold that wording.
TEST_F(TermConcordance, EachTermIsWordedOneWayWithinEachLanguage) {
    std::map<int, LanguageTables> tablesOf;
    std::map<int, std::map<std::string, std::string>> textsOf;
    for (int language = 0; language < kLanguageCount; ++language) {
        tablesOf.emplace(language, Load(language));
        textsOf[language] = AllTexts(tablesOf.at(language));
        // With no texts loaded, the searches for wrong wordings would have nothing to look through
        // and would pass.
        ASSERT_FALSE(textsOf[language].empty());
    }
    for (const Term& term : Terms()) {
        SCOPED_TRACE("language " + std::to_string(term.language) + ", " + term.what);
        const LanguageTables& tables = tablesOf.at(term.language);
        std::map<std::string, std::vector<std::string>> whereUsed;  // wording -> keys
        for (const auto& [key, text] : textsOf.at(term.language)) {
            // A text that mixes two wordings is entered under both, so a single text is enough to
            // make the term fail.
            for (const std::string& wording : WordingsIn(text, term.wordings))
                whereUsed[wording].push_back(key);
            // Searches the whole text, without the masking of WordingsIn. A wrong wording is
            // therefore also found inside a longer one, as เซตตลิง is inside เวลาเซตตลิง.
            for (const std::string& wrong : term.wrong)
                EXPECT_EQ(text.find(Lower(wrong)), std::string::npos)
                    << key << " \"" << text << "\" says " << wrong;
        }
        // Zero fails as well as two or more: zero means that no text names the term in a listed
        // wording. If message 102 said "reduction ratio" and 103 "gear ratio", the size would be 2
        // and the failure would name one key for each.
        if (whereUsed.size() != 1) {
            std::string list;
            for (const auto& [wording, keys] : whereUsed)
                list += "\"" + wording + "\" in " + keys.front() + (keys.size() > 1 ? " and more; " : "; ");
            ADD_FAILURE() << whereUsed.size() << " wordings: " << list;
            // Without a single wording there is nothing to hold the listed texts to, and with an
            // empty map begin() below could not be dereferenced.
            continue;
        }
        const std::string& wording = whereUsed.begin()->first;
        for (const Text& use : term.uses) {
            const std::string text = TextOf(tables, use);
            EXPECT_NE(text.find(wording), std::string::npos)
                << "[" << use.section << "] " << (use.name ? use.name : std::to_string(use.number)) << " \""
                << text << "\" does not say " << wording;
        }
    }
}

// Katakana words end either with the long-vowel mark or without it, alike in
// all of them (モータ and パラメータ, or モーター and パラメーター).
TEST_F(TermConcordance, JapaneseWritesOneLongVowelStyle) {
    // Each long form is its short form plus the mark ー, so the short one is always contained in
    // it. WordingsIn tells them apart by removing the long one first.
    const std::pair<std::string, std::string> words[] = {
        {"モーター", "モータ"},     {"ユーザー", "ユーザ"},         {"パラメーター", "パラメータ"},
        {"ローラー", "ローラ"},     {"ローター", "ロータ"},         {"コンデンサー", "コンデンサ"},
        {"カウンター", "カウンタ"}, {"エレベーター", "エレベータ"}, {"ギヤー", "ギヤ"},
    };
    // Shared by all the word pairs, so モーター in one text and パラメータ in another already count as two
    // styles.
    std::map<std::string, std::vector<std::string>> byStyle;  // "long"/"short" -> examples
    // The tables from Load(7) are gone before the first pass of the loop. The map holds its own
    // strings and lives until the loop ends.
    for (const auto& [key, text] : AllTexts(Load(7))) {
        for (const auto& [longForm, shortForm] : words) {
            for (const std::string& found : WordingsIn(text, {longForm, shortForm}))
                byStyle[found == longForm ? "long" : "short"].push_back(found + " in " + key);
        }
    }
    ASSERT_FALSE(byStyle.empty());
    // The message is evaluated only on failure. As the map is not empty and has just two possible
    // keys, failure means that both lists exist and front() is valid on each.
    EXPECT_EQ(byStyle.size(), 1u) << byStyle["long"].front() << ", " << byStyle["short"].front();
}

// The rack and pinion's screening total reads like every other total line,
// and the name of the vertical axis opens its regeneration box.
TEST_F(TermConcordance, OwnTextsMatchTheirCounterparts) {
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        const LanguageTables tables = Load(language);
        // Returns the text unlowered, so the comparisons below are exact, capitals included.
        auto message = [&](int number) { return tables.GetMessageText("Harvel_F", number, "\x02missing"); };
        EXPECT_EQ(message(kMsgRackScreeningTotal), message(69));
        EXPECT_EQ(message(kMsgRackScreeningSets), message(59));
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix. The term table asks less of the same two messages: there the wording may stand
        // anywhere.
        EXPECT_EQ(message(kMsgElevatorRegenerationError).rfind(message(7), 0), 0u);
    }
}

}  // namespace
}  // namespace harvel
