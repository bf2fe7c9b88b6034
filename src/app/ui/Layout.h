// Small builders for the screens the game lays out in code: a scene's camera and canvas, world
// groups, cards, labels and sprite buttons, and screen-space covers. Positions are in world units
// under an orthographic camera 10.8 units tall, so one unit is 100 px of the 1920 x 1080 layout
// and (0, 0) is the middle of the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/input/InputCollectRaise.h"

namespace SF::Layout {

inline constexpr float kCameraSize = 5.4f; // half the view height in world units
inline constexpr Engine::Vec2 kReference{1920, 1080};

// Sorting orders of the layers every scene shares; scene content sits below kPanel.
inline constexpr int kContent = 0;
inline constexpr int kPanel = 100;      // settings screen, title confirmations
inline constexpr int kPicker = 200;     // language picker, control map
inline constexpr int kCoverCanvas = 50; // screen-space covers draw after every world sprite

// A label with the UI string key it is translated from. Labels are always rewritten from their
// key, never from their current text: after a language change the current text is no key any more.
struct KeyedLabel {
    Engine::Ref<Engine::WorldText> label;
    std::string key;
};

// The scene's main camera at (0, 0, -10), tagged "MainCamera".
Engine::Camera& MakeCamera(Engine::Color background = Engine::Color::Black());

// The scene's event system (pointer dispatch, selection); one per scene.
void MakeEventSystem();

// A screen-space canvas scaled from the 1920 x 1080 layout.
Engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder);

// A plain object at `position` under `parent` (null: a root object).
Engine::GameObject& Group(Engine::GameObject* parent, const std::string& name, Engine::Vec2 position = {});

// A flat coloured rectangle (sliced sprite, no image: back ends draw a plain card).
Engine::SpriteRenderer& Card(Engine::GameObject& parent, const std::string& name, Engine::Vec2 position,
                             Engine::Vec2 size, Engine::Color color, int sortingOrder);

// A world label; `width` > 0 wraps the text at that width.
Engine::WorldText& Label(Engine::GameObject& parent, const std::string& name, const std::string& text,
                         Engine::Vec2 position, float fontSize, float width = 0,
                         Engine::TextAlignment alignment = Engine::TextAlignment::Center,
                         int sortingOrder = 1);

// A sprite button with a card, a collider, a centred label child named name + "Text" and a
// selection marker child named name + "Marker". Created active, so it is set up at once.
struct ButtonParts {
    SpriteButton* button = nullptr;
    Engine::WorldText* label = nullptr;
};
ButtonParts Button(Engine::GameObject& parent, const std::string& name, const std::string& text,
                   Engine::Vec2 position, Engine::Vec2 size, std::function<void()> onClick,
                   int sortingOrder = 2);

// A full-screen image on a canvas (stretched to its corners), with a canvas group for its alpha.
struct ScreenCover {
    Engine::GameObject* object = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::UIImage* image = nullptr;
};
ScreenCover FullScreen(Engine::GameObject& canvas, const std::string& name, Engine::Color color);

// A screen-space label: `anchorMin`/`anchorMax` in 0..1 of the parent, `size` in layout pixels.
Engine::UIText& ScreenLabel(Engine::GameObject& parent, const std::string& name, const std::string& text,
                            Engine::Vec2 anchor, Engine::Vec2 size, float fontSize,
                            Engine::TextAlignment alignment = Engine::TextAlignment::Center);

// An input context on `host`, current whenever `host` is enabled (after `delay` seconds): a focus
// ring over `ring` (up and down, left and right; disabled buttons skipped; the first focused
// first) and CANCEL on `cancel` when given. `host` must be inactive when this is called (it is
// enabled later): a context added to an active object has missed its becoming current.
BW::InputReactionConfig& FocusRing(Engine::GameObject& host, const std::vector<SpriteButton*>& ring,
                                   SpriteButton* cancel, float delay = 0.1f);

} // namespace SF::Layout
