// Any bytes as a gearbox catalogue file: the reader either refuses it with
// messages (none longer than a line should be, whatever the file echoes) or
// yields rows whose ratings are in order and finite; the rows written back
// read to the same rows, blanks still not rated.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "model/GearboxCatalogue.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool Positive(double value) {
    return std::isfinite(value) && value > 0;
}

bool NotRatedOrFinite(const std::optional<double>& value) {
    return !value || (std::isfinite(*value) && *value >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const GearboxRead read = ReadGearboxCatalogue(bytes);
    if (!read.ok()) {
        Check(read.rows.empty());
        for (const std::string& error : read.errors) {
            // A message quotes at most 200 characters of a field (4 bytes each).
            Check(!error.empty() && error.size() < 2000);
        }
        return 0;
    }
    Check(!read.rows.empty() && read.rows.size() <= kMaxGearboxRows);
    for (const GearboxRow& g : read.rows) {
        Check(!g.model.empty() && !g.series.empty());
        Check(Positive(g.ratio) && Positive(g.efficiency) && g.efficiency <= 1);
        Check(std::isfinite(g.inputInertia) && g.inputInertia >= 0);
        Check(Positive(g.T2N) && g.T2B >= g.T2N && g.T2Not >= g.T2B && std::isfinite(g.T2Not));
        Check(Positive(g.n1N) && g.n1max >= g.n1N && std::isfinite(g.n1max));
        Check(NotRatedOrFinite(g.noLoadTorque) && NotRatedOrFinite(g.backlash) &&
              NotRatedOrFinite(g.torsionalStiffness) && NotRatedOrFinite(g.maxRadialForce) &&
              NotRatedOrFinite(g.maxAxialForce) && NotRatedOrFinite(g.mass));
    }
    // What was read comes back through a written file, exactly.
    const std::string written = WriteGearboxCatalogue(read.rows);
    const GearboxRead again = ReadGearboxCatalogue(written);
    Check(again.ok());
    Check(again.rows == read.rows);
    Check(WriteGearboxCatalogue(again.rows) == written);
    return 0;
}
