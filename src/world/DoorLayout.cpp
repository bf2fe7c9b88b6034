// The door panel's parts: the room's name, the owner's card, the reaction through the door and
// the six action buttons in one focus ring (LEAVE also takes cancel).
#include "app/ui/Layout.h"
#include "world/DoorManager.h"

namespace SF::DoorLayout {

using Engine::GameObject;

namespace {
// The base sorting order; the panel's parts use it up to +4, so texts and buttons draw over the
// back card.
constexpr int kOrder = Layout::kPanel - 10;
const Engine::Color kBack{0.13f, 0.11f, 0.17f, 0.96f};
} // namespace

void Build(GameObject& hud) {
    GameObject& host = Layout::Group(&hud, "Doors");
    // The manager sits on the host rather than on the panel, so hiding the panel leaves the
    // manager's own object active.
    auto* doors = host.AddComponent<DoorManager>();
    GameObject& panel = Layout::Group(&host, "DoorPanel");
    doors->DoorPanel = &panel;
    Layout::Card(panel, "Back", {0, 0}, {9, 7.6f}, kBack, kOrder);
    Layout::Card(panel, "Door", {-2.4f, 0.6f}, {2.6f, 4.6f}, Engine::Color::White(), kOrder + 1).sprite =
        "doors/door";
    // Same place and size as the ordinary door but one order higher, so it covers that door
    // whenever ShowDoor turns it on.
    GameObject& basement = Layout::Group(&panel, "BasementDoor");
    Layout::Card(basement, "Door", {-2.4f, 0.6f}, {2.6f, 4.6f}, Engine::Color::White(), kOrder + 2).sprite =
        "doors/door_basement";
    doors->BasementDoor = &basement;
    doors->Title =
        &Layout::Label(panel, "Title", "", {0, 3.3f}, 0.4f, 8, Engine::TextAlignment::Center, kOrder + 1);

    GameObject& info = Layout::Group(&panel, "OwnerInfo", {-2.4f, -2.4f});
    doors->OwnerText =
        &Layout::Label(info, "OwnerText", "", {0, 0}, 0.3f, 3, Engine::TextAlignment::Center, kOrder + 3);
    doors->OwnerInfo = &info;
    GameObject& reaction = Layout::Group(&panel, "Reaction", {-2.4f, 3.0f});
    doors->ReactionText = &Layout::Label(reaction, "ReactionText", "", {0, -0.6f}, 0.28f, 3.6f,
                                         Engine::TextAlignment::Center, kOrder + 4);
    doors->Reaction = &reaction;
    reaction.SetActive(false);

    std::vector<SpriteButton*> ring;
    SpriteButton* leave = nullptr;
    int row = 0;
    for (const char* action : {"ENTER", "KNOCK", "UNLOCK", "EAVESDROP", "PEEP", "LEAVE"}) {
        const std::string name = action;
        // One action word gives the object's name (KNOCKButton, which the auto player clicks), the
        // string key (DOOR_KNOCK) and the argument of DoorAction, so these must change together.
        // Rows step down by 0.9: ENTER at 2.2, KNOCK at 1.3, LEAVE at -2.3.
        Layout::ButtonParts b = Layout::Button(
            panel, name + "Button", "DOOR_" + name, {2.2f, 2.2f - 0.9f * static_cast<float>(row++)},
            {3.6f, 0.7f}, [doors, name] { doors->DoorAction(name); }, kOrder + 2);
        doors->Labels.push_back(b.label);
        ring.push_back(b.button);
        // These three are kept because DoorAction can disable them after use and ShowDoor enables
        // them again.
        if (name == "KNOCK") doors->KNOCKButton = b.button;
        if (name == "EAVESDROP") doors->EAVESDROPButton = b.button;
        if (name == "PEEP") doors->PEEPButton = b.button;
        if (name == "LEAVE") leave = b.button;
    }
    Layout::FocusRing(panel, ring, leave);
    panel.SetActive(false);
}

} // namespace SF::DoorLayout
