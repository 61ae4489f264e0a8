#include "engine/RatioExplorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/Evaluation.h"
#include "engine/ProfileCanvas.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"

namespace harvel {

std::string RatioText(double i) {
    // Enough digits that the text reads back as 1 / i itself: 1 / 3 written
    // with 15 would be the ratio 3.000000000000003, and a motor exactly at a
    // limit there would drop out.
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.17g", 1.0 / i);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::vector<double> SweepRatios(double from, double to) {
    std::vector<double> ratios;
    if (!(from > 0) || !(to >= from) || !std::isfinite(to)) {
        return ratios;
    }
    // n steps of the same factor, the factor at most 1.01.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::log(to / from) / std::log(1.01))));
    ratios.reserve(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        ratios.push_back(k == steps ? to : from * std::pow(to / from, static_cast<double>(k) / steps));
    }
    return ratios;
}

std::optional<Limit> RejectingLimit(const CMOTORSPC& motor, const MotorFigures& figures,
                                    const MotorUtilisation& use, const RejectionContext& run) {
    const auto over = [&](Limit limit) {
        const LimitUse& u = use.Use(limit);
        return u.judged && u.Fraction() > 1;
    };
    if (over(Limit::Speed)) {
        return Limit::Speed;
    }
    const bool ratedTorqueFails =
        run.elevator ? !(motor.dTtyp > run.TUP && motor.dTtyp > run.TDN) : !(motor.dTtyp > run.TL);
    if (ratedTorqueFails) {
        return Limit::RatedTorque;
    }
    if (over(Limit::InertiaRatio) ||
        (run.ratioRange.assigned && run.ratioRange.min && figures.dM < *run.ratioRange.min)) {
        return Limit::InertiaRatio;
    }
    const std::vector<Limit> limits = use.OverLimits();
    return !limits.empty() ? std::optional<Limit>(limits.front()) : use.Governing();
}

namespace {

// A margin to compare: none counts as the least.
double MarginOrLeast(const std::optional<double>& margin) {
    return margin ? *margin : -std::numeric_limits<double>::infinity();
}

}  // namespace

RatioExploration ExploreRatios(const std::vector<ExplorerMotor>& motors, const RatioOracle& oracle,
                               double from, double to) {
    RatioExploration result;
    result.from = from;
    result.to = to;
    const std::vector<double> ratios = SweepRatios(from, to);
    const std::size_t count = motors.size();

    // Every motor at every ratio of the sweep.
    std::vector<std::vector<RatioVerdict>> sweep(ratios.size(), std::vector<RatioVerdict>(count));
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        oracle(ratios[k], sweep[k]);
    }

    result.motors.reserve(count);
    for (std::size_t m = 0; m < count; ++m) {
        MotorRatios out;
        out.row = motors[m].row;
        out.matchingRatio = motors[m].matchingRatio;
        double bestMargin = -std::numeric_limits<double>::infinity();
        double leastTorque = std::numeric_limits<double>::infinity();
        // Where it comes closest while failing, for `never`.
        double closestMargin = -std::numeric_limits<double>::infinity();
        std::optional<Limit> closestFailing;
        for (std::size_t k = 0; k < ratios.size(); ++k) {
            const RatioVerdict& v = sweep[k][m];
            if (!v.passes) {
                if (v.failing && (!closestFailing || MarginOrLeast(v.smallestMargin) > closestMargin)) {
                    closestMargin = MarginOrLeast(v.smallestMargin);
                    closestFailing = v.failing;
                }
                continue;
            }
            const bool opens = k == 0 || !sweep[k - 1][m].passes;
            if (opens) {
                RatioInterval interval;
                interval.from = {ratios[k], k == 0 ? std::nullopt : sweep[k - 1][m].failing};
                out.intervals.push_back(interval);
            }
            const bool closes = k + 1 == ratios.size() || !sweep[k + 1][m].passes;
            if (closes) {
                out.intervals.back().to = {ratios[k],
                                           k + 1 == ratios.size() ? std::nullopt : sweep[k + 1][m].failing};
            }
            if (v.accelerationTorque && *v.accelerationTorque < leastTorque) {
                leastTorque = *v.accelerationTorque;
                out.leastTorqueRatio = ratios[k];
            }
            if (!out.best || MarginOrLeast(v.smallestMargin) > bestMargin) {
                bestMargin = MarginOrLeast(v.smallestMargin);
                out.best = ratios[k];
            }
        }
        if (out.intervals.empty()) {
            out.never = closestFailing;
            out.neverJudged = !closestFailing;
        }
        result.motors.push_back(std::move(out));
    }

