// The room explorer's panel: the close view of a room (wall and floor, its four item slots),
// Vido looking in from either side, the owner's part (their figure in each room they own, the
// three question buttons, a balloon on either side) and the close button. One configuration per
// room of the house, each with its slots' spots in its own order. The whole panel sorts as one
// block over the house; one focus ring runs over the questions and the close button, and the
// slots add their own reactions to it while a room is explored.
//
//   x -9.25 .. 3.75, y -4.05 .. 3.95   the panel, left of the feed's column
//   y  3.4                               the room's description, the hidden-object sign, close
//   y -3.15 .. 3.05                      the room: slots along the floor and on the wall
#include <array>
#include <cctype>

#include "app/ui/Layout.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "framework/toolkit/TTAnimation.h"
#include "framework/toolkit/TTScene.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "world/HouseLayout.h"
#include "world/RoomExplorer.h"
#include "world/WorldLocation.h"
#include "world/theatre/TheatreLayout.h"
#include "world/theatre/TheatricalBalloon.h"

namespace SF::RoomExplorerLayout {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

constexpr int kOrder = 0; // inside the panel's sorting group
// The balloons' own sorting groups are given this value plus one, so changing it moves the panel
// and its balloons together.
constexpr int kGroupOrder = Layout::kPanel - 12;
// Left of the message feed's column, whose cards tell what was found.
constexpr Vec2 kPanelAt{-2.75f, -0.05f}, kPanelSize{13.0f, 8.0f};
// Positions from here on are local to the panel. The view reaches 6.2 to either side, within the
// panel's 6.5, and up to 3.05, which leaves the top row at 3.45 clear for the description and the
// close button.
constexpr Vec2 kViewAt{0, -0.05f}, kViewSize{12.4f, 6.2f};
constexpr float kTopRow = 3.45f, kFigureY = -2.0f;
const Color kBack{0.13f, 0.11f, 0.17f, 0.97f};
// Partly transparent, so the room can still be made out under the shade.
const Color kOverlay{0.08f, 0.07f, 0.1f, 0.62f};
constexpr float kFigureScale = 2.6f;

// Where the slots stand in the close view, and the spots they are drawn as.
constexpr std::array<Vec2, 4> kSlotAt{{{-3.9f, -1.9f}, {-1.4f, 1.0f}, {1.2f, -2.0f}, {3.7f, 0.8f}}};
// Listed in the order room 0 uses them; BuildRoom shifts the list by the room's index.
constexpr std::array<const char*, 4> kSpots{"explorer/spot_box", "explorer/spot_shelf", "explorer/spot_rug",
                                            "explorer/spot_drawer"};
constexpr Vec2 kSpotSize{1.8f, 1.2f}, kObjectSize{1.4f, 1.4f};

// Turns a room's name into the lower-case name of its picture. The cast to unsigned char is needed
// because std::tolower is undefined for a negative char.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Makes a standing figure that starts switched off; the caller keeps the reference to show it
// later. Mirroring is done with flipX and not with a negative scale, so the scale stays positive
// for everything below the group.
GameObject& Figure(GameObject& parent, const std::string& name, const std::string& picture, Vec2 at,
                   bool faceLeft, int order) {
    GameObject& o = Layout::Group(&parent, name, at);
    o.transform().localScale = {kFigureScale, kFigureScale, 1};
    auto* sprite = o.AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = picture;
    sprite->flipX = faceLeft; // the house's figures face right
    sprite->sortingOrder = order;
    o.SetActive(false);
    return o;
}

// A button without a caption whose background is replaced by a picture. The default colour is set
// to white so that the picture keeps its own colours until the pointer rolls over it.
SpriteButton& PictureButton(GameObject& parent, const std::string& name, const std::string& picture,
                            Vec2 size, std::function<void()> onClick, int order) {
    Layout::ButtonParts b = Layout::Button(parent, name, "", {0, 0}, size, std::move(onClick), order);
    b.button->Sprite->sprite = picture;
    b.button->SetDefaultColor(Color::White());
    b.button->RolloverColor = {1, 0.9f, 0.7f, 1};
    b.button->InhibitTime = 0.3f;
    return *b.button;
}

// Builds one room's view, switched off, with its configuration on the same object. The slot
// buttons hang below that object, so the raw config pointer in their callbacks points at one of
// their own ancestors' components.
LocationConfiguration& BuildRoom(GameObject& panel, LocationExplorer& explorer, const WorldLocation& place,
                                 int roomIndex) {
    GameObject& o = Layout::Group(&panel, "Room_" + std::string(place.NameText()));
    o.SetActive(false);
    auto* config = o.AddComponent<LocationConfiguration>();
    config->Where = place.Name;
    // Questions on the side Vido stands, the owner's balloon over the owner.
    config->OffsetOwner = place.X == -1 ? 3.3f : -3.3f;
    // The same x as the owner's resting figure and the balloon anchors in Build: -1.8 for a room
    // whose X is -1, otherwise 1.8. Change them together or the balloon leaves its speaker.
    config->OffsetBalloon = place.X == -1 ? -1.8f : 1.8f;
    Engine::SpriteRenderer& view = Layout::Card(o, "View", kViewAt, kViewSize, Color::White(), kOrder + 1);
    view.sprite = "explorer/rooms/" + Lower(place.NameText());
    GameObject& sign = Layout::Group(&o, "HiddenSign", {-5.9f, kTopRow});
    sign.SetTag(BW::TT::SixthObject);
    auto* signPicture = sign.AddComponent<Engine::SpriteRenderer>();
    signPicture->sprite = "explorer/hidden_sign";
    signPicture->sortingOrder = kOrder + 3;
    sign.SetActive(false);
    config->HiddenSign = &sign;

    for (std::size_t k = 0; k < kSlotAt.size(); ++k) {
        // The callbacks carry this index and not a pointer to the slot: the slot is a local that
        // is moved into Slots at the end of the pass, and the vector may move it again as it
        // grows.
        const int index = static_cast<int>(k);
        ItemSlot slot;
        slot.ID = "Slot" + std::to_string(k);
        GameObject& placeRoot = Layout::Group(&o, slot.ID + "Place", kSlotAt[k]);
        slot.PlaceRoot = &placeRoot;
        // Shifts the spots by the room's index so that neighbouring rooms look different. In room
        // 1, slot 0 gets the shelf, slot 1 the rug, slot 2 the drawer, and slot 3 wraps round to
        // the box.
        const char* spot = kSpots[(k + static_cast<std::size_t>(roomIndex)) % kSpots.size()];
        slot.Place = &PictureButton(
            placeRoot, PlaceName(index), spot, kSpotSize, [config, index] { config->RevealObject(index); },
            kOrder + 4);
        // A sibling of the place's root, a little higher: slot 0 has its spot at y -1.9 and its
        // object at -1.65. Spot and object can therefore be shown and hidden independently.
        GameObject& contentRoot =
            Layout::Group(&o, slot.ID + "Content", {kSlotAt[k].x, kSlotAt[k].y + 0.25f});
        slot.ContentRoot = &contentRoot;
        // Starts without a picture; ItemSlot::UpdateContent sets the object's own one when
        // something visible lies here.
        SpriteButton& content = PictureButton(
            contentRoot, ContentName(index), "", kObjectSize, [config, index] { config->GetObject(index); },
            kOrder + 6);
        // A short squeeze when it appears.
        auto* clip = content.gameObject().AddComponent<BW::TweenClip>();
        clip->Build = [](BW::TweenClip& c) {
            // Held as a Ref because the squeeze may outlive the button: the getter then answers a
            // unit scale and the setter writes nothing.
            Engine::Ref<GameObject> target(&c.gameObject());
            return Engine::Tweens().Punch(
                [target] {
                    return target ? target->transform().localScale : Engine::Vec3{1, 1, 1};
                },
                [target](Engine::Vec3 s) {
                    if (target) target->transform().localScale = s;
                },
                {0.25f, 0.25f, 0}, 0.4f, 4, 0.5f);
        };
        slot.Content = &content;
        // Hangs from the content's root and not from the button, so hiding the button does not
        // switch the sparkle off with it.
        GameObject& sparkle = Layout::Group(&contentRoot, "Sparkle");
        sparkle.SetTag(BW::TT::SecondMesh);
        auto* glint = sparkle.AddComponent<Engine::ParticleEffect>();
        glint->playOnAwake = false; // only when something is found here
        glint->looping = false;
        glint->duration = 0.6f;
        glint->startColor = {1, 0.86f, 0.4f, 1};
        GameObject& nothing = Layout::Group(&placeRoot, "NothingHere", {0, 0.7f});
        nothing.SetTag(BW::TT::SixthObject);
        // The last argument is the one the owner's balloons get for their side: slots 0 and 2 are
        // built like the left balloon, slots 1 and 3 like the right one.
        TheatricalBalloon& balloon = BuildStageBalloon(nothing, "NothingHereBalloon", 0, k % 2 == 0);
        nothing.AddComponent<Engine::SortingGroup>()->sortingOrder = kGroupOrder + 1;
        // Only the balloon is switched off; the tagged holder around it stays active, so showing
        // the balloon takes a single switch.
        balloon.gameObject().SetActive(false);
        slot.NothingHere = &balloon;
        config->Slots.push_back(std::move(slot));
    }
    // Copied here, so the focus ring must exist before the rooms are built. PlaceItemsInSlots
    // works with this stored context and fills no slot without one.
    config->controller = explorer.LocationExplorerController;
    return *config;
}

} // namespace

