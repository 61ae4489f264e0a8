#pragma once
// One mechanism case in a session: the inputs as an engineer types them, the
// run, and comparisons with the independent reference calculation in
// tests/reference/mechanisms.py (result items and per-motor results within a
// relative tolerance of 1E-12, matches by catalogue row).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "SessionHarness.h"

namespace harvel::test {

inline constexpr double kRelativeTolerance = 1e-12;

struct Typed {
    int item;
    std::string text;
};

struct ItemValue {
    int item;
    double value;
};

// Per motor: the inertia ratio, then TA, TD, Trms, EA, ED, EE, ER, Pr (or,
// for the elevator, TMAU, TMAD, TMDU, TMDD, Trms, EAU, EAD, EAE, EDU, EDD,
// EDE, ER, Pr), and whether it needs an external regenerative resistor.
struct MotorValues {
    int row;
    double dM;
    std::vector<double> values;
    bool needRes;
};

inline ::testing::AssertionResult Near(double actual, double expected) {
    const double scale = std::max(std::fabs(expected), 1e-300);
    if (std::fabs(actual - expected) <= kRelativeTolerance * scale) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct MechanismCase : SessionHarness {
    // Picks the mechanism and the unit system and types the inputs, then the
    // overrides over them.
    void Load(Mechanism mechanism, UnitSystem unitSystem, const std::vector<Typed>& inputs,
              const std::vector<Typed>& overrides = {}) {
        session.SelectMechanism(mechanism);
        if (unitSystem != session.unitSystem()) {
            session.SetUnitSystem(unitSystem);
        }
        for (const std::vector<Typed>* list : {&inputs, &overrides}) {
            for (const Typed& in : *list) {
                EXPECT_GT(Row(in.item), 0) << "item " << in.item << " is no input here";
                if (Row(in.item) > 0) {
                    Type(in.item, in.text);
                }
            }
        }
    }

    bool Run() { return session.bbCalculateClick(); }

    // Catalogue rows of the listed matches, in grid order.
    std::vector<int> Matches() const {
        std::vector<int> rows;
        for (int r = 1; r < session.sgMotorRlt().RowCount(); ++r) {
            rows.push_back(session.MatchMotorRow(r));
        }
        return rows;
    }

    void ExpectItems(std::initializer_list<ItemValue> expected) const {
        for (const ItemValue& e : expected) {
            EXPECT_TRUE(Near(session.items()[static_cast<size_t>(e.item)].dV, e.value))
                << session.items()[static_cast<size_t>(e.item)].Abbr;
        }
    }

    void ExpectMotors(std::initializer_list<MotorValues> expected, bool elevator = false) const {
        for (const MotorValues& e : expected) {
            const CMOTORSPC& m = session.motors()[static_cast<size_t>(e.row)];
            SCOPED_TRACE("motor row " + std::to_string(e.row));
            EXPECT_TRUE(Near(m.dM, e.dM));
            const std::vector<double> actual =
                elevator ? std::vector<double>{m.dTMAU, m.dTMAD, m.dTMDU, m.dTMDD, m.dTrms, m.dEAU, m.dEAD,
                                               m.dEAE,  m.dEDU,  m.dEDD,  m.dEDE,  m.dER,   m.dPr}
                         : std::vector<double>{m.dTA, m.dTD, m.dTrms, m.dEA, m.dED, m.dEE, m.dER, m.dPr};
            ASSERT_EQ(actual.size(), e.values.size());
            for (size_t k = 0; k < actual.size(); ++k) {
                EXPECT_TRUE(Near(actual[k], e.values[k])) << "value " << k;
            }
            EXPECT_EQ(m.nPass, 1);
            EXPECT_EQ(m.bNeedRes, e.needRes);
        }
    }

    // A failed or empty run: nothing offered as a match.
    void ExpectNoMatches() const {
        EXPECT_EQ(session.sgMotorRlt().RowCount(), 1);
        EXPECT_TRUE(Matches().empty());
        // A refused input is named in the status, a run that stopped says
        // so with the message it showed; one that ended lists none.
        const SizingResult* result = session.result();
        ASSERT_NE(result, nullptr);
        switch (result->end) {
            case RunEnd::Succeeded:
                EXPECT_EQ(session.statusText(), "Suggest Maches : Total  0 Sets");
                break;
            case RunEnd::Refused:
                EXPECT_EQ(session.statusText().rfind("Not calculated, refused inputs: ", 0), 0u)
                    << session.statusText();
                break;
            case RunEnd::Stopped:
            case RunEnd::Failed:
                EXPECT_EQ(session.statusText(),
                          "Not calculated: " + result->failure.substr(0, result->failure.find('\n')));
                EXPECT_FALSE(result->failure.empty());
                break;
        }
    }

    // Where the lines after `first` (an exact line of `lines`) go on.
    static std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& first,
                                          size_t count) {
        auto it = std::find(lines.begin(), lines.end(), first);
        std::vector<std::string> out;
        for (; it != lines.end() && out.size() < count; ++it) {
            out.push_back(*it);
        }
        return out;
    }
};

// One way a calculation can end badly: inputs typed over a good case, the
// start of the only message box expected (empty: no box), and whether the
// calculation still reaches its end.
struct ErrorCase {
    std::string name;
    std::vector<Typed> overrides;
    std::string box;
    bool runEnds = false;
};

// Each case runs after a good run of the same session, so that matches of an
// earlier run are seen to go: none may be listed, none shown in the status.
inline void ExpectErrorPaths(Mechanism mechanism, UnitSystem unitSystem, const std::vector<Typed>& inputs,
                             const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& e : cases) {
        SCOPED_TRACE(e.name);
        MechanismCase c;
        c.Load(mechanism, unitSystem, inputs);
        EXPECT_TRUE(c.Run());
        EXPECT_FALSE(c.Matches().empty());
        c.dialogs.messages.clear();
        c.Load(mechanism, unitSystem, {}, e.overrides);
        EXPECT_EQ(c.Run(), e.runEnds);
        c.ExpectNoMatches();
        if (e.box.empty()) {
            EXPECT_TRUE(c.dialogs.messages.empty());
        } else {
            ASSERT_EQ(c.dialogs.messages.size(), 1u);
            EXPECT_EQ(c.dialogs.messages[0].rfind(e.box, 0), 0u) << c.dialogs.messages[0];
        }
    }
}

}  // namespace harvel::test
