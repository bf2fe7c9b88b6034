// The message feed's layout: a column on the right of the screen with the quest title on top and
// four card containers under it (3, the newest, on top), and the cards of every kind, in the
// pictures' flat style (cream cards with ink text, the narrator on dusk plum, help on blue, face
// cards with the speaker's avatar). World units: the screen is 19.2 x 10.8, the column 5.4 wide.
#include <string>

#include "app/ui/Layout.h"
#include "engine/render/Renderer.h"
#include "story/LogCollectorDrawer.h"
#include "story/MessageCard.h"

namespace SF {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

// The pictures' palette (tools/art/style.py).
constexpr Color kInk{0.118f, 0.106f, 0.141f, 1};
constexpr Color kPanel{1.0f, 0.957f, 0.878f, 1};
constexpr Color kPanelShade{0.922f, 0.851f, 0.737f, 1};
constexpr Color kAccent{0.949f, 0.757f, 0.306f, 1};
constexpr Color kDusk{0.263f, 0.212f, 0.31f, 1};
constexpr Color kCalm{0.357f, 0.561f, 0.78f, 1};
constexpr Color kGood{0.42f, 0.682f, 0.369f, 1};
constexpr Color kLove{0.91f, 0.341f, 0.494f, 1};

// With cards 5.2 wide the column spans 4.0 to 9.2, which leaves 0.4 to the right edge of the
// screen at 9.6.
constexpr float kColumnX = 6.6f;
constexpr float kCardWidth = 5.2f;
constexpr float kContainerBottoms[LogCollectorConfig::kContainers] = {-1.55f, -0.15f, 1.25f, 2.65f};
constexpr int kOrder = 40; // over the house and its figures

struct Look {
    Color card, text, band;
};

// The band is the thin stripe at the card's left edge. Kinds not named here, such as BADGE, IMAGE
// and TASK_CHECK, get the cream card with ink text.
Look LookOf(MessageType type) {
    switch (type) {
    case MessageType::NARRATOR:
    case MessageType::NARRATOR_ACTOR:
        return {kDusk, kPanel, kAccent};
    case MessageType::HELP:
        return {kCalm, Color{1, 1, 1, 1}, kPanel};
    case MessageType::BANNER:
        return {kAccent, kInk, kPanel};
    case MessageType::NEW_LOVE_STATE:
        return {kPanel, kInk, kLove};
    case MessageType::BADGE_PHASE:
        return {kPanel, kInk, kGood};
    default:
        return {kPanel, kInk, kPanelShade};
    }
}

// The kinds that get a face and signature on the left. BANNER and the two-slot kinds stay out,
// because MakeCard uses their Image for the main picture and would overwrite the face.
bool FaceKind(MessageType type) {
    return type == MessageType::BADGE || type == MessageType::BADGE_PHASE ||
           type == MessageType::RELATION_CHANGE || type == MessageType::NEW_LOVE_STATE ||
           type == MessageType::BARK_CHARACTER_IN_PANEL;
}

// Unlike Layout::Card this sets neither size nor colour, only the order.
Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, Vec2 at, int order) {
    GameObject& o = Layout::Group(&parent, name, at);
    auto* sprite = o.AddComponent<Engine::SpriteRenderer>();
    sprite->sortingOrder = order;
    return *sprite;
}

