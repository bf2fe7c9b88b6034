/*
 * Places a character at the house's locations, keeps the spot it stands on booked, and runs its
 * speech balloon. SetAtLocation books a spot through FixUsedSlots, moves the body there and calls
 * SetCurrentLocation, which passes the place on to the NPC record and the dialogue variables.
 * Update does the one-time set-up and resumes a stored path step once the director allows it. A
 * line of speech runs from Bark through DoBark to EndBark by delayed calls, with Barking marking
 * the balloon as taken.
 */
#include "world/CharacterManager.h"

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/debug/Qologger.h"
#include "framework/text/TFX.h"
#include "framework/toolkit/TTScene.h"
#include "story/Dramaturg.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "story/StoryShell.h"
#include "story/StoryVars.h"
#include "world/HouseFigure.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

namespace {

// Runs parallel to StoryVars::ACTOR: entry n receives the place of the character named in
// ACTOR[n], so both must keep the same order and length.
const LoqVar::StringVar* const kActorPlaces[] = {
    &LoqVar::LOCATION_ACTOR_1_CURRENT, &LoqVar::LOCATION_ACTOR_2_CURRENT, &LoqVar::LOCATION_ACTOR_3_CURRENT,
    &LoqVar::LOCATION_ACTOR_4_CURRENT, &LoqVar::LOCATION_ACTOR_5_CURRENT, &LoqVar::LOCATION_ACTOR_6_CURRENT};

} // namespace

// ---- life

void CharacterManager::Awake() {
    // Remembers the authored width, which FitBalloon then keeps while it changes the height.
    if (Engine::GameObject* balloon = BarkBalloon.Get())
        if (auto* sprite = balloon->GetComponent<Engine::SpriteRenderer>()) BarkBalloonWidth = sprite->size.x;
    pendingMessages.clear();
    Barking = false;
    SetFigureOrder(kOrderDefault);
    if (Engine::GameObject* first = BW::TT::FindObjectChildWithTag(&gameObject(), BW::TT::FirstImage))
        first->SetActive(false);
    towardsRight = true;
    if (HouseFigure* figure = PuppetAmim.Get()) figure->SetFacingRight(true);
}

void CharacterManager::Update() {
    // Set-up and stored moves alike wait until the play state runs.
    if (!Shell().PlayStateRunning()) return;
    if (!setup.IsSetupped()) {
        setup.SetupCompleted();
        SetToIdleState();
        SetUpOnce();
    }
    if (!InProduction() && Engine::Time::time() - lastDebugPrint >= kDebugEvery) {
        lastDebugPrint = Engine::Time::time();
        if (const NPC* me = Me(); me && currentLocation && CurrentTarget)
            DebugText =
                fmt::format("Location: {}\nTarget: {}\nNPC LatestVisited: {}", currentLocation->NameText(),
                            CurrentTarget->NameText(), WorldLocationNameText(me->LatestVisited));
    }
    DramaturgServices* director = DramaturgServices::I();
    // Without a director the step resumes at once. The flag is cleared and the path moved out
    // before the call, so that a step stored anew during OneStepOnPath is not wiped afterwards.
    if (cachedMove && (!director || director->DoTick)) {
        cachedMove = false;
        i = cachedI;
        Path path = std::move(cachedPath);
        cachedPath.clear();
        OneStepOnPath(path, cachedSpeed, std::move(cachedCallback), false);
    }
}

void CharacterManager::SetUpOnce() {}

// ---- places

WorldLocationName CharacterManager::GetCurrentLocation() const {
    return currentLocation ? currentLocation->Name : WorldLocationName::NONE;
}

// Books a standing spot at the place and returns its object, or null for an unknown place.
// UsingSlotFor and UsingSlot together record the booking; moving to another place releases the old
// spot before a new one is sought.
Engine::GameObject* CharacterManager::FixUsedSlots(WorldLocationName locName) {
    WorldLocations& places = WorldLocations::Get();
    // Asking again for the place already held returns the same spot, so repeated calls do not use
    // up others.
    if (locName == UsingSlotFor && UsingSlot >= 0 && UsingSlot < WorldLocation::kSpots) {
        WorldLocation* held = places.FindLocation(locName);
        return held ? held->Centres[static_cast<std::size_t>(UsingSlot)].Get() : nullptr;
    }
    // The spot held is at the place it was taken for, which is where the character stands
    // except just after an episode's set-up freed every spot.
    if (UsingSlotFor != WorldLocationName::NONE && UsingSlotFor != locName)
        if (WorldLocation* held = places.FindLocation(UsingSlotFor)) {
            if (UsingSlot >= 0 && UsingSlot < WorldLocation::kSpots)
                held->CentresInUse[static_cast<std::size_t>(UsingSlot)] = false;
            Log(fmt::format("Freeing slot {} at {}", UsingSlot, held->NameText()));
        }
    UsingSlotFor = locName;
    WorldLocation* place = places.FindLocation(locName);
    if (!place) return nullptr;
    for (int k = 0; k < WorldLocation::kSpots; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // Takes the lowest free spot that has a centre: with spot 0 in use, spot 1 is tried next.
        if (!place->Centres[at] || place->CentresInUse[at]) continue;
        place->CentresInUse[at] = true;
        UsingSlot = k;
        Log(fmt::format("Occupying slot {} at {}", k, place->NameText()));
        return place->Centres[at].Get();
    }
    // No spot is free, so spot 0 is shared instead of refusing the place. Its centre may still be
    // null, which SetAtLocation checks for.
    place->CentresInUse[0] = true;
    UsingSlot = 0;
    Log(fmt::format("Occupying slot 0 DEFAULT at {}", place->NameText()));
    return place->Centres[0].Get();
}

