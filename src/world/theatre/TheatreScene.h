// The stage of the "Theatre" scene: where a conversation plays (the place, its description, its
// backdrop) and on which layout (a row of actor cards). The conversation itself is played by
// TheatreDialogueManager.h, the camera by TheatreDirector.h.
//
//   TheatreActor            one actor card: the character's picture, its expression, its balloon
//   TheatreLocationManager  the backdrop template of each house location
//   TheatreUpstageCard      a backdrop's sounds, handed to the scene flow when it first runs
//   TheatreSceneManager     the set-up: place, description, layout and backdrop, then the
//                           conversation's title card; again after RedoSetup
//
// The theatre's listener of emotional changes shows nothing, so the stage has none: a change made
// in a conversation reaches no emitter here, which shows nothing either.
//
// The one-shot variables THEATRE_LOCATION, THEATRE_LOCATION_FANTASY, THEATRE_SCENE_ID and
// THEATRE_SHRINK_BACKGROUND are consumed by the set-up; each conversation's pre-run sets them again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "framework/core/Setuppable.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTAnimation.h"
#include "story/Hooks.h"
#include "story/StoryTypes.h"

namespace SF {

class NPC;
class TheatricalBalloon;

// ---- actor card

class TheatreActor : public Engine::Component {
  public:
    // ---- editor references
    Engine::Ref<Engine::Animator> Controller;              // integer "State" = the expression
    Engine::Ref<Engine::SpriteRenderer> CurrentExpression; // the character's picture
    Engine::Ref<Engine::GameObject> ActorContainer;        // not read
    Engine::Ref<TheatricalBalloon> ActorBalloon;
    Engine::Ref<Engine::SpriteRenderer> Actor; // the figure: the camera moves towards it
    Engine::Ref<BW::TweenClip> CustomAnimation;
    Engine::Ref<Engine::ParticleEffect> Emotion;
    Engine::Ref<Engine::WorldText> NamePlate; // the character's short name under the picture

    // ---- copies of the character's stage pictures, taken at set-up (not read afterwards)
    std::string DEFAULT, DEFAULT_TALKING, INTENSE, LIGHTEN_UP, APPROVE, PERPLEX;

    NPC* npc = nullptr; // the character on this card (the story's run owns it)
    float originalActorBaloonY = 0, originalActorY = 0;
    bool setupped = false;

    void Setup(NPC& character);
    void ChangeState(ActorExpressionType expression);
    ActorExpressionType State() const { return state_; }

  protected:
    void Awake() override;

  private:
    ActorExpressionType state_ = ActorExpressionType::DEFAULT;
};

// ---- backdrops

// On each backdrop template: its sounds, copied into the scene flow when a copy first runs.
class TheatreUpstageCard : public Engine::Component {
  public:
    std::vector<Engine::Ref<Engine::GameObject>> Layers; // not read
    Engine::Ref<BW::TweenClip> LayersParallax;           // not read
    std::string SceneAudioID, SceneSfxID, SceneMusicCueID;

  protected:
    void Start() override;
};

class TheatreLocationManager : public Engine::Component {
  public:
    struct TheatreLocationConfiguration {
        WorldLocationName Where = WorldLocationName::NONE;
        Engine::Ref<Engine::GameObject> BackgroundPrefab;
    };
    std::vector<TheatreLocationConfiguration> Locations;

    static TheatreLocationManager* I();
    // The first template for the place; none: an error outside Production ("No Background config
    // for <PLACE>"), and the place is staged without a backdrop.
    Engine::GameObject* GetBackgroundForLocation(WorldLocationName where);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

// The text of a place's label ("House Places/<PLACE>" of the dialogue project), read with its
// assignments ignored; none when the place has no label (or is NONE).
std::optional<std::string> PlaceLabel(WorldLocationName where);

// ---- the set-up

class TheatreSceneManager : public Engine::Component {
  public:
    // One stage layout.
    struct LocationInTheatreConfiguration {
        std::string ID; // THEATRE_SCENE_ID; "DEFAULT" by default
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<BW::TweenClip> RootClip; // played at the start, backwards at the end
        Engine::Ref<Engine::GameObject> ActorsContainer;
        Engine::Ref<Engine::GameObject> BackgroundContainer;
        std::vector<Engine::Ref<TheatreActor>> TheatreActors; // stage positions 0, 1, ...
        Engine::Ref<BW::InputReactionConfig> Controller;
        bool UseGiantOrMidgetDelta = false;
        float OriginalX = -1; // the actors container's world x at the first use
    };

    static constexpr float kShrinkActorsX = 3.2f;

    // ---- editor references
    Engine::Ref<Engine::SpriteRenderer> UpstageBackground; // not read
    Engine::Ref<Engine::GameObject> ShrinkPrefab;          // the Shrink's backdrop template
    std::vector<LocationInTheatreConfiguration> Scenes;
    // Where the place's description is written (the feed's LocationDescription when the scene has
    // a feed; the stage's own plate here) and the plate behind it, fitted to the text.
    Engine::Ref<Engine::WorldText> LocationDescription;
    Engine::Ref<Engine::SpriteRenderer> LocationDescriptionBackground;

    // ---- state
    LocationInTheatreConfiguration* CurrentScene = nullptr; // into Scenes
    WorldLocationName Location = WorldLocationName::NONE;   // the place of the conversation
    BW::Setuppable setuppable = BW::Setuppable::NewInstance();

    static TheatreSceneManager* I();

    void RedoSetup();
    void DetermineLocationAndBackground();
    void DetermineDescription();
    void DetermineScene();

    // The current layout is a team stage ("TEAM_MEETINGS", "TEAM_POST").
    TheatreStaging::TeamStage CurrentTeamStage() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetupStage();
};

} // namespace SF
