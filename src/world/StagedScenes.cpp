// Sections: the scenes | the built-in player's steps | its players of the two scenes.
#include "world/StagedScenes.h"

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "dialogue/LoqVar.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "story/LogFullMessages.h"
#include "world/CutScenes.h"
#include "world/theatre/TheatreDialogue.h"
#include "world/theatre/TheatreDialogueManager.h"
#include "world/theatre/TheatreLayout.h"
#include "world/theatre/TheatricalBalloon.h"

namespace SF {

namespace {

bool InScene(const char* name) {
    return Engine::Scenes::ActiveSceneName() == name;
}

// What the player saw of the staged conversations in this run.
struct Seen {
    int started = 0, ended = 0, choices = 0;
    int pick = -1; // the choice drawn for the offer on the stage
};
Seen& Played() {
    static Seen seen;
    return seen;
}

void PlayTheatre(AutoPlayer& player) {
    TheatreDialogueManager* staging = TheatreDialogueManager::I();
    if (!staging) return;
    if (player.ClickFirst({"FullScreenMessageClose"})) return;
    if (const auto offered = staging->OfferedChoices(); !offered.empty()) {
        // Drawn once per offer: a click the stage did not take is tried again with the same pick.
        if (Played().pick < 0 || Played().pick >= static_cast<int>(offered.size()))
            Played().pick = player.Choose(static_cast<int>(offered.size()));
        const std::string name = offered[static_cast<std::size_t>(Played().pick)]->gameObject().name();
        if (AutoPlayer::Clickable(name)) {
            ++Played().choices;
            player.Say(fmt::format("chose {} of {} in {}", Played().pick + 1, offered.size(),
                                   KX::Loquent::LoqVar::QUEST_DIALOGUE.Get()));
            Played().pick = -1;
            player.Click(name);
        }
        return;
    }
    if (!staging->Advanceable()) return;
    // The line's balloon when the pointer can reach it, else anywhere on the stage.
    if (TheatricalBalloon* line = staging->LineBalloon();
        line && AutoPlayer::Clickable(line->gameObject().name())) {
        player.Click(line->gameObject().name());
        return;
    }
    player.ClickFirst({kStageClickCollector});
}

void PlayCutScenes(AutoPlayer& player) {
    if (AutoPlaySkipsCutScenes(Engine::Random::MasterSeed())) player.ClickFirst({"SkipButton"});
}

// Counts the conversations as the staging starts and ends them.
class ConversationWatch {
  public:
    static void Tick() {
        const TheatreDialogueManager* staging = TheatreDialogueManager::I();
        static Engine::ObjectId running{};
        static bool endedSeen = false;
        if (!staging) return;
        if (staging->Running() && running != staging->InstanceId()) {
            running = staging->InstanceId();
            endedSeen = false;
            ++Played().started;
        }
        if (staging->Ended() && !endedSeen && running == staging->InstanceId()) {
            endedSeen = true;
            ++Played().ended;
        }
    }
};

} // namespace

bool AutoPlaySkipsCutScenes(unsigned seed) {
    return seed % 2 == 0;
}

void UseStagedScenes() {
    RegisterGameScene("Theatre", [](SceneBase& base) { BuildTheatreScene(base); });
    RegisterGameScene("CutScenes", [](SceneBase& base) { BuildCutScenesScene(base); });

    AppHooks& hooks = Hooks();
    auto makeStory = hooks.MakeStory;
    hooks.MakeStory = [makeStory] {
        if (makeStory) makeStory();
        EnsureTheatreStaging();
    };

    Played() = {};
    hooks.AutoPlayScenes["Theatre"] = [](AutoPlayer& player) { PlayTheatre(player); };
    hooks.AutoPlayScenes["CutScenes"] = [](AutoPlayer& player) { PlayCutScenes(player); };
    // Unless the house has a player of its own: the story's panels there are closed.
    hooks.AutoPlayScenes.try_emplace("World", [](AutoPlayer& player) {
        player.ClickFirst({"QuestCompletedClose", "QuestIntroClose"});
    });
    // Nothing of their own to click: the scene's player acts.
    auto panels = [] {
        ConversationWatch::Tick();
        return false;
    };
    hooks.AutoPlayRoad.push_back({"reached a staged conversation",
                                  [] {
                                      ConversationWatch::Tick();
                                      return Played().started > 0;
                                  },
                                  panels});
    hooks.AutoPlayRoad.push_back({"played the conversation to its end",
                                  [] {
                                      ConversationWatch::Tick();
                                      return Played().ended > 0;
                                  },
                                  panels});
    hooks.AutoPlayRoad.push_back({"left the stage for the story's next scene",
                                  [] { return Played().ended > 0 && !InScene("Theatre"); }, nullptr});
}

} // namespace SF