void CharacterManager::SetCurrentLocation(WorldLocation& startLoc, bool fixedSlots) {
    // True means that the caller has already booked the spot, as SetAtLocation does.
    if (!fixedSlots) FixUsedSlots(startLoc.Name);
    currentLocation = &startLoc;
    if (NPC* me = Me()) me->LatestVisited = startLoc.Name;
    UpdateMoveState();
    const bool inside = elevatorPos == ElevatorPositioning::INSIDE;
    // The suffix tells scripts that the character is in the lift at that place, not standing in
    // it; they have to compare against both forms.
    const std::string text = std::string(startLoc.NameText()) + (inside ? "_elevator" : "");
    if (IsVido()) {
        LoqVar::LOCATION_VIDO_CURRENT.Set(text);
        LoqVar::LOCATION_VIDO_SUPPORTS_DIALOGUE.Set(startLoc.LocationSize != WorldLocation::Size::CORRIDOR);
    }
    // The loop does not stop at the first match, so a character cast in two roles has both places
    // updated. An empty id is left out because it would match unset actor variables.
    for (int n = 0; n < 6; ++n)
        if (!MeId.empty() && EqualsIgnoreCase(StoryVars::ACTOR[static_cast<std::size_t>(n)].Get(), MeId))
            kActorPlaces[n]->Set(text);
    // Z 0 takes the street order even in the lift. Elsewhere the default order waits until the
    // character is neither inside the lift nor entering or leaving it.
    if (startLoc.Z == 0)
        SetFigureOrder(kOrderStreet);
    else if (!inside && !entering && !exiting)
        SetFigureOrder(kOrderDefault);
}

void CharacterManager::SetAtLocation(WorldLocationName locName) {
    WorldLocation* place = WorldLocations::Get().FindLocation(locName);
    if (!place) return;
    // The spot is found before anything moves: an unknown place or a missing centre leaves the
    // body and currentLocation as they were.
    Engine::GameObject* spot = FixUsedSlots(locName);
    if (!spot) return;
    Engine::GameObject* moved = Character.Get() ? Character.Get() : &gameObject();
    moved->transform().SetPosition(spot->transform().Position());
    SetBodyShown(true);
    SetCurrentLocation(*place, true);
    TurnLightOn();
    Moving(false);
}

void CharacterManager::SetAtLocation(const std::string& loc, bool /*atSpecialCentre*/) {
    const auto place = ParseWorldLocationName(loc);
    if (!place) {
        Engine::Log::Error(
            fmt::format("{} was placed at \"{}\", which names no place; it stays where it is", MeId, loc));
        return;
    }
    SetAtLocation(*place);
}

// With no place on record the character is not moved, and only the light of its current location,
// if it has one, is switched on.
void CharacterManager::RestoreAtLocation() {
    const NPC* me = Me();
    if (me && me->LatestVisited != WorldLocationName::NONE) SetAtLocation(me->LatestVisited);
    TurnLightOn();
}

void CharacterManager::TurnLightOn() {
    WorldManager* world = WorldManager::I();
    if (!world || !currentLocation) return;
    if (WorldLocationTransform* button = world->GetButtonFor(currentLocation->Name)) {
        if (Engine::GameObject* dark = button->DarkOverlay()) dark->SetActive(false);
        if (Engine::GameObject* lit = button->LitPicture()) lit->SetActive(true);
    }
}

// Moves Vido to this character's place; the character itself stays.
void CharacterManager::GoHere() {
    if (VidoInWorld* vido = VidoInWorld::I(); vido && currentLocation) vido->Move(currentLocation->Name);
}

bool CharacterManager::IsInQuest() const {
    const Dramaturg* director = Dramaturg::I();
    // An empty id is refused here, as it would equal any actor variable that is unset.
    if (!director || !director->CurrentQuestRunning() || MeId.empty()) return false;
    for (const LoqVar::StringVar& actor : StoryVars::ACTOR)
        if (EqualsIgnoreCase(actor.Get(), MeId)) return true;
    return false;
}

