// The walk's state machine: starting a walk, one step, the end of a walk, the stop and the cut.
// One step's tween and the lift's door sequences are in CharacterMoverSteps.cpp.
#include "world/CharacterMover.h"

#include <fmt/format.h>

#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/debug/Qologger.h"
#include "framework/input/InputCollectRaise.h"
#include "story/Dramaturg.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "story/StoryRun.h"
#include "story/StoryVars.h"
#include "world/HouseFigure.h"
#include "world/WorldGrid.h"
#include "world/WorldManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

namespace {

// Call it after the place has been written, as both callers here do, so that the forced tick
// already sees the character where it now stands. Without a Dramaturg nothing happens.
void ForceTick() {
    if (Dramaturg* d = Dramaturg::I()) d->ForceTickNow();
}

// A missing DramaturgServices counts as a running clock; otherwise a walk in a scene without it
// would be held back at its first step.
bool StoryClockRuns() {
    DramaturgServices* d = DramaturgServices::I();
    return !d || d->DoTick;
}

} // namespace

// ---- CharacterMoverConfig: small operations

NPC* CharacterMoverConfig::Me() const {
    // Null for an empty MeId as well as for an id the lookup does not find, so callers check the
    // result before using it.
    return MeId.empty() ? nullptr : NPC::FindNPCFromName(MeId, true);
}

bool CharacterMoverConfig::IsVido() const {
    return EqualsIgnoreCase(MeId, "VIDO");
}

bool CharacterMoverConfig::IsCat() const {
    return EqualsIgnoreCase(MeId, "CAT");
}

std::string CharacterMoverConfig::TweenId() const {
    return "CHARACTER_" + gameObject().name();
}

// The defaults are one shared static object, used while no story run exists. The reference may
// point into the current run's assets, so fetch it anew at each use instead of keeping it.
const WorldConfig& CharacterMoverConfig::Config() {
    if (StoryRun* run = StoryRun::Current()) return run->Assets().World;
    static const WorldConfig defaults;
    return defaults;
}

void CharacterMoverConfig::Bark(std::shared_ptr<QuestBark>) {}

// Change the flag through here rather than by writing the field, or VIDO_MOVING stops matching it
// when the character is Vido.
void CharacterMoverConfig::Moving(bool value) {
    moving = value;
    if (IsVido()) LoqVar::VIDO_MOVING.Set(value);
}

// The enum's number goes to the figure as its "State" integer, so renumbering CharacterState
// changes which pose is asked for.
void CharacterMoverConfig::SetState(CharacterState state) {
    if (HouseFigure* figure = PuppetAmim.Get()) figure->SetInteger("State", static_cast<int>(state));
}

void CharacterMoverConfig::SetToIdleState() {
    SetState(CharacterState::IDLE_1);
}

void CharacterMoverConfig::FlipDirectionAndSave() {
    towardsRight = !towardsRight;
    if (HouseFigure* figure = PuppetAmim.Get()) figure->SetFacingRight(towardsRight);
}

void CharacterMoverConfig::Log(const std::string& message) const {
    if (DebugLogMovement) Qologger::Log(MeId, message);
}

// The weak reference is tested again when the time is up, so `fn` never runs on a destroyed
// component. The call is given a target but no TweenId(), so a stop or a cut, which kill by that
// id, must also clear the flags a pending call looks at.
void CharacterMoverConfig::After(float seconds, std::function<void(CharacterMoverConfig&)> fn) {
    Engine::Ref<CharacterMoverConfig> self(this);
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, fn = std::move(fn)] {
                         if (CharacterMoverConfig* c = self.Get()) fn(*c);
                     })
        .SetTarget(InstanceId());
}

// A request seen at 10.0 s makes this return true on calls up to, but not including, 12.0 s; the
// first call after that puts the time back to -1. While the request stays set, each call renews
// the time, so the window runs from the last sighting.
bool CharacterMoverConfig::BreakAsNextTask() {
    const float now = Engine::Time::time();
    // Only a next task with no delay cuts the walk; one with a delay leaves it running.
    if (LoqVar::NEXT_TASK.Get() && LoqVar::NEXT_TASK_DELAY.Get() == 0.0f) detectedANextTask = now;
    if (detectedANextTask > 0 && now - detectedANextTask < kNextTaskWindow) {
        Qologger::Log("cutting movement for end task", gameObject().name());
        Engine::Tweens().Kill(TweenId());
        // The walk is dropped without its callback; nothing of it may stay behind (the lift held,
        // VIDO_MOVING left on), or the next world-moves task would wait for it for ever.
        ReleaseOnCut();
        Moving(false);
        return true;
    }
    if (detectedANextTask > 0) detectedANextTask = -1;
    return false;
}

