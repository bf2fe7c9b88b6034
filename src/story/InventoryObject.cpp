#include "story/InventoryObject.h"

#include "story/NPC.h"

namespace SF {

InventoryObject::InventoryObject(const InventoryObjectAsset& asset) : Exists(asset.Exists), asset_(&asset) {
    InitialLocation = asset.InitialLocation;
    CurrentLocation = asset.InitialLocation;
    holderId_ = asset.StartingOwner;
}

void InventoryObject::Setup() {
    Hidden = false;
    holderId_ = asset_->StartingOwner;
    CurrentLocation = InitialLocation;
    LatestSetInSlot = -1;
}

NPC* InventoryObject::GetInPossessionOf() const {
    return holderId_.empty() ? nullptr : NPC::FindNPCFromName(holderId_, true);
}

void InventoryObject::SetInPossessionOf(NPC* npc) {
    holderId_ = npc ? npc->ID() : std::string();
}

InventoryChangingData InventoryObject::GetPersistence() const {
    InventoryChangingData data;
    if (!holderId_.empty()) data.inPossessionOfId = holderId_;
    data.hidden = Hidden;
    data.latestSetInSlot = LatestSetInSlot;
    data.exists = Exists;
    data.currentLocation = CurrentLocation;
    return data;
}

void InventoryObject::SetPersistence(const InventoryChangingData& data) {
    // Resolved first, so that an unknown holder fails before anything changes. Among all the
    // characters: the objects are restored before the characters' enabled flags are, so a holder
    // enabled when the game was saved may still read as disabled here.
    NPC* holder = data.inPossessionOfId && !data.inPossessionOfId->empty()
                      ? &NPC::GetNPCFromName(*data.inPossessionOfId, true)
                      : nullptr;
    SetInPossessionOf(holder);
    Hidden = data.hidden;
    LatestSetInSlot = data.latestSetInSlot;
    Exists = data.exists;
    CurrentLocation = data.currentLocation;
}

} // namespace SF
