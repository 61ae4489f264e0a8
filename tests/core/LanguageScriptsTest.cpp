// Every mechanism, on its good path and on its error paths, in each of the
// eight languages with the shipped tables: no process line, detail line,
// status, box, grid text or report line may hold a letter of a script the
// language does not write. Latin letters, digits, Greek symbols and the
// usual signs pass everywhere (formulas, units, model names); a Chinese,
// Japanese, Korean or Thai letter passes only in its own languages, and the
// Chinese forms of the other Chinese script (or of neither Chinese script, in
// Japanese) are refused too. In the languages with a script of their own,
// every run of its letters must also be a piece of that language's tables:
// a built-in Chinese text of the same script cannot hide there either. Nor
// may the built-in English of the calculation stand in another language.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SessionHarness.h"
#include "engine/SizingSession.h"
#include "files/Report.h"
#include "files/SessionFiles.h"

namespace harvel {
namespace {

using test::TempFolder;

enum class Script { Common, Latin, Han, Kana, Hangul, Thai, CjkPunctuation, Other };

const char* ScriptName(Script s) {
    switch (s) {
        case Script::Common:
            return "common";
        case Script::Latin:
            return "Latin";
        case Script::Han:
            return "Han";
        case Script::Kana:
            return "Kana";
        case Script::Hangul:
            return "Hangul";
        case Script::Thai:
            return "Thai";
        case Script::CjkPunctuation:
            return "CJK punctuation";
        case Script::Other:
            return "other";
    }
    return "?";
}

Script ScriptOf(char32_t c) {
    if (c < 0x80 || (c >= 0x80 && c < 0xC0) || c == 0xD7 || c == 0xF7)
        return Script::Common;  // ASCII, Latin-1 signs (°, ², ·, ×, ÷)
    if (c < 0x250)
        return Script::Latin;
    if (c >= 0x370 && c < 0x400)
        return Script::Common;  // Greek: the symbols π, Δ, ρ, θ, μ, η
    if (c >= 0x1E00 && c < 0x1F00)
        return Script::Latin;
    if (c >= 0x2000 && c < 0x2C00)
        return Script::Common;  // punctuation, arrows, mathematical operators (√)
    if (c >= 0x1D400 && c < 0x1D800)
        return Script::Common;  // mathematical letters
    if (c >= 0x0E00 && c < 0x0E80)
        return Script::Thai;
    if ((c >= 0x1100 && c < 0x1200) || (c >= 0x3130 && c < 0x3190) || (c >= 0xAC00 && c < 0xD7B0))
        return Script::Hangul;
    if ((c >= 0x3040 && c < 0x3100) || (c >= 0x31F0 && c < 0x3200) || (c >= 0xFF66 && c < 0xFFA0))
        return Script::Kana;
    if ((c >= 0x3400 && c < 0x4DC0) || (c >= 0x4E00 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00) ||
        (c >= 0x20000 && c < 0x32000))
        return Script::Han;
    if ((c >= 0x3000 && c < 0x3040) || (c >= 0xFF00 && c < 0xFF66) || (c >= 0xFFE0 && c < 0xFFF0))
        return Script::CjkPunctuation;
    return Script::Other;
}

// Forms of one Chinese character in Traditional Chinese, Simplified Chinese
// and Japanese; "" where Japanese writes neither.
struct HanForms {
    const char* traditional;
    const char* simplified;
    const char* japanese;
};

// Characters of servo sizing texts whose forms differ between the scripts,
// and whose other forms do not stand for another word in that script.
constexpr HanForms kHanForms[] = {
    {"馬", "马", "馬"}, {"達", "达", "達"}, {"轉", "转", "転"}, {"傳", "传", "伝"}, {"動", "动", "動"},
    {"裝", "装", "装"}, {"齒", "齿", "歯"}, {"輪", "轮", "輪"}, {"條", "条", "条"}, {"導", "导", "導"},
    {"計", "计", "計"}, {"負", "负", "負"}, {"載", "载", "載"}, {"慣", "惯", "慣"}, {"驅", "驱", "駆"},
    {"減", "减", "減"}, {"與", "与", "与"}, {"總", "总", "総"}, {"選", "选", "選"}, {"擇", "择", "択"},
    {"錯", "错", "錯"}, {"誤", "误", "誤"}, {"數", "数", "数"}, {"時", "时", "時"}, {"間", "间", "間"},
    {"電", "电", "電"}, {"機", "机", "機"}, {"設", "设", "設"}, {"檢", "检", "検"}, {"單", "单", "単"},
    {"實", "实", "実"}, {"質", "质", "質"}, {"軸", "轴", "軸"}, {"長", "长", "長"}, {"寬", "宽", "寛"},
    {"點", "点", "点"}, {"圓", "圆", "円"}, {"變", "变", "変"}, {"讀", "读", "読"}, {"開", "开", "開"},
    {"關", "关", "関"}, {"對", "对", "対"}, {"壓", "压", "圧"}, {"邊", "边", "辺"}, {"滾", "滚", ""},
    {"確", "确", "確"}, {"認", "认", "認"}, {"請", "请", "請"}, {"輸", "输", "輸"}, {"體", "体", "体"},
    {"號", "号", "号"}, {"階", "阶", "階"}, {"篩", "筛", "篩"}, {"錄", "录", "録"}, {"從", "从", "従"},
    {"額", "额", "額"}, {"車", "车", "車"}, {"帶", "带", "帯"}, {"鐵", "铁", "鉄"}, {"銅", "铜", "銅"},
    {"鋁", "铝", ""},   {"參", "参", "参"}, {"內", "内", "内"}, {"說", "说", "説"}, {"值", "值", "値"},
    {"徑", "径", "径"}, {"為", "为", "為"}, {"個", "个", "個"}, {"圖", "图", "図"}, {"組", "组", "組"},
    {"詳", "详", "詳"}, {"線", "线", "線"}, {"範", "范", "範"}, {"圍", "围", "囲"}, {"應", "应", "応"},
    {"際", "际", "際"}, {"節", "节", "節"}, {"無", "无", "無"}, {"鋼", "钢", "鋼"}, {"發", "发", "発"},
};

// The Han characters language `language` does not write.
std::set<std::string> ForeignHan(int language) {
    std::set<std::string> foreign;
    for (const HanForms& f : kHanForms) {
        const std::string t = f.traditional, s = f.simplified, j = f.japanese;
        if (language == 1 && s != t)
            foreign.insert(s);
        if (language == 2 && t != s)
            foreign.insert(t);
        if (language == 7) {
            if (t != j)
                foreign.insert(t);
            if (s != j)
                foreign.insert(s);
        }
    }
    return foreign;
}

std::set<Script> ScriptsOf(int language) {
    switch (language) {
        case 1:
        case 2:
            return {Script::Common, Script::Latin, Script::Han, Script::CjkPunctuation};
        case 4:
            return {Script::Common, Script::Latin, Script::Hangul};
        case 5:
            return {Script::Common, Script::Latin, Script::Thai};
        case 7:
            return {Script::Common, Script::Latin, Script::Han, Script::Kana, Script::CjkPunctuation};
        default:
            return {Script::Common, Script::Latin};  // English, Turkish, German
    }
}

// The letters that make a language's own script, grouped into runs.
bool OwnLetter(int language, Script s) {
    switch (language) {
        case 1:
        case 2:
            return s == Script::Han;
        case 4:
            return s == Script::Hangul;
        case 5:
            return s == Script::Thai;
        case 7:
            return s == Script::Han || s == Script::Kana;
        default:
            return false;
    }
}

struct Character {
    char32_t code;
    std::string bytes;
};

// The characters of a UTF-8 text; false when it is not UTF-8.
bool Decode(const std::string& text, std::vector<Character>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back({code, text.substr(i, length)});
        i += length;
    }
    return true;
}

// The shipped tables, copied once into a folder of the test's own.
class LanguageScripts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        for (const auto& entry : std::filesystem::directory_iterator(HARVEL_SOURCE_DIR "/data")) {
            if (entry.path().extension() == ".ini") {
                std::filesystem::copy_file(entry.path(),
                                           std::filesystem::path(folder_->path()) / entry.path().filename());
            }
        }
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Every text of a language's tables, one after the other.
    static std::string TableTexts(const LanguageTables& tables) {
        std::string all;
        const std::string suffix = "." + std::to_string(tables.LanguageIndex);
        for (const IniFile* table : {&tables.messages(), &tables.captions()}) {
            for (const std::string& section : table->Sections()) {
                for (const std::string& key : table->Keys(section)) {
                    if (key.size() > suffix.size() &&
                        key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
                        all += *table->Find(section, key) + "\n";
                }
            }
        }
        return all;
    }

    static TempFolder* folder_;
};

TempFolder* LanguageScripts::folder_ = nullptr;

// A session that starts in one language, as the program starts after
// loading the tables.
struct LanguageRun {
    LanguageRun(const std::string& folder, int language) : tables(Loaded(folder, language)) {
        session.Activate();
    }

