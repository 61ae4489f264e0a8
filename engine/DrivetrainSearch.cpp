#include "engine/DrivetrainSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>
#include <unordered_map>

#include "engine/SweepEngine.h"

namespace harvel {

bool DrivetrainRanking::Passes(std::size_t motor, std::size_t gearbox) const {
    const std::size_t k = gearbox * motorCount + motor;
    return k < checks.size() && (checks[k] & kPasses) != 0;
}

std::optional<GearboxCheck> DrivetrainRanking::Failing(std::size_t motor, std::size_t gearbox) const {
    const std::size_t k = gearbox * motorCount + motor;
    if (k >= checks.size() || (checks[k] & kPasses) != 0 || checks[k] == kNoCheck) {
        return std::nullopt;
    }
    return static_cast<GearboxCheck>(checks[k]);
}

std::optional<GearboxCheck> DrivetrainRanking::Governing(std::size_t motor, std::size_t gearbox) const {
    const std::size_t k = gearbox * motorCount + motor;
    if (k >= checks.size() || (checks[k] & kPasses) == 0 || (checks[k] & kNoCheck) == kNoCheck) {
        return std::nullopt;
    }
    return static_cast<GearboxCheck>(checks[k] & kNoCheck);
}

namespace {

// A distinct gearhead point: the rows that share a ratio, an input inertia
// and an efficiency, which one evaluation of the motors serves.
struct GearheadPoint {
    std::array<double, kParameterCount> values{};  // the inputs with the gearhead in place of the reducer
    GearboxDuty duty;
    std::vector<int> rows;
};

std::vector<GearheadPoint> PointsOf(const SizingInputs& inputs, const GearboxLoad& load,
                                    const std::vector<GearboxRow>& gearboxes,
                                    const DrivetrainOptions& options) {
    std::map<std::tuple<double, double, double>, std::vector<int>> groups;
    for (std::size_t g = 0; g < gearboxes.size(); ++g) {
        const GearboxRow& row = gearboxes[g];
        groups[{row.ratio, row.inputInertia, row.efficiency}].push_back(static_cast<int>(g));
    }
    std::vector<GearheadPoint> points;
    points.reserve(groups.size());
    for (auto& [key, rows] : groups) {
        const GearboxRow& first = gearboxes[static_cast<std::size_t>(rows.front())];
        GearheadPoint point;
        point.values = GearboxInputs(inputs, first).values;
        point.duty = GearboxDutyOf(GearboxCycle(load, first.ratio), options);
        point.rows = std::move(rows);
        points.push_back(std::move(point));
    }
    return points;
}

// Orders `pairs` by the number `key` gives each (0 to `keys` - 1) in place,
// keeping no second copy: counts, then every pair swapped into its key's
// stretch. Returns where each key's stretch begins.
template <class Key>
std::vector<std::size_t> GroupInPlace(std::vector<RankedPair>& pairs, std::size_t keys, const Key& key) {
    std::vector<std::size_t> first(keys + 1, 0);
    for (const RankedPair& pair : pairs) {
        ++first[key(pair) + 1];
    }
    for (std::size_t k = 0; k < keys; ++k) {
        first[k + 1] += first[k];
    }
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < keys; ++k) {
        while (next[k] < first[k + 1]) {
            std::size_t to = key(pairs[next[k]]);
            while (to != k) {
                std::swap(pairs[next[k]], pairs[next[to]++]);
                to = key(pairs[next[k]]);
            }
            ++next[k];
        }
    }
    return first;
}

// The byte a pair's verdict is kept as.
uint8_t CheckByte(const PairVerdict& v) {
    if (v.passes) {
        return static_cast<uint8_t>(
            DrivetrainRanking::kPasses |
            (v.governing ? static_cast<uint8_t>(*v.governing) : DrivetrainRanking::kNoCheck));
    }
    return v.failing ? static_cast<uint8_t>(*v.failing) : DrivetrainRanking::kNoCheck;
}

}  // namespace

namespace {

// Orders the pairs from `from` to `to` by their whole margins, the larger
// first (none, or not a number, last), then by their rows.
void RankByWholeMargins(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                        const DrivetrainOptions& options, std::vector<RankedPair>::iterator from,
                        std::vector<RankedPair>::iterator to) {
    std::vector<PairRows> pairs;
    for (auto p = from; p != to; ++p) {
        pairs.push_back({p->motorRow, p->gearboxRow});
    }
    const std::vector<PairVerdict> verdicts = PairDetails(inputs, gearboxes, pairs, options);
    std::vector<double> margins(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::optional<double>& m = verdicts[k].margin;
        margins[k] = m && !std::isnan(*m) ? *m : -std::numeric_limits<double>::infinity();
    }
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (margins[a] != margins[b]) {
            return margins[a] > margins[b];
        }
        return std::tie(pairs[a].motor, pairs[a].gearbox) < std::tie(pairs[b].motor, pairs[b].gearbox);
    });
    const std::vector<RankedPair> ranked(from, to);
    for (std::size_t k = 0; k < order.size(); ++k) {
        from[static_cast<std::ptrdiff_t>(k)] = ranked[order[k]];
    }
}

}  // namespace

