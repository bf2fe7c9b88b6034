/*
 * Keeps the story's inventory objects and the script variables in step, sets locks, and takes and
 * restores the inventory snapshot of a quest. The objects belong to the current story run; this
 * component holds only the snapshot and references to the fire's scene objects.
 * AlignWorldAndLoquentVars goes one way, from objects to variables, and may also start the timed
 * sequence that puts out the fire. ResetInventoryToQuest relies on an earlier SaveInventoryAtQuest
 * and changes nothing while the snapshot is empty.
 */
#include "world/WorldState.h"

#include <fmt/format.h>

#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/render/Effects.h"
#include "story/Dramaturg.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

// Repeated calls return the same component, so a snapshot already taken on that director survives.
WorldState* WorldState::AttachTo(DramaturgServices* director) {
    if (!director) return nullptr;
    Engine::GameObject& host = director->gameObject();
    if (WorldState* state = host.GetComponent<WorldState>()) return state;
    return host.AddComponent<WorldState>();
}

std::vector<InventoryObject*> WorldState::InventoryObjects() const {
    std::vector<InventoryObject*> out;
    if (StoryRun* run = StoryRun::Current()) {
        out.reserve(run->Objects.size());
        for (const auto& object : run->Objects)
            out.push_back(object.get());
    }
    return out;
}

InventoryObject& WorldState::Get(const std::string& id) const {
    if (StoryRun* run = StoryRun::Current()) return run->GetObject(id);
    throw StoryError("No inventoryObject of ID " + id);
}

std::vector<InventoryObject*> WorldState::ObjectsToPutHere(WorldLocationName where) const {
    std::vector<InventoryObject*> out;
    // Without a Vido no possession test applies, and every existing object at the place is
    // returned.
    NPC* vido = NPC::Vido();
    for (InventoryObject* object : InventoryObjects())
        if (object->Exists && object->CurrentLocation == where &&
            (!vido || object->GetInPossessionOf() != vido))
            out.push_back(object);
    return out;
}

// ---- alignment

void WorldState::AlignWorldAndLoquentVars() {
    StoryRun* run = StoryRun::Current();
    if (!run) return;
    // Published even when the run has no objects to align.
    DramaturgConfig::PublishStoryNumbers(*run);
    NPC* vido = run->MainCast.Vido;
    for (const auto& object : run->Objects)
        if (object->Exists && !object->ID().empty()) AlignObject(*object, vido);
}

void WorldState::AlignObject(InventoryObject& object, NPC* vido) {
    const std::string& id = object.ID();
    const NPC* holder = object.GetInPossessionOf();
    // The null test matters: with no Vido and no holder, two null pointers would compare equal and
    // a free object would count as his.
    const bool vidoHas = vido && holder == vido;
    if (id == "CAT") {
        LoqVar::VIDO_HAS_CAT.Set(vidoHas);
        LoqVar::LOCATION_CAT.Set(std::string(WorldLocationNameText(object.CurrentLocation)));
    } else if (id == "FIRE_EXTINGUISHER") {
        Engine::GameObject* fire = FireAtZarezu.Get();
        // Tied to the fire still being active. PutOutTheFire switches it off at once, so later
        // alignments do not schedule the sequence again. This case comes first, so it also wins
        // when Vido is carrying the extinguisher in that room.
        if (object.CurrentLocation == WorldLocationName::HOUSE_ZAREZU && fire && fire->activeSelf()) {
            PutOutTheFire();
        } else if (vidoHas && fire && fire->activeSelf()) {
            LoqVar::QUEST_PARAM2.Set("GOT_ESTINGUISHER");
        }
    } else if (id == "FAKE_CAT") {
        // Once reached, GOT_CATS_FROM_BASEMENT is not taken back here. If Vido picks the object up
        // and then drops it in HOUSE_LIVING, QUEST_PARAM3 keeps that value while QUEST_PARAM4
        // becomes CATS_IN_LIVING.
        if (LoqVar::QUEST_PARAM3.Get() != "GOT_CATS_FROM_BASEMENT")
            LoqVar::QUEST_PARAM3.Set(vidoHas ? "GOT_CATS_FROM_BASEMENT" : "NO_GOT_CATS_FROM_BASEMENT");
        const bool lyingInLiving = !holder && object.CurrentLocation == WorldLocationName::HOUSE_LIVING;
        LoqVar::QUEST_PARAM4.Set(lyingInLiving ? "CATS_IN_LIVING" : "NO_CATS_IN_LIVING");
    } else if (id == "TRAITOR_CONTRACT") {
        LoqVar::QUEST_PARAM1.Set(vidoHas ? "true" : "false");
    } else if (id == "WINNING_CODE") {
        LoqVar::QUEST_PARAM2.Set(vidoHas ? "true" : "false");
    }
}

void WorldState::PutOutTheFire() {
    if (Engine::GameObject* fire = FireAtZarezu.Get()) fire->SetActive(false);
    // Copied so that the delayed calls do not need this component to be alive when they run.
    Engine::Ref<Engine::GameObject> picture = FireAtZarezuLocation;
    Engine::Tweens().DelayedCall(kFireEffectStops, [picture] {
        Engine::GameObject* shown = picture.Get();
        if (!shown) return;
        if (auto* effect = shown->GetComponentInChildren<Engine::ParticleEffect>(true)) effect->Stop();
        // Scheduled from inside the first call, so the picture hides kFireEffectStops +
        // kFirePictureHides after the start, whereas kParamAfter below counts from the start
        // itself. If the picture is already gone, this second step is not scheduled.
        Engine::Tweens().DelayedCall(kFirePictureHides, [picture] {
            if (Engine::GameObject* p = picture.Get()) p->SetActive(false);
        });
    });
    // The protocol value is spelled as the scripts spell it.
    Engine::Tweens().DelayedCall(kParamAfter, [] { LoqVar::QUEST_PARAM2.Set("ESTINGUISHER"); });
}

// ---- locks and snapshots

void WorldState::SetLockState(WorldLocationName location, LocationLockState state) {
    // Only the current state changes; NaturalLockState stays, so the door can still go back to it.
    if (WorldLocation* place = Locations().FindLocation(location)) {
        place->LockState = state;
        return;
    }
    Engine::Log::Error(fmt::format("A lock for {}, which the house does not have; nothing changed",
                                   WorldLocationNameText(location)));
}

void WorldState::SaveInventoryAtQuest() {
    // One snapshot is kept at a time. Entries are keyed by asset name, so objects sharing a name
    // would share the last one written.
    questSnapshot_.clear();
    for (InventoryObject* object : InventoryObjects())
        questSnapshot_[object->AssetName()] = object->GetPersistence();
}

void WorldState::ResetInventoryToQuest() {
    for (InventoryObject* object : InventoryObjects()) {
        const auto it = questSnapshot_.find(object->AssetName());
        // An object that was not in the snapshot keeps its present state.
        if (it == questSnapshot_.end()) continue;
        const InventoryChangingData& data = it->second;
        // The holder was a character of this game when the snapshot was taken; found among all
        // of them, so one disabled since does not stop the restart.
        NPC* holder = data.inPossessionOfId ? NPC::FindNPCFromName(*data.inPossessionOfId, true) : nullptr;
        // A null holder is passed on as well, which frees an object that nobody held at the
        // snapshot. The fields below are written afterwards, so the saved values have the last
        // word over anything the setter changes.
        object->SetInPossessionOf(holder);
        object->Hidden = data.hidden;
        object->LatestSetInSlot = data.latestSetInSlot;
        object->Exists = data.exists;
        object->CurrentLocation = data.currentLocation;
    }
}

} // namespace SF