    // The standard ratios, judged exactly where they lie.
    std::vector<RatioVerdict> verdicts(count);
    for (double ratio : kStandardRatios) {
        if (ratio < from || ratio > to) {
            continue;
        }
        std::fill(verdicts.begin(), verdicts.end(), RatioVerdict{});
        oracle(ratio, verdicts);
        StandardRatio standard;
        standard.ratio = ratio;
        std::vector<std::string> series;  // in the order the motors first name them
        for (const ExplorerMotor& motor : motors) {
            if (std::find(series.begin(), series.end(), motor.drive) == series.end()) {
                series.push_back(motor.drive);
            }
        }
        for (const std::string& drive : series) {
            std::optional<std::size_t> chosen;
            for (std::size_t m = 0; m < count; ++m) {
                if (motors[m].drive != drive || !verdicts[m].passes) {
                    continue;
                }
                const auto smaller = [&](std::size_t a, std::size_t b) {
                    if (motors[a].ratedPower != motors[b].ratedPower) {
                        return motors[a].ratedPower < motors[b].ratedPower;
                    }
                    return motors[a].rotorInertia < motors[b].rotorInertia;
                };
                if (!chosen || smaller(m, *chosen)) {
                    chosen = m;
                }
            }
            if (chosen) {
                standard.smallest.push_back({drive, motors[*chosen].row, verdicts[*chosen].smallestMargin,
                                             verdicts[*chosen].governing});
            }
        }
        result.standard.push_back(std::move(standard));
    }
    return result;
}

std::vector<ExplorerMotor> ExplorerMotorsOf(const SizingSession& session) {
    std::vector<ExplorerMotor> motors;
    motors.reserve(session.motors().size());
    for (std::size_t m = 0; m < session.motors().size(); ++m) {
        const CMOTORSPC& motor = session.motors()[m];
        motors.push_back(
            {static_cast<int>(m), motor.asDrive, static_cast<double>(motor.nWatt), motor.dJM_SI, {}});
    }
    return motors;
}

namespace {

// A session that calculates for the oracle, with nobody to speak to.
struct ScratchSession {
    LanguageTables tables{std::string()};
    RecordingDialogs dialogs;
    SizingSession session{tables, dialogs};
};

}  // namespace

namespace {

// `target` takes the catalogue, the inputs and the options `source` shows,
// each value cell with the text it holds.
void TakeInputs(SizingSession& target, const SizingSession& source) {
    if (source.catalogueSha256() != target.catalogueSha256() ||
        source.catalogueName() != target.catalogueName() || source.MotorCount() != target.MotorCount()) {
        target.UseCatalogueOf(source);
    }
    const InputState inputs = source.CurrentInputs();
    ProjectValues project;
    project.mechanism = inputs.mechanism;
    project.unitSystem = inputs.unitSystem;
    for (std::size_t j = 0; j < inputs.items.size(); ++j) {
        project.values[j] = inputs.items[j].value;
        project.units[j] = inputs.items[j].unit;
    }
    target.ApplyProject(project, {});
    target.SetProperties(inputs.properties);
    for (GridId grid : {GridId::Par1, GridId::All}) {
        for (int row = 1; row < target.Grid(grid).RowCount(); ++row) {
            const int item = target.Grid(grid).ItemAt(row);
            if (item >= 0) {
                target.TypeValue(grid, row, inputs.items[static_cast<std::size_t>(item)].text);
            }
        }
    }
}

// Calculate with 1/RN typed as `text`; whether the calculation succeeded.
bool CalculateAt(ScratchSession& scratch, const std::string& text) {
    SizingSession& run = scratch.session;
    if (const std::optional<CellRef> cell = run.InputCellOf(P::RN)) {
        run.TypeValue(cell->grid, cell->row, text);
    }
    const bool calculated = run.bbCalculateClick();
    scratch.dialogs.messages.clear();
    return calculated;
}

}  // namespace

