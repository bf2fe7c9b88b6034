// The full-screen message panel and the third-of-screen card, laid out in world units of the
// 1920 x 1080 layout (the owner's object follows the camera, see ScreenAnchor.h):
//
//   left layout   the speaker's large picture at x -6, the wide balloon right of it
//   right layout  mirrored
//   below         the speaker's name under the picture, OK at the bottom right, the failed
//                 quest's restart badge and label at the bottom left
#include "app/ui/Layout.h"
#include "engine/ui/EventSystem.h"
#include "framework/toolkit/TTScene.h"
#include "story/LogFullMessages.h"
#include "story/TheatreTypes.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

// Base of the sorting orders used here: shade at +0, frames +1, picture and balloon +2, name band
// and tail +3, texts +4, buttons and the badge disc +5. The third-of-screen card uses -10 to -8,
// so at 70 to 72 it stays behind an open panel.
constexpr int kOrder = 80; // over the scene, under the settings panel
constexpr Color kInk{0.12f, 0.11f, 0.14f, 1};
constexpr Color kCream{1.0f, 0.96f, 0.88f, 1};

struct Side {
    GameObject* root = nullptr;
    Engine::SpriteRenderer *actor = nullptr, *balloon = nullptr, *tip = nullptr;
    Engine::WorldText *text = nullptr, *name = nullptr;
};

// Builds one speaker layout and returns raw pointers to its parts, which the caller stores in the
// component's references. Name and text start empty.
Side BuildSide(GameObject& panel, bool left) {
    // Only x positions are multiplied by s, which is what mirrors the layout: the picture stands
    // at -6.2 on the left side and at 6.2 on the right, with the same heights.
    const float s = left ? 1.0f : -1.0f;
    Side side;
    side.root = &Layout::Group(&panel, left ? "Left" : "Right");
    GameObject& actor = Layout::Group(side.root, "Actor", {-6.2f * s, -0.6f});
    actor.transform().localScale = {2.0f, 2.0f, 1};
    side.actor = actor.AddComponent<Engine::SpriteRenderer>();
    side.actor->sortingOrder = kOrder + 2;
    side.actor->flipX = !left;
    Layout::Card(*side.root, "NameBand", {-6.2f * s, -3.35f}, {3.8f, 0.62f}, kCream, kOrder + 3);
    side.name = &Layout::Label(*side.root, "Name", "", {-6.2f * s, -3.35f}, 0.36f, 3.6f,
                               Engine::TextAlignment::Center, kOrder + 4);
    side.name->color = kInk;
    // The balloon is 11.2 wide around x 2.2, so on the left layout it runs from -3.4 to 7.8. The
    // tail, 1.2 wide around -3.75, ends at -3.15 and overlaps that edge by 0.25; its higher order
    // hides the seam.
    side.balloon =
        &Layout::Card(*side.root, "Balloon", {2.2f * s, 0.6f}, {11.2f, 5.4f}, Color::White(), kOrder + 2);
    side.balloon->sprite = BalloonLookFor(BalloonType::DEFAULT).wide;
    side.tip =
        &Layout::Card(*side.root, "Tip", {-3.75f * s, -0.4f}, {1.2f, 1.2f}, Color::White(), kOrder + 3);
    side.tip->sprite = BalloonLookFor(BalloonType::DEFAULT).wideTail;
    side.tip->flipX = !left;
    // Shares the balloon's centre. The width of 9.8 inside 11.2 leaves a margin of 0.7 on each
    // side; a change to the balloon's size or position has to be repeated here.
    side.text = &Layout::Label(*side.root, "Text", "", {2.2f * s, 0.6f}, 0.46f, 9.8f,
                               Engine::TextAlignment::Center, kOrder + 4);
    side.text->color = kInk;
    side.text->SetRichText(true);
    return side;
}

// Builds the card that is copied for each third-of-screen message. The tags mark its parts
// independently of their object names, and their numbering does not follow the build order: the
// plate is SecondImage, the small extra picture ThirdImage.
GameObject& BuildFullThirdTemplate(GameObject& parent) {
    GameObject& card = Layout::Group(&parent, "FullThirdTemplate");
    // Switched off before the parts are added, so the template itself does not show.
    card.SetActive(false);
    Engine::SpriteRenderer& image =
        Layout::Card(card, "Image", {0, 0.4f}, {5.8f, 7.6f}, Color::White(), kOrder - 10);
    image.gameObject().SetTag(BW::TT::FirstImage);
    Engine::SpriteRenderer& extra =
        Layout::Card(card, "Extra", {1.8f, 3.0f}, {1.6f, 1.6f}, Color::White(), kOrder - 9);
    extra.gameObject().SetTag(BW::TT::ThirdImage);
    // The plate covers y -4.8 to -3.0 and the image starts at -3.4, so they overlap by 0.4; the
    // plate's order is one higher to keep the caption readable over the picture.
    Engine::SpriteRenderer& plate =
        Layout::Card(card, "Plate", {0, -3.9f}, {5.8f, 1.8f}, {0.12f, 0.11f, 0.14f, 0.85f}, kOrder - 9);
    plate.gameObject().SetTag(BW::TT::SecondImage);
    Engine::WorldText& text =
        Layout::Label(card, "Text", "", {0, -3.9f}, 0.3f, 5.4f, Engine::TextAlignment::Center, kOrder - 8);
    text.color = kCream;
    text.gameObject().SetTag(BW::TT::FirstText);
    return card;
}

} // namespace

