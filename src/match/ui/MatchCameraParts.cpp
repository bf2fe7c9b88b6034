// See MatchCameraParts.h.
#include "match/ui/MatchCameraParts.h"

#include <algorithm>

#include "app/root/AppLifetime.h"
#include "engine/Time.h"
#include "engine/render/Effects.h"
#include "engine/render/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/TrackView.h"

namespace SF {

// ---- CameraHDRatio

Engine::Rect CameraHDRatio::ViewportFor(float width, float height) {
    // A screen without area gets the full viewport, which also keeps the division below away from
    // a zero height.
    if (width <= 0 || height <= 0) return {0, 0, 1, 1};
    // The screen's shape relative to 16:9. 1280x1024 gives about 0.70, so the picture takes 0.70
    // of the height starting at 0.15; 2560x1080 gives about 1.33, so it takes 0.75 of the width
    // starting at 0.125.
    const float a = (width / height) / (16.0f / 9.0f);
    if (a < 1) return {0, (1 - a) / 2, 1, a};
    return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void CameraHDRatio::RescaleCamera() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (w == ScreenSizeX && h == ScreenSizeY) return;
    if (auto* camera = gameObject().GetComponent<Engine::Camera>())
        camera->rect = ViewportFor(static_cast<float>(w), static_cast<float>(h));
    ScreenSizeX = w;
    ScreenSizeY = h;
}

void CameraHDRatio::Start() {
    RescaleCamera();
}

void CameraHDRatio::Update() {
    // The settings (resolution, full screen) and the covers clear the shared flag to ask for a
    // new fit.
    bool& did = TheApp().Statics.DidScaleOnUpdate;
    // While the flag is set the screen is not measured here. Clearing it asks only for a check:
    // RescaleCamera still returns early if the size is the one last fitted.
    if (did) return;
    RescaleCamera();
    did = true;
}

// ---- FollowCameraSimple

void FollowCameraSimple::Step() {
    Engine::GameObject* t = target.Get();
    if (!t) return;
    Engine::Transform& self = transform();
    const Engine::Vec3 from = self.Position();
    const Engine::Vec3 to = t->transform().Position() + offset;
    // Each step closes a share of what is left, so the glide slows as it nears: at 0.125 a gap of
    // 8 shrinks by 1, then by 0.875. The clamp keeps a larger share from overshooting the target.
    self.SetPosition(from + (to - from) * std::clamp(smoothSpeed, 0.0f, 1.0f));
}

void FollowCameraSimple::Snap() {
    if (Engine::GameObject* t = target.Get()) transform().SetPosition(t->transform().Position() + offset);
    // Time saved up before the cut is dropped, so it adds no glide steps after it.
    pending_ = 0;
}

void FollowCameraSimple::Update() {
    // Whole fixed steps of scaled time, so the glide is the same at any frame rate; a long stall
    // catches up a few steps at most.
    pending_ = std::min(pending_ + Engine::Time::deltaTime(), 8 * kFixedStep);
    // The remainder is kept for the next frame: 0.05 s runs two steps and leaves 0.01 s.
    while (pending_ >= kFixedStep) {
        pending_ -= kFixedStep;
        Step();
    }
}

// ---- FollowObject

void FollowObject::LateUpdate() {
    // Takes the position whole, z included, with no offset or smoothing.
    if (Engine::GameObject* t = ToBeFollowed.Get()) transform().SetPosition(t->transform().Position());
}

// ---- SkaterFocus

std::vector<int> SkaterFocus::Skaters() const {
    // Given ids are returned before the match is looked up, so this focus works without one.
    if (Of == Whom::Figures) return Ids;
    std::vector<int> ids;
    const MatchRoot* root = MatchRoot::I();
    const MatchManager* mm = root ? root->MM() : nullptr;
    if (!mm) return ids;
    switch (Of) {
    case Whom::HomeJammer:
        if (mm->Home.TheJammer) ids.push_back(mm->Home.TheJammer->Id);
        break;
    case Whom::AwayJammer:
        if (mm->Away.TheJammer) ids.push_back(mm->Away.TheJammer->Id);
        break;
    case Whom::HomeBlockers:
    case Whom::Pack:
        // Both kinds share this loop; HomeBlockers skips the away team, and Pack lists the home
        // ids first.
        for (const Team* team : {&mm->Home, &mm->Away}) {
            if (Of == Whom::HomeBlockers && team != &mm->Home) continue;
            for (const Blocker* b : team->Blockers)
                if (b) ids.push_back(b->Id);
        }
        break;
    case Whom::Figures:
        break;
    }
    return ids;
}

bool SkaterFocus::Follows(int who) const {
    // The list is built afresh on each call, so a change of jammer or blockers is picked up
    // without any notice.
    for (int id : Skaters())
        if (id == who) return true;
    return false;
}

// Averages only the skaters the track shows now: two drawn at (2, 0) and (4, 2) put the focus at
// (3, 1).
void SkaterFocus::Place() {
    const TrackView* track = TrackView::I();
    if (!track) return;
    Engine::Vec2 sum{};
    int n = 0;
    for (int id : Skaters())
        if (track->DrawnShown(id)) {
            sum = sum + track->DrawnPosition(id);
            ++n;
        }
    // With nobody shown the focus stays where it was, which avoids a division by zero and keeps
    // the following shots from jumping.
    if (n > 0) transform().SetPosition({sum.x / static_cast<float>(n), sum.y / static_cast<float>(n), 0});
}

void SkaterFocus::Update() {
    Place();
}

// ---- LayerOfSubtree

namespace {

// Walks the whole subtree, overwriting any layer a renderer or particle effect had of its own.
void Stamp(Engine::GameObject& o, int layer) {
    for (const auto& c : o.Components()) {
        if (auto* r = dynamic_cast<Engine::Renderer*>(c.get()))
            r->layer = layer;
        else if (auto* p = dynamic_cast<Engine::ParticleEffect*>(c.get()))
            p->layer = layer;
    }
    for (Engine::GameObject* child : o.Children())
        Stamp(*child, layer);
}

} // namespace

void LayerOfSubtree::Apply() {
    const int layer = Engine::Layers::NameToLayer(LayerName);
    // A negative number from the name lookup leaves the subtree's layers as they are.
    if (layer >= 0) Stamp(gameObject(), layer);
}

void LayerOfSubtree::Start() {
    Apply();
}

void LayerOfSubtree::LateUpdate() {
    // Repeated each frame so that objects added after Start get the layer too. With Once set the
    // walk is saved, but later additions are not stamped unless Apply is called.
    if (!Once) Apply();
}

} // namespace SF
