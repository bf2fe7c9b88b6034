// Characters and their minds: look-ups by id and by actor, relationship episodes and love changes
// with what they score, raise and log, the stage sprites, and the save records of every part of
// the per-game store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StoryTest.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

using SF::EmotionalChange;
using SF::LoveRelationship;
using SF::RelativeFinNum;
using Kind = SF::OpportuniyHitEvent;

// Each test starts from a freshly begun game, so the tests can compare counters such as score,
// emitter.changes and feed with plain numbers instead of differences.
class MindTest : public Testing::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
    }
};

TEST_F(MindTest, CharactersAreFoundByIdWithoutCaseAndByActorThroughTheirAssetName) {
    SF::NPC& dera = Npc("Dera");
    EXPECT_EQ(&SF::NPC::GetNPCFromName("dera"), &dera);
    // Switching a character off hides her from the plain look-ups: the Find form answers null and
    // the Get form throws. Passing true as the second argument reaches her all the same.
    dera.Enabled = false;
    EXPECT_EQ(SF::NPC::FindNPCFromName("DERA"), nullptr);
    EXPECT_EQ(&SF::NPC::GetNPCFromName("dERa", true), &dera);
    // The inner try reads the message and then throws again, so that the outer macro can still
    // check the type. The message repeats the id as the caller wrote it, here in lower case.
    EXPECT_THROW(
        {
            try {
                SF::NPC::GetNPCFromName("dera");
            } catch (const SF::StoryError& e) {
                EXPECT_STREQ(e.what(), "No NPC for dera");
                throw;
            }
        },
        SF::StoryError);

    // Dera is still disabled while these rows run, yet the actor DERA must lead to her: the
    // look-up by actor does not stop at Enabled. HELP and SYSTEM have no character of their own
    // name and both end at Shrink.
    struct Case {
        const char* actor;
        const char* npc; // asset name, "" for none
    } cases[] = {{"HELP", "Shrink"}, {"help", "Shrink"},         {"SyStEm", "Shrink"}, {"shrink", "Shrink"},
                 {"DERA", "Dera"},   {"PRETTYBOY", "PrettyBoy"}, {"NOBODY", ""}};
    for (const Case& c : cases) {
        KX::Loquent::Actor actor;
        actor.name = c.actor;
        SF::NPC* found = SF::NPC::FindNPCFromActor(&actor);
        EXPECT_EQ(found ? found->AssetName() : std::string(), c.npc) << c.actor;
        // An empty expected name marks an actor without a character. Find has answered null for it
        // just above, and Get must throw for the same actor.
        if (!*c.npc) {
            EXPECT_THROW(SF::NPC::GetNPCFromActor(actor), SF::StoryError);
        }
    }
}

TEST_F(MindTest, AnEpisodeWithVidoSaturatesButStillScoresRaisesAndLogs) {
    SF::NPC& dera = Npc("Dera");
    // Four steps of +1 end at Three, so the last one no longer moves the quality. The counts of
    // four below show that this step is still scored, raised, logged and shown like the others.
    for (int i = 0; i < 4; ++i)
        dera.Mind.HadRelationalEpisodeWithVido(+1, "", true, true);
    // With false the look-up does not make a missing relationship, it answers null. The pointer is
    // kept and read again after the next episode, so episodes have to change this record in place.
    const SF::Relationship* withVido = dera.Mind.RelWithVido(false);
    ASSERT_NE(withVido, nullptr);
    EXPECT_EQ(withVido->RelationshipQuality, RelativeFinNum::Three);
    EXPECT_FLOAT_EQ(withVido->RecentEncounters.decay, 0.2f);
    EXPECT_EQ(score->OppCount(Kind::GIRL_RELATIONSHIP), 4);
    EXPECT_EQ(score->HitCount(Kind::GIRL_RELATIONSHIP), 4);
    ASSERT_EQ(emitter.changes.size(), 4u);
    EXPECT_EQ(emitter.changes.back().kind, EmotionalChange::Kind::RELATIONSHIP);
    EXPECT_EQ(emitter.changes.back().VidoRelDelta, 1);
    ASSERT_EQ(dera.Mind.ChangeLogs.size(), 4u);
    EXPECT_EQ(dera.Mind.ChangeLogs.back().Type, SF::ChangeType::RELATIONSHIP);
    EXPECT_EQ(dera.Mind.ChangeLogs.back().WithID, "VIDO");
    EXPECT_EQ(feed.bounces, 4);

    // A negative episode scores no hit; a large delta is logged within the saved range.
    dera.Mind.HadRelationalEpisodeWithVido(-5, "", true, false);
    // The quality takes the whole delta: 3 - 5 = -2. Only the logged value is cut to the range,
    // from -5 to -3, so the log cannot be used to recompute the quality.
    EXPECT_EQ(withVido->RelationshipQuality, RelativeFinNum::MinusTwo);
    EXPECT_EQ(score->HitCount(Kind::GIRL_RELATIONSHIP), 4);
    EXPECT_EQ(dera.Mind.ChangeLogs.back().Quality, RelativeFinNum::MinusThree);
    EXPECT_EQ(emitter.changes.size(), 4u); // not raised without emitEvent

    // Vido has no relationship with himself, so the call is refused with an error instead of being
    // ignored.
    EXPECT_THROW(Npc("Vido").Mind.HadRelationalEpisodeWithVido(1, "", true, true), SF::StoryError);
}

