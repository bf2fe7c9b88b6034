// The circle gesture that toggles the console on a touch screen: the pointer's path from press
// to release is a circle when every recorded point lies on a ring around the points' centroid,
// the ring's radius being the press point's distance. It does not check that the path closes,
// its direction or how much of the circle it covers. One gesture at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace DebugConsole {

class ConsoleGesture {
  public:
    enum class GestureTolerance : std::uint8_t { Precise = 0, Normal = 1, Tolerant = 2, VeryTolerant = 3 };

    // The allowed distance from the ring, in scaled pixels, before the radius limits it.
    static float ErrorFactor(GestureTolerance tolerance);

    struct Circle {
        // Begins a path at the press position; the step and margin follow the current scale.
        static void StartCapture(Engine::Vec2 mouseP, GestureTolerance tolerance);
        // Records the position when it is at least one step from the last recorded point.
        static void Update(Engine::Vec2 mouseP);
        // Offers the release position, decides, and empties the path in every case.
        static bool StopAndValidate(Engine::Vec2 mouseP);
        static bool IsCapturing() { return capturing_; }
        static const std::vector<Engine::Vec2>& Points() { return _Points; }
        // Ends a capture without deciding (the console opened by other means).
        static void Cancel();

      private:
        static inline std::vector<Engine::Vec2> _Points;
        static inline Engine::Vec2 _lastP{};
        static inline float _minDrawDistance = 20;
        static inline float _errorFactor = 10;
        static inline bool capturing_ = false;
    };
};

} // namespace DebugConsole
