// See TrackView.h.
#include "match/ui/TrackView.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Images.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AnimatorAndEffectsManager.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "match/ui/TrackGeometry.h"

namespace SF {

namespace {

using Engine::Vec2;
namespace TG = TrackGeometry;

// Over a figure: her own height (a scaled skater spans about a cell and a half of picture).
constexpr float kAboveFigure = 0.46f;

// Sorting orders inside the track.
constexpr int kPackOrder = 2;
constexpr int kBoxLabelOrder = 3;
// Below the figures, so the ring lies under the skates and does not cover the skater.
constexpr int kLeadRingOrder = 5;
// Jammers are drawn one higher, at 7, so that number must stay below the star's order.
constexpr int kFigureOrder = 6;
constexpr int kLeadOrder = 9;
constexpr int kMessageOrder = 10;

// The low alpha lets the track show through the band.
constexpr Engine::Color kPackColour{0.95f, 0.76f, 0.31f, 0.34f};

// The picture a figure of a role shows for a pose: referees have three, skaters all but pointing.
const char* PictureOfPose(bool referee, Pose pose) {
    if (referee) return pose == Pose::Down ? "down" : pose == Pose::Pointing ? "pointing" : "skating";
    switch (pose) {
    case Pose::Ready:
    case Pose::Pointing:
    case Pose::Count:
        return "skating";
    default:
        // A skater's pose name becomes part of a file name here, so a new pose needs a picture for
        // each team and role, or a case above that falls back to "skating".
        return PoseName(pose);
    }
}

// Returns the signed change in degrees, not the new heading. From 350 to 10 the plain difference
// is -340, which becomes +20, so the figure turns through 20 degrees instead of nearly a full
// circle.
float ShortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// A marker that shows only while it follows someone.
Engine::SpriteRenderer& HiddenMarker(Engine::GameObject& root, const char* name, const char* sprite,
                                     int order) {
    Engine::GameObject* o = Engine::GameObject::Create(name, &root);
    auto* s = o->AddComponent<Engine::SpriteRenderer>();
    s->sprite = sprite;
    s->sortingOrder = order;
    o->SetActive(false);
    return *s;
}

} // namespace

// Scales by the picture's longer side so that the skater's share of it spans one row. With a side
// of 2 and a share of 0.5, for example, the scale would equal the row spacing. The floor of 1e-3
// prevents a division by zero for a picture without size.
float TrackView::FigureScale(const std::string& sprite) {
    const Vec2 picture = Engine::Images::WorldSize(sprite);
    const float side = std::max({picture.x, picture.y, 1e-3f});
    return TG::RowSpacing() / (side * kSkaterShareOfPicture);
}

// Without a track, a default-made kit manager answers. It is gone when the function returns, so
// AwayPictures must return text that does not live inside the manager.
const char* AwayKitPictures() {
    const TrackView* t = TrackView::I();
    return t ? t->Kits().AwayPictures() : PlayerBakeManager{}.AwayPictures();
}

Engine::Color AwayKitColour() {
    const TrackView* t = TrackView::I();
    return t ? t->Kits().AwayTeamColor : PlayerBakeManager{}.AwayTeamColor;
}

// Null until a view has woken and again after the registered one is destroyed, so callers must
// check it.
TrackView* TrackView::I() {
    return instance_.Get();
}

void TrackView::Awake() {
    // The first view to wake stays the registered one; a second does not replace it.
    if (!instance_) instance_ = this;
    // The figures' animation and effects live beside the track that makes the figures.
    if (!gameObject().GetComponent<AnimatorAndEffectsManager>())
        gameObject().AddComponent<AnimatorAndEffectsManager>();
}

void TrackView::OnDestroy() {
    // Only the registered view clears the entry, so destroying another one leaves it in place.
    if (instance_.Get() == this) instance_ = {};
}

// Builds the track's figures, bands, markers and labels for one match. The order matters: kits
// come first because picture names and label tints are read from them, the effects come after the
// figures they are handed, and the first LateUpdate comes last. The match is kept as a plain
// pointer, so it must live until Unbind.
void TrackView::Bind(MatchManager& mm) {
    Engine::GameObject& root = gameObject();
    mm_ = &mm;
    bake_.AwayColorsToChange.clear();
    // The band is looked up by name and handed over before the colour is set; without such an
    // object there is simply no band to recolour.
    if (Engine::GameObject* band = Engine::GameObject::Find("AwayBand"))
        bake_.AwayColorsToChange.emplace_back(band->GetComponent<Engine::SpriteRenderer>());
    bake_.SetAwayTeamColor(mm.MatchPeriod);
    figures_.clear();
    figures_.reserve(static_cast<std::size_t>(mm.FigureCount()));
    for (int id = 0; id < mm.FigureCount(); ++id) {
        // An id without an entity still gets a figure, because Find uses the id as the index into
        // figures_. Skipping one would shift all later figures to the wrong skater.
        const SlidingEntity* e = mm.ById(id);
        Figure f;
        Engine::GameObject* o = Engine::GameObject::Create(e ? e->Name : "FIGURE", &root);
        f.object = o;
        auto* body = o->AddComponent<Engine::SpriteRenderer>();
        // A jammer with an id below 10 sorts at 7, over the blockers at 6, so she stays visible in
        // a crowd.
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
            f.team = e->IsHome() ? "home" : bake_.AwayPictures();
            // The cast holds because referees and jammers are already dealt with, which leaves
            // blockers. Another kind of entity would need its own branch before it.
            f.role = e->IsJammer()                                                    ? "jammer"
                     : static_cast<const Blocker*>(e)->MyRole == Blocker::Role::PIVOT ? "pivot"
                                                                                      : "blocker";
        }
        // The names are put together once per pose, so that LateUpdate only has to index by pose.
        // A home pivot in the Ready pose gets "match/home_pivot_skating", a fallen referee
        // "match/referee_down".
        for (std::size_t p = 0; p < f.pictures.size(); ++p) {
            const char* picture = PictureOfPose(f.team == "referee", static_cast<Pose>(p));
            f.pictures[p] = f.team == "referee" ? std::string("match/referee_") + picture
                                                : "match/" + f.team + "_" + f.role + "_" + picture;
        }
        // An entity not yet placed waits at row 1, slot 3, which is the centre line at the start
        // of the front straight.
        const RS at = e && e->CurrentPosition.Placed() ? e->CurrentPosition : RS{1, 3};
        // With equal start and end, the figure stands still at its cell until the first glide or
        // turn.
        f.from = f.to = TG::Cell(at);
        f.headingFrom = f.headingTo = TG::Heading(at.Row);
        o->transform().localPosition = {f.to.x, f.to.y, 0};
        o->transform().localEulerAngles = {0, 0, f.headingTo};
        figures_.push_back(std::move(f));
    }
    pack_.clear();
    // A fixed pool of bands, one per row of the pack; UpdatePack switches them on and off instead
    // of creating them each frame.
    for (int i = 0; i < kPackSegments; ++i) {
        Engine::GameObject* o = Engine::GameObject::Create("PackBand" + std::to_string(i), &root);
        auto* s = o->AddComponent<Engine::SpriteRenderer>();
        s->drawMode = Engine::SpriteDrawMode::Sliced;
        // Two percent longer than a row, so that neighbours overlap and no gap shows, and 5.2
        // slots wide, which leaves a tenth of a slot beyond each edge of the five slots.
        s->size = {TG::RowSpacing() * 1.02f, TG::kSlotWidth * 5.2f};
        s->color = kPackColour;
        s->sortingOrder = kPackOrder;
        o->SetActive(false);
        pack_.push_back(s);
    }
    leadRing_ = &HiddenMarker(root, "LeadRing", "match/marker_lead_ring", kLeadRingOrder);
    // The box reads as the box: its name over the bench, whether or not someone sits there.
    Engine::GameObject* box = Engine::GameObject::Create("PenaltyBoxLabel", &root);
    auto* boxText = box->AddComponent<Engine::WorldText>();
    boxText->SetFontSize(0.22f);
    boxText->SetText(MatchText::T("JAM_SITTING"));
    boxText->color = MatchStyle::White;
    boxText->sortingOrder = kBoxLabelOrder;
    const Vec2 bench = TG::PenaltyBox();
    box->transform().localPosition = {bench.x, bench.y + 0.44f, 0};
    boxLabel_ = boxText;
    lead_ = &HiddenMarker(root, "LeadMarker", "match/marker_lead", kLeadOrder);
    for (std::size_t k = 0; k < 2; ++k) {
        Engine::GameObject* o =
            Engine::GameObject::Create(k == 0 ? "HomeJammerMarker" : "AwayJammerMarker", &root);
        auto* t = o->AddComponent<Engine::WorldText>();
        t->SetFontSize(0.24f);
        t->sortingOrder = kMessageOrder;
        // Each jammer's label in a light form of her kit.
        const Engine::Color kit = k == 0 ? MatchStyle::Home : bake_.AwayTeamColor;
        // Each channel is lifted into 0.55 to 1: 0 becomes 0.55 and 0.5 becomes 0.775, so even a
        // dark kit gives a light text.
        t->color = {0.55f + 0.45f * kit.r, 0.55f + 0.45f * kit.g, 0.55f + 0.45f * kit.b, 1};
        o->SetActive(false);
        jammerMarkers_[k] = t;
    }
    effects_ = gameObject().GetComponent<AnimatorAndEffectsManager>();
    if (AnimatorAndEffectsManager* effects = effects_.Get()) {
        std::vector<Engine::GameObject*> objects;
        objects.reserve(figures_.size());
        for (const Figure& f : figures_)
            objects.push_back(f.object.Get());
        // The objects go over in id order, and LookOf later asks for a rig by the same id.
        effects->Bind(mm, objects);
    }
    // Called directly so that the figures have their picture, scale and visibility at once,
    // without waiting for the next frame.
    LateUpdate();
}

