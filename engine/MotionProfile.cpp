#include "engine/MotionProfile.h"

#include <cmath>
#include <string>

#include "engine/SizingSession.h"

namespace harvel {

namespace {

constexpr Rgb kBackground{222, 217, 188};
constexpr Rgb kPanel{219, 232, 221};
constexpr Rgb kLabel{0, 0, 255};
constexpr int kLabelSize = 8;

// Truncates towards zero; values far outside the picture are held at a
// bound so that the conversion stays defined.
int Pixel(double v) {
    constexpr double kLimit = 1e6;
    if (std::isnan(v)) {
        return 0;
    }
    if (v > kLimit) {
        v = kLimit;
    } else if (v < -kLimit) {
        v = -kLimit;
    }
    return static_cast<int>(v);
}

struct Segment {
    const char* name;
    double from, to;  // seconds from the start of the diagram
};

struct DimensionLine {
    int y;
    std::vector<Segment> segments;
};

class Scale {
public:
    explicit Scale(double k) : k_(k) {}
    int X(double t) const { return Pixel(50 + t * k_); }
    double Exact(double t) const { return 50 + t * k_; }

private:
    double k_;
};

// Cycle time and pixels per second; the scale is 0 when it cannot be formed.
double ScaleOf(const ProfileTimes& t, bool elevator, double* cycle) {
    const double T = t.tA + t.tE + t.tD + t.tR + t.tS;
    *cycle = T;
    if (T == 0 || !std::isfinite(T)) {
        return 0;
    }
    double k = 240 / T;
    if (elevator) {
        k /= 2;
    }
    return std::isfinite(k) ? k : 0;
}

void Triangle(ProfileCanvas& c, CanvasPoint a, CanvasPoint b, CanvasPoint d) {
    c.Polygon({a, b, d}, kPanel);
}

// Arrowhead at a segment boundary x on line y, pointing outwards; `inside` is
// +1 when the segment lies to the right of x, -1 when to the left.
void Arrowhead(ProfileCanvas& c, int x, int y, int inside) {
    Triangle(c, {x + 5 * inside, y - 5}, {x, y}, {x + 5 * inside, y + 5});
}

// A ramp from (x0, y0) to (x1, y1): a straight line, or an S-curve in
// steps fine enough to look smooth.
void AppendRamp(std::vector<CanvasPoint>& line, const Scale& s, double t0, double t1, int y0, int y1,
                double p) {
    constexpr int kSteps = 16;
    const int steps = p > 0 ? kSteps : 1;
    for (int k = 0; k <= steps; ++k) {
        const double u = static_cast<double>(k) / steps;
        const double f = RampShare(u, p);
        line.push_back({s.X(t0 + (t1 - t0) * u), Pixel(y0 + (y1 - y0) * f)});
    }
}

}  // namespace

// The share of the speed change a ramp has made after the share `u` of its
// time, when the share `p` of the time changes the acceleration: the
// acceleration grows linearly for p/2, holds at its peak 1 / (1 - p/2)
// and falls back for the last p/2.
double RampShare(double u, double p) {
    if (!(p > 0)) {
        return u;
    }
    if (u > 0.5) {
        return 1 - RampShare(1 - u, p);
    }
    const double peak = 1 / (1 - p / 2);
    if (u <= p / 2) {
        return peak * u * u / p;
    }
    return peak * (p / 4 + (u - p / 2));
}

std::vector<std::vector<CanvasPoint>> SpeedPolylines(const ProfileTimes& t, bool elevator) {
    double T = 0;
    const double k = ScaleOf(t, elevator, &T);
    if (k == 0) {
        return {};
    }
    const Scale s(k);
    std::vector<std::vector<CanvasPoint>> lines;
    // One move from `start`, its top speed drawn at `top`.
    auto move = [&](double start, int top) {
        std::vector<CanvasPoint> line;
        AppendRamp(line, s, start, start + t.tA, 160, top, t.jerk);
        AppendRamp(line, s, start + t.tA + t.tE, start + t.tA + t.tE + t.tD, top, 160, t.jerk);
        return line;
    };
    lines.push_back(move(0, 110));
    if (elevator) {
        lines.push_back(move(T, 210));
    }
    return lines;
}

void DrawMotionProfile(ProfileCanvas& c, const ProfileTimes& t, bool elevator) {
    c.FillRect(0, 0, ProfileCanvas::kWidth, ProfileCanvas::kHeight, kBackground);
    c.FillRect(20, 20, 360, 360, kPanel);

    c.Line(50, 50, 50, 160);
    c.Line(50, 160, 350, 160);
    Triangle(c, {45, 55}, {50, 50}, {55, 55});
    Triangle(c, {345, 155}, {350, 160}, {345, 165});

    double T = 0;
    const double k = ScaleOf(t, elevator, &T);
    if (k == 0) {
        return;
    }
    const Scale s(k);

    for (const auto& polyline : SpeedPolylines(t, elevator)) {
        for (size_t i = 1; i < polyline.size(); ++i) {
            c.Line(polyline[i - 1].x, polyline[i - 1].y, polyline[i].x, polyline[i].y);
        }
    }

    const double a = t.tA;
    const double ae = t.tA + t.tE;
    const double aed = ae + t.tD;
    const double tM = aed + t.tR;

    auto vertical = [&](int x, int y1, int y2) { c.Line(x, y1, x, y2); };
    vertical(s.X(a), 110, 185);
    vertical(s.X(ae), 110, 185);
    vertical(50, 163, 230);
    vertical(s.X(aed), 163, 185);
    vertical(s.X(tM), 163, 200);
    if (!elevator) {
        vertical(s.X(T), 163, 230);
    }

    std::vector<DimensionLine> dims;
    dims.push_back({180, {{"tA", 0, a}, {"tE", a, ae}, {"tD", ae, aed}, {"tR", aed, tM}}});
    dims.push_back({200, {{"tM", 0, tM}, {"tS", tM, T}}});
    if (!elevator) {
        dims.push_back({220, {{"tP", 0, T}}});
    } else {
        vertical(s.X(T + a), 135, 210);
        vertical(s.X(T + ae), 135, 210);
        vertical(s.X(T), 115, 157);
        vertical(s.X(T), 163, 210);
        vertical(s.X(T + aed), 135, 157);
        vertical(s.X(T + tM), 130, 157);
        vertical(s.X(2 * T), 115, 157);
        vertical(s.X(2 * T), 163, 230);
        dims.push_back(
            {140,
             {{"tA", T, T + a}, {"tE", T + a, T + ae}, {"tD", T + ae, T + aed}, {"tR", T + aed, T + tM}}});
        dims.push_back({120, {{"tM", T, T + tM}, {"tS", T + tM, 2 * T}}});
        dims.push_back({220, {{"tP", 0, 2 * T}}});
    }

    for (const DimensionLine& d : dims) {
        c.Line(s.X(d.segments.front().from), d.y, s.X(d.segments.back().to), d.y);
    }
    for (const DimensionLine& d : dims) {
        for (const Segment& seg : d.segments) {
            Arrowhead(c, s.X(seg.from), d.y, +1);
            Arrowhead(c, s.X(seg.to), d.y, -1);
        }
    }

    c.Text(35, 80, "NV", kLabel, kLabelSize);
    c.Text(35, 35, "(rpm)", kLabel, kLabelSize);
    c.Text(330, 165, "(sec)", kLabel, kLabelSize);
    for (const DimensionLine& d : dims) {
        const int offset = d.y == 180 || d.y == 140 ? 15 : 13;
        for (const Segment& seg : d.segments) {
            c.Text(Pixel(s.Exact((seg.from + seg.to) / 2) - 5), d.y - offset, seg.name, kLabel, kLabelSize);
        }
    }
}

void SizingSession::RecordMotionProfile() {
    const ProfileTimes times{.tA = runMove_.tA,
                             .tE = runMove_.tE,
                             .tD = runMove_.tD,
                             .tR = Value(P::tR),
                             .tS = Value(P::tS),
                             .jerk = runMove_.jerk};
    profile_ = ProfileFigures{times, Value(P::NV), mechanism_ == Mechanism::Elevator};
}

void SizingSession::PaintProfile(ProfileCanvas& canvas) const {
    if (profile_) {
        harvel::DrawMotionProfile(canvas, profile_->times, profile_->elevator);
    } else {
        PaintClearedProfile(canvas);
    }
}

void PaintClearedProfile(ProfileCanvas& canvas) {
    canvas.FillRect(0, 0, ProfileCanvas::kWidth, ProfileCanvas::kHeight, Rgb{222, 217, 188});
    canvas.FillRect(20, 20, 360, 360, Rgb{219, 232, 221});
}

}  // namespace harvel
