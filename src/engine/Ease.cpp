/*
 * Turns linear progress into eased progress, by a closed formula for a named ease or through a
 * custom curve. FromPoints works out tangents and hands its keys to FromKeys, which filters and
 * sorts them; FromFunction stores a callable instead. Evaluate therefore relies on finding either
 * a function or at least one key, in time order.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f; // the usual 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
// Angle per unit of 10t: a full wave takes 3 units, or 0.3 of the tween. The in-out form below
// counts in 20t, so its wave takes 4.5 / 20 = 0.225.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

} // namespace

// A NaN t fails the first test and gives 0.
float EvaluateEase(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands exactly on its end value.
    if (!(t > 0)) return 0;
    // Without this, OutElastic would end near 1.0005.
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
        // Dips to about -0.1 near t = 0.42 before rising.
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        // u runs from 0 to 2; the second half shifts it to -1..0, and both halves give 0.5 where
        // they meet.
        float u = 2 * t;
        if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
        return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
        return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                        : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    }
    return t;
}

std::shared_ptr<const EaseCurve> EaseCurve::FromKeys(std::vector<Keyframe> keys) {
    // A NaN time would break the ordering that the sort needs, and one bad value or tangent would
    // spoil its whole segment.
    std::erase_if(keys, [](const Keyframe& k) {
        return !std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
               !std::isfinite(k.outTangent);
    });
    if (keys.empty()) {
        Log::Error(
            "EaseCurve::FromKeys: no usable keys (give at least one key with finite numbers); the curve "
            "falls back to linear");
        keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};
    }
    // Stable, so keys with equal times keep their given order and form a jump from the first one's
    // value to the last one's.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    auto curve = std::shared_ptr<EaseCurve>(new EaseCurve);
    curve->keys_ = std::move(keys);
    return curve;
}

std::shared_ptr<const EaseCurve> EaseCurve::FromPoints(const std::vector<Vec2>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const Vec2& p : points)
        keys.push_back({p.x, p.y, 0, 0});
    // Slopes join neighbours in time, so sorting has to come first; the sort in FromKeys then
    // changes nothing.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // A Hermite segment whose end tangents both equal its slope is a straight line.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        float span = keys[i + 1].time - keys[i].time;
        // Points at the same time get slope 0 instead of a division by zero.
        float slope = span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    return FromKeys(std::move(keys));
}

std::shared_ptr<const EaseCurve> EaseCurve::FromFunction(std::function<float(float)> function) {
    if (!function) {
        Log::Error("EaseCurve::FromFunction: empty function; the curve falls back to linear");
        return FromKeys({{0, 0, 1, 1}, {1, 1, 1, 1}});
    }
    auto curve = std::shared_ptr<EaseCurve>(new EaseCurve);
    curve->function_ = std::move(function);
    return curve;
}

float EaseCurve::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // The function sees only the clamped t, but its result is not clamped, so it may overshoot.
    if (function_) return function_(t);
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // With t strictly between the first and last times, the first later key exists and has a key
    // before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (!(span > 0)) return b.value;
    float s = (t - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor span. Keys (0, 0)
    // and (0.5, 1) with slopes 2 give, at t = 0.25, s = 0.5 and 0.125 + 0.5 - 0.125 = 0.5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace Engine