// Works from the flags of the ride, so it has to read `entering`, `exiting` and `elevatorPos`
// before it resets them. Calling it outside a ride does no more than restore the drawing order.
void CharacterMoverConfig::ReleaseOnCut() {
    Engine::Tweens().Kill(TweenId() + "_LIFT");
    if (WorldManager* world = WorldManager::I()) {
        // The claim is cleared only when it is this character's own; otherwise a cut would hand
        // over a lift that someone else is riding.
        if (!MeId.empty() && world->HouseElevatorInUse == MeId) world->HouseElevatorInUse.clear();
        if (entering || exiting || elevatorPos == ElevatorPositioning::INSIDE)
            if (Engine::GameObject* cover = world->GetCoverFromLocation(currentLocation))
                if (auto* doors = cover->GetComponent<LiftDoors>()) doors->Reset();
    }
    entering = exiting = false;
    elevatorPos = ElevatorPositioning::OUTSIDE;
    // A cut inside the lift would otherwise leave the figure at the lift's order 4, behind what it
    // should stand in front of. Without a current place the default order is used.
    SetFigureOrder(currentLocation && currentLocation->Z == 0 ? kOrderStreet : kOrderDefault);
}

// ---- CharacterMover: starting a walk

bool CharacterMover::PanelOpen() const {
    TransitionManager* transitions = TransitionManager::I();
    return transitions && transitions->NumberOfNoTickOpenPanels > 0;
}

void CharacterMover::MarkOnTheWay(bool onTheWay) {
    if (IsVido()) {
        LoqVar::VIDO_IN_TRANSIT.Set(onTheWay);
        return;
    }
    // The actor slots are matched by name at the time of the call, and the first match wins. A
    // character in none of the slots has no variable to write, which is not an error.
    for (std::size_t n = 0; n < StoryVars::ACTOR_IN_TRANSIT.size(); ++n)
        if (EqualsIgnoreCase(StoryVars::ACTOR[n].Get(), MeId)) {
            StoryVars::ACTOR_IN_TRANSIT[n].Set(onTheWay);
            return;
        }
}

void CharacterMover::MoveTo(const std::string& locName, float speed, Callback callback) {
    std::string name = locName;
    // "HOUSE_GROUND_elevator" becomes "HOUSE_GROUND" before it is parsed. The suffix is matched
    // with its exact case.
    if (name.ends_with("_elevator")) name.resize(name.size() - std::string_view("_elevator").size());
    const auto place = ParseWorldLocationName(name);
    if (!place) {
        // A script's broken place name must not stop the game: the character stays.
        Engine::Log::Error(
            fmt::format("{} was sent to \"{}\", which names no place; it stays where it is", MeId, locName));
        return;
    }
    MoveTo(*place, speed, std::move(callback), false, false);
}

