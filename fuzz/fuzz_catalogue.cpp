// Any bytes as a motor catalogue file: the reader either refuses it with
// messages (none longer than a line should be, whatever the file echoes) or
// yields motors whose every number (the optional ratings too) lies within
// its column's limits; the catalogue written from those motors reads back to
// the same motors, and its digest is that of the written bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/CatalogueFile.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A number within a column's limits (0 where the column allows it).
bool WithinLimits(double value, std::string_view column) {
    for (const harvel::CatalogueColumnLimit& limit : harvel::CatalogueColumnLimits()) {
        if (column == limit.column) {
            return (value == 0 && limit.zeroAllowed) || (value >= limit.least && value <= limit.most);
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CatalogueRead read = ReadCatalogue(bytes);
    if (!read.ok()) {
        Check(read.motors.empty());
        for (const std::string& error : read.errors) {
            // A message quotes at most 200 characters of a field (4 bytes each).
            Check(!error.empty() && error.size() < 2000);
        }
        return 0;
    }
    Check(!read.motors.empty() && read.motors.size() <= kMaxCatalogueMotors);
    for (const CatalogueMotor& m : read.motors) {
        Check(!m.model.empty() && !m.drive.empty());
        Check(WithinLimits(m.ratedPower, "ratedPower") && WithinLimits(m.rotorInertia, "rotorInertia") &&
              WithinLimits(m.ratedTorque, "ratedTorque") && WithinLimits(m.maxTorque, "maxTorque") &&
              WithinLimits(m.capacitorEnergy, "capacitorEnergy") &&
              WithinLimits(m.resistorPower, "resistorPower") && WithinLimits(m.maxSpeed, "maxSpeed") &&
              WithinLimits(m.ratedSpeed, "ratedSpeed"));
        Check(m.maxTorque >= m.ratedTorque);
        // The optional ratings: within their limits, the torque at the top
        // speed no more than maxTorque, a peak time exactly with its model.
        Check(!m.maxTorqueAtMaxSpeed || (WithinLimits(*m.maxTorqueAtMaxSpeed, "maxTorqueAtMaxSpeed") &&
                                         *m.maxTorqueAtMaxSpeed <= m.maxTorque));
        Check(!m.peakTime || WithinLimits(*m.peakTime, "peakTime"));
        Check(!m.thermalTimeConstant || WithinLimits(*m.thermalTimeConstant, "thermalTimeConstant"));
        Check(m.peakTime.has_value() == m.overloadModel.has_value());
    }
    // What was read comes back through a written file, exactly.
    const std::string written = WriteCatalogue(read.motors);
    const CatalogueRead again = ReadCatalogue(written);
    Check(again.ok());
    Check(again.motors == read.motors);
    Check(WriteCatalogue(again.motors) == written);
    Check(Sha256Hex(written).size() == 64);
    // As the sizing takes them: every figure finite.
    for (const CMOTORSPC& m : MotorCatalogueOf(read.motors)) {
        Check(std::isfinite(m.dJM_SI) && std::isfinite(m.dTtyp_SI) && std::isfinite(m.dTmax_SI) &&
              std::isfinite(m.dNmax) && m.nWatt >= 1);
    }
    return 0;
}