DrivetrainRanking RankDrivetrains(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                                  const DrivetrainOptions& options, int threads, std::size_t blockMotors) {
    DrivetrainRanking ranking;
    ranking.load = GearboxLoadOf(inputs);
    if (inputs.motors == nullptr) {
        return ranking;
    }
    const MotorCatalogue& motors = *inputs.motors;
    ranking.motorCount = motors.size();
    ranking.gearboxCount = gearboxes.size();

    // The drive series in the order the motors first name them.
    std::vector<std::size_t> seriesOf(motors.size());
    {
        std::unordered_map<std::string, std::size_t> index;
        for (std::size_t m = 0; m < motors.size(); ++m) {
            const auto [at, added] = index.emplace(motors[m].asDrive, ranking.series.size());
            if (added) {
                ranking.series.push_back({motors[m].asDrive, 0, 0});
            }
            seriesOf[m] = at->second;
        }
    }
    if (motors.size() > kMaxSearchRows || gearboxes.size() > kMaxSearchRows) {
        ranking.load.valid = false;
        ranking.load.why = "more motors or gearbox rows than one search takes";
        return ranking;
    }
    ranking.checks.assign(motors.size() * gearboxes.size(), DrivetrainRanking::kNoCheck);
    if (!ranking.load.valid || motors.empty() || gearboxes.empty()) {
        return ranking;
    }

    const std::vector<GearheadPoint> points = PointsOf(inputs, ranking.load, gearboxes, options);
    const SweepCatalogue catalogue(motors, blockMotors);
    const int workers = SweepThreads(threads, catalogue.BlockCount());
    std::vector<std::unique_ptr<SweepEvaluator>> evaluators;
    // Room for every pair at once, so the list never grows by copying
    // (which would hold it twice): the system hands out the pages as the
    // pairs fill them, so only the pairs that pass take memory.
    try {
        ranking.passing.reserve(motors.size() * gearboxes.size());
    } catch (const std::bad_alloc&) {
        // No room to promise: the list grows as it fills.
    }
    std::mutex foundMutex;
    for (int t = 0; t < workers; ++t) {
        evaluators.push_back(std::make_unique<SweepEvaluator>(inputs, catalogue));
    }
    ForEachBlock(catalogue.BlockCount(), workers, [&](int thread, std::size_t b) {
        SweepEvaluator& evaluator = *evaluators[static_cast<std::size_t>(thread)];
        const MotorCatalogue& block = catalogue.Block(b);
        const std::size_t first = catalogue.First(b);
        std::vector<RankedPair> mine;
        for (const GearheadPoint& point : points) {
            evaluator.Inputs().values = point.values;
            const NumericRun& run = evaluator.Evaluate(b, kRatioAsEntered);
            for (int g : point.rows) {
                const GearboxRow& row = gearboxes[static_cast<std::size_t>(g)];
                uint8_t* bytes = ranking.checks.data() + static_cast<std::size_t>(g) * motors.size() + first;
                for (std::size_t j = 0; j < block.size(); ++j) {
                    const PairVerdict v =
                        CheckPair(inputs, ranking.load, row, block[j], static_cast<int>(j), run, point.duty);
                    bytes[j] = CheckByte(v);
                    if (v.passes) {
                        const double margin = v.margin.value_or(-std::numeric_limits<double>::infinity());
                        mine.push_back({static_cast<uint16_t>(first + j), static_cast<uint16_t>(g),
                                        std::isnan(margin) ? -std::numeric_limits<float>::infinity()
                                                           : static_cast<float>(margin)});
                    }
                }
            }
            // A block's pairs join the list a point at a time, so that no
            // thread holds more than a point's worth of them.
            if (!mine.empty()) {
                const std::lock_guard<std::mutex> lock(foundMutex);
                ranking.passing.insert(ranking.passing.end(), mine.begin(), mine.end());
                mine.clear();
            }
        }
    });

    // The pairs grouped by series in place, then each series ranked, the
    // series shared out over the threads. The order is total (the rows break
    // the last ties), so it does not depend on the threads.
    const std::vector<std::size_t> first = GroupInPlace(
        ranking.passing, ranking.series.size(),
        [&](const RankedPair& pair) { return seriesOf[static_cast<std::size_t>(pair.motorRow)]; });
    std::vector<int32_t> watts(motors.size());
    for (std::size_t m = 0; m < motors.size(); ++m) {
        watts[m] = motors[m].nWatt;
    }
    std::vector<double> sizes(gearboxes.size());
    for (std::size_t g = 0; g < gearboxes.size(); ++g) {
        sizes[g] = gearboxes[g].T2N;
    }
    ForEachBlock(ranking.series.size(), workers, [&](int, std::size_t s) {
        ranking.series[s].first = first[s];
        ranking.series[s].count = first[s + 1] - first[s];
        const auto from = ranking.passing.begin() + static_cast<std::ptrdiff_t>(first[s]);
        const auto to = ranking.passing.begin() + static_cast<std::ptrdiff_t>(first[s + 1]);
        std::sort(from, to, [&](const RankedPair& a, const RankedPair& b) {
            const auto ma = static_cast<std::size_t>(a.motorRow);
            const auto mb = static_cast<std::size_t>(b.motorRow);
            if (watts[ma] != watts[mb]) {
                return watts[ma] < watts[mb];
            }
            const double ta = sizes[static_cast<std::size_t>(a.gearboxRow)];
            const double tb = sizes[static_cast<std::size_t>(b.gearboxRow)];
            if (ta != tb) {
                return ta < tb;
            }
            if (a.margin != b.margin) {
                return a.margin > b.margin;
            }
            return std::tie(a.motorRow, a.gearboxRow) < std::tie(b.motorRow, b.gearboxRow);
        });
        // The margins are held to single precision: where the first pairs
        // agree there (and in the motor's power and the gearhead's size),
        // the smallest pair is the one of the largest whole margin, worked
        // out again (then the rows), as harvel-cli lists them. Further down,
        // pairs tied so stay in the order of their rows.
        auto end = from == to ? to : from + 1;
        while (end != to &&
               watts[static_cast<std::size_t>(end->motorRow)] ==
                   watts[static_cast<std::size_t>(from->motorRow)] &&
               sizes[static_cast<std::size_t>(end->gearboxRow)] ==
                   sizes[static_cast<std::size_t>(from->gearboxRow)] &&
               end->margin == from->margin) {
            ++end;
        }
        if (end - from > 1) {
            RankByWholeMargins(inputs, gearboxes, options, from, end);
        }
    });
    for (std::size_t s = 0; s < ranking.series.size(); ++s) {
        if (ranking.series[s].count > 0) {
            const RankedPair& top = *ranking.begin(s);
            ranking.smallest.push_back({ranking.series[s].drive, top.motorRow, top.gearboxRow});
        }
    }
    return ranking;
}

