/*
 * Brings the house scene to life once the play state runs, and drives its room buttons, lift
 * doors, camera director and shrunken view. WorldManager holds the story clock in Start, polls in
 * Update until the state is running, then does its set-up a single time and releases the clock as
 * the last step. Each room button finds its place in WorldLocations at its own Start, gives it the
 * scene's markers, and later turns clicks into moves for Vido. The manager, the director and
 * ShrinkHouse each keep a Setuppable that stops their one-time work from repeating.
 */
#include "world/WorldManager.h"

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTFades.h"
#include "framework/toolkit/TTScene.h"
#include "story/Dramaturg.h"
#include "story/NPC.h"
#include "story/StoryAssets.h"
#include "story/StoryShell.h"
#include "world/CharacterManager.h"
#include "world/HouseFeed.h"
#include "world/VidoInWorld.h"
#include "world/WorldGrid.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

namespace {

// A place's shown name: its owner's short name, else its label, else its name.
std::string PlateText(const WorldLocation& place) {
    if (const NPC* owner = place.Owner()) return owner->ShortNameText();
    if (!place.Label.empty()) {
        KX::Loquent::DialogueReference reference = DialogueByName(place.Label);
        // A label that yields no text does not leave the plate blank: control falls through to the
        // place's name.
        if (auto text = KX::Loquent::NodeTexts::GetNodeText(
                reference, KX::Loquent::StringParserMode::IgnoreAssignments, false))
            return *text;
    }
    return std::string(place.NameText());
}

} // namespace

// ---- WorldManager

void WorldManager::Awake() {
    // The first manager keeps the instance. A later one destroys its own object, and its flag
    // stops OnDestroy from clearing the reference to the first.
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true;
        Engine::Log::Info("WorldManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void WorldManager::OnDestroy() {
    if (!duplicate_ && instance_.Get() == this) instance_.Reset();
}

void WorldManager::Start() {
    // The story waits until the house is set up.
    if (Dramaturg* director = Dramaturg::I()) {
        // Both flags are cleared so that neither a running clock nor a pending single tick
        // advances the story early. WorldSetup turns only DoTick back on.
        director->DoTick = false;
        director->DoOneTick = false;
    } else if (DramaturgServices* other = DramaturgServices::I()) {
        other->DoTick = false;
    }
    // A rider's id left here would keep the lift marked as taken.
    HouseElevatorInUse.clear();
}

void WorldManager::Update() {
    // Polled every frame because the play state may start running well after this scene's Start;
    // once the set-up is done this returns at once.
    if (setup.IsSetupped() || !Shell().PlayStateRunning()) return;
    WorldSetup();
}

void WorldManager::WorldSetup() {
    if (TransitionManager* transitions = TransitionManager::I()) transitions->ResetNumberOfOpenPanels();
    WriteNamePlates();
    WorldLocations& places = WorldLocations::Get();
    // The coordinates have to exist before WorldGrid::Setup is given the places. If an earlier
    // scene of the run already computed them, this call does nothing.
    places.Setup();
    // Marked here and not at the end, so IsSetUp() already answers true to the story's callback
    // and to UpdateLocks.
    setup.SetupCompleted();
    WorldGrid::Setup(places);
    HouseFeed::RestoreQuestContext();
    if (DramaturgServices* director = DramaturgServices::I()) {
        if (auto callback = std::move(director->CallbackOnNextSceneLoaded)) {
            // Emptied before the call, so a callback that registers another one for the next scene
            // does not have it wiped afterwards.
            director->CallbackOnNextSceneLoaded = nullptr;
            callback();
        }
    }
    // Comes after the story's callback, so the locks reflect whatever that callback changed.
    if (UpdateLocks) UpdateLocks();
    // Last on purpose: the first tick must find plates, coordinates, path costs and locks in
    // place. The director is looked up again because the callback ran in between.
    if (DramaturgServices* director = DramaturgServices::I()) director->DoTick = true;
}

void WorldManager::WriteNamePlates() {
    for (const auto& ref : WorldLocationTransforms) {
        WorldLocationTransform* button = ref.Get();
        if (!button || !button->RoomCover) continue;
        // A button whose Start has not run yet has no location, so its place is looked up by name
        // instead.
        const WorldLocation* place =
            button->location ? button->location : WorldLocations::Get().FindLocation(button->Here);
        if (!place) continue;
        if (Engine::WorldText* plate = button->NamePlate()) plate->SetText(PlateText(*place));
    }
    for (const auto& [ref, key] :
         {std::pair{SettingsLabel, "SETTINGS"}, std::pair{InventoryLabel, "INVENTORY"}}) {
        Engine::WorldText* label = ref.Get();
        if (!label) continue;
        // A missing translation must not abort the set-up, which would leave the story clock
        // stopped; the key itself is shown instead.
        try {
            label->SetText(BW::I18n::T(key));
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("WorldManager: no UI string for ") + key + " (" + e.what() +
                                 ")");
            label->SetText(key);
        }
    }
}