// The figures stay as they were last drawn: with no match, LateUpdate returns at once.
void TrackView::Unbind() {
    mm_ = nullptr;
    if (AnimatorAndEffectsManager* effects = effects_.Get()) effects->Unbind();
}

// Gives null for an id out of range, negative ones included, which turns the moves, turns and
// messages for such an id into no-ops.
TrackView::Figure* TrackView::Find(int who) {
    if (who < 0 || who >= static_cast<int>(figures_.size())) return nullptr;
    return &figures_[static_cast<std::size_t>(who)];
}
// The cast is sound because the other overload changes nothing; the result is const again.
const TrackView::Figure* TrackView::Find(int who) const {
    return const_cast<TrackView*>(this)->Find(who);
}

// Starts from where the figure is drawn now, not from the old target, so a glide that interrupts
// another does not jump. A duration of zero or less puts the figure at its target on the next
// update.
void TrackView::Glide(Figure& f, Vec2 to, float seconds, Engine::Ease ease) {
    Engine::GameObject* o = f.object.Get();
    if (!o) return;
    const Engine::Vec3 now = o->transform().localPosition;
    f.from = {now.x, now.y};
    f.to = to;
    f.elapsed = 0;
    f.duration = std::max(0.0f, seconds);
    f.ease = ease;
    // LateUpdate skips the time step of this frame, since that time passed before the glide began;
    // the first picture thus shows the start position.
    f.startFrame = Engine::Time::frameCount();
    // Any new glide ends a flight to the box, so FlyToBox has to set the flag after calling this.
    f.flyingToBox = false;
}

