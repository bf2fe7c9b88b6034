// One step of a walk (its tween to the standing spot of the next place) and the lift's door
// sequences: in, ride, out.
#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/render/Renderer.h"
#include "story/Dramaturg.h"
#include "world/CharacterMover.h"
#include "world/HouseFigure.h"
#include "world/WorldManager.h"

namespace SF {

namespace {

// Moves a figure one place along its path and runs the lift door sequences before and after such a
// move. ActuallyMove works on path[i] and ends in StepArrived, either at once or when its tween
// completes; StepArrived advances i and goes on to the next step or to MoveEnd. EnterElevator and
// ExitElevator share OpenAndCloseDoors and continue with ActuallyMove once the doors have shut.
// Tweens and delayed calls outlast the method that starts them, so their callbacks hold a Ref and
// test it before touching the figure.
void ForceTick() {
    if (Dramaturg* d = Dramaturg::I()) d->ForceTickNow();
}

} // namespace

void CharacterMoverConfig::SetFigureOrder(int order) {
    if (Engine::GameObject* body = PuppetAmimTransform.Get())
        if (auto* group = body->GetComponent<Engine::SortingGroup>()) group->sortingOrder = order;
}

// SetActive is called only on a real change, so a walk can ask for the same visibility on each
// step.
void CharacterMoverConfig::SetBodyShown(bool shown) {
    if (Engine::GameObject* seen = InSight.Get(); seen && seen->activeSelf() != shown) seen->SetActive(shown);
}

// The step's target is picked by the member i, not by an argument. d is the length of the tween in
// seconds; speed is not used here, only handed on to the following steps.
void CharacterMoverConfig::ActuallyMove(const Path& path, float speed, Callback callback, float d,
                                        bool setupPosition) {
    // setupPosition gets past the stop flag, but not past BreakAsNextTask. This return and the
    // next leave without calling callback.
    if ((stop && !setupPosition) || BreakAsNextTask()) return;
    if (i < 0 || i >= static_cast<int>(path.size())) return;
    WorldLocation& t = *path[static_cast<std::size_t>(i)];
    Engine::GameObject* spot = FixUsedSlots(t.Name);
    // Character is what gets moved when it is set; otherwise the component's own object moves.
    Engine::GameObject* moved = Character.Get() ? Character.Get() : &gameObject();

    if (!spot) {
        // A place the house does not draw (the arena, the ministry): the character is there at
        // once, and out of sight until it stands somewhere the house shows.
        Engine::Log::Warning(fmt::format(
            "{} walks to {}, which has no standing spot here; it is out of sight", MeId, t.NameText()));
        SetBodyShown(false);
        // There is nothing to tween towards, so the arrival happens inside this call and d is not
        // waited for.
        StepArrived(t, path, speed, callback);
        return;
    }
    SetBodyShown(true);
    const Engine::Vec3 to = spot->transform().Position();
    const Engine::Vec3 from = moved->transform().Position();

    // Facing: the way of travel along a floor; across the street, towards the spot.
    bool turnedForX = false;
    // Without a currentLocation there is no direction to derive, and the figure keeps its facing.
    // From X 2 to X 5, right is true, and the figure flips only if towardsRight is false.
    if (currentLocation && t.X != currentLocation->X && PuppetAmimTransform) {
        const bool right = t.X > currentLocation->X;
        if (right != towardsRight) FlipDirectionAndSave();
        turnedForX = true;
    }
    // X gives no direction when both places share it, so the world positions of the spot and the
    // figure decide instead.
    if (!turnedForX && currentLocation && t.Z != currentLocation->Z) {
        const bool right = to.x > from.x;
        if (right != towardsRight) FlipDirectionAndSave();
    }
    // Set before the tween starts, so the figure has the street's order during the whole crossing
    // and not just on arrival.
    if (currentLocation && t.Z != currentLocation->Z && t.Z == 0) SetFigureOrder(kOrderStreet);
    // A step to the place where the figure already stands does not start the walk animation,
    // though the tween still runs.
    if (&t != currentLocation) SetState(CharacterState::WALK);
    // The lift is checked when the delay has passed, not now: a lift taken in the meantime keeps
    // the step sound off.
    if (IsVido())
        After(kStepSoundAfter, [](CharacterMoverConfig& self) {
            WorldManager* world = WorldManager::I();
            if (!world || world->HouseElevatorInUse.empty()) self.stepPlaying = true;
        });

    // The path is copied into the tween: the caller's may be gone when the step ends.
    Engine::Ref<CharacterMoverConfig> self(this);
    Engine::Ref<Engine::GameObject> movedRef(moved);
    // Copying the path copies its pointers, not the places, so the WorldLocation itself must
    // outlive the tween.
    WorldLocation* at = &t;
    Path kept = path;
    Engine::Tweens()
        .To([movedRef] { return movedRef ? movedRef->transform().Position() : Engine::Vec3{}; },
            [movedRef](Engine::Vec3 v) {
                if (Engine::GameObject* o = movedRef.Get()) o->transform().SetPosition(v);
            },
            to, d)
        .SetEase(Engine::Ease::Linear)
        .SetId(TweenId())
        .SetTarget(InstanceId())
        .OnComplete([self, at, kept, speed, callback] {
            if (CharacterMoverConfig* me = self.Get()) me->StepArrived(*at, kept, speed, callback);
        });
}

// The new location is set before the forced tick, so the tick already finds the figure there. i
// moves on last, because the next step reads path[i]: with three places, arriving at i = 2 makes
// it 3 and the walk ends.
void CharacterMoverConfig::StepArrived(WorldLocation& at, const Path& path, float speed,
                                       const Callback& callback) {
    SetToIdleState();
    SetCurrentLocation(at);
    ForceTick();
    ++i;
    if (i < static_cast<int>(path.size()))
        OneStepOnPath(path, speed, callback, false);
    else
        MoveEnd(callback);
}

// ---- the lift

void CharacterMoverConfig::OpenAndCloseDoors(Engine::GameObject* cover, std::function<void()> whenOpen,
                                             std::function<void()> whenClosed) {
    // With no cover or no LiftDoors nothing slides, but both callbacks still come at their usual
    // times, so the ride goes on.
    LiftDoors* doors = cover ? cover->GetComponent<LiftDoors>() : nullptr;
    Engine::GameObject* left = doors ? doors->Left.Get() : nullptr;
    Engine::GameObject* right = doors ? doors->Right.Get() : nullptr;
    const std::string id = TweenId() + "_LIFT";
    // Each door slides out, then back; the slower door sets the pace.
    auto slide = [&](Engine::GameObject* door, float by, float seconds, float delay) {
        if (!door) return;
        Engine::Ref<Engine::GameObject> ref(door);
        Engine::Tweens()
            .To([ref] { return ref ? ref->transform().localPosition.x : 0.0f; },
                [ref](float v) {
                    if (Engine::GameObject* o = ref.Get()) o->transform().localPosition.x = v;
                },
                by, seconds)
            .SetRelative()
            .SetDelay(delay)
            .SetEase(Engine::Ease::Linear)
            .SetId(id)
            .SetTarget(InstanceId());
    };
    slide(left, -kDoorSlide, kLeftDoorSeconds, 0);
    slide(right, kDoorSlide, kRightDoorSeconds, 0);
    Engine::Ref<CharacterMoverConfig> self(this);
    Engine::Tweens()
        .DelayedCall(kRightDoorSeconds,
                     [self, whenOpen] {
                         if (self && whenOpen) whenOpen();
                     })
        .SetId(id)
        .SetTarget(InstanceId());
    // Closing waits for the slower right door. If that door took 1 s, whenOpen would come at 1 s,
    // the way back would start at 1 s and whenClosed would come at 2 s.
    slide(left, kDoorSlide, kLeftDoorSeconds, kRightDoorSeconds);
    slide(right, -kDoorSlide, kRightDoorSeconds, kRightDoorSeconds);
    Engine::Tweens()
        .DelayedCall(2 * kRightDoorSeconds,
                     [self, whenClosed, doors = Engine::Ref<LiftDoors>(doors)] {
                         // Shut exactly where they stood, whatever the tweens' rounding.
                         if (LiftDoors* d = doors.Get()) d->Reset();
                         if (self && whenClosed) whenClosed();
                     })
        .SetId(id)
        .SetTarget(InstanceId());
}

void CharacterMoverConfig::EnterElevator(const Path& path, float speed, Callback callback,
                                         Engine::GameObject* cover, float d) {
    if (stop || BreakAsNextTask() || entering) return;
    // Stays set until the doors have shut, so a second call during the sequence is refused.
    entering = true;
    SFAudioManager::Stop("VIDO_STEP1");
    SFAudioManager::Stop("VIDO_STEP3");
    if (currentLocation) SetCurrentLocation(*currentLocation);
    ForceTick();
    // Claims the lift under this figure's id. The claim silences the step sound in ActuallyMove
    // and is given up at the end of ExitElevator.
    if (WorldManager* world = WorldManager::I()) world->HouseElevatorInUse = MeId;
    SetToIdleState();
    SFAudioManager::Play("LIFT_DOOR", false);
    Engine::Ref<CharacterMoverConfig> self(this);
    Path kept = path;
    OpenAndCloseDoors(
        cover,
        [self] {
            if (CharacterMoverConfig* me = self.Get()) me->SetFigureOrder(kOrderInLift);
        },
        [self, kept, speed, callback, d] {
            CharacterMoverConfig* me = self.Get();
            if (!me) return;
            me->entering = false;
            me->ActuallyMove(kept, speed, callback, d, false);
        });
}

void CharacterMoverConfig::ExitElevator(const Path* path, float speed, Callback callback,
                                        Engine::GameObject* cover, float d) {
    if (stop || BreakAsNextTask() || exiting) return;
    elevatorPos = ElevatorPositioning::OUTSIDE;
    exiting = true;
    if (currentLocation) SetCurrentLocation(*currentLocation);
    ForceTick();
    SFAudioManager::Play("LIFT_DOOR", false);
    SFAudioManager::Play("LIFT_DING", false);
    Engine::Ref<CharacterMoverConfig> self(this);
    // Kept apart from the copy, since an empty copy could not tell a null path from an empty one.
    // Null means stepping out without walking on.
    const bool withPath = path != nullptr;
    Path kept = path ? *path : Path{};
    OpenAndCloseDoors(
        cover,
        [self] {
            CharacterMoverConfig* me = self.Get();
            if (!me) return;
            me->exiting = false;
            // The order goes back to default while the doors stand open, the counterpart of
            // kOrderInLift on the way in.
            me->SetFigureOrder(kOrderDefault);
        },
        [self, withPath, kept, speed, callback, d] {
            CharacterMoverConfig* me = self.Get();
            if (!me) return;
            // Only the figure's own claim is cleared; if another figure has taken the lift since,
            // its id stays.
            if (WorldManager* world = WorldManager::I(); world && world->HouseElevatorInUse == me->MeId)
                world->HouseElevatorInUse.clear();
            if (withPath) {
                me->ActuallyMove(kept, speed, callback, d, false);
            } else {
                if (callback) callback();
                me->Moving(false);
            }
        });
}

} // namespace SF
