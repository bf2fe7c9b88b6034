// See Crowd.h.
#include "match/ui/Crowd.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchRoot.h"

namespace SF {

namespace {

// Built on first use, so the order in which the files' statics start up does not matter. Awake
// fills it and OnDestroy empties it.
Engine::Ref<CrowdDirector>& Instance() {
    static Engine::Ref<CrowdDirector> instance;
    return instance;
}

// A uniform pick (the presentation stream: the crowd never shifts the bout); "" from an empty list.
const std::string& PickOne(const std::vector<std::string>& from) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (from.empty()) return none;
    return from[static_cast<std::size_t>(
        Engine::Random::Presentation().Range(0, static_cast<int>(from.size())))];
}

} // namespace

// ---- AudienceMember

std::string AudienceMember::Picture(const std::string& look, const std::string& colour) {
    return colour.empty() ? look : look + "_" + colour;
}

void AudienceMember::Wear(const std::string& look) {
    // PickOne gives "" for an empty list, so a type with no looks for a pose keeps the picture she
    // already wears.
    if (look.empty()) return;
    look_ = look;
    if (auto* sprite = gameObject().GetComponent<Engine::SpriteRenderer>())
        sprite->sprite = Picture(look, MyColor);
}

// ---- StandConfig

void StandConfig::React(JamState jam, int homeJammerRow, float now) {
    const CrowdDirector* crowd = CrowdDirector::I();
    // Leaves before the time is stamped: a stand frozen for a second or more is checked on its
    // first update after the thaw.
    if (jam == JamState::UNDEFINED || (crowd && crowd->LockUpdates)) return;
    // After a check at 10.0 a call at 10.6 stops here and one at 11.0 goes through. The starting
    // value of -1000 lets the very first check pass.
    if (now - lastChangedAttitude < kCheckEvery) return;
    lastChangedAttitude = now;
    const CrowdState before = state;
    if (jam == JamState::ENTER) {
        // With DoStand false the stand keeps its present state during the entrance; it is not sent
        // to idle.
        if (state != CrowdState::WAWING && DoStand) Wave();
    } else if (homeJammerRow < EnteringInFocusRow || homeJammerRow > ExitingFocusRow) {
        // Both limits belong to the clapping rows: with 1 and 85, rows 1 and 85 clap while 0 and
        // 86 idle.
        GoToIdle();
    } else if (state != CrowdState::CLAPPING) {
        Clap();
    }
    if (state != before) changedStateAt = now;
}

void StandConfig::Update() {
    const MatchRoot* root = MatchRoot::I();
    const MatchManager* mm = root ? root->MM() : nullptr;
    if (!mm || !mm->Home.TheJammer) return;
    React(mm->Jam.State, mm->Home.TheJammer->CurrentPosition.Row, Engine::Time::time());
}

// Does nothing when already idle, so repeated calls cost no redraw. The state changes even if no
// director is there to supply the looks.
void StandConfig::GoToIdle() {
    if (state == CrowdState::IDLE) return;
    state = CrowdState::IDLE;
    CrowdDirector* crowd = CrowdDirector::I();
    for (const auto& m : Crowd)
        if (AudienceMember* member = m.Get(); member && crowd) crowd->CrowdIdle(*member, changedStateAt);
}

void StandConfig::Wave() {
    state = CrowdState::WAWING;
    if (CrowdDirector* crowd = CrowdDirector::I())
        for (const auto& m : Crowd)
            if (AudienceMember* member = m.Get()) crowd->CrowdWaving(*member);
}

void StandConfig::Clap() {
    state = CrowdState::CLAPPING;
    if (CrowdDirector* crowd = CrowdDirector::I())
        for (const auto& m : Crowd)
            if (AudienceMember* member = m.Get()) crowd->CrowdClapping(*member);
}

// ---- CrowdDirector

CrowdDirector* CrowdDirector::I() {
    return Instance().Get();
}

void CrowdDirector::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("CrowdDirector DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
}

// A duplicate destroyed by Awake also comes through here; the comparison keeps it from
// unregistering the real director.
void CrowdDirector::OnDestroy() {
    if (Instance().Get() == this) Instance() = {};
}

const CrowdDirector::AudienceAppearanceConfig& CrowdDirector::LooksOf(const AudienceMember& member) const {
    return member.Type == AudienceMember::MemberType::MALE_YOUNG ? MaleYoungMaterials : FemaleYoungMaterials;
}

// The colour has to be drawn before Wear, which builds the picture's name from MyColor. Stands'
// states are left alone.
void CrowdDirector::Setup() {
    for (const auto& s : AllStands) {
        const StandConfig* stand = s.Get();
        if (!stand) continue;
        for (const auto& m : stand->Crowd) {
            AudienceMember* member = m.Get();
            if (!member) continue;
            const AudienceAppearanceConfig& looks = LooksOf(*member);
            member->Idle = PickOne(looks.Idle);
            member->MyColor = PickOne(looks.PossibleColors);
            member->Wear(member->Idle);
        }
    }
}

// Each spectator gets her own draw, so one stand can show a mix of looks for the same pose.
void CrowdDirector::WearOneOf(AudienceMember& member, const std::vector<std::string>& looks) {
    member.Wear(PickOne(looks));
}

void CrowdDirector::CrowdWaving(AudienceMember& member) {
    WearOneOf(member, LooksOf(member).Waiving);
}

void CrowdDirector::CrowdClapping(AudienceMember& member) {
    WearOneOf(member, LooksOf(member).Clapping);
}

void CrowdDirector::CrowdAngry(AudienceMember& member) {
    WearOneOf(member, LooksOf(member).Angry);
}

// Goes back to the look Setup gave her instead of drawing again, so she sits the same way after
// every cheer.
void CrowdDirector::CrowdIdle(AudienceMember& member, float) {
    member.Wear(member.Idle);
}

// The lock stops React, not GoToIdle, so the stands can still be seated here. They are left in
// IDLE, and the first check after the thaw puts waving or clapping looks on again where they are
// due.
void CrowdDirector::PauseAll() {
    LockUpdates = true;
    for (const auto& s : AllStands)
        if (StandConfig* stand = s.Get()) stand->GoToIdle();
}

} // namespace SF
