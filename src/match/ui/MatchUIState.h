// The in-jam scoreboard at the top of the match screen: team names, match and jam scores, the jam
// counter, the jam clock, the pre-jam countdown, the box of the jammer who leads the scoring, the
// penalty-box panel, and per team four pips for the opposing blockers its jammer has passed on her
// current pass.
//
// The simulation refreshes it: UpdateStats every 0.2 s of a preparing or running jam (right after
// it took 0.2 s off the jam clock; the simulation itself ends the jam at 0 and queues the
// one-minute message), UpdateSymbols every tick, UpdateInBox when a skater is sent to the box and
// when a jam is prepared. The match-day flow also calls UpdateStats at every accepted advance.
// Its parts are laid out by BuildScoreboard (ScoreboardLayout.cpp).
#pragma once

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace SF {

class MatchManager;
class SlidingEntity;

class MatchUIState : public Engine::Component {
  public:
    static MatchUIState* I();

    // ---- parts (set by the layout)
    Engine::Ref<Engine::GameObject> Top; // the whole scoreboard
    Engine::Ref<Engine::WorldText> HomeTeam, HomeScore, HomeTotalScore, AwayTeam, AwayScore, AwayTotalScore;
    Engine::Ref<Engine::WorldText> JamTime, JamNumber;
    std::array<Engine::Ref<Engine::SpriteRenderer>, 4> PassedHomeBlockers, PassedAwayBlockers;
    Engine::Ref<Engine::GameObject> Counter;
    Engine::Ref<Engine::WorldText> CounterText;
    // The lead box and the penalty-box panel: a group with a picture, a colour band and texts.
    struct InfoBox {
        Engine::Ref<Engine::GameObject> group;
        Engine::Ref<Engine::SpriteRenderer> picture, colour, background;
        Engine::Ref<Engine::WorldText> first, second, third;
    };
    InfoBox BoxLead, SittingArea;

    // ---- the Part's operations
    void Setup();
    void UpdateStats();
    // `leadJammer`: the jammer in the lead box (the simulation's LeadShown), or -1.
    void UpdateSymbols(int leadJammer);
    void UpdateInBox(int who, bool isAway);
    void Show(bool shown);

    // ---- read-outs
    int LeadShown() const { return lead_; }
    bool CountdownShown() const;
    float BoxAlpha(const InfoBox& box) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void UpdateBoxTimer();
    void FadeBox(InfoBox& box, bool in, int loops);
    void SetAlpha(InfoBox& box, float alpha);
    static void SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value);

    MatchManager* MM() const;
    int lead_ = -1;
    int inBox_ = -1;
    bool countdownShown_ = false;
    float countdownLeft_ = 0;
    static inline Engine::Ref<MatchUIState> instance_;
};

// The scoreboard's objects under `parent`, with the component on `parent`'s "Scoreboard" child.
MatchUIState& BuildScoreboard(Engine::GameObject& parent);

} // namespace SF
