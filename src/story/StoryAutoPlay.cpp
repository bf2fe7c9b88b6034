// The ending steps keep holding once their thing happened: each looks at the screens every frame
// (the player's watcher) and remembers what it saw, so a frame in between cannot undo it.
#include "story/StoryAutoPlay.h"

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/save/PersistenceManager.h"
#include "app/scenes/AutoPlayer.h"
#include "engine/Scene.h"
#include "story/Diary.h"
#include "story/Ending.h"
#include "story/Hooks.h"
#include "story/LeagueTeam.h"
#include "story/MatchResults.h"

namespace SF {

namespace {

// Game time enough for the rest of the season, three match days included.
constexpr double kToTheEnding = 7200;

std::string_view TaskTypeName(int type) {
    switch (static_cast<QuestTaskType>(type)) {
    case QuestTaskType::WORLD_MOVES:
        return "WORLD_MOVES";
    case QuestTaskType::THEATRE_DIALOGUE:
        return "THEATRE_DIALOGUE";
    case QuestTaskType::WORLD_FREE:
        return "WORLD_FREE";
    case QuestTaskType::CUT_SCENE:
        return "CUT_SCENE";
    case QuestTaskType::QUEST_COMPLETED:
        return "QUEST_COMPLETED";
    case QuestTaskType::NONE:
        break;
    }
    return "NONE";
}

struct Seen {
    AutoPlayer* player = nullptr;     // the one watching, for the steps' own clicks
    std::vector<std::string> pending; // lines waiting for the player to say them
    const LeagueTeam* home = nullptr;
    std::size_t matches = 0; // results of `home` already told
    bool ending = false, diaryRead = false, credits = false;

    void Look() {
        const EndingScreen* screen = EndingScreen::I();
        const DiaryManager* diary = DiaryManager::I();
        if (screen && screen->Showing()) ending = true;
        if (!ending || !diary || diary->Mode != DiaryManager::Where::Ending) return;
        const int pages = static_cast<int>(DiaryManager::Entries().size());
        if (diary->showing && diary->at >= pages - 1) diaryRead = true;
        if (const Engine::GameObject* roll = diary->Credits.Get(); roll && roll->activeInHierarchy()) {
            diaryRead = true;
            credits = true;
        }
    }

    // A match line for every result the home team gained since the last look.
    void LookAtTheLeague() {
        const LeagueTeam* now = LeagueTeam::Home();
        if (!now) return;
        if (now != home || now->PlayedWith.size() < matches) {
            home = now; // a new game or a restore: what it brought was told before
            matches = now->PlayedWith.size();
            return;
        }
        for (; matches < now->PlayedWith.size(); ++matches) {
            const DramaturgTypes::MatchResult& r = now->PlayedWith[matches];
            const LeagueTeam* away = LeagueTeam::GetTeamByID(r.Away);
            std::string result(MatchResultTypeName(DramaturgTypes::HomeResult(r)));
            for (char& c : result)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            pending.push_back(fmt::format("match {} against {}: {}-{} {}", matches + 1,
                                          away ? away->Name : r.Away, r.HomeScore, r.AwayScore, result));
        }
    }
};

bool AtTheTitleWithoutContinue() {
    if (Engine::Scenes::ActiveSceneName() != "Intro" || !AutoPlayer::Clickable("PlayButton")) return false;
    PersistenceManager* saves = PersistenceManager::I();
    return !AutoPlayer::Clickable("ContinueButton") && !(saves && saves->ContinueEnabled());
}

} // namespace

std::string TaskLine(const std::string& quest, int taskId, int taskType) {
    return fmt::format("task {} #{} {}", quest, taskId, TaskTypeName(taskType));
}

void UseStoryAutoPlay() {
    auto seen = std::make_shared<Seen>();
    TheStoryHooks().TaskStarted = [seen](const std::string& quest, int taskId, int taskType) {
        seen->pending.push_back(TaskLine(quest, taskId, taskType));
    };
    AppHooks& hooks = Hooks();
    hooks.AutoPlayWatchers.push_back([seen](AutoPlayer& player) {
        seen->player = &player;
        seen->LookAtTheLeague();
        seen->Look();
        for (const std::string& line : std::exchange(seen->pending, {}))
            player.Say(line);
    });
    auto holds = [seen](bool Seen::*fact) { return [seen, fact] { return (*seen).*fact; }; };
    // The story's own panels (a quest completed, a new quest) are closed on the way; everything
    // else is the scene players' (the house, the stage, the cut scenes, the match day).
    auto panels = [seen] {
        return seen->player && seen->player->ClickFirst({"QuestCompletedClose", "QuestIntroClose"});
    };
    hooks.AutoPlayEnding.push_back({"reached the ending", holds(&Seen::ending), panels, kToTheEnding});
    hooks.AutoPlayEnding.push_back({"read the diary at the end", holds(&Seen::diaryRead), nullptr});
    hooks.AutoPlayEnding.push_back({"saw the credits", holds(&Seen::credits), nullptr});
    hooks.AutoPlayEnding.push_back({"back at the title without Continue", AtTheTitleWithoutContinue, [seen] {
                                        return seen->player &&
                                               seen->player->ClickFirst({"ContentWarningGoOn"});
                                    }});
}

} // namespace SF
