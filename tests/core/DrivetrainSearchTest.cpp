// The motor x gearbox search on the sweep engine: its ranking per drive
// series and smallest pair on a small hand-made catalogue, and the same
// verdict for every pair as the plain loop over CheckPair, whatever the
// blocks and threads.

#include "engine/DrivetrainSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SessionHarness.h"
#include "files/SessionFiles.h"

namespace harvel {
namespace {

std::string TestData(const char* name) {
    return (std::filesystem::path(HARVEL_TEST_DATA_DIR) / name).string();
}

// The rotary table's gearhead: i = 10, J1 = 0.57 kg*cm^2, eta 0.97, T2N
// 81, T2B 126, T2Not 251 N*m, n1N 3100, n1max 7500 rpm. On the table of
// gearhead-rotarytable.vzt (90 degrees in 0.3 s, 3.6 s a cycle) it sees a
// top input speed of 750 rpm, a mean input speed of 2.5 turns in 3.6 s =
// 41.67 rpm and a cube-mean output torque of 62.5 N*m, which governs a
// 1.5 kW motor with J 12 kg*cm^2 at a margin of 1 - 62.5/81 = 0.228.
GearboxRow TableGearhead(const char* model) {
    GearboxRow g;
    g.model = model;
    g.series = "PX";
    g.ratio = 10;
    g.efficiency = 0.97;
    g.inputInertia = 0.57e-4;
    g.T2N = 81;
    g.T2B = 126;
    g.T2Not = 251;
    g.n1N = 3100;
    g.n1max = 7500;
    return g;
}

struct Table {
    test::SessionHarness h;
    SizingInputs inputs;
    std::vector<GearboxRow> gearboxes;

