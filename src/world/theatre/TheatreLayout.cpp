// The theatre's objects. World units: the camera is 10.8 units tall, (0, 0) is the middle.
//
//   y  4.35 .. 5.25 the place's plate (left) and the stage's message line
//   y  0.5 .. 4.2   the balloons, growing up from the top of their card
//   y -2.9 .. 0.5   the actor cards (picture and name)
//   y -5.3 .. -3.4  the choice slots: three in a row, the skip slot under them
//
// Sections: helpers | backdrops | cards and balloons | layouts | choices | the scene.
#include "world/theatre/TheatreLayout.h"

#include <fmt/format.h>

#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"
#include "framework/toolkit/TTScene.h"
#include "story/LogFullMessages.h"
#include "story/ScreenAnchor.h"
#include "world/EmotionOverFigure.h"
#include "world/WorldLocation.h"
#include "world/theatre/StageFeed.h"
#include "world/theatre/TheatreDialogueManager.h"
#include "world/theatre/TheatreDirector.h"
#include "world/theatre/TheatreScene.h"
#include "world/theatre/TheatricalBalloon.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

// Creates the theatre scene's objects in code and hands them to the components that run the scene.
// BuildTheatreScene is the entry: it makes the camera director, the stage with its backdrops and
// layouts, the overlay, the click area, the choice slots and the dialogue manager. The smaller
// builders return what they made, so that the caller can store it in a component's fields. Manager
// hosts are switched off before their component is added and on again once its fields are filled,
// so that waking finds them complete. The stage's host is switched on near the end, because its
// fields are filled along the way.
constexpr int kBackdropOrder = -20, kCardOrder = 5, kChoiceOrder = 40, kCaptionOrder = 45;
constexpr Color kInk{0.12f, 0.11f, 0.14f, 1};
constexpr Color kPanelCream{1.0f, 0.96f, 0.88f, 1};
constexpr Color kPlate{0.12f, 0.11f, 0.14f, 0.82f};

// The balloon's own units: it is drawn at 0.4 of them, so that its body's height rule
// (lines x 0.5 x the band's height + 3 + lines / 5) gives 1.5 to 2.5 world units.
constexpr float kBalloonScale = 0.4f;
constexpr Vec2 kBand{12.0f, 1.2f};
constexpr float kCap = 0.8f, kTail = 1.2f;

// Sets no size: a picture made here is resized by scale alone. An empty image name is allowed, as
// BuildCard uses for the figure, whose sprite comes later from TheatreActor::ChangeState.
Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, const std::string& image,
                                Vec2 position, int order, float scale = 1) {
    GameObject& o = Layout::Group(&parent, name, position);
    o.transform().localScale = {scale, scale, 1};
    auto* sprite = o.AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = image;
    sprite->sortingOrder = order;
    return *sprite;
}

// A stretched picture of a given size (the balloon's band and caps, backdrops).
Engine::SpriteRenderer& Sized(GameObject& parent, const std::string& name, const std::string& image,
                              Vec2 position, Vec2 size, int order) {
    // Layout::Card sets the size and order; the white tint keeps the picture's own colours.
    Engine::SpriteRenderer& s = Layout::Card(parent, name, position, size, Color::White(), order);
    s.sprite = image;
    return s;
}

// ---- backdrops

// The places with a backdrop of their own; every other room and outside place uses the house's
// plain room, so a conversation can be staged anywhere the story stands.
struct Backdrop {
    WorldLocationName where;
    const char* image;
    const char* music;
};
// A place needs a row here to get its own picture, and a place should have one row at most:
// BuildBackdrops reads the list to its end, so a second row would build another template and
// replace the first.
constexpr Backdrop kBackdrops[] = {
    {WorldLocationName::HOUSE_LIVING, "theatre/backdrop_living", "THEATRE_MUSIC"},
    {WorldLocationName::HOUSE_KITCHEN, "theatre/backdrop_kitchen", "THEATRE_MUSIC"},
    {WorldLocationName::HOUSE_DERA, "theatre/backdrop_bedroom", "THEATRE_MUSIC"},
    {WorldLocationName::HOUSE_VIDO, "theatre/backdrop_vido", "THEATRE_MUSIC"},
    {WorldLocationName::HOUSE_OUTSIDE, "theatre/backdrop_outside", "THEATRE_MUSIC"},
};
constexpr const char* kPlainRoom = "theatre/backdrop_room";
constexpr const char* kShrinkRoom = "theatre/backdrop_shrink";

