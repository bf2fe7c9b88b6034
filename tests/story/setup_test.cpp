// The story set-up: a new game's first state, the development phase jump, and a restore that
// keeps what the save brought back (the coach's reputation and the special events left pending
// included) and finds every story record as it was saved.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "StoryTest.h"
#include "story/Dramaturg.h"
#include "story/MatchResults.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using Kind = SF::OpportuniyHitEvent;
using Testing::TaskDef;

// Each test brings the game up, through NewGame or through MakeDirector and a direct DoSetup, and
// then reads what the set-up left in the director, the score, the teams and the story variables. A
// restore runs in a fixed order: make a director without setting it up, put the saved records back
// into its store, then call DoSetup with RestoringPersistence on. Save and Restore do that copying
// through JSON. The phase to jump to is static and outlives a director, so several tests check
// that the set-up has emptied it, whichever way it started.
class SetupTest : public Testing::StoryTest {};

TEST_F(SetupTest, ANewGameStartsInTheOpeningWithAFreshLeagueAndNoScore) {
    NewGame();
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    EXPECT_EQ(director->ReputationAsCoach(), 50);
    EXPECT_EQ(score->Opportunities(), 0);
    EXPECT_EQ(score->Hits(), 0);
    EXPECT_FALSE(score->EvilCoachPrized);
    EXPECT_EQ(shell->smartness, std::vector<int>{3});
    EXPECT_FALSE(director->RestoringPersistence);
    EXPECT_TRUE(feed.posted.empty());
    EXPECT_FALSE(SF::MessageFeed::DropMessages);
    EXPECT_TRUE(score->ChangeScores);

    SF::StoryRun& run = director->Run();
    // Fatal on failure, because the home team is dereferenced in the next lines.
    ASSERT_EQ(SF::LeagueTeam::Home(), run.HomeData);
    EXPECT_EQ(SF::LeagueTeam::Home()->TeamPrestigeLevel, 0);
    EXPECT_EQ(SF::LeagueTeam::Home()->Name, "TEAM_HOME_NAME_UNDECIDED");
    // The home team is at 0 and the two others share 1 and 2. Sorting the levels keeps the check
    // independent of which of them got which.
    std::vector<int> prestige;
    for (const auto& team : run.AllTeams) {
        EXPECT_EQ(team->MatchNumber, 1);
        if (team.get() != run.HomeData) prestige.push_back(team->TeamPrestigeLevel);
    }
    std::sort(prestige.begin(), prestige.end());
    EXPECT_EQ(prestige, (std::vector<int>{1, 2}));
    ASSERT_NE(SF::LeagueTeam::Away(), nullptr);
    EXPECT_NE(SF::LeagueTeam::Away(), SF::LeagueTeam::Home());
    EXPECT_EQ(SF::TeamServices::Home(), &SF::LeagueTeam::Home()->ForShell());

    // These objects are in the store from the start but do not exist yet, so GetObject finds a
    // record whose Exists is false. A later test brings the CAT in by setting that flag.
    for (const char* absent : {"CAT", "FIRE_EXTINGUISHER", "FAKE_CAT", "TRAITOR_CONTRACT", "WINNING_CODE"})
        EXPECT_FALSE(run.GetObject(absent).Exists) << absent;
    EXPECT_TRUE(run.GetObject("ENERGY_BONUS").Exists);
    EXPECT_EQ(run.GetObject("ENERGY_BONUS").CurrentLocation, SF::WorldLocationName::HOUSE_LIVING);
    EXPECT_EQ(SF::NPC::Vido()->LatestVisited, SF::WorldLocationName::HOUSE_VIDO);
    EXPECT_EQ(SF::NPC::Dera()->LatestVisited, SF::WorldLocationName::HOUSE_DERA);
    EXPECT_EQ(SF::NPC::PrettyBoy()->ID(), "PRETTYBOY");
    EXPECT_EQ(world.alignments, 1);
}

TEST_F(SetupTest, ATrainingMatchNamesTheHomeTeamForTraining) {
    // Must be set before NewGame, since the home team's name is already chosen when that returns.
    shell->training = true;
    NewGame();
    EXPECT_EQ(SF::LeagueTeam::Home()->Name, "TEAM_HOME_NAME_TRAINING");
}