void CharacterMover::MoveTo(WorldLocationName locname, float speed, Callback callback, bool cacheIfFail,
                            bool setupPosition) {
    // A set-up walk passes a stop and an open panel, but even it is refused while a held-back step
    // waits, since that step still owns the walk. A refused request does not run its callback.
    if ((stop && !setupPosition) || cachedMove || (PanelOpen() && !setupPosition)) return;
    const std::string text(WorldLocationNameText(locname));
    if (moving) {
        // At most one request per walk is kept. Its retry passes cacheIfFail as false, so if the
        // character is still walking a second later, the request is dropped for good.
        if (cacheIfFail && !cached) {
            cached = true;
            Log(fmt::format("MoveTo {} cached as already moving", text));
            After(kRetryAfter, [locname, speed, callback](CharacterMoverConfig& self) {
                static_cast<CharacterMover&>(self).MoveTo(locname, speed, callback, false, false);
            });
        } else {
            Log(fmt::format("MoveTo {} blocked as already moving", text));
        }
        return;
    }
    WorldLocation* target = WorldLocations::Get().FindLocation(locname);
    if (!target) {
        Engine::Log::Error(fmt::format(
            "{} was sent to {}, which the house does not have; it stays where it is", MeId, text));
        return;
    }
    if ((EqualsIgnoreCase(LoqVar::ACTOR_1.Get(), MeId) && LoqVar::LOCK_ACTOR1_FOR.Get() > 0) ||
        (EqualsIgnoreCase(LoqVar::ACTOR_2.Get(), MeId) && LoqVar::LOCK_ACTOR2_FOR.Get() > 0))
        return;
    if (!currentLocation) {
        // Never placed in this scene: it simply is there.
        SetCurrentLocation(*target);
        CurrentTarget = target;
        hlme = HowLatestMovementEnded::FINE;
        if (callback) callback();
        return;
    }

    // Set before the same-place case below, because that case also finishes through MoveEnd, which
    // clears both flags and runs the callback.
    MarkOnTheWay(true);
    elevatorPos = ElevatorPositioning::OUTSIDE;
    Log(fmt::format("Moving from {} to {}", currentLocation->NameText(), text));
    Moving(true);
    hlme = HowLatestMovementEnded::FINE;
    stoppedAt = nullptr;
    CurrentTarget = target;
    // Equal Y means the same floor. This is fixed for the whole walk and keeps the lift out of it,
    // even when the path passes places that have one.
    onlyHorizontal = currentLocation->Y == target->Y;
    if (target == currentLocation) {
        MoveEnd(std::move(callback));
        return;
    }

    // The room left goes dark, unless its owner stays in it.
    WorldLocation* leaving = currentLocation;
    if (WorldManager* world = WorldManager::I();
        world && world->GetCoverFromLocation(leaving) && leaving->IsRoom()) {
        const NPC* owner = leaving->Owner();
        if (!owner || owner == Me() || owner->LatestVisited != leaving->Name) {
            // The world and the button are looked up again when the call fires, since either may
            // be gone by then.
            After(kDarkenAfter, [leaving](CharacterMoverConfig&) {
                WorldManager* w = WorldManager::I();
                WorldLocationTransform* button = w ? w->GetButtonFor(leaving->Name) : nullptr;
                if (!button) return;
                if (Engine::GameObject* dark = button->DarkOverlay()) dark->SetActive(true);
                if (Engine::GameObject* lit = button->LitPicture()) lit->SetActive(false);
            });
        }
    }
    closeAtEnd = currentLocation;
    MoveTowards(speed, std::move(callback), setupPosition);
}

void CharacterMover::MoveTowards(float speed, Callback callback, bool setupPosition) {
    if (stop && !setupPosition) return;
    if (!currentLocation || !CurrentTarget) return;
    const Path path = WorldGrid::FullPath(*currentLocation, *CurrentTarget);
    // The step index is a member because the walk goes on from tween callbacks, long after this
    // call has returned.
    i = 0;
    OneStepOnPath(path, speed, std::move(callback), setupPosition);
}

// The walk ends without its callback, and a held-back step's callback is dropped too. MoveEnd does
// nothing while `stop` is set, so the clean-up it would have done for the lift, the moving flag
// and the pose is done here.
void CharacterMover::StopAnyMovementAndQueue() {
    stop = true;
    Engine::Tweens().Kill(TweenId());
    ReleaseOnCut();
    Moving(false);
    cached = false;
    // A step held back for the story clock belongs to the walk that is stopped.
    cachedMove = false;
    cachedPath.clear();
    cachedCallback = nullptr;
    SetToIdleState();
    // The stop outlasts one step by 0.1 s: with a step time of 0.5 it lifts after 0.6 s. Ordinary
    // walks asked for before that are refused.
    After(Config().OneStepInHouseTime + 0.1f, [](CharacterMoverConfig& self) { self.stop = false; });
}

// ---- one step

