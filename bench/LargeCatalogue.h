#pragma once
// The largest catalogue file a user may open (10,000 motors), for the
// benchmarks: the built-in motors over and over, each round scaled a little
// (0.5 to 2.2 times the torques and inertia), in series of 100 motors.

#include <string>
#include <vector>

#include "model/CatalogueFile.h"

namespace harvel::bench {

inline const std::string& LargeCatalogueFile() {
    static const std::string bytes = [] {
        const std::vector<CatalogueMotor> builtIn = BuiltInCatalogueMotors();
        std::vector<CatalogueMotor> motors;
        motors.reserve(kMaxCatalogueMotors);
        for (std::size_t k = 0; k < kMaxCatalogueMotors; ++k) {
            CatalogueMotor m = builtIn[k % builtIn.size()];
            const double scale = 0.5 + 0.015 * static_cast<double>(k / builtIn.size());
            m.model = "G-" + std::to_string(k);
            m.drive = "Series " + std::to_string(k / 100);
            m.ratedPower *= scale;
            m.rotorInertia *= scale;
            m.ratedTorque *= scale;
            m.maxTorque *= scale;
            motors.push_back(std::move(m));
        }
        return WriteCatalogue(motors);
    }();
    return bytes;
}

}  // namespace harvel::bench