// Changes the position only; the heading is left to Turn.
void TrackView::Move(int who, RS cell, float seconds, Engine::Ease ease) {
    if (Figure* f = Find(who)) Glide(*f, TG::Cell(cell), seconds, ease);
}

void TrackView::MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) {
    if (Figure* f = Find(who)) Glide(*f, TG::Lane(row, innerLane), seconds, ease);
}

void TrackView::MoveToRefereeLane(int who, int row, float seconds) {
    if (Figure* f = Find(who)) Glide(*f, TG::RefereeLane(row), seconds, Engine::Ease::Linear);
}

// Faces the figure from its current glide target towards the new cell. It must therefore come
// before the Move to that cell: afterwards the two points are equal and the turn is dropped.
void TrackView::Turn(int who, RS cell, float seconds) {
    Figure* f = Find(who);
    if (!f || !f->object) return;
    const Vec2 target = TG::Cell(cell);
    const Vec2 d = target - f->to;
    // Two equal points have no direction, so the present heading is kept.
    if (d.Length() < 1e-4f) return;
    const float heading = std::atan2(d.y, d.x) * 57.29578f;
    f->headingFrom = f->object->transform().localEulerAngles.z;
    // The end is start plus change and may leave the range 0 to 360: from 350 towards 10 it is
    // 370, which lets LateUpdate blend in a straight line.
    f->headingTo = f->headingFrom + ShortestTurn(f->headingFrom, heading);
    f->turnElapsed = 0;
    f->turnDuration = std::max(0.0f, seconds);
    f->turnStartFrame = Engine::Time::frameCount();
}

