// The toolkit's fades and colour tweens. Every screen shows and hides things through these: alpha
// fades of a sprite tree, a single UI text, a UI image or a canvas group, described by one request
// (FadeConfiguration), and the recolouring of a whole tree (DOColorTree) that sprite buttons use
// for their state colours. All timing goes through the engine scheduler: tweens on scaled time,
// delayed calls on unscaled time (times the tween time scale).
//
// Timing differs by target, on purpose:
//   tree        sprites and world texts only; the IN_OUT wait counts from the start of the fade-in;
//               objects stay active at alpha 0 after a fade-out
//   UI text     its fade-in tween carries no id; the wait counts from the end of the fade-in
//   UI image    as the text, but its fade-in carries the id
//   canvas      as the image, with optional slides; image, text and canvas end inactive
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace BW::TT {

inline const std::string DEFAULT_TWEEN_ID = "BW_TWEEN";

struct FadeConfiguration {
    enum class FadeType { IN = 0, OUT = 1, IN_OUT = 2 };

    explicit FadeConfiguration(FadeType type) : Type(type) {}

    FadeType Type;
    std::function<void()> Callback;
    Engine::Ref<Engine::CanvasGroup> Canvas;
    std::optional<Engine::Vec3> DeltaMovingIn;  // canvas only: slide in from position - offset
    std::optional<Engine::Vec3> DeltaMovingOut; // canvas only: slide out by the offset
    bool FadeInDisabledObjects = false;         // tree: include inactive sprites and texts
    float FadeInDuration = 0;
    float FadeOutDuration = 0.5f;
    float FadeToValue = 1;
    Engine::Ref<Engine::UIImage> ImageUI;
    Engine::Ease MovingInEase = Engine::Ease::Linear;
    std::shared_ptr<const Engine::EaseCurve> MovingInEaseCurve; // replaces MovingInEase when set
    Engine::Ease MovingOutEase = Engine::Ease::Linear;
    std::shared_ptr<const Engine::EaseCurve> MovingOutEaseCurve;
    Engine::Ref<Engine::UIText> Text;
    float TimeBeforeFadeOut = 2; // IN_OUT only
    Engine::Ref<Engine::GameObject> TreeOfSpritesAndText;
    std::string TweendId; // "BW_TWEEN" when blank
};

// Runs a request. Only one target is used: tree, then text, then image, then canvas group; a
// request without any does nothing.
void FadeInOut(FadeConfiguration fc);
// The fade-out half: for OUT requests, and after the wait of IN_OUT.
void FadeOutAndMove(FadeConfiguration fc);

void FadeIn(Engine::GameObject* tree, float fadeInDuration, bool alsoFadeOut = false,
            float timeBeforeFadeOut = 2, float fadeOutDuration = 0.5f, float fadeToValue = 1,
            std::function<void()> callback = {}, std::string tweenId = {});
void FadeIn(Engine::UIImage* image, float fadeInDuration, bool alsoFadeOut = false,
            float timeBeforeFadeOut = 2, float fadeOutDuration = 0.5f, float fadeToValue = 1,
            std::function<void()> callback = {}, std::string tweenId = {});
void FadeIn(Engine::UIText* text, float fadeInDuration, bool alsoFadeOut = false, float timeBeforeFadeOut = 2,
            float fadeOutDuration = 0.5f, float fadeToValue = 1, std::function<void()> callback = {},
            std::string tweenId = {});
void FadeIn(Engine::CanvasGroup* canvas, float fadeInDuration, bool alsoFadeOut = false,
            float timeBeforeFadeOut = 2, float fadeOutDuration = 0.5f, float fadeToValue = 1,
            std::function<void()> callback = {}, std::string tweenId = {});
void FadeInCallback(Engine::GameObject* tree, float fadeInDuration, std::function<void()> callback = {},
                    std::string tweenId = {});
void FadeInCallback(Engine::CanvasGroup* canvas, float fadeInDuration, std::function<void()> callback = {},
                    std::string tweenId = {});
void FadeOut(Engine::GameObject* tree, float fadeOutDuration = 0.5f, std::function<void()> callback = {});
void FadeOut(Engine::CanvasGroup* canvas, float fadeOutDuration = 0.5f, std::function<void()> callback = {});

// Recolours a tree: first kills (without completing) every tween with the id root name +
// "_DOCOLOR". The root's own sprite, then for each direct child not listed in doNotRecolor (a
// listed child excludes its subtree) its active texts to colorForTexts and its active sprites to
// color. The callback runs exactly once when some sprite is recoloured, and never for a tree of
// texts only; the root's own text is left alone.
void DOColorTree(Engine::GameObject* root, Engine::Color color, Engine::Color colorForTexts, float duration,
                 const std::vector<Engine::GameObject*>& doNotRecolor, std::function<void()> callback = {},
                 Engine::Ease ease = Engine::Ease::OutQuad);

} // namespace BW::TT