void LayOutFullScreenMessages(LogFullMessages& owner, GameObject* parent) {
    GameObject& host = parent ? *parent : Layout::Group(nullptr, "FullScreenMessages");
    GameObject& panel = Layout::Group(&host, "FullScreenMessagePanel");
    owner.FullScreenMessagePanel = &panel;
    Layout::Card(panel, "Shade", {0, 0}, {19.2f, 10.8f}, {0.08f, 0.07f, 0.1f, 1}, kOrder);
    // A catcher under the panel: clicks on the shade reach nothing of the scene below.
    GameObject& catcher = Layout::Group(&panel, "Catcher");
    catcher.AddComponent<Engine::BoxCollider2D>()->size = {19.2f, 10.8f};
    // Both frames fill the same rectangle at the same order and are translucent, so showing them
    // together would blend their colours.
    owner.FullScreenQuestFrame =
        &Layout::Card(panel, "QuestFrame", {0, 0}, {18.6f, 10.2f}, {0.95f, 0.76f, 0.31f, 0.35f}, kOrder + 1)
             .gameObject();
    owner.FullScreenDefaultFrame =
        &Layout::Card(panel, "DefaultFrame", {0, 0}, {18.6f, 10.2f}, {0.36f, 0.56f, 0.78f, 0.3f}, kOrder + 1)
             .gameObject();

    const Side left = BuildSide(panel, true), right = BuildSide(panel, false);
    owner.FullScreenMessageLeft = left.root;
    owner.FullScreenMessageRight = right.root;
    owner.FullScreenMessageActorLeft = left.actor;
    owner.FullScreenMessageActorRight = right.actor;
    owner.FullScreenMessageBackgroundLeft = left.balloon;
    owner.FullScreenMessageBackgroundRight = right.balloon;
    owner.FullScreenMessageTipLeft = left.tip;
    owner.FullScreenMessageTipRight = right.tip;
    owner.FullScreenMessageTextLeft = left.text;
    owner.FullScreenMessageTextRight = right.text;
    owner.FullScreenMessageNameLeft = left.name;
    owner.FullScreenMessageNameRight = right.name;

    // The button callbacks hold this reference instead of the bare owner, and test it at each
    // click, because a button under another parent could outlive the component.
    const Engine::Ref<LogFullMessages> self(&owner);
    Layout::ButtonParts close = Layout::Button(
        panel, "FullScreenMessageClose", "OK", {7.6f, -4.4f}, {2.8f, 0.9f},
        [self] {
            if (LogFullMessages* m = self.Get()) m->FullScreenMessageClose();
        },
        kOrder + 5);
    owner.FullScreenMessageCloseButton = close.button;
    owner.FullScreenMessageOk = close.label;

    GameObject& badge = Layout::Group(&panel, "RestartBadge", {-6.2f, 3.8f});
    Layout::Card(badge, "Disc", {0, 0}, {4.4f, 0.9f}, {0.83f, 0.33f, 0.29f, 1}, kOrder + 5);
    owner.FullScreenMessageRestartBadge = &badge;
    // Restart calls the same close method as OK; the choice between restarting the quest and
    // simply closing is made there. Its label starts empty. The button spans x 2.2 to 5.8 and OK
    // 6.2 to 9.0, which leaves a gap of 0.4.
    Layout::ButtonParts restart = Layout::Button(
        panel, "FullScreenMessageRestart", "", {4.0f, -4.4f}, {3.6f, 0.9f},
        [self] {
            if (LogFullMessages* m = self.Get()) m->FullScreenMessageClose();
        },
        kOrder + 5);
    owner.FullScreenMessageRestartButton = restart.button;
    owner.FullScreenMessageRestartButtonText = restart.label;
    Layout::FocusRing(panel, {close.button, restart.button}, close.button);

    // The containers hang under the host beside the panel, so hiding the panel does not hide a
    // card. A third of the 19.2 width is 6.4, which puts the centres of the outer thirds at -6.4
    // and 6.4; the 5.8 wide card fits inside.
    owner.MessageContainerForRootLeft = &Layout::Group(&host, "FullThirdLeft", {-6.4f, 0});
    owner.MessageContainerForRootRight = &Layout::Group(&host, "FullThirdRight", {6.4f, 0});
    owner.FullThirdTemplate = &BuildFullThirdTemplate(host);
}

} // namespace SF
