// Scenes built from the engine's models for the window tests and the frame benchmark: a title
// screen (background, panel, labels, buttons) and a busy rink (a grid of sprites with names,
// world texts, a followed skater under a virtual camera, particles, a highlight, a score line).
// The game's own screens replace them later; these exercise every model the back end draws.
#pragma once

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace SdlScenes {

using namespace Engine;

// The title scene hands this colour to its camera, which clears the picture with it.
inline constexpr Color kTitleBackground{0.08f, 0.09f, 0.14f, 1};
// These names must match the ones BuildTitle gives its labels, so a label renamed there has to be
// renamed here too.
inline constexpr const char* kTitleLabels[] = {"TitleLabel", "PromptLabel", "NewGameLabel", "ContinueLabel"};

// FIRE on the title goes to the rink.
class TitleController : public Component {
  protected:
    // The scene is loaded by name, so Register has to run before the title is used.
    void Update() override {
        if (TheInput().ButtonDown(InputAction::FIRE)) Scenes::LoadScene("Rink");
    }
};

// The followed skater circles the rink; the camera's brain keeps it in the middle.
class Circler : public Component {
  public:
    float radius = 3;

  protected:
    // The angle grows by one radian per second whatever the frame rate, so a lap takes about 6.3
    // seconds. The whole position is rewritten on each update, so a place set from outside does
    // not last.
    void Update() override {
        angle_ += Time::deltaTime();
        transform().localPosition = {radius * std::cos(angle_), radius * std::sin(angle_), 0};
    }

  private:
    float angle_ = 0;
};

// The camera stands at z = -10 because the scenes lay out their sprites at z = 0. The object is
// returned so that the rink can add its camera brain.
inline GameObject* MainCamera(Color background) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 0, -10};
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = background;
    return cam;
}

// The scaler makes positions and sizes count in units of a 1920 by 1080 screen, with width and
// height weighted equally when the window has another shape.
inline GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* canvas = GameObject::Create(name);
    canvas->AddComponent<Canvas>()->sortingOrder = order;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

inline GameObject* Rectangle(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().rect.anchoredPosition = position;
    o->transform().rect.sizeDelta = size;
    return o;
}

// Labels do not take the pointer. On a menu button the label covers nearly the whole surface and
// would otherwise catch the clicks meant for the button.
inline UIText* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position,
                     Vec2 size, float fontSize, Color color = Color::White()) {
    auto* label = Rectangle(parent, name, position, size)->AddComponent<UIText>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAlignment::Center);
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// The label is a child with its own name, so it can be found apart from the button. No click
// action is attached here; a caller can do that through the returned pointer.
inline Button* MenuButton(GameObject* parent, const std::string& name, const std::string& labelName,
                          const std::string& text, Vec2 position) {
    GameObject* o = Rectangle(parent, name, position, {520, 110});
    o->AddComponent<UIImage>()->color = {0.22f, 0.25f, 0.36f, 1};
    auto* button = o->AddComponent<Button>();
    Label(o, labelName, text, {0, 0}, {500, 100}, 52);
    return button;
}

inline void BuildTitle() {
    MainCamera(kTitleBackground);
    GameObject* background = GameObject::Create("Backdrop");
    auto* backdrop = background->AddComponent<SpriteRenderer>();
    backdrop->sprite = "Title/Backdrop"; // no file: drawn as a card
    backdrop->drawMode = SpriteDrawMode::Sliced;
    backdrop->size = {15, 8};
    backdrop->color = {0.5f, 0.5f, 0.6f, 1};

    // The panel is 760 high around y = -40, so it reaches from -420 to 340 and the title label
    // overlaps its upper edge. The buttons are 110 high and 150 apart, which leaves a gap of 40.
    GameObject* canvas = MakeCanvas("TitleCanvas", 0);
    auto* panel = Rectangle(canvas, "Panel", {0, -40}, {900, 760})->AddComponent<UIImage>();
    panel->color = {0.05f, 0.05f, 0.08f, 0.85f};
    panel->raycastTarget = false;
    Label(canvas, "TitleLabel", "<b>SKATEFABLE</b>", {0, 360}, {1400, 200}, 150, {1, 0.85f, 0.3f, 1});
    Label(canvas, "PromptLabel", "Press <color=#7FD0FF>FIRE</color> to start", {0, 190}, {1200, 90}, 56);
    MenuButton(canvas, "NewGameButton", "NewGameLabel", "New Game", {0, -10});
    MenuButton(canvas, "ContinueButton", "ContinueLabel", "Continue", {0, -160});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("Title")->AddComponent<TitleController>();
}

