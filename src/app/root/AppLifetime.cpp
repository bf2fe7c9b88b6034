/*
 * Holds the program's single AppLifetime object and the accessors through which the shell reaches
 * the story, match and team objects. Those objects live in handles in the hooks, and the accessors
 * return null once a handle's object is gone, so callers must test the result. Most slots fill
 * themselves when an object wakes; the two teams are set explicitly, and directors share a list
 * from which one is chosen on request.
 */
#include "app/root/AppLifetime.h"

#include "app/Hooks.h"
#include "app/root/GameAssets.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"

namespace SF {

AppLifetime& TheApp() {
    // Built at the first call, so it is ready whatever the order in which other statics are
    // initialised.
    static AppLifetime app;
    return app;
}

void ResetAppLifetime() {
    // Assigned in place: a reference obtained earlier from TheApp() stays valid and sees the fresh
    // values.
    TheApp() = AppLifetime{};
    ResetHooks();
}

// The base classes fill their slots when their object wakes.

namespace {
template <class T> void RegisterFirst(Engine::Ref<T>& slot, T* self) {
    // A later object leaves a live first one in place and, unlike the persistent root services, is
    // not destroyed for it.
    if (!slot) slot = self;
}
} // namespace

DramaturgServices* DramaturgServices::I() {
    return Hooks().Dramaturg.Get();
}
void DramaturgServices::Awake() {
    RegisterFirst(Hooks().Dramaturg, this);
}

StoryOutcomeServices* StoryOutcomeServices::I() {
    return Hooks().StoryOutcome.Get();
}
void StoryOutcomeServices::Awake() {
    RegisterFirst(Hooks().StoryOutcome, this);
}

TeamStandingsServices* TeamStandingsServices::I() {
    return Hooks().TeamStandings.Get();
}
void TeamStandingsServices::Awake() {
    RegisterFirst(Hooks().TeamStandings, this);
}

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
    return Hooks().HomeTeam.Get();
}
void TeamServices::SetHome(TeamServices* team) {
    Hooks().HomeTeam = team;
}
TeamServices* TeamServices::Away() {
    return Hooks().AwayTeam.Get();
}
void TeamServices::SetAway(TeamServices* team) {
    Hooks().AwayTeam = team;
}

TheatreDialogueManagerServices* TheatreDialogueManagerServices::I() {
    return Hooks().TheatreDialogueManager.Get();
}
void TheatreDialogueManagerServices::Awake() {
    RegisterFirst(Hooks().TheatreDialogueManager, this);
}

MatchManagerServices* MatchManagerServices::I() {
    return Hooks().MatchManager.Get();
}
void MatchManagerServices::Awake() {
    RegisterFirst(Hooks().MatchManager, this);
}

InfosManagerServices* InfosManagerServices::I() {
    return Hooks().InfosManager.Get();
}
void InfosManagerServices::Awake() {
    RegisterFirst(Hooks().InfosManager, this);
}

void DirectorServices::Awake() {
    auto& list = Hooks().Directors;
    // Handles of destroyed directors go first, otherwise the list would grow with each scene that
    // brings its own.
    std::erase_if(list, [](const Engine::Ref<DirectorServices>& d) { return !d; });
    list.push_back(this);
}

DirectorServices* DirectorServices::GetInstance() {
    // The smallest kind wins. The comparison is strict, so a tie keeps the director that woke
    // earlier: kinds 2, 1, 1 give the second entry.
    DirectorServices* best = nullptr;
    for (const auto& ref : Hooks().Directors)
        if (DirectorServices* d = ref.Get(); d && (!best || d->DirectorKind() < best->DirectorKind()))
            best = d;
    return best;
}

} // namespace SF
