/*
 * Builds the whole house scene in code, from the grid of world locations and the story's NPCs. The
 * geometry functions turn a place's grid cell into a rectangle and its standing spots; BuildRoom
 * and BuildCharacter use them and the picture names to make objects with their components wired
 * up. Build calls these in turn, collects the results in the WorldManager, and then adds the map's
 * input and the HUD. Objects whose components depend on each other are kept inactive while they
 * are filled in, so the order of creation and activation matters.
 */
#include "world/HouseLayout.h"

#include <algorithm>

#include "app/settings/SettingsManager.h"
#include "app/ui/Layout.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTScene.h"
#include "story/InSceneEmotionEmitter.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/TaskBox.h"
#include "world/DoorManager.h"
#include "world/HouseFeed.h"
#include "world/HouseFigure.h"
#include "world/MentalStatePanelHouse.h"
#include "world/RoomExplorer.h"
#include "world/SlapstickManager.h"
#include "world/StorySpecialEvents.h"
#include "world/VidoInWorld.h"
#include "world/VidoInventory.h"
#include "world/WorldManager.h"
#include "world/WorldState.h"

namespace SF::HouseLayout {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Rect;
using Engine::Vec2;

constexpr Color kInk{0.118f, 0.106f, 0.141f, 1};
constexpr Color kPanel{1.0f, 0.957f, 0.878f, 1};
constexpr Color kAccent{0.949f, 0.757f, 0.306f, 1};

// Column edges by X (-2..2) and row bottoms by floor.
constexpr float kColumnLeft[] = {-9.4f, -7.5f, -4.1f, -1.9f, 1.5f};
// Each left edge plus its width gives the next left edge, for example -7.5 + 3.4 = -4.1, so the
// columns touch without gaps. Change both tables together; the last column ends at 3.4.
constexpr float kColumnWidth[] = {1.9f, 3.4f, 2.2f, 3.4f, 1.9f};
constexpr float kFloorHeight = 1.35f;
constexpr float kBasementBottom = -5.25f;
constexpr float kStreetHeight = 1.2f; // a figure and its name tag fit
constexpr float kAtticHeight = 1.2f, kRoofHeight = 0.85f;
constexpr float kSpotSpacing = 0.48f;

// Floor 0 starts above both the basement and the street: -5.25 + 1.35 + 1.2 = -2.7. Each floor
// above adds 1.35, so floor 1 starts at -1.35 and floor 4 at 2.7.
float RowBottom(int y) {
    // basement, the street band, then the floors
    if (y < 0) return kBasementBottom;
    return kBasementBottom + kFloorHeight + kStreetHeight + kFloorHeight * static_cast<float>(y);
}

// Both columns are included, and both must lie in -2..2 because they index the tables unchecked.
// Columns -1 to 1 run from -7.5 to 1.5, a width of 9.
Rect Columns(int fromX, int toX, float bottom, float height) {
    const float left = kColumnLeft[fromX + 2];
    const float right = kColumnLeft[toX + 2] + kColumnWidth[toX + 2];
    return {left, bottom, right - left, height};
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// ---- geometry

std::optional<Rect> RoomRect(const WorldLocation& place) {
    if (place.Name == WorldLocationName::NONE) return std::nullopt;
    // Places with Z 0 form the street band, which sits right on top of the basement at -3.9. Its
    // three places share the five columns as two, one and two, so the outer ones are wider than a
    // single column.
    if (place.Z == 0) {
        if (place.Y != 0) return std::nullopt;
        const float bottom = kBasementBottom + kFloorHeight;
        switch (place.X) {
        case -1:
            return Columns(-2, -1, bottom, kStreetHeight);
        case 0:
            return Columns(0, 0, bottom, kStreetHeight);
        case 1:
            return Columns(1, 2, bottom, kStreetHeight);
        default:
            return std::nullopt;
        }
    }
    // This check keeps the column index inside the tables and limits the rows to basement, floors
    // and roof. Anything else gets no rectangle and so no room in the scene.
    if (place.Z != 1 || place.X < -2 || place.X > 2 || place.Y < -1 || place.Y > 5) return std::nullopt;
    // The attic is one place across the three middle columns, found only at X 0; the other cells
    // of that row are empty.
    if (place.Y == 4)
        return place.X == 0 ? std::optional(Columns(-1, 1, RowBottom(4), kAtticHeight)) : std::nullopt;
    // The roof stands on the attic, whose height differs from a normal floor, so its bottom is 2.7
    // + 1.2 = 3.9 rather than the result of RowBottom(5).
    if (place.Y == 5)
        return place.X == 0 ? std::optional(Columns(0, 0, RowBottom(4) + kAtticHeight, kRoofHeight))
                            : std::nullopt;
    return Columns(place.X, place.X, RowBottom(place.Y), kFloorHeight);
}

int SpotCount(const WorldLocation& place) {
    // Named places come first and override the count their size would give. No count may exceed 6,
    // the number of offsets SpotPosition has.
    switch (place.Name) {
    case WorldLocationName::HOUSE_LIVING:
        return 6;
    case WorldLocationName::HOUSE_KITCHEN:
    case WorldLocationName::HOUSE_ATTIC:
    case WorldLocationName::TOWN_PASSING:
    case WorldLocationName::NEIGHBOR_OUTSIDE:
        return 4;
    case WorldLocationName::HOUSE_ON_TOP_ROOF:
        return 1;
    default:
        break;
    }
    switch (place.LocationSize) {
    case WorldLocation::Size::ROOM:
        return 3;
    case WorldLocation::Size::CORRIDOR:
        return 3;
    case WorldLocation::Size::OUTSIDE:
        return 2;
    }
    return 1;
}

Vec2 SpotPosition(const WorldLocation& place, int k) {
    // A place without a rectangle yields a default Vec2, which looks like a real position; callers
    // that must tell the difference should ask RoomRect first.
    const std::optional<Rect> rect = RoomRect(place);
    if (!rect) return {};
    // Spot 0 in the middle, 1 to its left, 2 to its right, then further out (the figures at 1 and
    // 2 turn to face the middle when they arrive).
    static constexpr float kOffsets[] = {0, -1, 1, -2, 2, 3};
    const int n = std::max(1, SpotCount(place));
    // Spots are kSpotSpacing apart unless the room is too narrow. With a width of 1.9, three spots
    // would allow 0.53 and stay at 0.48, while four are squeezed to 1.6 / 4 = 0.4.
    const float spacing = std::min(kSpotSpacing, (rect->width - 0.3f) / static_cast<float>(n));
    const float centre = rect->x + rect->width / 2;
    // The index is clamped to the offset table, so a k above 5 lands on the last spot instead of
    // reading past the end. The result is in the same coordinates as RoomRect, not relative to the
    // room.
    return {centre + kOffsets[std::clamp(k, 0, 5)] * spacing, rect->y + (place.Z == 0 ? 0.04f : kFloor)};
}

std::string RoomPicture(WorldLocationName name, bool lit) {
    return "house/rooms/" + Lower(WorldLocationNameText(name)) + (lit ? "_lit" : "_dark");
}

std::string FigurePictures(const NPC& npc) {
    return "house/" + Lower(npc.Asset().Name);
}

// ---- rooms

WorldLocationTransform* BuildRoom(GameObject& parent, WorldLocation& place) {
    // A place outside the drawn grid gives null before anything is created, and Build then leaves
    // it out of the world's list.
    const std::optional<Rect> rect = RoomRect(place);
    if (!rect) return nullptr;
    const Vec2 size{rect->width, rect->height};
    const Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};

    // The cover: the pictures, the plate and the lift (not recoloured by the button).
    GameObject& cover = Layout::Group(&parent, std::string(place.NameText()) + "Cover", centre);
    GameObject& lit = Layout::Group(&cover, "Lit");
    lit.SetTag(BW::TT::SecondImage);
    auto* litSprite = lit.AddComponent<Engine::SpriteRenderer>();
    litSprite->sprite = RoomPicture(place.Name, true);
    litSprite->drawMode = Engine::SpriteDrawMode::Sliced;
    litSprite->size = size;
    litSprite->sortingOrder = kRoom;
    GameObject& dark = Layout::Group(&cover, "Dark");
    dark.SetTag(BW::TT::FirstImage);
    auto* darkSprite = dark.AddComponent<Engine::SpriteRenderer>();
    darkSprite->sprite = RoomPicture(place.Name, false);
    darkSprite->drawMode = Engine::SpriteDrawMode::Sliced;
    darkSprite->size = size;
    darkSprite->sortingOrder = kDark;
    lit.SetActive(false); // dark until someone stands there
    // The text box is 0.2 narrower than the room and keeps 0.1 free on each side, so its x works
    // out to 0: for a width of 3.4 that is -1.7 + 0.1 + 1.6.
    Engine::WorldText& plate = Layout::Label(cover, "Plate", std::string(place.NameText()),
                                             {-size.x / 2 + 0.1f + (size.x - 0.2f) / 2, size.y / 2 - 0.14f},
                                             0.22f, size.x - 0.2f, Engine::TextAlignment::Left, kPlate);
    plate.color = kPanel;
    plate.gameObject().SetTag(BW::TT::FirstText);
    if (place.HasElevator) {
        // Children of the cover are placed from the room's centre, so the floor line is half the
        // height below zero plus kFloor.
        const float floorY = -size.y / 2 + kFloor;
        auto door = [&](const char* name, float x, const std::string& tag) -> GameObject& {
            GameObject& o = Layout::Group(&cover, name, {x, floorY + 0.5f});
            o.SetTag(tag);
            auto* sprite = o.AddComponent<Engine::SpriteRenderer>();
            sprite->sprite = "house/lift_door";
            sprite->sortingOrder = kLiftDoor;
            return o;
        };
        GameObject& right = door("LiftDoorRight", 0.25f, BW::TT::ThirdImage);
        GameObject& left = door("LiftDoorLeft", -0.25f, BW::TT::FourthImage);
        GameObject& frame = Layout::Group(&cover, "LiftFrame", {0, 0});
        auto* frameSprite = frame.AddComponent<Engine::SpriteRenderer>();
        frameSprite->sprite = "house/lift_frame";
        frameSprite->drawMode = Engine::SpriteDrawMode::Sliced;
        frameSprite->size = size;
        frameSprite->sortingOrder = kLiftFrame;
        cover.AddComponent<LiftDoors>()->Set(&left, &right);
    }

    // The button: a highlight over the room, the pad's focus frame, the spots.
    GameObject& object = Layout::Group(&parent, std::string(place.NameText()), centre);
    // Held inactive while its fields, focus frame and spots are filled in, and activated just
    // before it is returned.
    object.SetActive(false);
    auto* highlight = object.AddComponent<Engine::SpriteRenderer>();
    highlight->drawMode = Engine::SpriteDrawMode::Sliced;
    highlight->size = {size.x - 0.06f, size.y - 0.06f};
    // Alpha 0 here and in the default colour below keeps the highlight invisible over the
    // pictures; only the rollover colour gives it a faint tint.
    highlight->color = {1, 1, 1, 0};
    highlight->sortingOrder = kHighlight;
    // The clickable area is the full room, slightly larger than the highlight, so neighbouring
    // rooms leave no dead strip between them.
    object.AddComponent<Engine::BoxCollider2D>()->size = size;
    auto* button = object.AddComponent<WorldLocationTransform>();
    button->Sprite = highlight;
    button->Here = place.Name;
    button->RoomCover = &cover;
    button->DoRollover = true;
    button->RolloverColor = {1, 0.93f, 0.7f, 0.16f};
    button->SetDefaultColor({1, 1, 1, 0});
    button->InhibitTime = 0.3f;
    button->PressedSoundID = "SELECTEDLOC";
    // Four thin bars make the frame. Each is moved inwards by half its thickness, so the outer
    // edges line up with the room and do not reach into the next one.
    GameObject& marker = Layout::Group(&object, "Focus");
    const float t = 0.07f;
    Layout::Card(marker, "Top", {0, size.y / 2 - t / 2}, {size.x, t}, kAccent, kHighlight + 1);
    Layout::Card(marker, "Bottom", {0, -size.y / 2 + t / 2}, {size.x, t}, kAccent, kHighlight + 1);
    Layout::Card(marker, "Left", {-size.x / 2 + t / 2, 0}, {t, size.y}, kAccent, kHighlight + 1);
    Layout::Card(marker, "Right", {size.x / 2 - t / 2, 0}, {t, size.y}, kAccent, kHighlight + 1);
    marker.SetActive(false);
    button->SelectedMarker = &marker;
    const int spots = SpotCount(place);
    for (int k = 0; k < spots; ++k) {
        const Vec2 at = SpotPosition(place, k);
        // The spots are children of the button, so the room's centre is subtracted from the scene
        // position. In a three-spot room in column 0, the centre is -3.0 and spot 1 is at -3.48,
        // which gives a local x of -0.48.
        button->ReferencePlaces[static_cast<std::size_t>(k)] =
            &Layout::Group(&object, "Spot" + std::to_string(k), {at.x - centre.x, at.y - centre.y});
    }
    object.SetActive(true);
    return button;
}

// ---- characters

CharacterManager* BuildCharacter(GameObject& parent, GameObject& balloons, NPC& npc) {
    const std::string name = "Character_" + npc.ID();
    GameObject& object = Layout::Group(&parent, name);
    object.SetActive(false);
    // This one flag decides the component type, the extra marker and the cast further down, so all
    // three must keep using it.
    const bool vido = EqualsIgnoreCase(npc.ID(), "VIDO");

    GameObject& body = Layout::Group(&object, "Body");
    // The sorting group makes the small orders inside the body, 1 to 4, count only among the parts
    // of this character. The group as a whole is sorted against the house by its own order.
    auto* group = body.AddComponent<Engine::SortingGroup>();
    group->sortingOrder = CharacterMoverConfig::kOrderDefault;
    GameObject& seen = Layout::Group(&body, "InSight");
    // Raised by half its height so that the body's origin is at the feet, which lets a spot's
    // position be used as the place to stand.
    GameObject& figureObject = Layout::Group(&seen, "Figure", {0, kFigureHeight / 2});
    auto* sprite = figureObject.AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = FigurePictures(npc) + "_stand";
    sprite->sortingOrder = 1;
    auto* figure = figureObject.AddComponent<HouseFigure>();
    figure->Pictures = FigurePictures(npc);
    figure->Sprite = sprite;
    // The name on a small cream card, readable over a lit wall and out in the night alike.
    const std::string shortName = npc.ShortNameText();
    // The card grows with the name: four characters give 0.12 + 4 * 0.095 = 0.5. The length is
    // counted in bytes, so a letter that takes several bytes in UTF-8 widens it further.
    const float tagWidth = 0.12f + 0.095f * static_cast<float>(shortName.size());
    Layout::Card(seen, "NameCard", {0, kFigureHeight + 0.09f}, {tagWidth, 0.22f},
                 {kPanel.r, kPanel.g, kPanel.b, 0.85f}, 2);
    Engine::WorldText& tag = Layout::Label(seen, "Name", shortName, {0, kFigureHeight + 0.08f}, 0.17f, 0,
                                           Engine::TextAlignment::Center, 3);
    tag.color = kInk;

    // The balloon stays where it was shown (it does not follow a walk).
    GameObject& balloon = Layout::Group(&balloons, name + "_Balloon");
    // The anchor is the foot of the balloon: the card is 0.6 high and centred 0.3 above it, so its
    // lower edge meets the anchor and the tail hangs just below.
    GameObject& anchor = Layout::Group(&balloon, "Anchor", {0, kFigureHeight + 0.3f});
    auto& balloonBody = Layout::Card(anchor, "Body", {0, 0.3f}, {2.3f, 0.6f}, kPanel, kBalloon);
    GameObject& tail = Layout::Group(&anchor, "Tail", {0, -0.07f});
    auto* tailSprite = tail.AddComponent<Engine::SpriteRenderer>();
    tailSprite->sprite = "house/balloon_tail";
    tailSprite->sortingOrder = kBalloon + 1;
    Engine::WorldText& text = Layout::Label(anchor, "Text", "", {0, 0.3f}, 0.19f, 2.1f,
                                            Engine::TextAlignment::Center, kBalloon + 2);
    text.color = kInk;
    balloon.SetActive(false);

    CharacterManager* character =
        vido ? object.AddComponent<VidoInWorld>() : object.AddComponent<CharacterManager>();
    character->MeId = npc.ID();
    character->Character = &object;
    character->PuppetAmimTransform = &body;
    character->InSight = &seen;
    character->PuppetAmim = figure;
    character->BarkContainer = &balloon;
    character->BarkBalloon = &balloonBody.gameObject();
    character->BarkBalloonPin = &tail;
    character->BarkText = &text;
    if (vido) {
        // Beside his head, clear of the room's name plate.
        GameObject& effect = Layout::Group(&body, "Playable", {0.32f, kFigureHeight - 0.1f});
        auto* marker = effect.AddComponent<Engine::SpriteRenderer>();
        marker->sprite = "house/vido_marker";
        marker->sortingOrder = 4;
        // The cast is valid because the component was created as a VidoInWorld under the same
        // flag.
        static_cast<VidoInWorld*>(character)->InteractableEffect = &effect;
    }
    seen.SetActive(false); // shown once it stands somewhere
    object.SetActive(true);
    return character;
}

// ---- the scene

void Build(GameObject& root) {
    WorldLocations& places = WorldLocations::Get();
    // The grid is needed to place the rooms: computed now if this is the run's first house.
    places.Setup();

    GameObject& backdrop = Layout::Group(&root, "Backdrop");
    auto* sky = backdrop.AddComponent<Engine::SpriteRenderer>();
    sky->sprite = "house/backdrop";
    sky->sortingOrder = kBackdrop;

    // The managers stay inactive until the end of Build, so the world is switched on only after
    // its rooms, characters and HUD have been added.
    GameObject& managers = Layout::Group(&root, "House");
    managers.SetActive(false);
    auto* world = managers.AddComponent<WorldManager>();
    managers.AddComponent<SlapstickManager>();
    managers.AddComponent<InSceneEmotionEmitter>();
    // On an object of its own: a second one destroys its object, which must not be the managers'.
    auto* events = Layout::Group(&root, "SpecialEvents").AddComponent<StorySpecialEvents>();

    GameObject& rooms = Layout::Group(&root, "Rooms");
    for (WorldLocation& place : places.Locations)
        if (WorldLocationTransform* button = BuildRoom(rooms, place))
            world->WorldLocationTransforms.push_back(button);

    GameObject& people = Layout::Group(&root, "Characters");
    GameObject& balloons = Layout::Group(&root, "Balloons");
    // Without a current story run the house is built empty of people, and world->Vido stays unset;
    // the code below checks for that.
    if (StoryRun* run = StoryRun::Current())
        for (const auto& npc : run->NPCs) {
            // The narrator has no body in the house.
            if (npc->MyRoom() == WorldLocationName::NONE && !EqualsIgnoreCase(npc->ID(), "VIDO")) continue;
            // Vido gets a body even when his room is NONE, unlike the other NPCs, because the
            // map's input and the player's walks depend on him.
            CharacterManager* character = BuildCharacter(people, balloons, *npc);
            world->Characters.push_back(character);
            if (auto* vido = dynamic_cast<VidoInWorld*>(character)) world->Vido = vido;
        }

    // The house map's input: the rooms as reactions, the pad's directions through the framework.
    GameObject& map = Layout::Group(&root, "HouseMap");
    map.SetActive(false);
    auto* context = map.AddComponent<BW::InputReactionConfig>();
    // The context becomes current when its object is enabled, which is why the map is inactive
    // here and activated last, with its reactions already in place.
    context->WhenBecomesCurrentType = BW::InputReactionConfig::WhenBecomesCurrent::ON_ENABLE;
    context->DelayInBecomingCurrent = 0.1f;
    context->MoveManagement = true;
    // This must come after the room loop, since it adds one reaction for each button collected
    // there.
    for (const auto& ref : world->WorldLocationTransforms) {
        BW::EventsReaction& r = context->AddReaction();
        r.FiringEvent = BW::InputTypeEvent::FIRE;
        r.LaunchedSpriteButton = ref.Get();
    }
    if (VidoInWorld* vido = world->Vido.Get()) vido->VidoController = context;

    GameObject& hud = Layout::Group(&root, "HUD");
    // The feed is built as a HouseFeed so that HouseFeed::I(), which casts the current feed, finds
    // it and barks reach the characters.
    BuildMessageFeed<HouseFeed>(hud);
    Layout::ButtonParts settings =
        Layout::Button(hud, "SettingsButton", "", {8.1f, -4.85f}, {2.8f, 0.7f}, [] {
            if (SettingsManager* open = SettingsManager::I()) open->OpenSettings();
        });
    settings.button->PressedSoundID = "PRESSED";
    world->SettingsLabel = settings.label;
    events->SettingsButton = &settings.button->gameObject();
    VidoInventoryLayout::Build(hud, *world);
    DoorLayout::Build(hud);
    RoomExplorerLayout::Build(hud);
    TaskBoxLayout::Build(hud);
    MentalStatePanelHouse::Build(hud, root, map);
    // Taken over before the managers and the map are activated; without a WorldState the component
    // keeps its own value.
    if (WorldState* state = WorldState::I()) events->FireAtZarezu = state->FireAtZarezu;

    // The managers go first, so the world is already active when the map takes over the input.
    managers.SetActive(true);
    map.SetActive(true);
}

} // namespace SF::HouseLayout
