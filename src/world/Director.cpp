/*
 * Switches virtual cameras by priority and tweens the size of the scene's world camera. ToCamera
 * and ToPrevious both go through LowerAll, which drops the other cameras to 0 and notes the one
 * that was up as previous, so switching and remembering happen in one pass. Both zooms share
 * StartZoom and its single tween handle. Outside production, Update also polls the development
 * keys, which use the same switching and lock.
 */
#include "world/Director.h"

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace SF {

Director* Director::GetInstance() {
    // The cast gives null both when there are no services and when the ones there are not a
    // Director.
    return dynamic_cast<Director*>(DirectorServices::GetInstance());
}

// ---- switching

void Director::LowerAll(Engine::VirtualCamera* but) {
    for (const Engine::Ref<Engine::VirtualCamera>& ref : AllCameras) {
        Engine::VirtualCamera* cam = ref.Get();
        if (!cam || cam == but) continue;
        // If several cameras are above 0, the last in the list ends up as previous. The spared
        // camera is skipped before this, so it never becomes its own predecessor.
        if (cam->priority > 0) previous = cam;
        cam->priority = 0;
    }
}

void Director::ToCamera(Engine::VirtualCamera* cam, std::function<void()> callbackOnSwitch) {
    if (currentIsLocked || !cam) return;
    // Already live: no priority is touched, previous stays as it was and the callback does not
    // run.
    if (cam->priority == maxPriority) {
        current = cam;
        return;
    }
    LowerAll(cam);
    current = cam;
    cam->priority = maxPriority;
    if (callbackOnSwitch) callbackOnSwitch();
}

void Director::ToPrevious() {
    currentIsLocked = false;
    // Taken before LowerAll, which overwrites previous. Calling this twice therefore swaps between
    // the same two cameras.
    Engine::VirtualCamera* back = previous.Get();
    if (!back || back == current.Get()) return;
    LowerAll(back); // the live one becomes previous
    back->priority = maxPriority;
    current = back;
}

// ---- zooms

void Director::StartZoom(float to, float seconds, Engine::Ease ease, std::function<void()> callback) {
    Engine::Camera* camera = DefaultWorldCamera.Get();
    if (!camera) {
        // Without a camera the callback still runs at once, so a caller waiting for the zoom goes
        // on.
        if (callback) callback();
        return;
    }
    // The newer zoom wins: two tweens on one size would fight over it.
    zoom_.Kill();
    Engine::Ref<Engine::Camera> target(camera);
    zoom_ = Engine::Tweens()
                .To([target] { return target ? target->orthographicSize : 0.0f; },
                    [target](float v) {
                        if (Engine::Camera* c = target.Get()) c->orthographicSize = v;
                    },
                    to, seconds)
                .SetEase(ease)
                .SetTarget(InstanceId());
    if (callback) zoom_.OnComplete(std::move(callback));
}

void Director::ZoomInEnteringScene(float time, std::function<void()> callback) {
    // ZOOM is negative: with a normal size of 5 the view starts at 4 and eases out to 5, while
    // leaving goes on to 6.
    if (Engine::Camera* camera = DefaultWorldCamera.Get()) camera->orthographicSize = orthographicSize + ZOOM;
    StartZoom(orthographicSize, time, Engine::Ease::OutSine, std::move(callback));
}

void Director::ZoomOutLeavingScene(bool fast) {
    StartZoom(orthographicSize - ZOOM, fast ? 1.0f : 3.0f, Engine::Ease::InSine, {});
}

void Director::DoCameraBlackAndWhite(bool active) {
    if (Engine::BlackAndWhiteEffect* effect = CameraBWVfx.Get())
        effect->SetWeight(active ? kBlackAndWhiteWeight : 0.0f);
}

// ---- development aids

void Director::Update() {
    if (!InProduction()) DevelopmentAids();
}

void Director::DevelopmentAids() {
    const float now = Engine::Time::time();
    // This gate also covers the keys below, which are read at most once per kDebugEvery.
    if (now - lastTimeUpdatedDebug < kDebugEvery) return;
    lastTimeUpdatedDebug = now;
    if (current && previous)
        DirectorDebug = fmt::format("current {}\nlocked {}\nprevious {} ", current->name(), currentIsLocked,
                                    previous->name());
    const Engine::InputService& input = Engine::TheInput();
    if (input.KeyHeld("c") && !changingCamera && !AllCameras.empty()) {
        // The lock is lifted first because ToCamera does nothing while locked. The index wraps:
        // with three cameras it runs 1, 2, 0.
        currentIsLocked = false;
        cameraIndex = (cameraIndex + 1) % static_cast<int>(AllCameras.size());
        ToCamera(AllCameras[static_cast<std::size_t>(cameraIndex)].Get());
        currentIsLocked = true;
        changingCamera = true;
        Engine::Ref<Director> self(this);
        Engine::Tweens().DelayedCall(kCyclePause, [self] {
            if (Director* d = self.Get()) d->changingCamera = false;
        });
    }
    if (input.KeyHeld("v")) currentIsLocked = false;
}

} // namespace SF
