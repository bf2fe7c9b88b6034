// The room explorer's behaviour: when it opens, the owner's answers, taking and searching, and
// closing. The slots' rules are in RoomExplorerSlots.cpp.
//
// Sections: helpers | life | opening | the owner | taking and searching | closing.
#include "world/RoomExplorer.h"

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/Actor.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/render/Effects.h"
#include "framework/toolkit/TT.h"
#include "story/DialogueParser.h"
#include "story/Dramaturg.h"
#include "story/InventoryObject.h"
#include "story/LogCollectorDrawer.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "story/StoryAssets.h"
#include "story/StoryShell.h"
#include "world/SceneSingleton.h"
#include "world/VidoInWorld.h"
#include "world/WorldLocation.h"
#include "world/WorldManager.h"
#include "world/WorldState.h"
#include "world/theatre/TheatricalBalloon.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using L = WorldLocationName;

// ---- helpers

namespace {

void Show(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (Engine::GameObject* object = o.Get()) object->SetActive(shown);
}

void HideBalloon(const Engine::Ref<TheatricalBalloon>& balloon) {
    if (TheatricalBalloon* b = balloon.Get()) {
        b->Hide();
        b->gameObject().SetActive(false);
    }
}

// Gives the node's text, or the fallback when the reference is empty or the node yields no text.
std::string TextOf(const std::string& reference, const std::string& fallback) {
    if (reference.empty()) return fallback;
    KX::Loquent::DialogueReference ref = DialogueByName(reference);
    return KX::Loquent::NodeTexts::GetNodeText(ref, KX::Loquent::StringParserMode::IgnoreAssignments, false)
        .value_or(fallback);
}

// The lines a headless run gave `who` (every line when `who` said nothing), cut into the pages of
// `balloon`.
std::vector<std::string> PagesOf(const std::optional<ParsedDialogue>& said, const NPC* who,
                                 TheatricalBalloon& balloon) {
    std::vector<std::string> lines;
    if (!said) return lines;
    for (const auto& [actor, texts] : said->ActorTexts)
        if (who && NPC::FindNPCFromActor(actor.get()) == who)
            lines.insert(lines.end(), texts.begin(), texts.end());
    // Also reached when `who` is null. Lines that are present but empty do not trigger this; they
    // are skipped below, so the result can be empty and callers must handle that.
    if (lines.empty())
        for (const auto& entry : said->ActorTexts)
            lines.insert(lines.end(), entry.second.begin(), entry.second.end());
    std::vector<std::string> pages;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        for (std::string& page : balloon.Pages(line, who))
            pages.push_back(std::move(page));
    }
    return pages;
}

// A Shrink's line in the feed, told to show `forcedAfter` seconds later.
void ShrinkSays(const std::string& text, float delay, float forcedAfter) {
    auto bark = std::make_shared<QuestBark>();
    bark->Bark = text;
    bark->Type = MessageType::NARRATOR_ACTOR;
    bark->Delay = delay;
    bark->ID = NPC::Shrink() ? NPC::Shrink()->ID() : "SHRINK";
    MessageFeed::Post(std::move(bark));
    // The feed is looked up when the call fires, since it may be gone by then.
    Engine::Tweens().DelayedCall(forcedAfter, [] {
        if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) feed->ForceOneStep();
    });
}

// The rooms Vido stays in when he closes the view.
bool StaysInside(L room) {
    return room == L::HOUSE_KITCHEN || room == L::HOUSE_LIVING || room == L::HOUSE_BASEMENT ||
           room == L::HOUSE_LAUNDRY || room == L::HOUSE_VIDO;
}

} // namespace

// ---- life

void LocationExplorer::Awake() {
    // A second explorer leaves the hook alone here and returns early in OnDestroy, so it cannot
    // clear the hook of the first.
    duplicate_ = !ClaimSceneSingleton(instance_, this, "LocationExplorer");
    if (duplicate_) return;
    DebugLocation = DebugLocation && !Shell().Production();
    // Captures nothing and looks the explorer up on each call, so the hook holds no pointer that
    // could go stale.
    VidoInWorld::Explorer = [] {
        if (LocationExplorer* explorer = LocationExplorer::I()) explorer->ShowIfNeeded();
    };
}

