// The stage's set-up, the actor cards and the backdrops.
//
// Sections: actor card | backdrops | place facts | set-up.
#include "world/theatre/TheatreScene.h"

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "engine/Log.h"
#include "framework/debug/Qologger.h"
#include "story/NPC.h"
#include "story/StoryAssets.h"
#include "world/WorldLocation.h"
#include "world/theatre/TheatreDialogueManager.h"
#include "world/theatre/TheatricalBalloon.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

namespace {

// Prepares the stage for one conversation from the story's variables and puts characters on the
// actor cards. TheatreSceneManager::Update waits until the story is ready, then runs SetupStage
// once; RedoSetup arms it again. SetupStage settles the place first, then the caption and the
// layout, which both depend on it, and finally has the conversation started through the transition
// manager. The variables for place, caption, layout and shrunken backdrop are reset when used, so
// they serve a single set-up. The stage and location managers are reached through slots that the
// first instance takes on waking and gives up when destroyed.
Engine::Ref<TheatreSceneManager>& SceneManagerSlot() {
    static Engine::Ref<TheatreSceneManager> slot;
    return slot;
}
// A static inside a function is created on first use, so the slot exists however early I() is
// called.
Engine::Ref<TheatreLocationManager>& LocationManagerSlot() {
    static Engine::Ref<TheatreLocationManager> slot;
    return slot;
}

// An empty reference gives no value instead of an empty text, which lets DetermineDescription move
// on to its next wording.
std::optional<std::string> ReferenceText(const std::string& reference) {
    if (reference.empty()) return std::nullopt;
    KX::Loquent::DialogueReference ref = DialogueByName(reference);
    return KX::Loquent::NodeTexts::GetNodeText(ref, KX::Loquent::StringParserMode::IgnoreAssignments, false);
}

// Works on the world height, so the parents' positions are already included, and keeps x and z.
void SetWorldY(Engine::Transform& t, float y) {
    Engine::Vec3 p = t.Position();
    p.y = y;
    t.SetPosition(p);
}

} // namespace

// ---- actor card

void TheatreActor::Awake() {
    // Runs while BuildCard briefly switches the card on, after the balloon has woken and recorded
    // its places.
    if (TheatricalBalloon* balloon = ActorBalloon.Get()) balloon->gameObject().SetActive(false);
}

// Puts a character on the card and can be called again for another one. DetermineScene must have
// run before, since the height shift depends on the current layout's UseGiantOrMidgetDelta.
void TheatreActor::Setup(NPC& character) {
    TheatricalBalloon* balloon = ActorBalloon.Get();
    Engine::SpriteRenderer* figure = Actor.Get();
    // The heights are stored on the first call alone, because later calls may find the parts
    // already shifted. With a balloon stored at 0.55 and a delta of 0.3, any number of calls gives
    // 0.85; adding to the current height would give 1.15 on the second.
    if (!setupped) {
        if (balloon) originalActorBaloonY = balloon->transform().Position().y;
        if (figure) originalActorY = figure->transform().Position().y;
        setupped = true;
    }
    // Must come before ChangeState, which takes the picture from npc.
    npc = &character;
    if (Engine::Animator* animator = Controller.Get()) {
        const std::string& custom = character.Asset().CustomController;
        // The common controller is used when the character names none or when its own cannot be
        // set. It is chosen before ChangeState, which looks for the State parameter in it.
        if (custom.empty() || !animator->SetController(custom)) animator->SetController("TheatreActor");
    }
    ChangeState(ActorExpressionType::DEFAULT);
    DEFAULT = character.GetSpriteForExpression(ActorExpressionType::DEFAULT, false);
    DEFAULT_TALKING = character.GetSpriteForExpression(ActorExpressionType::DEFAULT_TALKING, false);
    INTENSE = character.GetSpriteForExpression(ActorExpressionType::INTENSE, false);
    LIGHTEN_UP = character.GetSpriteForExpression(ActorExpressionType::LIGHTEN_UP, false);
    APPROVE = character.GetSpriteForExpression(ActorExpressionType::APPROVE, false);
    PERPLEX = character.GetSpriteForExpression(ActorExpressionType::PERPLEX, false);
    const TheatreSceneManager* stage = TheatreSceneManager::I();
    if (stage && stage->CurrentScene && stage->CurrentScene->UseGiantOrMidgetDelta) {
        if (balloon)
            SetWorldY(balloon->transform(),
                      originalActorBaloonY + character.Asset().GiantOrMidgetDeltaBalloon);
        if (figure)
            SetWorldY(figure->transform(), originalActorY + character.Asset().GiantOrMidgetDeltaActor);
    }
    // Cards are reused, so a tween that the previous character left running is paused for one
    // without its own.
    if (BW::TweenClip* custom = CustomAnimation.Get()) {
        if (character.Asset().HasCustomTweenAnimation)
            BW::TT::PlayTween(*custom);
        else
            custom->tween.Pause();
    }
    if (Engine::WorldText* plate = NamePlate.Get()) plate->SetText(character.ShortNameText());
}

