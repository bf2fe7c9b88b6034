// Jam auto-play: from the match-state page the player may let the team play the next jam on its
// own. The jam is decided as laps of dice (JamAutoPlayRules, on the simulation's side), shown on a
// panel of their own: the two teams, a star per lap that fills with the side that scored, the
// coach's face at each lap, the lap scores and then the match totals. The energy the jam costs
// and the coin for the coach's cards are paid when it starts; the laps come every 2 s from 5 s on,
// the result 3 s after the last; then the match day's next button goes on to "NEW_JAM_OR_END".
//
//   AutoPlayManager        the panel's behaviour
//   BuildJamAutoPlayPanel  its objects, and the auto-play button of the match-state page
//                          (JamAutoPlayLayout.cpp)
#pragma once

#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "match/sim/JamAutoPlayRules.h"

namespace SF {

class InfosManager;

class AutoPlayManager : public Engine::Component {
  public:
    static AutoPlayManager* I();

    AutoPlayTunables Tunables; // config/jam_autoplay.json; the defaults when it is missing or broken

    // ---- state
    int HomeAutoScoreInMatch = 0, AwayAutoScoreInMatch = 0; // the points of this auto-played jam
    int iteration = 0;                                      // the lap shown next, from 1
    int WhichLastMatchAutoplayed = 0;                       // the number of the jam auto-played last

    // ---- entries
    // Runs the auto-play of the coming jam (the match day's "AUTOPLAY" step).
    void Autoplay(InfosManager& flow);
    // One lap.
    void AutoPlayUpdateScores(int homeMax);
    // Marks a lap's star: its single or its double object, in that colour.
    void FocusStar(int lap, Engine::Color colour, bool single);

    // ---- read-outs
    const AutoPlayStart& Started() const { return start_; }
    const std::vector<AutoPlayLap>& Laps() const { return laps_; }
    bool Running() const { return running_; }
    // Seconds after Autoplay at which lap `i` (from 1) and the result come.
    static float LapAt(int i) { return 2.0f * static_cast<float>(i) + 3; }
    float ResultAt() const { return 6 + 2.0f * static_cast<float>(Tunables.LAP_ITERATIONS); }

    // ---- parts (set by the layout)
    struct Star {
        Engine::Ref<Engine::GameObject> Single, Double, Empty;
        Engine::Ref<Engine::SpriteRenderer> SingleSprite, DoubleSprite;
    };
    std::vector<Star> Stars;
    Engine::Ref<Engine::GameObject> AutoPlayPanel, JamAutoplayPanel, Totals, TotalsTitle, Feedback,
        FeedbackGood, FeedbackBad;
    Engine::Ref<Engine::WorldText> AutoplayExplain, AutoPlayJamTitle, AutoPlayHomeTeam, AutoPlayHomeTeamScore,
        AutoPlayHomeTeamTotalScore, AutoPlayAwayTeam, AutoPlayAwayTeamScore, AutoPlayAwayTeamTotalScore,
        AutoPlayJamFeedback, TotalsTitleText;
    Engine::Ref<Engine::SpriteRenderer> AutoPlayAwayTeamSymbol, AutoPlayAwayTeamSymbolInCircle, Coach;
    Engine::Ref<SpriteButton> AutoPlayJam; // on the match-state page
    Engine::Ref<Engine::WorldText> AutoPlayJamLabel;
    std::string VidoBefore = "portraits/vido_neutral", VidoWaiting = "portraits/vido_talking",
                VidoBothScore = "portraits/vido_surprised", VidoNoneScore = "portraits/vido_wiseass",
                VidoSad = "portraits/vido_sad", VidoHappy = "portraits/vido_happy";

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Result();
    void Later(float seconds, std::function<void()> fn);
    void LoseCards();

    AutoPlayStart start_;
    std::vector<AutoPlayLap> laps_;
    int matchHomeBefore_ = 0, matchAwayBefore_ = 0;
    bool running_ = false;
    bool duplicate_ = false;
};

AutoPlayManager& BuildJamAutoPlayPanel(Engine::GameObject& parent);

} // namespace SF