    static LanguageTables Loaded(const std::string& folder, int language) {
        LanguageTables loaded(folder);
        loaded.LanguageIndex = language;
        loaded.LoadLanguageTables();
        return loaded;
    }

    // Types `text` into the value cell of `item` when the mechanism lists it
    // as an input.
    void Type(int item, const std::string& text) {
        const int row = session.sgPar1().RowOfItem(item);
        if (row > 0)
            session.TypeValue(GridId::Par1, row, text);
    }

    test::CLocale locale;
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session{tables, dialogs};
};

// One way through a calculation, prepared on an opened example project.
struct Scenario {
    std::string name;
    std::function<void(LanguageRun&)> prepare;
};

std::vector<Scenario> Scenarios(Mechanism mechanism) {
    std::vector<Scenario> scenarios = {
        {"example", [](LanguageRun&) {}},
        {"example in MI", [](LanguageRun& h) { h.session.SetUnitSystem(UnitSystem::MI); }},
        {"not a number", [](LanguageRun& h) { h.Type(P::tA, "abc"); }},
        {"no stroke", [](LanguageRun& h) { h.Type(P::S, "0"); }},
        {"acceleration time 0", [](LanguageRun& h) { h.Type(P::tA, "0"); }},
        {"efficiency 0", [](LanguageRun& h) { h.Type(P::Eta, "0"); }},
        {"no motor fast enough", [](LanguageRun& h) { h.Type(P::V, "1e6"); }},
        {"RMS torque fails",
         [](LanguageRun& h) {
             h.Type(P::tA, "-0.01");
             h.Type(P::F, "1000");
         }},
        {"range bound not a number",
         [](LanguageRun& h) { h.session.SetProperties({.cbAssignMrange = true, .edMaxM = "ten"}); }},
    };
    if (mechanism == Mechanism::Elevator) {
        scenarios.push_back(
            {"counterweight: the motor drives down", [](LanguageRun& h) { h.Type(P::MC, "55"); }});
        scenarios.push_back({"regenerative energy cannot be summed", [](LanguageRun& h) {
                                 for (auto [item, text] : {std::pair{P::PB, "1000"},
                                                           {P::V, "100"},
                                                           {P::S, "30000"},
                                                           {P::tA, "8"},
                                                           {P::tD, "8"},
                                                           {P::F, "9.4e306"},
                                                           {P::Mu, "0"},
                                                           {P::Eta, "1"}})
                                     h.Type(item, text);
                             }});
    }
    return scenarios;
}

constexpr const char* kExamples[kMechanismCount] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                                    "wheelcart", "conveyor",   "elevator"};