// The name holds the slot but not the room: slot 2 is ExplorerPlace2 in every room, so a lookup by
// name has to consider which room is active.
std::string PlaceName(int slot) {
    return "ExplorerPlace" + std::to_string(slot);
}

std::string ContentName(int slot) {
    return "ExplorerContent" + std::to_string(slot);
}

LocationExplorer& Build(GameObject& hud) {
    GameObject& host = Layout::Group(&hud, "Explorer");
    // The component sits on the host, which stays active, and not on the panel, which is hidden at
    // the end of Build. Hiding the view therefore does not switch the explorer off.
    auto* explorer = host.AddComponent<LocationExplorer>();
    GameObject& panel = Layout::Group(&host, "ExplorerPanel", kPanelAt);
    panel.AddComponent<Engine::SortingGroup>()->sortingOrder = kGroupOrder;
    explorer->LocationExplorerPanel = &panel;
    Layout::Card(panel, "Back", {0, 0}, kPanelSize, kBack, kOrder);
    explorer->Description = &Layout::Label(panel, "Description", "", {0, kTopRow}, 0.36f, 9,
                                           Engine::TextAlignment::Center, kOrder + 2);

    // Both figures look towards the middle of the room. Order 8 puts them in front of the spots
    // (4) and objects (6) but under the shade (10).
    explorer->VidoLookingFarRight =
        &Figure(panel, "VidoFarRight", "house/vido_stand", {5.7f, kFigureY}, true, kOrder + 8);
    explorer->VidoLookingFarLeft =
        &Figure(panel, "VidoFarLeft", "house/vido_stand", {-5.7f, kFigureY}, false, kOrder + 8);

    // At order 10 the shade dims the room, its slots and the two figures above, while the owner's
    // part (12) and the close button (14) stay bright.
    GameObject& overlay = Layout::Group(&panel, "DisableExplorationOverlay");
    Layout::Card(overlay, "Shade", kViewAt, kViewSize, kOverlay, kOrder + 10);
    overlay.SetActive(false);
    explorer->DisableExplorationOverlay = &overlay;

    // The owner's part: their figure, Vido facing them, the questions and the balloons.
    GameObject& owner = Layout::Group(&panel, "OwnerDetail");
    explorer->OwnerDetail = &owner;
    // A second pair of Vido figures at the same places as the first, drawn over the shade. As
    // children of the owner's part they disappear with it.
    explorer->VidoLookingFarRightOwner =
        &Figure(owner, "VidoFacingLeft", "house/vido_stand", {5.7f, kFigureY}, true, kOrder + 12);
    explorer->VidoLookingFarLeftOwner =
        &Figure(owner, "VidoFacingRight", "house/vido_stand", {-5.7f, kFigureY}, false, kOrder + 12);
    explorer->OwnerName = &Layout::Label(owner, "OwnerName", "", {0, -3.5f}, 0.3f, 6,
                                         Engine::TextAlignment::Center, kOrder + 12);
    GameObject& questions = Layout::Group(&owner, "VidoQuestions");
    explorer->VidoQuestions = &questions;
    std::vector<SpriteButton*> ring;
    // This array, the labels below and kQuestions share one index: 0 is self-esteem, 1 the
    // relationship, 2 the origins. Reorder all three together, or a button asks something other
    // than its label says.
    const std::array<void (LocationExplorer::*)(), 3> asks{&LocationExplorer::AnswerSelfEsteem,
                                                           &LocationExplorer::AnswerRelationships,
                                                           &LocationExplorer::AnswerAboutYou};
    const std::array<Engine::Ref<Engine::WorldText>*, 3> labels{
        &explorer->SelfEsteemText, &explorer->RelationshipText, &explorer->OriginsText};
    for (std::size_t q = 0; q < asks.size(); ++q) {
        const auto ask = asks[q];
        // The buttons stand at y 1.2, 0.2 and -0.8 within their group; at a height of 0.75 that
        // leaves gaps of 0.25. Their x stays 0, so that moving the group shifts all three.
        Layout::ButtonParts b = Layout::Button(
            questions, kQuestions[q], "", {0, 1.2f - 1.0f * static_cast<float>(q)}, {3.4f, 0.75f},
            [explorer, ask] { (explorer->*ask)(); }, kOrder + 12);
        *labels[q] = b.label;
        ring.push_back(b.button);
    }
    // The figures come from the story's current run, so it has to exist by now. Without one the
    // panel is still built, but no room has a resting figure.
    if (StoryRun* run = StoryRun::Current())
        for (const auto& npc : run->NPCs) {
            const WorldLocation* room = WorldLocations::Get().FindLocation(npc->MyRoom());
            // Characters without a room, or whose place is not a room, get no figure, and neither
            // does Vido, who has figures of his own.
            if (!room || !room->IsRoom() || npc.get() == run->MainCast.Vido) continue;
            const bool left = room->X == -1;
            // The owner faces the middle: in a room whose X is -1 they stand at -1.8 and look
            // right, otherwise at 1.8 and look left.
            GameObject& figure =
                Figure(owner, "Resting_" + npc->ID(), HouseLayout::FigurePictures(*npc) + "_stand",
                       {left ? -1.8f : 1.8f, kFigureY}, !left, kOrder + 12);
            explorer->RestingPositions.push_back({room->Name, &figure});
        }
    for (const bool left : {true, false}) {
        GameObject& at = Layout::Group(&owner, left ? "OwnerBalloonLeft" : "OwnerBalloonRight",
                                       {left ? -1.8f : 1.8f, -0.35f});
        at.AddComponent<Engine::SortingGroup>()->sortingOrder = kGroupOrder + 1;
        TheatricalBalloon& balloon = BuildStageBalloon(at, "OwnerBalloon", 0, left);
        balloon.gameObject().SetActive(false);
        (left ? explorer->OwnerBalloonLeftText : explorer->OwnerBalloonRightText) = &balloon;
    }
    owner.SetActive(false);

    Layout::ButtonParts close = Layout::Button(
        panel, kClose, "CLOSE", {5.35f, kTopRow}, {1.9f, 0.65f}, [explorer] { explorer->CloseLocation(); },
        kOrder + 14);
    explorer->CloseButton = close.button;
    explorer->CloseText = close.label;
    ring.push_back(close.button);
    // Comes after the loop over the questions and the close button, since it takes all four, and
    // before the rooms, which copy the reference.
    explorer->LocationExplorerController = &Layout::FocusRing(panel, ring, close.button);

    // Counts only the places that pass the test below, because the increment runs inside the
    // accepted branch. It decides how far each room's spots are shifted, so reordering the
    // locations changes the rooms' looks.
    int roomIndex = 0;
    for (const WorldLocation& place : WorldLocations::Get().Locations)
        if (place.IsRoom() && place.Name != WorldLocationName::NONE)
            explorer->LocationConfigurations.push_back(&BuildRoom(panel, *explorer, place, roomIndex++));
    panel.SetActive(false);
    return *explorer;
}

} // namespace SF::RoomExplorerLayout