void LocationExplorer::OnDestroy() {
    if (duplicate_) return;
    VidoInWorld::Explorer = nullptr;
    // Closed by a scene change: the story's clock and the music are given back.
    GiveBackTheClock();
    if (muffled_) BW::TT::MusicDefault();
    muffled_ = false;
}

void LocationExplorer::Dropped(InventoryObject& object) {
    LocationExplorer* explorer = I();
    if (!explorer) return;
    // Set before the drop, because DropObject lays the slots out again before it returns.
    explorer->JustDropped = &object;
    explorer->DropObject(object.ID());
}

void LocationExplorer::GiveBackTheClock() {
    // Both CloseLocation and OnDestroy come here; the flag makes the second call do nothing, so
    // the panel count goes down once at most per opening.
    if (!clockHeld_) return;
    clockHeld_ = false;
    // The tick that counts the explorer as an open panel may not have come yet.
    if (Dramaturg* director = Dramaturg::I(); director && director->DoOneTick) {
        director->DoOneTick = false;
        return;
    }
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
}

NPC* LocationExplorer::Owner() const {
    if (!focusedLocation) return nullptr;
    const WorldLocation* place = WorldLocations::Get().FindLocation(*focusedLocation);
    NPC* owner = place ? place->Owner() : nullptr;
    // Vido's own room counts as having no owner, so it opens for searching and is titled by its
    // place label.
    return owner && owner != NPC::Vido() ? owner : nullptr;
}

namespace {
// An enabled character other than Vido (and other than `except`) stands where Vido does.
bool AnyoneHereBut(const NPC* except) {
    const WorldManager* world = WorldManager::I();
    const VidoInWorld* vido = VidoInWorld::I();
    if (!world || !vido) return false;
    const L here = vido->GetCurrentLocation();
    for (const auto& ref : world->Characters) {
        const CharacterManager* c = ref.Get();
        const NPC* npc = c ? c->Me() : nullptr;
        // Disabled characters do not count as present, even when their location is still this
        // room.
        if (!npc || c == vido || !npc->Enabled || npc == except) continue;
        if (c->GetCurrentLocation() == here) return true;
    }
    return false;
}
} // namespace

bool LocationExplorer::SomeoneElseIsHere() {
    return AnyoneHereBut(nullptr);
}

bool LocationExplorer::SomeoneElseIsHereButTheOwner(const NPC* owner) {
    // A null owner gives false here; ShowIfNeeded covers rooms without an owner with
    // SomeoneElseIsHere first.
    return owner && AnyoneHereBut(owner);
}

LocationConfiguration& LocationExplorer::GetLocationConfiguration(WorldLocationName location) const {
    for (const auto& ref : LocationConfigurations)
        if (LocationConfiguration* config = ref.Get(); config && config->Where == location) return *config;
    // ShowLocation catches this, logs it and leaves the explorer closed.
    throw StoryError(fmt::format("No config for {}", WorldLocationNameText(location)));
}

Engine::GameObject& LocationExplorerConfig::GetRestingPosition(WorldLocationName where) const {
    // An entry whose Root is gone is passed over, so it ends in the same error as a missing entry.
    for (const RestingPosition& p : RestingPositions)
        if (p.Where == where && p.Root) return *p.Root.Get();
    throw StoryError(fmt::format("Missing RestingPosition config {}", WorldLocationNameText(where)));
}

// ---- opening

void LocationExplorer::ShowIfNeeded() {
    Show(LocationExplorerPanel, false);
    const VidoInWorld* vido = VidoInWorld::I();
    if (!vido || phase != Phase::CLOSED) return;
    // Set even when one of the checks below stops the opening, so the focused room can differ from
    // the room whose configuration was loaded last.
    focusedLocation = vido->GetCurrentLocation();
    WorldLocation* place = WorldLocations::Get().FindLocation(*focusedLocation);
    if (!place || !place->IsRoom()) return;
    NPC* owner = Owner();
    // An unowned room opens only when nobody else is in it. In an owned room the owner may be
    // there, but one further character keeps the view closed.
    if (!owner && SomeoneElseIsHere()) return;
    if (SomeoneElseIsHereButTheOwner(owner)) return;
    ShowLocation(*place);
}

