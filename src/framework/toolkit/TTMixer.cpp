/*
 * Moves the Music and UI mixer groups between named snapshots. Muffling and its release share a
 * count and a state, and a transition is requested only when that state changes; the reset and the
 * UI switch send theirs unconditionally.
 */
#include "framework/toolkit/TTMixer.h"

#include "engine/audio/AudioManager.h"

namespace BW::TT {

namespace {
using Engine::AudioGroup;
constexpr AudioGroup kMusicGroup = AudioGroup::Music;
constexpr AudioGroup kUIGroup = AudioGroup::UI;

void MoveMixer(AudioGroup group, const char* snapshot, float seconds) {
    Engine::TheAudio().TransitionToSnapshot(group, snapshot, seconds);
}
} // namespace

void MusicMuffled() {
    // Counted before the early return, so a second open registers without starting another
    // transition: after two calls, the first MusicDefault leaves 1 and the music stays muffled.
    ++NumberOfLowMuffledCalls;
    if (MState == MusicState::MUFFLED) return;
    MState = MusicState::MUFFLED;
    MoveMixer(kMusicGroup, kMusicLowpassSnapshot, kMusicSnapshotSeconds);
}

void MusicDefault() {
    if (NumberOfLowMuffledCalls > 0) --NumberOfLowMuffledCalls;
    if (MState == MusicState::DEFAULT || NumberOfLowMuffledCalls > 0) return;
    MState = MusicState::DEFAULT;
    MoveMixer(kMusicGroup, kDefaultSnapshot, kMusicSnapshotSeconds);
}

void UISfxOff() {
    MoveMixer(kUIGroup, kUISfxOffSnapshot, 0);
}
void UISfxOn() {
    MoveMixer(kUIGroup, kDefaultSnapshot, 0);
}

void ResetMusicMuffling() {
    NumberOfLowMuffledCalls = 0;
    MState = MusicState::DEFAULT;
    MoveMixer(kMusicGroup, kDefaultSnapshot, 0);
}

} // namespace BW::TT
