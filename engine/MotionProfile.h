#pragma once
// The motion profile diagram: the speed of one cycle over time (two cycles,
// up and down, for the elevator) with the dimension lines of the times.
//
// DrawMotionProfile paints the whole diagram on a ProfileCanvas;
// SpeedPolylines gives only the speed curves, for output that wants the
// profile as numbers.

#include <vector>

#include "engine/ProfileCanvas.h"

namespace harvel {

struct ProfileTimes {
    double tA = 0, tE = 0, tD = 0, tR = 0, tS = 0;
    // The share of tA and tD that shapes the acceleration (0 to 1): the
    // ramps are drawn as S-curves.
    double jerk = 0;
};

// What the diagram of a run shows: its times, the motor speed NV (rpm) of
// the constant-speed stretch and whether the cycle is the elevator's move up
// and move down.
struct ProfileFigures {
    ProfileTimes times;
    double speed = 0;
    bool elevator = false;
};

// The share of its speed change a ramp has made after the share `u` (0 to
// 1) of its time, when the share `p` of the time changes the acceleration
// (the jerk limitation): u itself for p = 0, an S-curve otherwise.
double RampShare(double u, double p);

// The speed curves in canvas pixels: one polyline of four points, a second
// one for the elevator's downward cycle. Empty when the cycle time is 0 or
// the scale is not a finite number.
std::vector<std::vector<CanvasPoint>> SpeedPolylines(const ProfileTimes& times, bool elevator);

// Background, axes and, when the cycle time allows a scale, the speed curves,
// extension and dimension lines, arrowheads and labels.
void DrawMotionProfile(ProfileCanvas& canvas, const ProfileTimes& times, bool elevator);

// The picture of a cleared result: the background and the plotting square.
void PaintClearedProfile(ProfileCanvas& canvas);

}  // namespace harvel