// Asked again at each stage of opening, since the story can move on to its staged talk between the
// delayed calls.
bool LocationExplorer::StagedTalkStarted() const {
    return LoqVar::TASK_TYPE.Get() == static_cast<int>(QuestTaskType::THEATRE_DIALOGUE);
}

void LocationExplorer::ShowLocation(WorldLocation& location) {
    if (StagedTalkStarted() || phase != Phase::CLOSED) return;
    try {
        // Looked up before any state changes, so a missing configuration leaves the phase CLOSED
        // and the story clock untouched.
        currentLocationConfiguration = &GetLocationConfiguration(location.Name);
    } catch (const StoryError& e) {
        // Every room of the house has one; a room added without one is told, and nothing opens.
        Engine::Log::Error(std::string("LocationExplorer: ") + e.what());
        return;
    }
    focusedLocation = location.Name;
    answeringAt.reset();
    showingNH = false;
    phase = Phase::OPENING;
    // Numbers this opening so that late calls can tell they are outdated. CloseLocation raises the
    // number too: if opening 4 is closed, the counter becomes 5 and a delayed call holding 4 does
    // nothing.
    const unsigned opening = ++opening_;
    if (Dramaturg* director = Dramaturg::I()) {
        // Asks the director for one more tick and remembers that the clock must be given back by
        // GiveBackTheClock.
        director->DoOneTick = true;
        clockHeld_ = true;
    }
    const Engine::Ref<LocationExplorer> self(this);
    Engine::Tweens().DelayedCall(kMuffleAfter, [self, opening] {
        LocationExplorer* me = self.Get();
        // The music may still be muffled from an earlier opening that was closed a moment ago;
        // muffling is then not repeated.
        if (!me || me->opening_ != opening || me->muffled_) return;
        BW::TT::MusicMuffled();
        me->muffled_ = true;
    });
    for (const auto& ref : LocationConfigurations)
        if (LocationConfiguration* config = ref.Get()) config->Hide();
    if (WorldState* world = WorldState::I())
        if (Engine::GameObject* fire = world->FireAtZarezuLocation.Get()) {
            const Engine::GameObject* fireEvent = world->FireAtZarezu.Get();
            // The fire needs both this room and an active fire event; in other rooms it is
            // switched off, as the object is shared by all views.
            fire->SetActive(location.Name == L::HOUSE_ZAREZU && fireEvent && fireEvent->activeSelf());
        }
    // Rooms at X = -1 lie on the left of the house, so Vido looks right in them; for other rooms
    // the mirrored pictures and balloon are used.
    isLeft = location.X == -1;
    Show(VidoLookingFarRight, false);
    Show(VidoLookingFarLeft, false);
    VidoLookingFar = isLeft ? VidoLookingFarRight : VidoLookingFarLeft;
    const NPC* owner = Owner();
    // Decided once here and reused by ShowPanel, so the offsets set below and the sheet drawn
    // later agree.
    ownerInside = owner && owner->LatestVisited == location.Name;
    Show(OwnerDetail, false);
    if (ownerInside) {
        LocationConfiguration& config = *Current();
        if (Engine::GameObject* questions = VidoQuestions.Get())
            questions->transform().localPosition.x = config.OffsetOwner;
        if (TheatricalBalloon* balloon = (isLeft ? OwnerBalloonLeftText : OwnerBalloonRightText).Get())
            balloon->transform().localPosition.x = config.OffsetBalloon;
    }
    // The wait is counted in story ticks, with one second per tick when no story run exists. With
    // a tick of 0.5 the panel waits 0.5 * kOpenTicks seconds.
    const float tick = StoryRun::Current() ? StoryRun::Current()->Assets().Config.NARRATIVE_TICK_TIME : 1;
    Engine::Tweens().DelayedCall(tick * kOpenTicks, [self, opening] {
        if (LocationExplorer* me = self.Get(); me && me->opening_ == opening) me->OpenAfterTicks(opening);
    });
}

