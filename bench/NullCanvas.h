#pragma once
// A canvas that draws nothing, so that repeated runs do not pile up
// recorded primitives and the timings show the calculation alone.

#include <string>
#include <vector>

#include "engine/ProfileCanvas.h"

namespace harvel {

class NullCanvas : public ProfileCanvas {
public:
    void FillRect(int, int, int, int, Rgb) override {}
    void Line(int, int, int, int) override {}
    void Polygon(const std::vector<CanvasPoint>&, Rgb) override {}
    void Text(int, int, const std::string&, Rgb, int) override {}
};

}  // namespace harvel
