// See TrackView.h.
#include "match/ui/TrackView.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/TrackGeometry.h"

namespace SF {

namespace {

using Engine::Vec2;
namespace TG = TrackGeometry;

// Sorting orders inside the track.
constexpr int kPackOrder = 2;
constexpr int kFigureOrder = 6;
constexpr int kLeadOrder = 9;
constexpr int kMessageOrder = 10;

constexpr Engine::Color kPackColour{0.95f, 0.76f, 0.31f, 0.34f};
constexpr Engine::Color kWhite = Engine::Color::White();
constexpr Engine::Color kHitFlash{1, 0.45f, 0.4f, 1};
constexpr Engine::Color kGreenFlash{0.55f, 1, 0.5f, 1};
constexpr Engine::Color kYellowFlash{1, 0.92f, 0.45f, 1};
constexpr Engine::Color kGlow{1, 0.95f, 0.7f, 1};

float ShortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

} // namespace

TrackView* TrackView::I() {
    return instance_.Get();
}

void TrackView::Awake() {
    if (!instance_) instance_ = this;
}

void TrackView::OnDestroy() {
    if (instance_.Get() == this) instance_ = {};
}

void TrackView::Bind(MatchManager& mm) {
    Engine::GameObject& root = gameObject();
    figures_.clear();
    figures_.reserve(static_cast<std::size_t>(mm.FigureCount()));
    for (int id = 0; id < mm.FigureCount(); ++id) {
        const SlidingEntity* e = mm.ById(id);
        Figure f;
        Engine::GameObject* o = Engine::GameObject::Create(e ? e->Name : "FIGURE", &root);
        f.object = o;
        auto* body = o->AddComponent<Engine::SpriteRenderer>();
        body->sortingOrder = kFigureOrder + (id < 10 && e && e->IsJammer() ? 1 : 0);
        f.body = body;
        Engine::GameObject* label = Engine::GameObject::Create(o->name() + "Message", &root);
        auto* text = label->AddComponent<Engine::WorldText>();
        text->SetFontSize(0.26f);
        text->sortingOrder = kMessageOrder;
        text->SetEnabled(false);
        f.message = text;
        if (e && e->IsReferee()) {
            f.team = "referee";
        } else if (e) {
            f.team = e->IsHome() ? "home" : "away";
            f.role = e->IsJammer()                                                    ? "jammer"
                     : static_cast<const Blocker*>(e)->MyRole == Blocker::Role::PIVOT ? "pivot"
                                                                                      : "blocker";
        }
        const RS at = e && e->CurrentPosition.Placed() ? e->CurrentPosition : RS{1, 3};
        f.from = f.to = TG::Cell(at);
        f.headingFrom = f.headingTo = TG::Heading(at.Row);
        o->transform().localPosition = {f.to.x, f.to.y, 0};
        o->transform().localEulerAngles = {0, 0, f.headingTo};
        figures_.push_back(std::move(f));
    }
    pack_.clear();
    for (int i = 0; i < kPackSegments; ++i) {
        Engine::GameObject* o = Engine::GameObject::Create("PackBand" + std::to_string(i), &root);
        auto* s = o->AddComponent<Engine::SpriteRenderer>();
        s->drawMode = Engine::SpriteDrawMode::Sliced;
        s->size = {TG::RowSpacing() * 1.02f, TG::kSlotWidth * 5.2f};
        s->color = kPackColour;
        s->sortingOrder = kPackOrder;
        o->SetActive(false);
        pack_.push_back(s);
    }
    Engine::GameObject* lead = Engine::GameObject::Create("LeadMarker", &root);
    auto* leadSprite = lead->AddComponent<Engine::SpriteRenderer>();
    leadSprite->sprite = "match/marker_lead";
    leadSprite->sortingOrder = kLeadOrder;
    lead->SetActive(false);
    lead_ = leadSprite;
    for (std::size_t k = 0; k < 2; ++k) {
        Engine::GameObject* o =
            Engine::GameObject::Create(k == 0 ? "HomeJammerMarker" : "AwayJammerMarker", &root);
        auto* t = o->AddComponent<Engine::WorldText>();
        t->SetFontSize(0.24f);
        t->sortingOrder = kMessageOrder;
        t->color = k == 0 ? Engine::Color{1, 0.72f, 0.62f, 1} : Engine::Color{0.62f, 0.84f, 1, 1};
        o->SetActive(false);
        jammerMarkers_[k] = t;
    }
    LateUpdate();
}

TrackView::Figure* TrackView::Find(int who) {
    if (who < 0 || who >= static_cast<int>(figures_.size())) return nullptr;
    return &figures_[static_cast<std::size_t>(who)];
}
const TrackView::Figure* TrackView::Find(int who) const {
    return const_cast<TrackView*>(this)->Find(who);
}

void TrackView::Glide(Figure& f, Vec2 to, float seconds, Engine::Ease ease) {
    Engine::GameObject* o = f.object.Get();
    if (!o) return;
    const Engine::Vec3 now = o->transform().localPosition;
    f.from = {now.x, now.y};
    f.to = to;
    f.elapsed = 0;
    f.duration = std::max(0.0f, seconds);
    f.ease = ease;
    f.startFrame = Engine::Time::frameCount();
    f.flyingToBox = false;
}

void TrackView::Move(int who, RS cell, float seconds, Engine::Ease ease) {
    if (Figure* f = Find(who)) Glide(*f, TG::Cell(cell), seconds, ease);
}

void TrackView::MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) {
    if (Figure* f = Find(who)) Glide(*f, TG::Lane(row, innerLane), seconds, ease);
}

