// The circle gesture on recorded strokes: what passes at each tolerance, taps and straight
// strokes, small circles, the scaled step, and the console toggled by a stroke of the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ConsoleFixture.h"
#include "debug_console/ConsoleGesture.h"

namespace {

using namespace DebugConsole;
using Engine::Vec2;
using Tolerance = ConsoleGesture::GestureTolerance;
using Circle = ConsoleGesture::Circle;

class GestureTest : public ConsoleTesting::ConsoleTest {};

// Points around (500, 400) at the given radii, evenly spaced in angle, starting at angle 0.
std::vector<Vec2> Ring(const std::vector<float>& radii) {
    std::vector<Vec2> out;
    const auto n = static_cast<float>(radii.size());
    for (std::size_t i = 0; i < radii.size(); ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / n;
        out.push_back({500 + radii[i] * std::cos(a), 400 + radii[i] * std::sin(a)});
    }
    return out;
}

// Press at the first point, move through the rest, release at the last.
bool Stroke(const std::vector<Vec2>& points, Tolerance tolerance) {
    Circle::StartCapture(points.front(), tolerance);
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        Circle::Update(points[i]);
    return Circle::StopAndValidate(points.back());
}

TEST_F(GestureTest, ARingAroundItsOwnCentrePassesWithinTheTolerancesMargin) {
    std::vector<float> clean(24, 100.0f);
    // The press point 100 px out, the others alternating 60 and 140 px (the ring's mean stays 100).
    std::vector<float> wobbly{100};
    for (int i = 1; i < 24; ++i)
        wobbly.push_back(i % 2 ? 60.0f : 140.0f);
    wobbly.push_back(100); // back where it started, so the centroid stays put
    struct Case {
        std::vector<Vec2> points;
        bool precise, normal, tolerant, veryTolerant;
    } cases[] = {
        {Ring(clean), true, true, true, true},
        {Ring(wobbly), false, false, true, true},
        {{{500, 400}, {500, 400}}, false, false, false, false},                                     // a tap
        {{{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}}, false, false, false, false}, // a line
        {{{100, 100}, {200, 100}, {200, 200}}, false, false, false, false}, // 3 points
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Stroke(c.points, Tolerance::Precise), c.precise) << i;
        EXPECT_EQ(Stroke(c.points, Tolerance::Normal), c.normal) << i;
        EXPECT_EQ(Stroke(c.points, Tolerance::Tolerant), c.tolerant) << i;
        EXPECT_EQ(Stroke(c.points, Tolerance::VeryTolerant), c.veryTolerant) << i;
        EXPECT_TRUE(Circle::Points().empty()) << "the path is emptied in every case";
    }
}

TEST_F(GestureTest, ASmallCircleAllowsAtMostHalfItsRadius) {
    // Radius 30: even the widest tolerance allows 15 px only.
    std::vector<float> inside{30}, outside{30};
    for (int i = 1; i < 12; ++i) {
        inside.push_back(i % 2 ? 19.0f : 41.0f);
        outside.push_back(i % 2 ? 12.0f : 48.0f);
    }
    inside.push_back(30);
    outside.push_back(30);
    guiScale = 0.5f; // steps of 10 px, so the small ring is recorded point by point
    EXPECT_TRUE(Stroke(Ring(inside), Tolerance::VeryTolerant));
    EXPECT_FALSE(Stroke(Ring(outside), Tolerance::VeryTolerant));
}

TEST_F(GestureTest, AtScaleTwoPointsCloserThanFortyPixelsAreNotRecorded) {
    guiScale = 2;
    Circle::StartCapture({0, 0}, Tolerance::Precise);
    Circle::Update({39, 0});
    EXPECT_EQ(Circle::Points().size(), 1u);
    Circle::Update({40, 0});
    Circle::Update({60, 0});
    EXPECT_EQ(Circle::Points().size(), 2u);
    EXPECT_FALSE(Circle::StopAndValidate({60, 0}));
}

TEST_F(GestureTest, DrawingACircleWithThePointerTogglesTheConsole) {
    UseDataFolder();
    Console::EnableConsole({}, {}, Tolerance::Tolerant);
    auto circle = [&] {
        const std::vector<Vec2> ring = Ring(std::vector<float>(20, 150.0f));
        MoveTo(ring[0].x, ring[0].y);
        Down();
        Frames(1);
        for (std::size_t i = 1; i < ring.size(); ++i) {
            MoveTo(ring[i].x, ring[i].y);
            Frames(1);
        }
        MoveTo(ring[0].x, ring[0].y);
        Up();
        Frames(1);
    };
    circle();
    EXPECT_TRUE(RuntimeConsole::isOpen());
    Frames(30);
    circle();
    EXPECT_FALSE(RuntimeConsole::isOpen());

    // A press and its release in one frame is a tap: it ends there and the next circle counts.
    MoveTo(300, 300);
    Down();
    Up();
    Frames(1);
    EXPECT_FALSE(Circle::IsCapturing());
    circle();
    EXPECT_TRUE(RuntimeConsole::isOpen());

    RuntimeConsole::Instance()->popup().Open("hello", ConsolePopup::PopupType::Normal);
    circle();
    EXPECT_TRUE(RuntimeConsole::isOpen()) << "no capture starts while a popup is open";
}

} // namespace