// A fresh card of `type` in `container`, its parts filled in by the feed.
MessageCard* MakeCard(MessageType type, int slots, GameObject& container) {
    const float height = MessageCard::Height(slots);
    const Look look = LookOf(type);
    GameObject& root = Layout::Group(&container, "Card", {0, 0});
    // Hidden while the parts are added and switched on at the very end, so the card becomes active
    // only when complete.
    root.SetActive(false);
    auto* card = root.AddComponent<MessageCard>();
    card->Type = type;
    card->Slots = slots;
    // Lifts the content by half its height, which puts the root's origin on the card's lower edge,
    // as the containers are placed by their bottoms. A two-slot card has its centre at 1.36 and
    // covers 0 to 2.72.
    GameObject& inner = Layout::Group(&root, "Inner", {0, height / 2});
    card->Background = &Layout::Card(inner, "Background", {0, 0}, {kCardWidth, height}, look.card, kOrder);
    Layout::Card(inner, "Band", {-kCardWidth / 2 + 0.09f, 0}, {0.1f, height - 0.24f}, look.band, kOrder + 1);

    // Left edge of the message in the inner group's coordinates, -2.3 for a plain card. The
    // branches below move it to make room for pictures, so the width is worked out after the face
    // branch.
    float textLeft = -kCardWidth / 2 + 0.3f;
    if (FaceKind(type)) {
        card->Image = &Picture(inner, "Face", {-kCardWidth / 2 + 0.62f, 0.12f}, kOrder + 2);
        Engine::WorldText& signature =
            Layout::Label(inner, "Signature", "", {-kCardWidth / 2 + 0.62f, -0.42f}, 0.17f, 1.0f,
                          Engine::TextAlignment::Center, kOrder + 2);
        signature.color = look.text;
        card->Signature = &signature;
        textLeft = -kCardWidth / 2 + 1.12f;
        if (type == MessageType::RELATION_CHANGE || type == MessageType::NEW_LOVE_STATE)
            card->SecondImage = &Picture(inner, "Other", {kCardWidth / 2 - 0.5f, 0.12f}, kOrder + 2);
        if (type == MessageType::NEW_LOVE_STATE)
            card->ThirdImage = &Picture(inner, "Love", {kCardWidth / 2 - 1.2f, 0.12f}, kOrder + 3);
    }
    if (type == MessageType::BADGE || type == MessageType::BADGE_PHASE ||
        type == MessageType::RELATION_CHANGE) {
        Engine::WorldText& title = Layout::Label(inner, "Title", "", {kCardWidth / 2 - 0.45f, 0.3f}, 0.36f, 0,
                                                 Engine::TextAlignment::Center, kOrder + 3);
        title.color = look.text;
        card->Title = &title;
    }
    // Keeps the right edge at 2.35 whatever the left one is: a plain card gets 2.35 + 2.3 = 4.65,
    // a face card 2.35 + 1.48 = 3.83.
    float textWidth = kCardWidth / 2 - 0.25f - textLeft;
    float textY = 0;
    if (type == MessageType::BANNER) {
        card->Image = &Picture(inner, "Picture", {-kCardWidth / 2 + 0.6f, 0}, kOrder + 2);
        // ThirdImage holds the pale plate behind the text here, not a love picture as on a
        // NEW_LOVE_STATE card. The plate spans -1.5 to 2.4, the text -1.5 to 2.3.
        card->ThirdImage = &Layout::Card(inner, "TextBack", {0.45f, 0}, {kCardWidth - 1.3f, height - 0.3f},
                                         kPanel, kOrder + 1);
        textLeft = -kCardWidth / 2 + 1.1f;
        textWidth = kCardWidth - 1.4f;
    }
    // Picture on top, text plate at the bottom. This replaces Image and the text's place, so a
    // two-slot kind must not also be a face kind or a banner; the templates below use it for IMAGE
    // and TASK_CHECK.
    if (slots >= 2) {
        GameObject& picture = Layout::Group(&inner, "PictureHolder", {0, height / 2 - 0.7f});
        // The scale is on the holder, so the picture under it is enlarged while its own transform
        // stays at 1.
        picture.transform().localScale = {1.8f, 1.8f, 1};
        card->Image = &Picture(picture, "Picture", {0, 0}, kOrder + 2);
        card->ThirdImage = &Layout::Card(inner, "TextBack", {0, -height / 2 + 0.62f},
                                         {kCardWidth - 0.4f, 0.98f}, kPanelShade, kOrder + 1);
        textLeft = -kCardWidth / 2 + 0.35f;
        textWidth = kCardWidth - 0.7f;
        textY = -height / 2 + 0.62f;
    }
    // The label is placed by the middle of its box although the text is left-aligned, hence half
    // the width is added: -2.3 + 4.65 / 2 = 0.025 for a plain card.
    Engine::WorldText& message = Layout::Label(inner, "Message", "", {textLeft + textWidth / 2, textY}, 0.22f,
                                               textWidth, Engine::TextAlignment::Left, kOrder + 4);
    message.color = look.text;
    card->Message = &message;
    root.SetActive(true);
    return card;
}

CardTemplate Template(MessageType type, int slots, const char* audio = "") {
    CardTemplate t;
    t.Type = type;
    t.Slots = slots;
    t.CustomAudio = audio;
    // Type and slots are captured by value because the feed calls Make later, once for each card
    // it needs; every call builds a new card in the given container.
    t.Make = [type, slots](GameObject& container) { return MakeCard(type, slots, container); };
    return t;
}

} // namespace

void BuildMessageFeedLayout(LogCollectorDrawer& feed, GameObject& host) {
    // The title plate reaches down to 4.55 - 0.525 = 4.025, just above a one-slot card in the top
    // container, which ends at 2.65 + 1.3 = 3.95.
    GameObject& panel = Layout::Group(&host, "MetaGamePanel", {kColumnX, 4.55f});
    Layout::Card(panel, "TitleBack", {0, 0}, {kCardWidth + 0.1f, 1.05f}, kInk, kOrder);
    Layout::Card(panel, "TitleBand", {0, -0.46f}, {kCardWidth - 0.3f, 0.06f}, kAccent, kOrder + 1);
    Engine::WorldText& title = Layout::Label(panel, "QuestTitle", "", {0, 0.14f}, 0.34f, kCardWidth - 0.3f,
                                             Engine::TextAlignment::Center, kOrder + 2);
    title.color = kPanel;
    Engine::WorldText& place = Layout::Label(panel, "PlaceLine", "", {0, -0.26f}, 0.2f, kCardWidth - 0.3f,
                                             Engine::TextAlignment::Center, kOrder + 2);
    place.color = kAccent;
    feed.MetaGamePanel = &panel;
    feed.Title = &title;
    feed.LocationDescription = &place;
    feed.InteractiveSet = &Layout::Group(&host, "InteractiveSet", {kColumnX, -3.4f});

    // Appended in index order, so MessageContainers[k] matches kContainerBottoms[k] only if the
    // feed's list is empty beforehand.
    for (int k = 0; k < LogCollectorConfig::kContainers; ++k)
        feed.MessageContainers.push_back(
            &Layout::Group(&host, "MessageContainer" + std::to_string(k), {kColumnX, kContainerBottoms[k]}));

    // One template per kind, replacing the whole list. The slot count given here decides both the
    // card's height and which layout branch MakeCard takes.
    feed.MessageCards = {
        Template(MessageType::NARRATOR, 1),
        Template(MessageType::BADGE, 1, "CARD"),
        Template(MessageType::IMAGE, 2, "CARD"),
        Template(MessageType::HELP, 1),
        Template(MessageType::BARK_CHARACTER_IN_PANEL, 1, "NEW_MESSAGE"),
        Template(MessageType::RELATION_CHANGE, 1, "CARD"),
        Template(MessageType::NEW_LOVE_STATE, 1, "CARD"),
        Template(MessageType::BANNER, 1, "CARD"),
        Template(MessageType::NARRATOR_ACTOR, 1),
        Template(MessageType::TASK_CHECK, 2, "CARD"),
        Template(MessageType::BADGE_PHASE, 1, "CARD"),
    };
}

} // namespace SF
