// The bundled demo story played headless from a new game to its ending against fake staging: the
// house walks its actors for a while, the player walks Vido where the task asks, the theatre plays
// each staged talk through the command bus taking seeded choices, cut scenes end after a few
// seconds, and the match is a seeded score. With a fixed seed the game ends in the same state
// every run; a coach who always answers harshly collapses the score and ends in the crisis.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BundledStory.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "story/DialogueParser.h"
#include "story/MatchResults.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using Focus = SF::DramaturgTypes::FocusedScene;
using State = SF::Quest::State;

// What the scenes of the game would do, done by polling the director once per frame.
class FakeScenes final : public Engine::Component {
  public:
    std::mt19937* rng = nullptr;
    int alwaysPick = -1; // every choice takes this output (when it has it), or a seeded one
    Testing::FakeShell* shell = nullptr;
    Testing::FakeHouse* house = nullptr;
    std::vector<std::string> played; // one line per task the scenes played
    std::set<int> taskTypes;         // every TASK_TYPE the director began

  protected:
    void Update() override {
        SF::Dramaturg* d = SF::Dramaturg::I();
        if (!d) return;
        const float now = Engine::Time::time();
        SF::Quest* quest = d->CurrentQuest;
        const int task = LoqVar::TASK_TYPE.Get();
        const std::string key =
            quest ? fmt::format("{}#{}#{}", quest->Id(), LoqVar::TASK_ID.Get(), task) : "";
        if (key != waitingFor_) {
            waitingFor_ = key;
            since_ = now;
        }
        if (!quest || now - since_ < 2.0f) return;
        const Focus focus = d->CurrentFocusedScene;
        const bool waiting = quest->QuestState == State::RUNNING_NO_TICK;
        if (focus == Focus::WORLD && task == 0 && house->moves > 0) {
            // Everybody arrived.
            Done(fmt::format("house moves ({})", quest->Id()));
            d->TheMovementsEnded();
        } else if (focus == Focus::WORLD && task == 2 &&
                   LoqVar::LOCATION_VIDO_CURRENT.Get() != "HOUSE_LIVING") {
            // The player walks Vido to where the task says.
            Done(fmt::format("free task ({})", quest->Id()));
            LoqVar::LOCATION_VIDO_CURRENT.Set("HOUSE_LIVING");
        } else if (focus == Focus::CUTSCENES && waiting && task == 3) {
            std::string id = LoqVar::CUT_SCENE_ID.Get();
            if (id.empty()) id = "GIRLS_INTRO";
            Done("cut scene " + id);
            d->TheCutSceneEnded(SF::Upper(id));
        } else if (focus == Focus::THEATRE && waiting && task == 1 && quest->CurrentTheatreDialogue) {
            Done("theatre " + Talk(quest->CurrentTheatreDialogue->DialogueTitle()));
            d->TheTheatreDialogueEnded();
        } else if (focus == Focus::MATCH && quest->JustForMatch && quest->QuestState == State::SETUPPED) {
            Match(*d);
        }
    }