void LocationExplorer::OpenAfterTicks(unsigned opening) {
    // The story clock still ran while it opened: a staged talk may have begun, or Vido walked on.
    const VidoInWorld* vido = VidoInWorld::I();
    // Without a Vido in the scene this is false and the opening goes on.
    const bool left =
        vido && (vido->IsMoving() || !focusedLocation || vido->GetCurrentLocation() != *focusedLocation);
    if (StagedTalkStarted() || left) {
        // The phase is still OPENING here, so CloseLocation gives back the clock but does not walk
        // Vido out of the room.
        CloseLocation();
        return;
    }
    if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) {
        feed->DoOneFastQueueStep();
        feed->DoOneSlowQueueStep();
    }
    if (Engine::WorldText* close = CloseText.Get()) close->SetText(BW::I18n::T("CLOSE"));
    if (Engine::WorldText* description = Description.Get()) {
        const WorldLocation* place =
            focusedLocation ? WorldLocations::Get().FindLocation(*focusedLocation) : nullptr;
        // An owned room is titled by its owner, whether or not the owner is inside; the character
        // ID stands in when the full name has no text.
        if (const NPC* owner = Owner())
            description->SetText(
                BW::I18n::T("IN_%%_ROOM", TextOf(owner->Asset().FullNameAndNick, owner->ID())));
        else if (place)
            description->SetText(
                BW::I18n::T("IN_%%_LOCATION", TextOf(place->Label, std::string(place->NameText()))));
    }
    ShowPanel(opening);
}

void LocationExplorer::ShowPanel(unsigned opening) {
    // The number and the staged talk are checked again before anything becomes visible.
    if (opening != opening_ || StagedTalkStarted()) return;
    LocationConfiguration* config = Current();
    WorldLocation* place = focusedLocation ? WorldLocations::Get().FindLocation(*focusedLocation) : nullptr;
    if (!config || !place) return;
    // From here on CloseLocation treats the view as really opened and may send Vido out of the
    // room.
    phase = Phase::OPEN;
    Show(LocationExplorerPanel, true);
    BW::InputReactionConfig* controller = LocationExplorerController.Get();
    NPC* owner = Owner();
    // With the owner inside, searching is disabled and the character sheet is drawn. Otherwise
    // Vido's far look is shown and the slots can be explored.
    if (ownerInside && owner) {
        Show(DisableExplorationOverlay, true);
        config->DisableExploration(controller);
        Show(OwnerDetail, true);
        DrawCharacterSheet(*owner, *place);
    } else {
        Show(VidoLookingFar, true);
        Show(DisableExplorationOverlay, false);
        config->EnableExploration(controller);
    }
    Show(config->HiddenSign, false);
    WorldState* world = WorldState::I();
    bool hidden = false;
    // One hidden object among those meant for this room is enough to set the flag.
    if (world)
        for (const InventoryObject* o : world->ObjectsToPutHere(place->Name))
            hidden = hidden || o->Hidden;
    // The hidden-object music takes precedence: the room's own sound plays only when nothing is
    // hidden and a sound ID is configured.
    if (hidden) {
        Shell().Crossfade("MUSIC_HIDDEN", true, 1.5f);
        Show(config->HiddenSign, true);
    } else if (!config->LocationExplorerSoundID.empty()) {
        SFAudioManager::FadeInOutRandom(config->LocationExplorerSoundID, 1.0f);
    }
    // Comes after exploration was enabled or disabled, so the default focus is chosen from the
    // state the player will see.
    if (controller) controller->SetFocusedDefault();
}

// ---- the owner