void CharacterMover::OneStepOnPath(const Path& path, float speed, Callback callback, bool setupPosition) {
    if (stop && !setupPosition) return;
    // The step is stored before anything of it has happened and `i` is not advanced, so it can be
    // taken up again as a whole. Until then `cachedMove` makes MoveTo refuse new walks.
    if (!StoryClockRuns()) {
        cachedPath = path;
        cachedSpeed = speed;
        cachedCallback = std::move(callback);
        cachedI = i;
        cachedMove = true;
        return;
    }
    if (i >= static_cast<int>(path.size())) {
        if (CurrentTarget) SetCurrentLocation(*CurrentTarget);
        ForceTick();
        MoveEnd(std::move(callback));
        return;
    }
    WorldLocation& x = *path[static_cast<std::size_t>(i)];
    const NPC* me = Me();

    // Doors, on the way (never the start) and never at the character's own room.
    if (i >= 1 && (!me || x.Name != me->MyRoom())) {
        if (x.LockState == LocationLockState::UNLOCKED_CLOSED) {
            const NPC* owner = x.Owner();
            // Vido opens a closed room only when it has an owner who was last seen elsewhere. A
            // closed room without an owner stops him, unless his asset has JustOpensDoors.
            const bool opens =
                (me && me->Asset().JustOpensDoors) || (IsVido() && owner && owner->LatestVisited != x.Name);
            if (opens) {
                x.LockState = LocationLockState::OPEN;
            } else {
                // The result and the door are stored before MoveEnd, because MoveEnd may run the
                // callback that reads them at once.
                hlme = HowLatestMovementEnded::AT_CLOSED_DOOR;
                stoppedAt = &x;
                MoveEnd(std::move(callback));
                return;
            }
        } else if (x.LockState == LocationLockState::LOCKED) {
            Qologger::Log(fmt::format("OneStepOnPath {}", x.NameText()),
                          fmt::format("met locked: {}", x.NameText()));
            hlme = HowLatestMovementEnded::AT_LOCKED_DOOR;
            stoppedAt = &x;
            MoveEnd(std::move(callback));
            return;
        }
    }

    WorldManager* world = WorldManager::I();
    Engine::GameObject* cover = world ? world->GetCoverFromLocation(currentLocation) : nullptr;
    const bool changesFloor = !onlyHorizontal;
    const bool liftHere = currentLocation && currentLocation->HasElevator && changesFloor;

    // The lift is taken by someone else: the walk ends where the character stands.
    if (liftHere && elevatorPos == ElevatorPositioning::OUTSIDE && world &&
        !world->HouseElevatorInUse.empty() && world->HouseElevatorInUse != MeId) {
        if (IsVido()) {
            if (BW::InputCollectRaise* input = BW::InputCollectRaise::I()) input->Vibrate(kBusyVibration);
            WorldLocationTransform* button = world->GetButtonFor(currentLocation->Name);
            if (Engine::GameObject* dark = button ? button->DarkOverlay() : nullptr) {
                auto* sprite = dark->GetComponent<Engine::SpriteRenderer>();
                dark->SetActive(true);
                if (sprite) {
                    Engine::Ref<Engine::SpriteRenderer> ref(sprite);
                    Engine::Ref<Engine::GameObject> darkRef(dark);
                    // The blink runs from 0 up to 0.5 and back, two loops of 0.15 s, so 0.3 s in
                    // all. The overlay's own alpha is kept here and put back afterwards, or the
                    // room would later darken with the wrong strength.
                    const float shown = sprite->color.a;
                    sprite->color.a = 0;
                    Engine::Tweens()
                        .To([ref] { return ref ? ref->color.a : 0.0f; },
                            [ref](float v) {
                                if (ref) ref->color.a = v;
                            },
                            0.5f, kBlinkSeconds)
                        .SetLoops(2, Engine::LoopType::Yoyo)
                        .SetTarget(InstanceId())
                        .OnComplete([ref, darkRef, shown] {
                            if (ref) ref->color.a = shown;
                            if (darkRef) darkRef->SetActive(false);
                        });
                }
            }
        } else if (!LoqVar::INHIBIT_ELEVATOR_COMPLAINTS.Get()) {
            auto complaint = std::make_shared<QuestBark>();
            complaint->Type = MessageType::BARK_CHARACTER_DEFAULT;
            complaint->Bark = "DARNED_ELEVATOR";
            complaint->NeedsToBeTranslated = true;
            complaint->ID = MeId;
            Bark(std::move(complaint));
            SetState(CharacterState::TALK_SHORT);
        }
        // `hlme` stays FINE on this end, so a callback that needs to know whether the target was
        // reached has to compare the places.
        MoveEnd(std::move(callback));
        return;
    }

    // Worked out afresh from `speed` at each step, so the factors never pile up. With a speed of
    // 3, a step between two street places gets 30, and a change of floor gets 1, or 3 for the cat;
    // the first step keeps 3.
    float d = speed;
    if (i > 0) {
        const WorldLocation& previous = *path[static_cast<std::size_t>(i - 1)];
        if (x.Z == 0 && previous.Z == 0) d *= 10;
        if (!IsCat() && x.Y != previous.Y) d /= 3;
    }

    if (liftHere) {
        if (elevatorPos == ElevatorPositioning::OUTSIDE) {
            // `entering` is tested when the 0.2 s are up: a cut in between clears it, and the
            // character must not be marked as inside after that.
            After(kInsideAfter, [](CharacterMoverConfig& self) {
                if (self.entering) self.elevatorPos = ElevatorPositioning::INSIDE;
            });
            EnterElevator(path, speed, std::move(callback), cover, d);
            return;
        }
        // The ride ends only on the target's floor. Going from Y 0 to Y 2 by way of a lift place
        // at Y 1, the character stays inside at Y 1 and moves on below.
        if (CurrentTarget && currentLocation->Y == CurrentTarget->Y) {
            ExitElevator(&path, speed, std::move(callback), cover, d);
            return;
        }
    }
    ActuallyMove(path, speed, std::move(callback), d, setupPosition);
}