// Makes an inactive original that TheatreSceneManager::DetermineScene copies into the chosen
// layout. Being inactive keeps its card from starting and setting the scene's music before a copy
// is on the stage. Against a view of 19.2 by 10.8, the picture has 2.4 units to spare at either
// side and 1.35 above and below, more than the 2 units of the director's sideways pan.
GameObject& BackdropTemplate(GameObject& parent, const std::string& name, const std::string& image,
                             const std::string& music) {
    GameObject& o = Layout::Group(&parent, name);
    o.SetActive(false);
    // Larger than the screen, so a camera pan or shake never shows its edge.
    Sized(o, "Picture", image, {0, 0}, {24.0f, 13.5f}, kBackdropOrder);
    // TheatreUpstageCard::Start passes these ids on to the transition manager.
    auto* card = o.AddComponent<TheatreUpstageCard>();
    card->SceneAudioID = music;
    card->SceneMusicCueID = "MUSIC_CUE";
    return o;
}

// Fills the list that GetBackgroundForLocation searches. A corridor gets no entry, so a search for
// one finds nothing; a place without a location record is still listed.
void BuildBackdrops(GameObject& root, TheatreSceneManager& stage) {
    GameObject& templates = Layout::Group(&root, "BackdropTemplates");
    templates.SetActive(false); // templates are copied, never shown
    GameObject& locationsHost = Layout::Group(&root, "TheatreLocations");
    // Kept off until the list is complete; switching it on at the end lets the manager wake and
    // take its singleton slot.
    locationsHost.SetActive(false);
    auto* locations = locationsHost.AddComponent<TheatreLocationManager>();
    GameObject& plain = BackdropTemplate(templates, "Backdrop_ROOM", kPlainRoom, "THEATRE_MUSIC");
    // Walks the enum by number, from 1 up to TOWN_PASSING. A place added after TOWN_PASSING gets
    // no backdrop until this bound is moved.
    for (int i = 1; i <= static_cast<int>(WorldLocationName::TOWN_PASSING); ++i) {
        const auto where = static_cast<WorldLocationName>(i);
        const std::string_view name = WorldLocationNameText(where);
        const WorldLocation* place = WorldLocations::Get().FindLocation(where);
        if (place && place->LocationSize == WorldLocation::Size::CORRIDOR)
            continue; // no conversation is staged in a corridor
        // Places without a row of their own share this one template, which works because
        // DetermineScene puts a copy on the stage and leaves the template alone.
        GameObject* picture = &plain;
        for (const Backdrop& b : kBackdrops)
            if (b.where == where)
                picture = &BackdropTemplate(templates, "Backdrop_" + std::string(name), b.image, b.music);
        locations->Locations.push_back({where, picture});
    }
    // Kept out of the location list, since the THEATRE_SHRINK_BACKGROUND flag selects it and not a
    // place.
    stage.ShrinkPrefab = &BackdropTemplate(templates, "Backdrop_SHRINK", kShrinkRoom, "MUSIC_HIDDEN");
    locationsHost.SetActive(true);
}

// ---- cards and balloons

} // namespace

