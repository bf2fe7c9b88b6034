/*
 * Builds scene objects in code: each builder creates a GameObject, attaches and sets its
 * components, and most hand back what a caller may want to change later. World-space pieces start
 * from Group, which places an object under a parent; Card and Label add a renderer to it, and
 * Button joins all three with a SpriteButton and a FitText. FullScreen and ScreenLabel set rect
 * anchors instead, so they belong under a canvas such as the one MakeCanvas makes. FocusRing then
 * links finished buttons to an input context. Nothing is remembered between calls.
 */
#include "app/ui/Layout.h"

#include <algorithm>

#include "app/ui/FitText.h"
#include "engine/ui/EventSystem.h"

namespace SF::Layout {

using Engine::GameObject;
using Engine::Vec2;

const Engine::Color kButtonText{0.12f, 0.12f, 0.14f, 1};
constexpr float kButtonMargin = 0.16f; // world units between a label and its button's edge

Engine::Camera& MakeCamera(Engine::Color background) {
    GameObject* o = GameObject::Create("Main Camera");
    o->SetTag("MainCamera");
    // Group puts objects at local z 0, so the camera stands 10 units off that plane.
    o->transform().localPosition = {0, 0, -10};
    auto* camera = o->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kCameraSize;
    camera->backgroundColor = background;
    return *camera;
}

void MakeEventSystem() {
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<Engine::CanvasScaler>();
    scaler->referenceResolution = kReference;
    // Halfway between scaling by width and scaling by height, so neither side alone decides on a
    // screen that is not 16:9.
    scaler->matchWidthOrHeight = 0.5f;
    return *o;
}

// The position is local to the parent, so nested offsets add up: a button's marker and label are
// placed from the button's centre.
GameObject& Group(GameObject* parent, const std::string& name, Vec2 position) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = {position.x, position.y, 0};
    return *o;
}

Engine::SpriteRenderer& Card(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                             Engine::Color color, int sortingOrder) {
    GameObject& o = Group(&parent, name, position);
    auto* sprite = o.AddComponent<Engine::SpriteRenderer>();
    sprite->drawMode = Engine::SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->color = color;
    sprite->sortingOrder = sortingOrder;
    return *sprite;
}

Engine::WorldText& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                         float fontSize, float width, Engine::TextAlignment alignment, int sortingOrder) {
    GameObject& o = Group(&parent, name, position);
    auto* label = o.AddComponent<Engine::WorldText>();
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->width = width;
    label->SetWordWrapping(width > 0);
    label->sortingOrder = sortingOrder;
    label->SetText(text);
    return *label;
}

ButtonParts Button(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                   Vec2 size, std::function<void()> onClick, int sortingOrder) {
    GameObject& o = Group(&parent, name, position);
    o.SetActive(false); // set up once its parts are in
    Engine::SpriteRenderer* card = o.AddComponent<Engine::SpriteRenderer>();
    card->drawMode = Engine::SpriteDrawMode::Sliced;
    card->size = size;
    card->color = {0.93f, 0.9f, 0.84f, 1};
    card->sortingOrder = sortingOrder;
    o.AddComponent<Engine::BoxCollider2D>()->size = size;
    auto* button = o.AddComponent<SpriteButton>();
    button->Sprite = card;
    button->RolloverColor = {1, 0.85f, 0.55f, 1};
    button->DoRollover = true;
    button->onClick = std::move(onClick);

    // The marker hangs just under the card. With a height of 0.8 the card ends at -0.4, the
    // marker's centre is at -0.46 and its top edge at -0.43, which leaves a gap of 0.03.
    Engine::SpriteRenderer& marker = Card(o, name + "Marker", {0, -size.y / 2 - 0.06f},
                                          {size.x * 0.8f, 0.06f}, {1, 0.55f, 0.2f, 1}, sortingOrder);
    button->SelectedMarker = &marker.gameObject();
    marker.gameObject().SetActive(false);

    // The font follows the button's height up to a cap: a height of 0.6 gives 0.27, and 0.8 or
    // more gives 0.36. One sorting order higher keeps the text above its card.
    Engine::WorldText& label = Label(o, name + "Text", text, {0, 0}, std::min(0.36f, size.y * 0.45f),
                                     size.x * 0.95f, Engine::TextAlignment::Center, sortingOrder + 1);
    label.color = kButtonText;
    // Dark text on every state of the card: the pale hover colour would swallow white text.
    button->RolloverColorForTexts = kButtonText;
    // The label keeps a margin at both edges whatever its language makes of it.
    auto* fit = label.gameObject().AddComponent<FitText>();
    // The margin comes off twice across but once down, half of it above and half below: a 3 x 0.8
    // button leaves a box of 2.68 x 0.64.
    fit->Box = {size.x - 2 * kButtonMargin, size.y - kButtonMargin};
    // Waking here lets SpriteButton record the label colour set above, and lets FitText take the
    // font size given to Label as its full size.
    o.SetActive(true);
    return {button, &label};
}

ScreenCover FullScreen(GameObject& canvas, const std::string& name, Engine::Color color) {
    GameObject* o = GameObject::Create(name, &canvas);
    o->transform().rect.anchorMin = {0, 0};
    o->transform().rect.anchorMax = {1, 1};
    // With the anchors at opposite corners, a zero delta means exactly the parent's size, whatever
    // the resolution.
    o->transform().rect.sizeDelta = {0, 0};
    ScreenCover cover;
    cover.object = o;
    cover.group = o->AddComponent<Engine::CanvasGroup>();
    cover.image = o->AddComponent<Engine::UIImage>();
    cover.image->color = color;
    return cover;
}

Engine::UIText& ScreenLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                            Vec2 size, float fontSize, Engine::TextAlignment alignment) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().rect.anchorMin = anchor;
    // Both anchors at one point leave nothing to stretch, so sizeDelta is the label's full size.
    o->transform().rect.anchorMax = anchor;
    o->transform().rect.sizeDelta = size;
    auto* label = o->AddComponent<Engine::UIText>();
    // Pointer hits pass through the text to whatever lies beneath it.
    label->raycastTarget = false;
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetText(text);
    return *label;
}

BW::InputReactionConfig& FocusRing(GameObject& host, const std::vector<SpriteButton*>& ring,
                                   SpriteButton* cancel, float delay) {
    auto* context = host.AddComponent<BW::InputReactionConfig>();
    context->WhenBecomesCurrentType = BW::InputReactionConfig::WhenBecomesCurrent::ON_ENABLE;
    context->DelayInBecomingCurrent = delay;
    context->CircleFocused = true;
    context->UpDownForTabbing = true;
    bool first = true;
    for (SpriteButton* b : ring) {
        BW::EventsReaction& r = context->AddReaction();
        r.FiringEvent = BW::InputTypeEvent::FIRE;
        r.BelongsToRoll = true;
        r.ExcludeFromRollIfDisabled = true;
        // True for the first button of the ring alone; the order of the vector is also the order
        // in which the reactions are added.
        r.FocusOnThis = first;
        r.LaunchedSpriteButton = b;
        first = false;
    }
    // The cancel button gets a reaction of its own, not marked as part of the roll, so it may also
    // appear in the ring without a conflict between the two entries.
    if (cancel) {
        BW::EventsReaction& r = context->AddReaction();
        r.FiringEvent = BW::InputTypeEvent::CANCEL;
        r.LaunchedSpriteButton = cancel;
    }
    return *context;
}

} // namespace SF::Layout