// A love change to IMPOSSIBLE is a love change: it must not read as a self-esteem change of zero.
TEST_F(MindTest, LoveChangesCarryTheirKindAndScoreNothing) {
    SF::NPC& zarezu = Npc("Zarezu");
    SF::NPC& dera = Npc("Dera");
    // The order matters for the checks below: front() is the hopeful change and back() the
    // impossible one.
    zarezu.Mind.LoveChange(dera, "ROMANTIC_INTEREST");
    zarezu.Mind.LoveChange(dera, "IMPOSSIBLE");
    ASSERT_EQ(emitter.changes.size(), 2u);
    const EmotionalChange& impossible = emitter.changes.back();
    EXPECT_EQ(impossible.kind, EmotionalChange::Kind::LOVE);
    EXPECT_EQ(impossible.NewLove, LoveRelationship::IMPOSSIBLE);
    EXPECT_EQ(impossible.NewLoveTo, &dera);
    EXPECT_EQ(impossible.SelfEsteemDelta, 0);
    EXPECT_EQ(zarezu.Mind.RelWith(dera, false)->TypeLove, LoveRelationship::IMPOSSIBLE);
    const SF::MentalStateChangeLog& log = zarezu.Mind.ChangeLogs.back();
    EXPECT_EQ(log.Type, SF::ChangeType::LOVE);
    // The log of IMPOSSIBLE has quality Zero and does not count as positive, while the earlier log
    // of ROMANTIC_INTEREST does. Code that sorts love logs into good and bad should ask
    // IsPositive.
    EXPECT_EQ(log.Quality, RelativeFinNum::Zero);
    EXPECT_FALSE(SF::IsPositive(log));
    EXPECT_TRUE(SF::IsPositive(zarezu.Mind.ChangeLogs.front()));
    // Unlike an episode with Vido, a love change counts neither as a hit nor as an opportunity.
    EXPECT_EQ(score->Opportunities(), 0);

    // Nobody can have a love change towards themselves, even with a valid love name.
    EXPECT_THROW(dera.Mind.LoveChange(dera, "LOVER"), SF::StoryError);
    EXPECT_THROW(dera.Mind.LoveChange(zarezu, "2"), SF::StoryError); // names only, never numbers
    EXPECT_THROW(dera.Mind.LoveChange(zarezu, "lover"), SF::StoryError);
    // The two refused changes towards Zarezu left no relationship behind, so a bad name in the
    // content does not create an empty record that would then be saved.
    EXPECT_EQ(dera.Mind.RelWith(zarezu, false), nullptr);
}