PairVerdict PairDetail(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                       std::size_t motor, std::size_t gearbox, const DrivetrainOptions& options) {
    if (inputs.motors == nullptr || motor >= inputs.motors->size() || gearbox >= gearboxes.size()) {
        return {};
    }
    const GearboxLoad load = GearboxLoadOf(inputs);
    if (!load.valid) {
        return {};
    }
    const GearboxRow& row = gearboxes[gearbox];
    // The motor alone: its figures do not depend on the others of its run.
    const MotorCatalogue one{(*inputs.motors)[motor]};
    SizingInputs point = GearboxInputs(inputs, row);
    point.motors = &one;
    NumericRun run;
    Evaluate(point, kRatioAsEntered, run);
    return CheckPair(inputs, load, row, one[0], 0, run,
                     GearboxDutyOf(GearboxCycle(load, row.ratio), options));
}

std::vector<PairVerdict> PairDetails(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                                     const std::vector<PairRows>& pairs, const DrivetrainOptions& options) {
    std::vector<PairVerdict> verdicts(pairs.size());
    if (inputs.motors == nullptr || pairs.empty()) {
        return verdicts;
    }
    const MotorCatalogue& motors = *inputs.motors;
    const GearboxLoad load = GearboxLoadOf(inputs);
    if (!load.valid) {
        return verdicts;
    }
    // The pairs by gearhead point, as the search groups the rows.
    std::map<std::tuple<double, double, double>, std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (pairs[k].motor < motors.size() && pairs[k].gearbox < gearboxes.size()) {
            const GearboxRow& row = gearboxes[pairs[k].gearbox];
            groups[{row.ratio, row.inputInertia, row.efficiency}].push_back(k);
        }
    }
    MotorCatalogue named;
    std::vector<std::size_t> motorRows;
    NumericRun run;
    for (const auto& [key, members] : groups) {
        // Each motor the point's pairs name, once, in catalogue order.
        motorRows.clear();
        for (std::size_t k : members) {
            motorRows.push_back(pairs[k].motor);
        }
        std::sort(motorRows.begin(), motorRows.end());
        motorRows.erase(std::unique(motorRows.begin(), motorRows.end()), motorRows.end());
        named.clear();
        for (std::size_t m : motorRows) {
            named.push_back(motors[m]);
        }
        const GearboxRow& first = gearboxes[pairs[members.front()].gearbox];
        SizingInputs point = GearboxInputs(inputs, first);
        point.motors = &named;
        Evaluate(point, kRatioAsEntered, run);
        const GearboxDuty duty = GearboxDutyOf(GearboxCycle(load, first.ratio), options);
        for (std::size_t k : members) {
            const auto at = static_cast<std::size_t>(
                std::lower_bound(motorRows.begin(), motorRows.end(), pairs[k].motor) - motorRows.begin());
            verdicts[k] = CheckPair(inputs, load, gearboxes[pairs[k].gearbox], named[at],
                                    static_cast<int>(at), run, duty);
        }
    }
    return verdicts;
}

}  // namespace harvel
