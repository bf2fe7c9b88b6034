// How a character walks through the house: along a path of places (WorldGrid), one place per step
// with a tween per step, opening or stopping at doors, riding the lift between floors, turning to
// face its way, and keeping the story variables that say where it is and whether it is on its way.
//
//   CharacterMoverConfig   fields, the small operations, one step's tween (ActuallyMove) and the
//                          lift's door sequences (EnterElevator, ExitElevator)
//   CharacterMover         the walk: MoveTo, MoveTowards, OneStepOnPath, MoveEnd, the cut for an
//                          immediate next task and the stop of an episode set-up
//
// A walk: started (moving, on its way) -> steps (each: a door that may stop it, the lift's doors,
// a tween, an arrival that asks the story for a tick) -> end (through the lift's exit when it rode
// it) -> idle. A step waits while the story clock is stopped and goes on where it stood. How the
// last walk ended (FINE, AT_LOCKED_DOOR, AT_CLOSED_DOOR) is left for the walk's callback, with
// the place that stopped it.
//
// Step tweens carry the id "CHARACTER_" + the object's name, the lift's door sequence that id plus
// "_LIFT"; a stop or a cut kills both, sets the doors back and gives the lift back. Every delayed
// call and tween belongs to this component and dies with it. The subclass (CharacterManager)
// claims standing spots and writes where the character is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "story/StoryAssets.h"
#include "world/WorldLocation.h"

namespace SF {

class HouseFigure;
struct QuestBark;

class CharacterMoverConfig : public Engine::Component {
  public:
    enum class CharacterState {
        IDLE_1 = 0,
        IDLE_2 = 1,
        IDLE_3 = 2,
        WALK = 3,
        BARK_1 = 4,
        BARK_2 = 5,
        BARK_3 = 6,
        TALK = 7,
        TALK_SHORT = 8,
        CROUCH = 9
    };
    enum class ElevatorPositioning { OUTSIDE = 0, INSIDE = 1 };
    enum class HowLatestMovementEnded { FINE = 0, AT_LOCKED_DOOR = 1, AT_CLOSED_DOOR = 2 };
    using Path = std::vector<WorldLocation*>;
    using Callback = std::function<void()>;

    // Drawing orders of the figure: elsewhere, on the street (Z = 0), inside the lift.
    static constexpr int kOrderDefault = 10, kOrderStreet = 25, kOrderInLift = 4;
    // The lift: inside this long after the doors start; the doors' slide and its two times.
    static constexpr float kInsideAfter = 0.2f, kDoorSlide = 0.5f, kLeftDoorSeconds = 0.65f,
                           kRightDoorSeconds = 0.7f;
    // A room goes dark this long after its last character left; a busy lift's blink and buzz.
    static constexpr float kDarkenAfter = 0.3f, kBlinkSeconds = 0.15f, kBusyVibration = 0.3f;
    // A click while walking is tried again this much later; the next-task cut's window.
    static constexpr float kRetryAfter = 1.0f, kNextTaskWindow = 2.0f, kStepSoundAfter = 0.7f;

    // ---- the four operations the subclasses give
    virtual void SetCurrentLocation(WorldLocation& loc) = 0;
    virtual void OneStepOnPath(const Path& path, float speed, Callback callback, bool setupPosition) = 0;
    virtual void MoveEnd(Callback callback) = 0;
    // The standing spot to take at that place (claimed on the way), or null when it has none.
    virtual Engine::GameObject* FixUsedSlots(WorldLocationName locName) = 0;
    // A line in the character's balloon (CharacterManager).
    virtual void Bark(std::shared_ptr<QuestBark> bark);

    // ---- editor references
    std::string DebugText;
    bool DebugLogMovement = false;
    std::string MeId; // the character's ID (Me): resolved in the current game at every use
    Engine::Ref<Engine::GameObject> Character;           // the object that is moved
    Engine::Ref<Engine::GameObject> PuppetAmimTransform; // the figure, turned to face its way
    // The figure and its name tag, hidden at a place the house does not draw (under the figure's
    // object, which Vido's playable state shows and hides).
    Engine::Ref<Engine::GameObject> InSight;
    Engine::Ref<Engine::GameObject> BarkContainer, BarkBalloon, BarkBalloonPin;
    Engine::Ref<Engine::WorldText> BarkText;