// The first match in list order wins, and references whose character is gone are passed over.
CharacterManager* WorldManager::FindCharacterByName(const std::string& name) const {
    for (const auto& ref : Characters)
        if (CharacterManager* c = ref.Get(); c && EqualsIgnoreCase(c->MeId, name)) return c;
    return nullptr;
}

CharacterManager& WorldManager::GetCharacterByName(const std::string& name) const {
    if (CharacterManager* c = FindCharacterByName(name)) return *c;
    throw StoryError("No character " + name);
}

WorldLocationTransform* WorldManager::GetButtonFor(WorldLocationName name) const {
    for (const auto& ref : WorldLocationTransforms)
        if (WorldLocationTransform* button = ref.Get(); button && button->Here == name) return button;
    return nullptr;
}

Engine::GameObject* WorldManager::GetCoverFromLocation(const WorldLocation* worldLocation) const {
    if (!worldLocation) return nullptr;
    WorldLocationTransform* button = GetButtonFor(worldLocation->Name);
    return button ? button->RoomCover.Get() : nullptr;
}

// ---- WorldLocationTransform

void WorldLocationTransform::Start() {
    SpriteButton::Start();
    // Points into the run's list, so it holds only as long as that list is neither replaced nor
    // reordered.
    location = WorldLocations::Get().FindLocation(Here);
    if (location) {
        Engine::GameObject* centre = ReferencePlaces[0].Get();
        if (!centre) {
            Engine::Log::Info("WorldLocationTransform MISSING CONFIG " + gameObject().name());
            // The button's own object stands in for a missing centre marker, so spot 0 is filled
            // for every place that has a button.
            centre = &gameObject();
        }
        location->Centres[0] = centre;
        // Only markers that are present are handed over; an absent one leaves the place's spot
        // untouched instead of overwriting it with an empty reference.
        for (int k = 1; k < WorldLocation::kSpots; ++k)
            if (ReferencePlaces[static_cast<std::size_t>(k)])
                location->Centres[static_cast<std::size_t>(k)] = ReferencePlaces[static_cast<std::size_t>(k)];
    } else {
        Engine::Log::Error(fmt::format("The room button {} stands for {}, which the house does not have",
                                       gameObject().name(), WorldLocationNameText(Here)));
    }
    active = false;
    // The delayed call holds a reference and not this, because the button may be destroyed before
    // the second is up.
    Engine::Ref<WorldLocationTransform> self(this);
    Engine::Tweens()
        .DelayedCall(kActiveAfter,
                     [self] {
                         if (WorldLocationTransform* button = self.Get()) button->active = true;
                     })
        .SetTarget(InstanceId());
}

void WorldLocationTransform::Launched(const std::function<void()>& /*callback*/) {
    // Clicks during the first second are dropped entirely: neither the input collector nor Vido
    // hears of them. The callback is not called in either case.
    if (!active) return;
    if (BW::InputCollectRaise* input = BW::InputCollectRaise::I()) input->MouseClicked(&gameObject());
    if (VidoInWorld* vido = VidoInWorld::I()) vido->Move(Here);
}