void TrackView::FlyToBox(int who) {
    if (Figure* f = Find(who)) {
        Glide(*f, TG::PenaltyBox(), 2.5f, Engine::Ease::InOutSine);
        // Without the flag, LateUpdate would put a boxed figure on the bench at once instead of
        // letting her glide there. It stays set after arrival, where the glide's end is the bench
        // anyway.
        f->flyingToBox = true;
    }
}

void TrackView::Highlight(int who) {
    if (AnimatorAndEffectsManager* m = gameObject().GetComponent<AnimatorAndEffectsManager>())
        m->Highlight(who);
}

// Gives the text only while the label is enabled and has time left; otherwise an empty string.
std::string TrackView::MessageOver(int who) const {
    const Figure* f = Find(who);
    const Engine::WorldText* label = f ? f->message.Get() : nullptr;
    return label && label->enabled() && f->messageLeft > 0 ? label->text() : std::string();
}

// A new message replaces the running one and restarts its time, which LateUpdate counts down.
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

// The bench holds one figure at a time, and she is drawn there only while the simulation does not
// show her. An id that no figure has, such as -1, leaves it empty.
void TrackView::ShowInBox(int who) {
    inBox_ = who;
}

// The pose straight from the simulation, for a figure without an animator. The first match wins,
// so the order is a ranking: down comes before tired, tired before stunned, and a jammer's hit
// shows only if none of these holds.
Pose TrackView::PoseOf(const SlidingEntity& e) const {
    using Anim = SlidingEntityState::ANIMATOR_STATE;
    if (e.IsReferee()) {
        if (e.AnimState == Anim::FALLING) return Pose::Down;
        return static_cast<const Referee&>(e).pointingToLead ? Pose::Pointing : Pose::Skating;
    }
    if (e.AnimState == Anim::FALLING || e.AnimState == Anim::FLYING) return Pose::Down;
    // The ticks count as well as the state, so she looks tired for as long as exhaustion lasts,
    // even while the animation state says something else.
    if (e.AnimState == Anim::EXHAUSTED || e.RemainingExhaustedTicks > 0) return Pose::Tired;
    if (e.RemainingStunnedTicks > 0 || e.AnimState == Anim::STUNNED) return Pose::Stunned;
    if (e.IsJammer() && static_cast<const Jammer&>(e).CurrentSpecialState == Jammer::SpecialState::HITTING)
        return Pose::Hitting;
    if (e.AnimState == Anim::SIDE_SKATING) return Pose::Side;
    if (e.AnimState == Anim::SPEED_UP) return Pose::Sprint;
    return Pose::Skating;
}

// Takes the look from the figure's animator if it has one, else from PoseOf, then applies the
// overrides. A referee's point gives way to a fall, and the box pose comes last because it beats
// everything.
FigureLook TrackView::LookOf(int id, const SlidingEntity& e) const {
    const AnimatorAndEffectsManager* effects = effects_.Get();
    const FigureRig* rig = effects ? effects->Rig(id) : nullptr;
    const Engine::Animator* animator = rig ? rig->CharacterAnimator.Get() : nullptr;
    FigureLook look;
    if (animator)
        look = ReadLook(*animator);
    else
        look.pose = PoseOf(e);
    // The referee's point lasts as long as the simulation has her pointing.
    if (e.IsReferee() && static_cast<const Referee&>(e).pointingToLead && look.pose != Pose::Down)
        look.pose = Pose::Pointing;
    if (id == inBox_ && !e.Shown) look.pose = Pose::Box;
    // The hop is a share added to the size: 0.1 draws the figure ten percent larger.
    if (rig) look.motion.scale *= 1 + rig->Hop;
    return look;
}

