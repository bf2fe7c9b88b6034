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

TeamServices* TeamServices::Home() {
    return TheApp().homeTeam;
}
void TeamServices::SetHome(TeamServices* team) {
    TheApp().homeTeam = team;
}

} // namespace SF
