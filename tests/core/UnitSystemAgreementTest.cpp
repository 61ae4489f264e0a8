// The imperial calculation is the metric one in other units: every project of
// examples/ and every mechanism's default inputs, sized once in SI and once
// after switching to MI, give the same figures once converted (1E-9
// relative), the same verdict for every motor and the same matches.
//
// The one exception is a motor exactly at a limit: the defaults of the ball
// screw and the elevator run at NV = 2000 rpm, the Nmax of twelve motors, and
// the imperial inputs, decimal texts of 15 digits, land a hair either side.
// Such a motor may be judged differently, and only such a one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "SessionHarness.h"
#include "engine/Utilisation.h"
#include "files/SessionFiles.h"
#include "model/ParameterCatalogue.h"

using namespace harvel;
using harvel::test::Example;
using harvel::test::SessionHarness;

namespace {

// One MI base unit in SI base units, by the first unit of the item's SI
// list: 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 lbf = 4.4482216152605 N.
constexpr double kFt = 0.3048;
constexpr double kLb = 0.45359237;
constexpr double kLbf = 4.4482216152605;
const std::map<std::string, double> kMiToSi = {
    {"m/rev", kFt},
    {"m/pulse", kFt},
    {"mm", kFt},
    {"m", kFt},
    {"m/min", kFt},
    {"kg", kLb},
    {"N", kLbf},
    {"kg/m^3", kLb / (kFt * kFt * kFt)},
    {"kg*m^2", kLb* kFt* kFt},
    {"N.m", kLbf* kFt},
    {"sec", 1},
    {"s", 1},
    {"rpm", 1},
    {"deg", 1},
    {"deg/min", 1},
    {"", 1},
};
constexpr double kTorque = kLbf * kFt;  // lbf.ft in N.m

::testing::AssertionResult Agree(double si, double miAsSi) {
    const double scale = std::max({std::fabs(si), std::fabs(miAsSi), 1e-300});
    if (std::fabs(si - miAsSi) <= 1e-9 * scale) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "SI " << si << " vs MI converted " << miAsSi << " (relative "
                                         << std::fabs(si - miAsSi) / scale << ")";
}

struct Case {
    const char* name;
    const char* example;  // a project of examples/, or null: the mechanism's defaults
    Mechanism mechanism;
};

// The projects and the defaults of every mechanism.
const Case kCases[] = {
    {"ballscrew.vzt", "ballscrew.vzt", Mechanism::BallScrew},
    {"rackpinion.vzt", "rackpinion.vzt", Mechanism::RackAndPinion},
    {"rollfeed.vzt", "rollfeed.vzt", Mechanism::RollFeed},
    {"rotarytable.vzt", "rotarytable.vzt", Mechanism::RotaryTable},
    {"wheelcart.vzt", "wheelcart.vzt", Mechanism::WheelCart},
    {"conveyor.vzt", "conveyor.vzt", Mechanism::Conveyor},
    {"elevator.vzt", "elevator.vzt", Mechanism::Elevator},
    {"elevator-imperial.vzt", "elevator-imperial.vzt", Mechanism::Elevator},
    {"defaults: ball screw", nullptr, Mechanism::BallScrew},
    {"defaults: rack and pinion", nullptr, Mechanism::RackAndPinion},
    {"defaults: roll feed", nullptr, Mechanism::RollFeed},
    {"defaults: rotary table", nullptr, Mechanism::RotaryTable},
    {"defaults: wheel cart", nullptr, Mechanism::WheelCart},
    {"defaults: conveyor", nullptr, Mechanism::Conveyor},
    {"defaults: elevator", nullptr, Mechanism::Elevator},
};

// The case calculated in `system`, switched to it from what the project holds.
void Calculate(SessionHarness& h, const Case& c, UnitSystem system) {
    if (c.example != nullptr) {
        ASSERT_TRUE(OpenProjectFile(h.session, Example(c.example)));
    } else {
        h.session.SelectMechanism(c.mechanism);
    }
    ASSERT_EQ(h.session.mechanism(), c.mechanism);
    h.session.SetUnitSystem(system);
    ASSERT_TRUE(h.session.bbCalculateClick()) << (h.dialogs.messages.empty() ? "" : h.dialogs.messages[0]);
}

}  // namespace

