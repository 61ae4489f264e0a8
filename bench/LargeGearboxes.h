#pragma once
// The largest gearbox search the benchmarks run: 1,000 gearbox rows, as a
// maker's planetary range lists them: 20 frame sizes (T2N from 6 to 3,000
// N*m, geometric), each in 10 ratios (one stage 3 to 10, two stages 15 to
// 100) and 5 input bores, the input inertia growing with the frame and the
// bore and falling with the ratio, so every row is a gearhead point of its
// own (the most evaluations a catalogue of this size can ask for).

#include <cmath>
#include <string>
#include <vector>

#include "model/GearboxCatalogue.h"

namespace harvel::bench {

inline const std::vector<GearboxRow>& LargeGearboxes() {
    static const std::vector<GearboxRow> rows = [] {
        constexpr double kRatios[] = {3, 4, 5, 7, 10, 15, 20, 25, 50, 100};
        constexpr int kSizes = 20;
        constexpr int kBores = 5;
        std::vector<GearboxRow> out;
        out.reserve(kSizes * std::size(kRatios) * kBores);
        for (int size = 0; size < kSizes; ++size) {
            const double grow = std::pow(500.0, size / (kSizes - 1.0));  // 1 to 500
            for (double ratio : kRatios) {
                const bool twoStages = ratio > 10;
                for (int bore = 0; bore < kBores; ++bore) {
                    GearboxRow g;
                    g.series = "PG" + std::to_string(40 + 10 * size);
                    g.model = g.series + "-" + std::to_string(static_cast<int>(ratio)) + "-B" +
                              std::to_string(bore);
                    g.ratio = ratio;
                    g.efficiency = twoStages ? 0.94 : 0.97;
                    g.inputInertia = 1e-6 * std::pow(grow, 1.3) * (1 + 0.15 * bore) *
                                     (twoStages ? 0.6 : 1.0) * (1 + 3 / ratio);
                    g.T2N = 6 * grow;
                    g.T2B = 1.6 * g.T2N;
                    g.T2Not = 3 * g.T2N;
                    g.n1N = 4000 / std::pow(grow, 0.15);
                    g.n1max = 2 * g.n1N;
                    out.push_back(std::move(g));
                }
            }
        }
        return out;
    }();
    return rows;
}

}  // namespace harvel::bench