// Stacks the parts upwards from the tail's tip, which is the object's origin and sits 0.05 above
// the top of the card. The sorting orders 20 to 23 put the balloon in front of the card (5 to 8)
// and behind the choices (40 and up).
TheatricalBalloon& BuildStageBalloon(GameObject& card, const std::string& name, int index, bool isLeft) {
    GameObject& o = Layout::Group(&card, name, {0, 0.05f});
    o.SetActive(false);
    o.transform().localScale = {kBalloonScale, kBalloonScale, 1};
    // The band's centre: 1.2 of tail, 0.8 of lower cap and half the band, 0.6, make 2.6. The other
    // parts are placed from it, for example the upper cap's centre at 2.6 + 0.6 + 0.4 = 3.6.
    const float bandY = kTail + kCap + kBand.y / 2;
    Engine::SpriteRenderer& band =
        Sized(o, "Band", BalloonLookFor(BalloonType::DEFAULT).band, {0, bandY}, kBand, 20);
    band.gameObject().SetTag(BW::TT::FirstImage);
    Engine::SpriteRenderer& top = Sized(o, "CapTop", BalloonLookFor(BalloonType::DEFAULT).top,
                                        {0, bandY + kBand.y / 2 + kCap / 2}, {kBand.x, kCap}, 20);
    Engine::SpriteRenderer& bottom = Sized(o, "CapBottom", BalloonLookFor(BalloonType::DEFAULT).bottom,
                                           {0, kTail + kCap / 2}, {kBand.x, kCap}, 20);
    // On a left card the tail stands right of the balloon's middle, on a right card left of it,
    // and the picture is mirrored to match. Order 21 draws it over the edge of the lower cap.
    Engine::SpriteRenderer& tail = Sized(o, "Tail", BalloonLookFor(BalloonType::DEFAULT).tail,
                                         {isLeft ? 1.2f : -1.2f, kTail / 2}, {1.6f, kTail}, 21);
    tail.flipX = !isLeft;
    tail.gameObject().SetTag(BW::TT::SecondImage);
    // The text wraps at 12 - 1.4 = 10.6, which leaves 0.7 free at either end of the band.
    Engine::WorldText& text =
        Layout::Label(o, "Text", "", {0, bandY}, 0.8f, kBand.x - 1.4f, Engine::TextAlignment::Center, 22);
    text.color = kInk;
    text.SetRichText(true);
    text.gameObject().SetTag(BW::TT::FirstText);
    Engine::SpriteRenderer& hint =
        Picture(o, "MorePages", "theatre/balloon_more", {kBand.x / 2 - 0.9f, bandY - 0.2f}, 23);
    hint.gameObject().SetActive(false);
    // Covers the band and both caps, 1.2 + 2 x 0.8 = 2.8 high, but not the tail.
    auto* collider = o.AddComponent<Engine::BoxCollider2D>();
    collider->offset = {0, bandY};
    collider->size = {kBand.x, kBand.y + 2 * kCap};

    auto* balloon = o.AddComponent<TheatricalBalloon>();
    balloon->Index = index;
    balloon->IsLeft = isLeft;
    balloon->BackgroundImage = &band;
    balloon->CapTop = &top;
    balloon->CapBottom = &bottom;
    balloon->Tip = &tail;
    balloon->Content = &text;
    balloon->Hinter = &hint.gameObject();
    balloon->FeedbackSoundID = "TYPE_BALLOON";
    balloon->LastBalloonClicked = Color::White();
    balloon->SetDefaultColor({0.78f, 0.76f, 0.74f, 1});
    balloon->DoRollover = false;
    balloon->DoNotShowSelected = true;
    o.SetActive(true); // wakes: records its first places; the card hides it
    return *balloon;
}

