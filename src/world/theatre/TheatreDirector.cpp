/*
 * Moves the theatre camera towards a speaker's card and brings it back, or shakes it and plays the
 * card's emotion effect. DoCameraMovement takes a request only while movingCamera is false, sets
 * the flag, and hands the rest to tweens. The pans chain from tween to hold to Return, which
 * restores the size and position captured at the start. The flag drops only at the end of such a
 * chain, so a new movement must also end by clearing it.
 */
#include "world/theatre/TheatreDirector.h"

#include "app/Hooks.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "world/theatre/TheatreScene.h"

namespace SF {

using Engine::Vec3;

TheatreDirector* TheatreDirector::I() {
    // An entry whose object is gone, or which is another kind of director, casts to null and is
    // passed over.
    for (const auto& ref : Hooks().Directors)
        if (auto* d = dynamic_cast<TheatreDirector*>(ref.Get())) return d;
    return nullptr;
}

void TheatreDirector::Awake() {
    // Checked before Director::Awake, which a duplicate never reaches.
    if (I()) {
        duplicate_ = true;
        Engine::Log::Warning("TheatreDirector DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Director::Awake();
}

void TheatreDirector::Start() {
    if (duplicate_) return;
    if (Engine::Camera* camera = DefaultWorldCamera.Get()) orthographicSize = camera->orthographicSize;
}

void TheatreDirector::DoCameraMovement(TheatreCameraDirection tcd, Engine::SpriteRenderer* towards) {
    // A request during a movement is dropped, not queued. Otherwise its start values would be read
    // from a camera halfway through a move, and Return would settle there.
    if (movingCamera) return;
    Engine::Camera* camera = DefaultWorldCamera.Get();
    if (!camera || tcd == TheatreCameraDirection::BW) return;
    // Unhandled directions must leave before the flag is set, since no tween would clear it for
    // them. A new direction needs adding here as well as in the switch.
    if (tcd != TheatreCameraDirection::PAN_2 && tcd != TheatreCameraDirection::SHAKE &&
        tcd != TheatreCameraDirection::PAN_ZOOM)
        return;
    movingCamera = true;
    ZoomTween().Kill(true);

    // The tweens outlast this call, so they hold Refs and test them on each use instead of keeping
    // raw pointers.
    const Engine::Ref<Engine::Camera> cam(camera);
    const Engine::Ref<TheatreDirector> self(this);
    const auto getSize = [cam] { return cam ? cam->orthographicSize : 0.0f; };
    const auto setSize = [cam](float v) {
        if (cam) cam->orthographicSize = v;
    };
    const auto getPos = [cam] { return cam ? cam->transform().localPosition : Vec3{}; };
    const auto setPos = [cam](Vec3 v) {
        if (cam) cam->transform().localPosition = v;
    };
    const float size = camera->orthographicSize;
    const Vec3 start = camera->transform().localPosition;
    // Read once: the camera heads for where the figure stands now and does not follow it.
    const Engine::Bounds figure = towards ? towards->bounds() : Engine::Bounds{};

    switch (tcd) {
    case TheatreCameraDirection::PAN_2: {
        Engine::Tweens().To(getSize, setSize, size * kZoomFactor, 1.0f).SetTarget(InstanceId());
        Vec3 to = start;
        // The side comes from the sign of the figure's world x, not from its place relative to the
        // camera. A centre at -3 pans left; exactly 0 pans right.
        to.x += figure.center.x < 0 ? -kPanOffset : kPanOffset;
        // Chained to the position tween because it is the longer one (1.5 s against 1 s), so the
        // zoom is done too. With the 1 s hold and the 2 s return, the camera is busy for about 4.5
        // s.
        Engine::Tweens().To(getPos, setPos, to, 1.5f).SetTarget(InstanceId()).OnComplete([self, size, start] {
            if (TheatreDirector* d = self.Get())
                Engine::Tweens()
                    .DelayedCall(1.0f,
                                 [self, size, start] {
                                     if (TheatreDirector* dd = self.Get()) dd->Return(size, start);
                                 })
                    .SetTarget(d->InstanceId());
        });
        break;
    }
    case TheatreCameraDirection::PAN_ZOOM: {
        Engine::Tweens().To(getSize, setSize, size * kZoomFactor, 1.0f).SetTarget(InstanceId());
        Vec3 to = start;
        // Halfway to the figure: from x 2 with the figure at 6, the camera goes to 4. z keeps its
        // start value.
        to.x = (start.x + figure.center.x) / 2;
        to.y = (start.y + figure.center.y) / 2;
        Engine::Tweens().To(getPos, setPos, to, 1.5f).SetTarget(InstanceId()).OnComplete([self, size, start] {
            if (TheatreDirector* d = self.Get())
                Engine::Tweens()
                    .DelayedCall(1.5f,
                                 [self, size, start] {
                                     if (TheatreDirector* dd = self.Get()) dd->Return(size, start);
                                 })
                    .SetTarget(d->InstanceId());
        });
        break;
    }
    case TheatreCameraDirection::SHAKE: {
        Engine::Tweens().Shake(getPos, setPos, 0.5f, {0.4f, 0.4f, 0}, 24, 90, true).SetTarget(InstanceId());
        const auto getRot = [cam] { return cam ? cam->transform().localEulerAngles : Vec3{}; };
        const auto setRot = [cam](Vec3 v) {
            if (cam) cam->transform().localEulerAngles = v;
        };
        // Both shakes last 0.5 s, so this one's completion frees the camera for both. Return is
        // not used here.
        Engine::Tweens()
            .Shake(getRot, setRot, 0.5f, {0, 0, 0.4f}, 24, 90, true)
            .SetTarget(InstanceId())
            .OnComplete([self] {
                if (TheatreDirector* d = self.Get()) d->movingCamera = false;
            });
        TheatreActor* card = towards ? towards->gameObject().GetComponentInParent<TheatreActor>() : nullptr;
        // Without a figure, a card or an effect, the camera still shakes. The effect stops on its
        // own timer, which does not hold movingCamera.
        if (Engine::ParticleEffect* emotion = card ? card->Emotion.Get() : nullptr) {
            emotion->gameObject().SetActive(true);
            emotion->Play();
            const Engine::Ref<Engine::ParticleEffect> effect(emotion);
            Engine::Tweens()
                .DelayedCall(kEmotionSeconds,
                             [effect] {
                                 if (Engine::ParticleEffect* e = effect.Get()) {
                                     e->Stop();
                                     e->gameObject().SetActive(false);
                                 }
                             })
                .SetTarget(InstanceId());
        }
        break;
    }
    case TheatreCameraDirection::BW:
        break;
    }
}

void TheatreDirector::Return(float size, Vec3 position) {
    Engine::Camera* camera = DefaultWorldCamera.Get();
    // With no camera there is no tween to clear the flag, so it is cleared here; otherwise later
    // requests would all be refused.
    if (!camera) {
        movingCamera = false;
        return;
    }
    const Engine::Ref<Engine::Camera> cam(camera);
    const Engine::Ref<TheatreDirector> self(this);
    Engine::Tweens()
        .To([cam] { return cam ? cam->transform().localPosition : Vec3{}; },
            [cam](Vec3 v) {
                if (cam) cam->transform().localPosition = v;
            },
            position, 2.0f)
        .SetTarget(InstanceId());
    // Same 2 s as the position tween, so one completion callback serves both.
    Engine::Tweens()
        .To([cam] { return cam ? cam->orthographicSize : 0.0f; },
            [cam](float v) {
                if (cam) cam->orthographicSize = v;
            },
            size, 2.0f)
        .SetTarget(InstanceId())
        .OnComplete([self] {
            if (TheatreDirector* d = self.Get()) d->movingCamera = false;
        });
}

} // namespace SF
