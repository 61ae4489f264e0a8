// The motion profile diagram, coordinates worked out by hand for
// tA = tE = tD = 1 s, tR = 0, tS = 1 s (T = 4 s, 60 pixels a second; 30 for
// the elevator's two cycles).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "SessionHarness.h"
#include "engine/MotionProfile.h"

using namespace harvel;
using Kind = RecordingCanvas::Kind;

namespace {

using LineTuple = std::array<int, 4>;

// Takes each recorded line as x1, y1, x2, y2 and sorts the tuples, so the order of drawing does
// not matter. Duplicates stay in the list, so a line drawn twice fails the comparison, and so does
// one drawn from its far end.
std::vector<LineTuple> SortedLines(const RecordingCanvas& c) {
    std::vector<LineTuple> lines;
    for (const auto& op : c.All(Kind::Line)) {
        lines.push_back({op.x1, op.y1, op.x2, op.y2});
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<LineTuple> Sorted(std::vector<LineTuple> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The points must match in the recorded order. The first polygon that has them decides: if its
// colour differs the answer is false, and later polygons are not looked at.
bool HasPolygon(const RecordingCanvas& c, const std::vector<CanvasPoint>& points) {
    for (const auto& op : c.All(Kind::Polygon)) {
        if (op.points == points) {
            return op.colour == Rgb{219, 232, 221};
        }
    }
    return false;
}

// The zero tR puts the end of tD and the end of tR on the same x, so a dimension of no length is
// drawn as well.
const ProfileTimes kTimes{1, 1, 1, 0, 1};

}  // namespace

TEST(Profile, OneCycle) {
    RecordingCanvas c;
    DrawMotionProfile(c, kTimes, false);
    // x is 50 + 60 t: the corners at 0, 1, 2 and 3 s lie on 50, 110, 170 and 230, and the cycle
    // ends at 290. Standstill is y 160, full speed y 110.
    const std::vector<LineTuple> expected = Sorted({
        {50, 50, 50, 160},
        {50, 160, 350, 160},  // axes
        {50, 160, 110, 110},
        {110, 110, 170, 110},
        {170, 110, 230, 160},  // speed
        {110, 110, 110, 185},
        {170, 110, 170, 185},
        {50, 163, 50, 230},  // extension lines
        {230, 163, 230, 185},
        {230, 163, 230, 200},
        {290, 163, 290, 230},
        {50, 180, 230, 180},
        {50, 200, 290, 200},
        {50, 220, 290, 220},  // dimension lines
    });
    EXPECT_EQ(SortedLines(c), expected);

    const auto fills = c.All(Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ((std::array<int, 4>{fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2}),
              (std::array<int, 4>{0, 0, 368, 257}));
    EXPECT_EQ(fills[0].colour, (Rgb{222, 217, 188}));
    EXPECT_EQ((std::array<int, 4>{fills[1].x1, fills[1].y1, fills[1].x2, fills[1].y2}),
              (std::array<int, 4>{20, 20, 360, 360}));

    // Axis arrows, and the arrowheads of the segments tA (50-110 on y 180),
    // tR (zero length at 230) and tP (50-290 on y 220).
    EXPECT_EQ(c.All(Kind::Polygon).size(), 2u + 8 + 4 + 2);
    // The middle point of each triangle is the tip; the other two lie 5 pixels back and 5 to
    // either side.
    EXPECT_TRUE(HasPolygon(c, {{45, 55}, {50, 50}, {55, 55}}));
    EXPECT_TRUE(HasPolygon(c, {{345, 155}, {350, 160}, {345, 165}}));
    EXPECT_TRUE(HasPolygon(c, {{55, 175}, {50, 180}, {55, 185}}));
    EXPECT_TRUE(HasPolygon(c, {{105, 175}, {110, 180}, {105, 185}}));
    // Both heads of tR have their tip at 230, one from each side. The one from the left has the
    // same points as the head that ends tD, so it takes the count of 16 to show that both were
    // drawn.
    EXPECT_TRUE(HasPolygon(c, {{235, 175}, {230, 180}, {235, 185}}));
    EXPECT_TRUE(HasPolygon(c, {{225, 175}, {230, 180}, {225, 185}}));
    EXPECT_TRUE(HasPolygon(c, {{285, 215}, {290, 220}, {285, 225}}));

    std::vector<std::tuple<std::string, int, int>> labels;
    for (const auto& op : c.All(Kind::Text)) {
        labels.emplace_back(op.text, op.x1, op.y1);
        EXPECT_EQ(op.colour, (Rgb{0, 0, 255}));
        EXPECT_EQ(op.fontSize, 8);
    }
    std::sort(labels.begin(), labels.end());
    // A name starts 5 pixels left of the middle of its dimension: tM spans 50 to 230, the middle
    // is 140, so x is 135.
    std::vector<std::tuple<std::string, int, int>> expectedLabels = {
        {"NV", 35, 80},   {"(rpm)", 35, 35}, {"(sec)", 330, 165}, {"tA", 75, 165},  {"tE", 135, 165},
        {"tD", 195, 165}, {"tR", 225, 165},  {"tM", 135, 187},    {"tS", 255, 187}, {"tP", 165, 207},
    };
    std::sort(expectedLabels.begin(), expectedLabels.end());
    EXPECT_EQ(labels, expectedLabels);
}

TEST(Profile, ElevatorDrawsTheDownwardCycle) {
    RecordingCanvas c;
    DrawMotionProfile(c, kTimes, true);
    // The upward cycle ends at 140; tS adds 30 pixels, so the second polyline starts at 170. It is
    // the first one mirrored about y 160, which puts its plateau on 210 instead of 110.
    const auto polylines = SpeedPolylines(kTimes, true);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0], (std::vector<CanvasPoint>{{50, 160}, {80, 110}, {110, 110}, {140, 160}}));
    EXPECT_EQ(polylines[1], (std::vector<CanvasPoint>{{170, 160}, {200, 210}, {230, 210}, {260, 160}}));
    const std::vector<LineTuple> expected = Sorted({
        {50, 50, 50, 160},    {50, 160, 350, 160},                         // axes
        {50, 160, 80, 110},   {80, 110, 110, 110},  {110, 110, 140, 160},  // up
        {170, 160, 200, 210}, {200, 210, 230, 210}, {230, 210, 260, 160},  // down
        {80, 110, 80, 185},   {110, 110, 110, 185}, {50, 163, 50, 230},
        {140, 163, 140, 185},                                             // first cycle
        {140, 163, 140, 200}, {50, 180, 140, 180},  {50, 200, 170, 200},  // its dimensions
        {200, 135, 200, 210}, {230, 135, 230, 210}, {170, 115, 170, 157},
        {170, 163, 170, 210},  // second cycle
        {260, 135, 260, 157}, {260, 130, 260, 157}, {290, 115, 290, 157},
        {290, 163, 290, 230}, {170, 140, 260, 140}, {170, 120, 290, 120},
        {50, 220, 290, 220},  // its dimensions
    });
    EXPECT_EQ(SortedLines(c), expected);
    std::vector<std::string> names;
    for (const auto& op : c.All(Kind::Text)) {
        // These two heights pick out the names of the second cycle. They are not sorted, so the
        // order of drawing counts here. tA spans 170 to 200, the middle is 185, and the name
        // starts at 180.
        if (op.y1 == 125 || op.y1 == 107) {
            names.push_back(op.text + "@" + std::to_string(op.x1));
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"tA@180", "tE@210", "tD@240", "tR@255", "tM@210", "tS@270"}));
}

TEST(Profile, ZeroCycleTimeDrawsBackgroundAndAxesOnly) {
    RecordingCanvas c;
    // A cycle of no length gives no scale in pixels a second, so all that depends on time is left
    // out, and the axis texts with it. The two polygons are the axis arrows.
    DrawMotionProfile(c, ProfileTimes{0, 0, 0, 0, 0}, false);
    EXPECT_EQ(c.All(Kind::Fill).size(), 2u);
    EXPECT_EQ(SortedLines(c), Sorted({{50, 50, 50, 160}, {50, 160, 350, 160}}));
    EXPECT_EQ(c.All(Kind::Polygon).size(), 2u);
    EXPECT_TRUE(c.All(Kind::Text).empty());
    EXPECT_TRUE(SpeedPolylines(ProfileTimes{0, 0, 0, 0, 0}, true).empty());
}

TEST(Profile, CoordinatesAreTruncated) {
    // T = 0.257 + 0.943 + 0.257 + 3/70 = 1.4998571... s; k = 160.015...
    const auto lines = SpeedPolylines(ProfileTimes{0.257, 0.943, 0.257, 3.0 / 70.0, 0}, false);
    // The corners are 50 + 41.12, 50 + 192.02 and 50 + 233.14, cut to 91, 242 and 283. Times are
    // summed before the cut: adding the cut length of the second segment (150.89, so 150) to 91
    // would give 241.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::vector<CanvasPoint>{{50, 160}, {91, 110}, {242, 110}, {283, 160}}));
}

TEST(Profile, SessionDrawsForItsMechanism) {
    test::SessionHarness h;
    h.session.SelectMechanism(Mechanism::Elevator);
    ASSERT_TRUE(h.session.bbCalculateClick());  // elevator
    // The counts are those of the two lists above, 26 lines for two cycles and 14 for one, so they
    // tell which form was drawn whatever times the session worked out.
    EXPECT_EQ(h.Painted().All(Kind::Line).size(), 26u);
    h.session.SelectMechanism(Mechanism::BallScrew);
    ASSERT_TRUE(h.session.bbCalculateClick());  // ball screw
    EXPECT_EQ(h.Painted().All(Kind::Line).size(), 14u);
}