void CharacterManager::UpdateMoveState() {
    if (InProduction()) return;
    DebugMoveState = fmt::format("Loc: {} Moving: {}", WorldLocationNameText(GetCurrentLocation()), moving);
}

// ---- the balloon

void CharacterManager::Bark(std::shared_ptr<QuestBark> bark) {
    if (!bark) return;
    const float now = Engine::Time::time();
    const float interval = Config().RepeatBarkInterval;
    // Drops lines older than the repeat interval. With an interval of 10, a line accepted at time
    // 5 still blocks its repeat at 15 and is dropped just after.
    for (auto it = pendingMessages.begin(); it != pendingMessages.end();)
        it = now - it->first > interval ? pendingMessages.erase(it) : std::next(it);
    const std::string key = bark->GUID();
    for (const auto& [at, said] : pendingMessages)
        if (said == key) return;
    // Checked before the line is recorded, so one refused because the balloon is busy can be
    // offered again without waiting for the interval.
    if (Barking) return;
    pendingMessages.emplace(now, key);
    // Barking stays false during this delay, so several different lines can be waiting at once.
    // The first to reach DoBark takes the balloon, and those that arrive while it is speaking are
    // dropped there.
    const float delay = Engine::Random::Engine().Range(0.0f, kBarkDelayMax);
    After(delay, [bark](CharacterMoverConfig& self) { static_cast<CharacterManager&>(self).DoBark(bark); });
}

void CharacterManager::DoBark(std::shared_ptr<QuestBark> bark) {
    if (Barking || !bark) return;
    Engine::GameObject* root = BarkContainer.Get();
    Engine::WorldText* text = BarkText.Get();
    Engine::GameObject* moved = Character.Get() ? Character.Get() : &gameObject();
    if (root) root->transform().SetPosition(moved->transform().Position());
    Barking = true;
    // The translation replaces the key inside the shared bark. Clearing the flag keeps a later
    // showing from looking up the translated text as if it were a key.
    if (bark->NeedsToBeTranslated) {
        bark->NeedsToBeTranslated = false;
        bark->Bark = BW::I18n::T(bark->Bark, bark->BarkTranslationParam1, bark->BarkTranslationParam2);
    }
    // Goes through EndBark because Barking is already set; a plain return would block every later
    // line.
    if (!text || !root) {
        EndBark();
        return;
    }
    // Sized for the whole line before the typewriter starts, so the text never outgrows it.
    text->SetText(bark->Bark);
    FitBalloon();
    text->SetText("");
    root->SetActive(true);
    const SFManager* game = SFManager::I();
    const float perChar = game && game->UISettings ? game->UISettings->TextCharWriteSpeedSlow : 0.02f;
    const float pause = game && game->UISettings ? game->UISettings->TextCharInducedPause : 0.025f;
    BW::TFX::RevealCharactersConfig reveal(text, bark->Bark, perChar, pause);
    // The character may be destroyed while its text is being typed, so the callback holds a
    // checked reference instead of this.
    Engine::Ref<CharacterMoverConfig> self(this);
    reveal.CallbackOnTypeEnded = [self] {
        if (!self) return;
        self->After(Config().DelayAfterBark,
                    [](CharacterMoverConfig& me) { static_cast<CharacterManager&>(me).EndBark(); });
    };
    BW::TFX::RevealCharacters(std::move(reveal));
}

void CharacterManager::EndBark() {
    if (Engine::WorldText* text = BarkText.Get()) text->SetText("");
    Barking = false;
    if (Engine::GameObject* root = BarkContainer.Get()) root->SetActive(false);
}

void CharacterManager::FitBalloon() {
    // The body grows with the text it holds; the text sits in it, the tail under it.
    Engine::WorldText* text = BarkText.Get();
    Engine::GameObject* body = BarkBalloon.Get();
    if (!text || !body) return;
    auto* sprite = body->GetComponent<Engine::SpriteRenderer>();
    if (!sprite) return;
    const Engine::Bounds measured = text->textBounds();
    const float padding = 0.14f;
    // Text 0.5 high gives 0.5 + 0.28 = 0.78; an almost empty line is held at 0.32.
    const float height = std::max(0.32f, measured.size.y + 2 * padding);
    sprite->size = {BarkBalloonWidth > 0 ? BarkBalloonWidth : sprite->size.x, height};
    // Body and text get the same offset, 0.39 for a height of 0.78, so they stay aligned as the
    // height changes.
    body->transform().localPosition.y = height / 2;
    text->transform().localPosition.y = height / 2;
}

} // namespace SF