TEST_F(MindTest, StageSpritesFollowTheExpressionTheCloseUpAndTheTeamStage) {
    using E = SF::ActorExpressionType;
    using Stage = SF::TheatreStaging::TeamStage;
    // The pictures are replaced while the game is already running, so the sprite has to be looked
    // up in the asset at the time of the call. The set has gaps on purpose: there is no close-up
    // for a meeting and no talking picture for one.
    SF::NPCAsset& asset = assets->Characters[1]; // Dera
    asset.Portraits = {
        {"Theatre_Default_Listening", "listen"},      {"Theatre_Default_Listening_Closeup", "listen_close"},
        {"Theatre_Default_Talking", "talk"},          {"Theatre_Intense", "intense"},
        {"Theatre_Intense_Closeup", "intense_close"}, {"Theatre_Meeting_Listening", "meet_listen"},
        {"Theatre_Meeting_Intense", "meet_intense"},  {"Theatre_PostMatch_Talking", "post_talk"}};
    const SF::NPC& dera = Npc("Dera");
    // The close-up and the team stage compete, and the winner depends on the expression. In a
    // meeting with a close-up, DEFAULT gives meet_listen although listen_close exists, while
    // INTENSE gives intense_close although meet_intense exists. Talking in a meeting has no
    // picture and falls to listen, neither to talk nor to meet_listen.
    struct Case {
        E expression;
        bool closeUp;
        Stage stage;
        const char* sprite;
    } cases[] = {
        {E::DEFAULT, false, Stage::NONE, "listen"},
        {E::DEFAULT, true, Stage::NONE, "listen_close"},
        {E::DEFAULT, true, Stage::MEETING, "meet_listen"},
        {E::DEFAULT_TALKING, false, Stage::NONE, "talk"},
        {E::DEFAULT_TALKING, false, Stage::POST_MATCH, "post_talk"},
        {E::INTENSE, true, Stage::MEETING, "intense_close"},
        {E::INTENSE, false, Stage::MEETING, "meet_intense"},
        {E::INTENSE, false, Stage::NONE, "intense"},
        // missing pictures fall back to the default listening one
        {E::PERPLEX, false, Stage::NONE, "listen"},
        {E::DEFAULT_TALKING, false, Stage::MEETING, "listen"},
    };
    for (const Case& c : cases) {
        // The stage is not an argument of the call but is read from the theatre, so it must be set
        // before each question.
        theatre.stage = c.stage;
        EXPECT_EQ(dera.GetSpriteForExpression(c.expression, c.closeUp), c.sprite)
            << SF::ActorExpressionTypeName(c.expression) << " closeUp " << c.closeUp;
    }
}

TEST_F(MindTest, WalkingSpeedsFallBackToTheWorldsWhenNotAuthored) {
    // Only the speed at home is authored here. The special location falls back on its own, so one
    // authored speed does not stand for the other.
    assets->Characters[1].OneStepInHouseTime = 0.25f;
    EXPECT_FLOAT_EQ(Npc("Dera").GetSpeedHome(), 0.25f);
    EXPECT_FLOAT_EQ(Npc("Dera").GetSpeedSpecial(), assets->World.OneStepInHouseTimeSpecialLocation);
    EXPECT_FLOAT_EQ(Npc("Vira").GetSpeedHome(), assets->World.OneStepInHouseTime);
}