// A text the person sees, with where it was seen.
struct Visible {
    std::string where;
    std::string text;
    // Whether its runs of letters stand as they are in the tables; the
    // report's grid lines run cells together, which the grid texts show.
    bool wholeTexts = true;
};

// Every text the person sees after the run.
std::vector<Visible> VisibleTexts(const LanguageRun& h) {
    const SizingSession& s = h.session;
    std::vector<Visible> texts;
    auto add = [&](const std::string& where, const std::string& text) { texts.push_back({where, text}); };
    for (const std::string& line : s.moRlt())
        add("process text", line);
    for (const std::string& line : s.vsReport())
        add("report line list", line);
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        for (const std::string& line : s.MotorDetail(i))
            add("detail of " + s.motors()[static_cast<size_t>(i)].asModel, line);
    }
    add("status", s.statusText());
    add("mechanism name", s.stModeName());
    for (const std::string& box : h.dialogs.messages)
        add("box", box);
    for (const std::string& question : h.dialogs.questions)
        add("question", question);
    for (const TextGrid* grid : {&s.sgPar1(), &s.sgPar3(), &s.sgAll(), &s.sgMotorRlt(), &s.sgMotor()}) {
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c)
                add("grid", grid->Cell(c, r));
        }
    }
    const int matchCount = std::max(0, s.sgMotorRlt().RowCount() - 1);
    const std::string report = BuildReport(ReportSourceOf(s), ReportSelection::Everything(matchCount));
    for (size_t from = 0; from < report.size();) {
        size_t end = report.find("\r\n", from);
        if (end == std::string::npos)
            end = report.size();
        texts.push_back({"report", report.substr(from, end - from), false});
        from = end + 2;
    }
    return texts;
}

// The scripts of one language and the texts of its tables.
class ScriptCheck {
public:
    ScriptCheck(int language, std::string tableTexts)
        : language_(language),
          scripts_(ScriptsOf(language)),
          foreignHan_(ForeignHan(language)),
          tableTexts_(std::move(tableTexts)) {}