// Places the figures first, then the pack, the lead marker and the jammers' labels. The last two
// read the positions set in the loop, so running them earlier would leave them a frame behind.
// Both teams must have a jammer, as TheJammer is used without a check.
void TrackView::LateUpdate() {
    MatchManager* mm = mm_;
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
        // For a hidden figure the timers of glide, turn and message stand still, and go on when
        // she is shown again.
        if (!shown) continue;

        if (frame != f.startFrame) f.elapsed += dt;
        // The share of the glide that is done: 0.125 s into a glide of 0.5 s gives 0.25. A zero
        // duration counts as finished, which also avoids dividing by zero.
        const float t = f.duration > 0 ? std::min(1.0f, f.elapsed / f.duration) : 1.0f;
        const float k = Engine::EvaluateEase(f.ease, t);
        // On the bench the glide is ignored, except during the flight there.
        Vec2 at = inBox && !f.flyingToBox ? TG::PenaltyBox() : f.from + (f.to - f.from) * k;
        if (frame != f.turnStartFrame) f.turnElapsed += dt;
        const float u = f.turnDuration > 0 ? std::min(1.0f, f.turnElapsed / f.turnDuration) : 1.0f;
        float heading = f.headingFrom + (f.headingTo - f.headingFrom) * u;
        if (inBox) heading = 90;
        const FigureLook look = LookOf(id, *e);
        // In the box a default motion replaces the animator's, so offsets and hop do not apply
        // there. The reference is bound to a temporary, which lives as long as the reference does.
        const FigureMotion& m = inBox ? FigureMotion{} : look.motion;
        const float rad = heading * 0.017453293f;
        const Vec2 forward{std::cos(rad), std::sin(rad)}, left{-forward.y, forward.x};
        // Offsets are counted in rows and follow the skater's own axes: at heading 0, forward is
        // +x and left is +y, so an `along` of 0.5 moves her half a row towards +x.
        const Vec2 drawn = at + (forward * m.along + left * m.lateral) * TG::RowSpacing();
        o->transform().localPosition = {drawn.x, drawn.y, 0};
        o->transform().localEulerAngles = {0, 0, heading + m.turn};

        const std::string& sprite = f.pictures[static_cast<std::size_t>(look.pose)];
        if (Engine::SpriteRenderer* body = f.body.Get()) {
            // The picture is measured only when it changes; the motion's scale can change each
            // frame and is applied below in any case.
            if (sprite != f.sprite) {
                f.sprite = sprite;
                body->sprite = f.sprite;
                f.scale = FigureScale(f.sprite);
            }
            const float scale = f.scale * m.scale;
            o->transform().localScale = {scale, scale, 1};
        }
        if (Engine::WorldText* label = f.message.Get(); label && f.messageLeft > 0) {
            f.messageLeft -= dt;
            // Placed from the point on the glide without the motion's offset, so the text does not
            // shake with the figure. The label hangs on the track's root, so it neither turns nor
            // scales with her.
            label->transform().localPosition = {at.x, at.y + kAboveFigure + 0.08f, 0};
            if (f.messageLeft <= 0) label->SetEnabled(false);
        }
    }
    UpdatePack(*mm);
    UpdateLead(*mm);
    // The jammers' labels follow them.
    const int jammers[2] = {mm->Home.TheJammer->Id, mm->Away.TheJammer->Id};
    for (std::size_t k = 0; k < 2; ++k) {
        Engine::WorldText* t = jammerMarkers_[k].Get();
        const Figure* f = Find(jammers[k]);
        // A hidden label is not moved; it takes its place in the first update after it is switched
        // on.
        if (!t || !f || !f->object || !t->gameObject().activeSelf()) continue;
        const Engine::Vec3 at = f->object->transform().localPosition;
        t->transform().localPosition = {at.x, at.y - kAboveFigure, 0};
    }
}

