/*
 * Fits cameras and canvases to the screen and moves cameras, layers and objects over time. The
 * sizing components compare aspect ratios and write a single value to the camera or canvas scaler.
 * The parallax builds its row of copies once in Start, then scrolls the camera in Update and
 * shifts the layers by the distance covered in LateUpdate. The follow camera chases a target and
 * can also be dragged, with both movements held back by the same boundary renderers. Most
 * components save their starting values in Start, and their later steps build on those.
 */
#include "framework/scene/CameraFitting.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/toolkit/RendererExtensions.h"
#include "framework/toolkit/TTScreen.h"

namespace BW {

namespace {
bool InProduction() {
    auto* root = SimpleGameManager::Root();
    return root && root->Production;
}

std::string Num(float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so 0.5625 arrives as 0.562500 and is cut back, while
    // 1.000000 loses its zeros and then the point.
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
} // namespace

// ---- CameraSizeManager -----------------------------------------------------------------

float CameraSizeManager::Scale(float a, float b) {
    // Short side over long side, so orientation does not matter: 1920 by 1080 and 1080 by 1920
    // both give 0.5625. Two zero sides give 1 instead of a division by zero.
    const float lo = std::min(a, b), hi = std::max(a, b);
    return hi > 0 ? lo / hi : 1.0f;
}

float CameraSizeManager::FittedSize(float baseSize, float zoomFactor, bool adaptToAspect,
                                    float referenceScale, float currentScale) {
    if (!adaptToAspect) return zoomFactor * baseSize;
    // A difference in either direction shrinks the size. With base size 5, zoom 1, reference
    // 0.5625 and current 0.75, the result is 5 * (1 - 0.1875) = 4.0625.
    return zoomFactor * baseSize * (1 - std::fabs(referenceScale - currentScale));
}

void CameraSizeManager::Start() {
    auto* cam = Engine::Camera::main();
    if (!cam) {
        Engine::Log::Warning("CameraSizeManager: no main camera");
        return;
    }
    // Read once, before the first SetSize overwrites it. Each later fit starts from this value, so
    // repeated calls do not compound.
    baseSize_ = cam->orthographicSize;
    referenceScale_ = Scale(ReferenceWidth, ReferenceHeight);
    SetSize();
}

void CameraSizeManager::SetSize() {
    auto* cam = Engine::Camera::main();
    if (!cam) return;
    float current = 1;
    if (AdaptToAspect) {
        current = Scale(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
        Engine::Log::Info("currentScale " + Num(current));
        Engine::Log::Info("referenceScale " + Num(referenceScale_));
    }
    cam->orthographicSize = FittedSize(baseSize_, ZoomFactor, AdaptToAspect, referenceScale_, current);
}

void CameraSizeManager::Update() {
    const float now = Engine::Time::time();
    if (now - lastTime_ > UpdateInterval) {
        lastTime_ = now;
        SetSize();
    }
}

// ---- canvases --------------------------------------------------------------------------

float CanvasAspectRatioPreserver::MatchFor(float cameraAspect, Engine::Vec2 referenceResolution) {
    // With a reference of 1920 by 1080 the limit is about 1.78: an aspect of 2 gives 1 and an
    // aspect of 1.6 gives 0. A reference height that is zero, negative or NaN gives 0 without
    // dividing.
    if (!(referenceResolution.y > 0)) return 0;
    return cameraAspect > referenceResolution.x / referenceResolution.y ? 1.0f : 0.0f;
}

void CanvasAspectRatioPreserver::Apply() {
    auto* scaler = gameObject().GetComponent<Engine::CanvasScaler>();
    auto* cam = Engine::Camera::main();
    if (!scaler || !cam) return;
    scaler->matchWidthOrHeight = MatchFor(cam->aspect(), scaler->referenceResolution);
}

void CanvasAspectRatioPreserver::Start() {
    Apply();
}

void CanvasAspectRatioPreserver::Update() {
    // In production the value set in Start stands. Elsewhere it is refreshed at the interval, and
    // an interval of 0 or less turns that off.
    if (InProduction() || !(UpdateInterval > 0)) return;
    const float now = Engine::Time::time();
    if (now - lastTime_ > UpdateInterval) {
        lastTime_ = now;
        Apply();
    }
}

void CanvasMatchWidthHeightFix::Start() {
    auto* scaler = gameObject().GetComponent<Engine::CanvasScaler>();
    if (!scaler || Engine::Screen::height() <= 0) return;
    scaler->matchWidthOrHeight =
        MatchFor(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
}

void FullImage::Awake() {
    auto* sprite = FullImageObj.Get();
    auto* node = FullImageObjTransform.Get();
    if (sprite && node) TT::FitSpriteToCamera(node->transform(), *sprite);
}

// ---- parallax --------------------------------------------------------------------------

float OrthographicParallax::DampedStep(float distance, float dt) {
    // A critically damped spring step that starts from rest, with e standing in for exp(-k). When
    // dt is half of kSmoothTime, k is 1, e is 1 / 2.715 and about 26% of the distance is covered;
    // dt 0 moves nothing.
    const float k = (2 / kSmoothTime) * dt;
    const float e = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    return distance * (1 - (1 + k) * e);
}

float OrthographicParallax::FollowShare(float cameraZ, float layerZ) {
    if (layerZ == 0) return 0; // a layer on the camera's plane counts as infinitely near
    // With the camera at z -10, a layer at z 100 follows 90% of its movement and so looks distant,
    // one at 20 follows half, and one at 10 or nearer stays put.
    return 1 - std::clamp(std::fabs(cameraZ / layerZ), 0.0f, 1.0f);
}

int OrthographicParallax::CopiesFor(float halfScreenWidth, float spriteWidth, float chokeWidth) {
    // The choke is the overlap between neighbours. For a half width of 8, a sprite 5 wide and a
    // choke of 1, the step is 4 and the result 4. A step that is not positive returns -1, which
    // Start treats as an error.
    const float step = spriteWidth - chokeWidth;
    if (!(step > 0)) return -1;
    return static_cast<int>(std::ceil(2 * halfScreenWidth / step));
}

void OrthographicParallax::Start() {
    auto* cam = gameObject().GetComponent<Engine::Camera>();
    if (!cam) {
        Engine::Log::Warning("OrthographicParallax: no camera on " + gameObject().name());
        return;
    }
    // Projects the screen's far corner into the world. Its x later serves as half the view's
    // width, which relies on the camera starting at world x 0.
    const Engine::Vec3 corner = cam->ScreenToWorldPoint({static_cast<float>(Engine::Screen::width()),
                                                         static_cast<float>(Engine::Screen::height()),
                                                         std::fabs(transform().Position().z)});
    screenBounds_ = {corner.x, corner.y};
    for (auto& ref : levels) {
        auto* layer = ref.Get();
        if (!layer) continue;
        auto* sprite = layer->GetComponent<Engine::SpriteRenderer>();
        if (!sprite) continue;
        const float w = sprite->bounds().size.x;
        const int n = CopiesFor(screenBounds_.x, w, choke);
        if (n < 0) {
            // A choke as wide as the sprite would need endless copies.
            Engine::Log::Error("OrthographicParallax: layer " + layer->name() +
                               " is no wider than its choke");
            continue;
        }
        const Engine::Vec3 at = layer->transform().Position();
        // The bound is inclusive, so n + 1 copies are made, running right from world x 0. They are
        // children of the layer, which lets LateUpdate move them all by moving the layer.
        for (int i = 0; i <= n; ++i) {
            // A bare object with a copy of the layer's sprite: cloning the layer would clone the
            // copies already under it.
            auto* copy = Engine::GameObject::Create(layer->name() + std::to_string(i), layer);
            copy->AddComponent<Engine::SpriteRenderer>(*sprite);
            copy->transform().localScale = {1, 1, 1};
            copy->transform().SetPosition({(w - choke) * static_cast<float>(i), at.y, at.z});
        }
        // The layer's own sprite goes only after the loop, since each copy is made from it; left
        // in place, it would be drawn as well as the copies. Layers skipped above keep theirs and
        // never enter ready_.
        Engine::GameObject::Destroy(sprite);
        ready_.emplace_back(layer);
    }
    lastCamera_ = transform().Position();
}

void OrthographicParallax::Update() {
    Engine::Vec3 p = transform().Position();
    p.x += DampedStep(scrollSpeed, Engine::Time::deltaTime());
    transform().SetPosition(p);
}

void OrthographicParallax::Recycle(Engine::GameObject& layer, float cameraX) {
    if (layer.ChildCount() == 0) return;
    auto* first = layer.Children().front();
    auto* last = layer.Children().back();
    auto* lastSprite = last->GetComponent<Engine::SpriteRenderer>();
    if (!lastSprite) return;
    // With choke 0, sprites 4 wide, a half width of 8 and the last copy at x 12, h is 2. Once the
    // camera passes x 6, the first copy moves to x 16. One call moves at most one copy.
    const float h = lastSprite->bounds().size.x / 2 - choke;
    const Engine::Vec3 lp = last->transform().Position();
    const Engine::Vec3 fp = first->transform().Position();
    if (cameraX + screenBounds_.x > lp.x + h) {
        // Sibling order must stay the same as left-to-right order, because the next call takes the
        // first and last child as the row's ends.
        first->SetAsLastSibling();
        first->transform().SetPosition({lp.x + 2 * h, lp.y, lp.z});
    } else if (cameraX - screenBounds_.x < fp.x - h) {
        last->SetAsFirstSibling();
        last->transform().SetPosition({fp.x - 2 * h, fp.y, fp.z});
    }
}

void OrthographicParallax::LateUpdate() {
    const Engine::Vec3 cam = transform().Position();
    const float moved = cam.x - lastCamera_.x;
    for (auto& ref : ready_) {
        auto* layer = ref.Get();
        if (!layer) continue;
        Recycle(*layer, cam.x);
        Engine::Vec3 p = layer->transform().Position();
        // Only the camera's movement since the previous frame is passed on, scaled by depth, so
        // the offset between layers builds up gradually.
        p.x += FollowShare(cam.z, p.z) * moved;
        layer->transform().SetPosition(p);
    }
    lastCamera_ = cam;
}

// ---- follow camera ---------------------------------------------------------------------

namespace {
Engine::Renderer* RendererOf(const Engine::Ref<Engine::GameObject>& go) {
    return go ? go->GetComponent<Engine::Renderer>() : nullptr;
}
} // namespace

void FollowCamera::Start() {
    camera_ = gameObject().GetComponent<Engine::Camera>();
    targetPosition_ = transform().Position();
    east_ = RendererOf(EastBoundary);
    west_ = RendererOf(WestBoundary);
    north_ = RendererOf(NorthBoundary);
    south_ = RendererOf(SouthBoundary);
}

bool FollowCamera::Visible(const Engine::Ref<Engine::Renderer>& boundary) const {
    auto* r = boundary.Get();
    auto* cam = camera_.Get();
    // A boundary that was not assigned or has no renderer counts as not visible, so that side does
    // not limit the camera.
    return r && cam && RendererExtensions::IsVisibleFrom(*r, *cam);
}

void FollowCamera::Update() {
    const Engine::Vec3 cam = transform().Position();
    if (auto* target = TargetToFollow.Get()) {
        Engine::Vec3 dir = target->transform().Position() - cam;
        // The target's depth must not pull the camera along z; only Offset.z changes its depth
        // here.
        dir.z = 0;
        const float length = dir.Length();
        const float speed = 5 * length;
        // The length cancels out, so the step is 5 * deltaTime of the gap: with a gap of 10 and
        // 0.02 s it is 1 unit, which the Lerp below then reduces by kLerp. The test avoids 0 / 0
        // when the camera is already on the target.
        if (length > 0) targetPosition_ = cam + dir * (speed * Engine::Time::deltaTime() / length);
        float wx = targetPosition_.x + Offset.x;
        // A visible boundary blocks only movement towards it. The camera can still back away, or
        // slide along the other axis.
        if ((wx > cam.x && Visible(east_)) || (wx < cam.x && Visible(west_))) wx = cam.x;
        float wy = targetPosition_.y + Offset.y;
        if ((wy > cam.y && Visible(north_)) || (wy < cam.y && Visible(south_))) wy = cam.y;
        transform().SetPosition(Engine::Lerp(cam, {wx, wy, targetPosition_.z + Offset.z}, kLerp));
    }
    if (!FollowDrag) return;
    auto& input = Engine::TheInput();
    const Engine::Vec3 mouse = input.MousePosition();
    if (input.MouseButtonDown(0)) {
        panning_ = true;
        dragOrigin_ = mouse;
    } else if (panning_ && input.MouseButton(0)) {
        auto* c = camera_.Get();
        if (c && c->pixelWidth() > 0 && c->pixelHeight() > 0) {
            // Origin minus mouse, so the scene follows the pointer. Dragging 100 pixels right on a
            // 1000 pixel wide view with multiplier 20 moves the camera 2 units left. The origin is
            // renewed each frame, so d covers one frame's movement.
            const Engine::Vec3 d = dragOrigin_ - mouse;
            FollowPosition({d.x / static_cast<float>(c->pixelWidth()) * DragMultiplier,
                            d.y / static_cast<float>(c->pixelHeight()) * DragMultiplier});
        }
        dragOrigin_ = mouse;
    }
    if (input.MouseButtonUp(0)) panning_ = false;
}

void FollowCamera::Bump(bool horizontal, float amount) {
    bool& running = horizontal ? xBump_ : yBump_;
    // One bump per axis at a time. The tweens are relative, out by amount and back by the same,
    // and a drag pressed against a boundary asks for a new bump in each frame it moves.
    if (running) return;
    running = true;
    const Engine::Ref<FollowCamera> self(this);
    const auto get = [self, horizontal] {
        auto* s = self.Get();
        if (!s) return 0.0f;
        const Engine::Vec3 p = s->transform().Position();
        return horizontal ? p.x : p.y;
    };
    // Writes a single axis on a freshly read position, so a bump on the other axis or a drag can
    // run at the same time.
    const auto set = [self, horizontal](float v) {
        auto* s = self.Get();
        if (!s) return;
        Engine::Vec3 p = s->transform().Position();
        (horizontal ? p.x : p.y) = v;
        s->transform().SetPosition(p);
    };
    auto seq = Engine::Tweens().CreateSequence();
    seq.Append(Engine::Tweens().To(get, set, amount, kBumpSeconds).SetRelative());
    seq.Append(Engine::Tweens().To(get, set, -amount, kBumpSeconds).SetRelative());
    seq.SetTarget(InstanceId());
    // Killed or finished, the next bump must stay possible.
    seq.OnKill([self, horizontal] {
        if (auto* s = self.Get()) (horizontal ? s->xBump_ : s->yBump_) = false;
    });
}

void FollowCamera::FollowPosition(Engine::Vec2 delta) {
    const Engine::Vec3 cam = transform().Position();
    float wx = cam.x + delta.x;
    float wy = cam.y + delta.y;
    // A blocked axis keeps its present value and is nudged towards the boundary and back, while
    // the other axis still moves. Depth is left as it is.
    if (wx > cam.x && Visible(east_)) {
        wx = cam.x;
        Bump(true, kBump);
    } else if (wx < cam.x && Visible(west_)) {
        wx = cam.x;
        Bump(true, -kBump);
    }
    if (wy > cam.y && Visible(north_)) {
        wy = cam.y;
        Bump(false, kBump);
    } else if (wy < cam.y && Visible(south_)) {
        wy = cam.y;
        Bump(false, -kBump);
    }
    transform().SetPosition({wx, wy, cam.z});
}

void FollowCamera::ZoomPlus() {
    // A larger orthographic size shows more of the scene. The steps multiply, so with a factor of
    // 0.1 a size of 5 goes to 5.5 and ZoomMinus then gives 4.95.
    if (auto* c = Engine::Camera::main()) c->orthographicSize *= 1 + ZoomChangeFactor;
}

void FollowCamera::ZoomMinus() {
    if (auto* c = Engine::Camera::main()) c->orthographicSize *= 1 - ZoomChangeFactor;
}

void FollowCamera::SetDragMultiplier(const std::string& text) {
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        // stof stops at the first character it cannot use, so the length check rejects 2x, and
        // isfinite rejects inf and nan. Empty or out-of-range text makes stof itself throw. In all
        // these cases the old multiplier stays.
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        DragMultiplier = v;
    } catch (const std::exception&) {
        Engine::Log::Warning("FollowCamera.SetDragMultiplier: not a number: " + text);
    }
}

// ---- waypoints and reveal --------------------------------------------------------------

void FollowThePath::Start() {
    if (waypointIndex >= 0 && waypointIndex < static_cast<int>(waypoints.size()))
        if (auto* w = waypoints[static_cast<std::size_t>(waypointIndex)].Get())
            transform().SetPosition(w->transform().Position());
}

void FollowThePath::Update() {
    // Past the last waypoint the index equals the size, and the object stays where it is.
    if (waypointIndex < 0 || waypointIndex >= static_cast<int>(waypoints.size())) return;
    auto* w = waypoints[static_cast<std::size_t>(waypointIndex)].Get();
    if (!w) return;
    const Engine::Vec3 target = w->transform().Position();
    const Engine::Vec3 p = transform().Position();
    const float dx = target.x - p.x, dy = target.y - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float maxStep = moveSpeed * Engine::Time::deltaTime();
    Engine::Vec3 next{target.x, target.y, 0};
    // Moves a full step along the unit direction: from 0, 0 to 3, 4 with a step of 1 gives 0.6,
    // 0.8. Within one step it lands exactly on the target, which avoids overshooting and lets the
    // comparison below succeed.
    if (dist > maxStep && dist > 0) next = {p.x + dx / dist * maxStep, p.y + dy / dist * maxStep, 0};
    transform().SetPosition(next);
    // A waypoint off the z = 0 plane is never reached: the object stops on its x and y.
    if (next == target) ++waypointIndex;
}

float CircularFill::Next(float value) {
    // The step is per call and not scaled by time, so the speed of the reveal follows the frame
    // rate.
    const float v = value - kStep;
    return v < kWrapBelow ? 1.0f : v;
}

void CircularFill::Start() {
    revealOffset = 1;
}

void CircularFill::Update() {
    revealOffset = Next(revealOffset);
    if (auto* r = gameObject().GetComponent<Engine::Renderer>())
        r->material().SetFloat("_Cutoff", revealOffset);
    Engine::Log::Info("revealOffset " + Num(revealOffset));
}

} // namespace BW
