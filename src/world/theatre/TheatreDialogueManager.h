// The staging of a conversation in the "Theatre" scene: it plays a staged dialogue node by node.
// Every node first goes through the story's command bus, so a staged line changes minds, scores,
// sounds and messages as a logic dialogue does. Then, by the node: a balloon line over its
// speaker's card, a narrator line in the message feed (it goes on by itself), a full-screen line,
// or choices in choice balloons. Expressions, camera moves and balloon looks follow the story
// variables the script sets. The end covers the screen and hands back to the story director.
//
//   TheatreDialogueConfig   editor references, run-time staging state, the placing of the cast,
//                           the speaker's and listener's expressions and the camera request
//   TheatreDialogueManager  StartDialogue, the clicks (a balloon, the collector, a choice), the
//                           walk (SpeakRec, DisplayChoices, DoNext) and the end
//
// Clicks: ActiveClickReceiver names the one balloon (speaker position + 1) or CHOICES that may move
// the dialogue on. Nothing moves it while a full-screen line is pending (Typing), while a choice
// steps it (AutoAdvance), while the next line waits to be printed or a narrator line to go on
// (stepPending), or during a transition. A click on a balloon line that still has pages turns
// the page.
//
// Timing is delayed calls owned by the manager (0.03, 0.1, 0.2, 0.5, 1.5 and 2 s); a scene change
// kills them. Each carries the walk step it was made for, so a late one after the dialogue moved
// on does nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Hooks.h"
#include "dialogue/DialogueRunner.h"
#include "engine/GameObject.h"
#include "framework/input/InputCollectRaise.h"
#include "story/TheatreTypes.h"
#include "world/theatre/TheatreScene.h"

namespace KX::Loquent {
class Actor;
class Dialogue;
class DialogueNode;
} // namespace KX::Loquent

namespace SF {

class NPC;
class TheatricalBalloon;
class TheatricalChoiceBalloon;

class TheatreDialogueConfig : public TheatreDialogueManagerServices {
  public:
    using ActorRef = std::shared_ptr<const KX::Loquent::Actor>;

    // ---- editor references
    Engine::Ref<Engine::GameObject> BalloonClickCollector;
    Engine::Ref<Engine::GameObject> ChoicesRoot;
    float TwoChoices = 0, ThreeChoices = 0;               // ChoicesRoot's local x by layout
    std::vector<Engine::Ref<Engine::GameObject>> Choices; // the slots; the fourth is the skip slot
    Engine::Ref<Engine::GameObject> ChoiceController;     // carries the choices' input context
    std::array<BalloonLook, kBalloonTypes> BalloonTypes{};
    std::array<std::string, kBalloonTypes> BalloonTips{};

    // ---- run-time staging state (StartDialogue resets it except where noted)
    std::optional<TheatreSceneManager::LocationInTheatreConfiguration> CurrentScene;
    std::map<std::string, int> ActorPositions;                      // actor name -> stage position
    std::map<std::string, Engine::Ref<TheatreActor>> actorsPresent; // actor name -> card
    bool thereAreMultipleActors = false;
    bool isActor1OnLeft = false;
    std::shared_ptr<const KX::Loquent::Dialogue> theDialogue;
    const KX::Loquent::DialogueNode* node = nullptr;
    Engine::Ref<TheatricalBalloon> lastBalloonShown;       // kept across starts
    FocusedIndex ActiveClickReceiver = FocusedIndex::NONE; // kept across starts
    ActorRef actor;
    ActorRef lastTalkedButNotTalking;
    bool FirstAlternative = false;
    bool alreadEnded = false;
    bool showingChoices = false; // kept across starts
    bool choiceClicked = false;  // kept across starts
    bool Typing = false;         // kept across starts
    bool AutoAdvance = false;    // kept across starts
    bool justGoneFullScreen = false;
    // A delayed step (the next line's print, a narrator line's or a non-content node's going on,
    // the only choice taken) is due: clicks wait for it.
    bool stepPending = false;

    // Places the character on stage (see the placing rule in the .cpp).
    void EnableActor(int position, const std::string& npcId);
    void ActorTalks(const ActorRef& speaker);
    void CameraMoveAndAfterTalksExpression(const ActorRef& speaker, const ActorRef& lastListener);

    // The card of an actor on stage, or null.
    TheatreActor* CardOf(const ActorRef& who) const;
    int PositionOf(const ActorRef& who) const;

  protected:
    // `fn` after `seconds` on this manager, only while the walk is at the step it was made for.
    void After(float seconds, std::function<void(TheatreDialogueConfig&)> fn);
    unsigned walkStep_ = 0; // bumped by every step of the walk and every start
};

class TheatreDialogueManager final : public TheatreDialogueConfig {
  public:
    static constexpr float kNarratorGoesOn = 0.1f;
    static constexpr float kPrintDelay = 0.2f;
    static constexpr float kAfterFullScreen = 1.5f;
    static constexpr float kFullScreenBalloon = 2.0f;
    static constexpr float kOnlyChoiceDelay = 2.0f;
    static constexpr float kChoiceClose = 0.5f;
    static constexpr float kChoiceFadeOut = 0.3f;
    static constexpr float kChoiceEnable = 0.2f;
    static constexpr float kTypingClear = 0.03f;
    static constexpr float kCoverAfterEnd = 0.5f;

    static TheatreDialogueManager* I();

    void StartDialogue(std::shared_ptr<const KX::Loquent::Dialogue> dialogue) override;
    void BalloonClicked(int index);
    void CollectorClicked() override;
    void Chosen(int choice);
    void DoDialogueFocus();

    // ---- read-outs (the auto-player, tests)
    bool Running() const { return theDialogue && !alreadEnded; }
    bool Ended() const { return alreadEnded; }
    // A click would move the dialogue on now (not the choices).
    bool Advanceable() const;
    // The balloon of the line being shown, or null.
    TheatricalBalloon* LineBalloon() const;
    // The choice slots shown now and enabled, in slot order.
    std::vector<TheatricalChoiceBalloon*> OfferedChoices() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SpeakRec();
    void SpeakText();
    void DisplayChoices();
    void DialogueEnded();
    void DoNext(int choice);
    void NarratorMessage(const std::string& message);
    void FullScreenMessage(const std::string& message);
    void BalloonPrelude(TheatricalBalloon* balloon);
    void PrintBaloonAndExpressions(TheatricalBalloon* balloon, const std::string& message, int position);
    void HideChoices(bool fade);
    // The keyboard and the pad act on the choices, or on the stage (FIRE moves the talk on).
    void FocusInput(bool choices);
    bool Transitioning() const;
    void NotEnabled() const;
    std::string SpeakerId() const;

    std::unique_ptr<KX::Loquent::DialogueRunner> walk_;
    bool duplicate_ = false;
    unsigned choiceRound_ = 0; // bumped by every DisplayChoices: a closing round leaves a newer one alone
};

} // namespace SF
