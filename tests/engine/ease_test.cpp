/*
 * Checks the built-in easing functions and the curves made from points, keys or a function. The
 * first group calls EvaluateEase for exact ends, known values in between, the mirror relation of
 * In and Out, and overshoot. The second builds EaseCurve objects and reads them inside and outside
 * their range. Bad curve input is expected to log an error and still give a usable linear curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Log.h"

using Engine::Ease;
using Engine::EvaluateEase;

namespace {

// The list is kept by hand, so a new ease is covered by the end checks only once it is added here.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad,     Ease::InOutQuad,
                         Ease::InCubic,   Ease::OutCubic,   Ease::InSine,      Ease::OutSine,
                         Ease::InOutSine, Ease::InBack,     Ease::OutBack,     Ease::InOutBack,
                         Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly and not within a tolerance, so an ease that merely comes
        // close to 0 or 1 fails.
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        // Outside the range the ends hold (a yoyo or a rounding step never overshoots the ends).
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f);
        // Not-a-number counts as the start, so it cannot spread into the values computed from the
        // ease.
        EXPECT_EQ(EvaluateEase(e, std::nanf("")), 0.0f);
    }
}

TEST(Ease, Midpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The quadratic values are easy to follow: InOutQuad at 0.25 is 2 x 0.25 x 0.25 = 0.125, and
    // at 0.75 it is 1 - 2 x 0.25 x 0.25 = 0.875. The Back and Elastic cases lie outside 0 to 1 on
    // purpose.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, OutIsInMirrored) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},
                                           {Ease::InSine, Ease::OutSine},
                                           {Ease::InBack, Ease::OutBack},
                                           {Ease::InElastic, Ease::OutElastic}};
    for (auto [in, out] : pairs) {
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            SCOPED_TRACE(static_cast<int>(in));
            // Each Out curve is its In curve turned by half a circle. For the quadratic pair at
            // 0.3, In at 0.7 is 0.49 and Out at 0.3 is 0.51. Reading both at the same t would not
            // compare them.
            EXPECT_NEAR(EvaluateEase(out, t), 1 - EvaluateEase(in, 1 - t), 1e-5f);
        }
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    float lowest = 0, highest = 1;
    // Both ends are left out, as they are exactly 0 and 1; the extremes lie in between.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        lowest = std::min(lowest, EvaluateEase(Ease::InBack, t));
        highest = std::max(highest, EvaluateEase(Ease::OutBack, t));
    }
    // The curve dips to about -0.1, and its mirror image rises to about 1.1. Code that uses these
    // eases must accept values outside 0 to 1.
    EXPECT_LT(lowest, -0.09f);
    EXPECT_GT(highest, 1.09f);
}

TEST(EaseCurve, PointsAreJoinedByStraightLines) {
    // The points have to be sorted by time before they are joined. After that the curve rises from
    // 0 to 1 until 0.5 and falls back to 0 at 1, so 0.25 and 0.75 both give 0.5.
    auto curve = Engine::EaseCurve::FromPoints({{0, 0}, {1, 0}, {0.5f, 1}}); // given out of order
    EXPECT_FLOAT_EQ(curve->Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(2.0f), 0.0f); // clamped to the curve's range
}

TEST(EaseCurve, KeysUseTheirTangents) {
    // Flat tangents give the smooth-step shape; the slope at the middle is 1.5.
    auto flat = Engine::EaseCurve::FromKeys({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(flat->Evaluate(0.5f), 0.5f);
    // The smooth step is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625. A straight line
    // would give 0.25.
    EXPECT_FLOAT_EQ(flat->Evaluate(0.25f), 0.15625f);
    // Tangents equal to the slope give a straight line.
    auto straight = Engine::EaseCurve::FromKeys({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_FLOAT_EQ(straight->Evaluate(0.25f), 0.25f);
    // Outside the keys the end values hold.
    auto inner = Engine::EaseCurve::FromKeys({{0.2f, 0.3f, 0, 0}, {0.8f, 0.9f, 0, 0}});
    // The first key is at time 0.2 with value 0.3, so earlier times give 0.3 and the curve is not
    // extended towards 0.
    EXPECT_FLOAT_EQ(inner->Evaluate(0.1f), 0.3f);
    EXPECT_FLOAT_EQ(inner->Evaluate(0.9f), 0.9f);
}

TEST(EaseCurve, FunctionAndBadInput) {
    auto square = Engine::EaseCurve::FromFunction([](float t) { return t * t; });
    EXPECT_FLOAT_EQ(square->Evaluate(0.5f), 0.25f);

    std::vector<std::string> errors;
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    // The listener writes into a local vector, so it has to be removed before the test ends.
    int id = Engine::Log::AddListener([&](const Engine::LogEntry& e) {
        if (e.type == Engine::LogType::Error) errors.push_back(e.message);
    });
    // A key with a time that is not a number and, below, a null function each log one error, which
    // makes the two expected. Both calls still return a curve that can be evaluated.
    auto none = Engine::EaseCurve::FromKeys({{std::nanf(""), 1, 0, 0}});
    auto empty = Engine::EaseCurve::FromFunction(nullptr);
    Engine::Log::RemoveListener(id);
    // The echo level is shared by the whole process, so it is set again for the tests that follow.
    Engine::Log::SetEchoLevel(Engine::LogType::Info, true);

    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FLOAT_EQ(none->Evaluate(0.3f), 0.3f); // falls back to linear
    EXPECT_FLOAT_EQ(empty->Evaluate(0.3f), 0.3f);
}

} // namespace