void TrackView::MoveToRefereeLane(int who, int row, float seconds) {
    if (Figure* f = Find(who)) Glide(*f, TG::RefereeLane(row), seconds, Engine::Ease::Linear);
}

void TrackView::Turn(int who, RS cell, float seconds) {
    Figure* f = Find(who);
    if (!f || !f->object) return;
    const Vec2 target = TG::Cell(cell);
    const Vec2 d = target - f->to;
    if (d.Length() < 1e-4f) return;
    const float heading = std::atan2(d.y, d.x) * 57.29578f;
    f->headingFrom = f->object->transform().localEulerAngles.z;
    f->headingTo = f->headingFrom + ShortestTurn(f->headingFrom, heading);
    f->turnElapsed = 0;
    f->turnDuration = std::max(0.0f, seconds);
    f->turnStartFrame = Engine::Time::frameCount();
}

void TrackView::Flash(Figure& f, Engine::Color colour, float seconds) {
    f.flash = colour;
    f.flashLeft = seconds;
}

void TrackView::Effect(Fx fx, int who, float arg) {
    (void)arg;
    Figure* f = Find(who);
    if (!f) return;
    switch (fx) {
    case Fx::FlashCharacter:
    case Fx::BounceOrStunEffect:
    case Fx::JammerStun:
    case Fx::BlockerStunEffect:
        Flash(*f, kHitFlash, 0.3f);
        break;
    case Fx::FlashGreenCharacter:
    case Fx::WallEffect:
        Flash(*f, kGreenFlash, 0.35f);
        break;
    case Fx::RefereeIsFriendly:
    case Fx::BombEffect:
    case Fx::JammerScored:
        Flash(*f, kYellowFlash, fx == Fx::RefereeIsFriendly ? 3.0f : 0.5f);
        break;
    case Fx::Highlight:
        Flash(*f, kGlow, 0.6f);
        break;
    case Fx::Flying:
        // On the way to the box: the figure leaves the track for the bench.
        Glide(*f, TG::PenaltyBox(), 2.5f, Engine::Ease::InOutSine);
        f->flyingToBox = true;
        break;
    default:
        break;
    }
}

void TrackView::Highlight(int who) {
    if (Figure* f = Find(who)) Flash(*f, kGlow, 0.6f);
}

