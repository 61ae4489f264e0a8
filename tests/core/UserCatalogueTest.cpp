// Sizing against a catalogue of the user's own: its motors alone in the
// table, the screening and the matches (series from its drive column), a
// refused file that changes nothing, and catalogues larger than the
// built-in one.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SessionHarness.h"
#include "engine/Evaluation.h"
#include "engine/RatioExplorer.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"

namespace harvel {
namespace {

using test::Example;
using test::SessionHarness;

// Seven motors in three series. On the ball screw example the 400 W to
// 1000 W motors pass and the 100 W one does not; Alpha then has
// four passing motors (three are listed), and "Kelvo-R+" is the large
// series, offered only beside a match of 2 kW or more (none here).
constexpr std::string_view kMine =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "A-100;Alpha;100;0.000003;0.318;0.95;3;30;5000\n"
    "A-400;Alpha;400;0.000034;1.27;3.82;8;30;5000\n"
    "A-750;Alpha;750;0.000108;2.39;7.16;14;30;5000\n"
    "A-1000;Alpha;1000;0.00026;3.3;9.9;18;30;5000\n"
    "A-1001;Alpha;1000;0.00026;3.3;9.9;18;30;5000\n"
    "P-750;Kelvo-R+;750;0.000108;2.39;7.16;14;30;5000\n"
    "B-750;Beta;750;0.000113;2.39;7.16;14;0;5000\n";
// sha256sum of the bytes above.
constexpr std::string_view kMineSha256 = "7674bf3c510a250c1cbe734e55f9c488170cabe9d47299535f3c5fc8eb6dcb43";

struct Heard : SessionObserver {
    Changes changes = Changed::None;
    void SessionChanged(Changes c) override { changes |= c; }
};

struct BallScrew : SessionHarness {
    BallScrew() { EXPECT_TRUE(OpenProjectFile(session, Example("ballscrew.vzt"))); }
};

std::vector<std::vector<std::string>> Cells(const TextGrid& grid) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.ColCount(); ++c) {
            rows.back().push_back(grid.Cell(c, r));
        }
    }
    return rows;
}

TEST(UserCatalogue, SizesAgainstItsOwnMotorsWithTheSeriesOfItsDriveColumn) {
    BallScrew h;
    SizingSession& s = h.session;
    Heard heard;
    s.SetObserver(&heard);
    ASSERT_TRUE(s.UseCatalogueFile(kMine, "mine.csv", "/somewhere/mine.csv").empty());
    s.SetObserver(nullptr);
    EXPECT_NE(heard.changes & Changed::Catalogue, 0u);
    EXPECT_NE(heard.changes & Changed::MotorTable, 0u);
    EXPECT_FALSE(s.builtInCatalogue());
    EXPECT_EQ(s.catalogueName(), "mine.csv");
    EXPECT_EQ(s.cataloguePath(), "/somewhere/mine.csv");
    EXPECT_EQ(s.catalogueSha256(), kMineSha256);
    ASSERT_EQ(s.MotorCount(), 7);
    ASSERT_EQ(s.sgMotor().RowCount(), 8);
    EXPECT_EQ(s.sgMotor().Cell(0, 7), "Beta");
    EXPECT_EQ(s.sgMotor().Cell(1, 7), "B-750");

    ASSERT_TRUE(s.bbCalculateClick());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Alpha", "A-400"}, {"Alpha", "A-750"}, {"Alpha", "A-1000"}, {"Beta", "B-750"}};
    const std::vector<int> expectedRows = {1, 2, 3, 6};
    ASSERT_EQ(s.sgMotorRlt().RowCount(), 5);
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(s.sgMotorRlt().Cell(0, r), expected[r - 1].first);
        EXPECT_EQ(s.sgMotorRlt().Cell(1, r), expected[r - 1].second);
        EXPECT_EQ(s.MatchMotorRow(r), expectedRows[r - 1]);
    }
    EXPECT_EQ(s.motors()[0].nPass, 0);  // too weak
    EXPECT_EQ(s.motors()[4].nPass, 1);  // passes, but Alpha has its three
    EXPECT_EQ(s.motors()[5].nPass, 1);  // passes, but the large series waits for 2 kW

    // The detail and the utilisation are those of the catalogue's motors.
    ASSERT_TRUE(s.OpenMatchDetail(4));
    EXPECT_EQ(s.detailMotor(), 6);
    EXPECT_EQ(s.meSingleRlt().front(), "B-750");
    ASSERT_EQ(s.utilisation().size(), 7u);
    ASSERT_NE(s.MatchUtilisation(4), nullptr);
    EXPECT_TRUE(s.MatchUtilisation(4)->SmallestMargin().has_value());
    EXPECT_TRUE(s.MotorDetail(7).empty());
}