void LocationExplorer::DrawCharacterSheet(NPC& cmNpc, WorldLocation& location) {
    if (Engine::WorldText* t = SelfEsteemText.Get()) t->SetText(BW::I18n::T("LOCATION_SELFESTEEM_BUTTON"));
    if (Engine::WorldText* t = RelationshipText.Get())
        t->SetText(BW::I18n::T("LOCATION_RELATIONSHIP_BUTTON"));
    if (Engine::WorldText* t = OriginsText.Get()) t->SetText(BW::I18n::T("LOCATION_ORIGINS_BUTTON"));
    if (Engine::WorldText* t = OwnerName.Get()) t->SetText(cmNpc.ShortNameText());
    Show(VidoLookingFarRight, false);
    Show(VidoLookingFarLeft, false);
    HideBalloon(OwnerBalloonLeftText);
    HideBalloon(OwnerBalloonRightText);
    // The pictures of Vido facing an owner replace the plain ones hidden above; a left room shows
    // the right-looking one.
    Show(isLeft ? VidoLookingFarRightOwner : VidoLookingFarLeftOwner, true);
    Show(isLeft ? VidoLookingFarLeftOwner : VidoLookingFarRightOwner, false);
    // Must be chosen before AskByCommand below, which returns without an answer when no balloon is
    // set.
    OwnerBalloonText = isLeft ? OwnerBalloonLeftText : OwnerBalloonRightText;
    // All resting positions are hidden first, so the owner of a room visited earlier does not stay
    // visible beside this one.
    for (const RestingPosition& p : RestingPositions)
        Show(p.Root, false);
    try {
        // A missing position is only logged; the sheet still opens and the owner still speaks.
        GetRestingPosition(location.Name).SetActive(true);
    } catch (const StoryError& e) {
        Engine::Log::Error(std::string("LocationExplorer: ") + e.what());
    }
    // The owner greets with chit-chat as soon as the sheet is drawn, without a button press.
    AskByCommand("CHIT_CHAT");
}

void LocationExplorer::AskByCommand(const std::string& command) {
    // Asking the same thing again while it is being answered is ignored. A different command first
    // kills the running answer by its id, so two answers do not share the balloon.
    if (answeringAt == command) return;
    if (answeringAt) Engine::Tweens().Kill(kBalloonTween + *answeringAt);
    NPC* owner = Owner();
    TheatricalBalloon* balloon = OwnerBalloonText.Get();
    if (!owner || !balloon) return;
    answeringAt = command;
    const std::optional<ParsedDialogue> said = owner->AskMe(command);
    balloon->gameObject().SetActive(true);
    std::vector<std::string> pages = PagesOf(said, owner, *balloon);
    const std::string id = kBalloonTween + command;
    const Engine::Ref<LocationExplorer> self(this);
    // Runs when the balloon has finished typing and keeps the answer up for kAnswerHoldsFor. The
    // wait carries the same id as the typing, so one Kill stops the answer in either stage.
    auto done = [self, command, id] {
        Engine::Tweens()
            .DelayedCall(kAnswerHoldsFor,
                         [self, command] {
                             LocationExplorer* me = self.Get();
                             // If another command took over in the meantime, its balloon must not
                             // be hidden by the older one's timer.
                             if (!me || me->answeringAt != command) return;
                             me->answeringAt.reset();
                             HideBalloon(me->OwnerBalloonText);
                         })
            .SetId(id);
    };
    if (pages.empty()) {
        // Nothing to say: the balloon never types, so the answer ends at once.
        HideBalloon(OwnerBalloonText);
        answeringAt.reset();
        return;
    }
    balloon->Setup(0, std::move(pages), owner, false, done, id);
}

// ---- taking and searching

void LocationExplorerConfig::RefreshTaskBox() const {
    if (StoryPanels* panels = StoryPanels::I()) {
        panels->UpdateItemsInBox();
        if (panels->HasTaskBox()) panels->UpdateTask();
    }
}

void LocationExplorerConfig::GetObject(int index) {
    LocationConfiguration* config = Current();
    if (!config || index < 0 || index >= static_cast<int>(config->Slots.size())) return;
    ItemSlot& slot = config->Slots[static_cast<std::size_t>(index)];
    // A hidden object has to be revealed before it can be taken, so the call does nothing for it.
    if (!slot.Inhabitant || slot.Inhabitant->Hidden) return;
    // Forgets the slot the object was in; -1 means no slot is remembered, as in DropObject.
    slot.Inhabitant->LatestSetInSlot = -1;
    AddToInventory(slot.Inhabitant->ID());
    if (SpriteButton* place = slot.Place.Get()) place->gameObject().SetActive(true);
}

