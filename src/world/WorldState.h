// The house world as the story sees it (WorldState): the places (WorldLocations) and the story's
// objects, copied into story variables once per narrative tick so that the scripts can test them,
// the lock of a place as the scripts set it, and the snapshot of the objects a quest starts from.
//
// It lives on the story director's object (AttachTo), so it is there in every scene and goes with
// the director at the return to the title. The objects are the current game's (StoryRun).
//
// The alignment, in order: the story's numbers (score totals, match number, tick count, prestige,
// next adversary, home team's name, the five relationships towards Vido), then per object that
// exists and has an id, in world order: CAT (VIDO_HAS_CAT, LOCATION_CAT), FIRE_EXTINGUISHER (the
// fire at Zarezu's goes out; QUEST_PARAM2), FAKE_CAT (QUEST_PARAM3, whose first "GOT_..." value
// stays, and QUEST_PARAM4), TRAITOR_CONTRACT (QUEST_PARAM1), WINNING_CODE (QUEST_PARAM2). Ids are
// compared exactly here, unlike WorldState.Get, which ignores case.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/save/GameRecords.h"
#include "engine/GameObject.h"
#include "story/Hooks.h"
#include "world/WorldLocation.h"

namespace SF {

class InventoryObject;
class NPC;

class WorldState final : public WorldModel {
  public:
    // Delays of putting out the fire at Zarezu's (delayed calls on unscaled time).
    static constexpr float kFireEffectStops = 1.5f, kFirePictureHides = 2.0f, kParamAfter = 4.0f;

    // The world model of the run: on the story director's object, made there when missing.
    // Null when there is no story director.
    static WorldState* AttachTo(DramaturgServices* director);
    static WorldState* I() { return dynamic_cast<WorldState*>(WorldModel::I()); }

    WorldLocations& Locations() { return WorldLocations::Get(); }
    // Objects in world order (the current game's).
    std::vector<InventoryObject*> InventoryObjects() const;
    // WorldState.Get: by id, without regard to case; throws "No inventoryObject of ID <id>".
    InventoryObject& Get(const std::string& id) const;
    // Objects that exist, lie at `where` and are not Vido's, in world order.
    std::vector<InventoryObject*> ObjectsToPutHere(WorldLocationName where) const;

    // The scene objects of the fire at Zarezu's (the special events' fire, the explorer's fire
    // picture with its particle effect). None: the extinguisher changes nothing.
    Engine::Ref<Engine::GameObject> FireAtZarezu;
    Engine::Ref<Engine::GameObject> FireAtZarezuLocation;

    // ---- WorldModel
    void AlignWorldAndLoquentVars() override;
    void SetLockState(WorldLocationName location, LocationLockState state) override;
    void SaveInventoryAtQuest() override;
    void ResetInventoryToQuest() override;

  private:
    void AlignObject(InventoryObject& object, NPC* vido);
    void PutOutTheFire();

    // Asset name -> the object's record when the current quest started.
    std::map<std::string, InventoryChangingData> questSnapshot_;
};

} // namespace SF