    // Reports each fault of one visible text; returns how many.
    int Faults(const Visible& visible) {
        const std::string& text = visible.text;
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return 0;  // ASCII passes in every language
        if (!Decode(text, characters_)) {
            ADD_FAILURE() << visible.where << " is not UTF-8: \"" << text << "\"";
            return 1;
        }
        int faults = 0;
        std::string run;
        auto endRun = [&] {
            if (visible.wholeTexts && !run.empty() && !knownRuns_.count(run)) {
                if (tableTexts_.find(run) == std::string::npos) {
                    ADD_FAILURE() << visible.where << ": \"" << run
                                  << "\" is in none of the tables of language " << language_ << ": \"" << text
                                  << "\"";
                    ++faults;
                } else {
                    knownRuns_.insert(run);
                }
            }
            run.clear();
        };
        for (const Character& ch : characters_) {
            const Script script = ScriptOf(ch.code);
            if (!scripts_.count(script) || foreignHan_.count(ch.bytes)) {
                ADD_FAILURE() << visible.where << ": '" << ch.bytes << "' (" << ScriptName(script)
                              << ") in \"" << text << "\"";
                return faults + 1;
            }
            if (OwnLetter(language_, script))
                run += ch.bytes;
            else
                endRun();
        }
        endRun();
        return faults;
    }

private:
    int language_;
    std::set<Script> scripts_;
    std::set<std::string> foreignHan_;
    std::string tableTexts_;
    std::set<std::string> knownRuns_;
    std::vector<Character> characters_;
};

// Built-in English of the calculation and the boxes that the tables
// translate: none of it may stand in another language's texts, and the
// built-in typos in none at all.
int BuiltInEnglishFaults(int language, const Visible& visible) {
    static const char* const kEnglish[] = {
        "Input OK",       "Calculation", "Motor max RPM", "allowed:",   " or more", "Error!",
        "is not a valid", "Load failed", "Existed !",     "Write File", "Failed!"};
    static const char* const kTypos[] = {"Maches", "Ratary", "Conveytor", "Conveyto ", "Unknow "};
    int faults = 0;
    auto check = [&](const char* phrase) {
        if (visible.text.find(phrase) != std::string::npos) {
            ADD_FAILURE() << visible.where << ": built-in \"" << phrase << "\" in language " << language
                          << ": \"" << visible.text << "\"";
            ++faults;
        }
    };
    for (const char* typo : kTypos)
        check(typo);
    if (language != 0) {
        for (const char* phrase : kEnglish)
            check(phrase);
    }
    return faults;
}

TEST_F(LanguageScripts, EveryMechanismSpeaksOnlyTheScriptsOfItsLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string tableTexts = TableTexts(LanguageRun::Loaded(folder_->path(), language));
        ASSERT_FALSE(tableTexts.empty()) << "language " << language;
        ScriptCheck check(language, tableTexts);
        for (Mechanism mechanism : kAllMechanisms) {
            for (const Scenario& scenario : Scenarios(mechanism)) {
                SCOPED_TRACE("language " + std::to_string(language) + ", " + kExamples[IndexOf(mechanism)] +
                             ", " + scenario.name);
                LanguageRun h(folder_->path(), language);
                ASSERT_TRUE(OpenProjectFile(h.session, std::string(HARVEL_SOURCE_DIR "/examples/") +
                                                           kExamples[IndexOf(mechanism)] + ".vzt"));
                ASSERT_EQ(h.session.mechanism(), mechanism);
                h.session.SetProperties({.cbShowNoMatchM = true});
                scenario.prepare(h);
                h.session.bbCalculateClick();

                int faults = 0;
                for (const Visible& visible : VisibleTexts(h)) {
                    if (faults > 5)
                        break;
                    faults += check.Faults(visible);
                    faults += BuiltInEnglishFaults(language, visible);
                }
            }
        }
    }
}

// The check itself: a Chinese fragment in a German line, a Simplified form in
// a Traditional one, a Korean letter in a Japanese one are seen.
TEST(LanguageScriptsCheck, ClassifiesTheScripts) {
    std::vector<Character> characters;
    ASSERT_TRUE(Decode("上升 TUP ä ß ı π √ 기 ภ ー （", characters));
    const Script expected[] = {Script::Han,    Script::Han,    Script::Common, Script::Common,
                               Script::Common, Script::Common, Script::Common, Script::Latin,
                               Script::Common, Script::Latin,  Script::Common, Script::Latin,
                               Script::Common, Script::Common, Script::Common, Script::Common,
                               Script::Common, Script::Hangul, Script::Common, Script::Thai,
                               Script::Common, Script::Kana,   Script::Common, Script::CjkPunctuation};
    ASSERT_EQ(characters.size(), std::size(expected));
    for (size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(ScriptOf(characters[i].code), expected[i]) << characters[i].bytes;
    EXPECT_FALSE(ScriptsOf(6).count(Script::Han));
    EXPECT_FALSE(ScriptsOf(7).count(Script::Hangul));
    EXPECT_TRUE(ForeignHan(1).count("马"));
    EXPECT_TRUE(ForeignHan(2).count("馬"));
    EXPECT_FALSE(ForeignHan(2).count("装"));
    EXPECT_TRUE(ForeignHan(7).count("轉"));
    EXPECT_TRUE(ForeignHan(7).count("转"));
    EXPECT_FALSE(ForeignHan(7).count("馬"));
    EXPECT_FALSE(Decode("\xE4\xB8", characters));  // cut in the middle of a character
}

}  // namespace
}  // namespace harvel
