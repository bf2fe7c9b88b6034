// See MatchScene.h.
#include "match/ui/MatchScene.h"

#include "app/Hooks.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/SettingsConfig.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "framework/Hooks.h"
#include "framework/scene/CoveringFeatures.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/EntranceParade.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDebugManager.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchSettings.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchUIState.h"
#include "match/ui/PepTalkAutoPlayer.h"
#include "match/ui/PepTalkManager.h"
#include "match/ui/Stands.h"
#include "match/ui/TeamStandings.h"
#include "match/ui/TrackView.h"

namespace SF {

namespace S = MatchStyle;

void BuildMatchScene(SceneBase& base) {
    base.camera.backgroundColor = S::Background;
    base.transitions.SceneMusicID.clear(); // the match day plays its own music from its first page

    Engine::GameObject& match = Layout::Group(nullptr, "Match");
    match.AddComponent<MatchRoot>();
    Layout::Group(&match, "InfosManager").AddComponent<InfosManager>();

    // The arena: the track picture and the figures on it.
    Engine::GameObject& track = Layout::Group(&match, "Track", S::kTrackCentre);
    auto* picture = Layout::Group(&track, "TrackPicture").AddComponent<Engine::SpriteRenderer>();
    picture->sprite = "match/track";
    picture->sortingOrder = S::kTrack;
    track.AddComponent<TrackView>();
    BuildEntranceParade(track); // under the track: its name plates move with the arena's camera
    BuildMatchCameras(match, track, base.camera);
    BuildStandsAndLights(match);

    BuildScoreboard(match);
    BuildCommentator(match);
    MatchControls& controls = BuildControls(match);
    BuildControlsTutorial(match, controls);

    // The cover the pages stand on: the arena's dark, over the track, under the pages.
    Engine::GameObject& cover = Layout::Group(&match, "MatchCover");
    Engine::SpriteRenderer& colour =
        Layout::Card(cover, "CoverColor", {0, 0}, {19.6f, 11.2f}, S::Background, S::kCover);
    auto* covering = cover.AddComponent<BW::CoveringFeatures>();
    covering->CoverColor = &colour;

    BuildMatchPages(match);
    BuildJamAutoPlayPanel(match); // after the pages: its button sits on the match-state page
    BuildPepTalkPanel(match);
    BuildStandingsPanel(match);
    BuildMatchSettings(match, controls);
    BuildMatchDebugPanel(match);
}

bool RegisterMatchScene() {
    // The settings' difficulty: the smartness of the computer coach of the next match.
    Hooks().ApplyMatchSmartness = [](int smartness) {
        SettingsConfig::Statics().AppliedSmartness = smartness;
    };
    BW::Hooks().ControllerDisconnected = [] {
        if (MatchManagerServices* match = MatchManagerServices::I()) match->ControllerDisconnected();
    };
    MatchAutoPlayer::Register();
    PepTalkAutoPlayer::Register();
    UsePepTalkInput();
    return RegisterGameScene("Match", [](SceneBase& base) { BuildMatchScene(base); });
}

} // namespace SF