TEST(UnitSystemAgreement, EveryFigureAndMatchIsTheSameInSIAndMI) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SessionHarness si;
        SessionHarness mi;
        Calculate(si, c, UnitSystem::SI);
        Calculate(mi, c, UnitSystem::MI);
        const SizingResult* a = si.session.result();
        const SizingResult* b = mi.session.result();
        ASSERT_TRUE(a != nullptr && b != nullptr);

        int figures = 0;
        for (int j = 0; j < kParameterCount; ++j) {
            SCOPED_TRACE(si.session.items()[static_cast<std::size_t>(j)].Abbr);
            ASSERT_EQ(a->Figure(j).has_value(), b->Figure(j).has_value());
            if (!a->Figure(j)) {
                continue;
            }
            // The rotary table's ΔP is 1/10000 of its ΔS in degrees, whatever
            // its unit cell says.
            const bool angle = c.mechanism == Mechanism::RotaryTable && j == P::DeltaP;
            const std::string unit =
                angle ? "deg" : FirstUnitOf(UnitListFor(j, c.mechanism, UnitSystem::SI)).value_or("");
            const auto factor = kMiToSi.find(unit);
            ASSERT_NE(factor, kMiToSi.end()) << "no factor for " << unit;
            EXPECT_TRUE(Agree(*a->Figure(j), *b->Figure(j) * factor->second));
            ++figures;
        }
        EXPECT_GE(figures, 11);
        EXPECT_EQ(a->matchMotors, b->matchMotors);
        if (c.example != nullptr) {
            EXPECT_FALSE(a->matchMotors.empty());
        }

        int ties = 0;
        const std::vector<MotorUtilisation>& ua = si.session.utilisation();
        const std::vector<MotorUtilisation>& ub = mi.session.utilisation();
        for (int i = 0; i < si.session.MotorCount(); ++i) {
            SCOPED_TRACE("motor row " + std::to_string(i));
            const CMOTORSPC& x = si.session.motors()[static_cast<std::size_t>(i)];
            const CMOTORSPC& y = mi.session.motors()[static_cast<std::size_t>(i)];
            if (x.nPass != y.nPass) {
                // Only at a tie: a limit the SI run found exactly met.
                bool tie = std::fabs(x.dTtyp / *a->Figure(P::TL) - 1) < 1e-9;
                for (Limit limit : kAllLimits) {
                    const LimitUse& use = ua[static_cast<std::size_t>(i)].Use(limit);
                    tie = tie || (use.judged && std::fabs(use.Fraction() - 1) < 1e-9);
                }
                EXPECT_TRUE(tie) << "judged differently without a tie";
                ++ties;
                continue;
            }
            EXPECT_EQ(x.bNeedRes, y.bNeedRes);
            EXPECT_TRUE(Agree(x.dM, y.dM));
            for (auto torque :
                 {&MotorFigures::dTA, &MotorFigures::dTD, &MotorFigures::dTrms, &MotorFigures::dTMAU,
                  &MotorFigures::dTMAD, &MotorFigures::dTMDU, &MotorFigures::dTMDD}) {
                EXPECT_TRUE(Agree(x.*torque, y.*torque * kTorque));
            }
            // Energies are in J and the power in W in both systems.
            for (auto same :
                 {&MotorFigures::dEA, &MotorFigures::dED, &MotorFigures::dEE, &MotorFigures::dER,
                  &MotorFigures::dEAU, &MotorFigures::dEAD, &MotorFigures::dEAE, &MotorFigures::dEDU,
                  &MotorFigures::dEDD, &MotorFigures::dEDE, &MotorFigures::dPr}) {
                EXPECT_TRUE(Agree(x.*same, y.*same));
            }
            for (Limit limit : kAllLimits) {
                const LimitUse& p = ua[static_cast<std::size_t>(i)].Use(limit);
                const LimitUse& q = ub[static_cast<std::size_t>(i)].Use(limit);
                EXPECT_EQ(p.judged, q.judged);
                if (p.judged && std::isfinite(p.Fraction())) {
                    EXPECT_TRUE(Agree(p.Fraction(), q.Fraction()));
                }
            }
        }
        EXPECT_LE(ties, 12);
    }
}