    // ---- run time
    WorldLocation* CurrentTarget = nullptr;
    Engine::Ref<HouseFigure> PuppetAmim;
    bool moving = false;
    float BarkBalloonWidth = 0;
    bool cached = false; // a request made while walking waits for its retry
    Callback cachedCallback;
    int cachedI = 0;
    bool cachedMove = false; // a step held back while the story clock is stopped
    Path cachedPath;
    float cachedSpeed = 0;
    WorldLocation* closeAtEnd = nullptr; // the place left: its door goes back to its natural state
    WorldLocation* currentLocation = nullptr;
    ElevatorPositioning elevatorPos = ElevatorPositioning::OUTSIDE;
    bool entering = false, exiting = false;
    HowLatestMovementEnded hlme = HowLatestMovementEnded::FINE;
    // The door that ended the last walk (AT_*_DOOR), which may lie before the walk's target.
    WorldLocation* stoppedAt = nullptr;
    int i = 0;
    bool onlyHorizontal = false;
    bool stepPlaying = false;
    int UsingSlot = 0;
    WorldLocationName UsingSlotFor = WorldLocationName::NONE;
    bool towardsRight = true;
    bool stop = false;
    float detectedANextTask = -1;

    // The character in the current game, or null.
    NPC* Me() const;
    bool IsVido() const;
    bool IsCat() const;
    // "CHARACTER_" + the object's name.
    std::string TweenId() const;

    void Moving(bool value);
    bool IsMoving() const { return moving; }
    void SetToIdleState();
    void SetState(CharacterState state);
    void FlipDirectionAndSave();
    // The immediate-next-task cut: true when the walk must be dropped now.
    bool BreakAsNextTask();

    // The timings of the house (the current game's, or the defaults).
    static const WorldConfig& Config();
    // Runs `fn` later on this component only while it is alive.
    void After(float seconds, std::function<void(CharacterMoverConfig&)> fn);

  protected:
    void ActuallyMove(const Path& path, float speed, Callback callback, float d, bool setupPosition);
    // A step's arrival: idle, there, a tick asked for, then the next step or the walk's end.
    void StepArrived(WorldLocation& at, const Path& path, float speed, const Callback& callback);
    void EnterElevator(const Path& path, float speed, Callback callback, Engine::GameObject* cover, float d);
    // Without a path: the walk's end (callback, then not moving); with one, the walk goes on.
    void ExitElevator(const Path* path, float speed, Callback callback, Engine::GameObject* cover, float d);
    // A stop or a cut: the lift's sequence killed, its doors closed, the lift given back.
    void ReleaseOnCut();
    void SetFigureOrder(int order);
    // Shows or hides the figure (a place without a standing spot is not drawn in the house).
    void SetBodyShown(bool shown);
    void Log(const std::string& message) const;

  private:
    void OpenAndCloseDoors(Engine::GameObject* cover, std::function<void()> whenOpen,
                           std::function<void()> whenClosed);
};

class CharacterMover : public CharacterMoverConfig {
  public:
    // A place's text ("HOUSE_LIVING", "HOUSE_GROUND_elevator"); one that names no place is logged and
    // the character stays.
    void MoveTo(const std::string& locName, float speed, Callback callback);
    void MoveTo(WorldLocationName locname, float speed, Callback callback, bool cacheIfFail,
                bool setupPosition);
    void MoveTowards(float speed, Callback callback, bool setupPosition);
    void StopAnyMovementAndQueue();

    void OneStepOnPath(const Path& path, float speed, Callback callback, bool setupPosition) override;
    void MoveEnd(Callback callback) override;
    void EndedAndExited(Callback callback);

  private:
    // ACTOR_1..3_IN_TRANSIT or VIDO_IN_TRANSIT for this character.
    void MarkOnTheWay(bool onTheWay);
    bool PanelOpen() const;
};

} // namespace SF
