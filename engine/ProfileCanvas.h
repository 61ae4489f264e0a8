#pragma once
// The drawing surface of the motion profile diagram (368 x 257 pixels, x to
// the right, y downwards) in its documented frame. RecordingCanvas keeps the
// primitives for tests; the windows paint their own, readable diagram and the
// command line writes the speed curves, both from the session's
// ProfileFigures.

#include <cstdint>
#include <string>
#include <vector>

namespace harvel {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct CanvasPoint {
    int x = 0, y = 0;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

class ProfileCanvas {
public:
    static constexpr int kWidth = 368;
    static constexpr int kHeight = 257;

    virtual ~ProfileCanvas() = default;

    // Fills the rectangle from (x1, y1) to (x2, y2), clipped to the picture.
    virtual void FillRect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    // A line in the default pen (black, one pixel).
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // A closed polygon outlined with the default pen and filled with `fill`.
    virtual void Polygon(const std::vector<CanvasPoint>& points, Rgb fill) = 0;
    // A text whose top-left corner lies at (x, y).
    virtual void Text(int x, int y, const std::string& text, Rgb colour, int fontSize) = 0;
};

// Draws nothing: for a client that paints the profile on demand
// (SizingSession::PaintProfile) and needs no copy of the run's drawing.
class NullCanvas : public ProfileCanvas {
public:
    void FillRect(int, int, int, int, Rgb) override {}
    void Line(int, int, int, int) override {}
    void Polygon(const std::vector<CanvasPoint>&, Rgb) override {}
    void Text(int, int, const std::string&, Rgb, int) override {}
};

// Keeps every primitive in drawing order.
class RecordingCanvas : public ProfileCanvas {
public:
    enum class Kind { Fill, Line, Polygon, Text };
    struct Op {
        Kind kind = Kind::Line;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Text: (x1, y1) is the position
        std::vector<CanvasPoint> points;     // Polygon
        Rgb colour;                          // fill or text colour
        std::string text;
        int fontSize = 0;
    };

    void FillRect(int x1, int y1, int x2, int y2, Rgb colour) override {
        ops.push_back(Op{Kind::Fill, x1, y1, x2, y2, {}, colour, {}, 0});
    }
    void Line(int x1, int y1, int x2, int y2) override {
        ops.push_back(Op{Kind::Line, x1, y1, x2, y2, {}, {}, {}, 0});
    }
    void Polygon(const std::vector<CanvasPoint>& points, Rgb fill) override {
        ops.push_back(Op{Kind::Polygon, 0, 0, 0, 0, points, fill, {}, 0});
    }
    void Text(int x, int y, const std::string& text, Rgb colour, int fontSize) override {
        ops.push_back(Op{Kind::Text, x, y, 0, 0, {}, colour, text, fontSize});
    }

    // The recorded primitives of one kind, in drawing order.
    std::vector<Op> All(Kind kind) const {
        std::vector<Op> found;
        for (const Op& op : ops) {
            if (op.kind == kind) {
                found.push_back(op);
            }
        }
        return found;
    }

    std::vector<Op> ops;
};

}  // namespace harvel
