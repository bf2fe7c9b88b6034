// See AlphaGroup.h.
#include "match/ui/AlphaGroup.h"

#include "engine/Scheduler.h"

namespace SF {

// Scales the alpha of a gathered set of sprites and world texts by one shared factor and animates
// that factor through tweens. Collecting takes each part's current alpha as its base, so it must
// run while the group stands at full strength. Every later write is base times factor and
// therefore never compounds. Fades read and write the factor from the scheduler under an id that
// is rebuilt whenever it is needed.
void AlphaGroup::Collect() {
    parts_.clear();
    for (Engine::SpriteRenderer* s : gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
        parts_.push_back({s, {}, s->color.a});
    for (Engine::WorldText* t : gameObject().GetComponentsInChildren<Engine::WorldText>(true))
        parts_.push_back({{}, t, t->color.a});
    alpha_ = 1;
}

void AlphaGroup::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (Part& p : parts_) {
        // Each part holds either a sprite or a text. With base 0.5 and alpha 0.4 it is drawn at
        // 0.2.
        if (Engine::SpriteRenderer* s = p.sprite.Get()) s->color.a = p.base * alpha;
        if (Engine::WorldText* t = p.text.Get()) t->color.a = p.base * alpha;
    }
}

std::string AlphaGroup::FadeId() const {
    return "ALPHA_" + std::to_string(InstanceId().index) + "_" + std::to_string(InstanceId().generation);
}

void AlphaGroup::Fade(float to, float seconds, int loops, std::function<void()> done) {
    // The old fade must go first, or two tweens would write alpha_. The new one starts from
    // wherever the old one stopped.
    StopFade();
    Engine::Ref<AlphaGroup> self(this);
    Engine::Tween t = Engine::Tweens().To([self] { return self ? self->alpha_ : 0.0f; },
                                          [self](float a) {
                                              if (AlphaGroup* g = self.Get()) g->SetAlpha(a);
                                          },
                                          to, seconds);
    t.SetId(FadeId()).SetEase(Engine::Ease::Linear).SetTarget(InstanceId());
    if (loops > 1) t.SetLoops(loops, Engine::LoopType::Yoyo);
    if (done) t.OnComplete(std::move(done));
}

void AlphaGroup::StopFade() {
    Engine::Tweens().Kill(FadeId(), false);
}

bool AlphaGroup::Fading() const {
    return Engine::Tweens().IsTweening(FadeId());
}

void AlphaGroup::Punch(float amount, float seconds) {
    Engine::Ref<Engine::GameObject> object(&gameObject());
    const std::string id =
        "PUNCH_" + std::to_string(InstanceId().index) + "_" + std::to_string(InstanceId().generation);
    // Completed rather than cut, so the scale is back at rest before the next punch reads it as
    // its start.
    Engine::Tweens().Kill(id, true);
    Engine::Tweens()
        .Punch(
            [object] {
                return object ? object->transform().localScale : Engine::Vec3{1, 1, 1};
            },
            [object](Engine::Vec3 v) {
                if (Engine::GameObject* o = object.Get()) o->transform().localScale = v;
            },
            {amount, amount, 0}, seconds, 2, 0.5f)
        .SetId(id)
        .SetTarget(InstanceId());
}

AlphaGroup& AlphaOf(Engine::GameObject& object) {
    if (AlphaGroup* g = object.GetComponent<AlphaGroup>()) return *g;
    AlphaGroup* g = object.AddComponent<AlphaGroup>();
    g->Collect();
    return *g;
}

} // namespace SF
