// The numeric evaluation and Calculate take the same steps: on every example
// project they give the same figures and verdicts bit for bit, and an
// evaluation at another reduction ratio is what a Calculate gives once that
// ratio is typed into 1/RN.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SessionHarness.h"
#include "engine/CheckedMath.h"
#include "engine/Evaluation.h"
#include "files/SessionFiles.h"

using namespace harvel;
using harvel::test::Example;
using harvel::test::SessionHarness;

namespace {

// Every figure of every motor, the verdicts, the limits the utilisation
// records and the mechanism's results agree with the session's last run.
void ExpectSameAsCalculate(const SizingSession& s, const NumericRun& run, const std::string& label) {
    for (int i = 0; i < static_cast<int>(s.motors().size()); ++i) {
        const auto k = static_cast<size_t>(i);
        const MotorFigures& calculated = s.motors()[k];
        EXPECT_EQ(run.motors[k].nPass, calculated.nPass) << label << " motor " << i;
        EXPECT_TRUE(run.motors[k] == calculated) << label << " motor " << i;
        for (Limit limit : kAllLimits) {
            const LimitUse& a = run.limits[k][static_cast<size_t>(limit)];
            const LimitUse& b = s.utilisation()[k].Use(limit);
            EXPECT_EQ(a.judged, b.judged) << label << " motor " << i;
            EXPECT_EQ(a.demand, b.demand) << label << " motor " << i;
            EXPECT_EQ(a.bound, b.bound) << label << " motor " << i;
            EXPECT_EQ(a.rated, b.rated) << label << " motor " << i;
            EXPECT_EQ(a.estimated, b.estimated) << label << " motor " << i;
        }
    }
    for (int j = 0; j < kParameterCount; ++j) {
        if (s.items()[static_cast<size_t>(j)].IsResultOf(s.mechanismIndex())) {
            EXPECT_EQ(run.Value(j), s.Value(j)) << label << " " << s.items()[static_cast<size_t>(j)].Abbr;
        }
    }
}

int PassingCount(const NumericRun& run) {
    int n = 0;
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        n += run.Passes(i) ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(Evaluation, AgreesWithCalculateOnEveryExample) {
    for (const char* name : {"ballscrew.vzt", "rackpinion.vzt", "rollfeed.vzt", "rotarytable.vzt",
                             "wheelcart.vzt", "conveyor.vzt", "elevator.vzt", "elevator-imperial.vzt"}) {
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, Example(name))) << name;
        SizingInputs inputs;
        ASSERT_TRUE(h.session.SizingInputsNow(inputs)) << name;
        const NumericRun run = Evaluate(inputs);
        ASSERT_TRUE(h.session.bbCalculateClick()) << name;
        EXPECT_EQ(run.outcome, RunOutcome::Calculated) << name;
        ExpectSameAsCalculate(h.session, run, name);
        // Each example has matches and motors that fail, so both verdicts
        // are compared.
        EXPECT_GT(PassingCount(run), 0) << name;
        EXPECT_LT(PassingCount(run), kBuiltInMotorCount) << name;
        // Calculate's matches are among the motors that pass.
        for (int r = 1; r < h.session.sgMotorRlt().RowCount(); ++r) {
            EXPECT_TRUE(run.Passes(h.session.MatchMotorRow(r))) << name << " row " << r;
        }
    }
}

// The built-in catalogue gives no envelope, peak time or heating: its
// envelope is estimated and rejects nothing, so on every example a motor
// passes exactly where the torques of old pass it (Trms below Ttyp, every
// peak torque below Tmax) and no motor is rated for the other two.
TEST(Evaluation, TheBuiltInCatalogueMatchesAreThoseOfTheTorques) {
    for (const char* name : {"ballscrew.vzt", "rackpinion.vzt", "rollfeed.vzt", "rotarytable.vzt",
                             "wheelcart.vzt", "conveyor.vzt", "elevator.vzt", "elevator-imperial.vzt"}) {
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, Example(name))) << name;
        SizingInputs inputs;
        ASSERT_TRUE(h.session.SizingInputsNow(inputs)) << name;
        const NumericRun run = Evaluate(inputs);
        ASSERT_EQ(run.outcome, RunOutcome::Calculated) << name;
        const bool elevator = inputs.mechanism == Mechanism::Elevator;
        for (int i = 0; i < kBuiltInMotorCount; ++i) {
            const auto k = static_cast<size_t>(i);
            const CMOTORSPC& c = (*inputs.motors)[k];
            const MotorFigures& m = run.motors[k];
            const auto& uses = run.limits[k];
            EXPECT_FALSE(HasRejectingCycleLimits(c));
            EXPECT_FALSE(uses[static_cast<size_t>(Limit::PeakTime)].rated);
            EXPECT_FALSE(uses[static_cast<size_t>(Limit::Heating)].rated);
            const LimitUse& envelope = uses[static_cast<size_t>(Limit::Envelope)];
            EXPECT_TRUE(envelope.estimated);
            // A candidate before the final checks has its torques judged.
            const bool candidate = uses[static_cast<size_t>(Limit::PeakTorque)].judged;
            EXPECT_EQ(envelope.judged, candidate) << name << " motor " << i;
            bool torquesPass = c.dTtyp > m.dTrms;
            for (double peak : elevator ? std::vector<double>{m.dTMAU, m.dTMAD, m.dTMDU, m.dTMDD}
                                        : std::vector<double>{m.dTA, m.dTD}) {
                torquesPass = torquesPass && std::fabs(peak) < c.dTmax;
            }
            EXPECT_EQ(run.Passes(i), candidate && torquesPass) << name << " motor " << i;
        }
    }
}