  private:
    void Done(std::string what) {
        played.push_back(std::move(what));
        waitingFor_.clear();
    }
    // The theatre's walk: the set-up answers without the bus, the talk with it after every node,
    // choices taken at random from the seeded stream.
    std::string Talk(const std::string& title) {
        const auto guid = KX::Loquent::FileManager::DialogueNameToDialogueGuid(title);
        auto dialogue = guid ? KX::Loquent::FileManager::GetLoadedDialogueByGuid(*guid) : nullptr;
        if (!dialogue) return title + " (missing)";
        for (const auto* actor :
             {&LoqVar::THEATRE_ACTOR_1, &LoqVar::THEATRE_ACTOR_2, &LoqVar::THEATRE_ACTOR_3})
            actor->Set("");
        LoqVar::CMD.Set("THEATRE_SETUP");
        KX::Loquent::DialogueRunner setup(dialogue);
        for (auto* n = setup.Start(); n; n = setup.Next(0)) {
        }
        LoqVar::CMD.Set("TALK");
        std::string choices;
        SF::MentalStateChanger::ResetGuard();
        KX::Loquent::DialogueRunner talk(dialogue);
        for (auto* n = talk.Start(); n;) {
            SF::MentalStateChanger::ChangeOrReadFromLoqVars(n, nullptr, true);
            LoqVar::BARK_TYPE.Set(0); // the balloon of this node took it
            int output = 0;
            if (n->type == KX::Loquent::DialogueNodeType::Choice) {
                const auto outputs = static_cast<int>(n->nodeConnectionsGuids.size());
                output = alwaysPick >= 0 && alwaysPick < outputs ? alwaysPick
                                                                 : static_cast<int>((*rng)() % outputs);
                choices += std::to_string(output);
            }
            n = talk.Next(output);
        }
        SF::MentalStateChanger::ChangeOrReadFromLoqVars(nullptr, nullptr, true);
        return title + (choices.empty() ? "" : " choices " + choices);
    }
    // The match day: a seeded score, booked, then back to the living-room theatre.
    void Match(SF::Dramaturg& d) {
        SF::LeagueTeam& home = *SF::LeagueTeam::Home();
        SF::LeagueTeam& away = *SF::LeagueTeam::Away();
        const int homeScore = 100 + static_cast<int>((*rng)() % 60),
                  awayScore = 100 + static_cast<int>((*rng)() % 60);
        SF::DramaturgTypes::MatchResult result;
        SF::DramaturgTypes::MatchEnded(result, homeScore, awayScore, home, away);
        LoqVar::MATCH_RESULT.Set(SF::MatchResultTypeName(SF::DramaturgTypes::HomeResult(result)));
        LoqVar::MATCH_NUMBER.Set(home.MatchNumber);
        Done(fmt::format("match {}:{} against {}", homeScore, awayScore, away.TeamID()));
        LoqVar::QUEST_NEXT_SCENE.Set("THEATRE");
        LoqVar::THEATRE_LOCATION.Set("HOUSE_LIVING");
        shell->TransitionToRequired();
        (void)d;
    }

    std::string waitingFor_;
    float since_ = 0;
};

class DemoStoryTest : public Testing::BundledStoryTest {
  protected:
    // A new game played until the story ends (or 5 minutes of game time); the state it ended in.
    std::string Play(std::uint32_t seed, std::vector<std::string>* playedOut = nullptr, int alwaysPick = -1) {
        Engine::Random::SetMasterSeed(seed);
        std::mt19937 rng(seed);
        NewGame(Focus::CUTSCENES);
        for (auto* npc : director->SavedNPCs())
            newGameMinds[npc->AssetName()] = npc->GetPersistence();
        shell->images["NEWS"] = "news"; // a picture of the game's catalogue the staged talk shows
        scenes = Engine::GameObject::Create("Scenes")->AddComponent<FakeScenes>();
        scenes->rng = &rng;
        scenes->alwaysPick = alwaysPick;
        SF::TheStoryHooks().TaskStarted = [this](const std::string& quest, int taskId, int taskType) {
            scenes->taskTypes.insert(taskType);
            tasksStarted.push_back(fmt::format("{} #{}", quest, taskId));
        };
        scenes->shell = shell;
        scenes->house = &house;
        for (int frame = 0; frame < 60 * 300 && !score->Ended; ++frame)
            loop.RunFrame();
        if (playedOut) *playedOut = scenes->played;

        nlohmann::json state;
        state["ended"] = score->Ended;
        state["phase"] = LoqVar::STORY_PHASE.Get();
        state["task"] = LoqVar::TASK_ID.Get();
        state["opportunities"] = score->OpportunitiesByType;
        state["hits"] = score->HitsByType;
        state["diary"] = director->Achievements;
        state["news"] = director->AllNews;
        for (auto* npc : director->SavedNPCs())
            state["npc"][npc->AssetName()] = npc->GetPersistence();
        for (auto* team : director->SavedTeams())
            state["team"][team->AssetName()] = team->GetPersistence();
        for (auto* object : director->SavedInventoryObjects())
            state["object"][object->AssetName()] = object->GetPersistence();
        for (const auto& bark : feed.posted)
            state["feed"].push_back(fmt::format("{} {}", static_cast<int>(bark->Type), bark->GUID()));
        state["played"] = scenes->played;
        state["requests"] = shell->requests;
        return state.dump(1);
    }

    // The characters whose mind (esteem, growth, relationships, changes) is still the new game's.
    std::vector<std::string> UnchangedMinds() {
        std::vector<std::string> unchanged;
        for (auto* npc : director->SavedNPCs()) {
            const SF::NPCChangingData now = npc->GetPersistence(), then = newGameMinds[npc->AssetName()];
            if (now.selfEsteem == then.selfEsteem && now.phase == then.phase &&
                now.relationships == then.relationships && now.changeLogs == then.changeLogs)
                unchanged.push_back(npc->AssetName());
        }
        return unchanged;
    }