std::string TrackView::MessageOver(int who) const {
    const Figure* f = Find(who);
    const Engine::WorldText* label = f ? f->message.Get() : nullptr;
    return label && label->enabled() && f->messageLeft > 0 ? label->text() : std::string();
}

void TrackView::SpecialMessage(int who, const std::string& text, float seconds) {
    Figure* f = Find(who);
    if (!f) return;
    if (Engine::WorldText* label = f->message.Get()) {
        label->SetText(text);
        label->SetEnabled(true);
    }
    f->messageLeft = seconds;
}

void TrackView::ShowJammerMarkers(bool shown, const std::string& home, const std::string& away) {
    for (std::size_t k = 0; k < 2; ++k) {
        Engine::WorldText* t = jammerMarkers_[k].Get();
        if (!t) continue;
        if (shown) t->SetText(k == 0 ? home : away);
        t->gameObject().SetActive(shown);
    }
}

void TrackView::ShowInBox(int who) {
    inBox_ = who;
}

std::string TrackView::PoseOf(const SlidingEntity& e) const {
    using Anim = SlidingEntityState::ANIMATOR_STATE;
    if (e.IsReferee()) {
        const auto& r = static_cast<const Referee&>(e);
        if (e.AnimState == Anim::FALLING) return "down";
        return r.pointingToLead ? "pointing" : "skating";
    }
    if (e.Id == inBox_ && !e.Shown) return "box";
    if (e.AnimState == Anim::FALLING || e.AnimState == Anim::FLYING || e.AnimState == Anim::EXHAUSTED ||
        e.RemainingExhaustedTicks > 0)
        return "down";
    if (e.RemainingStunnedTicks > 0 || e.AnimState == Anim::STUNNED) return "stunned";
    if (e.DoingHit) return "hitting";
    if (e.IsJammer() && static_cast<const Jammer&>(e).CurrentSpecialState == Jammer::SpecialState::HITTING)
        return "hitting";
    return "skating";
}

void TrackView::LateUpdate() {
    MatchRoot* root = MatchRoot::I();
    MatchManager* mm = root ? root->MM() : nullptr;
    if (!mm) return;
    const float dt = Engine::Time::deltaTime();
    const int frame = Engine::Time::frameCount();
    for (int id = 0; id < static_cast<int>(figures_.size()); ++id) {
        Figure& f = figures_[static_cast<std::size_t>(id)];
        const SlidingEntity* e = mm->ById(id);
        Engine::GameObject* o = f.object.Get();
        if (!o || !e) continue;
        const bool inBox = id == inBox_ && !e->Shown;
        const bool shown = e->Shown || inBox;
        if (o->activeSelf() != shown) o->SetActive(shown);
        if (!shown) continue;

        if (frame != f.startFrame) f.elapsed += dt;
        const float t = f.duration > 0 ? std::min(1.0f, f.elapsed / f.duration) : 1.0f;
        const float k = Engine::EvaluateEase(f.ease, t);
        Vec2 at = inBox && !f.flyingToBox ? TG::PenaltyBox() : f.from + (f.to - f.from) * k;
        if (frame != f.turnStartFrame) f.turnElapsed += dt;
        const float u = f.turnDuration > 0 ? std::min(1.0f, f.turnElapsed / f.turnDuration) : 1.0f;
        float heading = f.headingFrom + (f.headingTo - f.headingFrom) * u;
        if (inBox) heading = 90;
        o->transform().localPosition = {at.x, at.y, 0};
        o->transform().localEulerAngles = {0, 0, heading};

        std::string sprite = f.team == "referee" ? "match/referee_" + PoseOf(*e)
                                                 : "match/" + f.team + "_" + f.role + "_" + PoseOf(*e);
        if (Engine::SpriteRenderer* body = f.body.Get()) {
            if (sprite != f.sprite) {
                f.sprite = sprite;
                body->sprite = f.sprite;
            }
            if (f.flashLeft > 0) {
                f.flashLeft -= dt;
                body->color = f.flashLeft > 0 ? f.flash : kWhite;
            }
        }
        if (Engine::WorldText* label = f.message.Get(); label && f.messageLeft > 0) {
            f.messageLeft -= dt;
            label->transform().localPosition = {at.x, at.y + 0.42f, 0};
            if (f.messageLeft <= 0) label->SetEnabled(false);
        }
    }
    UpdatePack();
    UpdateLead();
    // The jammers' labels follow them.
    const int jammers[2] = {mm->Home.TheJammer->Id, mm->Away.TheJammer->Id};
    for (std::size_t k = 0; k < 2; ++k) {
        Engine::WorldText* t = jammerMarkers_[k].Get();
        const Figure* f = Find(jammers[k]);
        if (!t || !f || !f->object || !t->gameObject().activeSelf()) continue;
        const Engine::Vec3 at = f->object->transform().localPosition;
        t->transform().localPosition = {at.x, at.y - 0.38f, 0};
    }
}

