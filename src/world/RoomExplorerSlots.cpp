// The room explorer's slots: which object lies in which slot, the slots' looks, and the input
// reactions that make a slot's spot searchable or its object takeable. Reactions the slots add to
// the explorer's context are marked AddedProgrammatically and removed at every rebuild.
#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "framework/toolkit/TT.h"
#include "framework/toolkit/TTAnimation.h"
#include "story/InventoryObject.h"
#include "story/StoryShell.h"
#include "world/RoomExplorer.h"
#include "world/WorldState.h"

namespace SF {

using KX::Debugging::Qologger;

// ---- placement

std::vector<InventoryObject*> PlanSlots(std::size_t slotCount, const std::vector<int>& freeOrder,
                                        InventoryObject* toHide,
                                        const std::vector<InventoryObject*>& others) {
    // A slot nobody takes stays null, which PlaceItemsInSlots reads as an empty spot to be
    // searched.
    std::vector<InventoryObject*> plan(slotCount, nullptr);
    std::vector<int> free;
    // Numbers outside the room are dropped and the order of the rest is kept. A slot must not
    // occur twice in freeOrder: take erases one entry only, so the second would hand the same slot
    // out again.
    for (int slot : freeOrder)
        if (slot >= 0 && static_cast<std::size_t>(slot) < slotCount) free.push_back(slot);
    // The slot must still be in the free list, since erasing the end iterator is undefined. Both
    // callers make sure of it, one by taking the front of a non-empty list, the other by searching
    // first.
    auto take = [&](int slot, InventoryObject* object) {
        plan[static_cast<std::size_t>(slot)] = object;
        free.erase(std::find(free.begin(), free.end(), slot));
    };
    auto firstFree = [&](InventoryObject* object) {
        if (!free.empty()) take(free.front(), object);
    };
    // With four slots, freeOrder 2, 0, 3, 1, a hidden H, A remembering 2, B remembering 0 and a
    // new C: H takes 2, A finds 2 gone and takes 0, B then finds 0 gone and takes 3, and C gets 1.
    // The plan is A, C, H, B.
    if (toHide) firstFree(toHide);
    for (InventoryObject* object : others) {
        const int remembered = object->LatestSetInSlot;
        if (remembered < 0) continue;
        if (std::find(free.begin(), free.end(), remembered) != free.end())
            take(remembered, object);
        else
            firstFree(object); // its slot is taken, or this room has no such slot
    }
    // A second pass, so that an object without a remembered slot cannot take one that another
    // object still remembers.
    for (InventoryObject* object : others)
        if (object->LatestSetInSlot < 0) firstFree(object);
    return plan;
}

// ---- reactions

namespace {

BW::ReactionPtr ReactionFor(BW::InputReactionConfig& controller, const Engine::Ref<SpriteButton>& button) {
    return button ? controller.EventForButton(button.Get()) : nullptr;
}

// Removes by identity and does nothing when the reaction is not in the list. The focus is left
// alone, so it may still refer to the removed reaction until the caller sets it anew.
void RemoveReaction(BW::InputReactionConfig& controller, const BW::ReactionPtr& r) {
    auto& list = controller.EventsInThisContext;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

BW::EventsReaction MakeReaction(const Engine::Ref<SpriteButton>& button) {
    BW::EventsReaction r;
    r.FiringEvent = BW::InputTypeEvent::FIRE;
    r.BelongsToRoll = true;
    r.ExcludeFromRollIfDisabled = true;
    // Rebuilds find the slots' reactions by this mark. Without it they would survive and pile up,
    // while the questions' and the close button's own reactions must stay.
    r.AddedProgrammatically = true;
    r.LaunchedSpriteButton = button.Get();
    return r;
}

BW::ReactionPtr AddAtEnd(BW::InputReactionConfig& controller, const Engine::Ref<SpriteButton>& button) {
    controller.AddReaction(MakeReaction(button));
    // Reads the new reaction back from the end of the list, so it counts on AddReaction appending.
    return controller.EventsInThisContext.back();
}

// Before the focused reaction, at the end without a focus.
BW::ReactionPtr InsertAtFocus(BW::InputReactionConfig& controller, const Engine::Ref<SpriteButton>& button) {
    auto& list = controller.EventsInThisContext;
    // A focused reaction that has already been removed from the list is not found either, and then
    // counts as no focus.
    auto at = std::find(list.begin(), list.end(), controller.focusedEvent);
    return *list.insert(at, std::make_shared<BW::EventsReaction>(MakeReaction(button)));
}

void ShowButton(const Engine::Ref<SpriteButton>& button, bool shown) {
    if (SpriteButton* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetClip(const Engine::Ref<SpriteButton>& button, bool on) {
    if (SpriteButton* b = button.Get())
        if (auto* clip = b->gameObject().GetComponent<BW::TweenClip>()) {
            // Stopped in both cases, so that a replay does not run on top of an earlier squeeze.
            clip->tween.Kill();
            if (on) BW::TT::PlayTween(*clip);
        }
}

} // namespace

// ---- a slot's look

void ItemSlot::UpdateContent(LocationExplorerConfig& explorer, BW::InputReactionConfig* controller) {
    const std::string where = Place ? Place->gameObject().name() : ID;
    if (!Inhabitant) {
        ShowButton(Content, false);
        if (explorer.DebugLocation) Qologger::Log("LocationExplorer", "Disabled content button at " + where);
        return;
    }
    // Only the object is kept out of sight. The spot is left as it was, so the slot looks just
    // like an empty one until it is searched.
    if (Inhabitant->Hidden) {
        ShowButton(Content, false);
        if (explorer.DebugLocation) Qologger::Log("LocationExplorer", "Hidden " + Inhabitant->ID());
        return;
    }
    ShowButton(Place, false);
    // Removing the spot's reaction here is what sends SetInhabitantAtSlot past its first branch
    // for a visible object.
    if (controller)
        if (BW::ReactionPtr r = ReactionFor(*controller, Place)) RemoveReaction(*controller, r);
    if (explorer.DebugLocation)
        Qologger::Log("LocationExplorer", "Removed place button for " + Inhabitant->ID());
    // The picture is set before the check for a dropped object, so the delayed appearance already
    // has the right one.
    if (SpriteButton* content = Content.Get())
        if (Engine::SpriteRenderer* picture = content->Sprite.Get())
            picture->sprite = Inhabitant->Asset().SpriteForRooms;
    // Cleared at once, so the delay applies to a single update; a rebuild within that second takes
    // the normal path and shows the object immediately.
    if (explorer.JustDropped == Inhabitant) {
        explorer.JustDropped = nullptr;
        ShowButton(Content, false);
        // A copy of the reference, so the delayed call does not depend on this slot still
        // existing; both helpers do nothing when the button is gone.
        const Engine::Ref<SpriteButton> content = Content;
        Engine::Tweens().DelayedCall(LocationConfiguration::kDroppedShowsAfter, [content] {
            ShowButton(content, true);
            SetClip(content, true);
            Shell().PlayAudio("RELEASEOBJ", false);
        });
        return;
    }
    ShowButton(Content, true);
    if (explorer.DebugLocation)
        Qologger::Log("LocationExplorer", "Enabled content button for " + Inhabitant->ID());
}

// ---- rebuilding a room's slots

BW::InputReactionConfig* LocationConfiguration::Controller(BW::InputReactionConfig* given) {
    // A null argument keeps the last context. That is how PlaceItemsInSlots and DisableExploration
    // get the one UpdateSlots was given.
    if (given) controller = given;
    return controller.Get();
}

int LocationConfiguration::SlotOf(const InventoryObject* object) const {
    // The null check keeps a null object from matching the first empty slot, whose inhabitant is
    // null too; the answer is then -1.
    for (std::size_t k = 0; k < Slots.size(); ++k)
        if (object && Slots[k].Inhabitant == object) return static_cast<int>(k);
    return -1;
}

void LocationConfiguration::UpdateSlots(BW::InputReactionConfig* theController) {
    BW::InputReactionConfig* context = Controller(theController);
    if (context) {
        auto& list = context->EventsInThisContext;
        // The old slot reactions go first. Otherwise the checks further on would find them and
        // take a slot for already handled.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const BW::ReactionPtr& r) { return r && r->AddedProgrammatically; }),
                   list.end());
    }
    LocationExplorer* explorer = LocationExplorer::I();
    for (ItemSlot& slot : Slots) {
        ShowButton(slot.Place, true);
        // Undoes what DisableExploration did to the buttons when the room was last shown with its
        // owner inside.
        if (SpriteButton* place = slot.Place.Get()) place->EnableOrDisable(true);
        if (SpriteButton* content = slot.Content.Get()) content->EnableOrDisable(true);
        SetClip(slot.Content, false);
        // Cleared before UpdateContent, which then takes its empty branch and hides the old
        // object.
        slot.Inhabitant = nullptr;
        if (explorer) slot.UpdateContent(*explorer, context);
    }
    WorldState* world = WorldState::I();
    std::vector<InventoryObject*> objects =
        world ? world->ObjectsToPutHere(Where) : std::vector<InventoryObject*>{};
    InventoryObject* toHide = nullptr;
    if (auto hidden =
            std::find_if(objects.begin(), objects.end(), [](InventoryObject* o) { return o->Hidden; });
        hidden != objects.end()) {
        // Only the first hidden object is treated as the one to hide. Further ones stay in the
        // list and are placed like the rest, though UpdateContent keeps them out of sight as well.
        toHide = *hidden;
        // Taken out of the list, or the object would be placed a second time as one of the others.
        objects.erase(hidden);
    }
    PlaceItemsInSlots(objects, toHide);
    // Comes last because placing adds reactions and moves the focus from slot to slot.
    if (context) context->SetFocusedDefault();
}

void LocationConfiguration::PlaceItemsInSlots(const std::vector<InventoryObject*>& objectsToPutHere,
                                              InventoryObject* theOneToHide) {
    BW::InputReactionConfig* context = Controller(nullptr);
    std::vector<int> freeOrder(Slots.size());
    for (std::size_t k = 0; k < Slots.size(); ++k)
        freeOrder[k] = static_cast<int>(k);
    // Shuffles the numbers from 0 to the slot count less one, each present once, as PlanSlots
    // requires.
    BW::TT::Shuffle(freeOrder);
    const std::vector<InventoryObject*> plan =
        PlanSlots(Slots.size(), freeOrder, theOneToHide, objectsToPutHere);
    LocationExplorer* explorer = LocationExplorer::I();
    // In the order the objects were handed their slots, so the focus lands as it always did.
    std::vector<InventoryObject*> order;
    if (theOneToHide) order.push_back(theOneToHide);
    // Both loops read LatestSetInSlot before SetInhabitantAtSlot overwrites it further down;
    // sorting while placing would put new objects in the wrong group.
    for (InventoryObject* o : objectsToPutHere)
        if (o->LatestSetInSlot >= 0) order.push_back(o);
    for (InventoryObject* o : objectsToPutHere)
        if (o->LatestSetInSlot < 0) order.push_back(o);
    for (InventoryObject* object : order) {
        const auto at = std::find(plan.begin(), plan.end(), object);
        // Happens when a room holds more than its slots take: of five new objects in four slots,
        // the last gets none. Its LatestSetInSlot stays unchanged, so it can be placed at a later
        // rebuild.
        if (at == plan.end()) {
            Engine::Log::Warning(fmt::format("{} has no free slot left in {}; it stays out of sight",
                                             object->ID(), WorldLocationNameText(Where)));
            continue;
        }
        const int index = static_cast<int>(at - plan.begin());
        if (context) SetInhabitantAtSlot(*context, Slots[static_cast<std::size_t>(index)], *object, index);
    }
    for (std::size_t k = 0; k < Slots.size(); ++k) {
        ItemSlot& slot = Slots[k];
        if (plan[k]) continue;
        if (explorer) slot.UpdateContent(*explorer, context);
        // Makes an empty spot searchable, but only when neither of the slot's buttons has a
        // reaction yet, so that a click is not answered twice.
        if (context && !ReactionFor(*context, slot.Place) && !ReactionFor(*context, slot.Content))
            AddAtEnd(*context, slot.Place);
    }
}

void LocationConfiguration::SetInhabitantAtSlot(BW::InputReactionConfig& theController, ItemSlot& slot,
                                                InventoryObject& o, int slotRoomIndex) {
    LocationExplorer* explorer = LocationExplorer::I();
    const bool debug = explorer && explorer->DebugLocation;
    const std::string room(WorldLocationNameText(Where));
    auto log = [&](const std::string& what, const Engine::Ref<SpriteButton>& button) {
        if (debug) Qologger::Log(room, what + (button ? button->gameObject().name() : std::string("?")));
    };
    slot.Inhabitant = &o;
    // Remembered for a hidden object too. While hidden it ignores this and takes a random slot,
    // but once found it is placed as one of the others and stays where it was found.
    o.LatestSetInSlot = slotRoomIndex;
    if (explorer) slot.UpdateContent(*explorer, &theController);
    // Reached with a visible object only when there is no explorer, since UpdateContent otherwise
    // removed the spot's reaction just before. The rest of the branch then does that work itself.
    if (BW::ReactionPtr forPlace = ReactionFor(theController, slot.Place)) {
        log("Found entry in controller for place ", slot.Place);
        if (o.Hidden) return; // its spot stays searchable
        RemoveReaction(theController, forPlace);
        ShowButton(slot.Place, false);
        log("Disabling place ", slot.Place);
        AddAtEnd(theController, slot.Content);
        log("controller.EventsInThisContext.Add CONTENT ", slot.Content);
        return;
    }
    if (o.Hidden) {
        // The spot joins the list at the focus instead of at the end and takes the focus over; the
        // next hidden object would go in front of it.
        theController.SetFocused(InsertAtFocus(theController, slot.Place));
        log("controller.SetFocused(forPlace) PLACE ", slot.Place);
        return;
    }
    AddAtEnd(theController, slot.Content);
    log("controller.EventsInThisContext.Add CONTENT in HIDING ", slot.Content);
    theController.SetFocused(slot.Content.Get());
}

// ---- exploration on and off

void LocationConfiguration::EnableExploration(BW::InputReactionConfig* theController) {
    // Fills the slots while the view is still off, so it appears with its objects already in
    // place.
    UpdateSlots(theController);
    gameObject().SetActive(true);
}

void LocationConfiguration::DisableExploration(BW::InputReactionConfig* theController) {
    // A full rebuild even though nothing may be touched: it puts the visible objects in their
    // slots with their pictures, and the steps below then take the interaction away again.
    UpdateSlots(theController);
    if (BW::InputReactionConfig* context = Controller(nullptr)) {
        auto& list = context->EventsInThisContext;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const BW::ReactionPtr& r) { return r && r->AddedProgrammatically; }),
                   list.end());
        // The rebuild may have left the focus on a reaction that was just removed, so it is set
        // again from what remains.
        context->SetFocusedDefault();
    }
    for (ItemSlot& slot : Slots) {
        // All spots go, including one that hides something; visible objects stay in view but no
        // longer react.
        ShowButton(slot.Place, false);
        if (SpriteButton* content = slot.Content.Get()) {
            content->EnableOrDisable(false);
            content->UnSelected();
        }
    }
    gameObject().SetActive(true);
}

void LocationConfiguration::Hide() {
    gameObject().SetActive(false);
}

void LocationConfiguration::GetObject(int index) {
    if (LocationExplorer* explorer = LocationExplorer::I()) explorer->GetObject(index);
}

void LocationConfiguration::RevealObject(int index) {
    if (LocationExplorer* explorer = LocationExplorer::I()) explorer->RevealObject(index);
}

} // namespace SF
