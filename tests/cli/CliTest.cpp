// harvel-cli: arguments, edits, exit status and outputs, run in-process, and
// the built program on every example project.

#include "cli/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SessionHarness.h"
#include "TempFolder.h"
#include "cli/CliArguments.h"
#include "files/SessionFiles.h"
#include "model/GearboxCatalogue.h"
#include "model/NumberText.h"

namespace harvel {
namespace {

using test::TempFolder;

// ---- A strict JSON reader, enough to check the output's shape.

struct Json {
    // The tag says which of the fields below holds the value; the others keep their defaults.
    // Reading the number of a text therefore gives 0 and the text of a number gives "", so a test
    // that must tell these apart checks the type first.
    enum Type { Null, Bool, Number, String, Array, Object } type = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // An absent key gives a shared Null value instead of throwing or inserting, so lookups can be
    // chained: json["a"]["b"] is Null when "a" is missing. The price is that an absent member and
    // a written null look alike; Has tells them apart. The static outlives the calls, so the
    // returned reference stays valid.
    const Json& operator[](const std::string& key) const {
        static const Json missing;
        const auto found = members.find(key);
        return found == members.end() ? missing : found->second;
    }
    bool Has(const std::string& key) const { return members.count(key) != 0; }
};

// A recursive descent parser with one cursor, at_, that moves forward over the text. Value calls
// itself for nested objects and arrays and Text for strings and keys. A failure returns false
// straight up to Read, which discards the partly filled result, so the helpers need not undo
// anything.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // The value, or nullopt when the text is not exactly one JSON value.
    std::optional<Json> Read() {
        Json value;
        if (!Value(value)) {
            return std::nullopt;
        }
        Blanks();
        // The cursor must have reached the end after the closing blanks, so "{} x" is refused
        // although it begins with a complete value.
        return at_ == text_.size() ? std::optional<Json>(std::move(value)) : std::nullopt;
    }

private:
    void Blanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    // Moves the cursor only on a match, so callers can try one alternative after another at the
    // same place. Near the end substr returns a shorter piece, which then simply differs from the
    // word.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }
    // Chooses by the first character that is not blank: an object, an array, a string, one of the
    // three words, or else a number. On false the cursor stays where the reading stopped and out
    // may be half filled.
    bool Value(Json& out) {
        Blanks();
        if (at_ >= text_.size()) {
            return false;
        }
        const char c = text_[at_];
        if (c == '{') {
            out.type = Json::Object;
            ++at_;
            Blanks();
            // The empty object is handled before the loop, because the loop demands a key at once.
            // That is also why a comma before the closing brace fails: after "," Text finds "}"
            // where it needs a quote.
            if (at_ < text_.size() && text_[at_] == '}') {
                ++at_;
                return true;
            }
            while (true) {
                Blanks();
                std::string key;
                if (!Text(key)) {
                    return false;
                }
                Blanks();
                if (!Literal(":") || !Value(out.members[key])) {
                    return false;
                }
                Blanks();
                if (Literal("}")) {
                    return true;
                }
                if (!Literal(",")) {
                    return false;
                }
            }
        }
        if (c == '[') {
            out.type = Json::Array;
            ++at_;
            Blanks();
            if (Literal("]")) {
                return true;
            }
            while (true) {
                // The new element is parsed in place. Nested values grow their own vectors and not
                // this one, so the reference to the last element holds through the recursive call.
                // "[1,]" fails, since "]" is taken for a number without digits.
                out.items.emplace_back();
                if (!Value(out.items.back())) {
                    return false;
                }
                Blanks();
                if (Literal("]")) {
                    return true;
                }
                if (!Literal(",")) {
                    return false;
                }
            }
        }
        if (c == '"') {
            out.type = Json::String;
            return Text(out.text);
        }
        if (Literal("true")) {
            out.type = Json::Bool;
            out.boolean = true;
            return true;
        }
        if (Literal("false")) {
            out.type = Json::Bool;
            return true;
        }
        if (Literal("null")) {
            return true;
        }
        // -?(0|[1-9]d*)(.d+)?([eE][+-]?d+)?
        const std::size_t start = at_;
        // Returns how many digits it passed, so that the callers can tell a missing digit group
        // from a present one.
        auto digits = [this] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - from;
        };
        Literal("-");
        const std::size_t intStart = at_;
        // "0" is allowed but "01" is not: the group starts with '0' and is two characters long.
        // With no digits the first condition already decides, so the character at intStart is not
        // read past the end of the text.
        if (digits() == 0 || (text_[intStart] == '0' && at_ - intStart > 1)) {
            return false;
        }
        if (Literal(".") && digits() == 0) {
            return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            // One sign at most: the minus is tried when there was no plus. "1e+5" and "1e-5" pass,
            // while "1e+-5" finds no digit after the plus and fails.
            if (!Literal("+")) {
                Literal("-");
            }
            if (digits() == 0) {
                return false;
            }
        }
        out.type = Json::Number;
        // The slice is copied because strtod needs a terminating zero, which a string_view does
        // not promise. strtod follows the C locale of the process, so "0.2" reads as 0.2 under the
        // "C" locale that RunWith sets, but could stop at the point under one with a decimal
        // comma.
        out.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
        return true;
    }
    bool Text(std::string& out) {
        if (!Literal("\"")) {
            return false;
        }
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            // The cast matters where char is signed: the bytes of UTF-8 text such as "ΔS" would be
            // negative there and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_ >= text_.size()) {
                return false;
            }
            const char e = text_[at_++];
            // The two texts are parallel: the position of the escape letter in the first gives the
            // meant character in the second. 'n' stands at position 5 in simple, and position 5 of
            // meant is the line feed.
            const std::string_view simple = "\"\\/bfnrt";
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            if (simple.find(e) != std::string_view::npos) {
                out.push_back(meant[simple.find(e)]);
            } else if (e == 'u' && at_ + 4 <= text_.size()) {
                const unsigned long cp = std::strtoul(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16);
                at_ += 4;
                if (cp >= 0x80) {
                    return false;  // the writer escapes control characters only
                }
                out.push_back(static_cast<char>(cp));
            } else {
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    // A view, so the text must outlive the reader. The Json that Read returns owns its strings and
    // may be kept longer.
    std::string_view text_;
    std::size_t at_ = 0;
};

// ---- Running the command line

struct CliRun {
    // Starts at a value that is none of the exit statuses the tests compare with, so an unset
    // status cannot pass for success.
    int status = -1;
    std::string out;
    std::string err;
};

// Calls the command line's entry function in this process with string streams in place of the
// standard output and error. With no programFolder there are no language tables to find, and a run
// then notes that on its error stream. Tests that expect an empty err therefore pass a folder with
// tables or use RunBuiltIn.
CliRun RunWith(std::vector<std::string> arguments, const std::string& programFolder = {}) {
    // The C locale belongs to the whole process. Setting it before a run keeps number texts
    // independent of the environment and of the tests that ran earlier.
    std::setlocale(LC_ALL, "C");
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = RunCli(arguments, programFolder, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The built-in texts that the calculation fixes, read from no table.
CliRun RunBuiltIn(std::vector<std::string> arguments) {
    // Callers must not pass --language themselves, because the option given twice is refused with
    // status 2. A test of another language goes through RunWith.
    arguments.insert(arguments.end(), {"--language", "builtin"});
    return RunWith(std::move(arguments));
}

// An absolute start from the source folder, so the tests do not depend on the working directory.
std::string Example(const std::string& name) {
    return std::string(HARVEL_SOURCE_DIR) + "/examples/" + name;
}

// Binary mode keeps the "\r\n" line ends; tests that replace whole lines of a project search for
// them literally.
std::string ReadExample(const std::string& name) {
    std::ifstream in(Example(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mechanism is the index from 0 as the JSON writes it, not the mechanism number from 1. The
// unit system follows the project files, 1 for SI and 2 for MI, and is left out in the table where
// it is 1.
struct ExampleProject {
    const char* file;
    int mechanism;
    const char* source;  // the mechanism's calculation, once it is built
    int unitSystem = 1;
};

constexpr ExampleProject kExamples[] = {
    {"ballscrew.vzt", 0, "BallScrew.cpp"}, {"rackpinion.vzt", 1, "RackAndPinion.cpp"},
    {"rollfeed.vzt", 2, "RollFeed.cpp"},   {"rotarytable.vzt", 3, "RotaryTable.cpp"},
    {"wheelcart.vzt", 4, "WheelCart.cpp"}, {"conveyor.vzt", 5, "Conveyor.cpp"},
    {"elevator.vzt", 6, "Elevator.cpp"},   {"elevator-imperial.vzt", 6, "Elevator.cpp", 2},
};

// Looks for the source file of the mechanism's calculation under engine/. Where it exists, the
// tests demand a successful run with matches; where it does not, they accept a calculation that
// fails but still demand complete JSON.
bool MechanismBuilt(const ExampleProject& example) {
    return std::filesystem::exists(std::string(HARVEL_SOURCE_DIR) + "/engine/" + example.source);
}

// True for an empty array as well. Where content is required, the caller checks for it separately,
// as for the memo.
bool IsTextArray(const Json& value) {
    if (value.type != Json::Array) {
        return false;
    }
    for (const Json& item : value.items) {
        if (item.type != Json::String) {
            return false;
        }
    }
    return true;
}

// Null is a legitimate figure here: a run that stops early writes null for what it did not work
// out.
bool IsNumberOrNull(const Json& value) {
    return value.type == Json::Number || value.type == Json::Null;
}

// Every field of the documented JSON, with its type.
void ExpectEveryField(const Json& json, int mechanism, int unitSystem) {
    // A missing field reads as Null, so comparing the type also catches its absence. The EXPECT
    // lines let the remaining fields be reported too. The ASSERT lines guard the indexing that
    // follows them, and they leave this helper but not the test that called it.
    EXPECT_EQ(json["mechanism"].type, Json::Number);
    EXPECT_EQ(json["mechanism"].number, mechanism);
    EXPECT_EQ(json["unitSystem"].number, unitSystem);
    EXPECT_EQ(json["succeeded"].type, Json::Bool);
    EXPECT_EQ(json["status"].type, Json::String);
    EXPECT_TRUE(json["status"].text.starts_with("Suggest Maches : Total  "));
    EXPECT_TRUE(IsTextArray(json["memo"]));
    EXPECT_FALSE(json["memo"].items.empty());
    EXPECT_TRUE(IsTextArray(json["report"]));
    EXPECT_TRUE(IsTextArray(json["messages"]));

    const Json& grids = json["grids"];
    for (const char* name : {"sgPar1", "sgPar3", "sgAll", "sgMotorRlt"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(grids[name].type, Json::Array);
        ASSERT_FALSE(grids[name].items.empty());
        for (const Json& row : grids[name].items) {
            EXPECT_TRUE(IsTextArray(row));
        }
    }
    // Row 0 of a grid is its heading, so this reads the title of the second column. Data starts at
    // row 1, which is why a count of matches is the size of the result grid less one.
    EXPECT_EQ(grids["sgPar1"].items[0].items[1].text, "Value");
    EXPECT_EQ(grids["sgMotorRlt"].items[0].items.size(), 7u);

    const Json& items = json["items"];
    ASSERT_EQ(items.items.size(), static_cast<std::size_t>(kParameterCount));
    for (std::size_t i = 0; i < items.items.size(); ++i) {
        const Json& item = items.items[i];
        // The array must be in index order, because the tests pick parameters by position, for
        // example items[P::tA].
        EXPECT_EQ(item["index"].number, static_cast<double>(i));
        EXPECT_EQ(item["abbr"].type, Json::String);
        EXPECT_TRUE(IsNumberOrNull(item["dV"]));
        EXPECT_TRUE(IsNumberOrNull(item["dV_U"]));
        EXPECT_TRUE(IsNumberOrNull(item["dV_O"]));
        EXPECT_EQ(item["unit"].type, Json::String);
        EXPECT_EQ(item["iErCode"].type, Json::Number);
    }
    EXPECT_EQ(items.items[0]["abbr"].text, "ΔS");

    const Json& motors = json["motors"];
    ASSERT_EQ(motors.items.size(), 90u);
    for (std::size_t i = 0; i < motors.items.size(); ++i) {
        const Json& motor = motors.items[i];
        EXPECT_EQ(motor["row"].number, static_cast<double>(i));
        EXPECT_EQ(motor["model"].type, Json::String);
        EXPECT_EQ(motor["drive"].type, Json::String);
        EXPECT_EQ(motor["nPass"].type, Json::Number);
        EXPECT_EQ(motor["bNeedRes"].type, Json::Bool);
        EXPECT_TRUE(IsTextArray(motor["vsDetail"]));
        for (const char* key : {"dM", "dTA", "dTD", "dTrms", "dEA", "dED", "dEE", "dER", "dPr", "dTMAU",
                                "dTMAD", "dTMDU", "dTMDD", "dEAU", "dEAD", "dEAE", "dEDU", "dEDD", "dEDE"}) {
            // Has is needed beside the type check: a key that is not there would read as Null and
            // pass as a figure that was not worked out.
            EXPECT_TRUE(motor.Has(key) && IsNumberOrNull(motor[key])) << key;
        }
    }
    EXPECT_EQ(motors.items[0]["model"].text, "QM-101");

    // One catalogue row per match, naming the motor of that grid row.
    const Json& matchRows = json["matchRows"];
    const std::vector<Json>& matchGrid = grids["sgMotorRlt"].items;
    ASSERT_EQ(matchRows.type, Json::Array);
    // The heading has no entry in matchRows. A grid of 4 rows comes with 3 row numbers, and grid
    // row r belongs to matchRows[r - 1].
    ASSERT_EQ(matchRows.items.size(), matchGrid.size() - 1);
    for (std::size_t r = 1; r < matchGrid.size(); ++r) {
        const Json& row = matchRows.items[r - 1];
        ASSERT_EQ(row.type, Json::Number);
        // at() throws on a row number beyond the catalogue, where the index operator would read
        // past the vector.
        const Json& motor = motors.items.at(static_cast<std::size_t>(row.number));
        EXPECT_EQ(motor["drive"].text, matchGrid[r].items[0].text);
        EXPECT_EQ(motor["model"].text, matchGrid[r].items[1].text);
        // A match passed every check, so it has its torques, its speed and
        // its inertia ratio inside their limits; only the regeneration may
        // be beyond the drive's resistor (null: a drive without one).
        const Json& use = motor["utilisation"];
        ASSERT_EQ(use.type, Json::Object);
        for (const char* key : {"peakTorque", "rmsTorque", "speed", "inertiaRatio"}) {
            ASSERT_EQ(use[key].type, Json::Number) << key;
            EXPECT_GE(use[key].number, 0) << key;
            // The small excess leaves room for rounding where a figure sits exactly on its limit.
            EXPECT_LT(use[key].number, 1.0 + 1e-12) << key;
        }
        EXPECT_TRUE(IsNumberOrNull(use["regeneration"]));
        // Ties two nulls to each other: regeneration is null exactly when bNeedRes is set and
        // smallestMargin is null. A null for another reason fails, and so does a number in that
        // case.
        EXPECT_EQ(use["regeneration"].type == Json::Null,
                  motor["bNeedRes"].boolean && use["smallestMargin"].type == Json::Null);
        EXPECT_EQ(use["governing"].type, Json::String);
        EXPECT_EQ(use["peak"].type, Json::String);
    }

    ASSERT_EQ(json["profile"].type, Json::Array);
    for (const Json& polyline : json["profile"].items) {
        // Four corner points make one speed trapezoid: start, end of acceleration, start of
        // deceleration and end.
        ASSERT_EQ(polyline.items.size(), 4u);
        for (const Json& point : polyline.items) {
            ASSERT_EQ(point.items.size(), 2u);
            EXPECT_EQ(point.items[0].type, Json::Number);
        }
    }
}

TEST(Cli, EveryExampleOpensAndItsJsonHoldsEveryField) {
    for (const ExampleProject& example : kExamples) {
        SCOPED_TRACE(example.file);
        const CliRun run = RunBuiltIn({Example(example.file), "--json", "-"});
        // A failed calculation is accepted here because a mechanism may lack its calculation; the
        // stricter demand follows below under MechanismBuilt. Status 2 is not accepted, since it
        // would mean that the project or the arguments were refused.
        ASSERT_TRUE(run.status == kExitSucceeded || run.status == kExitCalculationFailed) << run.err;
        const std::optional<Json> json = JsonReader(run.out).Read();
        ASSERT_TRUE(json) << run.out.substr(0, 500);
        ExpectEveryField(*json, example.mechanism, example.unitSystem);
        // The exit status and the JSON must tell the same story, so a script may rely on either.
        EXPECT_EQ((*json)["succeeded"].boolean, run.status == kExitSucceeded);
        // No entry of an example falls back to its default.
        for (const Json& message : (*json)["messages"].items) {
            // Messages about a replaced entry end with the value and " is used.", as the strict
            // test further down spells out. An example must load without one.
            EXPECT_EQ(message.text.find(" is used."), std::string::npos) << message.text;
        }
        if (MechanismBuilt(example)) {
            EXPECT_EQ(run.status, kExitSucceeded) << run.err;
            EXPECT_GT((*json)["grids"]["sgMotorRlt"].items.size(), 1u) << (*json)["status"].text;
            // Mechanism 6 draws two polylines and the other mechanisms one. The count of the
            // result grid above includes the heading, so more than 1 means at least one match.
            EXPECT_EQ((*json)["profile"].items.size(), example.mechanism == 6 ? 2u : 1u);
        }
    }
}

TEST(Cli, BallScrewProfileStartsAtTheOrigin) {
    const CliRun run = RunWith({Example("ballscrew.vzt"), "--json", "-"});
    ASSERT_EQ(run.status, kExitSucceeded);
    const Json json = *JsonReader(run.out).Read();
    const Json& line = json["profile"].items.at(0);
    // The line leaves y = 160, runs level at 110 between points 1 and 2 and returns to 160.
    // Comparing the x of points 1 and 2 last proves that the level stretch has a length, so the
    // move is a trapezoid and not a triangle.
    EXPECT_EQ(line.items[0].items[0].number, 50);
    EXPECT_EQ(line.items[0].items[1].number, 160);
    EXPECT_EQ(line.items[1].items[1].number, 110);
    EXPECT_EQ(line.items[2].items[1].number, 110);
    EXPECT_EQ(line.items[3].items[1].number, 160);
    EXPECT_LT(line.items[1].items[0].number, line.items[2].items[0].number);
}

TEST(Cli, SetAndUnitEditAVariantAsAUserWould) {
    const CliRun base = RunBuiltIn({Example("ballscrew.vzt"), "--json", "-"});
    // Changes two values, then a unit together with the value in it, all in one run. The unedited
    // base run supplies the figure that must differ.
    const CliRun variant = RunBuiltIn({Example("ballscrew.vzt"), "--set", "tA=0.2", "--set", "ML=25",
                                       "--unit", "S=cm", "--set", "S=30", "--json", "-"});
    ASSERT_EQ(variant.status, kExitSucceeded) << variant.err;
    const Json a = *JsonReader(base.out).Read();
    const Json b = *JsonReader(variant.out).Read();
    const Json& tA = b["items"].items[P::tA];
    EXPECT_EQ(tA["dV"].number, 0.2);
    EXPECT_EQ(b["items"].items[P::ML]["dV"].number, 25);
    const Json& s = b["items"].items[P::S];
    EXPECT_EQ(s["dV"].number, 30);
    EXPECT_EQ(s["unit"].text, "cm");
    // 0.01 has no exact binary form, so the product is compared with a tolerance of about the last
    // digit.
    EXPECT_NEAR(s["dV_U"].number, 0.3, 1e-15);  // 30 cm reached the calculation as 0.3 m
    // The time at constant speed is a result. Its change shows that the edits went through the
    // calculation and were not merely echoed in the list of items.
    EXPECT_NE(a["items"].items[P::tE]["dV"].number, b["items"].items[P::tE]["dV"].number);

    // A text that is not a number reaches the input check, which fails.
    const CliRun bad = RunBuiltIn({Example("ballscrew.vzt"), "--set", "tA=0,2", "--json", "-"});
    // Status 1 and not 2: the option is well formed and the item exists, so the text is handed on
    // like a typed cell and the input check turns it down. The item then carries iErCode -1.
    EXPECT_EQ(bad.status, kExitCalculationFailed);
    const Json c = *JsonReader(bad.out).Read();
    EXPECT_FALSE(c["succeeded"].boolean);
    EXPECT_EQ(c["items"].items[P::tA]["iErCode"].number, -1);
    EXPECT_EQ(
        c["status"].text,
        "Not calculated, refused inputs: tA \"0,2\": use a point as the decimal separator (0.2, not 0,2)");
    EXPECT_NE(bad.err.find("tA = \"0,2\" is not a number: use a point"), std::string::npos) << bad.err;
    // In a language that writes a decimal comma, 0,2 is 0.2.
    const CliRun german =
        RunWith({Example("ballscrew.vzt"), "--language", "6", "--set", "tA=0,2", "--json", "-"});
    EXPECT_EQ(german.status, kExitSucceeded) << german.err;
    EXPECT_EQ((*JsonReader(german.out).Read())["items"].items[P::tA]["dV"].number, 0.2);

    // An impossible number fails it too, and the reason names the range.
    const CliRun impossible = RunBuiltIn({Example("ballscrew.vzt"), "--set", "ML=-25", "--set", "η=1.5"});
    // Both refused values must be named in one run, so the input check has to go on after the
    // first bad field. The two ranges cover both forms of the range text: open upwards, and
    // bounded on both sides.
    EXPECT_EQ(impossible.status, kExitCalculationFailed);
    EXPECT_NE(impossible.err.find("ML = \"-25\" is outside the allowed range 0 or more"), std::string::npos)
        << impossible.err;
    EXPECT_NE(impossible.err.find("η = \"1.5\" is outside the allowed range 0 to 1"), std::string::npos);
}

TEST(Cli, PropertiesAndDiagnostics) {
    const CliRun run = RunWith(
        {Example("ballscrew.vzt"), "--assign-range", "0", "5", "--show-no-match", "--debug", "--json", "-"});
    ASSERT_TRUE(run.status == kExitSucceeded || run.status == kExitCalculationFailed) << run.err;
    const Json json = *JsonReader(run.out).Read();
    // One pass over the memo collects three independent flags, because the order of the lines is
    // not part of what is tested.
    bool range = false, rejected = false, perMotor = false;
    for (const Json& line : json["memo"].items) {
        // Compared as a whole line including the leading blanks. The bounds 0 and 5 given on the
        // command line must appear as (0~5).
        range = range || line.text == "                      m=JL/JM , (0~5)";
        rejected = rejected || line.text.starts_with("    (x) : ");
        perMotor = perMotor || line.text.find(" TA =  0.1047 x ( JM + JL) x N/tA") != std::string::npos;
    }
    EXPECT_TRUE(range);
    EXPECT_TRUE(rejected);
    EXPECT_TRUE(perMotor);  // diagnostics put the per-motor lines into the memo
}

TEST(Cli, BadArgumentsAndEditsExitWithTwo) {
    const std::string project = Example("ballscrew.vzt");
    // The reason is a fragment that must occur somewhere in the error text, so the wording around
    // it may change without touching the table.
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // Covers the stages at which a command line can be turned down: missing or malformed values, a
    // repeated option, options that contradict each other, and edits that name an unknown item, a
    // result or a foreign unit. The unit "(cm)" is refused because --unit takes the bare text from
    // the list of choices, without parentheses.
    const Case cases[] = {
        {{}, "no project file"},
        {{project, "--bogus"}, "unknown option \"--bogus\""},
        {{project, "other.vzt"}, "more than one project file"},
        {{project, "--set"}, "--set needs ABBR=TEXT"},
        {{project, "--set", "tA"}, "expected ABBR=TEXT"},
        {{project, "--unit", "=cm"}, "expected ABBR=UNIT"},
        {{project, "--assign-range", "0"}, "--assign-range needs MIN and MAX"},
        {{project, "--language", "8"}, "expected a language number from 0 to 7"},
        {{project, "--language", "x"}, "expected a language number from 0 to 7"},
        {{project, "--json"}, "--json needs a file name"},
        {{project, "--json", "-", "--report", "-"}, "cannot both write to standard output"},
        {{project, "--set", "XYZ=1"}, "unknown parameter abbreviation \"XYZ\""},
        {{project, "--set", "NV=100"}, "\"NV\" is a result of"},
        {{project, "--unit", "S=km"}, "\"km\" is not a unit of \"S\" (choices: \"mm\", \"cm\")"},
        {{project, "--unit", "S=(cm)"}, "is not a unit of \"S\""},
        // An option of one value given twice would lose the first.
        {{project, "--json", "a.json", "--json", "b.json"},
         "--json is given twice (\"a.json\" and \"b.json\"); give it once"},
        {{project, "--report", "a.txt", "--report", "a.txt"}, "--report is given twice"},
        {{project, "--catalogue", "a.csv", "--catalogue", "b.csv"}, "--catalogue is given twice"},
        {{project, "--export-catalogue", "a.csv", "--export-catalogue", "b.csv"},
         "--export-catalogue is given twice"},
        {{project, "--unit-system", "1", "--unit-system", "2"}, "--unit-system is given twice"},
        {{project, "--language", "1", "--language", "builtin"}, "--language is given twice"},
        {{project, "--assign-range", "1", "5", "--assign-range", "2", "8"},
         "--assign-range is given twice (\"1 5\" and \"2 8\")"},
        // The explorer is written only into the JSON.
        {{project, "--ratios"}, "--ratios adds the ratio explorer to the JSON: give --json too"},
        {{project, "--ratios", "--report", "-"}, "give --json too"},
        // One open stream, however it is named, takes one output.
        {{project, "--json", "/dev/stdout", "--report", "-"}, "cannot both write to standard output"},
        {{project, "--json", "/dev/fd/1", "--export-catalogue", "/proc/self/fd/1"},
         "cannot both write to standard output"},
        {{project, "--json", "/dev/stderr", "--report", "/dev/fd/2"}, "cannot both write to standard error"},
        {{project, "--json", "/dev/fd/7", "--report", "/dev/fd/7"}, "cannot both write to descriptor 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // RunWith and not RunBuiltIn, because some cases bring their own --language and the first
        // one must stay without arguments.
        const CliRun run = RunWith(c.arguments);
        EXPECT_EQ(run.status, kExitRefused);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // A refused call leaves the standard output empty, even where "-" was asked for, so a
        // script reading it gets no half result.
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(Cli, AbbreviationsMatchWhateverTheirCaseAndOtherGridsAreEditable) {
    // "ta" is tA; "JM" (motor inertia) is listed by the grid of other parameters.
    const CliRun run = RunWith({Example("ballscrew.vzt"), "--set", "ta=0.3", "--set", "JM=1", "--json", "-"});
    // JM is neither an input nor a result of a mechanism in the catalogue, yet it can be set. With
    // NV, which is a result, the same option is refused.
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    const Json json = *JsonReader(run.out).Read();
    EXPECT_EQ(json["items"].items[P::tA]["dV"].number, 0.3);
    // A text there is checked like any typed cell.
    const CliRun bad = RunWith({Example("ballscrew.vzt"), "--set", "JM=abc"});
    // Status 1: the abbreviation is accepted and the text fails in the calculation's input check.
    // An unknown abbreviation would give 2.
    EXPECT_EQ(bad.status, kExitCalculationFailed);
}

TEST(Cli, ProjectsThatCannotBeOpenedExitWithTwo) {
    TempFolder folder;
    // This file exists and can be read but is not recognised as a project. The second half uses a
    // path without a file. The two must give different messages under the same status.
    folder.Write("bad.vzt", "[File]\nFileCode=0x6931\nMode=0\n");
    const CliRun refused = RunBuiltIn({folder.File("bad.vzt")});
    EXPECT_EQ(refused.status, kExitRefused);
    EXPECT_NE(refused.err.find("Unknown file format!"), std::string::npos) << refused.err;

    const CliRun missing = RunBuiltIn({folder.File("none.vzt")});
    EXPECT_EQ(missing.status, kExitRefused);
    EXPECT_NE(missing.err.find("File not Existed !"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("none.vzt"), std::string::npos);
}

TEST(Cli, WithoutOutputsPrintsTheStatusAndTheMatches) {
    const CliRun run = RunBuiltIn({Example("ballscrew.vzt")});
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    EXPECT_TRUE(run.out.starts_with("Suggest Maches : Total  ")) << run.out;
    // The line break in the searched text pins the drive name to the start of a line, so the
    // matches are listed one to a line after the status.
    EXPECT_NE(run.out.find("\nServo "), std::string::npos);
    EXPECT_NE(run.out.find("\nKelvo-R "), std::string::npos);
    // Nothing on the error stream, because RunBuiltIn asks for the built-in texts and so no
    // language table is looked for.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(Cli, ReportHoldsEverySectionAndMatch) {
    TempFolder folder;
    const CliRun run = RunBuiltIn({Example("ballscrew.vzt"), "--report", folder.File("out.txt")});
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    // Once an output file is named, the short listing is no longer printed.
    EXPECT_TRUE(run.out.empty());
    const std::string report = folder.Read("out.txt");
    EXPECT_TRUE(report.starts_with("滾珠導螺桿傳動裝置\r\n"));
    for (const char* title : {"    使用者輸入參數  \r\n", "    計算過程   \r\n", "    計算結果參數   \r\n",
                              "    建議選配   \r\n", "    選配詳細內容   \r\n"}) {
        EXPECT_NE(report.find(title), std::string::npos) << title;
    }
    std::size_t details = 0;
    // Counts the detail blocks by their heading. The step moves one character past the last hit,
    // so the next search finds the following heading and not the same one again.
    for (std::size_t at = 0; (at = report.find("*******************[   ", at)) != std::string::npos; ++at) {
        ++details;
    }
    const CliRun json = RunBuiltIn({Example("ballscrew.vzt"), "--json", "-"});
    const Json parsed = *JsonReader(json.out).Read();
    const std::vector<Json>& rows = parsed["grids"]["sgMotorRlt"].items;
    // The result grid has a heading row and the report's details do not, hence the one added.
    EXPECT_EQ(details + 1, rows.size());
    // The blocks follow the grid: the first one is the first match's motor.
    std::size_t at = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // The search starts behind the previous hit, so a block that stands too early in the
        // report is not found. This checks the order as well as the presence of the blocks.
        at = report.find("*******************[   " + rows[r].items[1].text + "   ]***", at);
        ASSERT_NE(at, std::string::npos) << "row " << r;
        ++at;
    }

    // An output that cannot be written: exit 2 with the file named.
    const CliRun failed = RunBuiltIn({Example("ballscrew.vzt"), "--json", folder.File("no/out.json")});
    EXPECT_EQ(failed.status, kExitRefused);
    EXPECT_NE(failed.err.find("no/out.json"), std::string::npos) << failed.err;
}

// Each motor's cycle in the JSON is the one its RMS torque was worked out
// from: sqrt of the sum of (t1 - t0)(T0^2 + T0 T1 + T1^2) / 3 over tP is
// dTrms, for every example and every motor, as entered, as a short move
// (S = 1, a triangle) and with shaped ramps (JK = 50 %).
TEST(Cli, TheCycleInTheJsonGivesTheRmsTorque) {
    for (const ExampleProject& example : kExamples) {
        // The three variants give different torque curves: the project's own trapezoid, a triangle
        // without constant speed, and ramps on which the torque changes within a phase. The last
        // one exercises the mixed term T0 T1 in the sum.
        for (const std::vector<std::string>& sets :
             {std::vector<std::string>{}, std::vector<std::string>{"S=1"},
              std::vector<std::string>{"JK=50"}}) {
            SCOPED_TRACE(std::string(example.file) + (sets.empty() ? "" : " " + sets[0]));
            std::vector<std::string> args = {Example(example.file), "--json", "-"};
            for (const std::string& set : sets) {
                args.insert(args.end(), {"--set", set});
            }
            const CliRun run = RunBuiltIn(args);
            ASSERT_EQ(run.status, kExitSucceeded) << run.err;
            const Json json = *JsonReader(run.out).Read();
            double tP = 0;
            for (const Json& item : json["items"].items) {
                if (item["abbr"].text == "tP") {
                    tP = item["dV"].number;
                }
            }
            // tP divides the sum below. This also catches a missing item, which would leave it at
            // 0.
            ASSERT_GT(tP, 0);
            int cycles = 0;
            for (const Json& motor : json["motors"].items) {
                const Json& cycle = motor["cycle"];
                // A motor without a cycle is passed over; the count after the loop makes sure that
                // not all of them were.
                if (cycle.type == Json::Null) {
                    continue;
                }
                ++cycles;
                double sum = 0;
                double at = 0;
                for (const Json& phase : cycle.items) {
                    const double t0 = phase["t0"].number;
                    const double t1 = phase["t1"].number;
                    const double T0 = phase["T0"].number;
                    const double T1 = phase["T1"].number;
                    // A phase must start where the last one ended, the first at 0. A gap or an
                    // overlap would distort the integral without being visible in the sum.
                    EXPECT_NEAR(t0, at, 1e-12);  // one phase after the other
                    at = t1;
                    // The integral of the squared torque over a phase in which it runs straight
                    // from T0 to T1. Constant 2 N.m for 0.5 s gives 0.5 x (4 + 4 + 4) / 3 = 2;
                    // rising from 0 to 3 N.m in 1 s gives 9 / 3 = 3.
                    sum += (t1 - t0) * (T0 * T0 + T0 * T1 + T1 * T1) / 3;
                }
                const double trms = motor["dTrms"].number;
                // The tolerance is relative to the torque, so that small and large motors are held
                // to the same number of digits.
                EXPECT_NEAR(std::sqrt(sum / tP), trms, 1e-9 * trms) << motor["model"].text;
            }
            EXPECT_GT(cycles, 0);
        }
    }
}

// A run that stops after the input check: its report and JSON hold the
// figures it worked out (ΔS = PB = 10 mm = 0.01 m/rev) and none that it did
// not (the project's stored NV = 2400 rpm, TL = 0.225 N.m, JL = 0.0009738
// kg.m^2); refused inputs give no report at all.
TEST(Cli, ARunThatStopsWritesNoFigureItDidNotWorkOut) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> sets;
        const char* end;
        std::vector<const char*> absent;
    };
    // The two ways to end early: η = 0 makes the calculation fail, while a stroke of 1 with a load
    // of 500 stops as a short move. They must be told apart in the "end" member although both give
    // status 1. JL is expected to be null only in the second.
    for (const Case& c :
         {Case{{"η=0"}, "failed", {"NV", "TL"}}, Case{{"S=1", "ML=500"}, "stopped", {"NV", "TL", "JL"}}}) {
        SCOPED_TRACE(c.end);
        std::vector<std::string> args = {Example("ballscrew.vzt"), "--report", folder.File("out.txt"),
                                         "--json", folder.File("out.json")};
        for (const std::string& set : c.sets) {
            args.insert(args.end(), {"--set", set});
        }
        // A short move stops only where the user asks for it.
        args.push_back("--stop-short-move");
        const CliRun run = RunBuiltIn(args);
        EXPECT_EQ(run.status, kExitCalculationFailed) << run.err;
        const Json json = *JsonReader(folder.Read("out.json")).Read();
        EXPECT_FALSE(json["succeeded"].boolean);
        EXPECT_EQ(json["end"].text, c.end);
        EXPECT_FALSE(json["failure"].text.empty());
        // Pointers into json, which stays unchanged while they are used. They spare copying the
        // items.
        std::map<std::string, const Json*> items;
        for (const Json& item : json["items"].items) {
            items[item["abbr"].text] = &item;
        }
        // at() throws for an absent member, so this and the checks below tell a written null from
        // a field that is not there. ΔS is worked out before either run ends and must therefore be
        // present.
        EXPECT_EQ(items["ΔS"]->members.at("dV").number, 0.01);
        for (const char* abbr : c.absent) {
            EXPECT_EQ(items[abbr]->members.at("dV").type, Json::Null) << abbr;
        }
        for (const Json& motor : json["motors"].items) {
            EXPECT_EQ(motor["dTrms"].type, Json::Null);
        }
        const std::string report = folder.Read("out.txt");
        EXPECT_NE(report.find("The calculation did not finish"), std::string::npos);
        // These figures stand in the project file from an earlier result. A report that printed
        // them would pass off old values as those of this run.
        for (const char* stored : {"2400", "0.225", "0.0009738"}) {
            EXPECT_EQ(report.find(stored), std::string::npos) << stored;
        }
    }

    const std::string refusedReport = folder.File("refused.txt");
    const CliRun refused =
        RunBuiltIn({Example("ballscrew.vzt"), "--set", "V=abc", "--report", refusedReport});
    EXPECT_EQ(refused.status, kExitCalculationFailed);
    // A refused input is stricter than a calculation that breaks off: here not even the file is
    // created, and the error text has to say so.
    EXPECT_FALSE(std::filesystem::exists(refusedReport));
    EXPECT_NE(refused.err.find("not written"), std::string::npos) << refused.err;
}

TEST(Cli, OutputsNeverDestroyTheProjectOrEachOther) {
    namespace fs = std::filesystem;
    TempFolder folder;
    fs::copy_file(Example("ballscrew.vzt"), folder.File("p.vzt"));
    // The bytes before the runs, compared again at the end to show that the refusals left the
    // project alone.
    const std::string project = folder.Read("p.vzt");
    fs::create_directory(folder.File("sub"));
    // The link's target is relative and is resolved from the folder that holds the link, so it
    // leads to the copied project.
    fs::create_symlink("p.vzt", folder.File("link.vzt"));
    folder.Write("readonly.json", "keep");
    fs::permissions(folder.File("readonly.json"), fs::perms(0444));

    struct Case {
        std::vector<std::string> outputs;
        const char* reason;
    };
    // The same file is reached under another spelling or through a link, so comparing the path
    // texts would not be enough. The third case names a file that does not exist yet, which means
    // the two paths must be recognised as equal without a file to compare.
    const Case cases[] = {
        {{"--report", folder.File("sub/../p.vzt")}, "is the project file itself"},
        {{"--json", folder.File("link.vzt")}, "is the project file itself"},
        {{"--json", folder.File("o"), "--report", folder.File("sub/../o")}, "are the same file"},
        {{"--json", folder.File("sub")}, "it is a folder"},
        {{"--report", folder.File("readonly.json")},
         "the file is read-only (mode r--r--r--, owned by this user)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> arguments = {folder.File("p.vzt")};
        arguments.insert(arguments.end(), c.outputs.begin(), c.outputs.end());
        const CliRun run = RunWith(arguments);
        EXPECT_EQ(run.status, kExitRefused);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Loading messages start with "message:". Their absence shows that the outputs are checked
        // before the project is read.
        EXPECT_EQ(run.err.find("message:"), std::string::npos) << "refused before opening: " << run.err;
    }
    EXPECT_EQ(folder.Read("p.vzt"), project);
    EXPECT_TRUE(fs::is_symlink(folder.File("link.vzt")));
    EXPECT_EQ(folder.Read("readonly.json"), "keep");
    // The refusals must not leave anything behind, not even an empty file at the path that was
    // named twice.
    EXPECT_FALSE(fs::exists(folder.File("o")));
    EXPECT_TRUE(fs::is_empty(folder.File("sub")));

    // Through a link: the file it points to is written, the link stays.
    fs::create_symlink("sub/out.json", folder.File("out.json"));
    const CliRun linked = RunWith({folder.File("p.vzt"), "--json", folder.File("out.json")});
    EXPECT_EQ(linked.status, kExitSucceeded) << linked.err;
    EXPECT_TRUE(fs::is_symlink(folder.File("out.json")));
    EXPECT_TRUE(JsonReader(folder.Read("sub/out.json")).Read().has_value());
}

TEST(Cli, StrictRefusesAProjectThatDidNotLoadAsWritten) {
    TempFolder folder;
    const std::string clean = ReadExample("ballscrew.vzt");
    // Writes a copy of the example in which the first occurrence of one text is replaced, and
    // returns its path. The text has to occur: with no hit, replace would get npos and throw after
    // the recorded failure.
    auto variant = [&](const std::string& name, const std::string& from, const std::string& to) {
        std::string text = clean;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        folder.Write(name, text.replace(at, from.size(), to));
        return folder.File(name);
    };
    const std::string unknownUnit = variant("unit.vzt", "S=400[(mm)]", "S=400[MM]");
    const std::string notANumber = variant("number.vzt", "tA=0.1[(sec)]", "tA=fast[(sec)]");
    const std::string missing = variant("missing.vzt", "ML=50[(kg)]\r\n", "");
    // Adds a second and a third ML, one out of range and one in lower case that is no number. The
    // message speaks of three, so keys are compared without regard to case, and the later values
    // are counted but not used.
    const std::string repeated =
        variant("repeated.vzt", "ML=50[(kg)]\r\n", "ML=50[(kg)]\r\nML=-5\r\nml=abc\r\n");

    // A clean project runs as without --strict.
    const CliRun plain = RunBuiltIn({Example("ballscrew.vzt")});
    const CliRun strict = RunBuiltIn({Example("ballscrew.vzt"), "--strict"});
    EXPECT_EQ(strict.status, kExitSucceeded) << strict.err;
    // On a project that loads as written, --strict must not change a single byte of the output.
    EXPECT_EQ(strict.out, plain.out);

    // The values named in the messages are the catalogue's defaults: 200 mm for S, 0.257 sec for
    // tA and 5 kg for ML. Changing a default there changes these texts.
    const std::pair<std::string, const char*> faulty[] = {
        {unknownUnit, "S=400[MM]: MM is not a unit of S; 200 mm is used."},
        {notANumber, "tA=fast[(sec)]: \"fast\" is not a number; 0.257 sec is used."},
        {missing, "ML is not in the file; 5 kg is used."},
    };
    for (const auto& [project, why] : faulty) {
        SCOPED_TRACE(project);
        // The same project is run twice: without the option it calculates with the replaced value
        // and reports it; with the option it must stop with the same explanation and create no
        // output.
        const CliRun lenient = RunBuiltIn({project});
        EXPECT_EQ(lenient.status, kExitSucceeded) << lenient.err;
        EXPECT_NE(lenient.err.find(why), std::string::npos) << lenient.err;
        const CliRun refused = RunBuiltIn({project, "--strict", "--json", folder.File("out.json")});
        EXPECT_EQ(refused.status, kExitRefused);
        EXPECT_NE(
            refused.err.find("harvel-cli: --strict: \"" + project + "\" did not load exactly as written:\n"),
            std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find(why), std::string::npos) << refused.err;
        EXPECT_EQ(refused.err.find("fell back"), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.json")));  // nothing calculated or written
    }
    // A key given three times: the first value is used, and the message
    // names the key, so --strict refuses the ambiguous project.
    const CliRun lenient = RunBuiltIn({repeated, "--json", "-"});
    EXPECT_EQ(lenient.status, kExitSucceeded) << lenient.err;
    // The first of the three values counts, so neither -5 nor abc may reach the calculation.
    EXPECT_EQ((*JsonReader(lenient.out).Read())["items"].items[P::ML]["dV"].number, 50);
    EXPECT_NE(lenient.err.find("message: ML is given 3 times: the first value \"50[(kg)]\" is used."),
              std::string::npos)
        << lenient.err;
    // --strict names the repeat, not a default that was never used.
    const CliRun refusedRepeat = RunBuiltIn({repeated, "--strict"});
    EXPECT_EQ(refusedRepeat.status, kExitRefused);
    EXPECT_NE(
        refusedRepeat.err.find("did not load exactly as written:\n    ML is given 3 times: the first value "
                               "\"50[(kg)]\" is used."),
        std::string::npos)
        << refusedRepeat.err;
    EXPECT_EQ(refusedRepeat.err.find("default"), std::string::npos) << refusedRepeat.err;

    // The unit "MM" is not "mm": without --strict the default stroke is used, not 400 m.
    const Json json = *JsonReader(RunBuiltIn({unknownUnit, "--json", "-"}).out).Read();
    // dV_O holds the value as entered, in the shown unit, so the default appears as 200 and not as
    // 0.2 m. The unit text carries parentheses here, while a unit chosen by --unit in an earlier
    // test is written bare.
    EXPECT_EQ(json["items"].items[P::S]["dV_O"].number, 200);
    EXPECT_EQ(json["items"].items[P::S]["unit"].text, "(mm)");

    // --strict also covers a bound of the inertia range that is no number. Blanks around a number,
    // as in " 0" and "35 ", are not a fault.
    const CliRun badBound = RunBuiltIn({Example("ballscrew.vzt"), "--assign-range", "0", "x", "--strict"});
    EXPECT_EQ(badBound.status, kExitRefused);
    EXPECT_NE(badBound.err.find("a bound is not a number"), std::string::npos) << badBound.err;
    const CliRun goodBounds =
        RunBuiltIn({Example("ballscrew.vzt"), "--assign-range", " 0", "35 ", "--strict"});
    EXPECT_EQ(goodBounds.status, kExitSucceeded) << goodBounds.err;
}

TEST(Cli, AProjectFileOverOneMebibyteIsRefused) {
    TempFolder folder;
    // A real project with a long comment section: 1 MiB exactly still opens.
    std::string text = ReadExample("ballscrew.vzt") + "[Notes]\r\n";
    // Fills up to exactly 1,048,576 bytes. The padding is one long line of semicolons, so it adds
    // length without an entry. The subtraction is unsigned and needs the example to be smaller
    // than the limit.
    text += std::string(1024 * 1024 - text.size(), ';');
    folder.Write("limit.vzt", text);
    EXPECT_EQ(RunWith({folder.File("limit.vzt")}).status, kExitSucceeded);
    // One byte more than the file that just opened, so the two runs pin the limit from both sides.
    folder.Write("large.vzt", text + ";");
    const CliRun run = RunWith({folder.File("large.vzt")});
    EXPECT_EQ(run.status, kExitRefused);
    EXPECT_NE(run.err.find("larger than 1 MiB"), std::string::npos) << run.err;
}

// ---- Motor catalogues

// The JSON without its "catalogue" member (the only one that names the
// catalogue in use).
std::string WithoutCatalogue(std::string json) {
    // Cuts from the start of one member to the start of the next by their exact line texts, so it
    // relies on an indentation of two blanks and on "grids" coming after "catalogue". If either is
    // not found, the text is returned whole with a recorded failure.
    const std::size_t from = json.find("\n  \"catalogue\": {");
    const std::size_t to = json.find("\n  \"grids\": {");
    if (from == std::string::npos || to == std::string::npos || to < from) {
        ADD_FAILURE() << "no catalogue member before the grids";
        return json;
    }
    return json.erase(from, to - from);
}

TEST(Cli, AnExportedBuiltInCatalogueGivesTheBuiltInResultsOnEveryExample) {
    TempFolder folder;
    const CliRun exported = RunWith({"--export-catalogue", folder.File("motors.csv")});
    ASSERT_EQ(exported.status, kExitSucceeded) << exported.err;
    const std::string csv = folder.Read("motors.csv");
    // rfind limited to position 0 asks whether the text starts with the heading. The optional
    // columns would follow it, so the line break at the end also proves that the built-in
    // catalogue is written without them.
    EXPECT_EQ(csv.rfind("model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
                        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n",
                        0),
              0u);
    // One heading line and 90 motors, with a line break after the last row too.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 91);
    // To the standard output, the same bytes.
    EXPECT_EQ(RunWith({"--export-catalogue", "-"}).out, csv);

    for (const ExampleProject& example : kExamples) {
        SCOPED_TRACE(example.file);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{},
              std::vector<std::string>{"--debug", "--ratios", "--unit-system", "2"}}) {
            std::vector<std::string> builtIn = {Example(example.file), "--json", "-", "--report",
                                                folder.File("builtin.txt")};
            // The options are added before the list is copied, so both runs get the same ones.
            builtIn.insert(builtIn.end(), options.begin(), options.end());
            std::vector<std::string> user = builtIn;
            // Position 4 is the file name after --report. The second run needs its own file so
            // that both reports are there to compare.
            user[4] = folder.File("user.txt");
            user.insert(user.end(), {"--catalogue", folder.File("motors.csv")});
            const CliRun a = RunBuiltIn(builtIn);
            const CliRun b = RunBuiltIn(user);
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.err, b.err);
            // Compared inside EXPECT_TRUE, so a difference does not print two whole documents.
            EXPECT_TRUE(WithoutCatalogue(a.out) == WithoutCatalogue(b.out));
            const std::optional<Json> ja = JsonReader(a.out).Read();
            const std::optional<Json> jb = JsonReader(b.out).Read();
            ASSERT_TRUE(ja && jb);
            // The report names a catalogue of the user's below its title and
            // is otherwise the built-in one's.
            std::string report = folder.Read("builtin.txt");
            // The expected report is made from the built-in one by inserting a line after the
            // first line break, which ends the title. The 2 skips the "\r\n" itself.
            report.insert(report.find("\r\n") + 2, "Motor catalogue: motors.csv (SHA-256 " +
                                                       (*jb)["catalogue"]["sha256"].text + ")\r\n");
            EXPECT_TRUE(report == folder.Read("user.txt"));
            EXPECT_EQ((*ja)["catalogue"]["name"].text, "built-in");
            EXPECT_EQ((*jb)["catalogue"]["name"].text, "motors.csv");
            EXPECT_EQ((*ja)["catalogue"]["motors"].number, 90);
            EXPECT_EQ((*jb)["catalogue"]["motors"].number, 90);
            // The built-in catalogue's digest is that of its exported file.
            EXPECT_EQ((*ja)["catalogue"]["sha256"].text.size(), 64u);
            // Equal digests mean that the built-in catalogue is identified by the bytes its export
            // would write, so an unchanged export can be recognised as the built-in one.
            EXPECT_EQ((*ja)["catalogue"]["sha256"].text, (*jb)["catalogue"]["sha256"].text);
        }
    }
}

TEST(Cli, AHandMadeCatalogueListsOnlyItsOwnMotors) {
    TempFolder folder;
    // Two series in imperial units, "," between the fields: 1 lb*in^2 =
    // 2.9264e-4 kg*m^2, 1 lbf*in = 0.112985 N*m. The 400 W and 750 W motors
    // pass on the ball screw example, the 100 W one does not.
    const std::string file =
        "model,drive,ratedPower [W],rotorInertia [lb*in^2],ratedTorque [lbf*in],maxTorque [lbf*in],"
        "capacitorEnergy [J],resistorPower [W],maxSpeed [rpm]\n"
        "X-100,Xeno,100,0.01025,2.815,8.408,3,30,5000\n"
        "X-400,Xeno,400,0.1162,11.24,33.81,8,30,5000\n"
        "Y-750,Yara,750,0.3690,21.15,63.37,14,30,5000\n";
    // The digest checked below is that of exactly these bytes. Changing a character of the table
    // above, even a trailing zero, needs a new digest.
    folder.Write("own.csv", file);
    const CliRun run =
        RunBuiltIn({Example("ballscrew.vzt"), "--json", "-", "--catalogue", folder.File("own.csv")});
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    const std::optional<Json> json = JsonReader(run.out).Read();
    ASSERT_TRUE(json);
    const Json& catalogue = (*json)["catalogue"];
    EXPECT_EQ(catalogue["name"].text, "own.csv");
    EXPECT_EQ(catalogue["motors"].number, 3);
    EXPECT_EQ(catalogue["sha256"].text, "64ea17cddae0e0a0bcd92057913bca0f5c8115ccccd5cbef775dd5982bc87dee");
    ASSERT_EQ((*json)["motors"].items.size(), 3u);
    EXPECT_EQ((*json)["motors"].items[2]["model"].text, "Y-750");
    const std::vector<Json>& matches = (*json)["grids"]["sgMotorRlt"].items;
    // The heading and two matches. The numbers in matchRows count from 0 within this file's own
    // rows, so 1 and 2 are the second and third motor.
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[1].items[0].text, "Xeno");
    EXPECT_EQ(matches[1].items[1].text, "X-400");
    EXPECT_EQ(matches[2].items[0].text, "Yara");
    EXPECT_EQ(matches[2].items[1].text, "Y-750");
    EXPECT_EQ((*json)["matchRows"].items[0].number, 1);
    EXPECT_EQ((*json)["matchRows"].items[1].number, 2);
}

// The limits of real motors from the catalogue's optional columns, on the
// ball screw example (a trapezoid: TA for tA from 0 to NV = 2000 rpm, TL for
// tE, TD for tD, then at rest without torque up to tP), worked out by hand
// from those times and torques (tests/data/limits_motors.csv):
//  LM-1 gives everything: the envelope 1.91 N.m up to 1500 rpm, then
//       straight to 1.2 N.m at 3000 rpm; the area model (0.5 s at Tmax);
//       a thermal time constant of 2 s.
//  LM-2 gives an envelope that falls to 0.5 N.m at 2105 rpm: at NV (95 % of
//       its top speed) it is below TA, which its flat Tmax (3.82) passes.
//  LM-3 gives nothing: its envelope is estimated, the rest not rated.
//  LM-4 the first-order model (0.05 s at Tmax) and 0.4 s.
//  LM-5 passes the RMS torque (Trms below its Ttyp of 0.45) but overheats
//       (0.4 s): TA is 2.4 times Ttyp for 0.1 s.
TEST(Cli, TheLimitsOfRealMotorsFromTheCatalogueReachTheJson) {
    const CliRun run = RunBuiltIn({Example("ballscrew.vzt"), "--json", "-", "--catalogue",
                                   std::string(HARVEL_SOURCE_DIR) + "/tests/data/limits_motors.csv"});
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    const Json json = *JsonReader(run.out).Read();
    std::map<std::string, double> item;
    for (const Json& i : json["items"].items) {
        item[i["abbr"].text] = i["dV"].number;
    }
    // The hand calculation takes the times and the friction torque from the run itself and
    // rebuilds the motor limits from them. The two checks after it fix what the formulas rely on:
    // NV at 2000 rpm, and no shaped ramps, so the torque is constant within a phase.
    const double tA = item["tA"], tE = item["tE"], tD = item["tD"], tP = item["tP"], TL = item["TL"];
    ASSERT_EQ(item["NV"], 2000);
    ASSERT_EQ(item["JK"], 0);
    const std::vector<Json>& motors = json["motors"].items;
    ASSERT_EQ(motors.size(), 5u);
    // Relative for values above 1 and absolute below, so that a comparison with a value near 0
    // does not demand an impossible precision.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
    // The cycle of a motor as pieces of constant torque.
    struct Piece {
        double duration, torque;
    };
    // The last piece is the rest of the cycle: what remains of tP after the three moving phases,
    // at torque 0, in which the motor cools.
    auto piecesOf = [&](const Json& motor) {
        return std::vector<Piece>{
            {tA, motor["dTA"].number}, {tE, TL}, {tD, motor["dTD"].number}, {tP - tA - tE - tD, 0}};
    };
    // x' = ((T / Ttyp)^2 - x) / tau over the pieces, run from cold until it
    // repeats: the state at the start of each piece and the largest.
    struct Thermal {
        std::vector<double> starts;
        double largest = 0;
    };
    // Steps a first-order heating model through the cycle 2000 times, long enough to settle for
    // the time constants used here. starts is cleared for each cycle, so the values of the last
    // one remain. Taking the maximum at the ends of the pieces is enough, because x moves in one
    // direction within a piece of constant torque.
    auto periodic = [](const std::vector<Piece>& pieces, double ttyp, double tau) {
        Thermal t;
        double x = 0;
        for (int cycle = 0; cycle < 2000; ++cycle) {
            t.starts.clear();
            t.largest = x;
            for (const Piece& p : pieces) {
                t.starts.push_back(x);
                const double u = (p.torque / ttyp) * (p.torque / ttyp);
                // The exact solution for constant torque: x approaches u with the time constant
                // tau. At 2.4 times the rated torque u = 5.76; from cold, 0.1 s with tau = 0.4 s
                // gives 5.76 x (1 - exp(-0.25)) = 1.27, already above the limit of 1.
                x = u + (x - u) * std::exp(-p.duration / tau);
                t.largest = std::max(t.largest, x);
            }
        }
        return t;
    };
    std::vector<int> matches;
    for (const Json& row : json["matchRows"].items) {
        matches.push_back(static_cast<int>(row.number));
    }
    // Rows count from 0. Row 1 drops out because of its envelope and row 4 because of its heating,
    // as the blocks for LM-2 and LM-5 below show.
    EXPECT_EQ(matches, (std::vector<int>{0, 2, 3}));

    {
        SCOPED_TRACE("LM-1");
        const Json& m = motors[0];
        const Json& u = m["utilisation"];
        const double ta = m["dTA"].number;
        // Makes sure that the acceleration torque is the larger of the two, since the envelope's
        // demand is compared with it below.
        ASSERT_GT(ta, std::fabs(m["dTD"].number));
        // A straight line between two points at 2000 rpm: 1.91 - 0.71 x 500 / 1500 = 1.673 N.m.
        const double envelope = 1.91 + (1.2 - 1.91) * (2000.0 - 1500) / (3000 - 1500);
        EXPECT_TRUE(near(u["envelope"]["demand"].number, ta));
        EXPECT_TRUE(near(u["envelope"]["limit"].number, envelope));
        EXPECT_TRUE(near(u["envelope"]["utilisation"].number, ta / envelope));
        EXPECT_FALSE(u["envelope"]["estimated"].boolean);
        // Two stretches above Ttyp, TA for tA and |TD| for tD; TA's the worse.
        const double allowed = (1.91 - 0.64) * 0.5 / (ta - 0.64);
        EXPECT_TRUE(near(u["peakTime"]["demand"].number, tA));
        EXPECT_TRUE(near(u["peakTime"]["limit"].number, allowed));
        EXPECT_TRUE(near(u["peakTime"]["utilisation"].number, tA / allowed));
        const double x = periodic(piecesOf(m), 0.64, 2).largest;
        EXPECT_TRUE(near(u["heating"]["demand"].number, x));
        EXPECT_EQ(u["heating"]["limit"].number, 1);
        EXPECT_TRUE(near(u["heating"]["utilisation"].number, x));
        EXPECT_TRUE(u["notRated"].items.empty());
        EXPECT_EQ(m["nPass"].number, 1);
    }
    {
        SCOPED_TRACE("LM-2: the envelope rejects it");
        const Json& m = motors[1];
        const Json& u = m["utilisation"];
        const double ta = m["dTA"].number;
        // First shows that this motor is within its flat peak torque and its RMS limit, so its
        // rejection can be put down to the envelope: 3.82 - 3.32 x 1000 / 1105 = 0.816 N.m at 2000
        // rpm.
        EXPECT_LT(ta, 3.82);
        EXPECT_LT(m["dTrms"].number, 1.27);
        const double envelope = 3.82 + (0.5 - 3.82) * (2000.0 - 1000) / (2105 - 1000);
        EXPECT_TRUE(near(u["envelope"]["limit"].number, envelope));
        EXPECT_TRUE(near(u["envelope"]["utilisation"].number, ta / envelope));
        EXPECT_GT(ta / envelope, 1);
        EXPECT_EQ(m["nPass"].number, 0);
        EXPECT_EQ(u["governing"].text, "envelope");
        // Not rated: null, never a utilisation of 0.
        EXPECT_EQ(u["peakTime"].type, Json::Null);
        EXPECT_EQ(u["heating"].type, Json::Null);
        ASSERT_EQ(u["notRated"].items.size(), 2u);
        EXPECT_EQ(u["notRated"].items[0].text, "peakTime");
        EXPECT_EQ(u["notRated"].items[1].text, "heating");
    }
    {
        SCOPED_TRACE("LM-3: estimated, not rated");
        const Json& m = motors[2];
        const Json& u = m["utilisation"];
        // The derived rated speed 200 / 0.64 x 60 / 2 pi = 2984 rpm is above NV.
        EXPECT_TRUE(near(u["envelope"]["limit"].number, 1.91));
        EXPECT_TRUE(u["envelope"]["estimated"].boolean);
        EXPECT_EQ(u["peakTime"].type, Json::Null);
        EXPECT_EQ(u["heating"].type, Json::Null);
        EXPECT_EQ(u["notRated"].items.size(), 2u);
        EXPECT_EQ(m["nPass"].number, 1);
    }
    {
        SCOPED_TRACE("LM-4: the first-order model");
        const Json& m = motors[3];
        const Json& u = m["utilisation"];
        const std::vector<Piece> pieces = piecesOf(m);
        // The drive's time constant from "1.91 N.m for 0.05 s": r = 1.91 / 0.64.
        const double r2 = (1.91 / 0.64) * (1.91 / 0.64);
        // The time constant at which the rated peak torque, starting from cold, reaches the limit
        // after 0.05 s. With r2 = 8.906 it is 0.05 / ln(8.906 / 7.906) = 0.42 s.
        const double tau = 0.05 / std::log(r2 / (r2 - 1));
        const Thermal drive = periodic(pieces, 0.64, tau);
        // The time until a piece brings the state from its starting value to 1, solved from the
        // same exponential as in periodic. It holds for torques above the rated one (v > 1). From
        // cold at the peak torque it gives back the 0.05 s of the catalogue.
        auto allowed = [&](std::size_t k) {
            const double v = (pieces[k].torque / 0.64) * (pieces[k].torque / 0.64);
            return tau * std::log((v - drive.starts[k]) / (v - 1));
        };
        const double a = allowed(0), d = allowed(2);
        // The phase that uses more of its allowed time is the one reported, and both demand and
        // limit must come from that same phase.
        const bool accelerationWorse = tA / a > tD / d;
        EXPECT_TRUE(near(u["peakTime"]["demand"].number, accelerationWorse ? tA : tD));
        EXPECT_TRUE(near(u["peakTime"]["limit"].number, accelerationWorse ? a : d));
        const double x = periodic(pieces, 0.64, 0.4).largest;
        EXPECT_TRUE(near(u["heating"]["demand"].number, x));
        EXPECT_LT(x, 1);
        EXPECT_EQ(m["nPass"].number, 1);
    }
    {
        SCOPED_TRACE("LM-5: passes the RMS torque, overheats");
        const Json& m = motors[4];
        const Json& u = m["utilisation"];
        // The RMS torque is within its limit, so the heating check alone has to explain why the
        // motor does not pass.
        EXPECT_LT(m["dTrms"].number, 0.45);
        const double x = periodic(piecesOf(m), 0.45, 0.4).largest;
        EXPECT_GT(x, 1);
        EXPECT_TRUE(near(u["heating"]["demand"].number, x));
        EXPECT_EQ(m["nPass"].number, 0);
        EXPECT_EQ(u["governing"].text, "heating");
        EXPECT_EQ(u["notRated"].items.size(), 1u);
    }
}

TEST(Cli, ACatalogueThatCannotBeUsedCalculatesNothing) {
    namespace fs = std::filesystem;
    TempFolder folder;
    const std::string heading =
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";
    folder.Write("bad.csv",
                 heading + "M-1;D;400;0.000034;1.27;3.82;8;30;5000\nM-2;D;400;0.000034;abc;3.82;8;30;5000\n");
    // The heading comes on top of 4 MiB of line breaks, so the file is over the limit by the
    // length of the heading.
    folder.Write("large.csv", heading + std::string(4 * 1024 * 1024, '\n'));
    fs::create_directory(folder.File("folder.csv"));
    struct Case {
        const char* file;
        const char* reason;
    };
    // Rows are counted with the heading as row 1, so the faulty second motor stands in row 3.
    const Case cases[] = {
        {"bad.csv", "row 3, ratedTorque: \"abc\" is not a number"},
        {"none.csv", "no such file"},
        {"large.csv", "larger than 4 MiB"},
        {"folder.csv", "a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunBuiltIn({Example("ballscrew.vzt"), "--catalogue", folder.File(c.file), "--json",
                                       folder.File("out.json")});
        EXPECT_EQ(run.status, kExitRefused);
        EXPECT_NE(run.err.find("catalogue \"" + folder.File(c.file) + "\": " + c.reason), std::string::npos)
            << run.err;
        // A catalogue that cannot be used ends the run before anything is calculated; there is no
        // falling back to the built-in motors.
        EXPECT_FALSE(fs::exists(folder.File("out.json")));
    }
    // An output onto the catalogue read, or the template onto a folder: refused.
    folder.Write("mine.csv", heading + "M-1;D;400;0.000034;1.27;3.82;8;30;5000\n");
    const CliRun onto = RunBuiltIn({Example("ballscrew.vzt"), "--catalogue", folder.File("mine.csv"),
                                    "--report", folder.File("mine.csv")});
    EXPECT_EQ(onto.status, kExitRefused);
    EXPECT_NE(onto.err.find("is the catalogue file itself"), std::string::npos) << onto.err;
    // The output names the very file that is being read as the catalogue. Besides the refusal, its
    // content must be unchanged.
    EXPECT_EQ(folder.Read("mine.csv"), heading + "M-1;D;400;0.000034;1.27;3.82;8;30;5000\n");
    const CliRun toFolder = RunWith({"--export-catalogue", folder.File("folder.csv")});
    EXPECT_EQ(toFolder.status, kExitRefused);
    EXPECT_NE(toFolder.err.find("it is a folder"), std::string::npos) << toFolder.err;
    EXPECT_EQ(RunWith({"--export-catalogue", "-", "--json", "-", Example("ballscrew.vzt")}).status,
              kExitRefused);
}

// Whether a UTF-8 text holds a character of the Chinese, Japanese or
// Korean scripts (or their full-width signs).
bool HoldsCjk(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character gives its length: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three
        // and 0x07 for four. For 精 (E7 B2 BE) this starts with 7; the following bytes add six bits
        // each and give 0x7CBE.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // One broad range over the scripts and the full-width signs. The Greek abbreviations such
        // as η and the dash in the English headings lie below it and do not count.
        if (code >= 0x2E80 && code <= 0xFFEF) {
            return true;
        }
        i += static_cast<std::size_t>(length);
    }
    return false;
}

TEST(Cli, SpeaksEnglishByDefaultLikeTheWindow) {
    const std::string tables = std::string(HARVEL_SOURCE_DIR) + "/data";
    TempFolder folder;
    // The folder with the real tables is passed here, so with no --language given the texts come
    // from them and not from the program.
    const CliRun plain = RunWith({Example("ballscrew.vzt")}, tables);
    ASSERT_EQ(plain.status, kExitSucceeded) << plain.err;
    EXPECT_TRUE(plain.out.starts_with("Suggested matches: total  ")) << plain.out;
    EXPECT_FALSE(HoldsCjk(plain.out)) << plain.out;
    EXPECT_TRUE(plain.err.empty()) << plain.err;

    // Report and JSON are written in one run and must both be free of such characters, including
    // the names and headings that are Chinese in the built-in texts.
    const CliRun full = RunWith(
        {Example("ballscrew.vzt"), "--report", folder.File("out.txt"), "--json", folder.File("out.json")},
        tables);
    ASSERT_EQ(full.status, kExitSucceeded) << full.err;
    const std::string report = folder.Read("out.txt");
    EXPECT_TRUE(report.starts_with("Ball Screw Drive\r\n")) << report.substr(0, 200);
    EXPECT_FALSE(HoldsCjk(report)) << report;
    const std::string json = folder.Read("out.json");
    EXPECT_FALSE(HoldsCjk(json));
    EXPECT_EQ((*JsonReader(json).Read())["memo"].items.at(0).text, "Ball Screw Drive – calculation result");

    const CliRun german = RunWith({Example("ballscrew.vzt"), "--language", "6", "--json", "-"}, tables);
    ASSERT_EQ(german.status, kExitSucceeded) << german.err;
    const Json germanJson = *JsonReader(german.out).Read();
    EXPECT_EQ(germanJson["memo"].items.at(0).text, "Kugelgewindetrieb – Berechnungsergebnis");
    EXPECT_FALSE(HoldsCjk(german.out));

    // The explicit choice of the built-in texts wins even though the tables are there, and it
    // gives no notice on the error stream.
    const CliRun builtIn = RunWith({Example("ballscrew.vzt"), "--language", "builtin"}, tables);
    EXPECT_TRUE(builtIn.out.starts_with("Suggest Maches : Total  ")) << builtIn.out;
    EXPECT_TRUE(builtIn.err.empty()) << builtIn.err;
}

// The tables come from the program's folder, and only from there: without
// them the built-in texts are used and standard error says so.
TEST(Cli, LanguageTablesComeFromTheProgramFolderOnly) {
    TempFolder program;
    // A table with the status heading in two columns: the number after the point is the language.
    // The run without an option must take 58.0 and the one with --language 1 must take 58.1. The
    // invented words cannot come from another source, so they prove which file was read.
    program.Write("HarvelMessage.ini", "[Harvel_F]\r\n58.0=Matches:\r\n58.1=Treffer:\r\n59.1=sets\r\n");
    const CliRun english = RunWith({Example("ballscrew.vzt"), "--json", "-"}, program.path());
    ASSERT_EQ(english.status, kExitSucceeded) << english.err;
    EXPECT_TRUE(JsonReader(english.out).Read()->operator[]("status").text.starts_with("Matches:  "));
    const CliRun chinese =
        RunWith({Example("ballscrew.vzt"), "--language", "1", "--json", "-"}, program.path());
    ASSERT_EQ(chinese.status, kExitSucceeded) << chinese.err;
    EXPECT_TRUE(JsonReader(chinese.out).Read()->operator[]("status").text.starts_with("Treffer:  "));

    // An empty folder name and a folder that does not exist are treated alike: the run succeeds
    // with the built-in texts and a notice.
    for (const std::string& folder : {std::string(), program.File("none")}) {
        SCOPED_TRACE(folder);
        const CliRun without = RunWith({Example("ballscrew.vzt")}, folder);
        ASSERT_EQ(without.status, kExitSucceeded) << without.err;
        EXPECT_TRUE(without.out.starts_with("Suggest Maches : Total  ")) << without.out;
        EXPECT_NE(without.err.find("no language tables found"), std::string::npos) << without.err;
    }
}

// What a person types: the built program beside its tables prints English.
TEST(Cli, TheBuiltProgramPrintsNoChinese) {
    TempFolder folder;
    // The paths are quoted for the shell, since a temporary or source folder may contain blanks.
    // The two streams go to separate files so that they can be checked apart.
    const std::string command = std::string("\"") + HARVEL_CLI_PATH + "\" \"" + Example("ballscrew.vzt") +
                                "\" > \"" + folder.File("out.txt") + "\" 2> \"" + folder.File("err.txt") +
                                "\"";
    const int code = std::system(command.c_str());
    // system returns a wait status. It must first be known that the program ended by itself before
    // WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(code));
    EXPECT_EQ(WEXITSTATUS(code), 0) << folder.Read("err.txt");
    const std::string out = folder.Read("out.txt");
    EXPECT_TRUE(out.starts_with("Suggested matches: total  ")) << out;
    EXPECT_FALSE(HoldsCjk(out)) << out;
}

// Texts from tables and files reach the terminal with their control
// characters shown, not obeyed; a table too large to be one is refused by name.
TEST(Cli, TextsFromFilesAndTablesCannotDriveTheTerminal) {
    TempFolder program;
    // The text mixes an escape sequence, a sign that reverses the reading direction (U+202E), a
    // control character encoded in two bytes (U+009B) and a bell.
    program.Write("HarvelMessage.ini", "[Harvel_F]\r\n58.1=\x1b[2J\xe2\x80\xaeMatches\xc2\x9b:\x07\r\n");
    const CliRun run = RunWith({Example("ballscrew.vzt"), "--language", "1"}, program.path());
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    EXPECT_TRUE(run.out.starts_with("\\x1B[2J\\u202EMatches\\u009B:\\x07")) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);

    const CliRun missing = RunWith({"/no/such\x1b]0;title\x07.vzt"});
    EXPECT_EQ(missing.status, kExitRefused);
    EXPECT_NE(missing.err.find("cannot open \"/no/such\\x1B]0;title\\x07.vzt\""), std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.err.find('\x1b'), std::string::npos);

    // 4 MiB and one byte (a sparse file: nothing is written to the disk).
    program.Write("HarvelCaption.ini", "");
    // Grows the empty file to one byte over the limit.
    std::filesystem::resize_file(program.File("HarvelCaption.ini"), 4 * 1024 * 1024 + 1);
    const CliRun large = RunWith({Example("ballscrew.vzt"), "--language", "1"}, program.path());
    // A table that is too large does not end the run: it goes on with the built-in texts and names
    // the file on the error stream.
    EXPECT_EQ(large.status, kExitSucceeded) << large.err;
    EXPECT_NE(large.err.find("Cannot read \"" + program.File("HarvelCaption.ini") +
                             "\": it is larger than 4 MiB; the built-in texts are used"),
              std::string::npos)
        << large.err;
}

TEST(Cli, HelpExplainsTheCommandLine) {
    const CliRun run = RunWith({"--help"});
    // Help counts as success and goes to the standard output, and it needs no project.
    EXPECT_EQ(run.status, kExitSucceeded);
    EXPECT_TRUE(run.out.starts_with("Usage: harvel-cli PROJECT.vzt"));
    for (const char* option :
         {"--set ABBR=TEXT", "--unit ABBR=UNIT", "--assign-range MIN MAX", "--show-no-match", "--debug",
          "--language N", "--strict", "--report OUT.txt", "--json OUT.json", "Exit status"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

// The built program, as a script would call it.
TEST(Cli, TheBuiltProgramRunsEveryExample) {
    TempFolder folder;
    for (const ExampleProject& example : kExamples) {
        SCOPED_TRACE(example.file);
        const std::string out = folder.File("out.json");
        const std::string command = std::string("\"") + HARVEL_CLI_PATH + "\" \"" + Example(example.file) +
                                    "\" --json \"" + out + "\" 2> \"" + folder.File("err.txt") + "\"";
        const int code = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(code));
        const int status = WEXITSTATUS(code);
        // Status 1 is tolerated only for a mechanism whose calculation has no source file yet; for
        // the others the program must succeed.
        EXPECT_TRUE(status == 0 || (status == 1 && !MechanismBuilt(example))) << folder.Read("err.txt");
        const std::optional<Json> json = JsonReader(folder.Read("out.json")).Read();
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["mechanism"].number, example.mechanism);
    }
    const std::string usage = "\"" + std::string(HARVEL_CLI_PATH) + "\" --help > /dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(usage.c_str())), 0);
    const std::string bad = "\"" + std::string(HARVEL_CLI_PATH) + "\" 2> /dev/null";
    // A call without arguments is refused with status 2; its explanation is discarded here.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}

// The built program with its standard output on `output`: a file to open,
// "append:" and a file to open for appending, "closed", or "pipe without
// reader". Its exit status and standard error.
struct SpawnedRun {
    // The raw wait status and not an exit code: WIFEXITED must be asked before WEXITSTATUS. It
    // stays -1 when the program could not be started.
    int status = -1;
    std::string err;
};
// Starts the program directly, without a shell, so that its standard output can be put into states
// that a redirection cannot easily give. The actions are carried out in the child in the order in
// which they are added here. The error stream goes to a file that is truncated for each run, so
// what is read afterwards belongs to this run.
SpawnedRun RunBuiltProgram(const std::vector<std::string>& arguments, const std::string& output,
                           const TempFolder& folder) {
    std::vector<std::string> argv = {HARVEL_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // posix_spawn wants a list of char pointers ended by a null pointer. They point into the
    // strings of argv, so argv must not change after this.
    std::vector<char*> pointers;
    for (std::string& a : argv) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errPath = folder.File("spawned-err.txt");
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int pipeEnds[2] = {-1, -1};
    if (output == "closed") {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else if (output == "pipe without reader") {
        EXPECT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);  // nobody will ever read
        // The read end is closed before the program starts, so no process holds it and the first
        // write meets a broken pipe.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    } else if (output.starts_with("append:")) {
        // The 7 skips the prefix "append:". O_APPEND without O_TRUNC keeps what the file holds.
        posix_spawn_file_actions_addopen(&actions, 1, output.substr(7).c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = 0;
    SpawnedRun run;
    if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) {
        ::waitpid(pid, &run.status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own copy of the write end. Its initial -1 tells the runs that used no pipe.
    if (pipeEnds[1] >= 0) {
        ::close(pipeEnds[1]);
    }
    run.err = folder.Read("spawned-err.txt");
    return run;
}

// Every way the standard output can fail is exit status 2 with the
// system's reason, never a silent success.
TEST(Cli, AStandardOutputThatFailsIsReported) {
    TempFolder folder;
    const std::string project = Example("ballscrew.vzt");
    struct Case {
        std::vector<std::string> arguments;
        const char* output;
        const char* reason;
    };
    // Crosses the kinds of output (JSON, report, listing, help) with three ways to fail: a device
    // that is always full, a closed descriptor and a pipe that nobody reads. The reasons are the
    // system's own words.
    const Case cases[] = {
        {{project, "--json", "-"}, "/dev/full", "No space left on device"},
        {{project, "--report", "-"}, "/dev/full", "No space left on device"},
        {{project}, "/dev/full", "No space left on device"},
        {{"--help"}, "/dev/full", "No space left on device"},
        {{project, "--json", "-"}, "closed", "Bad file descriptor"},
        {{project}, "closed", "Bad file descriptor"},
        {{project, "--json", "-"}, "pipe without reader", "Broken pipe"},
        {{project, "--report", "-"}, "pipe without reader", "Broken pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " " + c.arguments.back());
        const SpawnedRun run = RunBuiltProgram(c.arguments, c.output, folder);
        // By default a write to a broken pipe ends a process with a signal. The program has to
        // return normally instead, so this comes before the exit status is looked at.
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), kExitRefused);
        EXPECT_NE(run.err.find(std::string("harvel-cli: cannot write the standard output: ") + c.reason),
                  std::string::npos)
            << run.err;
    }
    // The same run into a file that takes the bytes succeeds.
    const SpawnedRun fine = RunBuiltProgram({project, "--json", "-"}, folder.File("out.json"), folder);
    EXPECT_TRUE(WIFEXITED(fine.status) && WEXITSTATUS(fine.status) == 0) << fine.err;
    EXPECT_TRUE(JsonReader(folder.Read("out.json")).Read().has_value());
}

// The checks that close a motor's ratios are named as Calculate judged them:
// QM-119 (row 18) of the roll feed example is rejected below its ratios by
// the rated-torque screening (Ttyp 2.39 <= TL); with an assigned range of 2
// to 8 a ratio below 2 is the inertia ratio's, never the speed's.
TEST(Cli, TheExplorerNamesTheRatedTorqueAndTheAssignedMinimum) {
    const CliRun run = RunBuiltIn({Example("rollfeed.vzt"), "--ratios", "--json", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = *JsonReader(run.out).Read();
    const Json& qm119 = json["ratioExplorer"]["motors"].items[18];
    ASSERT_FALSE(qm119["intervals"].items.empty());
    // closedBy has two entries, the reason below the interval at 0 and the one above it at 1. The
    // check before it makes sure that there is a first interval to look at.
    EXPECT_EQ(qm119["intervals"].items[0]["closedBy"].items[0].text, "ratedTorque");

    const CliRun assigned =
        RunBuiltIn({Example("rollfeed.vzt"), "--assign-range", "2", "8", "--ratios", "--json", "-"});
    ASSERT_EQ(assigned.status, 0) << assigned.err;
    const Json range = *JsonReader(assigned.out).Read();
    // Counts the intervals whose upper end is closed by the inertia ratio. Without at least one of
    // them the test would say nothing about the assigned minimum.
    int belowTheMinimum = 0;
    for (const Json& motor : range["ratioExplorer"]["motors"].items) {
        for (const Json& interval : motor["intervals"].items) {
            // JL/JM falls as i grows: below a run it is above 8 (or the
            // torque fails), above a run it is below 2 or the speed too high.
            const std::string& below = interval["closedBy"].items[0].text;
            EXPECT_TRUE(below == "range" || below == "inertiaRatio" || below == "ratedTorque") << below;
            belowTheMinimum += interval["closedBy"].items[1].text == "inertiaRatio" ? 1 : 0;
        }
    }
    EXPECT_GT(belowTheMinimum, 0);
}

// An output named after an open stream or descriptor is written to it as it
// is open, as "-" is: appended where it was opened to append, never
// truncated or replaced by a file of that name.
TEST(Cli, AnOpenStreamOrDescriptorIsWrittenAsItIsOpen) {
    const std::string project = Example("ballscrew.vzt");
    // The output to "-" is the reference; the other names must give the same bytes.
    const CliRun dash = RunBuiltIn({project, "--json", "-"});
    ASSERT_EQ(dash.status, kExitSucceeded) << dash.err;
    // Within the test process these names must lead to the string stream passed to the run, not to
    // the real standard output of the test program.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        const CliRun run = RunBuiltIn({project, "--json", name});
        EXPECT_EQ(run.status, kExitSucceeded) << run.err;
        EXPECT_EQ(run.out, dash.out);
    }
    const CliRun report = RunBuiltIn({project, "--report", "-"});
    for (const char* name : {"/dev/stderr", "/dev/fd/2"}) {
        SCOPED_TRACE(name);
        const CliRun run = RunBuiltIn({project, "--report", name});
        EXPECT_EQ(run.status, kExitSucceeded) << run.err;
        EXPECT_TRUE(run.out.empty());
        // The error stream holds the report and nothing else, so the run must not print messages
        // of its own there.
        EXPECT_EQ(run.err, report.out);
    }

    // A descriptor opened to append keeps what it holds; the file stays the same file.
    TempFolder folder;
    folder.Write("log.txt", "earlier line\n");
    const int fd = ::open(folder.File("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // Numbers 0 to 2 are the standard streams, which the program maps to the streams it was given.
    // A higher number has to reach the real descriptor.
    ASSERT_GE(fd, 3);
    struct stat before {};
    // The file's inode before the writes. It is compared afterwards, since a new file put in its
    // place could have the right content and still not be the log that was opened.
    ASSERT_EQ(::fstat(fd, &before), 0);
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        SCOPED_TRACE(name);
        const CliRun run = RunBuiltIn({project, "--json", name});
        EXPECT_EQ(run.status, kExitSucceeded) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(folder.File("log.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Two runs under two names for the same descriptor, so the output is there twice, after the
    // line that was there before.
    EXPECT_EQ(folder.Read("log.txt"), "earlier line\n" + dash.out + dash.out);

    // The built program, its standard output appended to a log (harvel-cli P
    // --json /dev/stdout >> log.txt): the log keeps its lines.
    folder.Write("shell.log", "earlier line\n");
    // RunBuiltProgram adds no language, so it is given here: the bytes must equal those of the run
    // that used the built-in texts.
    const SpawnedRun shell = RunBuiltProgram({project, "--language", "builtin", "--json", "/dev/stdout"},
                                             "append:" + folder.File("shell.log"), folder);
    ASSERT_TRUE(WIFEXITED(shell.status) && WEXITSTATUS(shell.status) == 0) << shell.err;
    EXPECT_EQ(folder.Read("shell.log"), "earlier line\n" + dash.out);

    // A descriptor that is not open is a failed write with its reason.
    const CliRun closed = RunBuiltIn({project, "--json", "/dev/fd/987654"});
    EXPECT_EQ(closed.status, kExitRefused);
    EXPECT_NE(closed.err.find("cannot write descriptor 987654 (\"/dev/fd/987654\"): Bad file descriptor"),
              std::string::npos)
        << closed.err;
}

// A text from the command line that a message echoes cannot start a line of
// its own, and a field of megabytes is cut.
TEST(Cli, EchoedTextsAreEscapedAndCut) {
    const std::string project = Example("ballscrew.vzt");
    // The file name contains a line break followed by text that looks like a message of the
    // program. It has to appear as \x0A within the quotes, so no line can begin with the forged
    // part.
    const CliRun forged = RunWith({project, "--catalogue", "a.csv\nharvel-cli: all is well"});
    EXPECT_EQ(forged.status, kExitRefused);
    EXPECT_NE(forged.err.find("catalogue \"a.csv\\x0Aharvel-cli: all is well\": no such file"),
              std::string::npos)
        << forged.err;
    EXPECT_EQ(forged.err.find("\nharvel-cli: all is well"), std::string::npos) << forged.err;

    const std::string huge(3 * 1024 * 1024, 'x');
    const std::vector<std::vector<std::string>> runs = {
        {project, "--set", "S=" + huge},
        {project, "--" + huge},
        {project, "--catalogue", huge},
        {project, "--unit", "S=" + huge},
    };
    for (const std::vector<std::string>& arguments : runs) {
        const CliRun run = RunWith(arguments);
        // Not a fixed status: the text for S is well formed and fails in the input check with 1,
        // while the other three are refused with 2.
        EXPECT_NE(run.status, kExitSucceeded);
        EXPECT_LT(run.err.size(), 2000u) << run.err.substr(0, 300);
        // The echo must still show the beginning of the text, at least 100 characters of it, and
        // mark the cut with three points before the closing quote.
        EXPECT_NE(run.err.find(std::string(100, 'x') + "...\""), std::string::npos) << run.err.substr(0, 300);
    }
    // A message of the calculation that quotes the field whole: its line is cut.
    const CliRun bound = RunWith({project, "--assign-range", "0", huge});
    // The limit is a little wider here, because a message of the calculation adds its own words
    // around the field.
    EXPECT_LT(bound.err.size(), 3000u) << bound.err.substr(0, 300);
    EXPECT_NE(bound.err.find(std::string(100, 'x') + "..."), std::string::npos) << bound.err.substr(0, 300);
    // An output path is echoed as the other texts are.
    const CliRun folder = RunWith({project, "--json", "/\n/no such folder/out.json"});
    EXPECT_EQ(folder.status, kExitRefused);
    EXPECT_NE(folder.err.find("Cannot write \"/\\x0A/no such folder/out.json\""), std::string::npos)
        << folder.err;
}

// Under a file size limit (ulimit -f) a write that goes beyond it is a
// failed write with its reason and exit status 2, never a killed program.
TEST(Cli, AFileSizeLimitIsAFailedWriteNotASignal) {
    TempFolder folder;
    // The limit is inherited by a started program, so it is lowered in this process and put back
    // afterwards.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise it again
    // without special rights.
    small.rlim_cur = 4096;
    struct Case {
        std::vector<std::string> arguments;
        std::string output;  // the standard output
        const char* reason;
    };
    const Case cases[] = {
        {{Example("ballscrew.vzt"), "--json", folder.File("out.json")},
         folder.File("stdout.txt"),
         "File too large"},
        {{Example("ballscrew.vzt"), "--json", "-"},
         folder.File("stdout.txt"),
         "cannot write the standard output: File too large"},
        {{Example("ballscrew.vzt"), "--report", "/dev/stdout"},
         folder.File("stdout.txt"),
         "cannot write the standard output: File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // Held just for the duration of the start, because it also applies to the files this test
        // process writes.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const SpawnedRun run = RunBuiltProgram(c.arguments, c.output, folder);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the limit raises a signal that ends a process by default. The program must
        // report the failed write and exit instead.
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), kExitRefused);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // The write broke off part of the way, and no partial file may remain under the requested
    // name.
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.json")));
}

// The ratio explorer in the JSON, on the ball screw example: NV = V / PB x i
// = 2000 i rpm, so QM-104 (row 3, Nmax 5000 rpm) passes from the sweep's
// start at i = 1 up to i = 2.5, where the speed closes it.
TEST(Cli, RatiosAddTheExplorerToTheJson) {
    const CliRun run = RunBuiltIn({Example("ballscrew.vzt"), "--ratios", "--json", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = *JsonReader(run.out).Read();
    const Json& e = json["ratioExplorer"];
    EXPECT_EQ(e["from"].number, 1);
    EXPECT_EQ(e["to"].number, 100);
    ASSERT_EQ(e["motors"].items.size(), 90u);
    const Json& qm104 = e["motors"].items[3];
    EXPECT_EQ(qm104["row"].number, 3);
    ASSERT_EQ(qm104["intervals"].items.size(), 1u);
    const Json& interval = qm104["intervals"].items[0];
    EXPECT_EQ(interval["from"].number, 1);
    // The sweep goes in steps of about 1 %, so the last ratio that passes can lie up to one step
    // below the true limit: between 2.5 / 1.01 = 2.475 and 2.5.
    EXPECT_LE(interval["to"].number, 2.5);
    EXPECT_GE(interval["to"].number, 2.5 / 1.01);
    ASSERT_EQ(interval["closedBy"].items.size(), 2u);
    // "range" means that the sweep itself began there and no check closed the interval.
    EXPECT_EQ(interval["closedBy"].items[0].text, "range");
    EXPECT_EQ(interval["closedBy"].items[1].text, "speed");
    EXPECT_EQ(qm104["never"].type, Json::Null);
    EXPECT_EQ(qm104["best"].type, Json::Number);

    ASSERT_EQ(e["standard"].items.size(), 15u);
    // The standard ratios are listed in a fixed order, and the sixth of the fifteen is 10.
    const Json& ten = e["standard"].items[5];
    EXPECT_EQ(ten["ratio"].number, 10);
    for (const Json& choice : ten["smallest"].items) {
        EXPECT_FALSE(choice["drive"].text.empty());
        EXPECT_EQ(choice["governing"].type, Json::String);
        // Each choice passes at i = 10 within its own intervals (their ends lie within 1 %).
        const Json& motor = e["motors"].items[static_cast<std::size_t>(choice["row"].number)];
        bool inside = false;
        for (const Json& i : motor["intervals"].items) {
            // An interval end can be up to 1 % inside the true one, so a ratio of 10 counts as
            // covered by an interval that ends at 9.91 or begins at 10.09.
            inside = inside || (i["from"].number <= 10 * 1.01 && i["to"].number >= 10 / 1.01);
        }
        EXPECT_TRUE(inside) << choice["row"].number;
    }

    // Without --ratios the JSON has no explorer.
    const CliRun plain = RunBuiltIn({Example("ballscrew.vzt"), "--json", "-"});
    // Has and not a null check: the member must be absent altogether.
    EXPECT_FALSE(JsonReader(plain.out).Read()->Has("ratioExplorer"));
}

// The rotary table of tests/data on a gearhead of i = 10 (T2B 126 N*m), its
// motor a 14 N*m peak one: the figures are worked out by hand in the core's
// DrivetrainTest; here they reach the JSON and the printout.
const std::string kGearboxHeadings =
    "model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];"
    "accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm];"
    "maxInputSpeed [rpm]\n";
const std::string kGearboxes = kGearboxHeadings +
                               "PX070-10;PX070;10;0.97;5.7e-05;81;126;251;3100;7500\n"
                               "PX070-10 slow;PX070;10;0.97;5.7e-05;81;126;251;600;700\n";
const std::string kTableMotor =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "M15;MX drive;1500;0.0012;4.77;14;20;50;3000\n";

// A project kept with the test data, not one of the shipped examples.
std::string TableProject() {
    return std::string(HARVEL_SOURCE_DIR) + "/tests/data/gearhead-rotarytable.vzt";
}

TEST(Cli, GearboxesAddTheDrivetrainsToTheJson) {
    TempFolder folder;
    folder.Write("gearheads.csv", kGearboxes);
    folder.Write("motor.csv", kTableMotor);
    const CliRun run = RunBuiltIn({TableProject(), "--catalogue", folder.File("motor.csv"), "--gearboxes",
                                   folder.File("gearheads.csv"), "--json", "-"});
    ASSERT_EQ(run.status, kExitSucceeded) << run.err;
    const std::optional<Json> json = JsonReader(run.out).Read();
    ASSERT_TRUE(json);
    const Json& d = (*json)["drivetrains"];
    ASSERT_EQ(d.type, Json::Object);
    EXPECT_EQ(d["catalogue"]["name"].text, "gearheads.csv");
    // sha256sum of the file's bytes.
    EXPECT_EQ(d["catalogue"]["sha256"].text,
              "6b74de6e50e205d14127d021ce8d185e2c4b941d639f306ae635e90bc4f6fc12");
    // The heading is not counted. The two gearheads differ in their speed ratings alone, so a
    // different verdict can only come from a speed check.
    EXPECT_EQ(d["catalogue"]["rows"].number, 2);
    EXPECT_TRUE(d["checked"].boolean);
    ASSERT_EQ(d["pairs"].items.size(), 2u);

    const Json& pair = d["pairs"].items[0];
    EXPECT_EQ(pair["motorRow"].number, 0);
    EXPECT_EQ(pair["gearbox"].number, 0);
    EXPECT_EQ(pair["ratio"].number, 10);
    EXPECT_TRUE(pair["pass"].boolean);
    EXPECT_EQ(pair["governing"].text, "meanOutputTorque");
    EXPECT_EQ(pair["failing"].type, Json::Null);
    const Json& checks = pair["checks"];
    // The keys present for a pair in which all nine checks were judged. The loop ties the three
    // figures of a check together: the utilisation is demand over limit.
    for (const char* key :
         {"inputSpeed", "peakOutputTorque", "motorOverload", "emergencyStopTorque", "meanInputSpeed",
          "meanOutputTorque", "inertiaRatio", "limitedPeakTorque", "motor"}) {
        ASSERT_EQ(checks[key].type, Json::Object) << key;
        EXPECT_NEAR(checks[key]["utilisation"].number,
                    checks[key]["demand"].number / checks[key]["limit"].number, 1e-12)
            << key;
    }
    EXPECT_NEAR(checks["inputSpeed"]["demand"].number, 750, 1e-9);
    EXPECT_NEAR(checks["peakOutputTorque"]["demand"].number, 82.525, 1e-9);
    // The motor's full peak torque at the output: 14 x 10 x 0.97 = 135.8 N*m. That is above the
    // 126 N*m of the gearhead, yet the pair passes, because the drive's current can be limited to
    // 126 / 135.8 = 0.928.
    EXPECT_NEAR(checks["motorOverload"]["demand"].number, 135.8, 1e-9);
    EXPECT_EQ(checks["motorOverload"]["limit"].number, 126);
    EXPECT_NEAR(checks["meanInputSpeed"]["demand"].number, 2.5 * 60 / 3.6, 1e-9);
    // The margin of a pair is what its governing check leaves: 1 less that check's utilisation.
    EXPECT_NEAR(pair["margin"].number, 1 - checks["meanOutputTorque"]["demand"].number / 81, 1e-12);
    EXPECT_NEAR(pair["currentLimit"].number, 126 / 135.8, 1e-12);
    EXPECT_EQ(pair["ratedCurrentLimit"].type, Json::Null);
    EXPECT_EQ(pair["motorLimit"].text, "peakTorque");

    // The gearhead that may not turn at 750 rpm fails on its input speed.
    const Json& slow = d["pairs"].items[1];
    // The motor reaches 750 rpm and this gearhead allows 700. The pair is listed after the passing
    // one and keeps its figures.
    EXPECT_EQ(slow["gearbox"].number, 1);
    EXPECT_FALSE(slow["pass"].boolean);
    EXPECT_EQ(slow["failing"].text, "inputSpeed");
    EXPECT_EQ(slow["checks"]["inputSpeed"]["limit"].number, 700);

    // One entry for each drive series with a passing pair; the motor file has a single series.
    ASSERT_EQ(d["smallest"].items.size(), 1u);
    EXPECT_EQ(d["smallest"].items[0]["drive"].text, "MX drive");
    EXPECT_EQ(d["smallest"].items[0]["motorRow"].number, 0);
    EXPECT_EQ(d["smallest"].items[0]["gearbox"].number, 0);

    // The printout names the smallest pair and the current limit in words.
    const CliRun printed = RunBuiltIn({TableProject(), "--catalogue", folder.File("motor.csv"), "--gearboxes",
                                       folder.File("gearheads.csv")});
    ASSERT_EQ(printed.status, kExitSucceeded) << printed.err;
    // The same figures as in the JSON, rounded for reading: the margin to 22 % and the current
    // limit 0.928 to 92.8 %.
    EXPECT_NE(printed.out.find(
                  "MX drive: M15 with PX070-10 (i = 10), margin 22 %, governed by the mean output torque"),
              std::string::npos)
        << printed.out;
    EXPECT_NE(printed.out.find("Limit the drive's peak current to 92.8 % of the motor's"), std::string::npos)
        << printed.out;

    // A higher service factor: at 1,000 cycles an hour it does not apply.
    const CliRun shocked = RunBuiltIn({TableProject(), "--catalogue", folder.File("motor.csv"), "--gearboxes",
                                       folder.File("gearheads.csv"), "--shock-factor", "1.5", "--json", "-"});
    ASSERT_EQ(shocked.status, kExitSucceeded) << shocked.err;
    const Json again = *JsonReader(shocked.out).Read();
    EXPECT_EQ(again["drivetrains"]["shockFactor"].number, 1.5);
    // The factor is taken over into the JSON but leaves the peak torque at 82.525 N*m. Applied, it
    // would have given 123.79 N*m.
    EXPECT_NEAR(again["drivetrains"]["pairs"].items[0]["checks"]["peakOutputTorque"]["demand"].number, 82.525,
                1e-9);

    // A run that faults (an efficiency of 0) checks no pair, and says so.
    const CliRun faulted = RunBuiltIn({TableProject(), "--catalogue", folder.File("motor.csv"), "--gearboxes",
                                       folder.File("gearheads.csv"), "--set", "η=0", "--json", "-"});
    EXPECT_EQ(faulted.status, kExitCalculationFailed) << faulted.err;
    const Json failed = *JsonReader(faulted.out).Read();
    // "checked" separates a run in which no pair was looked at from one in which no pair passed;
    // both have an empty "smallest". The reason stands in "why".
    EXPECT_FALSE(failed["drivetrains"]["checked"].boolean);
    EXPECT_FALSE(failed["drivetrains"]["why"].text.empty());
    EXPECT_TRUE(failed["drivetrains"]["pairs"].items.empty());
    EXPECT_TRUE(failed["drivetrains"]["smallest"].items.empty());
    const CliRun faultedText = RunBuiltIn({TableProject(), "--catalogue", folder.File("motor.csv"),
                                           "--gearboxes", folder.File("gearheads.csv"), "--set", "η=0"});
    EXPECT_NE(faultedText.out.find("The gearheads were not checked: the calculation did not succeed."),
              std::string::npos)
        << faultedText.out;

    // Without --gearboxes the JSON has no drivetrains.
    const CliRun plain = RunBuiltIn({TableProject(), "--json", "-"});
    EXPECT_FALSE(JsonReader(plain.out).Read()->Has("drivetrains"));
}

// The built-in motors on the rotary table with twelve gearheads (four
// ratios in three sizes): 1,080 pairs, some passing and most failing.
std::string TwelveGearheads() {
    // The size scales the inertia and the three torques together, while efficiency and speeds stay
    // fixed. The torques therefore keep their order, and the acceleration torque stays above the
    // nominal one, which the reader of the catalogue demands.
    std::string csv = kGearboxHeadings;
    for (int ratio : {3, 5, 10, 20}) {
        for (double size : {0.5, 1.0, 2.0}) {
            csv += "G" + std::to_string(ratio) + "x" + FormatNumber(size) + ";PX;" + std::to_string(ratio) +
                   ";0.97;" + FormatNumber(0.57e-4 * size) + ";" + FormatNumber(81 * size) + ";" +
                   FormatNumber(126 * size) + ";" + FormatNumber(251 * size) + ";3100;7500\n";
        }
    }
    return csv;
}

// --max-pairs lists the first N pairs of the whole listing and no more,
// while the counts still cover every pair and agree with the pairs' own
// "pass" and "failing"; a listed pair's figures are its verdict worked out
// alone (PairDetail) on the project's inputs.
// The gearbox catalogue shipped beside the examples is read whole, and the
// examples with a reducer find a gearhead for their motors.
TEST(Cli, TheExampleGearboxCatalogueSizesTheExamples) {
    for (const char* project : {"rotarytable.vzt", "rackpinion.vzt", "conveyor.vzt"}) {
        const CliRun run =
            RunBuiltIn({Example(project), "--gearboxes", Example("gearheads.csv"), "--json", "-"});
        ASSERT_EQ(run.status, kExitSucceeded) << project << run.err;
        const std::optional<Json> json = JsonReader(run.out).Read();
        ASSERT_TRUE(json) << project;
        const Json& drivetrains = (*json)["drivetrains"];
        // The number of gearheads in the shipped file; adding a row to it changes this count.
        EXPECT_EQ(drivetrains["catalogue"]["rows"].number, 36) << project;
        EXPECT_TRUE(drivetrains["checked"].boolean) << project;
        EXPECT_GT(drivetrains["passing"].number, 0) << project;
        EXPECT_FALSE(drivetrains["smallest"].items.empty()) << project;
    }
}

TEST(Cli, MaxPairsBoundsTheListWhileTheCountsCoverEveryPair) {
    TempFolder folder;
    const std::string csv = TwelveGearheads();
    folder.Write("gearheads.csv", csv);
    // Runs the project with extra options and hands back the drivetrains member. It returns a
    // value, so it cannot use ASSERT; on unreadable JSON it returns a Null value, which the
    // caller's type check catches.
    const auto drivetrains = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {TableProject(), "--gearboxes", folder.File("gearheads.csv"),
                                              "--json", "-"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const CliRun run = RunBuiltIn(arguments);
        EXPECT_EQ(run.status, kExitSucceeded) << run.err;
        const std::optional<Json> json = JsonReader(run.out).Read();
        return json ? (*json)["drivetrains"] : Json();
    };
    const Json all = drivetrains({});
    ASSERT_EQ(all.type, Json::Object);
    // 90 motors times 12 gearheads. Held as a double because the numbers of the JSON are.
    const double pairs = 90 * 12;
    EXPECT_EQ(all["judged"].number, pairs);
    EXPECT_EQ(all["listed"].number, pairs);
    EXPECT_EQ(all["maxPairs"].number, 100000);
    EXPECT_FALSE(all["truncated"].boolean);
    ASSERT_EQ(all["pairs"].items.size(), 1080u);

    // The counts from the pairs themselves.
    double passing = 0;
    // The failing pairs counted by the name of their failing check. A name that did not occur
    // reads as 0, which is what the JSON must state for it.
    std::map<std::string, double> failing;
    for (const Json& pair : all["pairs"].items) {
        passing += pair["pass"].boolean ? 1 : 0;
        if (!pair["pass"].boolean) {
            ++failing[pair["failing"].text];
        }
    }
    // Wants more than 20 pairs on either side, so that the cuts further down fall inside both
    // groups.
    EXPECT_GT(passing, 20);
    EXPECT_LT(passing, pairs - 20);
    EXPECT_EQ(all["passing"].number, passing);
    double counted = passing;
    ASSERT_EQ(all["failing"].members.size(), 9u);
    for (const auto& [name, count] : all["failing"].members) {
        EXPECT_EQ(count.number, failing[name]) << name;
        counted += count.number;
    }
    // A failing pair is counted under exactly one check, so the passing pairs and the nine counts
    // add up to all pairs. A pair counted twice or not at all would show here.
    EXPECT_EQ(counted, pairs);
    double inSeries = 0;
    for (const Json& series : all["series"].items) {
        inSeries += series["passing"].number;
    }
    EXPECT_EQ(inSeries, passing);

    // Every 7th listed pair against PairDetail on the same inputs.
    test::SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, TableProject()));
    SizingInputs inputs;
    ASSERT_TRUE(h.session.SizingInputsNow(inputs));
    // Points the inputs at the motor list that the session owns, so the harness has to outlive
    // them.
    inputs.motors = &h.session.motors();
    const std::vector<GearboxRow> rows = ReadGearboxCatalogue(csv).rows;
    ASSERT_EQ(rows.size(), 12u);
    // A step of 7 takes 155 of the 1080 pairs and shares no factor with the 12 gearheads.
    for (std::size_t k = 0; k < all["pairs"].items.size(); k += 7) {
        const Json& pair = all["pairs"].items[k];
        SCOPED_TRACE(k);
        const PairVerdict v = PairDetail(inputs, rows, static_cast<std::size_t>(pair["motorRow"].number),
                                         static_cast<std::size_t>(pair["gearbox"].number));
        EXPECT_EQ(pair["pass"].boolean, v.passes);
        ASSERT_TRUE(v.margin.has_value());
        // Exact equality: the JSON must write a number with enough digits for the same double to
        // come back.
        EXPECT_EQ(pair["margin"].number, *v.margin);
        EXPECT_EQ(pair["failing"].text, v.failing ? GearboxCheckName(*v.failing) : "");
        for (int c = 0; c < kGearboxCheckCount; ++c) {
            const Json& check = pair["checks"][GearboxCheckName(static_cast<GearboxCheck>(c))];
            const LimitUse& use = v.checks[static_cast<std::size_t>(c)];
            // A check that was not judged is null in the JSON, so the two must agree about that
            // before the figures are compared.
            ASSERT_EQ(check.type == Json::Object, use.judged) << c;
            if (use.judged) {
                EXPECT_EQ(check["demand"].number, use.demand) << c;
                EXPECT_EQ(check["limit"].number, use.bound) << c;
            }
        }
    }

    // Cut among the passing pairs and among the failing ones: the first N of
    // the whole listing, the same counts.
    for (const double n : {passing / 2, passing + 5}) {
        SCOPED_TRACE(n);
        const Json cut = drivetrains({"--max-pairs", FormatNumber(n)});
        ASSERT_EQ(cut.type, Json::Object);
        EXPECT_EQ(cut["listed"].number, n);
        EXPECT_TRUE(cut["truncated"].boolean);
        EXPECT_EQ(cut["judged"].number, pairs);
        EXPECT_EQ(cut["passing"].number, passing);
        for (const auto& [name, count] : all["failing"].members) {
            EXPECT_EQ(cut["failing"][name].number, count.number) << name;
        }
        ASSERT_EQ(static_cast<double>(cut["pairs"].items.size()), n);
        for (std::size_t k = 0; k < cut["pairs"].items.size(); ++k) {
            const Json& a = cut["pairs"].items[k];
            const Json& b = all["pairs"].items[k];
            // Compared position by position, so the shortened list has to be the beginning of the
            // full one and not just some of its pairs.
            ASSERT_EQ(a["motorRow"].number, b["motorRow"].number) << k;
            ASSERT_EQ(a["gearbox"].number, b["gearbox"].number) << k;
            EXPECT_EQ(a["margin"].number, b["margin"].number) << k;
        }
        // The choice of the smallest pairs must not depend on how many pairs are listed. With none
        // listed at all it is still filled, as the last run shows.
        EXPECT_EQ(cut["smallest"].items.size(), all["smallest"].items.size());
    }
    // None listed: the counts alone.
    const Json none = drivetrains({"--max-pairs", "0"});
    EXPECT_TRUE(none["pairs"].items.empty());
    EXPECT_EQ(none["passing"].number, passing);
    EXPECT_FALSE(none["smallest"].items.empty());
}

// Two gearheads that differ only in n1N, 50 and 50 x (1 + 1e-10) rpm: the
// mean input speed of 41.67 rpm governs both, at margins 1 - 41.67/50 =
// 0.1667 apart by 8e-11, less than single precision tells apart. The
// listing ranks them by their whole margins, the second row first, also
// where the limit cuts between them.
TEST(Cli, PairsTiedToSinglePrecisionAreRankedByTheirWholeMargins) {
    TempFolder folder;
    folder.Write("motor.csv", kTableMotor);
    folder.Write("gearheads.csv", kGearboxHeadings +
                                      "PX070-10 a;PX070;10;0.97;5.7e-05;81;126;251;50;7500\n"
                                      "PX070-10 b;PX070;10;0.97;5.7e-05;81;126;251;50.000000005;7500\n");
    // With 2 both rows are listed and their order shows. With 1 the limit itself has to choose
    // between the two, and the better margin must win there as well.
    for (const char* maxPairs : {"2", "1"}) {
        SCOPED_TRACE(maxPairs);
        const CliRun run = RunBuiltIn({TableProject(), "--catalogue", folder.File("motor.csv"), "--gearboxes",
                                       folder.File("gearheads.csv"), "--max-pairs", maxPairs, "--json", "-"});
        ASSERT_EQ(run.status, kExitSucceeded) << run.err;
        const Json json = *JsonReader(run.out).Read();
        const std::vector<Json>& pairs = json["drivetrains"]["pairs"].items;
        ASSERT_EQ(pairs.size(), std::string(maxPairs) == "2" ? 2u : 1u);
        EXPECT_EQ(pairs[0]["gearbox"].number, 1);
        EXPECT_EQ(pairs[0]["governing"].text, "meanInputSpeed");
        EXPECT_NEAR(pairs[0]["margin"].number, 1 - 2.5 * 60 / 3.6 / 50, 1e-9);
        if (pairs.size() == 2) {
            EXPECT_EQ(pairs[1]["gearbox"].number, 0);
            EXPECT_GT(pairs[0]["margin"].number, pairs[1]["margin"].number);
            // Confirms the premise: rounded to single precision the two margins are equal, so the
            // order above can only come from the full values.
            EXPECT_EQ(static_cast<float>(pairs[0]["margin"].number),
                      static_cast<float>(pairs[1]["margin"].number));
        }
        EXPECT_EQ(json["drivetrains"]["smallest"].items[0]["gearbox"].number, 1);
    }
}

TEST(Cli, AGearboxCatalogueThatCannotBeUsedCalculatesNothing) {
    namespace fs = std::filesystem;
    TempFolder folder;
    // The number format is fine but the figures contradict each other: an acceleration torque of
    // 50 under a nominal torque of 81. It stands in the first data row, which is row 2 counted
    // with the heading.
    folder.Write("bad.csv", kGearboxHeadings + "G;S;10;0.97;5.7e-05;81;50;251;3100;7500\n");
    folder.Write("large.csv", kGearboxHeadings + std::string(4 * 1024 * 1024, '\n'));
    fs::create_directory(folder.File("folder.csv"));
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"bad.csv", "row 2, accelerationOutputTorque: below nominalOutputTorque (50 < 81 N*m)"},
        {"none.csv", "no such file"},
        {"large.csv", "larger than 4 MiB"},
        {"folder.csv", "a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunBuiltIn({Example("rotarytable.vzt"), "--gearboxes", folder.File(c.file),
                                       "--json", folder.File("out.json")});
        EXPECT_EQ(run.status, kExitRefused);
        EXPECT_NE(run.err.find("gearboxes \"" + folder.File(c.file) + "\": " + c.reason), std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(folder.File("out.json")));
    }
    // An output onto the gearbox catalogue read: refused, the file kept.
    folder.Write("mine.csv", kGearboxes);
    const CliRun onto = RunBuiltIn({Example("rotarytable.vzt"), "--gearboxes", folder.File("mine.csv"),
                                    "--json", folder.File("mine.csv")});
    EXPECT_EQ(onto.status, kExitRefused);
    EXPECT_NE(onto.err.find("is the gearbox catalogue file itself"), std::string::npos) << onto.err;
    // The gearbox catalogue is an input of this run, so naming it as the output is refused before
    // it is overwritten.
    EXPECT_EQ(folder.Read("mine.csv"), kGearboxes);
    // The service factor: a number from 1 to 3, and only with gearboxes.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{Example("rotarytable.vzt"), "--shock-factor", "1.2"},
          std::vector<std::string>{Example("rotarytable.vzt"), "--gearboxes", folder.File("mine.csv"),
                                   "--shock-factor", "0.9"},
          std::vector<std::string>{Example("rotarytable.vzt"), "--gearboxes", folder.File("mine.csv"),
                                   "--shock-factor", "x"},
          std::vector<std::string>{Example("rotarytable.vzt"), "--gearboxes", folder.File("mine.csv"),
                                   "--gearboxes", folder.File("mine.csv")},
          // The pairs listed: a whole number of 0 or more, and only with gearboxes.
          std::vector<std::string>{Example("rotarytable.vzt"), "--max-pairs", "10"},
          std::vector<std::string>{Example("rotarytable.vzt"), "--gearboxes", folder.File("mine.csv"),
                                   "--max-pairs", "-1"},
          std::vector<std::string>{Example("rotarytable.vzt"), "--gearboxes", folder.File("mine.csv"),
                                   "--max-pairs", "1e3"}}) {
        // Covers an option without its gearboxes, a value outside the range, a text that is no
        // number and a repeated option. "1e3" is refused although it equals 1000, since the number
        // of pairs is to be written as plain digits.
        EXPECT_EQ(RunBuiltIn(arguments).status, kExitRefused) << arguments[2];
    }
}

TEST(Cli, TheGearboxTemplateIsWrittenAloneOrBesideARun) {
    TempFolder folder;
    const CliRun alone = RunWith({"--export-gearbox-template", "-"});
    ASSERT_EQ(alone.status, kExitSucceeded) << alone.err;
    // The line break is taken off the heading because the template goes on with the optional
    // columns in the same line.
    EXPECT_TRUE(alone.out.starts_with(kGearboxHeadings.substr(0, kGearboxHeadings.size() - 1) +
                                      ";noLoadTorque [N*m];"))
        << alone.out;
    // The sample row starts with "#", so it shows the format as a comment and not as a gearhead of
    // the file.
    EXPECT_NE(alone.out.find("\n# PX070-10;PX070;10;"), std::string::npos) << alone.out;
    // Beside the motor template and a project's run.
    const CliRun both =
        RunBuiltIn({Example("rotarytable.vzt"), "--export-gearbox-template", folder.File("gearboxes.csv"),
                    "--export-catalogue", folder.File("motors.csv")});
    ASSERT_EQ(both.status, kExitSucceeded) << both.err;
    // The file written beside a run must equal the text that the option gives on its own, whatever
    // project is being calculated.
    EXPECT_EQ(folder.Read("gearboxes.csv"), alone.out);
    EXPECT_FALSE(folder.Read("motors.csv").empty());
}

}  // namespace
}  // namespace harvel