TEST(UserCatalogue, ARefusedFileChangesNothing) {
    BallScrew h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    const auto matches = Cells(s.sgMotorRlt());
    const auto table = Cells(s.sgMotor());
    const std::string status = s.statusText();
    const std::vector<std::string> memo = s.moRlt();

    // Row 3 has its peak torque below the rated one; row 4 repeats a model
    // of its series. Every row before is good, none may be taken.
    const std::string bad = std::string(kMine.substr(0, kMine.find('\n') + 1)) +
                            "A-400;Alpha;400;0.000034;1.27;3.82;8;30;5000\n"
                            "A-750;Alpha;750;0.000108;2.39;1.5;14;30;5000\n"
                            "A-400;Alpha;400;0.000034;1.27;3.82;8;30;5000\n";
    Heard heard;
    s.SetObserver(&heard);
    const std::vector<std::string> errors = s.UseCatalogueFile(bad, "bad.csv", "/somewhere/bad.csv");
    s.SetObserver(nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("row 3, maxTorque:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("row 4, model:", 0), 0u) << errors[1];

    EXPECT_EQ(heard.changes, Changed::None);
    EXPECT_TRUE(s.builtInCatalogue());
    EXPECT_EQ(s.catalogueName(), "built-in");
    EXPECT_EQ(s.catalogueSha256(), BuiltInCatalogueSha256());
    EXPECT_EQ(s.MotorCount(), kBuiltInMotorCount);
    EXPECT_EQ(s.resultState(), ResultState::Current);
    EXPECT_EQ(Cells(s.sgMotorRlt()), matches);
    EXPECT_EQ(Cells(s.sgMotor()), table);
    EXPECT_EQ(s.statusText(), status);
    EXPECT_EQ(s.moRlt(), memo);
}

TEST(UserCatalogue, AnotherCatalogueClearsTheResultsOfTheOneBefore) {
    BallScrew h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    ASSERT_TRUE(s.OpenMatchDetail(1));
    ASSERT_TRUE(s.UseCatalogueFile(kMine, "mine.csv").empty());
    EXPECT_EQ(s.resultState(), ResultState::None);
    EXPECT_EQ(s.sgMotorRlt().RowCount(), 1);
    EXPECT_EQ(s.MatchMotorRow(1), -1);
    EXPECT_EQ(s.detailMotor(), -1);
    EXPECT_TRUE(s.moRlt().empty());
    EXPECT_TRUE(s.statusText().empty());
    EXPECT_TRUE(s.MotorDetail(0).empty());
    EXPECT_FALSE(s.Utilisation(0).SmallestMargin().has_value());
    // The motor table shows the new motors with no figures of a run.
    for (int r = 1; r < s.sgMotor().RowCount(); ++r) {
        EXPECT_EQ(s.sgMotor().Cell(8, r), "") << r;
    }

    ASSERT_TRUE(s.bbCalculateClick());
    s.UseBuiltInCatalogue();
    EXPECT_TRUE(s.builtInCatalogue());
    EXPECT_EQ(s.MotorCount(), kBuiltInMotorCount);
    EXPECT_EQ(s.sgMotor().RowCount(), kBuiltInMotorCount + 1);
    EXPECT_EQ(s.resultState(), ResultState::None);
    EXPECT_EQ(s.sgMotorRlt().RowCount(), 1);
}

// The ratio explorer judges the catalogue's motors, whether it evaluates
// numerically or calculates in a session of its own.
TEST(UserCatalogue, TheRatioExplorerJudgesTheCataloguesMotors) {
    BallScrew h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.UseCatalogueFile(kMine, "mine.csv").empty());
    ASSERT_TRUE(s.bbCalculateClick());
    const RatioOracle numeric = NumericOracle(s);
    const RatioOracle calculate = CalculateOracle(s);
    ASSERT_TRUE(numeric && calculate);
    std::vector<RatioVerdict> a(7), b(7);
    numeric(1.0, a);
    calculate(1.0, b);
    for (size_t m = 0; m < 7; ++m) {
        EXPECT_EQ(a[m].passes, s.motors()[m].nPass == 1) << m;
        EXPECT_EQ(b[m].passes, s.motors()[m].nPass == 1) << m;
    }
    const RatioExploration e = ExploreRatios(ExplorerMotorsWithMatching(s), ExplorerOracle(s));
    ASSERT_EQ(e.motors.size(), 7u);
    for (const StandardRatio& standard : e.standard) {
        for (const StandardChoice& smallest : standard.smallest) {
            EXPECT_TRUE(smallest.drive == "Alpha" || smallest.drive == "Beta" || smallest.drive == "Kelvo-R+")
                << smallest.drive;
        }
    }
}

// A catalogue of the built-in motors eleven times over (990 motors), each
// copy with drive series of its own ("S3 Kelvo-T"): a motor's figures do not depend on where
// it stands, so every copy gets the figures the built-in motor gets, and
// the numeric evaluation agrees with Calculate for every motor.
TEST(UserCatalogue, ACatalogueLargerThanTheBuiltInOneKeepsEveryMotorsFigures) {
    BallScrew h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    const MotorCatalogue builtIn = s.motors();
    std::vector<int> builtInMatches;
    for (int r = 1; r < s.sgMotorRlt().RowCount(); ++r) {
        builtInMatches.push_back(s.MatchMotorRow(r));
    }

    constexpr int kCopies = 11;
    std::vector<CatalogueMotor> motors;
    for (int copy = 0; copy < kCopies; ++copy) {
        for (CatalogueMotor m : BuiltInCatalogueMotors()) {
            m.drive = "S" + std::to_string(copy) + " " + m.drive;
            motors.push_back(std::move(m));
        }
    }
    ASSERT_TRUE(s.UseCatalogueFile(WriteCatalogue(motors), "large.csv").empty());
    const int n = kCopies * kBuiltInMotorCount;
    ASSERT_EQ(s.MotorCount(), n);
    ASSERT_TRUE(s.bbCalculateClick());

    SizingInputs inputs;
    ASSERT_TRUE(s.SizingInputsNow(inputs));
    const NumericRun run = Evaluate(inputs);
    ASSERT_EQ(run.motors.size(), static_cast<size_t>(n));
    ASSERT_EQ(s.AllMotorDetails().size(), static_cast<size_t>(n));
    ASSERT_EQ(s.utilisation().size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const MotorFigures& copy = s.motors()[k];
        const MotorFigures& original = builtIn[k % kBuiltInMotorCount];
        ASSERT_TRUE(copy == original) << "motor " << i;
        ASSERT_TRUE(run.motors[k] == copy) << "motor " << i;
        ASSERT_FALSE(s.AllMotorDetails()[k].empty()) << "motor " << i;
    }
    // Each series lists its first three passing motors, in catalogue order;
    // "Kelvo-R+" is no series name here, so none of them waits for 2 kW.
    std::vector<int> listed;
    for (int r = 1; r < s.sgMotorRlt().RowCount(); ++r) {
        listed.push_back(s.MatchMotorRow(r));
    }
    std::vector<int> firstThree;
    std::map<std::string, int> perSeries;
    for (int i = 0; i < n; ++i) {
        const CMOTORSPC& m = s.motors()[static_cast<size_t>(i)];
        if (m.nPass == 1 && perSeries[m.asDrive]++ < 3) {
            firstThree.push_back(i);
        }
    }
    EXPECT_EQ(listed, firstThree);
    EXPECT_GE(listed.size(), builtInMatches.size() * kCopies);
}

}  // namespace
}  // namespace harvel