void LocationExplorerConfig::AddToInventory(const std::string& objectID) {
    LocationConfiguration* config = Current();
    const WorldLocation* place = config ? WorldLocations::Get().FindLocation(config->Where) : nullptr;
    bool taken = false;
    if (place)
        for (InventoryObject* object : place->Inventory())
            if (object->ID() == objectID) {
                // Location and possession change together: a carried object has location NONE and
                // belongs to Vido, while a dropped one has a room and no possessor.
                object->CurrentLocation = L::NONE;
                object->SetInPossessionOf(NPC::Vido());
                taken = true;
            }
    if (taken) {
        // The story variables are brought in line before the slots and the task box are refreshed.
        if (WorldModel* world = WorldModel::I()) world->AlignWorldAndLoquentVars();
        config->UpdateSlots(nullptr);
        if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) feed->BounceInventoryButton();
    }
    // Runs even when the object was not found in the room.
    RefreshTaskBox();
}

void LocationExplorerConfig::DropObject(const std::string& id) {
    LocationConfiguration* config = Current();
    if (!focusedLocation) return;
    if (WorldState* world = WorldState::I()) {
        try {
            // Get throws for an unknown ID. Since it comes before the assignments, the failure is
            // logged and no object is changed.
            InventoryObject& object = world->Get(id);
            object.LatestSetInSlot = -1;
            object.SetInPossessionOf(nullptr);
            object.CurrentLocation = *focusedLocation;
        } catch (const StoryError& e) {
            Engine::Log::Error(std::string("LocationExplorer: ") + e.what());
            return;
        }
    }
    // ShowIfNeeded can move the focus to a room it does not open, so the loaded configuration may
    // belong to another room; its slots are then left alone.
    if (config && config->Where == *focusedLocation) config->UpdateSlots(nullptr);
    RefreshTaskBox();
}

void LocationExplorerConfig::RevealObject(int index) {
    LocationConfiguration* config = Current();
    if (!config || index < 0 || index >= static_cast<int>(config->Slots.size())) return;
    ItemSlot& slot = config->Slots[static_cast<std::size_t>(index)];
    // A click on a slot has three results: a hidden object is revealed, a visible one is left as
    // it is, and an empty slot brings the Shrink's "nothing here" line.
    if (InventoryObject* object = slot.Inhabitant; object && object->Hidden) {
        object->Hidden = false;
        if (Dramaturg* director = Dramaturg::I()) {
            const auto it = director->CallbacksOnReveal.find(object->ID());
            if (it != director->CallbacksOnReveal.end()) {
                // Moved out and erased before the call, so it runs once and may itself change
                // CallbacksOnReveal without upsetting the iterator.
                std::function<void()> callback = std::move(it->second);
                director->CallbacksOnReveal.erase(it);
                if (callback) callback();
            }
        }
        // Remembers the slot where the object was found before the slots are laid out again, so
        // the layout has that index to go by.
        object->LatestSetInSlot = index;
        config->UpdateSlots(nullptr);
        if (SpriteButton* content = slot.Content.Get()) {
            if (auto* clip = content->gameObject().GetComponent<BW::TweenClip>()) BW::TT::PlayTween(*clip);
            if (Engine::GameObject* root = slot.ContentRoot.Get())
                if (Engine::GameObject* mesh = BW::TT::FindObjectChildWithTag(root, BW::TT::SecondMesh))
                    if (auto* effect = mesh->GetComponent<Engine::ParticleEffect>()) effect->Play();
        }
        Shell().PlayAudio("REVEALOBJ", false);
        const Dramaturg* director = Dramaturg::I();
        const std::string phase = director && director->CurrentQuest ? director->CurrentQuest->Phase : "";
        // In these three quest phases the find is also explained in the feed: first what was
        // found, then, after kGetLineDelay, how to get it.
        if (phase == "TOWARDS_FIRST_MATCH" || phase == "INTRO" || phase == "PRETTY_BOY_STORY") {
            const std::string name = TextOf(object->Asset().DisplayName, object->ID());
            ShrinkSays(BW::I18n::T("FOUND_OBJECT", name), 0, LocationExplorer::kFoundLineOut);
            ShrinkSays(BW::I18n::T("GET_OBJECT", name), LocationExplorer::kGetLineDelay,
                       LocationExplorer::kGetLineOut);
        }
        return;
    }
    // One "nothing here" balloon at a time: clicks on empty slots are ignored until showingNH is
    // cleared.
    if (slot.Inhabitant || showingNH) return;
    TheatricalBalloon* balloon = slot.NothingHere.Get();
    NPC* shrink = NPC::Shrink();
    if (!balloon || !shrink) return;
    showingNH = true;
    const std::optional<ParsedDialogue> said = shrink->AskMe("NO_OBJ");
    balloon->gameObject().SetActive(true);
    std::vector<std::string> pages = PagesOf(said, shrink, *balloon);
    if (pages.empty()) {
        // A balloon with nothing to type would never say it is done.
        HideBalloon(slot.NothingHere);
        showingNH = false;
        return;
    }
    const Engine::Ref<LocationExplorerConfig> self(this);
    const Engine::Ref<TheatricalBalloon> shown = slot.NothingHere;
    // The flag is released only after the text has been typed and the hiding delay has passed. The
    // balloon has its own reference, so it is hidden even if the explorer is gone by then.
    balloon->Setup(0, std::move(pages), nullptr, false, [self, shown] {
        Engine::Tweens().DelayedCall(LocationExplorer::kNothingHereHidesAfter, [self, shown] {
            HideBalloon(shown);
            if (LocationExplorerConfig* me = self.Get()) me->showingNH = false;
        });
    });
}

