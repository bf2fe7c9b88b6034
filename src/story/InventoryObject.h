// A story object (a cat, a contract, a match card): its authored part and its run-time state in
// the per-game store, which the game file keeps under "INVENTORY_" + the asset's name. The house
// (lying in rooms, hidden, found) and the match (cards spent) change the same record.
#pragma once

#include <string>

#include "app/Hooks.h"
#include "story/StoryAssets.h"

namespace SF {

class NPC;

class InventoryObject final : public PersistableInventoryObject {
  public:
    explicit InventoryObject(const InventoryObjectAsset& asset);
    InventoryObject(const InventoryObject&) = delete;
    InventoryObject& operator=(const InventoryObject&) = delete;

    const InventoryObjectAsset& Asset() const { return *asset_; }
    const std::string& ID() const { return asset_->ID; }

    // Where a new game puts it: the asset's, moved by the cat's story beats.
    WorldLocationName InitialLocation = WorldLocationName::NONE;

    // ---- run time (saved)
    bool Exists = true; // part of the story now; objects that do not exist are ignored everywhere
    WorldLocationName CurrentLocation = WorldLocationName::NONE; // NONE while held
    int LatestSetInSlot = -1;
    bool Hidden = false;

    // New game: not hidden, the starting owner, the initial place, no slot (Exists is kept).
    void Setup();
    // The holder, or null.
    NPC* GetInPossessionOf() const;
    void SetInPossessionOf(NPC* npc);

    std::string AssetName() const override { return asset_->Name; }
    InventoryChangingData GetPersistence() const override;
    // A holder id is looked up among all the characters ("No NPC for " when unknown).
    void SetPersistence(const InventoryChangingData& data) override;

  private:
    const InventoryObjectAsset* asset_;
    std::string holderId_; // "" for nobody; ids stay valid across the store's lifetime
};

} // namespace SF
