#include "engine/RatioExplorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_map>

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

namespace {

// A margin to compare: none counts as the least.
double MarginOrLeast(const std::optional<double>& margin) {
    return margin ? *margin : -std::numeric_limits<double>::infinity();
}

// One motor's answer, built up ratio by ratio in the order of the sweep.
struct MotorSweep {
    MotorRatios out;
    double bestMargin = -std::numeric_limits<double>::infinity();
    double leastTorque = std::numeric_limits<double>::infinity();
    // Where it comes closest while failing, for `never`.
    double closestMargin = -std::numeric_limits<double>::infinity();
    std::optional<Limit> closestFailing;
    // The verdict at the ratio before.
    bool previousPasses = false;
    std::optional<Limit> previousFailing;

    // The verdict `v` at the sweep's ratio number `k`, `ratios[k]`.
    void Add(std::size_t k, const std::vector<double>& ratios, const MotorVerdict& v) {
        if (!v.passes) {
            if (v.failing && (!closestFailing || MarginOrLeast(v.smallestMargin) > closestMargin)) {
                closestMargin = MarginOrLeast(v.smallestMargin);
                closestFailing = v.failing;
            }
            if (previousPasses) {
                out.intervals.back().to = {ratios[k - 1], v.failing};
            }
        } else {
            if (k == 0 || !previousPasses) {
                RatioInterval interval;
                interval.from = {ratios[k], k == 0 ? std::nullopt : previousFailing};
                out.intervals.push_back(interval);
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
        previousPasses = v.passes;
        previousFailing = v.failing;
    }

    // After the sweep's last ratio.
    void Finish(const std::vector<double>& ratios) {
        if (previousPasses && !ratios.empty()) {
            out.intervals.back().to = {ratios.back(), std::nullopt};
        }
        if (out.intervals.empty()) {
            out.never = closestFailing;
            out.neverJudged = !closestFailing;
        }
    }
};

// The smallest passing motor of one series at one standard ratio so far.
struct SeriesChoice {
    std::ptrdiff_t motor = -1;
    std::optional<double> margin;
    std::optional<Limit> governing;
};

// The explorer's motors with their drive series numbered in the order the
// motors first name them.
struct SeriesOfMotors {
    std::vector<std::string> names;
    std::vector<std::size_t> of;  // per motor

    explicit SeriesOfMotors(const std::vector<ExplorerMotor>& motors) {
        std::unordered_map<std::string, std::size_t> index;
        of.reserve(motors.size());
        for (const ExplorerMotor& motor : motors) {
            const auto [at, added] = index.emplace(motor.drive, names.size());
            if (added) {
                names.push_back(motor.drive);
            }
            of.push_back(at->second);
        }
    }
};

// The standard ratios' choices of one thread: per standard ratio and
// series, the smallest passing motor it has seen. "Smaller" is by rated
// power, then rotor inertia, then place in the catalogue, so the choice does
// not depend on the order the motors come in: the first of equals, as a
// walk through the catalogue finds it.
class StandardChoices {
public:
    StandardChoices(std::size_t ratios, std::size_t series, const std::vector<ExplorerMotor>& motors)
        : series_(series), motors_(motors), choices_(ratios * series) {}

    void Offer(std::size_t ratio, std::size_t series, std::size_t motor, const MotorVerdict& v) {
        SeriesChoice& choice = choices_[ratio * series_ + series];
        if (choice.motor < 0 || Smaller(motor, static_cast<std::size_t>(choice.motor))) {
            choice = {static_cast<std::ptrdiff_t>(motor), v.smallestMargin, v.governing};
        }
    }
    void Merge(const StandardChoices& other) {
        for (std::size_t k = 0; k < choices_.size(); ++k) {
            const SeriesChoice& theirs = other.choices_[k];
            SeriesChoice& mine = choices_[k];
            if (theirs.motor >= 0 && (mine.motor < 0 || Smaller(static_cast<std::size_t>(theirs.motor),
                                                                static_cast<std::size_t>(mine.motor)))) {
                mine = theirs;
            }
        }
    }
    const SeriesChoice& At(std::size_t ratio, std::size_t series) const {
        return choices_[ratio * series_ + series];
    }

private:
    bool Smaller(std::size_t a, std::size_t b) const {
        const ExplorerMotor& x = motors_[a];
        const ExplorerMotor& y = motors_[b];
        if (x.ratedPower != y.ratedPower) {
            return x.ratedPower < y.ratedPower;
        }
        if (x.rotorInertia != y.rotorInertia) {
            return x.rotorInertia < y.rotorInertia;
        }
        return a < b;
    }

    std::size_t series_;
    const std::vector<ExplorerMotor>& motors_;
    std::vector<SeriesChoice> choices_;
};

}  // namespace

void RatioOracle::operator()(double i, std::vector<RatioVerdict>& verdicts) const {
    if (function_) {
        function_(i, verdicts);
        return;
    }
    if (!numeric_) {
        return;
    }
    SweepEvaluator evaluator(numeric_->inputs, numeric_->catalogue);
    for (std::size_t b = 0; b < numeric_->catalogue.BlockCount(); ++b) {
        const std::size_t first = numeric_->catalogue.First(b);
        if (first >= verdicts.size()) {
            break;
        }
        evaluator.Evaluate(b, 1.0 / i);
        const std::size_t size = std::min(numeric_->catalogue.Block(b).size(), verdicts.size() - first);
        for (std::size_t k = 0; k < size; ++k) {
            verdicts[first + k] = evaluator.Verdict(k);
        }
    }
}

RatioExploration ExploreRatios(const std::vector<ExplorerMotor>& motors, const RatioOracle& oracle,
                               double from, double to, int threads) {
    RatioExploration result;
    result.from = from;
    result.to = to;
    const std::vector<double> ratios = SweepRatios(from, to);
    const std::size_t count = motors.size();
    std::vector<double> standardRatios;
    for (double ratio : kStandardRatios) {
        if (ratio >= from && ratio <= to) {
            standardRatios.push_back(ratio);
        }
    }
    const SeriesOfMotors series(motors);

    std::vector<MotorSweep> sweeps(count);
    for (std::size_t m = 0; m < count; ++m) {
        sweeps[m].out.row = motors[m].row;
        sweeps[m].out.matchingRatio = motors[m].matchingRatio;
    }
    std::vector<StandardChoices> choices;

    const RatioOracle::Numeric* numeric = oracle.numeric();
    if (numeric != nullptr && numeric->catalogue.MotorCount() == count) {
        // The sweep engine: a block of motors at a time through every ratio,
        // then the standard ratios, the blocks shared out over the threads.
        const SweepCatalogue& catalogue = numeric->catalogue;
        const int workers = SweepThreads(threads, catalogue.BlockCount());
        std::vector<std::unique_ptr<SweepEvaluator>> evaluators;
        for (int t = 0; t < workers; ++t) {
            evaluators.push_back(std::make_unique<SweepEvaluator>(numeric->inputs, catalogue));
            choices.emplace_back(standardRatios.size(), series.names.size(), motors);
        }
        ForEachBlock(catalogue.BlockCount(), workers, [&](int thread, std::size_t b) {
            SweepEvaluator& evaluator = *evaluators[static_cast<std::size_t>(thread)];
            const std::size_t first = catalogue.First(b);
            const std::size_t size = catalogue.Block(b).size();
            for (std::size_t k = 0; k < ratios.size(); ++k) {
                evaluator.Evaluate(b, 1.0 / ratios[k]);
                for (std::size_t j = 0; j < size; ++j) {
                    sweeps[first + j].Add(k, ratios, evaluator.Verdict(j));
                }
            }
            StandardChoices& mine = choices[static_cast<std::size_t>(thread)];
            for (std::size_t s = 0; s < standardRatios.size(); ++s) {
                evaluator.Evaluate(b, 1.0 / standardRatios[s]);
                for (std::size_t j = 0; j < size; ++j) {
                    const MotorVerdict v = evaluator.Verdict(j);
                    if (v.passes) {
                        mine.Offer(s, series.of[first + j], first + j, v);
                    }
                }
            }
        });
    } else {
        // Any other oracle: every motor at once, ratio by ratio.
        std::vector<RatioVerdict> verdicts(count);
        for (std::size_t k = 0; k < ratios.size(); ++k) {
            std::fill(verdicts.begin(), verdicts.end(), RatioVerdict{});
            oracle(ratios[k], verdicts);
            for (std::size_t m = 0; m < count; ++m) {
                sweeps[m].Add(k, ratios, verdicts[m]);
            }
        }
        choices.emplace_back(standardRatios.size(), series.names.size(), motors);
        for (std::size_t s = 0; s < standardRatios.size(); ++s) {
            std::fill(verdicts.begin(), verdicts.end(), RatioVerdict{});
            oracle(standardRatios[s], verdicts);
            for (std::size_t m = 0; m < count; ++m) {
                if (verdicts[m].passes) {
                    choices.front().Offer(s, series.of[m], m, verdicts[m]);
                }
            }
        }
    }

    result.motors.reserve(count);
    for (MotorSweep& sweep : sweeps) {
        sweep.Finish(ratios);
        result.motors.push_back(std::move(sweep.out));
    }
    for (std::size_t t = 1; t < choices.size(); ++t) {
        choices.front().Merge(choices[t]);
    }
    for (std::size_t s = 0; s < standardRatios.size(); ++s) {
        StandardRatio standard;
        standard.ratio = standardRatios[s];
        for (std::size_t d = 0; d < series.names.size(); ++d) {
            const SeriesChoice& choice = choices.front().At(s, d);
            if (choice.motor >= 0) {
                standard.smallest.push_back({series.names[d],
                                             motors[static_cast<std::size_t>(choice.motor)].row,
                                             choice.margin, choice.governing});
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
    // JL in the unit system's inertia unit, as the motors' JM, from the
    // numeric evaluation, which agrees with Calculate bit for bit (none
    // where an input on show would be refused, as Calculate refuses it).
    std::optional<double> jl[2];
    SizingInputs inputs;
    if (session.SizingInputsNow(inputs)) {
        // JL comes before the motors, and whether a run ends does not depend
        // on them: no motor needs judging.
        static const MotorCatalogue kNoMotors;
        inputs.motors = &kNoMotors;
        NumericRun run;
        for (int k = 0; k < 2; ++k) {
            Evaluate(inputs, k == 0 ? 1.0 : 0.5, run);
            if (run.outcome == RunOutcome::Calculated) {
                jl[k] = run.Value(P::JL);
            }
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

RatioOracle NumericOracle(const SizingSession& session, std::size_t blockMotors) {
    auto numeric = std::make_shared<RatioOracle::Numeric>();
    if (!session.SizingInputsNow(numeric->inputs)) {
        return {};
    }
    numeric->catalogue = SweepCatalogue(session.motors(), blockMotors);
    numeric->inputs.motors = nullptr;  // each evaluation points it at its block
    return RatioOracle(std::shared_ptr<const RatioOracle::Numeric>(std::move(numeric)));
}

RatioOracle ExplorerOracle(const SizingSession& session) {
    RatioOracle numeric = NumericOracle(session);
    return numeric ? numeric : CalculateOracle(session);
}

}  // namespace harvel