void WorldLocationTransform::UpdateDoorState() {
    Engine::SpriteRenderer* sprite = GetCurrentSprite();
    if (!sprite || !location) return;
    Engine::Color tint;
    switch (location->LockState) {
    case LocationLockState::LOCKED:
        tint = {1, 0, 0, 1};
        break;
    case LocationLockState::UNLOCKED_CLOSED:
        tint = {1, 0, 1, 1};
        break;
    case LocationLockState::OPEN:
        tint = {1, 0.92f, 0.016f, 1};
        break;
    case LocationLockState::HIDDEN:
        // Leaves before the rollover colour is touched too, so a hidden place's button keeps its
        // whole look.
        return;
    }
    Engine::Ref<WorldLocationTransform> self(this);
    // The tint becomes the default colour only in the completion callback, which checks that the
    // button still exists.
    BW::TT::DOColorTree(&gameObject(), tint, tint, 1.0f, {}, [self, tint] {
        if (WorldLocationTransform* button = self.Get()) button->SetDefaultColor(tint);
    });
    RolloverColor = Engine::Color::Black();
}

Engine::GameObject* WorldLocationTransform::DarkOverlay() const {
    return RoomCover ? BW::TT::FindObjectChildWithTag(RoomCover.Get(), BW::TT::FirstImage) : nullptr;
}

Engine::GameObject* WorldLocationTransform::LitPicture() const {
    return RoomCover ? BW::TT::FindObjectChildWithTag(RoomCover.Get(), BW::TT::SecondImage) : nullptr;
}

// Null when the cover is gone, when it has no part with that tag, or when the tagged part carries
// no WorldText; callers have to test for it.
Engine::WorldText* WorldLocationTransform::NamePlate() const {
    Engine::GameObject* plate =
        RoomCover ? BW::TT::FindObjectChildWithTag(RoomCover.Get(), BW::TT::FirstText) : nullptr;
    return plate ? plate->GetComponent<Engine::WorldText>() : nullptr;
}

// ---- LiftDoors

void LiftDoors::Set(Engine::GameObject* left, Engine::GameObject* right) {
    // Call this while the doors stand shut, because their present x is recorded as home. A null
    // door leaves its old home value alone.
    Left = left;
    Right = right;
    if (left) LeftHome = left->transform().localPosition.x;
    if (right) RightHome = right->transform().localPosition.x;
}

void LiftDoors::Reset() {
    // Only x is restored. A left door given at x = -0.5 and slid to -1.5 goes back to -0.5, with y
    // and z as they are.
    if (Engine::GameObject* left = Left.Get()) left->transform().localPosition.x = LeftHome;
    if (Engine::GameObject* right = Right.Get()) right->transform().localPosition.x = RightHome;
}

// ---- WorldDirector

void WorldDirector::Awake() {
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true;
        Engine::Log::Info("Director DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        // Returns before the base Awake, so a duplicate does not run the base class's start-up.
        return;
    }
    instance_ = this;
    Director::Awake();
}

void WorldDirector::Start() {
    if (Engine::Camera* camera = DefaultWorldCamera.Get()) orthographicSize = camera->orthographicSize;
    if (TransitionManager* transitions = TransitionManager::I()) {
        // Handed over once, at Start; a later change to HouseSound or HouseSfx is not passed on
        // from here.
        transitions->SceneMusicID = HouseSound;
        transitions->SceneSFXID = HouseSfx;
    }
}

void WorldDirector::Update() {
    Director::Update();
    if (!setup.IsSetupped() && Shell().PlayStateRunning()) setup.SetupCompleted();
}

// ---- ShrinkHouse

void ShrinkHouse::Update() {
    if (setup.IsSetupped()) return;
    const SFManager* root = SFManager::I();
    if (!root || !root->FrameworkAndPlayState.IsRunning()) return;
    // Marked before the variable is read, so the size is decided a single time: a change of
    // VIDO_INTERACTABLE later in the scene does not resize the house.
    setup.SetupCompleted();
    if (!LoqVar::VIDO_INTERACTABLE.Get())
        if (auto* sprite = gameObject().GetComponent<Engine::SpriteRenderer>()) sprite->size = {sizeX, sizeY};
}

} // namespace SF
