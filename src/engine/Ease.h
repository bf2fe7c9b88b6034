// Easing functions for tweens: the named eases and custom curves (keyframes or a function).
// Every named ease maps 0 to 0 and 1 to 1 exactly; back and elastic eases overshoot in between.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace Engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// Eased progress for t in [0, 1]; t is clamped to that range.
float EvaluateEase(Ease ease, float t);

// A point of a custom curve; tangents are slopes (value per unit of time), as authored curves store them.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// An immutable custom curve, shared by every tween that uses it.
class EaseCurve {
  public:
    // Cubic Hermite segments between keys (sorted by time here); outside the keys the end values hold.
    static std::shared_ptr<const EaseCurve> FromKeys(std::vector<Keyframe> keys);
    // Straight segments between points (x = time, y = value).
    static std::shared_ptr<const EaseCurve> FromPoints(const std::vector<Vec2>& points);
    // Any function of t in [0, 1]. It runs every frame of every tween that uses it, inside the tween's guard.
    static std::shared_ptr<const EaseCurve> FromFunction(std::function<float(float)> function);

    float Evaluate(float t) const;

  private:
    std::vector<Keyframe> keys_;
    std::function<float(float)> function_;
};

} // namespace Engine