    FakeScenes* scenes = nullptr;
    std::vector<std::string> tasksStarted; // as the director told them, "<quest> #<TASK_ID>"
    std::map<std::string, SF::NPCChangingData> newGameMinds;
};

TEST_F(DemoStoryTest, TheDemoPlaysFromANewGameToItsEnding) {
    std::vector<std::string> played;
    const std::string state = Play(7, &played, 0); // a coach who always answers kindly
    ASSERT_TRUE(score->Ended) << state;
    if (std::getenv("SHOW_DEMO")) std::cout << state << "\n";
    EXPECT_FALSE(LoggedError("")) << state;
    // The road: the opening cut scene, the house, the talk, the first match and the talk after it,
    // the strange day of every story beat, the morning after; the reporter and the second match;
    // the missing skates, the Shrink, the search and the third match; the last dinner and the
    // ending.
    const std::vector<std::string> road = {
        "cut scene GIRLS_INTRO",
        "house moves (Quest Settling In)",
        "free task (Quest Settling In)",
        "theatre Living Room Talk",
        "match ",
        "theatre After The Match",
        "house moves (Quest Strange Day)",
        // (free tasks after the first end by themselves: this player only walks to the living room)
        "house moves (Quest After The Match)",
        "house moves (Quest Pretty Boy)",
        "theatre Pretty Boy Talk",
        "match ",
        "theatre After The Match",
        "house moves (Quest Missing Skates)",
        "theatre Shrink Session",
        "house moves (Quest Stolen Skates)",
        "theatre Stolen Skates Talk",
        "match ",
        "theatre After The Match",
        "house moves (Quest Season End)",
        "theatre Season Dinner Talk",
        "cut scene ENDING_DEMO",
    };
    ASSERT_EQ(played.size(), road.size()) << state;
    for (std::size_t k = 0; k < road.size(); ++k)
        EXPECT_TRUE(played[k].starts_with(road[k])) << k << ": " << played[k];
    // Every kind of task, each task told once as it began.
    EXPECT_EQ(scenes->taskTypes, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(std::adjacent_find(tasksStarted.begin(), tasksStarted.end()), tasksStarted.end());
    EXPECT_EQ(std::count(tasksStarted.begin(), tasksStarted.end(), "Match Logic #0"), 3);
    EXPECT_EQ(tasksStarted.front(), "Quest Opening #0");
    EXPECT_EQ(tasksStarted.back(), "Quest Season End #2");
    // Every beat asked of the house's special events, and the day's news published.
    EXPECT_EQ(std::count(events.fired.begin(), events.fired.end(), "VIDO_GETS_CAT"), 2) << state;
    EXPECT_GE(events.fired.size(), 50u) << state;
    EXPECT_GE(director->AllNews.size(), 4u) << state;
    EXPECT_EQ(shell->requests.back(), "INTRO"); // the ended story goes back to the title

    // The diary: the quests completed and the matches, in the order they happened.
    const std::vector<std::string> diary = {"The first morning",
                                            "Settling in",
                                            "",
                                            "A strange day",
                                            "The morning after",
                                            "Croissants and questions",
                                            "",
                                            "Where are my skates?",
                                            "The stolen skates",
                                            ""};
    ASSERT_EQ(director->Achievements.size(), diary.size()) << state;
    for (std::size_t k = 0; k < diary.size(); ++k) {
        if (diary[k].empty()) {
            EXPECT_EQ(director->Achievements[k].Type, SF::DramaturgTypes::SFAchievementType::MATCH) << k;
        } else {
            EXPECT_EQ(director->Achievements[k].Description, diary[k]);
        }
    }
    EXPECT_EQ(director->Achievements[0].Plot, "Vido moved into the house with the team.");
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "STOLEN_SKATES");
    EXPECT_EQ(SF::LeagueTeam::Home()->MatchNumber, 4);
    // Seven quests and three match quests completed (3 each), and 1 for each harsh answer.
    EXPECT_GE(score->OppCount(SF::OpportuniyHitEvent::QUEST_COMPLETION), 30);
    // Every one of the eight took part and left with a changed mind.
    EXPECT_EQ(UnchangedMinds(), std::vector<std::string>{}) << state;
    // The talks changed minds through the bus.
    EXPECT_FALSE(SF::NPC::Dera()->Mind.ChangeLogs.empty());
    EXPECT_FALSE(SF::NPC::Zarezu()->Mind.ChangeLogs.empty());
    // The barks went out, each card once, the narrator's as narrator cards.
    EXPECT_GE(feed.posted.size(), 4u);
    for (const auto& bark : feed.posted) {
        if (bark->ID == "SHRINK") {
            EXPECT_EQ(bark->Type, SF::MessageType::NARRATOR) << bark->Bark;
        }
    }
}

