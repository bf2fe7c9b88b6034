// The scene-shot taker: which kind of scene is on screen, and one PNG of each once it settled.
#include "app/scenes/SceneShots.h"

#include <array>
#include <system_error>

#include <fmt/format.h>

#include "app/transitions/TransitionManager.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

namespace SF {

namespace {

// The settings and the story's pages cover whatever is under them, so they come first; within a
// scene its panels come before the scene itself. Object names are those the layouts give.
const std::array kKinds = {
    SceneShotKind{"settings", "", {"SettingsPanel", "MatchSettingsPanel"}},
    // The built-in player answers these within half a second of their cover lifting.
    SceneShotKind{"content-warning", "Intro", {"ContentWarning"}, 0.25},
    SceneShotKind{"title", "Intro", {}, 0.25},
    SceneShotKind{"credits", "", {"Credits"}},
    SceneShotKind{"diary", "", {"DiaryPanel"}},
    SceneShotKind{"ending", "", {"EndingPanel"}},
    SceneShotKind{"news", "", {"NewsPanel"}},
    // A scene's own camera moves in as it starts; its panels come and go faster than the
    // built-in player's 1.5 s between presses.
    SceneShotKind{"cut-scene", "CutScenes", {}, 1.5},
    SceneShotKind{"minds", "World", {"MentalStatePanel"}},
    SceneShotKind{"room-explorer", "World", {"ExplorerPanel"}},
    SceneShotKind{"house-feed", "World", {"Card"}},
    SceneShotKind{"house", "World", {}, 1.5},
    SceneShotKind{"theatre", "Theatre", {}, 1.5},
    SceneShotKind{"match-strategy", "Match", {"StrategyGroup"}},
    SceneShotKind{"match-advice", "Match", {"JamTutorial"}},
    SceneShotKind{"match-pep-talk", "Match", {"PepTalkBG"}},
    SceneShotKind{"match-tutorial", "Match", {"ControlsFeedbackPanel"}},
    SceneShotKind{"match-standings", "Match", {"StandingsPanel"}},
    SceneShotKind{"match-failure", "Match", {"MatchFailure"}},
    SceneShotKind{"match-leaving", "Match", {"LeavingArenaPanel"}},
    SceneShotKind{"match-result", "Match", {"EndGame"}},
    SceneShotKind{"match-state", "Match", {"MatchStatePanel"}},
    // The banner is up for a few frames only once the built-in player presses on.
    SceneShotKind{"match-jam-over", "Match", {"JamOverBanner"}, 0.03},
    SceneShotKind{"match-commentator", "Match", {"CommentatorSet"}},
    SceneShotKind{"match-controls", "Match", {"ControlsExplain"}},
    SceneShotKind{"match-skater-sheet", "Match", {"ShowGirlsState"}},
    SceneShotKind{"match-teams", "Match", {"PresentMatchAndTeams"}},
    SceneShotKind{"match-rules",
                  "Match",
                  {"IntroRollerDerby0", "IntroRollerDerby1", "IntroRollerDerby2", "IntroRollerDerby3"}},
    SceneShotKind{"match-trip", "Match", {"Trip"}},
    SceneShotKind{"match-advert", "Match", {"CommentatorAD"}},
    SceneShotKind{"match-line-up", "Match", {"ShowGirlsFullBody"}},
    SceneShotKind{"match-jam-details", "Match", {"JamDetails"}},
    SceneShotKind{"match-auto-play", "Match", {"AutoPlayPanel"}},
    SceneShotKind{"match-parade", "Match", {"ParadeName0"}},
    SceneShotKind{"match-jam", "Match", {}, 1.5},
};

// Full-screen covers a scene fades by itself (the scene flow's own covers are its transitions).
constexpr const char* kCovers[] = {"TitleCover"};

bool Covered() {
    for (const char* name : kCovers)
        if (Engine::GameObject* o = Engine::GameObject::Find(name))
            if (const auto* image = o->GetComponent<Engine::UIImage>(); image && image->color.a > 0.01f)
                return true;
    return false;
}

bool Shows(const SceneShotKind& kind, const std::string& scene) {
    if (*kind.scene && scene != kind.scene) return false;
    if (kind.shownBy.empty()) return true;
    for (const char* name : kind.shownBy)
        if (Engine::GameObject::Find(name)) return true;
    return false;
}

double Now() {
    return Engine::MicrosToSeconds(Engine::MainClock().Unscaled());
}

} // namespace

std::span<const SceneShotKind> SceneShotKinds() {
    return kKinds;
}

const SceneShotKind* SceneShotKindOnScreen() {
    const std::string scene = Engine::Scenes::ActiveSceneName();
    for (const SceneShotKind& kind : kKinds)
        if (Shows(kind, scene)) return &kind;
    return nullptr;
}

std::string SceneShotFileName(const SceneShotKind& kind) {
    return fmt::format("{:02}-{}.png", &kind - kKinds.data() + 1, kind.kind);
}

SceneShots::SceneShots(std::filesystem::path folder, KeepFrames keep, SaveFrame save,
                       std::function<void(const std::string&)> say)
    : folder_(std::move(folder)), keep_(std::move(keep)), save_(std::move(save)), say_(std::move(say)),
      done_(kKinds.size(), false) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_)) {
        error_ = fmt::format("the shots folder {} cannot be made ({})", folder_.string(),
                             ec ? ec.message() : "it is not a folder");
        return;
    }
    pass_ = Engine::AddSchedulerPass([this] { Tick(); });
}

SceneShots::~SceneShots() {
    if (pass_ >= 0) Engine::RemoveSchedulerPass(pass_);
    if (keeping_) keep_(false);
}

void SceneShots::Tick() {
    if (!Usable()) return;
    const TransitionManager* transitions = TransitionManager::I();
    const SceneShotKind* kind =
        (transitions && transitions->Transitioning) || Covered() ? nullptr : SceneShotKindOnScreen();
    const double now = Now();
    if (kind != seen_) {
        seen_ = kind;
        seenSince_ = now;
    }
    const bool wanted = kind && !done_[static_cast<std::size_t>(kind - kKinds.data())] &&
                        now - seenSince_ >= kind->settleSeconds;
    if (!wanted) {
        if (keeping_) keep_(keeping_ = false);
        return;
    }
    // The frame drawn after the kind settled is read back, then saved on the next pass.
    if (!keeping_) {
        keep_(keeping_ = true);
        return;
    }
    keep_(keeping_ = false);
    done_[static_cast<std::size_t>(kind - kKinds.data())] = true;
    const std::string name = SceneShotFileName(*kind);
    std::string why;
    if (!save_(folder_ / name, &why)) {
        error_ = fmt::format("the shot {} could not be saved ({})", name, why);
        say_("skatefable: " + error_);
        return;
    }
    taken_.push_back(name);
    say_("shot: " + name);
}

} // namespace SF