// ---- the end of a walk

void CharacterMover::MoveEnd(Callback callback) {
    if (stop) return;
    // A walk that ends inside the lift must first come out through the doors; the null path tells
    // ExitElevator that no step follows. The rest of the ending waits for its callback, by which
    // time the component may be gone, hence the weak reference.
    if (!onlyHorizontal && elevatorPos == ElevatorPositioning::INSIDE && currentLocation &&
        currentLocation->HasElevator) {
        WorldManager* world = WorldManager::I();
        Engine::GameObject* cover = world ? world->GetCoverFromLocation(currentLocation) : nullptr;
        Engine::Ref<CharacterMoverConfig> self(this);
        ExitElevator(
            nullptr, 0,
            [self, callback = std::move(callback)] {
                if (auto* me = static_cast<CharacterMover*>(self.Get())) me->EndedAndExited(callback);
            },
            cover, 0);
        return;
    }
    elevatorPos = ElevatorPositioning::OUTSIDE;
    EndedAndExited(std::move(callback));
}

// The callback comes last on purpose: it may start the next walk, which MoveTo would refuse while
// `moving` is set, and whose own `closeAtEnd` would be lost if it were cleared afterwards.
void CharacterMover::EndedAndExited(Callback callback) {
    Moving(false);
    cached = false;
    // Walks ended by a door or a busy lift never reach the end of their path, so the place is set
    // again here for every kind of ending.
    if (currentLocation) SetCurrentLocation(*currentLocation);
    ForceTick();
    SetToIdleState();
    Log("Moving ended");
    if (WorldManager* world = WorldManager::I();
        world && currentLocation && currentLocation->IsRoom() && !IsCat())
        if (WorldLocationTransform* button = world->GetButtonFor(currentLocation->Name)) {
            if (Engine::GameObject* lit = button->LitPicture()) lit->SetActive(true);
            if (Engine::GameObject* dark = button->DarkOverlay()) dark->SetActive(false);
        }
    MarkOnTheWay(false);
    if (closeAtEnd) {
        // This is the place where the walk began, not the one reached. A door opened on the way in
        // therefore stays open until the character walks out again.
        closeAtEnd->LockState = closeAtEnd->NaturalLockState;
        closeAtEnd = nullptr;
    }
    // The spot counts only if it was claimed for this very place. Spot 2 faces left and spot 1
    // faces right; any other number keeps the direction of the walk.
    if (UsingSlotFor == (currentLocation ? currentLocation->Name : WorldLocationName::NONE)) {
        if (UsingSlot == 2 && towardsRight) FlipDirectionAndSave();
        if (UsingSlot == 1 && !towardsRight) FlipDirectionAndSave();
    }
    stepPlaying = false;
    if (callback) callback();
}

} // namespace SF
