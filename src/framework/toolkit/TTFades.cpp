/*
 * Runs alpha fades, slides and recolouring as engine tweens and delayed calls. The FadeIn and
 * FadeOut overloads only fill a FadeConfiguration; FadeInOut then picks the target and starts the
 * fade-in, or passes an OUT request to FadeOutAndMove. The request is moved into a shared constant
 * copy that the closures capture, so it lives until the last of them is dropped. An IN_OUT request
 * comes back to FadeOutAndMove through a delayed call. DOColorTree stands apart, with its own id
 * and its own way of reporting once.
 */
#include "framework/toolkit/TTFades.h"

#include <algorithm>

#include "engine/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "framework/toolkit/TTStrings.h"

namespace BW::TT {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using FadeType = FadeConfiguration::FadeType;

namespace {

using Shared = std::shared_ptr<const FadeConfiguration>;

// Alpha tweens on a colour field reached through a handle; a gone target drops the tween.
template <class C> Engine::Tween FadeColorAlpha(C* component, Color& (*field)(C&), float to, float duration) {
    // Both closures look the component up again at each use, since it can be destroyed while the
    // tween runs. The getter's 0 is just a fallback for that case.
    Ref<C> ref = component;
    auto getter = [ref, field]() -> float {
        C* c = ref.Get();
        return c ? field(*c).a : 0.0f;
    };
    auto setter = [ref, field](float a) {
        if (C* c = ref.Get()) field(*c).a = a;
    };
    return Engine::Tweens().To(getter, setter, to, duration).SetTarget(component->InstanceId());
}

// These accessors are the field argument of FadeColorAlpha and ColorTo, which lets one template
// serve several component types. They must return references, because the setters write through
// them.
Color& SpriteColor(Engine::SpriteRenderer& s) {
    return s.color;
}
Color& WorldTextColor(Engine::WorldText& t) {
    return t.color;
}
Color& UITextColor(Engine::UIText& t) {
    return t.color;
}
Color& ImageColor(Engine::UIImage& i) {
    return i.color;
}

// A canvas group has a plain alpha and no colour, so it can't go through FadeColorAlpha.
Engine::Tween FadeGroupAlpha(Engine::CanvasGroup* group, float to, float duration) {
    Ref<Engine::CanvasGroup> ref = group;
    return Engine::Tweens()
        .To([ref] { return ref ? ref->alpha : 0.0f; },
            [ref](float a) {
                if (ref) ref->alpha = a;
            },
            to, duration)
        .SetTarget(group->InstanceId());
}

// The target is an absolute local position, not an offset; callers add or subtract the offset
// first. A curve, when given, takes the place of the ease.
Engine::Tween SlideGroup(Engine::CanvasGroup* group, Engine::Vec3 to, float duration, Engine::Ease ease,
                         const std::shared_ptr<const Engine::EaseCurve>& curve) {
    Ref<Engine::CanvasGroup> ref = group;
    Engine::Tween t = Engine::Tweens()
                          .To([ref] { return ref ? ref->transform().localPosition : Engine::Vec3{}; },
                              [ref](Engine::Vec3 p) {
                                  if (ref) ref->transform().localPosition = p;
                              },
                              to, duration)
                          .SetTarget(group->InstanceId());
    if (curve)
        t.SetEase(curve);
    else
        t.SetEase(ease);
    return t;
}

template <class T> std::vector<T*> TreeComponents(GameObject& tree, bool includeInactive) {
    return tree.GetComponentsInChildren<T>(includeInactive);
}

// Calls made with the default empty id don't carry the fade's TweendId. That is the case for the
// completion callbacks of trees, while the wait before a fade-out does carry it.
void RunLater(float seconds, std::function<void()> call, const std::string& id = {}) {
    Engine::Tweens().DelayedCall(seconds, std::move(call), id);
}

void RunCallback(const Shared& fc) {
    if (fc->Callback) fc->Callback();
}

// After a single target's fade-in: hold and fade out (IN_OUT) or report (IN).
void AfterSingleFadeIn(const Shared& fc) {
    // For IN_OUT the callback is not run here: it travels on inside the request, and the fade-out
    // runs it at its end. So it reports once, after the whole cycle.
    if (fc->Type == FadeType::IN_OUT)
        RunLater(
            fc->TimeBeforeFadeOut, [fc] { FadeOutAndMove(*fc); }, fc->TweendId);
    else
        RunCallback(fc);
}

// Each sprite and text has a tween of its own and none of them reports, so what follows is timed
// by delayed calls. With a fade-in of 1 and a wait of 2, the fade-out starts at 2 and leaves 1
// second at full value.
void FadeTreeIn(GameObject& tree, const Shared& fc) {
    for (auto* sprite : TreeComponents<Engine::SpriteRenderer>(tree, fc->FadeInDisabledObjects)) {
        // Alpha goes to 0 before the object is activated, so it can't show at its old alpha first.
        // Only objects that carry a sprite or world text are activated; the root is not, unless it
        // has one itself.
        sprite->color.a = 0;
        sprite->gameObject().SetActive(true);
        FadeColorAlpha(sprite, &SpriteColor, fc->FadeToValue, fc->FadeInDuration).SetId(fc->TweendId);
    }
    for (auto* text : TreeComponents<Engine::WorldText>(tree, fc->FadeInDisabledObjects)) {
        text->color.a = 0;
        text->gameObject().SetActive(true);
        FadeColorAlpha(text, &WorldTextColor, fc->FadeToValue, fc->FadeInDuration).SetId(fc->TweendId);
    }
    // The hold counts from the start of the fade-in here, unlike the single targets.
    if (fc->Type == FadeType::IN_OUT)
        RunLater(
            fc->TimeBeforeFadeOut, [fc] { FadeOutAndMove(*fc); }, fc->TweendId);
    else if (fc->Callback)
        RunLater(fc->FadeInDuration, [fc] { RunCallback(fc); });
}

// The wait starts from the completion: with a fade-in of 1 and a wait of 2, the fade-out starts at
// 3.
void FadeTextIn(Engine::UIText* text, const Shared& fc) {
    text->color.a = 0;
    text->gameObject().SetActive(true);
    // No id on this one: only a kill of everything stops it.
    FadeColorAlpha(text, &UITextColor, fc->FadeToValue, fc->FadeInDuration).OnComplete([fc] {
        AfterSingleFadeIn(fc);
    });
}

void FadeImageIn(Engine::UIImage* image, const Shared& fc) {
    image->color.a = 0;
    image->gameObject().SetActive(true);
    // The id lets a kill by TweendId stop this fade-in, and with it the wait that its completion
    // would start.
    FadeColorAlpha(image, &ImageColor, fc->FadeToValue, fc->FadeInDuration)
        .SetId(fc->TweendId)
        .OnComplete([fc] { AfterSingleFadeIn(fc); });
}

void FadeCanvasIn(Engine::CanvasGroup* group, const Shared& fc) {
    group->alpha = 0;
    group->gameObject().SetActive(true);
    if (fc->DeltaMovingIn) {
        Engine::Vec3& position = group->transform().localPosition;
        // A copy is needed, because position is a reference into the transform and the next line
        // overwrites it.
        const Engine::Vec3 home = position;
        // With home at x 100 and an offset of 30, the group jumps to 70 and slides back to 100.
        position = home - *fc->DeltaMovingIn;
        SlideGroup(group, home, fc->FadeInDuration, fc->MovingInEase, fc->MovingInEaseCurve)
            .SetId(fc->TweendId);
    }
    // Only the alpha tween reports. The slide has the same duration but no completion, so the
    // follow-up is not run twice.
    FadeGroupAlpha(group, fc->FadeToValue, fc->FadeInDuration).SetId(fc->TweendId).OnComplete([fc] {
        AfterSingleFadeIn(fc);
    });
}

// Deactivates the faded object, then reports.
std::function<void()> EndSingleFadeOut(Ref<GameObject> object, const Shared& fc) {
    // The object is deactivated before the callback, so a callback that shows it again is not
    // undone. The handle is tested because the object may be gone by then; the callback runs
    // either way.
    return [object, fc] {
        if (object) object->SetActive(false);
        RunCallback(fc);
    };
}

} // namespace

void FadeOutAndMove(FadeConfiguration request) {
    // Done here as well as in FadeInOut, because this function can be called directly. On a
    // request that already has an id it changes nothing.
    if (IsNullOrWhitespace(request.TweendId)) request.TweendId = DEFAULT_TWEEN_ID;
    const Shared fc = std::make_shared<const FadeConfiguration>(std::move(request));
    // The targets are tested in the same order as in FadeInOut, so an IN_OUT request fades out
    // what it faded in. They are looked up anew: if the only target was destroyed during the wait,
    // no branch is taken and the callback does not run.
    if (GameObject* tree = fc->TreeOfSpritesAndText.Get()) {
        // FadeInDisabledObjects decides here too whether inactive sprites and texts take part,
        // despite its name.
        for (auto* sprite : TreeComponents<Engine::SpriteRenderer>(*tree, fc->FadeInDisabledObjects))
            FadeColorAlpha(sprite, &SpriteColor, 0, fc->FadeOutDuration).SetId(fc->TweendId);
        for (auto* text : TreeComponents<Engine::WorldText>(*tree, fc->FadeInDisabledObjects))
            FadeColorAlpha(text, &WorldTextColor, 0, fc->FadeOutDuration).SetId(fc->TweendId);
        // One timed call stands for the whole tree. It also runs when the tree holds no sprites or
        // texts.
        if (fc->Callback) RunLater(fc->FadeOutDuration, [fc] { RunCallback(fc); });
        return;
    }
    if (Engine::UIText* text = fc->Text.Get()) {
        FadeColorAlpha(text, &UITextColor, 0, fc->FadeOutDuration)
            .SetId(fc->TweendId)
            .OnComplete(EndSingleFadeOut(&text->gameObject(), fc));
        return;
    }
    if (Engine::UIImage* image = fc->ImageUI.Get()) {
        FadeColorAlpha(image, &ImageColor, 0, fc->FadeOutDuration)
            .SetId(fc->TweendId)
            .OnComplete(EndSingleFadeOut(&image->gameObject(), fc));
        return;
    }
    if (Engine::CanvasGroup* group = fc->Canvas.Get()) {
        FadeGroupAlpha(group, 0, fc->FadeOutDuration)
            .SetId(fc->TweendId)
            .OnComplete(EndSingleFadeOut(&group->gameObject(), fc));
        // The slide starts from wherever the group is now: at y 100 with an offset of -50 it ends
        // at 50. It stays there after the fade, and a later slide-in takes that position as its
        // home.
        if (fc->DeltaMovingOut)
            SlideGroup(group, group->transform().localPosition + *fc->DeltaMovingOut, fc->FadeOutDuration,
                       fc->MovingOutEase, fc->MovingOutEaseCurve)
                .SetId(fc->TweendId);
    }
}

void FadeInOut(FadeConfiguration request) {
    if (IsNullOrWhitespace(request.TweendId)) request.TweendId = DEFAULT_TWEEN_ID;
    // OUT leaves here, so the fade-in helpers below only meet IN and IN_OUT.
    if (request.Type == FadeType::OUT) {
        FadeOutAndMove(std::move(request));
        return;
    }
    const Shared fc = std::make_shared<const FadeConfiguration>(std::move(request));
    if (GameObject* tree = fc->TreeOfSpritesAndText.Get())
        FadeTreeIn(*tree, fc);
    else if (Engine::UIText* text = fc->Text.Get())
        FadeTextIn(text, fc);
    else if (Engine::UIImage* image = fc->ImageUI.Get())
        FadeImageIn(image, fc);
    else if (Engine::CanvasGroup* group = fc->Canvas.Get())
        FadeCanvasIn(group, fc);
}

namespace {
// Common part of the four FadeIn overloads, which then set just their target. The wait and the
// fade-out duration are stored for IN as well, where nothing reads them.
FadeConfiguration FadeInRequest(bool alsoFadeOut, float fadeInDuration, float timeBeforeFadeOut,
                                float fadeOutDuration, float fadeToValue, std::function<void()> callback,
                                std::string tweenId) {
    FadeConfiguration fc(alsoFadeOut ? FadeType::IN_OUT : FadeType::IN);
    fc.FadeInDuration = fadeInDuration;
    fc.TimeBeforeFadeOut = timeBeforeFadeOut;
    fc.FadeOutDuration = fadeOutDuration;
    fc.FadeToValue = fadeToValue;
    fc.Callback = std::move(callback);
    fc.TweendId = std::move(tweenId);
    return fc;
}
} // namespace

void FadeIn(GameObject* tree, float fadeInDuration, bool alsoFadeOut, float timeBeforeFadeOut,
            float fadeOutDuration, float fadeToValue, std::function<void()> callback, std::string tweenId) {
    FadeConfiguration fc = FadeInRequest(alsoFadeOut, fadeInDuration, timeBeforeFadeOut, fadeOutDuration,
                                         fadeToValue, std::move(callback), std::move(tweenId));
    // A null tree leaves the request without a target, so nothing fades and the callback is not
    // run.
    fc.TreeOfSpritesAndText = tree;
    FadeInOut(std::move(fc));
}

void FadeIn(Engine::UIImage* image, float fadeInDuration, bool alsoFadeOut, float timeBeforeFadeOut,
            float fadeOutDuration, float fadeToValue, std::function<void()> callback, std::string tweenId) {
    FadeConfiguration fc = FadeInRequest(alsoFadeOut, fadeInDuration, timeBeforeFadeOut, fadeOutDuration,
                                         fadeToValue, std::move(callback), std::move(tweenId));
    fc.ImageUI = image;
    FadeInOut(std::move(fc));
}

// As the text's fade-in tween carries no id, tweenId marks only the wait and the fade-out.
void FadeIn(Engine::UIText* text, float fadeInDuration, bool alsoFadeOut, float timeBeforeFadeOut,
            float fadeOutDuration, float fadeToValue, std::function<void()> callback, std::string tweenId) {
    FadeConfiguration fc = FadeInRequest(alsoFadeOut, fadeInDuration, timeBeforeFadeOut, fadeOutDuration,
                                         fadeToValue, std::move(callback), std::move(tweenId));
    fc.Text = text;
    FadeInOut(std::move(fc));
}

void FadeIn(Engine::CanvasGroup* canvas, float fadeInDuration, bool alsoFadeOut, float timeBeforeFadeOut,
            float fadeOutDuration, float fadeToValue, std::function<void()> callback, std::string tweenId) {
    FadeConfiguration fc = FadeInRequest(alsoFadeOut, fadeInDuration, timeBeforeFadeOut, fadeOutDuration,
                                         fadeToValue, std::move(callback), std::move(tweenId));
    fc.Canvas = canvas;
    FadeInOut(std::move(fc));
}

// The 2 and 0.5 are placeholders needed to reach the later parameters; with alsoFadeOut false they
// have no effect.
void FadeInCallback(GameObject* tree, float fadeInDuration, std::function<void()> callback,
                    std::string tweenId) {
    FadeIn(tree, fadeInDuration, false, 2, 0.5f, 1, std::move(callback), std::move(tweenId));
}

void FadeInCallback(Engine::CanvasGroup* canvas, float fadeInDuration, std::function<void()> callback,
                    std::string tweenId) {
    FadeIn(canvas, fadeInDuration, false, 2, 0.5f, 1, std::move(callback), std::move(tweenId));
}

// No id can be given, so this fade runs under DEFAULT_TWEEN_ID and is stopped by any kill of that
// shared id. Inactive objects are left out, since FadeInDisabledObjects keeps its default.
void FadeOut(GameObject* tree, float fadeOutDuration, std::function<void()> callback) {
    FadeConfiguration fc(FadeType::OUT);
    fc.TreeOfSpritesAndText = tree;
    fc.FadeOutDuration = fadeOutDuration;
    fc.Callback = std::move(callback);
    FadeInOut(std::move(fc));
}

void FadeOut(Engine::CanvasGroup* canvas, float fadeOutDuration, std::function<void()> callback) {
    FadeConfiguration fc(FadeType::OUT);
    fc.Canvas = canvas;
    fc.FadeOutDuration = fadeOutDuration;
    fc.Callback = std::move(callback);
    FadeInOut(std::move(fc));
}

// ---- colour tree ----

namespace {
// A linear search by pointer, repeated for each text and sprite, so a long list makes large trees
// slower to recolour.
bool Listed(const std::vector<GameObject*>& list, const GameObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Unlike FadeColorAlpha this tweens the whole colour, so the alpha of the target colour is applied
// too.
template <class C> Engine::Tween ColorTo(C* component, Color& (*field)(C&), Color to, float duration) {
    Ref<C> ref = component;
    return Engine::Tweens()
        .To([ref, field] { return ref ? field(*ref.Get()) : Color{}; },
            [ref, field](Color c) {
                if (ref) field(*ref.Get()) = c;
            },
            to, duration)
        .SetTarget(component->InstanceId());
}

bool IsActive(const Engine::Component& c) {
    return c.isActiveAndEnabled();
}
} // namespace

void DOColorTree(GameObject* root, Color color, Color colorForTexts, float duration,
                 const std::vector<GameObject*>& doNotRecolor, std::function<void()> callback,
                 Engine::Ease ease) {
    if (!root) return;
    const std::string id = root->name() + "_DOCOLOR";
    // By name: two roots with the same name cancel each other, as they always have.
    Engine::Tweens().Kill(id);
    // The sprite tweens share this flag. With three child sprites, the first to finish runs the
    // callback and the other two return early.
    auto taken = std::make_shared<bool>(false);
    auto once = [taken, callback] {
        // The flag is set before the callback is called, so a completion arriving during the
        // callback can't run it again.
        if (*taken) return;
        *taken = true;
        if (callback) callback();
    };
    // Listing the root spares only its own sprite; the children are still visited. When the root's
    // sprite is recoloured, the flag is set at once and the children's completions do nothing.
    if (auto* own = root->GetComponent<Engine::SpriteRenderer>(); own && !Listed(doNotRecolor, root)) {
        *taken = true; // the root's tween owns the callback
        ColorTo(own, &SpriteColor, color, duration).SetEase(ease).SetId(id).OnComplete([callback] {
            if (callback) callback();
        });
    }
    for (GameObject* child : root->Children()) {
        if (child->IsDestroyed() || Listed(doNotRecolor, child)) continue;
        for (Engine::Text* text : child->GetComponentsInChildren<Engine::Text>(false)) {
            auto& component = text->component();
            // The search leaves out inactive objects, and this test also drops disabled components
            // on active ones.
            if (!IsActive(component) || Listed(doNotRecolor, &component.gameObject())) continue;
            // The handle is made from the component behind the text, and the raw text pointer is
            // used only while that handle is alive.
            Ref<Engine::Component> ref = &component;
            Engine::Tweens()
                .To([ref, text] { return ref ? text->color : Color{}; },
                    [ref, text](Color c) {
                        if (ref) text->color = c;
                    },
                    colorForTexts, duration)
                .SetTarget(component.InstanceId())
                .SetEase(ease)
                .SetId(id);
        }
        for (auto* sprite : child->GetComponentsInChildren<Engine::SpriteRenderer>(false)) {
            // The list is matched against the sprite's own object. A listed object deeper than a
            // direct child is therefore skipped alone, and its descendants are still recoloured.
            if (!IsActive(*sprite) || Listed(doNotRecolor, &sprite->gameObject())) continue;
            ColorTo(sprite, &SpriteColor, color, duration).SetEase(ease).SetId(id).OnComplete(once);
        }
    }
}

} // namespace BW::TT