void LocationExplorer::UpdateLocation() {
    if (LocationConfiguration* config = Current())
        config->EnableExploration(LocationExplorerController.Get());
}

// ---- closing

void LocationExplorer::CloseLocation() {
    if (phase == Phase::CLOSED) return;
    // Remembered before the phase changes, because an opening broken off halfway must not make
    // Vido walk.
    const bool wasOpen = phase == Phase::OPEN;
    phase = Phase::CLOSED;
    // Outdates the delayed calls of this opening, so neither the muffling nor the panel can arrive
    // after the close.
    ++opening_;
    GiveBackTheClock();
    if (answeringAt) Engine::Tweens().Kill(kBalloonTween + *answeringAt);
    answeringAt.reset();
    showingNH = false;
    const Engine::Ref<LocationExplorer> self(this);
    Engine::Tweens().DelayedCall(kMusicBackAfter, [self] {
        LocationExplorer* me = self.Get();
        // If another room was opened during the delay, the music stays muffled and muffled_ stays
        // true, which avoids a short burst of full music between two rooms.
        if (!me || !me->muffled_ || me->phase != Phase::CLOSED) return;
        BW::TT::MusicDefault();
        me->muffled_ = false;
    });
    if (WorldDirector* director = WorldDirector::I())
        SFAudioManager::FadeInOutRandom(director->HouseSound, 1.0f);
    HideBalloon(OwnerBalloonLeftText);
    HideBalloon(OwnerBalloonRightText);
    if (LocationConfiguration* config = Current())
        for (ItemSlot& slot : config->Slots)
            HideBalloon(slot.NothingHere);
    Show(LocationExplorerPanel, false);
    VidoInWorld* vido = VidoInWorld::I();
    const WorldLocation* place =
        focusedLocation ? WorldLocations::Get().FindLocation(*focusedLocation) : nullptr;
    // After a real visit Vido steps out, except from the rooms listed in StaysInside. In
    // HOUSE_KITCHEN, for example, he stays where he is.
    if (wasOpen && vido && place && place->IsRoom() && !StaysInside(place->Name)) {
        // The way out leads towards the middle of the house: a room at X = -1 is left to the East,
        // other rooms to the West. With no neighbour on that side he stays.
        const L out = place->X == -1 ? place->East : place->West;
        const NPC* me = vido->Me();
        if (out != L::NONE && me) {
            const Engine::Ref<VidoInWorld> walker(vido);
            vido->MoveTo(
                out, me->GetSpeedHome(),
                [walker] {
                    // The walk can outlast the scene, so its end is reported only if Vido still
                    // exists.
                    if (VidoInWorld* v = walker.Get()) v->MovementEnded();
                },
                false, false);
        }
    }
    // Done on each close, including one that broke off an opening, so Vido can be used again in
    // both cases.
    if (vido) vido->SetInteractable(true, true);
}

} // namespace SF
