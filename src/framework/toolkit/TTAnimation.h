// The toolkit's animation and button helpers: authored tween clips, the button guard against
// double clicks, and a sound repeated back to back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Scheduler.h"
#include "engine/audio/AudioTypes.h"

namespace BW {

// A tween made in a scene file and played on demand (a panel's slide, a badge's pop). The tween
// is built lazily from Build, kept after it ends (so it can be replayed or played backwards), and
// created paused unless AutoPlay.
class TweenClip : public Engine::Component {
  public:
    std::function<Engine::Tween(TweenClip&)> Build;
    float Delay = 0;
    std::string Id;
    bool AutoPlay = false;

    Engine::Tween tween; // inactive until generated

  protected:
    void OnDestroy() override { tween.Kill(); }
};

} // namespace BW

namespace BW::TT {

void GenerateTweenIfNeeded(TweenClip& clip);
// Backwards when reverse, else from the beginning including its delay.
void PlayTween(TweenClip& clip, bool reverse = false);
// Nothing for an inactive clip; otherwise rewinds (delay included), takes the id when not empty
// and the callback as its completion when given, and plays.
void PlaySequence(TweenClip& clip, std::string_view id = {}, std::function<void()> callback = {});

// Flips the enabled state of the selected button and restores it deadTime seconds later
// (unscaled), when the button still exists: a clicked button cannot be clicked again meanwhile.
void MakeButtonSafe(float deadTime);
void MakeButtonSafeForOneSec();
// Plays the clip max(times, 1) times back to back at the given volume.
void PlayNTimes(const Engine::AudioClipRecord& clip, int times, float volume);

} // namespace BW::TT
