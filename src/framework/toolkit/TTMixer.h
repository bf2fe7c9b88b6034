// Music muffling while panels are open, and the UI sounds switch, done by moving audio mixers to
// named snapshots.
//
// Muffling is reference-counted: each panel calls MusicMuffled when it opens and MusicDefault
// when it closes. The count never goes below zero, so a stray extra release cannot make a later
// panel's close un-muffle the music while another panel is still open; and the scene-start reset
// moves the mixer back too, so muffling never survives a scene change.
#pragma once

namespace BW::TT {

enum class MusicState { LOW = 0, MUFFLED = 1, DEFAULT = 2 };

inline MusicState MState = MusicState::DEFAULT; // LOW is never set
inline int NumberOfLowMuffledCalls = 0;

// Snapshot names and times.
inline constexpr const char* kMusicLowpassSnapshot = "musicLowpass";
inline constexpr const char* kDefaultSnapshot = "defaultSnapshot";
inline constexpr const char* kUISfxOffSnapshot = "UISfxOff";
inline constexpr float kMusicSnapshotSeconds = 0.15f;

void MusicMuffled();
// A release with nothing muffled is ignored (the count stays at 0).
void MusicDefault();
void UISfxOff();
void UISfxOn();
// At the start of every scene: count 0, state DEFAULT, and the Music mixer back to its default
// snapshot at once.
void ResetMusicMuffling();

} // namespace BW::TT