// Finds the rearmost and foremost placed blocker of the pack and lays one band on each row between
// them, both ends included.
void TrackView::UpdatePack(const MatchManager& mmRef) {
    const MatchManager* mm = &mmRef;
    int rear = 0, front = 0;
    if (mm)
        for (const Blocker* b : mm->Jam.blockersInPack) {
            if (!b || !b->CurrentPosition.Placed()) continue;
            const int row = b->CurrentPosition.Row;
            // Rows count from 1, so 0 means none found yet. The comparison goes through TPM
            // because the rows form a ring: with blockers on rows 84 and 2, a plain "less than"
            // would take row 2 for the rear.
            if (!rear || TPM::IsBefore(row, rear)) rear = row;
            if (!front || TPM::IsBefore(front, row)) front = row;
        }
    int shown = 0;
    // A single blocker gets no band.
    if (rear && mm && mm->Jam.blockersInPack.size() >= 2) {
        const int length = TPM::GetDistanceForwardBetweenRows(rear, front) + 1;
        for (int i = 0; i < length && shown < kPackSegments; ++i, ++shown) {
            // Wraps past the last row. With 85 rows, a rear of 84 and a front of 2, a forward
            // distance of 3 gives four bands, on rows 84, 85, 1 and 2.
            const int row = (rear - 1 + i) % TPM::TOTAL_ROWS + 1;
            Engine::SpriteRenderer* s = pack_[static_cast<std::size_t>(shown)].Get();
            if (!s) continue;
            // Slot 3 is the middle of the track, so the band reaches equally far to both sides.
            const Vec2 at = TG::Cell(row, 3);
            s->transform().localPosition = {at.x, at.y, 0};
            s->transform().localEulerAngles = {0, 0, TG::Heading(row)};
            if (!s->gameObject().activeSelf()) s->gameObject().SetActive(true);
        }
    }
    // Switches off the bands left over from a longer pack in an earlier frame.
    for (int i = shown; i < static_cast<int>(pack_.size()); ++i)
        if (Engine::SpriteRenderer* s = pack_[static_cast<std::size_t>(i)].Get();
            s && s->gameObject().activeSelf())
            s->gameObject().SetActive(false);
    packShown_ = shown;
}

void TrackView::UpdateLead(const MatchManager& mmRef) {
    Engine::SpriteRenderer* lead = lead_.Get();
    Engine::SpriteRenderer* ring = leadRing_.Get();
    const MatchManager* mm = &mmRef;
    if (!lead || !ring) return;
    const SlidingEntity* leader = mm->LeadShown;
    const Figure* f = leader ? Find(leader->Id) : nullptr;
    // A leader on the bench has an active figure while her Shown is false, so both are asked: the
    // markers do not follow her into the box.
    const bool show = f && f->object && f->object->activeSelf() && leader->Shown;
    for (Engine::SpriteRenderer* s : {lead, ring})
        if (s->gameObject().activeSelf() != show) s->gameObject().SetActive(show);
    if (!show) return;
    // The ring on her cell, under her skates; the star over her head.
    const Engine::Vec3 at = f->object->transform().localPosition;
    // Both markers take the drawn position, with the motion's offset, so they stay with the figure
    // the player sees.
    ring->transform().localPosition = {at.x, at.y, 0};
    lead->transform().localPosition = {at.x, at.y + kAboveFigure, 0};
}

bool TrackView::LeadMarkerShown() const {
    const Engine::SpriteRenderer* lead = lead_.Get();
    return lead && lead->gameObject().activeSelf();
}

Vec2 TrackView::LeadRingPosition() const {
    const Engine::SpriteRenderer* ring = leadRing_.Get();
    if (!ring) return {};
    const Engine::Vec3 p = ring->transform().Position();
    return {p.x, p.y};
}

// In world space, unlike the local positions used for placing, and with the motion's offset; (0,
// 0) if there is no such figure.
Vec2 TrackView::DrawnPosition(int who) const {
    const Figure* f = Find(who);
    if (!f || !f->object) return {};
    const Engine::Vec3 p = f->object->transform().Position();
    return {p.x, p.y};
}

// The static empty string gives the reference something to point to for an unknown id. Otherwise
// it points into the figure: the text changes with the next picture, and the reference must not be
// kept across a Bind.
const std::string& TrackView::DrawnSprite(int who) const {
    static const std::string none;
    const Figure* f = Find(who);
    return f ? f->sprite : none;
}

// Also false when a parent is switched off, even if the figure itself is on.
bool TrackView::DrawnShown(int who) const {
    const Figure* f = Find(who);
    return f && f->object && f->object->activeInHierarchy();
}

// Goes through the track's own transform, so the result can be compared with DrawnPosition
// wherever the scene puts the track.
Vec2 TrackView::WorldOfCell(RS cell) const {
    const Vec2 local = TG::Cell(cell);
    const Engine::Vec3 p = transform().TransformPoint({local.x, local.y, 0});
    return {p.x, p.y};
}

} // namespace SF