// With no skaters the grid is empty, but the star, the camera and the score line are still built.
inline void BuildRink(int skaters, float blackAndWhite) {
    GameObject* cam = MainCamera({0.12f, 0.14f, 0.12f, 1});
    auto* brain = cam->AddComponent<CameraBrain>();
    // Without a blend time the camera goes to the follow shot at once and does not glide there
    // from its starting place.
    brain->defaultBlend = 0;

    GameObject* floor = GameObject::Create("Floor");
    auto* floorSprite = floor->AddComponent<SpriteRenderer>();
    floorSprite->sprite = "Rink/Floor";
    floorSprite->drawMode = SpriteDrawMode::Tiled;
    floorSprite->size = {24, 14};
    // The sorting orders stack the rink: floor at -10, skaters from 0 to 2, names at 5 and the
    // star at 10.
    floorSprite->sortingOrder = -10;

    const int columns = 12;
    for (int i = 0; i < skaters; ++i) {
        GameObject* s = GameObject::Create("Skater " + std::to_string(i + 1));
        // Twelve skaters fill a row before the next one starts above it. Skater index 13 is in
        // column 1 of row 1, at x = -6.95 and y = -3.
        s->transform().localPosition = {-8.5f + 1.55f * static_cast<float>(i % columns),
                                        -4.0f + 1.0f * static_cast<float>(i / columns), 0};
        s->transform().localScale = {0.9f, 0.8f, 1};
        // The tilt runs from -15 to 14 degrees and comes from the index, not from chance, so each
        // build gives the same picture. Index 1 gives 37 % 30 - 15 = -8.
        s->transform().localEulerAngles.z = static_cast<float>((i * 37) % 30 - 15);
        auto* sprite = s->AddComponent<SpriteRenderer>();
        sprite->sprite = (i % 2) ? "Rink/Jammer" : "Rink/Blocker";
        sprite->sortingOrder = i % 3;
        // Every fourth skater gets a name, starting with "#1" and "#5", so 120 skaters carry 30
        // texts. As a child, the name tilts and scales with its skater.
        if (i % 4 == 0) {
            GameObject* tag = GameObject::Create("Name", s);
            tag->transform().localPosition = {0, -0.55f, 0};
            auto* text = tag->AddComponent<WorldText>();
            text->SetText("#" + std::to_string(i + 1));
            text->SetFontSize(0.3f);
            text->SetAlignment(TextAlignment::Center);
            text->sortingOrder = 5;
        }
    }

    GameObject* star = GameObject::Create("Star Skater");
    star->AddComponent<Circler>();
    auto* starSprite = star->AddComponent<SpriteRenderer>();
    starSprite->sprite = "Rink/Star";
    starSprite->sortingOrder = 10;
    star->AddComponent<HighlightEffect>()->glowAmount = 1;
    auto* sparks = star->AddComponent<ParticleEffect>();
    sparks->startColor = {1, 0.8f, 0.2f, 1};

    GameObject* shot = GameObject::Create("Follow Shot");
    auto* vcam = shot->AddComponent<VirtualCamera>();
    // The virtual camera follows the star, and the brain on the main camera carries that shot over
    // to the picture.
    vcam->follow = star;
    vcam->lens.orthographicSize = 5;
    shot->AddComponent<CameraNoise>()->amplitudeGain = 0.5f;

    GameObject* canvas = MakeCanvas("HudCanvas", 1);
    // The markup mixes bold, a named colour and a half-transparent mark in one line, so the text
    // drawing has to handle all three together.
    Label(canvas, "ScoreLabel", "Home <b>12</b> : <color=red>9</color> Away  <mark=#FFFF0060>Jam 3</mark>",
          {0, 480}, {1200, 90}, 54);
    // The alpha is set on the group, so it fades the label below it while the label's own colour
    // stays opaque.
    auto* group = Rectangle(canvas, "Ticker", {0, -470}, {1800, 80})->AddComponent<CanvasGroup>();
    group->alpha = 0.8f;
    Label(&group->gameObject(), "TickerLabel", "Lead jammer: <i>Star Skater</i> - power jam in progress",
          {0, 0}, {1800, 80}, 40);

    // At a weight of 0 the effect object is not created at all, so the plain rink does not carry
    // an idle effect.
    if (blackAndWhite > 0)
        GameObject::Create("Flashback")->AddComponent<BlackAndWhiteEffect>()->SetWeight(blackAndWhite);
}

// The lambda copies both values, because the scene is built later, when it is loaded, and this
// call has returned by then.
inline void Register(int skaters = 120, float blackAndWhite = 0) {
    Scenes::Register("Title", BuildTitle);
    Scenes::Register("Rink", [skaters, blackAndWhite] { BuildRink(skaters, blackAndWhite); });
}

} // namespace SdlScenes