// A catalogue with the envelope, the peak time and the heating: the
// numeric evaluation judges them as Calculate does, and they reject the
// motors Calculate rejects (tests/data/limits_motors.csv: LM-2 by its
// envelope, LM-5 by its heating).
TEST(Evaluation, TheLimitsOfTheCycleAgreeWithCalculate) {
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
    std::ifstream in(std::string(HARVEL_TEST_DATA_DIR) + "/limits_motors.csv", std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(h.session.UseCatalogueFile(csv, "limits_motors.csv").empty());
    SizingInputs inputs;
    ASSERT_TRUE(h.session.SizingInputsNow(inputs));
    const NumericRun run = Evaluate(inputs);
    ASSERT_TRUE(h.session.bbCalculateClick());
    ASSERT_EQ(run.motors.size(), 5u);
    ExpectSameAsCalculate(h.session, run, "limits_motors.csv");
    const std::vector<bool> passes = {true, false, true, true, false};
    for (std::size_t k = 0; k < passes.size(); ++k) {
        EXPECT_EQ(run.Passes(static_cast<int>(k)), passes[k]) << k;
        EXPECT_EQ(h.session.motors()[k].nPass == 1, passes[k]) << k;
    }
    EXPECT_EQ(h.session.sgMotorRlt().RowCount() - 1, 3);
}

TEST(Evaluation, AnotherRatioIsACalculateWithThatRatioTyped) {
    struct Case {
        const char* project;
        const char* ratioText;
        double ratio;
    };
    // A 20:1, an 8:1 and a 2.5:1 reducer on three mechanisms.
    for (const Case& c : {Case{"ballscrew.vzt", "0.05", 0.05}, Case{"ballscrew.vzt", "0.4", 0.4},
                          Case{"conveyor.vzt", "0.125", 0.125}, Case{"conveyor.vzt", "0.05", 0.05},
                          Case{"elevator.vzt", "0.4", 0.4}, Case{"elevator.vzt", "0.125", 0.125}}) {
        const std::string label = std::string(c.project) + " 1/RN=" + c.ratioText;
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, Example(c.project))) << label;
        SizingInputs inputs;
        ASSERT_TRUE(h.session.SizingInputsNow(inputs)) << label;
        ASSERT_NE(inputs.values[P::RN], c.ratio) << label << ": the example has this ratio already";
        const NumericRun run = Evaluate(inputs, c.ratio);

        const int row = h.Row(P::RN);
        ASSERT_GT(row, 0) << label;
        h.session.TypeValue(GridId::Par1, row, c.ratioText);
        const bool calculated = h.session.bbCalculateClick();
        EXPECT_EQ(calculated, run.outcome == RunOutcome::Calculated) << label;
        ExpectSameAsCalculate(h.session, run, label);
    }
}

TEST(Evaluation, StopsAndFaultsWhereCalculateDoes) {
    // No stroke stops at the motion times; an efficiency of 0 divides the
    // load torque by zero.
    struct Case {
        int item;
        const char* text;
        RunOutcome outcome;
        const char* fault;
    };
    for (const Case& c : {Case{P::S, "0", RunOutcome::Stopped, ""},
                          Case{P::Eta, "0", RunOutcome::Fault, kFaultDivisionByZero}}) {
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
        h.Type(c.item, c.text);
        SizingInputs inputs;
        ASSERT_TRUE(h.session.SizingInputsNow(inputs));
        const NumericRun run = Evaluate(inputs);
        EXPECT_EQ(run.outcome, c.outcome) << c.text;
        EXPECT_EQ(run.fault, c.fault) << c.text;
        EXPECT_FALSE(h.session.bbCalculateClick()) << c.text;
        EXPECT_EQ(run.Value(P::tE), h.session.Value(P::tE)) << c.text;
    }
}

TEST(Evaluation, RefusedInputsGiveNoInputs) {
    SessionHarness h;
    h.Type(P::ML, "-50");
    SizingInputs inputs;
    EXPECT_FALSE(h.session.SizingInputsNow(inputs));
}
