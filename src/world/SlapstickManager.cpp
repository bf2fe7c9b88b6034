/*
 * Stages an episode in the house: it places the figures, shows the quest title on the cover, hands
 * over to the director, and later sends the cast walking. The script speaks through LoqVar
 * variables, read row by row from kCast; the set-up writes back where each actor really stands.
 * SetupEpisode must place everybody before the cover message, because AfterCoverMessage, its
 * callback, starts from the place recorded for Vido. MoveCharacters works by being called again:
 * each call rebuilds whoIsMoving from the targets, and an empty set ends the walks.
 */
#include "world/SlapstickManager.h"

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "framework/debug/Qologger.h"
#include "framework/toolkit/TTFades.h"
#include "story/Dramaturg.h"
#include "story/NPC.h"
#include "story/StoryShell.h"
#include "world/HouseFeed.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

namespace {

// One cast row. It points at the variables and does not copy their texts, so each pass over the
// table reads what the script holds at that moment.
struct CastVars {
    const LoqVar::StringVar* actor;
    const LoqVar::StringVar* setup;
    const LoqVar::StringVar* target;
    const LoqVar::StringVar* current;
};
// Rows are handled from ACTOR_1 to ACTOR_6. If two rows name the same character, it is placed
// twice, and the later row with a valid set-up place wins.
const CastVars kCast[] = {
    {&LoqVar::ACTOR_1, &LoqVar::LOCATION_ACTOR_1_SETUP, &LoqVar::LOCATION_ACTOR_1_TARGET,
     &LoqVar::LOCATION_ACTOR_1_CURRENT},
    {&LoqVar::ACTOR_2, &LoqVar::LOCATION_ACTOR_2_SETUP, &LoqVar::LOCATION_ACTOR_2_TARGET,
     &LoqVar::LOCATION_ACTOR_2_CURRENT},
    {&LoqVar::ACTOR_3, &LoqVar::LOCATION_ACTOR_3_SETUP, &LoqVar::LOCATION_ACTOR_3_TARGET,
     &LoqVar::LOCATION_ACTOR_3_CURRENT},
    {&LoqVar::ACTOR_4, &LoqVar::LOCATION_ACTOR_4_SETUP, &LoqVar::LOCATION_ACTOR_4_TARGET,
     &LoqVar::LOCATION_ACTOR_4_CURRENT},
    {&LoqVar::ACTOR_5, &LoqVar::LOCATION_ACTOR_5_SETUP, &LoqVar::LOCATION_ACTOR_5_TARGET,
     &LoqVar::LOCATION_ACTOR_5_CURRENT},
    {&LoqVar::ACTOR_6, &LoqVar::LOCATION_ACTOR_6_SETUP, &LoqVar::LOCATION_ACTOR_6_TARGET,
     &LoqVar::LOCATION_ACTOR_6_CURRENT},
};

// A cast member named by a script; an unknown name is logged (once per call) and skipped.
CharacterManager* Cast(const std::string& name, const char* what) {
    // A missing WorldManager ends like an unknown name: null is returned and the error is logged,
    // so callers have just one case to skip.
    WorldManager* world = WorldManager::I();
    CharacterManager* character = world ? world->FindCharacterByName(name) : nullptr;
    if (!character)
        Engine::Log::Error(
            fmt::format("{}: no character {} in the house; the quest goes on without them", what, name));
    return character;
}

} // namespace

// ---- life

