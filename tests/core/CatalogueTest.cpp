// Walks the documented catalogue tables (tests/data/*.md, kept as written in
// the design documents) against what the program builds.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"

using namespace harvel;

namespace {

// Compares three Markdown tables cell by cell with the parameter, inertia and motor catalogues,
// then tests lookups, per-mechanism lists, unit switching and the run reset. ReadTable turns a
// file into rows of trimmed cells; Unquote and MaskOf turn single cells into the text or bit mask
// to compare. Row i is paired with item i, so the table tests assert the row count before
// indexing. Each test builds its own catalogue, so a test that changes a motor leaves the others
// unaffected.
std::vector<std::vector<std::string>> ReadTable(const std::string& file) {
    // Not fatal, since ASSERT_TRUE cannot be used in a function that returns a value. An unopened
    // file yields no rows, and the caller's size assertion then ends the test.
    std::ifstream in(std::string(HARVEL_TEST_DATA_DIR) + "/" + file);
    EXPECT_TRUE(in) << file;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Any line starting with a bar counts as data. A header or separator row written that way
        // would shift the indices and break the row count.
        if (line.empty() || line[0] != '|') {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading bar avoids an empty first cell. The closing bar adds none either,
        // as getline finds nothing after it: "| 3 | `V` |" gives "3" and "`V`".
        std::stringstream ss(line.substr(1));
        std::string cell;
        while (std::getline(ss, cell, '|')) {
            const size_t a = cell.find_first_not_of(' ');
            const size_t b = cell.find_last_not_of(' ');
            // A cell of blanks gives npos and becomes "", so columns keep their positions.
            // Otherwise " V " has a = b = 1 and yields one character.
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

// "`ΔS`" -> "ΔS", "\"[mm][cm]\"" -> "[mm][cm]" (inner blanks kept).
std::string Unquote(const std::string& s) {
    // The length test keeps size() - 2 from wrapping below zero on a lone mark. A quoted empty
    // cell, \"\", comes out as an empty string.
    if (s.size() >= 2 && (s.front() == '`' || s.front() == '"')) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// "-" none, "1-7" all, "1,2,3,7" a list.
int16_t MaskOf(const std::string& s) {
    if (s == "-") {
        return 0;
    }
    if (s == "1-7") {
        // Bits 1 to 7 set, bit 0 clear: 2 + 4 + 8 + 16 + 32 + 64 + 128 = 254.
        return 254;
    }
    int mask = 0;
    std::stringstream ss(s);
    std::string n;
    while (std::getline(ss, n, ',')) {
        // Number n sets bit n, so "1,2,3,7" gives 2 + 4 + 8 + 128 = 142. A repeated number changes
        // nothing.
        mask |= 1 << std::stoi(n);
    }
    return static_cast<int16_t>(mask);
}

}  // namespace

// Column 3 is not compared. SCOPED_TRACE adds the abbreviation to failure messages, since the
// assertions sit in a loop.
TEST(Catalogue, EveryParameterItemAsDocumented) {
    const auto rows = ReadTable("parameter_catalogue.md");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kParameterCount));
    const ParameterItems items = MakeParameterCatalogue();
    for (int i = 0; i < kParameterCount; ++i) {
        const auto& r = rows[i];
        const CSIZEITEM& item = items[i];
        SCOPED_TRACE(r[1]);
        EXPECT_EQ(std::stoi(r[0]), i);
        EXPECT_EQ(item.nIdx, i);
        EXPECT_EQ(item.Abbr, Unquote(r[1]));
        EXPECT_EQ(item.Name, Unquote(r[2]));
        EXPECT_EQ(item.asUnit_SI, Unquote(r[4]));
        EXPECT_EQ(item.asUnit_MI, Unquote(r[5]));
        // A new item starts in SI: the displayed unit is the SI one and nUnitType is 1.
        EXPECT_EQ(item.asUnit, item.asUnit_SI);
        if (item.Abbr == "ρ") {
            // The documented 0.02266 is osmium in kg/cm^3; the default is steel.
            EXPECT_EQ(item.dDefV, 7870);
        } else if (item.Abbr == "tR") {
            // The quotient and its decimal form must be the same double, as EXPECT_EQ allows no
            // tolerance. The table's cell is not read for this item.
            EXPECT_EQ(item.dDefV, 0.3 / 7);
            EXPECT_EQ(item.dDefV, 0.04285714285714286);
        } else {
            EXPECT_EQ(item.dDefV, std::stod(r[6]));
        }
        EXPECT_EQ(item.dV, item.dDefV);
        EXPECT_EQ(item.dV_U, item.dDefV);
        EXPECT_EQ(item.dV_O, 0);
        EXPECT_EQ(item.FModel, MaskOf(r[7]));
        // Column 7 lists the mechanisms an item is an input of, column 8 those it is a result of;
        // both use the notation MaskOf reads.
        EXPECT_EQ(item.FRltFlg, MaskOf(r[8]));
        EXPECT_EQ(item.FModel2, 0);
        EXPECT_EQ(item.FModelM, 0);
        EXPECT_EQ(item.iErCode, 0);
        EXPECT_EQ(item.nUnitType, 1);
        // Looking up each abbreviation must lead back to its own index, so two items cannot share
        // one.
        EXPECT_EQ(FindItemByAbbr(items, item.Abbr), i);
    }
    EXPECT_EQ(FindItemByAbbr(items, "XYZ"), -1);
    EXPECT_EQ(FindItemByAbbr(items, "pb"), -1);  // exact comparison
}

TEST(Catalogue, InputsAndResultsPerMechanism) {
    const ParameterItems items = MakeParameterCatalogue();
    // Collects abbreviations in catalogue order, so the expected lists below fix the order as well
    // as the content. Mechanisms count from 0 here, while the table's masks count from 1.
    auto listOf = [&](int mech, bool inputs) {
        std::vector<std::string> out;
        for (const CSIZEITEM& item : items) {
            if (inputs ? item.IsInputOf(mech) : item.IsResultOf(mech)) {
                out.push_back(item.Abbr);
            }
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(listOf(0, true), (V{"1/RN", "V", "S", "F", "ρ", "μ", "η", "tA", "tD", "tS", "ML", "MT", "PB",
                                  "LB", "DB", "JR", "JC", "JS", "JK"}));
    EXPECT_EQ(listOf(0, false), (V{"ΔS", "ΔP", "NV", "tE", "tR", "tM", "tP", "JF", "JB", "JL", "TL"}));
    // The jerk limitation, added last, is an input of every mechanism.
    EXPECT_EQ(listOf(2, true).size(), 17u);
    EXPECT_EQ(listOf(3, true).size(), 21u);
    for (int mech = 0; mech < 7; ++mech) {
        EXPECT_EQ(listOf(mech, true).back(), "JK");
    }
    EXPECT_EQ(listOf(6, false), (V{"ΔS", "ΔP", "NV", "tE", "tR", "tM", "tP", "JF", "JB", "JL", "JG", "TF",
                                   "TW", "TUP", "TDN"}));
    for (const CSIZEITEM& item : items) {
        // The two masks may not share a bit: an item can be an input of one mechanism and a result
        // of another, but not both for the same one.
        EXPECT_EQ(item.FModel & item.FRltFlg, 0) << item.Abbr;
    }
}

TEST(Catalogue, EveryInertiaItemAsDocumented) {
    const auto rows = ReadTable("inertia_items.md");
    ASSERT_EQ(rows.size(), 15u);
    const InertiaItems items = MakeInertiaItems();
    // rows[i] is unchecked, so kInertiaItemCount must stay within the 15 rows asserted above.
    for (int i = 0; i < kInertiaItemCount; ++i) {
        const auto& r = rows[i];
        const CSIZEITEM& item = items[i];
        SCOPED_TRACE(r[1]);
        EXPECT_EQ(item.nIdx, i);
        EXPECT_EQ(item.Abbr, Unquote(r[1]));
        // For these three items the expected name is written here instead of coming from column 2;
        // their other columns are still compared with the table.
        if (item.Abbr == "G2") {
            EXPECT_EQ(item.Name, "負載齒輪齒數");  // load gear teeth
        } else if (item.Abbr == "R0" || item.Abbr == "RI") {
            // The formulas take them as radii; the names say so.
            EXPECT_EQ(item.Name, item.Abbr == "R0" ? "外半徑" : "內半徑");
        } else {
            EXPECT_EQ(item.Name, Unquote(r[2]));
        }
        EXPECT_EQ(item.asUnit, Unquote(r[4]));
        EXPECT_EQ(item.dV, std::stod(r[5]));
        EXPECT_EQ(item.dDefV, std::stod(r[5]));
        // The flag columns of this table hold plain integers, so they go through stoi and not
        // MaskOf.
        EXPECT_EQ(item.FModel, std::stoi(r[6]));
        EXPECT_EQ(item.FModel2, std::stoi(r[7]));
        EXPECT_EQ(item.FModelM, std::stoi(r[8]));
        EXPECT_EQ(item.FRltFlg, std::stoi(r[9]));
        // Unlike parameter items, these start with a unit in asUnit alone, no SI/MI pair, and unit
        // type 0.
        EXPECT_TRUE(item.asUnit_SI.empty());
        EXPECT_TRUE(item.asUnit_MI.empty());
        EXPECT_TRUE(item.asNowUnit.empty());
        EXPECT_EQ(item.dV_U, 0);
        EXPECT_EQ(item.nUnitType, 0);
    }
}

TEST(Catalogue, EveryMotorRowAsDocumented) {
    const auto rows = ReadTable("motor_catalogue.md");
    ASSERT_EQ(rows.size(), 90u);
    const MotorCatalogue motors = MakeMotorCatalogue();
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        const auto& r = rows[i];
        const CMOTORSPC& m = motors[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::stoi(r[0]), i);
        EXPECT_EQ(m.asModel, Unquote(r[1]));
        EXPECT_EQ(m.asDrive, Unquote(r[2]));
        EXPECT_EQ(m.nWatt, std::stoi(r[3]));
        EXPECT_EQ(m.dJM, std::stod(r[4]));
        EXPECT_EQ(m.dJM_SI, std::stod(r[4]));
        // The table gives SI figures; the MI ones are derived by division. EXPECT_DOUBLE_EQ leaves
        // room for a few units in the last place, because the conversion may round in a different
        // order.
        EXPECT_DOUBLE_EQ(m.dJM_MI, std::stod(r[4]) / (0.45359237 * 0.3048 * 0.3048));
        EXPECT_EQ(m.dTtyp_SI, std::stod(r[5]));
        EXPECT_DOUBLE_EQ(m.dTtyp_MI, std::stod(r[5]) / (4.4482216152605 * 0.3048));
        EXPECT_EQ(m.dTmax_SI, std::stod(r[6]));
        EXPECT_DOUBLE_EQ(m.dTmax_MI, std::stod(r[6]) / (4.4482216152605 * 0.3048));
        EXPECT_EQ(m.dEP, std::stod(r[7]));
        EXPECT_EQ(m.dPbr, std::stod(r[8]));
        EXPECT_EQ(m.dNmax, std::stod(r[9]));
        // State before any run: ResetForRun later turns nPass to 1.
        EXPECT_EQ(m.nPass, 0);
        EXPECT_FALSE(m.bNeedRes);
        EXPECT_EQ(m.nUnitType, 1);
        EXPECT_EQ(m.asUnit, "[N.m]");
        EXPECT_EQ(m.asNowUnit, "(N.m)");
    }
    // Series blocks.
    EXPECT_EQ(motors[10].asDrive, "Kelvo-R");
    // Index 11 directly follows 10, so this pair fixes where one series ends and the next begins.
    EXPECT_EQ(motors[11].asDrive, "Kelvo-RT");
    EXPECT_EQ(motors[42].asDrive, "Kelvo-R+");
    EXPECT_EQ(motors[89].asDrive, "Kelvo-T5");
}

TEST(Catalogue, MotorSwitchesUnitSystemAndBack) {
    MotorCatalogue motors = MakeMotorCatalogue();
    CMOTORSPC& m = motors[0];
    m.SetUnitType(UnitSystem::MI);
    // 1 lb*ft^2 = 0.45359237 kg x 0.3048^2 m^2, 1 lbf.ft = 4.4482216152605 N x 0.3048 m.
    EXPECT_DOUBLE_EQ(m.dJM, 0.000003 / (0.45359237 * 0.3048 * 0.3048));
    EXPECT_DOUBLE_EQ(m.dTtyp, 0.318 / (4.4482216152605 * 0.3048));
    EXPECT_DOUBLE_EQ(m.dTmax, 0.95 / (4.4482216152605 * 0.3048));
    EXPECT_EQ(m.asUnit, "[lb.ft]");
    EXPECT_EQ(m.asNowUnit, "(lb.ft)");
    m.SetUnitType(UnitSystem::SI);
    // Exact comparison: going back to SI must restore the original figures bit for bit, which
    // multiplying the MI values back could miss by rounding.
    EXPECT_EQ(m.dJM, 0.000003);
    EXPECT_EQ(m.dTtyp, 0.318);
    EXPECT_EQ(m.dTmax, 0.95);
    EXPECT_EQ(m.asNowUnit, "(N.m)");
    m.SetUnitType(static_cast<UnitSystem>(3));  // a number that names no system
    EXPECT_EQ(m.asUnit, "");
    EXPECT_EQ(m.asNowUnit, "");
    EXPECT_EQ(m.dTtyp, 0.318);  // values stay under an unknown system
}

TEST(Catalogue, RunResetKeepsOtherResults) {
    MotorCatalogue motors = MakeMotorCatalogue();
    // A result set before the reset shows that ResetForRun marks the motor without clearing what
    // is stored in it.
    motors[11].dTrms = 1.5;
    motors[11].ResetForRun();
    EXPECT_EQ(motors[11].nPass, 1);
    EXPECT_EQ(motors[11].dTrms, 1.5);
    // The same model under another series is an independent record.
    EXPECT_EQ(motors[11].asModel, motors[27].asModel);
    // Resetting row 11 must not reach row 27, although both carry the same model name; a model
    // name alone therefore does not identify a motor.
    EXPECT_EQ(motors[27].nPass, 0);
    EXPECT_NE(motors[11].dEP, motors[27].dEP);
}
