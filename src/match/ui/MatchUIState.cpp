// See MatchUIState.h.
#include "match/ui/MatchUIState.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/Crowd.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "match/ui/TrackView.h"

namespace SF {

using JS = JamStateAtTick::JamState;

// Keeps the scoreboard in step with the match by reading the MatchManager through MatchRoot and
// writing only to the parts that are there. UpdateStats writes the clock, scores and pips and
// starts the countdown, which LateUpdate then runs down frame by frame. UpdateInBox picks the
// skater of the penalty panel, and UpdateSymbols keeps her remaining time fresh while it also
// looks after the lead box. The two boxes remember whom they show by id in lead_ and inBox_, with
// -1 for nobody.
MatchUIState* MatchUIState::I() {
    return instance_.Get();
}

void MatchUIState::Awake() {
    // The first instance stays registered; a later one destroys its own game object, so I() keeps
    // pointing at the first.
    if (instance_ && instance_.Get() != this) {
        Engine::Log::Info("MatchUI DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void MatchUIState::OnDestroy() {
    // Only the registered instance clears the reference, otherwise a destroyed duplicate would
    // unregister the live scoreboard.
    if (instance_.Get() == this) instance_ = {};
}

MatchManager* MatchUIState::MM() const {
    MatchRoot* root = MatchRoot::I();
    return root ? root->MM() : nullptr;
}

void MatchUIState::SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value) {
    Engine::WorldText* t = text.Get();
    // Text that has not changed is left alone, which matters because most callers run many times
    // per jam.
    if (t && t->text() != value) t->SetText(value);
}

void MatchUIState::Setup() {
    MatchManager* mm = MM();
    if (!mm) return;
    SetText(HomeTeam, mm->Home.Data ? mm->Home.Data->Name : "");
    SetText(AwayTeam, mm->Away.Data ? mm->Away.Data->Name : "");
    // Both boxes go to zero directly, without a fade, so neither can be seen when the match opens.
    SetAlpha(BoxLead, 0);
    SetAlpha(SittingArea, 0);
    if (MatchDirector* d = MatchDirector::I()) d->Setup();
    if (CrowdDirector* crowd = CrowdDirector::I()) crowd->Setup();
}

void MatchUIState::Show(bool shown) {
    if (Engine::GameObject* top = Top.Get()) top->SetActive(shown);
    // A new jam starts without a leader shown; `lead_` is kept, so the same jammer shows again
    // only after the other one held the box.
    if (shown) FadeBox(BoxLead, false, 1);
}

void MatchUIState::UpdateStats() {
    MatchManager* mm = MM();
    if (!mm) return;
    const JamStateAtTick& jam = mm->Jam;
    // The cap matters after the last jam: with 10 jams in the match and 10 completed, it shows
    // 10/10 and not 11/10.
    SetText(JamNumber, MatchText::Str(std::min(mm->NumberOfJamsCompleted + 1, mm->Params.TOT_JAMS_IN_MATCH)) +
                           "/" + MatchText::Str(mm->Params.TOT_JAMS_IN_MATCH));
    // The field clock stays at 00:00 until the preparation is over.
    SetText(JamTime, MatchText::Clock(jam.State == JS::PREPARE ? 0 : jam.RemaingSecondsOfJamInFieldPlay()));

    // The countdown: once per preparation, when less than 4 s of it are left.
    if (jam.State == JS::PREPARE && jam.RemaingSecondsOfJamPreparing < 4) {
        // This flag keeps later calls in the same preparation from restarting the countdown and
        // the jam sequence; it drops only when the state leaves PREPARE.
        if (!countdownShown_) {
            countdownShown_ = true;
            // The display starts from a full 4 whatever the simulation's clock reads, and from
            // here on it follows frame time, not simulation ticks.
            countdownLeft_ = 4;
            if (Engine::GameObject* c = Counter.Get()) {
                c->SetActive(true);
                AlphaOf(*c).Punch(0.3f, 0.35f);
            }
            if (MatchDirector* d = MatchDirector::I()) d->StartJamSequence(mm->ShowTutorial);
        }
    } else if (jam.State != JS::PREPARE) {
        countdownShown_ = false;
        if (Engine::GameObject* c = Counter.Get(); c && c->activeSelf()) c->SetActive(false);
    }

    SetText(HomeTeam, mm->Home.Data ? mm->Home.Data->Name : "");
    SetText(AwayTeam, mm->Away.Data ? mm->Away.Data->Name : "");
    SetText(HomeTotalScore, MatchText::Str(mm->Home.Score));
    SetText(AwayTotalScore, MatchText::Str(mm->Away.Score));
    SetText(HomeScore, MatchText::Str(mm->Home.TheJammer->JamPointsScored));
    SetText(AwayScore, MatchText::Str(mm->Away.TheJammer->JamPointsScored));

    // Four pips per team: the opposing blockers its jammer has passed on her current pass.
    auto pips = [](std::array<Engine::Ref<Engine::SpriteRenderer>, 4>& row, const Jammer& j,
                   Engine::Color lit) {
        // With 3 candidates left only i = 0 is below 4 - 3, so one pip lights; with 0 left all
        // four do, and with 4 or more none does.
        const int left = j.CandidatesLeft();
        for (int i = 0; i < 4; ++i) {
            Engine::SpriteRenderer* s = row[static_cast<std::size_t>(i)].Get();
            if (!s) continue;
            const bool passed = i < 4 - left;
            const float scale = passed ? 1.5f : 1.0f;
            s->transform().localScale = {scale, scale, 1};
            s->color = passed ? lit : MatchStyle::White;
        }
    };
    pips(PassedHomeBlockers, *mm->Home.TheJammer, MatchStyle::Home);
    pips(PassedAwayBlockers, *mm->Away.TheJammer, AwayKitColour());
}

bool MatchUIState::CountdownShown() const {
    const Engine::GameObject* c = Counter.Get();
    return c && c->activeSelf();
}

void MatchUIState::LateUpdate() {
    if (!countdownShown_) return;
    countdownLeft_ -= Engine::Time::deltaTime();
    // Rounding up shows 4 while 3.2 is left and 1 while 0.4 is left; the floor of 1 holds the last
    // digit until UpdateStats hides the counter.
    const int digit = std::max(1, static_cast<int>(std::ceil(countdownLeft_)));
    SetText(CounterText, MatchText::Str(digit));
}

void MatchUIState::SetAlpha(InfoBox& box, float alpha) {
    if (Engine::GameObject* g = box.group.Get()) AlphaOf(*g).SetAlpha(alpha);
}

// A box without a group, or whose group has no AlphaGroup, reads as fully hidden.
float MatchUIState::BoxAlpha(const InfoBox& box) const {
    const Engine::GameObject* g = box.group.Get();
    const AlphaGroup* a = g ? g->GetComponent<AlphaGroup>() : nullptr;
    return a ? a->Alpha() : 0;
}

void MatchUIState::FadeBox(InfoBox& box, bool in, int loops) {
    Engine::GameObject* g = box.group.Get();
    if (!g) return;
    AlphaGroup& a = AlphaOf(*g);
    a.Fade(in ? 1.0f : 0.0f, 0.3f, loops);
    if (in) a.Punch(0.2f, 0.35f);
}

// A new colour that keeps the alpha the box's fade gave the part.
static void Recolour(Engine::SpriteRenderer& s, Engine::Color c) {
    // The palette's team colours carry alpha 1, so assigning one whole would show the band at full
    // strength while the rest of its box is still faded out.
    s.color = {c.r, c.g, c.b, s.color.a};
}

// The picture of a skater for the boxes: her avatar when she is one of the story's characters,
// else her figure.
static std::string PictureOf(const SlidingEntity& s, const char* pose) {
    if (s.IsHome() && !s.CharacterID.empty()) {
        std::string id = s.CharacterID == "VIRA" ? "zaze" : s.CharacterID;
        // The lambda takes an unsigned char because tolower is undefined for negative char values.
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
        return "avatars/" + id;
    }
    // The jammer test has to come first: the cast to Blocker holds only for a skater who is not a
    // jammer. A home jammer with the pose "skating" gives match/home_jammer_skating.
    const std::string role = s.IsJammer()                                                    ? "jammer"
                             : static_cast<const Blocker&>(s).MyRole == Blocker::Role::PIVOT ? "pivot"
                                                                                             : "blocker";
    return std::string("match/") + (s.IsHome() ? "home" : AwayKitPictures()) + "_" + role + "_" + pose;
}

void MatchUIState::UpdateSymbols(int leadJammer) {
    MatchManager* mm = MM();
    if (!mm) return;
    // An id of -1 or the jammer already shown leaves the box as it is, so the fade and punch play
    // only when the lead changes hands. lead_ moves only once the id is found, so an unknown id is
    // tried again at the next call.
    if (leadJammer >= 0 && leadJammer != lead_) {
        if (const SlidingEntity* j = mm->ById(leadJammer)) {
            lead_ = leadJammer;
            if (Engine::SpriteRenderer* p = BoxLead.picture.Get()) p->sprite = PictureOf(*j, "skating");
            if (Engine::SpriteRenderer* c = BoxLead.colour.Get())
                Recolour(*c, j->IsHome() ? MatchStyle::Home : AwayKitColour());
            SetText(BoxLead.first, MatchText::T("JAM_LEADING"));
            SetText(BoxLead.second, j->Nickname);
            FadeBox(BoxLead, true, 1);
        }
    }
    if (mm->Jam.SomeoneGoingOrSittingInBox || inBox_ >= 0) UpdateBoxTimer();
}

void MatchUIState::UpdateBoxTimer() {
    MatchManager* mm = MM();
    if (!mm || inBox_ < 0) return;
    const JamStateAtTick& jam = mm->Jam;
    // Ticks left are the penalty's length plus the tick she was sent at, minus the current tick: a
    // penalty of 60 ticks from tick 100 has 30 left at tick 130, which TICK_TIME turns into
    // seconds.
    const float left =
        mm->Params.TICK_TIME * static_cast<float>(mm->Params.SITTING_PENALTY_DURATION_IN_TICKS +
                                                  jam.LastSentToBoxAtTick - jam.TICK_NUMBER);
    // The seconds are cut, not rounded, so 2.9 shows 2, and an overdue penalty stays at 0.
    SetText(SittingArea.third, MatchText::Str(std::max(0, static_cast<int>(left))));
}

void MatchUIState::UpdateInBox(int who, bool isAway) {
    MatchManager* mm = MM();
    const SlidingEntity* s = mm && who >= 0 ? mm->ById(who) : nullptr;
    // A negative id, an unknown one or no match empties the panel; inBox_ at -1 also stops
    // UpdateBoxTimer from writing to it.
    if (!s) {
        inBox_ = -1;
        FadeBox(SittingArea, false, 1);
        return;
    }
    // This must be set before UpdateBoxTimer below, which returns at once while inBox_ is
    // negative. The timer is then written before the fade, so the panel comes in with this
    // skater's time.
    inBox_ = who;
    if (Engine::SpriteRenderer* p = SittingArea.picture.Get()) p->sprite = PictureOf(*s, "box");
    if (Engine::SpriteRenderer* c = SittingArea.colour.Get())
        Recolour(*c, isAway ? AwayKitColour() : MatchStyle::Home);
    SetText(SittingArea.first, MatchText::T("JAM_SITTING"));
    SetText(SittingArea.second, s->Nickname);
    UpdateBoxTimer();
    FadeBox(SittingArea, true, 5);
}

} // namespace SF
