// The arena's audience: flat spectators in the stands around the track. A spectator's look (idle,
// waving, clapping, angry) is a picture of her pose, and her colour (her shirt) is chosen once, so
// she keeps it in every look: the picture drawn is the look's id, "_" and the colour's id
// ("match/fan_f_clap_red"). Each stand decides once a second, from where the home jammer is,
// whether its spectators wave (while the skaters enter), clap (the home jammer within the stand's
// rows) or sit idle; only a change of state puts new looks on, so the crowd is not re-drawn every
// second. The strategy screen freezes every stand (PauseAll) until it closes.
//
//   AudienceMember      one spectator: her type, colour and own idle look
//   StandConfig         one stand: its rows, its spectators, its state
//   CrowdDirector       the scene's stands and the looks of each type
#pragma once

#include <string>
#include <vector>

#include "app/Hooks.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"

namespace SF {

class AudienceMember : public Engine::Component {
  public:
    enum class MemberType { MALE_YOUNG = 0, FEMALE_YOUNG = 1 };
    MemberType Type = MemberType::FEMALE_YOUNG;
    std::string MyColor; // chosen at set-up
    std::string Idle;    // her own idle look, chosen at set-up

    // Shows a look in her colour.
    void Wear(const std::string& look);
    // The look she shows now ("" before she is dressed).
    const std::string& Look() const { return look_; }
    // The picture of a look in a colour.
    static std::string Picture(const std::string& look, const std::string& colour);

  private:
    std::string look_;
};

class StandConfig : public Engine::Component {
  public:
    using JamState = MatchManagerServices::JamState;
    enum class CrowdState { IDLE = 0, WAWING = 1, CLAPPING = 2, ANGRY = 3 };
    static constexpr float kCheckEvery = 1;

    int EnteringInFocusRow = 1, ExitingFocusRow = 85; // the rows where it claps for the home jammer
    bool DoStand = true;                              // it waves while the skaters enter
    std::vector<Engine::Ref<AudienceMember>> Crowd;
    CrowdState state = CrowdState::IDLE;
    float changedStateAt = 0;
    float lastChangedAttitude = -1000;

    // One check, given the jam and the home jammer's row (the frame's update reads them from the
    // match): at most once a second, nothing while the crowd is frozen or before the first jam.
    void React(JamState jam, int homeJammerRow, float now);
    void GoToIdle();

  protected:
    void Update() override;

  private:
    void Wave();
    void Clap();
};

class CrowdDirector : public Engine::Component {
  public:
    struct AudienceAppearanceConfig {
        std::vector<std::string> Idle, Clapping, Waiving, Angry; // looks (pictures without colour)
        std::vector<std::string> PossibleColors;
    };

    std::vector<Engine::Ref<StandConfig>> AllStands;
    AudienceAppearanceConfig MaleYoungMaterials, FemaleYoungMaterials;
    bool LockUpdates = false; // the stands are frozen (the strategy screen)
    static CrowdDirector* I();

    // Dresses every spectator: an idle look and a colour of her type, drawn at random.
    void Setup();
    void CrowdWaving(AudienceMember& member);
    void CrowdClapping(AudienceMember& member);
    void CrowdAngry(AudienceMember& member);
    void CrowdIdle(AudienceMember& member, float changedStateAt);
    // Frozen, every stand idle; the strategy screen's close thaws it (LockUpdates = false).
    void PauseAll();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    const AudienceAppearanceConfig& LooksOf(const AudienceMember& member) const;
    void WearOneOf(AudienceMember& member, const std::vector<std::string>& looks);
};

} // namespace SF