TEST_F(SetupTest, APhaseJumpStartsThereWithAHeadStart) {
    struct Case {
        const char* phase;
        // Sets the size of the head start: p + 2 rounds with three opportunities each. For p = 1
        // that is 9 opportunities, for p = 7 it is 27 and for p = 9 it is 33.
        int p;
    } cases[] = {{"TOWARDS_FIRST_MATCH", 1}, {"BETTING", 7}, {"HYMN", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        // The first case has no director yet. Later ones remove the previous director and score
        // and run a frame, so that NewGame starts from a fresh pair.
        if (director) {
            Engine::GameObject::Destroy(&director->gameObject());
            Engine::GameObject::Destroy(&score->gameObject());
            Frames(1);
        }
        // Set again for every case, because the set-up uses the value up, as the check for an
        // empty string below shows.
        SF::DramaturgServices::JumpPhaseTo() = c.phase;
        NewGame();
        EXPECT_EQ(LoqVar::STORY_PHASE.Get(), c.phase);
        EXPECT_EQ(SF::DramaturgServices::JumpPhaseTo(), "");
        EXPECT_EQ(score->OppCount(Kind::GIRL_RELATIONSHIP), 3 * (c.p + 2));
        // The hits may vary within a range: at least two in three opportunities, but not all of
        // them. For p = 1 that allows 6, 7 or 8 hits out of 9.
        EXPECT_GE(score->HitCount(Kind::GIRL_RELATIONSHIP), 2 * (c.p + 2));
        EXPECT_LT(score->HitCount(Kind::GIRL_RELATIONSHIP), 3 * (c.p + 2));
        EXPECT_TRUE(Logged("Jumped to story phase " + std::string(c.phase), Engine::LogType::Info));
    }
}

// An unknown name is reported as an error and the game still starts, in the opening. The name is
// cleared as well, so it cannot reach the next run.
TEST_F(SetupTest, APhaseJumpThatNamesNoPhaseStartsTheOpening) {
    SF::DramaturgServices::JumpPhaseTo() = "THE_MOON";
    NewGame();
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    EXPECT_TRUE(LoggedError("names no story phase"));
    EXPECT_EQ(SF::DramaturgServices::JumpPhaseTo(), "");
}

// What the save service does for a restore: the records go back into a fresh game's store, then
// the set-up runs with RestoringPersistence.
struct SavedGame {
    // Each record is kept with its asset name. Restore goes by position and ignores the names, but
    // they take part when two saves are compared, so a changed order shows up as a difference.
    std::vector<std::pair<std::string, nlohmann::json>> npcs, objects, teams;
    nlohmann::json run, opportunities, hits, achievements, news;
    bool prized = false;
};

// Copies everything out by value, so whatever happens to the director or the score afterwards
// leaves the result as it was. That lets a test destroy both and still compare against it.
SavedGame Save(SF::Dramaturg& d, const SF::StoryOutcomeManager& s) {
    SavedGame g;
    for (auto* n : d.SavedNPCs())
        g.npcs.emplace_back(n->AssetName(), n->GetPersistence());
    for (auto* o : d.SavedInventoryObjects())
        g.objects.emplace_back(o->AssetName(), o->GetPersistence());
    for (auto* t : d.SavedTeams())
        g.teams.emplace_back(t->AssetName(), t->GetPersistence());
    g.run = d.Run().GetPersistence();
    g.opportunities = s.OpportunitiesByType;
    g.hits = s.HitsByType;
    g.prized = s.EvilCoachPrized;
    g.achievements = d.Achievements;
    g.news = d.AllNews;
    return g;
}

// Fills the store but does not run the set-up; the caller must call DoSetup afterwards. The
// director must be a fresh one whose lists have the same length and order as when the save was
// made, since records are matched by index with no check.
void Restore(const SavedGame& g, SF::Dramaturg& d, SF::StoryOutcomeManager& s) {
    d.RestoringPersistence = true;
    auto npcs = d.SavedNPCs();
    for (std::size_t i = 0; i < npcs.size(); ++i)
        npcs[i]->SetPersistence(g.npcs[i].second.get<SF::NPCChangingData>());
    auto objects = d.SavedInventoryObjects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->SetPersistence(g.objects[i].second.get<SF::InventoryChangingData>());
    auto teams = d.SavedTeams();
    for (std::size_t i = 0; i < teams.size(); ++i)
        teams[i]->SetPersistence(g.teams[i].second.get<SF::TeamChangingData>());
    // The special events left pending are part of the run, not of the director's own lists, so
    // they have to travel in this record.
    d.Run().SetPersistence(g.run.get<SF::StoryRun::Record>());
    s.OpportunitiesByType = g.opportunities.get<std::map<Kind, int>>();
    s.HitsByType = g.hits.get<std::map<Kind, int>>();
    s.EvilCoachPrized = g.prized;
    d.Achievements = g.achievements.get<std::vector<SF::DramaturgTypes::SFAchievement>>();
    d.AllNews = g.news.get<std::vector<SF::News>>();
}

TEST_F(SetupTest, EveryStoryRecordComesBackFromASaveAsItWas) {
    NewGame();
    AddQuest(QuestLogic("q", Answer(true, 1, "INTRO"), "", {TaskDef{"{TASK_TYPE = 3}"}}));
    // A game played a little: minds, objects, league, score, diary, news, reputation, a pending event.
    SF::NPC& dera = Npc("Dera");
    dera.Mind.HadRelationalEpisodeWithVido(2, "", true, false);
    dera.Mind.LoveChange(Npc("Vira"), "POSSIBLE");
    dera.Mind.SelfEsteem = SF::RelativeFinNum::Two;
    dera.QuestPlayed = 3;
    director->Run().GetObject("CAT").Exists = true;
    director->Run().GetObject("CAT").SetInPossessionOf(&dera);
    SF::DramaturgTypes::MatchResult result;
    SF::DramaturgTypes::MatchEnded(result, 70, 20, *SF::LeagueTeam::Home(), *SF::LeagueTeam::Away());
    director->AllNews.push_back({"The league opens", true});
    director->ReputationAsCoach() = 41;
    director->KeepPendingEvent("DERA_GETS_SKATES");
    // Taken before the changes below, so those must not show up after the restore.
    const SavedGame saved = Save(*director, *score);

    // The player goes on, then continues the save in a new run: a fresh director and store.
    dera.Mind.SelfEsteem = SF::RelativeFinNum::MinusThree;
    // 10 differs both from the saved 41 and from the 50 of a new game, so the check at the end can
    // tell a restored value from a leftover and from a reset.
    director->ReputationAsCoach() = 10;
    Engine::GameObject::Destroy(&director->gameObject());
    Engine::GameObject::Destroy(&score->gameObject());
    Frames(1);
    SF::DramaturgServices::JumpPhaseTo() = "TRAITORS"; // the continue sets it; the restore drops it
    // Creates the director without setting it up, which leaves room to put the records back before
    // DoSetup.
    MakeDirector();
    // Quest sources are not in SavedGame, so the fresh director needs the same one again before
    // the set-up builds its quests.
    AddQuest(QuestLogic("q", Answer(true, 1, "INTRO"), "", {TaskDef{"{TASK_TYPE = 3}"}}));
    Restore(saved, *director, *score);
    shell->saved = {"INTRO", 1, 0, false};
    LoqVar::STORY_PHASE.Set("INTRO"); // the dialogue file's variables
    director->DoSetup();

    // Saving the restored game the same way allows comparing JSON with JSON, so a field lost or
    // altered on the way in makes the records differ.
    const SavedGame again = Save(*director, *score);
    EXPECT_EQ(again.npcs, saved.npcs);
    EXPECT_EQ(again.objects, saved.objects);
    EXPECT_EQ(again.teams, saved.teams);
    EXPECT_EQ(again.opportunities, saved.opportunities);
    EXPECT_EQ(again.hits, saved.hits);
    EXPECT_EQ(again.achievements, saved.achievements);
    EXPECT_EQ(again.news, saved.news);
    // Not reset to 50 by the set-up: the saved reputation is the game's.
    EXPECT_EQ(director->ReputationAsCoach(), 41);
    EXPECT_EQ(again.run, saved.run);
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    EXPECT_EQ(SF::DramaturgServices::JumpPhaseTo(), "");
    EXPECT_FALSE(director->RestoringPersistence);
    EXPECT_EQ(feed.alreadySaidResets, 1);
    EXPECT_EQ(shell->resetLastShown, 1);
    // Fatal, because the first element is read next. One source gives one quest, and it has not
    // started yet.
    ASSERT_EQ(director->AllPossibleQuests.size(), 1u);
    EXPECT_EQ(director->AllPossibleQuests[0]->QuestState, SF::Quest::State::TO_BE_RUN);

    // The first quest after the restore installs the pending event's callbacks again.
    RunSeconds(1.1);
    // Comparing the whole list also proves that the event is installed once, not twice.
    EXPECT_EQ(events.reinstalled, std::vector<std::string>{"DERA_GETS_SKATES"});
}

TEST_F(SetupTest, AContinueThenANewGameStartsInTheOpening) {
    MakeDirector();
    // A continue sets both the phase and the restore flag. If the restore left the phase in place,
    // the new game further down would start in BETTING instead of the opening.
    SF::DramaturgServices::JumpPhaseTo() = "BETTING";
    director->RestoringPersistence = true;
    director->DoSetup();
    EXPECT_EQ(SF::DramaturgServices::JumpPhaseTo(), "");
    // Back to the title: the next run's director starts a new game.
    Engine::GameObject::Destroy(&director->gameObject());
    Engine::GameObject::Destroy(&score->gameObject());
    Frames(1);
    NewGame();
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
}

TEST_F(SetupTest, ACompletedQuestDropsTheEventsItLeftPending) {
    NewGame();
    AddQuest(QuestLogic("q", Answer(true, 1, "INTRO"), "", {TaskDef{"{TASK_TYPE = 4}"}}));
    // The set-up ran before this source was added, so its quest is put into the list by hand.
    director->AllPossibleQuests.push_back(
        std::make_unique<SF::Quest>(director->AllQuestSources.back().DialogueRef));
    RunSeconds(1.1);
    director->KeepPendingEvent("DERA_GETS_SKATES");
    // Keeping the same event twice leaves a single entry, as the size check shows.
    director->KeepPendingEvent("DERA_GETS_SKATES");
    EXPECT_EQ(director->Run().PendingSpecialEvents.size(), 1u);
    // The first wait let the quest start; this one lets it complete, which clears both the current
    // quest and the pending events.
    RunSeconds(1.1);
    EXPECT_EQ(director->CurrentQuest, nullptr);
    EXPECT_TRUE(director->Run().PendingSpecialEvents.empty());
}

} // namespace