void SlapstickManager::Awake() {
    // The flag is set before Destroy, so that OnDestroy of the duplicate leaves the slot of the
    // first instance alone.
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true;
        Engine::Log::Info("SlapstickManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    HouseStaging::Awake();
}

void SlapstickManager::OnDestroy() {
    if (!duplicate_ && instance_.Get() == this) instance_.Reset();
}

// Asks the shell on each update until its play state runs. IsSetupped is tested first, so the
// shell is left alone once the set-up is marked complete.
void SlapstickManager::Update() {
    if (!setup.IsSetupped() && Shell().PlayStateRunning()) setup.SetupCompleted();
}

// ---- the episode's set-up

void SlapstickManager::SetupEpisode(bool delayText) {
    const bool interactable = LoqVar::VIDO_INTERACTABLE.Get();
    if (VidoInWorld* vido = VidoInWorld::I()) vido->SetInteractable(interactable, false);
    WorldManager* world = WorldManager::I();
    // This block only switches things off; an episode with an interactable Vido skips it and
    // restores nothing. The settings lock is lifted by VidoBecomesActive in the special events.
    if (!interactable) {
        if (SettingsManager* settings = SettingsManager::I()) settings->InhibitSettings = true;
        if (HouseFeed* feed = HouseFeed::I()) feed->SetInteractiveSetShown(false);
        if (world)
            for (const auto& ref : world->WorldLocationTransforms)
                if (WorldLocationTransform* button = ref.Get()) {
                    button->DoRollover = false;
                    button->DoNotShowSelected = true;
                    if (Engine::GameObject* marker = button->SelectedMarker.Get()) BW::TT::FadeOut(marker, 0);
                }
    }
    // Placing appends to this list, so it is emptied first; otherwise the cast of the previous
    // episode would stay in it.
    charactersInQuest.clear();
    SetQuestCharactersAtLocation();
    if (WorldManager::UpdateLocks) WorldManager::UpdateLocks();
    if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) feed->SetupUI();

    // The cover calls back later, when this object may be gone. The callback therefore holds a Ref
    // and asks it again, and does not keep `this`.
    Engine::Ref<SlapstickManager> self(this);
    auto afterCover = [self] {
        if (SlapstickManager* me = self.Get()) me->AfterCoverMessage();
    };
    // With no transition manager there is no cover to wait for, so the callback runs at once and
    // the quest still starts.
    if (TransitionManager* transitions = TransitionManager::I())
        transitions->ShowCoverMessage(LoqVar::QUEST_TITLE.Get(), afterCover, true, delayText);
    else
        afterCover();
}

void SlapstickManager::AfterCoverMessage() {
    VidoInWorld* vido = VidoInWorld::I();
    const NPC* me = vido ? vido->Me() : nullptr;
    if (vido && me) {
        WorldLocation* room = WorldLocations::Get().FindLocation(me->LatestVisited);
        if (room && room->IsRoom()) {
            // A room with X == -1 is left through East, one with any other X through West. If that
            // side is NONE, Vido stays where he is.
            const WorldLocationName out = room->X == -1 ? room->East : room->West;
            if (out != WorldLocationName::NONE) {
                if (vido->DebugLogMovement) Qologger::Log("VIDO", "Moving out of room");
                Engine::Ref<VidoInWorld> ref(vido);
                vido->MoveTo(
                    out, me->GetSpeedHome(),
                    [ref] {
                        if (VidoInWorld* v = ref.Get()) v->MovementEnded();
                    },
                    false, true);
            }
        }
    }
    // Called outside the walk's callback, so the quest starts even when Vido is absent, stands in
    // no room or has no way out.
    if (Dramaturg* director = Dramaturg::I()) director->SetCurrentQuestToStart();
}

// Works in layers, each overriding the one before: all spots are freed, enabled characters go to
// their own rooms, the cast goes to its set-up places, and Vido comes last. An actor at home after
// the first pass is thus moved on by its kCast row.
void SlapstickManager::SetQuestCharactersAtLocation() {
    WorldLocations& places = WorldLocations::Get();
    for (WorldLocation& place : places.Locations)
        place.CentresInUse.fill(false);
    WorldManager* world = WorldManager::I();
    if (world)
        for (const auto& ref : world->Characters) {
            CharacterManager* character = ref.Get();
            if (!character) continue;
            // Every spot is free now: the one each character held is forgotten with it, or the
            // first arrival back at that place would stand on it again without claiming it.
            character->UsingSlot = 0;
            character->UsingSlotFor = WorldLocationName::NONE;
            const NPC* npc = character->Me();
            if (npc && npc->Enabled && !character->IsVido() && npc->MyRoom() != WorldLocationName::NONE)
                character->SetAtLocation(npc->MyRoom());
        }
    // An empty or unknown actor yields "", which also wipes the place a former episode left in the
    // current variable.
    for (const CastVars& v : kCast)
        v.current->Set(AddToQuestAndSetAtLocation(v.actor->Get(), v.setup->Get()));
    // Vido's set-up place is used once. Clearing it makes the next set-up fall back on his
    // LatestVisited unless the script names a place again.
    AddToQuestAndSetAtLocation("Vido", LoqVar::LOCATION_VIDO_SETUP.Get());
    LoqVar::LOCATION_VIDO_SETUP.Set("");
}

