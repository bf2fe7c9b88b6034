// The match scene's side of the simulation's calls: each goes to the part of the scene that shows
// it (the track, the scoreboard, the commentator, the controls, the match-day flow, the audio).
// Nothing here writes the simulation; what the scene wants changed goes back as an order.
//
// Music: a looped clip of the Music group (the jam's music) cross-fades the group, so a jam's
// music replaces the match intro's instead of playing over it.
#pragma once

#include "match/sim/MatchPresentation.h"

namespace SF {

// A catalogue sound at its pitch times `pitch` (logged and skipped when the id is unknown).
void PlayPitchedClip(std::string_view id, float pitch);

class ScenePresentation final : public MatchPresentation {
  public:
    static constexpr float kMusicCrossfadeSeconds = 1.0f;

    void Effect(Fx fx, int who, float arg, bool flag) override;
    void Move(int who, RS cell, float seconds, Engine::Ease ease) override;
    void MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) override;
    void MoveToRefereeLane(int who, int row, float seconds) override;
    void Turn(int who, RS cell, float seconds) override;
    void SpecialMessage(int who, std::string_view text, bool isKey, float seconds) override;
    void GlobalMessage(std::string_view key, std::string_view param, bool clearBefore) override;
    void Enqueue(Commentary type, int about, float delaySeconds, float energyBonus) override;
    void CheckMessage() override;
    void UpdateStats() override;
    void UpdateSymbols(int leadJammer) override;
    void UpdateInBox(int who, bool isAway) override;
    void ShowScoreboard(bool shown) override;
    void Camera(CameraCall call, int who, float seconds) override;
    void Lights(int jammer, bool dim) override;
    void Audio(AudioCall call, std::string_view id, float pitch) override;
    void FlashButton(ControlButton button) override;
    void Vibrate(float seconds) override;
    void ShowControls(bool shown) override;
    void TickDone(int tick) override;
    void EndJam() override;
    void EnteredField() override;
    void StartTutorial() override;
    void Debug(std::string_view theme, std::string_view sender, std::string_view text) override;
};

} // namespace SF