TEST_F(DemoStoryTest, ACoachWhoAlwaysAnswersHarshlyCollapsesTheScoreIntoTheCrisisEnding) {
    std::vector<std::string> played;
    const std::string state = Play(7, &played, 1); // the harsh answer of every talk
    ASSERT_TRUE(score->Ended) << state;
    EXPECT_TRUE(score->Collapsed()) << state;
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "CRISIS");
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "theatre Crisis Talk");
    EXPECT_EQ(played.back(), "cut scene ENDING_CRISIS");
    // The crisis came before the season's last dinner.
    EXPECT_EQ(std::count(played.begin(), played.end(), "house moves (Quest Season End)"), 0) << state;
}

// What a quest's logic (or a talk it stages) writes and the game acts on, each in the words some
// quest of the bundled story writes it: a command no quest uses is a part of the director the demo
// never shows.
TEST_F(DemoStoryTest, EveryQuestCommandAndTaskTypeIsWrittenBySomeQuest) {
    std::string written;
    std::vector<std::string> titles = {storyAssets->MatchLogic};
    for (const SF::QuestSource& quest : storyAssets->Quests)
        titles.push_back(quest.Dialogue);
    const std::string staged = "{QUEST_DIALOGUE = \"";
    for (std::size_t k = 0; k < titles.size(); ++k) {
        const auto dialogue = Loaded(titles[k]);
        ASSERT_NE(dialogue, nullptr) << titles[k];
        for (const KX::Loquent::DialogueNode& node : dialogue->nodes())
            for (const std::string_view text : node.texts()) {
                written.append(text).append("\n");
                // The talks the quests stage are read too, once each.
                for (std::size_t at = text.find(staged); at != std::string_view::npos;
                     at = text.find(staged, at + 1)) {
                    const std::size_t from = at + staged.size();
                    const std::string talk(text.substr(from, text.find('"', from) - from));
                    if (std::find(titles.begin(), titles.end(), talk) == titles.end()) titles.push_back(talk);
                }
            }
    }
    const std::vector<std::string> commands = {
        "{QUEST_CAN_RUN = true}",
        "{QUEST_CAN_RUN = false}",
        "{QUEST_PRIORITY = ",
        "{QUEST_FOR_PHASE = ",
        "{QUEST_AFFECTED_NPC = \"",
        "{QUEST_TITLE = ",
        "{QUEST_RESUME = ",
        "{QUEST_META_DESCRIPTION = ",
        "{QUEST_META_DESCRIPTION_IMAGE = ",
        "{QUEST_DIALOGUE = ",
        "{QUEST_COMPLETED = ",
        "{QUEST_MATCH_STATE = \"DIRECT\"}",
        "{QUEST_JUMP_POSTMATCH = true}",
        "{QUEST_JUMP_POSTMATCH = false}",
        "{QUEST_MATCH_AI = ",
        "{QUEST_BARK_FREQUENCY = ",
        "{QUEST_PARAM1 = ",
        "{QUEST_LOCAL_FAILURE = true}",
        "{STORY_PHASE = \"",
        "{NEXT_TASK = ",
        "{CUT_SCENE_ID = \"ENDING_",
        "{TASK_TYPE = 0}",
        "{TASK_TYPE = 1}",
        "{TASK_TYPE = 2}",
        "{TASK_TYPE = 3}",
        "{TASK_TYPE = 4}",
    };
    for (const std::string& command : commands)
        EXPECT_NE(written.find(command), std::string::npos) << command;
    // Each phase the story moves into.
    for (const char* phase : {"TOWARDS_FIRST_MATCH", "PRETTY_BOY_STORY", "STOLEN_SKATES"})
        EXPECT_NE(written.find(fmt::format("{{STORY_PHASE = \"{}\"}}", phase)), std::string::npos) << phase;
}

TEST_F(DemoStoryTest, AFixedSeedEndsInTheSameStateEveryRun) {
    const std::string first = Play(3);
    TearDown();
    house = Testing::FakeHouse{};
    theatre = Testing::FakeTheatre{};
    feed = Testing::FakeFeed{};
    panels = Testing::FakePanels{};
    emitter = Testing::FakeEmitter{};
    events = Testing::FakeEvents{};
    world = Testing::FakeWorld{};
    SetUp();
    const std::string second = Play(3);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"ended\": true"), std::string::npos) << first;
}

} // namespace