std::string SlapstickManager::AddToQuestAndSetAtLocation(const std::string& actorName,
                                                         const std::string& specialLocation) {
    if (actorName.empty()) return {};
    CharacterManager* character = Cast(actorName, "Episode set-up");
    if (!character) return {};
    bool listed = false;
    for (const auto& ref : charactersInQuest)
        listed = listed || ref.Get() == character;
    if (!listed) charactersInQuest.push_back(character);
    // Stopped before placing, since a walk or queue left from earlier could carry the figure away
    // from its new spot.
    character->StopAnyMovementAndQueue();
    NPC* npc = character->Me();
    if (specialLocation.empty()) {
        if (npc && npc->LatestVisited != WorldLocationName::NONE)
            character->SetAtLocation(npc->LatestVisited);
    } else if (const auto place = ParseWorldLocationName(specialLocation)) {
        character->SetAtLocation(*place);
        if (npc) npc->LatestVisited = *place;
    } else {
        Engine::Log::Error(
            fmt::format("Episode set-up: {} is to stand at \"{}\", which names no place; they stay",
                        actorName, specialLocation));
    }
    // The answer is read from the character, not from the request: after an unknown place name it
    // still tells where the figure stands.
    return std::string(WorldLocationNameText(character->GetCurrentLocation()));
}

// ---- the walks

void SlapstickManager::MoveCharacters() {
    whoIsMoving.clear();
    for (const CastVars& v : kCast)
        MoveCharacter(v.actor->Get(), v.target->Get());
    // Also true when no row has both an actor and a target, so a quest without walks is not left
    // waiting.
    if (whoIsMoving.empty())
        if (Dramaturg* director = Dramaturg::I()) director->TheMovementsEnded();
}

void SlapstickManager::MoveCharacter(const std::string& actorName, const std::string& specialLocation) {
    if (actorName.empty() || specialLocation.empty()) return;
    CharacterManager* character = Cast(actorName, "World moves");
    if (!character) return;
    if (!character->gameObject().activeSelf()) character->gameObject().SetActive(true);
    const std::string name = character->gameObject().name();
    std::string target = specialLocation;
    // The suffix is cut just for the check and the comparison: "HOUSE_DERA_elevator" (19
    // characters) becomes "HOUSE_DERA" (10). MoveTo below still gets the full text.
    if (target.ends_with("_elevator")) target.resize(target.size() - std::string_view("_elevator").size());
    if (!ParseWorldLocationName(target)) {
        Engine::Log::Error(fmt::format("World moves: {} is sent to \"{}\", which names no place; they stay",
                                       actorName, specialLocation));
        return;
    }
    // Being at the target is not enough: a figure still moving there counts as on its way until a
    // later call finds it at rest.
    if (WorldLocationNameText(character->GetCurrentLocation()) == target) {
        if (character->IsMoving())
            whoIsMoving.insert(name);
        else
            whoIsMoving.erase(name);
    } else {
        const NPC* npc = character->Me();
        // No callback is passed; the arrival is noticed by the next MoveCharacters call. A
        // character without an NPC walks at the configured step time.
        character->MoveTo(specialLocation,
                          npc ? npc->GetSpeedSpecial() : CharacterManager::Config().OneStepInHouseTime,
                          nullptr);
        whoIsMoving.insert(name);
    }
    character->UpdateMoveState();
}

// ---- Vido

void SlapstickManager::SetVidoInteractable(bool interactable) {
    if (VidoInWorld* vido = VidoInWorld::I()) vido->SetInteractable(interactable, false);
}

// Without an avatar only the story's record changes, and a later set-up with no place for Vido
// reads it. With one, the walk is stopped first and the record follows the figure.
void SlapstickManager::PlaceVido(WorldLocationName location) {
    VidoInWorld* vido = VidoInWorld::I();
    if (!vido) {
        if (NPC* npc = NPC::Vido()) npc->LatestVisited = location;
        return;
    }
    vido->StopAnyMovementAndQueue();
    vido->SetAtLocation(location);
    if (NPC* npc = vido->Me()) npc->LatestVisited = location;
}

} // namespace SF