RatioOracle CalculateOracle(const SizingSession& source) {
    auto scratch = std::make_shared<ScratchSession>();
    TakeInputs(scratch->session, source);
    return [scratch](double i, std::vector<RatioVerdict>& verdicts) {
        const bool calculated = CalculateAt(*scratch, RatioText(i));
        const SizingSession& run = scratch->session;
        for (std::size_t m = 0; m < verdicts.size() && m < run.motors().size(); ++m) {
            RatioVerdict& v = verdicts[m];
            v = RatioVerdict{};
            if (!calculated) {
                continue;
            }
            const MotorUtilisation& u = run.utilisation()[m];
            v.passes = run.motors()[m].nPass == 1;
            v.smallestMargin = u.SmallestMargin();
            v.governing = u.Governing();
            v.needsResistor = u.NeedsExternalResistor();
            if (v.passes) {
                v.accelerationTorque = run.motors()[m].dTA;
            }
            if (!v.passes) {
                const RejectionContext context{run.mechanism() == Mechanism::Elevator, run.items()[P::TL].dV,
                                               run.items()[P::TUP].dV, run.items()[P::TDN].dV,
                                               RatioRangeOf(run.properties())};
                v.failing = RejectingLimit(run.motors()[m], run.motors()[m], u, context);
            }
        }
    };
}

std::vector<ExplorerMotor> ExplorerMotorsWithMatching(const SizingSession& session) {
    std::vector<ExplorerMotor> motors = ExplorerMotorsOf(session);
    ScratchSession scratch;
    TakeInputs(scratch.session, session);
    // JL in the unit system's inertia unit, as the motors' JM.
    std::optional<double> jl[2];
    for (int k = 0; k < 2; ++k) {
        if (CalculateAt(scratch, k == 0 ? "1" : "0.5")) {
            jl[k] = scratch.session.items()[P::JL].dV;
        }
    }
    if (!jl[0] || !jl[1]) {
        return motors;
    }
    const double load = 4.0 / 3.0 * (*jl[0] - *jl[1]);
    const double rest = std::max(0.0, *jl[0] - load);
    if (!(load > 0) || !std::isfinite(load)) {
        return motors;
    }
    for (std::size_t m = 0; m < motors.size(); ++m) {
        const double inertia = session.motors()[m].dJM + rest;
        if (inertia > 0) {
            motors[m].matchingRatio = std::sqrt(load / inertia);
        }
    }
    return motors;
}

RatioOracle NumericOracle(const SizingSession& session) {
    struct State {
        MotorCatalogue motors;
        SizingInputs inputs;
        NumericRun run;
    };
    auto state = std::make_shared<State>();
    state->motors = session.motors();
    if (!session.SizingInputsNow(state->inputs)) {
        return {};
    }
    state->inputs.motors = &state->motors;
    return [state](double i, std::vector<RatioVerdict>& verdicts) {
        NumericRun& run = state->run;
        Evaluate(state->inputs, 1.0 / i, run);
        const RejectionContext context{state->inputs.mechanism == Mechanism::Elevator, run.Value(P::TL),
                                       run.Value(P::TUP), run.Value(P::TDN), state->inputs.ratioRange};
        for (std::size_t m = 0; m < verdicts.size() && m < run.motors.size(); ++m) {
            RatioVerdict& v = verdicts[m];
            v = RatioVerdict{};
            if (run.outcome != RunOutcome::Calculated) {
                continue;
            }
            MotorUtilisation u;
            u.uses = run.limits[m];
            v.passes = run.Passes(static_cast<int>(m));
            v.smallestMargin = u.SmallestMargin();
            v.governing = u.Governing();
            v.needsResistor = u.NeedsExternalResistor();
            if (v.passes) {
                v.accelerationTorque = run.motors[m].dTA;
            } else {
                v.failing = RejectingLimit((*state->inputs.motors)[m], run.motors[m], u, context);
            }
        }
    };
}

RatioOracle ExplorerOracle(const SizingSession& session) {
    RatioOracle numeric = NumericOracle(session);
    return numeric ? numeric : CalculateOracle(session);
}

}  // namespace harvel
