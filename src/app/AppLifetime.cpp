/*
 * Keeps the app-wide registrations in one AppLifetime object and answers the services' static
 * accessors from it. A service enters its slot in Awake, where the first one to come stays, and
 * I() reads that slot, giving null while it is empty. Directors go into a list instead, from which
 * one is chosen at each request, and the two teams are set directly. Resetting replaces the whole
 * object, so services must register again afterwards.
 */
#include "app/AppLifetime.h"

#include "app/GameAssets.h"
#include "app/Neighbours.h"
#include "app/PersistenceManager.h"
#include "app/SFManager.h"

namespace SF {

AppLifetime& TheApp() {
    static AppLifetime app;
    return app;
}

// Assigns in place: references to the object itself stay valid, but its registrations, teams and
// `Statics` are replaced together.
void ResetAppLifetime() {
    TheApp() = AppLifetime{};
}

// ---- neighbour registrations

namespace {
template <class T> void RegisterFirst(Engine::Ref<T>& slot, T* self) {
    if (!slot) slot = self;
}
} // namespace

DramaturgServices* DramaturgServices::I() {
    return TheApp().dramaturg.Get();
}
void DramaturgServices::Awake() {
    RegisterFirst(TheApp().dramaturg, this);
}

StoryOutcomeServices* StoryOutcomeServices::I() {
    return TheApp().storyOutcome.Get();
}
void StoryOutcomeServices::Awake() {
    RegisterFirst(TheApp().storyOutcome, this);
}

TeamStandingsServices* TeamStandingsServices::I() {
    return TheApp().teamStandings.Get();
}
void TeamStandingsServices::Awake() {
    RegisterFirst(TheApp().teamStandings, this);
}

// Returns the stored string itself, so callers set the phase by assigning to the result.
std::string& DramaturgServices::JumpPhaseTo() {
    return TheApp().Statics.JumpPhaseTo;
}

int StoryOutcomeServices::Hits() const {
    int total = 0;
    for (const auto& [kind, count] : HitsByType)
        total += count;
    return total;
}
int StoryOutcomeServices::Opportunities() const {
    int total = 0;
    for (const auto& [kind, count] : OpportunitiesByType)
        total += count;
    return total;
}

TeamServices* TeamServices::Home() {
    return TheApp().homeTeam;
}
void TeamServices::SetHome(TeamServices* team) {
    TheApp().homeTeam = team;
}
TeamServices* TeamServices::Away() {
    return TheApp().awayTeam;
}
void TeamServices::SetAway(TeamServices* team) {
    TheApp().awayTeam = team;
}

TheatreDialogueManagerServices* TheatreDialogueManagerServices::I() {
    return TheApp().theatreDialogueManager.Get();
}
void TheatreDialogueManagerServices::Awake() {
    RegisterFirst(TheApp().theatreDialogueManager, this);
}

MatchManagerServices* MatchManagerServices::I() {
    return TheApp().matchManager.Get();
}
void MatchManagerServices::Awake() {
    RegisterFirst(TheApp().matchManager, this);
}

InfosManagerServices* InfosManagerServices::I() {
    return TheApp().infosManager.Get();
}
void InfosManagerServices::Awake() {
    RegisterFirst(TheApp().infosManager, this);
}

// Empty references are dropped before each addition, so the list does not grow with directors that
// are gone.
void DirectorServices::Awake() {
    auto& list = TheApp().directors;
    std::erase_if(list, [](const Engine::Ref<DirectorServices>& d) { return !d; });
    list.push_back(this);
}

DirectorServices* DirectorServices::GetInstance() {
    DirectorServices* best = nullptr;
    // The lowest kind wins, and on a tie the earlier registration: kinds 2, 1, 1 give the second
    // director.
    for (const auto& ref : TheApp().directors)
        if (DirectorServices* d = ref.Get(); d && (!best || d->DirectorKind() < best->DirectorKind()))
            best = d;
    return best;
}

} // namespace SF
