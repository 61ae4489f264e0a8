/*
 * Reads the inertia-ratio bounds from their option texts and picks the upper limit that applies.
 */
#include "engine/SizingInputs.h"

#include "engine/EngineConstants.h"
#include "model/NumberText.h"

namespace harvel {

std::optional<double> RatioRange::MaxInForce() const {
    return assigned ? max : std::optional<double>(kDefaultMaxRatio);
}

RatioRange RatioRangeOf(const Properties& properties) {
    RatioRange range;
    range.assigned = properties.cbAssignMrange;
    // With the option off, both texts go unparsed, so bad text there cannot make Readable() false.
    if (range.assigned) {
        range.min = ParseNumber(properties.edMinM);
        range.max = ParseNumber(properties.edMaxM);
    }
    return range;
}

}  // namespace harvel