// Every record of the store survives a save and a restore into a fresh game's store.
TEST_F(MindTest, EveryRecordOfTheStoreRoundTripsThroughItsSavedForm) {
    SF::NPC& dera = Npc("Dera");
    dera.Enabled = false;
    dera.LatestVisited = SF::WorldLocationName::HOUSE_ATTIC;
    dera.Mind.SelfEsteem = RelativeFinNum::MinusTwo;
    dera.Mind.Phase = SF::EvolutionPhase::EVOLUTION_PERSONAL;
    dera.Mind.HadRelationalEpisodeWithVido(2, "", true, false);
    // The memory of an episode is a part of the relationship record of its own, apart from the
    // quality. It is added by hand here and looked for at full strength, 1.0, after the restore.
    dera.Mind.RelWithVido(false)->RecentEncounters.AddEpisode("VIDO");
    dera.Mind.LoveChange(Npc("Vira"), "PAST_LOVER_OK");
    dera.QuestPlayed = 4;
    dera.QuestFailures = 1;
    SF::StoryRun& run = director->Run();
    SF::InventoryObject& cat = run.GetObject("cat");
    cat.SetInPossessionOf(&Npc("Vira"));
    cat.Hidden = true;
    cat.Exists = true;
    cat.LatestSetInSlot = 2;
    cat.CurrentLocation = SF::WorldLocationName::NONE;
    SF::LeagueTeam& home = *SF::LeagueTeam::Home();
    home.TeamPrestigeLevel = 3;
    home.PlayedWith.push_back({"HOME", 50, "RIVALS", 40});
    run.ReputationAsCoach = 35;
    run.PendingSpecialEvents = {"DERA_GETS_SKATES"};

    // Through JSON, as the game file keeps them.
    const nlohmann::json npcJson = dera.GetPersistence();
    const nlohmann::json catJson = cat.GetPersistence();
    const nlohmann::json teamJson = home.GetPersistence();
    const nlohmann::json runJson = run.GetPersistence();

    SF::StoryRun fresh(assets);
    // GetNPCFromName takes no run and works on the current one, so the fresh run must be current
    // before its characters are fetched and restored. The references dera, cat and home still
    // point into the first run and serve for the comparison.
    SF::StoryRun::MakeCurrent(&fresh);
    SF::NPC& freshDera = SF::NPC::GetNPCFromName("Dera", true);
    // This value is set before the restore to show that SetPersistence leaves alone what the
    // record does not hold.
    freshDera.Mind.CurrentFocus = "kept";
    freshDera.SetPersistence(npcJson.get<SF::NPCChangingData>());
    fresh.GetObject("CAT").SetPersistence(catJson.get<SF::InventoryChangingData>());
    fresh.HomeData->SetPersistence(teamJson.get<SF::TeamChangingData>());
    fresh.SetPersistence(runJson.get<SF::StoryRun::Record>());

    EXPECT_EQ(freshDera.GetPersistence(), dera.GetPersistence());
    // The restore must not carry over the link to the old owner: the mind has to point at the
    // character it now belongs to.
    EXPECT_EQ(freshDera.Mind.Me, &freshDera);
    EXPECT_EQ(freshDera.Mind.CurrentFocus, "kept"); // not part of the record
    EXPECT_FLOAT_EQ(freshDera.Mind.RelWith(SF::NPC::GetNPCFromName("Vido"), false)
                        ->RecentEncounters.EpisodeCurrentMemory("VIDO"),
                    1.0f);
    EXPECT_EQ(fresh.GetObject("CAT").GetPersistence(), cat.GetPersistence());
    // The holder is saved as an id and found again on restore, so the cat belongs to the fresh
    // run's Vira and not to the first one's.
    EXPECT_EQ(fresh.GetObject("CAT").GetInPossessionOf()->ID(), "VIRA");
    EXPECT_EQ(fresh.HomeData->GetPersistence(), home.GetPersistence());
    EXPECT_EQ(fresh.GetPersistence(), run.GetPersistence());
    // The fresh run is a local object and is gone before the fixture is torn down, so the first
    // run has to be made current again.
    SF::StoryRun::MakeCurrent(&run);

    // A record that misses a field fails before the store is touched.
    nlohmann::json broken = runJson;
    broken.erase("PendingSpecialEvents");
    // The error comes from the conversion to a Record, so no half-filled record can reach
    // SetPersistence.
    EXPECT_THROW((void)broken.get<SF::StoryRun::Record>(), nlohmann::json::exception);
}

TEST_F(MindTest, AnObjectHeldBySomeoneUnknownIsRefusedWithoutAChange) {
    SF::InventoryObject& cat = director->Run().GetObject("CAT");
    SF::InventoryChangingData record = cat.GetPersistence();
    record.inPossessionOfId = "GHOST";
    // The flag is turned round so that a partly applied record would show: if Hidden were written
    // before the holder is looked up, it would equal the record's value after the error.
    record.hidden = !cat.Hidden;
    EXPECT_THROW(cat.SetPersistence(record), SF::StoryError);
    EXPECT_NE(cat.Hidden, record.hidden);
    EXPECT_THROW(director->Run().GetObject("NOTHING"), SF::StoryError);
    // Object ids ignore case, and the Find and Get forms lead to the same object.
    EXPECT_EQ(director->Run().FindObject("fake_cat"), &director->Run().GetObject("FAKE_CAT"));
}

} // namespace