namespace {

// The card's origin is its top edge at y 0.5, so the parts hang at negative y: the frame, 3.4 high
// and centred at -1.7, ends at world y -2.9. The figure's sprite, the name and the animator's
// controller stay empty until TheatreActor::Setup puts a character on the card.
TheatreActor& BuildCard(GameObject& container, const std::string& layout, int position, float x) {
    GameObject& o = Layout::Group(&container, fmt::format("{}_Card{}", layout, position), {x, 0.5f});
    o.SetActive(false);
    Layout::Card(o, "Frame", {0, -1.7f}, {2.9f, 3.4f}, {0.17f, 0.14f, 0.2f, 0.9f}, kCardOrder);
    Engine::SpriteRenderer& picture = Picture(o, "Expression", "", {0, -1.45f}, kCardOrder + 1, 1.3f);
    Layout::Card(o, "NameBand", {0, -3.1f}, {2.9f, 0.5f}, kPanelCream, kCardOrder + 2);
    Engine::WorldText& name =
        Layout::Label(o, "Name", "", {0, -3.1f}, 0.3f, 2.8f, Engine::TextAlignment::Center, kCardOrder + 3);
    name.color = kInk;
    GameObject& emotionHost = Layout::Group(&o, "Emotion", {0, 0});
    auto* emotion = emotionHost.AddComponent<Engine::ParticleEffect>();
    emotion->looping = true;
    emotionHost.SetActive(false);
    auto* animator = o.AddComponent<Engine::Animator>();

    auto* card = o.AddComponent<TheatreActor>();
    card->Controller = animator;
    // Both fields name the same renderer: ChangeState swaps the sprite through CurrentExpression,
    // while Setup shifts the height through Actor.
    card->CurrentExpression = &picture;
    card->Actor = &picture;
    card->Emotion = emotion;
    card->NamePlate = &name;
    // Positions count from 0 and balloon indices from 1. A card at x 0, the middle one of three,
    // counts as a right card.
    card->ActorBalloon = &BuildStageBalloon(o, CardBalloonName(layout, position), position + 1, x < 0);
    // Switched on for a moment so that TheatreActor wakes with its fields filled and hides its
    // balloon.
    o.SetActive(true);
    o.SetActive(false); // a card shows once a character stands on it
    return *card;
}

// ---- layouts

TheatreSceneManager::LocationInTheatreConfiguration BuildLayout(GameObject& root, const std::string& id,
                                                                std::span<const float> xs) {
    // The id is what THEATRE_SCENE_ID is compared with, and the cards are stored in the order of
    // xs, so a card's position is its index in TheatreActors.
    TheatreSceneManager::LocationInTheatreConfiguration layout;
    layout.ID = id;
    GameObject& lroot = Layout::Group(&root, "Layout_" + id);
    layout.Root = &lroot;
    layout.BackgroundContainer = &Layout::Group(&lroot, "Backdrop");
    GameObject& actors = Layout::Group(&lroot, "Actors");
    layout.ActorsContainer = &actors;
    for (std::size_t k = 0; k < xs.size(); ++k)
        layout.TheatreActors.push_back(&BuildCard(actors, id, static_cast<int>(k), xs[k]));
    // Hidden after the cards are built, not before, because they have to wake under an active
    // root. DetermineScene shows the layout that is wanted.
    lroot.SetActive(false);
    return layout;
}

// ---- choices

struct ChoiceParts {
    GameObject* root = nullptr;
    // Slots and buttons run in the same order, slot 1 first and the skip slot last.
    std::vector<Engine::Ref<GameObject>> slots;
    std::vector<SpriteButton*> buttons;
};

// The same builder serves the three choices and the smaller skip slot, so inner measures follow
// from size. For a height of 1.05 the marker's centre is at -0.605; being 0.08 high, it leaves a
// gap of 0.04 under the body.
GameObject& BuildChoiceSlot(GameObject& parent, int slot, Vec2 at, Vec2 size) {
    GameObject& o = Layout::Group(&parent, ChoiceSlotName(slot), at);
    o.SetActive(false);
    Engine::SpriteRenderer& body = Sized(o, "Body", "theatre/choice_balloon", {0, 0}, size, kChoiceOrder);
    o.AddComponent<Engine::BoxCollider2D>()->size = size;
    Engine::SpriteRenderer& marker = Layout::Card(o, "Marker", {0, -size.y / 2 - 0.08f},
                                                  {size.x * 0.8f, 0.08f}, {1, 0.55f, 0.2f, 1}, kChoiceOrder);
    marker.gameObject().SetActive(false);
    Engine::WorldText& label = Layout::Label(o, "Text", "", {0, 0.02f}, 0.3f, size.x - 0.5f,
                                             Engine::TextAlignment::Center, kChoiceOrder + 1);
    label.color = kInk;
    label.SetRichText(true);
    auto* choice = o.AddComponent<TheatricalChoiceBalloon>();
    choice->Sprite = &body;
    choice->SelectedMarker = &marker.gameObject();
    choice->RolloverColor = {1, 0.88f, 0.6f, 1};
    choice->DoRollover = true;
    choice->PressedSoundID = "PRESSED";
    // On and off again, so that the button wakes with its fields set and the slot starts hidden.
    o.SetActive(true);
    o.SetActive(false);
    return o;
}

ChoiceParts BuildChoices(GameObject& root) {
    ChoiceParts parts;
    // Only the height is settled here. The slots run to the right from the root's x, which makes
    // shifting the root enough to centre a row.
    parts.root = &Layout::Group(&root, "ChoicesRoot", {0, -3.95f});
    const Vec2 size{4.4f, 1.05f};
    for (int k = 0; k < 3; ++k)
        parts.slots.push_back(&BuildChoiceSlot(*parts.root, k + 1, {4.6f * static_cast<float>(k), 0}, size));
    // The skip slot sits under the pair or the middle of the three.
    parts.slots.push_back(&BuildChoiceSlot(*parts.root, 4, {2.3f, -0.95f}, {3.4f, 0.7f}));
    // The buttons are collected after all slots exist and in slot order; the choice focus ring is
    // built from this list.
    for (const auto& s : parts.slots)
        parts.buttons.push_back(s->GetComponent<TheatricalChoiceBalloon>());
    return parts;
}

// The click area the whole stage is: it moves the conversation on.
class StageClickArea : public SpriteButton {
  public:
    // The conversation is moved on before the button's own callback runs. Without a dialogue
    // manager the click still reaches the callback.
    void Launched(const std::function<void()>& callback) override {
        if (TheatreDialogueManager* staging = TheatreDialogueManager::I()) staging->CollectorClicked();
        if (callback) callback();
    }
};

} // namespace

