/*
 * Computes canvas scale, inherited group settings and the screen rectangles of UI objects.
 * Rectangles come from a recursion up the parents: a root canvas yields a frame covering the
 * screen, and each object below places its own frame inside its parent's. Nothing is cached, so a
 * query always reflects the current transforms and screen size, at the cost of walking the
 * ancestors each time. Group settings are likewise gathered by walking upwards from the object.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace Engine {

// ---- Canvas ----

float Canvas::scaleFactor() const {
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

// On a 1920x1080 screen with factor 1.5 this gives 1280x720 units. A factor of zero or less counts
// as 1, which avoids dividing by zero.
Vec2 Canvas::size() const {
    const float k = scaleFactor();
    return Screen::Size() * (k > 0 ? 1.0f / k : 1.0f);
}

// The walk goes on to the top, and each canvas found replaces the last, so the outermost one
// remains.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    // Sizes of zero or less have no usable logarithm or ratio, so they fall back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const double logW = std::log2(static_cast<double>(screen.x) / referenceResolution.x);
    const double logH = std::log2(static_cast<double>(screen.y) / referenceResolution.y);
    // With reference 1920x1080, screen 3840x1080 and match 0.5, the logs are 1 and 0, the blend is
    // 0.5 and the factor is about 1.41.
    return static_cast<float>(std::exp2(logW + (logH - logW) * m));
}

float CanvasScaler::scaleFactor() const {
    return ComputeScaleFactor(Screen::Size());
}

// ---- CanvasGroup ----

namespace {
// Visits enabled groups from the object upwards until f returns false or a group ignores its
// parents. A disabled group is skipped entirely, its ignoreParentGroups included.
template <class F> void ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!f(*g)) return;
        if (g->ignoreParentGroups) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool ok = true;
    // The assignment is intended: its value is both the answer and the signal to go on, so the
    // first non-interactable group ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

// ---- rectangles ----

namespace UI {
namespace {

// How an object's own units map to screen pixels: pixel = origin + scale * local, local measured
// from the pivot; `rect` is the rectangle in local units.
struct Frame {
    Vec2 origin{};
    Vec2 scale{1, 1};
    Rect rect{};
};

// The origin is the screen centre. At 1920x1080 with k = 2 it is (960, 540), and the rectangle
// runs from (-480, -270) with size 960x540.
Frame ScreenFrame(float k) {
    const Vec2 s = Screen::Size();
    const Vec2 size = s * (k > 0 ? 1.0f / k : 1.0f);
    return {s * 0.5f, {k, k}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

Frame FrameOf(const GameObject& o) {
    // Only a canvas with no canvas above it takes the screen frame and ignores its own transform.
    // A nested one is laid out like any other object.
    if (auto* canvas = o.GetComponent<Canvas>()) {
        bool nested = false;
        for (GameObject* p = o.Parent(); p && !nested; p = p->Parent())
            nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) return ScreenFrame(canvas->scaleFactor());
    }
    const Frame parent = o.Parent() ? FrameOf(*o.Parent()) : ScreenFrame(1.0f);
    const RectLayout& r = o.transform().rect;
    const Vec2 a0{parent.rect.x + parent.rect.width * r.anchorMin.x,
                  parent.rect.y + parent.rect.height * r.anchorMin.y};
    const Vec2 a1{parent.rect.x + parent.rect.width * r.anchorMax.x,
                  parent.rect.y + parent.rect.height * r.anchorMax.y};
    // sizeDelta adds to the span between the anchors. Anchors 0 and 1 across a parent 800 wide
    // with a delta of -20 give 780; equal anchors make the delta the whole size.
    const Vec2 size{a1.x - a0.x + r.sizeDelta.x, a1.y - a0.y + r.sizeDelta.y};
    const Vec3& lp = o.transform().localPosition;
    // The pivot's place between the anchors, in the parent's units. In a parent spanning -400 to
    // 400, both anchors at 1 and an anchored x of -10 give 390.
    const Vec2 pivotInParent{a0.x + (a1.x - a0.x) * r.pivot.x + r.anchoredPosition.x + lp.x,
                             a0.y + (a1.y - a0.y) * r.pivot.y + r.anchoredPosition.y + lp.y};
    const Vec3& ls = o.transform().localScale;
    Frame f;
    // The position uses the parent's scale alone. The object's own scale enters only f.scale, so
    // scaling leaves the pivot where it is.
    f.origin = {parent.origin.x + parent.scale.x * pivotInParent.x,
                parent.origin.y + parent.scale.y * pivotInParent.y};
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    f.rect = {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
    return f;
}

} // namespace

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

std::array<Vec3, 4> GetWorldCorners(const GameObject& object) {
    const Frame f = FrameOf(object);
    auto at = [&](float x, float y) {
        return Vec3{f.origin.x + f.scale.x * x, f.origin.y + f.scale.y * y, 0};
    };
    const Rect& r = f.rect;
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect ScreenRect(const GameObject& object) {
    const auto c = GetWorldCorners(object);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A negative scale swaps corners, so the box takes the minimum and maximum instead of trusting
    // their order.
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectSize(const GameObject& object) {
    const Rect r = FrameOf(object).rect;
    return {r.width, r.height};
}

Rect LocalRect(const GameObject& object) {
    return FrameOf(object).rect;
}

} // namespace UI
} // namespace Engine