void TrackView::UpdatePack() {
    MatchManager* mm = MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
    int rear = 0, front = 0;
    if (mm)
        for (const Blocker* b : mm->Jam.blockersInPack) {
            if (!b || !b->CurrentPosition.Placed()) continue;
            const int row = b->CurrentPosition.Row;
            if (!rear || TPM::IsBefore(row, rear)) rear = row;
            if (!front || TPM::IsBefore(front, row)) front = row;
        }
    int shown = 0;
    if (rear && mm && mm->Jam.blockersInPack.size() >= 2) {
        const int length = TPM::GetDistanceForwardBetweenRows(rear, front) + 1;
        for (int i = 0; i < length && shown < kPackSegments; ++i, ++shown) {
            const int row = (rear - 1 + i) % TPM::TOTAL_ROWS + 1;
            Engine::SpriteRenderer* s = pack_[static_cast<std::size_t>(shown)].Get();
            if (!s) continue;
            const Vec2 at = TG::Cell(row, 3);
            s->transform().localPosition = {at.x, at.y, 0};
            s->transform().localEulerAngles = {0, 0, TG::Heading(row)};
            if (!s->gameObject().activeSelf()) s->gameObject().SetActive(true);
        }
    }
    for (int i = shown; i < static_cast<int>(pack_.size()); ++i)
        if (Engine::SpriteRenderer* s = pack_[static_cast<std::size_t>(i)].Get();
            s && s->gameObject().activeSelf())
            s->gameObject().SetActive(false);
    packShown_ = shown;
}

void TrackView::UpdateLead() {
    Engine::SpriteRenderer* lead = lead_.Get();
    MatchManager* mm = MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
    if (!lead || !mm) return;
    const SlidingEntity* leader = mm->LeadShown;
    const Figure* f = leader ? Find(leader->Id) : nullptr;
    const bool show = f && f->object && f->object->activeSelf() && leader->Shown;
    if (lead->gameObject().activeSelf() != show) lead->gameObject().SetActive(show);
    if (!show) return;
    const Engine::Vec3 at = f->object->transform().localPosition;
    lead->transform().localPosition = {at.x, at.y + 0.34f, 0};
}

bool TrackView::LeadMarkerShown() const {
    const Engine::SpriteRenderer* lead = lead_.Get();
    return lead && lead->gameObject().activeSelf();
}

Vec2 TrackView::DrawnPosition(int who) const {
    const Figure* f = Find(who);
    if (!f || !f->object) return {};
    const Engine::Vec3 p = f->object->transform().Position();
    return {p.x, p.y};
}

const std::string& TrackView::DrawnSprite(int who) const {
    static const std::string none;
    const Figure* f = Find(who);
    return f ? f->sprite : none;
}

bool TrackView::DrawnShown(int who) const {
    const Figure* f = Find(who);
    return f && f->object && f->object->activeInHierarchy();
}

Vec2 TrackView::WorldOfCell(RS cell) const {
    const Vec2 local = TG::Cell(cell);
    const Engine::Vec3 p = transform().TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
}

} // namespace SF