    explicit Table(const std::string& motors) {
        EXPECT_TRUE(OpenProjectFile(h.session, TestData("gearhead-rotarytable.vzt")));
        if (!motors.empty()) {
            EXPECT_TRUE(h.session.UseCatalogueFile(motors, "motors.csv").empty());
        }
        EXPECT_TRUE(h.session.SizingInputsNow(inputs));
    }
};

TEST(DrivetrainSearch, RanksEachSeriesByPowerThenSizeThenMarginAndNamesWhatFails) {
    // Two series; N15 is M15 under another drive. M01's rotor (0.1 kg*cm^2)
    // is far too light for the table: JL/JM = 1006 against 15.
    Table t(
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
        "M20;MX;2000;0.0012;6.37;19;20;50;3000\n"
        "M15;MX;1500;0.0012;4.77;14;20;50;3000\n"
        "N15;NX;1500;0.0012;4.77;14;20;50;3000\n"
        "M01;MX;100;0.00001;0.32;0.95;20;50;3000\n");
    // 0: the same size with n1N 50: the mean input speed leaves 1 - 41.67/50
    //    = 0.167, less than the cube-mean torque's 0.228, so it ranks after 1;
    // 1: the table's gearhead; 2: the next size (T2N 160), ranked after both;
    // 3: too slow for the move (n1max 700 < 750 rpm): fails first on the input speed.
    GearboxRow tight = TableGearhead("PX070-10 n1N 50");
    tight.n1N = 50;
    GearboxRow large = TableGearhead("PX090-10");
    large.T2N = 160;
    large.T2B = 250;
    large.T2Not = 500;
    GearboxRow slow = TableGearhead("PX070-10 slow");
    slow.n1max = 700;
    t.gearboxes = {tight, TableGearhead("PX070-10"), large, slow};

    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        const DrivetrainRanking r = RankDrivetrains(t.inputs, t.gearboxes, {}, threads, 1);
        ASSERT_TRUE(r.load.valid) << r.load.why;
        ASSERT_EQ(r.series.size(), 2u);
        EXPECT_EQ(r.series[0].drive, "MX");
        EXPECT_EQ(r.series[1].drive, "NX");
        const std::vector<std::pair<int, int>> mx = {{1, 1}, {1, 0}, {1, 2}, {0, 1}, {0, 0}, {0, 2}};
        const std::vector<std::pair<int, int>> nx = {{2, 1}, {2, 0}, {2, 2}};
        for (std::size_t s = 0; s < 2; ++s) {
            const std::vector<std::pair<int, int>>& expected = s == 0 ? mx : nx;
            ASSERT_EQ(r.series[s].count, expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const RankedPair& pair = r.begin(s)[k];
                EXPECT_EQ(pair.motorRow, expected[k].first) << s << " " << k;
                EXPECT_EQ(pair.gearboxRow, expected[k].second) << s << " " << k;
                EXPECT_TRUE(r.Passes(pair.motorRow, pair.gearboxRow));
            }
        }
        EXPECT_NEAR(r.begin(0)[0].margin, 1 - 62.5 / 81, 1e-3);
        EXPECT_NEAR(r.begin(0)[1].margin, 1 - 2.5 * 60 / 3.6 / 50, 1e-6);
        EXPECT_EQ(r.Governing(1, 1), GearboxCheck::MeanOutputTorque);
        EXPECT_EQ(r.Governing(1, 0), GearboxCheck::MeanInputSpeed);
        ASSERT_EQ(r.smallest.size(), 2u);
        EXPECT_EQ(r.smallest[0].drive, "MX");
        EXPECT_EQ(std::pair(r.smallest[0].motorRow, r.smallest[0].gearboxRow), std::pair(1, 1));
        EXPECT_EQ(r.smallest[1].drive, "NX");
        EXPECT_EQ(std::pair(r.smallest[1].motorRow, r.smallest[1].gearboxRow), std::pair(2, 1));
        for (std::size_t m = 0; m < 4; ++m) {
            EXPECT_FALSE(r.Passes(m, 3));
            EXPECT_EQ(r.Failing(m, 3), GearboxCheck::InputSpeed) << m;
        }
        for (std::size_t g = 0; g < 3; ++g) {
            EXPECT_EQ(r.Failing(3, g), GearboxCheck::InertiaRatio) << g;
            EXPECT_FALSE(r.Failing(1, g).has_value()) << g;
        }
        // A pair's detail is its verdict worked out again.
        const PairVerdict detail = PairDetail(t.inputs, t.gearboxes, 1, 1);
        EXPECT_TRUE(detail.passes);
        EXPECT_EQ(detail.governing, GearboxCheck::MeanOutputTorque);
        EXPECT_FLOAT_EQ(static_cast<float>(*detail.margin), r.begin(0)[0].margin);
    }
}

// The built-in catalogue on the table with twelve gearheads, some sharing a
// gearhead point: every pair as the plain loop over CheckPair judges it, the
// same ranking and the same smallest pairs, on one block and one thread and
// on blocks of 7 motors over three threads.
std::vector<GearboxRow> TwelveGearheads() {
    std::vector<GearboxRow> gearboxes;
    for (double ratio : {3.0, 5.0, 10.0, 20.0}) {
        for (double size : {0.5, 1.0, 2.0}) {
            GearboxRow g = TableGearhead("G");
            g.model = "G" + std::to_string(static_cast<int>(ratio)) + "x" + std::to_string(size);
            g.ratio = ratio;
            g.T2N *= size;
            g.T2B *= size;
            g.T2Not *= size;
            g.inputInertia = ratio == 20 ? 0.57e-4 : 0.57e-4 * size;  // the 20:1 ones share a point
            gearboxes.push_back(g);
        }
    }
    return gearboxes;
}

TEST(DrivetrainSearch, AgreesWithThePlainLoopOverEveryPair) {
    Table t("");
    t.gearboxes = TwelveGearheads();
    const DrivetrainSearch plain = SearchDrivetrains(t.inputs, t.gearboxes);
    ASSERT_TRUE(plain.load.valid);
    std::vector<std::pair<int, int>> passing;
    for (const DrivetrainPair& pair : plain.pairs) {
        if (pair.verdict.passes) {
            passing.emplace_back(pair.motorRow, pair.gearboxRow);
        }
    }
    ASSERT_GT(passing.size(), 10u);
    ASSERT_LT(passing.size(), plain.pairs.size());
    for (const auto& [threads, block] : {std::pair{1, std::size_t{1000}}, std::pair{3, std::size_t{7}}}) {
        SCOPED_TRACE(threads);
        const DrivetrainRanking r = RankDrivetrains(t.inputs, t.gearboxes, {}, threads, block);
        for (const DrivetrainPair& pair : plain.pairs) {
            const auto m = static_cast<std::size_t>(pair.motorRow);
            const auto g = static_cast<std::size_t>(pair.gearboxRow);
            ASSERT_EQ(r.Passes(m, g), pair.verdict.passes) << m << " " << g;
            if (pair.verdict.passes) {
                EXPECT_EQ(r.Governing(m, g), pair.verdict.governing) << m << " " << g;
            } else {
                EXPECT_EQ(r.Failing(m, g), pair.verdict.failing) << m << " " << g;
            }
        }
        // The plain loop ranks series by series too.
        std::vector<std::pair<int, int>> ranked;
        for (std::size_t s = 0; s < r.series.size(); ++s) {
            for (const RankedPair* p = r.begin(s); p != r.end(s); ++p) {
                ranked.emplace_back(p->motorRow, p->gearboxRow);
            }
        }
        EXPECT_EQ(ranked, passing);
        ASSERT_EQ(r.smallest.size(), plain.smallest.size());
        for (std::size_t s = 0; s < r.smallest.size(); ++s) {
            EXPECT_EQ(r.smallest[s].drive, plain.smallest[s].drive);
            EXPECT_EQ(r.smallest[s].motorRow, plain.smallest[s].motorRow);
            EXPECT_EQ(r.smallest[s].gearboxRow, plain.smallest[s].gearboxRow);
        }
    }
}

void ExpectSameUse(const LimitUse& a, const LimitUse& b) {
    EXPECT_EQ(a.judged, b.judged);
    EXPECT_EQ(a.rated, b.rated);
    EXPECT_EQ(a.estimated, b.estimated);
    // Bit for bit: the same arithmetic on the same figures (NaN equal to NaN).
    EXPECT_TRUE(a.demand == b.demand || (std::isnan(a.demand) && std::isnan(b.demand)));
    EXPECT_TRUE(a.bound == b.bound || (std::isnan(a.bound) && std::isnan(b.bound)));
}

// The verdicts of many pairs at once, in the order asked (some pairs twice,
// several sharing a gearhead point, one out of range), each the same as
// PairDetail's for that pair alone.
TEST(DrivetrainSearch, PairDetailsOfManyPairsAreEachPairsDetail) {
    Table t("");
    t.gearboxes = TwelveGearheads();
    std::vector<PairRows> pairs;
    const std::size_t motors = t.inputs.motors->size();
    for (std::size_t m = motors; m-- > 0;) {
        for (std::size_t g = 0; g < t.gearboxes.size(); g += (m % 3) + 1) {
            pairs.push_back({m, g});
        }
    }
    pairs.push_back(pairs.front());
    pairs.push_back({motors, 0});
    const DrivetrainOptions options{.shockFactor = 1.4, .cyclesPerHourLimit = 500};
    const std::vector<PairVerdict> many = PairDetails(t.inputs, t.gearboxes, pairs, options);
    ASSERT_EQ(many.size(), pairs.size());
    int passing = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        SCOPED_TRACE(std::to_string(pairs[k].motor) + " " + std::to_string(pairs[k].gearbox));
        const PairVerdict one = PairDetail(t.inputs, t.gearboxes, pairs[k].motor, pairs[k].gearbox, options);
        const PairVerdict& v = many[k];
        passing += v.passes ? 1 : 0;
        EXPECT_EQ(v.passes, one.passes);
        EXPECT_EQ(v.motorPasses, one.motorPasses);
        EXPECT_EQ(v.margin, one.margin);
        EXPECT_EQ(v.governing, one.governing);
        EXPECT_EQ(v.failing, one.failing);
        EXPECT_EQ(v.motorLimit, one.motorLimit);
        EXPECT_EQ(v.currentLimits.peak, one.currentLimits.peak);
        EXPECT_EQ(v.currentLimits.rated, one.currentLimits.rated);
        for (std::size_t c = 0; c < v.checks.size(); ++c) {
            ExpectSameUse(v.checks[c], one.checks[c]);
        }
    }
    // Both kinds of pair are among them; the one out of range says nothing.
    EXPECT_GT(passing, 10);
    EXPECT_LT(passing, static_cast<int>(pairs.size()) - 10);
    EXPECT_FALSE(many.back().passes);
    EXPECT_FALSE(many.back().margin.has_value());
    EXPECT_FALSE(many.back().failing.has_value());
}

TEST(DrivetrainSearch, NothingToSearchGivesNoPairs) {
    Table t("");
    const DrivetrainRanking none = RankDrivetrains(t.inputs, {});
    EXPECT_TRUE(none.passing.empty());
    EXPECT_TRUE(none.smallest.empty());
    EXPECT_FALSE(none.Passes(0, 0));
    EXPECT_FALSE(none.Failing(0, 0).has_value());
}

}  // namespace
}  // namespace harvel
