/*
 * Keeps a list of the enabled cameras and does the arithmetic between world, view, viewport and
 * pixel space. A world point is moved and unrolled into view space, scaled by the half view size
 * into 0..1, then stretched over the pixel rectangle; the opposite conversions undo those steps in
 * reverse order. Culling works on view-space corners, so it shares the same handling of position
 * and roll. The order of the list decides ties between cameras.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {

// Allocated once and never freed, so a camera disabled during static destruction still finds the
// list. Readers test Get() for null before they use an entry.
std::vector<Ref<Camera>>& Registry() {
    static auto* r = new std::vector<Ref<Camera>>;
    return *r;
}

// Counter-clockwise for positive angles: 90 degrees takes (1, 0) to (0, 1). The early return keeps
// unrolled points exact.
Vec2 Rotate(Vec2 p, float degrees) {
    if (degrees == 0) return p;
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

} // namespace

void Camera::OnEnable() {
    auto& r = Registry();
    // Erasing first keeps one entry per camera and moves a re-enabled one to the end, behind its
    // equals in main() and allCameras().
    std::erase(r, Ref<Camera>(this));
    r.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase(Registry(), Ref<Camera>(this));
}

// With several tagged cameras the earliest in the list wins; depth plays no part.
Camera* Camera::main() {
    for (auto& ref : Registry())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& ref : Registry())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Both edges are clamped, not origin and size, so a viewport hanging off the screen loses just
    // the part outside: x -0.25 with width 0.5 on 800 pixels gives 0 to 200. A negative width ends
    // as 0.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return (r.width > 0 && r.height > 0) ? r.width / r.height : 1.0f;
}

Vec2 Camera::HalfViewSize(float distance) const {
    float halfH = orthographicSize;
    if (!orthographic) {
        // Dividing by 360 halves the angle on its way to radians: 60 degrees at distance 10 gives
        // 10 x tan 30, about 5.77. A negative distance gives negative extents.
        const double rad = static_cast<double>(fieldOfView) * std::numbers::pi / 360.0;
        halfH = static_cast<float>(static_cast<double>(distance) * std::tan(rad));
    }
    return {halfH * aspect(), halfH};
}

Vec3 Camera::ToView(Vec3 world) const {
    const Vec3 d = world - transform().Position();
    const Vec2 r = Rotate({d.x, d.y}, -transform().WorldRotationZ());
    return {r.x, r.y, d.z};
}

// Inverse of ToView, so the order flips: roll first, then add the position.
Vec3 Camera::FromView(Vec3 view) const {
    const Vec2 r = Rotate({view.x, view.y}, transform().WorldRotationZ());
    return transform().Position() + Vec3{r.x, r.y, view.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 v = ToView(world);
    const Vec2 half = HalfViewSize(v.z);
    // A perspective point level with the camera has no view size to divide by, so it maps to the
    // centre.
    if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, v.z};
    return {v.x / (2 * half.x) + 0.5f, v.y / (2 * half.y) + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec2 half = HalfViewSize(viewport.z);
    return FromView({(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y, viewport.z});
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    if (r.width <= 0 || r.height <= 0) return {0.5f, 0.5f, screen.z};
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

bool Camera::IsVisible(const Bounds& b) const {
    Vec3 corners[8];
    const Vec3 lo = b.min(), hi = b.max();
    // The low three bits of i pick the corner: 5 (binary 101) takes hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        corners[i] = ToView({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    // Each plane as "outside when f(corner) > 0"; the box is out when all corners are out of one plane.
    const float tanHalf =
        orthographic
            ? 0.0f
            : static_cast<float>(std::tan(static_cast<double>(fieldOfView) * std::numbers::pi / 360.0));
    const float a = aspect();
    // A corner exactly on a plane gives 0 and counts as inside, which is what lets touching boxes
    // pass. A box past the meeting point of two planes can pass as well, since no single plane has
    // all its corners outside.
    auto outside = [&](auto f) {
        for (const Vec3& c : corners)
            if (f(c) <= 0) return false;
        return true;
    };
    if (outside([&](Vec3 c) { return nearClipPlane - c.z; })) return false;
    if (outside([&](Vec3 c) { return c.z - farClipPlane; })) return false;
    // Linear in z, so the perspective sides are flat planes and testing the corners is enough.
    auto halfH = [&](const Vec3& c) { return orthographic ? orthographicSize : c.z * tanHalf; };
    if (outside([&](Vec3 c) { return c.x - halfH(c) * a; })) return false;
    if (outside([&](Vec3 c) { return -c.x - halfH(c) * a; })) return false;
    if (outside([&](Vec3 c) { return c.y - halfH(c); })) return false;
    if (outside([&](Vec3 c) { return -c.y - halfH(c); })) return false;
    return true;
}

// CollectDrawList repeats these tests to reuse the bounds; change both together.
bool Camera::Renders(const Renderer& renderer) const {
    // The layer first: it is the cheapest test and the one most renderers fail (other cameras' layers).
    return RendersLayer(renderer.layer) && renderer.isActiveAndEnabled() && IsVisible(renderer.bounds());
}

bool Camera::RendersLayer(int layer) const {
    // Must precede the shift, which is undefined for a negative count.
    if (layer < 0 || layer >= Layers::kMaxLayers) return false;
    return (cullingMask >> layer) & 1u;
}

void Camera::ShowLayer(std::string_view layerName) {
    const int layer = Layers::NameToLayer(layerName);
    if (layer >= 0) cullingMask |= LayerMask{1} << layer;
}

void Camera::HideLayer(std::string_view layerName) {
    const int layer = Layers::NameToLayer(layerName);
    if (layer >= 0) cullingMask &= ~(LayerMask{1} << layer);
}

namespace Presentation {
// Cameras still enabled drop out of main() and allCameras() until their OnEnable runs again.
void ResetCameras() {
    Registry().clear();
}
} // namespace Presentation

} // namespace Engine
