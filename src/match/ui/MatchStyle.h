// The match screens' look in one place: the palette of tools/art/style.py (so sprites and the
// screens' flat cards agree), the sorting layers, and where each area of the screen sits in the
// 19.2 x 10.8 world of the 1920 x 1080 layout.
#pragma once

#include "engine/Math.h"

namespace SF::MatchStyle {

constexpr Engine::Color Hex(unsigned rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// ---- palette (tools/art/style.py)
inline constexpr Engine::Color Ink = Hex(0x1E1B24);
inline constexpr Engine::Color Background = Hex(0x2B2233);
inline constexpr Engine::Color BackgroundLight = Hex(0x43364F);
inline constexpr Engine::Color Panel = Hex(0xFFF4E0);
inline constexpr Engine::Color PanelShade = Hex(0xEBD9BC);
inline constexpr Engine::Color Accent = Hex(0xF2C14E);
inline constexpr Engine::Color AccentDeep = Hex(0xD9862B);
inline constexpr Engine::Color Good = Hex(0x6BAE5E);
inline constexpr Engine::Color Bad = Hex(0xD4544B);
inline constexpr Engine::Color Neutral = Hex(0x8F8496);
inline constexpr Engine::Color White = Hex(0xFFFDF8);
inline constexpr Engine::Color Home = Hex(0xE8503A);
inline constexpr Engine::Color HomeDeep = Hex(0xA8321F);
inline constexpr Engine::Color Away = Hex(0x2F93D1);
inline constexpr Engine::Color AwayDeep = Hex(0x1B5F8C);
inline constexpr Engine::Color Gray = Hex(0x8F8496);
inline constexpr Engine::Color Shadow = Hex(0x1E1B24, 0.28f);

// ---- sorting orders of the match scene (the shell's panels sit at 100 and above)
inline constexpr int kTrack = 0;     // the track and its figures: 0..19
inline constexpr int kHud = 30;      // scoreboard, controls, energy, commentator
inline constexpr int kCover = 60;    // the dark layer behind the pages
inline constexpr int kPage = 70;     // the match-day pages
inline constexpr int kStrategy = 80; // the strategy screen over everything of the match

// ---- areas (world units, screen centre at 0, 0)
inline constexpr Engine::Vec2 kTrackCentre{0, 0.5f};
inline constexpr float kScoreboardY = 4.82f;
inline constexpr float kControlsY = -4.25f;
inline constexpr Engine::Vec2 kCentreMessage{0.5f, 1.3f};
inline constexpr Engine::Vec2 kCommentator{0.5f, -0.25f};
inline constexpr Engine::Vec2 kNotice{7.95f, -2.45f};

} // namespace SF::MatchStyle
