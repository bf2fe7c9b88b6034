// Small extension helpers. Rectangle helpers return a changed copy and leave the argument alone;
// the transform helpers change the transform in place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace KX::QoExtensions {

struct RectExtensions {
    static Engine::Rect Shift(Engine::Rect r, float x, float y, float width, float height);
    static Engine::Rect Expand(Engine::Rect r, float amount);
    static Engine::Rect Contract(Engine::Rect r, float amount);
    // Scales width and height by the smaller of w/width and h/height, keeping x and y; with
    // shrinkOnly a rectangle that already fits comes back unchanged.
    static Engine::Rect Fit(Engine::Rect r, float w, float h, bool shrinkOnly = true);
    static Engine::Rect ShiftXAndResize(Engine::Rect r, float x);
    static Engine::Rect ShiftYAndResize(Engine::Rect r, float y);
    static Engine::Rect SetY(Engine::Rect r, float value);
    static Engine::Rect SetWidth(Engine::Rect r, float value);
    static Engine::Rect SetHeight(Engine::Rect r, float value);
    static Engine::Rect SetCenter(Engine::Rect r, float x, float y);
    static Engine::Rect SetCenterY(Engine::Rect r, float value);
};

struct StringExtensions {
    // Null, or empty once trimmed of surrounding white space (when trimSpaces).
    static bool IsNullOrEmpty(const char* s, bool trimSpaces = true);
    static bool IsNullOrEmpty(std::string_view s, bool trimSpaces = true);
};

struct TransformExtensions {
    static void SetY(Engine::Transform& t, float value); // world y
    static void SetLocalX(Engine::Transform& t, float value);
    static void SetLocalY(Engine::Transform& t, float value);
    static void SetLocalScale(Engine::Transform& t, float value);
};

// The list shuffle with a generator of its own, apart from the toolkit's (TT::Shuffle): the audio
// catalogue shuffles with this one, so its draws never shift the toolkit's stream.
struct ListExtensions {
    // Seeded from the master seed at first use; Seed() re-seeds it (the program and tests).
    static Engine::Rng& Generator();
    static void Seed(std::uint32_t seed);

    // i = n; while i > 1: k = next in 0..i-1; i--; swap items k and i. The last slot settles first.
    template <class T> static void Shuffle(std::vector<T>& list) { ShuffleWith(list, Generator()); }
    template <class T> static void ShuffleWith(std::vector<T>& list, Engine::Rng& rng) {
        std::size_t i = list.size();
        while (i > 1) {
            const auto k = static_cast<std::size_t>(rng.Range(0, static_cast<int>(i)));
            --i;
            if (k != i) std::swap(list[k], list[i]);
        }
    }
};

} // namespace KX::QoExtensions