// The state is kept even when no character is on the card; the picture then stays as it is. The
// animator receives the enum's number, so a controller's State values have to follow the order of
// ActorExpressionType. A controller without that parameter is left alone.
void TheatreActor::ChangeState(ActorExpressionType expression) {
    state_ = expression;
    if (npc)
        if (Engine::SpriteRenderer* picture = CurrentExpression.Get())
            picture->sprite = npc->GetSpriteForExpression(expression, false);
    if (Engine::Animator* animator = Controller.Get(); animator && animator->HasParameter("State"))
        animator->SetInteger("State", static_cast<int>(expression));
}

// ---- backdrops

void TheatreUpstageCard::Start() {
    // Runs for the backdrop copy that DetermineScene switches on, which is how the staged place
    // decides the scene's sounds.
    TransitionManager* transitions = TransitionManager::I();
    if (!transitions) return;
    transitions->SceneMusicID = SceneAudioID;
    transitions->SceneSFXID = SceneSfxID;
    transitions->SceneMusicCueID = SceneMusicCueID;
}

TheatreLocationManager* TheatreLocationManager::I() {
    return LocationManagerSlot().Get();
}

// The first instance keeps the slot. A duplicate destroys itself and returns before it can
// overwrite the slot.
void TheatreLocationManager::Awake() {
    if (I()) {
        Engine::Log::Warning("TheatreLocationManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    LocationManagerSlot() = this;
}

void TheatreLocationManager::OnDestroy() {
    // The comparison matters for a duplicate: its destruction must not empty the slot that the
    // first instance holds.
    if (LocationManagerSlot().Get() == this) LocationManagerSlot() = {};
}

// Returns null for a place without an entry, such as a corridor, and logs that outside production.
// DetermineScene then shows the layout without a backdrop.
Engine::GameObject* TheatreLocationManager::GetBackgroundForLocation(WorldLocationName where) {
    for (const TheatreLocationConfiguration& c : Locations)
        if (c.Where == where) return c.BackgroundPrefab.Get();
    if (!InProduction())
        Engine::Log::Error(fmt::format("No Background config for {}", WorldLocationNameText(where)));
    return nullptr;
}

// ---- place facts
//
// What the stage reads of a place comes from the house's location records: its size, its owner
// and its label. A place the list lacks is staged as a room without owner or label.

namespace {

// The defaults describe an unknown place, so FactsOf can return them unchanged for NONE or for a
// place without a record.
struct PlaceFacts {
    bool corridor = false;
    NPC* owner = nullptr;
    std::string label; // a text reference ("House Places/HOUSE_LIVING"), "" for none
};

PlaceFacts FactsOf(WorldLocationName where) {
    PlaceFacts facts;
    if (where == WorldLocationName::NONE) return facts;
    if (const WorldLocation* place = WorldLocations::Get().FindLocation(where)) {
        facts.corridor = place->LocationSize == WorldLocation::Size::CORRIDOR;
        facts.owner = place->Owner();
        facts.label = place->Label;
    }
    return facts;
}

} // namespace

// NONE and a place without a label both give no value.
std::optional<std::string> PlaceLabel(WorldLocationName where) {
    if (where == WorldLocationName::NONE) return std::nullopt;
    return ReferenceText(FactsOf(where).label);
}

// ---- set-up

TheatreSceneManager* TheatreSceneManager::I() {
    return SceneManagerSlot().Get();
}

void TheatreSceneManager::Awake() {
    if (I()) {
        Engine::Log::Warning("TheatreSceneManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    SceneManagerSlot() = this;
    // Arms Update for the first set-up. A duplicate has returned by now and is not armed.
    setuppable = BW::Setuppable::NewInstance();
}

void TheatreSceneManager::OnDestroy() {
    if (SceneManagerSlot().Get() == this) SceneManagerSlot() = {};
}

// The stage is rebuilt in a later Update, not during this call, so variables set right after it
// still count.
void TheatreSceneManager::RedoSetup() {
    setuppable = BW::Setuppable::NewInstance();
}

void TheatreSceneManager::Update() {
    // Asked again each frame until both conditions hold; the scene may be up before the story is.
    if (!setuppable.IsToBeSetupped() || !SFManager::ThisAndStorySetupped()) return;
    SetupStage();
}

void TheatreSceneManager::SetupStage() {
    // Marked as done first: if the callback below calls RedoSetup, the new request survives,
    // whereas marking at the end would wipe it out.
    setuppable.SetupCompleted();
    TransitionManager* transitions = TransitionManager::I();
    if (transitions) transitions->ResetNumberOfOpenPanels();
    if (DramaturgServices* director = DramaturgServices::I()) {
        // Left by the scene request that led here; run once.
        if (auto callback = std::move(director->CallbackOnNextSceneLoaded)) {
            // Emptied before the call, so that the callback can leave a new one for the scene
            // after this. It runs ahead of the three steps below, which therefore see any
            // variables it sets.
            director->CallbackOnNextSceneLoaded = nullptr;
            callback();
        }
    }
    DetermineLocationAndBackground();
    DetermineDescription();
    DetermineScene();
    // Without a transition manager the stage is still set, but no conversation is started from
    // here.
    if (!transitions) return;
    if (!LoqVar::THEATRE_TITLE.Get().empty()) {
        transitions->IntroduceTheDialogue();
        return;
    }
    // Without a title the shell's introduction starts nothing and the task would wait for ever:
    // the cover lifts on an empty title and the conversation starts all the same.
    transitions->ShowCoverMessage(
        "",
        [] {
            // Looked up when the cover's callback runs, not captured now, since objects may have
            // changed by then. If the episode or the theatre is missing, nothing starts.
            DramaturgServices* director = DramaturgServices::I();
            TheatreDialogueServices* episode =
                director ? director->FocusedEpisodeOnTransition.Get() : nullptr;
            TheatreDialogueManagerServices* theatre = TheatreDialogueManagerServices::I();
            if (episode && theatre) theatre->StartDialogue(episode->TheDialogue());
        },
        false, false);
}

// A place named in THEATRE_LOCATION wins over the first actor's place, and HOUSE_VIDO serves when
// neither gives one. For example, an actor last seen in a corridor leaves p at NONE, so without a
// request the scene plays in HOUSE_VIDO.
void TheatreSceneManager::DetermineLocationAndBackground() {
    WorldLocationName p = WorldLocationName::NONE;
    if (const std::string first = LoqVar::THEATRE_ACTOR_1.Get(); !first.empty()) {
        if (NPC* npc = NPC::FindNPCFromName(first)) {
            // A character who is nowhere stands in its own room; a corridor is no stage.
            const WorldLocationName visited =
                npc->LatestVisited == WorldLocationName::NONE ? npc->MyRoom() : npc->LatestVisited;
            if (visited != WorldLocationName::NONE && !FactsOf(visited).corridor) p = visited;
        } else {
            Engine::Log::Error("Theatre: THEATRE_ACTOR_1 \"" + first + "\" names no character");
        }
    }
    if (const std::string asked = LoqVar::THEATRE_LOCATION.Get(); !asked.empty()) {
        // Cleared before parsing, so a name that fits no place is dropped too and does not come up
        // again at the next set-up.
        LoqVar::THEATRE_LOCATION.Set("");
        if (const auto parsed = ParseWorldLocationName(asked))
            p = *parsed;
        else
            Engine::Log::Error("Theatre: THEATRE_LOCATION \"" + asked + "\" names no place");
    }
    if (p == WorldLocationName::NONE) {
        Qologger::Log("WARNING", "House location was none!");
        p = WorldLocationName::HOUSE_VIDO;
    }
    Location = p;
}

// Takes the first wording that applies: the fantasy text, the owner's room, the place's label,
// then a marker with the place's name. A place with both an owner and a label is thus described by
// its owner.
void TheatreSceneManager::DetermineDescription() {
    std::string text;
    if (const std::string fantasy = LoqVar::THEATRE_LOCATION_FANTASY.Get(); !fantasy.empty()) {
        text = fantasy;
        LoqVar::THEATRE_LOCATION_FANTASY.Set("");
    } else {
        const PlaceFacts facts = FactsOf(Location);
        if (facts.owner) {
            text = StageText("IN_%%_ROOM",
                             ReferenceText(facts.owner->Asset().FullNameAndNick).value_or(facts.owner->ID()));
        } else if (const auto label = PlaceLabel(Location)) {
            text = StageText("IN_%%_LOCATION", *label);
        } else {
            text = fmt::format("UNDEFINED NAME FOR {}", WorldLocationNameText(Location));
        }
    }
    if (Engine::WorldText* description = LocationDescription.Get()) {
        // The text has to be set before textBounds is read below.
        description->SetText(text);
        if (Engine::SpriteRenderer* plate = LocationDescriptionBackground.Get()) {
            // The plate keeps its left edge and grows to the right with the text, which it centres.
            const float left = plate->transform().localPosition.x - plate->size.x / 2;
            const Engine::Bounds b = description->textBounds();
            // With the left edge at -9.3, a text 3 wide gives a plate 3.6 wide centred at -7.5.
            // The next set-up computes -7.5 - 1.8 = -9.3 again, so the edge does not drift. The
            // height never falls below 0.6.
            plate->size = {b.size.x + 0.6f, std::max(b.size.y + 0.3f, 0.6f)};
            plate->transform().localPosition.x = left + plate->size.x / 2;
            description->transform().localPosition.x = plate->transform().localPosition.x;
        }
    }
}

// Chooses the layout, hides the others and fills the chosen one with a backdrop. An empty id means
// DEFAULT.
void TheatreSceneManager::DetermineScene() {
    CurrentScene = nullptr;
    std::string id = LoqVar::THEATRE_SCENE_ID.Get();
    if (id.empty()) id = "DEFAULT";
    bool known = false;
    // A pass of its own, so that an unknown id is replaced before the loop below starts hiding
    // layouts.
    for (const LocationInTheatreConfiguration& layout : Scenes)
        known = known || layout.ID == id;
    if (!known) {
        // With no current layout the staging would have no cards at all.
        Engine::Log::Error("Theatre: THEATRE_SCENE_ID \"" + id + "\" names no stage layout; DEFAULT is used");
        id = "DEFAULT";
    }
    for (LocationInTheatreConfiguration& layout : Scenes) {
        if (layout.ID != id) {
            if (layout.Root) layout.Root->SetActive(false);
            continue;
        }
        // Points into Scenes, so the list must not change while a layout is current.
        CurrentScene = &layout;
        Engine::GameObject* actors = layout.ActorsContainer.Get();
        // A negative OriginalX counts as not yet recorded. Once 0 or more is stored it is kept, so
        // a shift to kShrinkActorsX is not taken for the original place at the next set-up.
        if (actors && layout.OriginalX < 0) layout.OriginalX = actors->transform().Position().x;
        Engine::GameObject* backdrop = nullptr;
        if (LoqVar::THEATRE_SHRINK_BACKGROUND.Get()) {
            LoqVar::THEATRE_SHRINK_BACKGROUND.Set(false);
            backdrop = ShrinkPrefab.Get();
            if (actors) {
                Engine::Vec3 p = actors->transform().Position();
                p.x = kShrinkActorsX;
                actors->transform().SetPosition(p);
            }
        } else {
            if (TheatreLocationManager* locations = TheatreLocationManager::I())
                backdrop = locations->GetBackgroundForLocation(Location);
            if (actors) {
                Engine::Vec3 p = actors->transform().Position();
                p.x = layout.OriginalX;
                actors->transform().SetPosition(p);
            }
        }
        if (Engine::GameObject* container = layout.BackgroundContainer.Get()) {
            // Backdrops from earlier set-ups are hidden and stay in the container as inactive
            // children.
            for (Engine::GameObject* child : container->Children())
                child->SetActive(false);
            if (backdrop) {
                // The copy is switched on explicitly because its template is inactive; its card
                // then starts and sets the music.
                Engine::GameObject* copy = Engine::GameObject::Instantiate(*backdrop, container);
                copy->transform().localPosition = backdrop->transform().localPosition;
                copy->SetActive(true);
            }
        }
        if (layout.Root) layout.Root->SetActive(true);
        if (BW::InputReactionConfig* context = layout.Controller.Get())
            context->CallbackOnCurrent = [] {
                if (TheatreDialogueManager* staging = TheatreDialogueManager::I()) staging->DoDialogueFocus();
            };
    }
    // Reset after use, so the next set-up falls back to DEFAULT unless a new id is given.
    LoqVar::THEATRE_SCENE_ID.Set("");
}

// Decided by the layout's id alone. DEFAULT and TWO_CARDS both give NONE, as does a stage without
// a current layout.
TheatreStaging::TeamStage TheatreSceneManager::CurrentTeamStage() const {
    if (!CurrentScene) return TheatreStaging::TeamStage::NONE;
    if (CurrentScene->ID == "TEAM_MEETINGS") return TheatreStaging::TeamStage::MEETING;
    if (CurrentScene->ID == "TEAM_POST") return TheatreStaging::TeamStage::POST_MATCH;
    return TheatreStaging::TeamStage::NONE;
}

} // namespace SF