std::string ChoiceSlotName(int slot) {
    return fmt::format("ChoiceSlot{}", slot);
}

// The position counts from 0, so "DEFAULT_Card0Balloon" is the balloon whose Index is 1.
std::string CardBalloonName(const std::string& layout, int position) {
    return fmt::format("{}_Card{}Balloon", layout, position);
}

// ---- the scene

void BuildTheatreScene(SceneBase& base) {
    // A first value: TheatreUpstageCard::Start replaces it with the id of the backdrop that is
    // staged.
    base.transitions.SceneMusicID = "THEATRE_MUSIC";

    GameObject& directorHost = Layout::Group(nullptr, "TheatreDirector");
    directorHost.SetActive(false);
    auto* director = directorHost.AddComponent<TheatreDirector>();
    director->DefaultWorldCamera = &base.camera;
    director->CameraBWVfx = base.camera.gameObject().AddComponent<Engine::BlackAndWhiteEffect>();
    directorHost.SetActive(true);

    GameObject& root = Layout::Group(nullptr, "Theatre");
    GameObject& stageHost = Layout::Group(&root, "Stage");
    // Stays off until almost the end of this function. By then its layouts, labels and input
    // contexts are set, and the location and dialogue managers it asks for have been switched on.
    stageHost.SetActive(false);
    auto* stage = stageHost.AddComponent<TheatreSceneManager>();
    BuildBackdrops(root, *stage);
    // The DEFAULT layout has to exist: DetermineScene falls back to it when the requested id is
    // empty or unknown.
    stage->Scenes.push_back(BuildLayout(root, "DEFAULT", kThreeCardsX));
    stage->Scenes.push_back(BuildLayout(root, "TWO_CARDS", kTwoCardsX));
    AddEmotionsOverStageCards(root);

    // What stays on the screen while the camera moves: the place, the message line, the panels.
    GameObject& overlay = Layout::Group(nullptr, "TheatreOverlay");
    overlay.AddComponent<ScreenAnchor>();
    // Centred at -6.6 and 5.4 wide, the plate has its left edge at -9.3. DetermineDescription
    // works that edge out from these numbers and keeps it.
    Engine::SpriteRenderer& placePlate =
        Layout::Card(overlay, "PlacePlate", {-6.6f, 4.6f}, {5.4f, 0.6f}, kPlate, kCaptionOrder);
    // The plate grows to the right with the text (DetermineDescription).
    Engine::WorldText& place = Layout::Label(overlay, "PlaceText", "", {-6.6f, 4.6f}, 0.3f, 0,
                                             Engine::TextAlignment::Center, kCaptionOrder + 1);
    place.color = kPanelCream;
    stage->LocationDescription = &place;
    stage->LocationDescriptionBackground = &placePlate;

    // The line's plate covers x -3.5 to 9.1, to the right of the place's plate, which ends at -3.9
    // as built.
    GameObject& lineHost = Layout::Group(&overlay, kStageLineName, {2.8f, 4.8f});
    Engine::SpriteRenderer& linePlate =
        Layout::Card(lineHost, "Plate", {0, 0}, {12.6f, 0.9f}, kPlate, kCaptionOrder);
    Engine::WorldText& line = Layout::Label(lineHost, "Text", "", {0, 0}, 0.3f, 12.0f,
                                            Engine::TextAlignment::Center, kCaptionOrder + 1);
    line.color = kPanelCream;
    line.SetRichText(true);
    // The text starts empty, so hiding the plate is enough to keep the whole line out of sight.
    linePlate.gameObject().SetActive(false);
    GameObject& feedHost = Layout::Group(&overlay, "StageFeed");
    feedHost.SetActive(false);
    auto* feed = feedHost.AddComponent<StageFeed>();
    feed->Line = &line;
    feed->LinePlate = &linePlate.gameObject();
    feedHost.SetActive(true);

    GameObject& messagesHost = Layout::Group(&overlay, "FullScreenMessages");
    messagesHost.SetActive(false);
    auto* messages = messagesHost.AddComponent<LogFullMessages>();
    LayOutFullScreenMessages(*messages, &messagesHost);
    messagesHost.SetActive(true);

    // The click area behind the balloons and the stage's input context (FIRE moves on).
    GameObject& collectorHost = Layout::Group(&root, kStageClickCollector);
    collectorHost.SetActive(false);
    // Exactly the camera's view at its normal size, 10.8 units high.
    collectorHost.AddComponent<Engine::BoxCollider2D>()->size = {19.2f, 10.8f};
    auto* area = collectorHost.AddComponent<Engine::SpriteRenderer>();
    area->drawMode = Engine::SpriteDrawMode::Sliced;
    area->size = {19.2f, 10.8f};
    area->color = {0, 0, 0, 0}; // the click area is the stage itself
    // One step above the backdrop and below the cards, balloons and choices.
    area->sortingOrder = kBackdropOrder + 1;
    auto* collector = collectorHost.AddComponent<StageClickArea>();
    collector->Sprite = area;
    // Normal and rollover colours both have zero alpha, so the area stays invisible in either
    // state.
    collector->SetDefaultColor({0, 0, 0, 0});
    collector->RolloverColor = {0, 0, 0, 0};
    collector->DoRollover = false;
    collector->DoNotShowSelected = true;
    collector->InhibitSoundOnPressed = true;
    collectorHost.SetActive(true);
    BW::InputReactionConfig& stageInput = Layout::FocusRing(collectorHost, {collector}, nullptr);
    // The layouts share one input context, so FIRE works alike whichever of them is shown.
    for (auto& layout : stage->Scenes)
        layout.Controller = &stageInput;

    ChoiceParts choices = BuildChoices(root);
    GameObject& choiceInputHost = Layout::Group(&root, "ChoiceInput");
    // Left off here and handed to the dialogue manager as its ChoiceController, apart from the
    // stage's own context.
    choiceInputHost.SetActive(false);
    Layout::FocusRing(choiceInputHost, choices.buttons, nullptr);

    GameObject& stagingHost = Layout::Group(&root, "TheatreDialogueManager");
    stagingHost.SetActive(false);
    auto* staging = stagingHost.AddComponent<TheatreDialogueManager>();
    staging->BalloonClickCollector = &collectorHost;
    staging->ChoicesRoot = choices.root;
    staging->Choices = choices.slots;
    staging->ChoiceController = &choiceInputHost;
    // These two go with the 4.6 spacing in BuildChoices and must change with it. With the root at
    // x -2.3, slots 1 and 2 stand at -2.3 and 2.3; at -4.6, the three stand at -4.6, 0 and 4.6.
    staging->TwoChoices = -2.3f;
    staging->ThreeChoices = -4.6f;
    stagingHost.SetActive(true);

    stageHost.SetActive(true);
    // Covers the stage, the click area, the choices and the dialogue manager, which are children
    // of this root. The overlay and the camera director have roots of their own and are not
    // affected.
    base.transitions.StuffTODisableOnOverlay.push_back(&root);
}

} // namespace SF
