// The auto-played jam's rules on a tiny match with scripted rolls: the home side's best roll from
// the skaters' energy balance, morale, the rival's smartness, the lead and inexperience (never
// below one value); the jam's energy paid by every skater with no floor; the coin for the cards;
// each lap by its two rolls; and the result stored as a played jam.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "SimFixture.h"
#include "match/sim/JamAutoPlayRules.h"

namespace {

using namespace SimTest;
using O = SF::AutoPlayLap::Outcome;

class JamAutoPlayTest : public SimFixture {
  protected:
    // A break after `jamsCompleted` jams; every home skater has 1000 energy to start with.
    MatchManager& Break(int jamsCompleted) {
        Make(true);
        mm->Jam.State = JamStateAtTick::JamState::ENDED;
        mm->NumberOfJamsCompleted = jamsCompleted;
        // Both energies are set because the price of a jam is a share of InitialEnergy, here 1000
        // / 3, while the payment comes out of Energy.
        for (SlidingEntity* s : mm->Home.GetAllTeam())
            s->InitialEnergy = s->Energy = 1000;
        return *mm;
    }
    // The draws of a start: each skater's energy factor, then the coin.
    void Draws(float factor, float coin) {
        // One factor for each of the five home skaters has to be queued before the coin. With one
        // too few, the coin would be taken as a skater's factor.
        for (int k = 0; k < 5; ++k)
            rolls.Push(factor);
        rolls.Push(coin);
    }
    // The test framework builds a new fixture for each test, so a value changed here, such as
    // HOME_MIN, does not reach the next one.
    AutoPlayTunables t;
};

TEST_F(JamAutoPlayTest, TheHomeMaximumAddsUpTheSkatersTheRivalTheLeadAndInexperience) {
    struct Case {
        const char* what;
        float spent; // by each home skater, of 1000 (two thirds is the budget after two jams)
        bool morale;
        int smartness, home, away, matchNumber;
        int expected;
    };
    // The first row gives the baseline of 17, and the others show what one changed input adds or
    // takes away: 27 and 22 for the energy bonuses, 27 for morale, 11 for the smarter rival, 20
    // for the lead, 20 and 23 for the second and first match. The level score stays at 17.
    const Case cases[] = {
        {"over budget: no energy bonus", 900, false, 3, 10, 10, 3, 10 - 3 + 10},
        {"far under budget: the large bonus each", 0, false, 3, 10, 10, 3, 10 + 5 * 2 - 3 + 10},
        {"just under budget: the small bonus each", 640, false, 3, 10, 10, 3, 10 + 5 * 1 - 3 + 10},
        {"high self-esteem each", 900, true, 3, 10, 10, 3, 10 + 5 * 2 - 3 + 10},
        {"a smart rival", 900, false, 9, 10, 10, 3, 10 - 9 + 10},
        {"the home side leads", 900, false, 3, 12, 10, 3, 10 - 3 + 10 + 3},
        {"level is no lead", 900, false, 3, 10, 10, 3, 10 - 3 + 10},
        {"the second match", 900, false, 3, 10, 10, 2, 10 - 3 + 10 + 3},
        {"the first match", 900, false, 3, 10, 10, 1, 10 - 3 + 10 + 6},
    };
    for (const Case& c : cases) {
        Break(2);
        // Break refills everyone to 1000, so the spending has to be applied after it.
        for (SlidingEntity* s : mm->Home.GetAllTeam())
            s->Energy = 1000 - c.spent;
        mm->Params.AI_SMARTNESS = c.smartness;
        mm->Home.Score = c.home;
        mm->Away.Score = c.away;
        mm->MatchNumber = c.matchNumber;
        Draws(1.0f, 0.0f);
        std::array<bool, 5> morale{};
        morale.fill(c.morale);
        // The energy balance has to be judged before this jam is paid for. In the third row 640
        // spent is under the budget of about 667, but with another 333 it would be over and the
        // small bonus would be lost.
        EXPECT_EQ(StartAutoPlay(*mm, t, morale).HomeMax, c.expected) << c.what;
    }
}

TEST_F(JamAutoPlayTest, TheHomeMaximumNeverFallsBelowOneValue) {
    Break(2);
    // A start this low pushes the sum under 1, so the result shows the clamp and not the sum.
    t.HOME_MIN = -40;
    Draws(1.0f, 0.0f);
    const AutoPlayStart start = StartAutoPlay(*mm, t, {});
    // The home roll is drawn from 0 to HomeMax - 1. A maximum of 1 still leaves the single value
    // 0, where 0 would leave an empty range.
    EXPECT_EQ(start.HomeMax, 1);
    rolls.Push(10); // away
    rolls.Push(25); // home, drawn in 0..0
    EXPECT_EQ(RollLap(*mm->Streams.Rolls, t, start.HomeMax).Home, 0);
}

// The tired skater has 10 left but pays the full price of 1000 / 3 * 1.1, about 366.7, and ends
// near -356.7. The others pay 300 and keep 700. Giving the first skater a different factor shows
// that each one has her own draw.
TEST_F(JamAutoPlayTest, EverySkaterPaysAJamOfEnergyWithNoFloor) {
    Break(1);
    SlidingEntity& tired = *mm->Home.GetAllTeam()[0];
    tired.Energy = 10;
    for (int k = 0; k < 5; ++k)
        rolls.Push(k == 0 ? 1.1f : 0.9f);
    rolls.Push(0.0f);
    StartAutoPlay(*mm, t, {});
    const float jam = 1000.0f / 3;
    EXPECT_FLOAT_EQ(tired.Energy, 10 - jam * 1.1f) << "below 0, as a skater's energy may be";
    EXPECT_FLOAT_EQ(mm->Home.GetAllTeam()[1]->Energy, 1000 - jam * 0.9f);
}

TEST_F(JamAutoPlayTest, TheCardsAreLostOnlyWhenTheCoinSaysSo) {
    // The comparison is strict: exactly 0.5 keeps the cards and 0.51 loses them.
    for (const float coin : {0.0f, 0.5f, 0.51f, 1.0f}) {
        Break(1);
        // Make builds a new match inside Break, so the cards are handed out afterwards.
        mm->CardsOwned.fill(true);
        Draws(1.0f, coin);
        const bool lost = StartAutoPlay(*mm, t, {}).LostCards;
        EXPECT_EQ(lost, coin > 0.5f) << coin;
        EXPECT_EQ(mm->CardsOwned[0], !lost) << coin;
    }
}

TEST_F(JamAutoPlayTest, ALapGoesToTheClearlyHigherRollAndACloseOneToTheCoin) {
    struct Case {
        int away, home;
        float coin; // drawn only for a close lap
        O expected;
        int homePoints, awayPoints;
    };
    // A gap of up to 6 is close: 20 against 14 goes to the coin, where 0.9 lets both sides score
    // and 0.1 neither. At 7, as in 20 against 13, the higher roll takes the 4 points alone.
    const Case cases[] = {
        {20, 25, 0.9f, O::BothScore, 4, 4}, {20, 25, 0.1f, O::NoneScores, 0, 0},
        {20, 14, 0.9f, O::BothScore, 4, 4}, {20, 13, 0, O::AwayScores, 0, 4},
        {5, 20, 0, O::HomeScores, 4, 0},    {20, 27, 0, O::HomeScores, 4, 0}, // 7 apart is no draw
        {29, 0, 0, O::AwayScores, 0, 4},
    };
    for (const Case& c : cases) {
        ScriptedDice dice{static_cast<double>(c.away), static_cast<double>(c.home), c.coin};
        // A home maximum of 40 allows rolls up to 39, so no scripted home roll is cut down.
        const AutoPlayLap lap = RollLap(dice, t, 40);
        EXPECT_EQ(lap.Result, c.expected) << c.away << " vs " << c.home;
        EXPECT_EQ(lap.HomePoints(), c.homePoints);
        EXPECT_EQ(lap.AwayPoints(), c.awayPoints);
    }
}

TEST_F(JamAutoPlayTest, EightLapsScoreFrom0To32InStepsOf4) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // The dice are seeded once per seed and then kept for all laps. Seeding inside the lap
        // loop would repeat the same lap.
        StreamDice dice;
        dice.Rng().Seed(seed);
        int home = 0, away = 0;
        for (int lap = 0; lap < t.LAP_ITERATIONS; ++lap) {
            // Across the 40 seeds the home maximum runs from 10 to 39.
            const AutoPlayLap l = RollLap(dice, t, 10 + static_cast<int>(seed % 30));
            home += l.HomePoints();
            away += l.AwayPoints();
        }
        // The limit of 32 is 8 laps of 4 points, so it depends on the default LAP_ITERATIONS.
        EXPECT_TRUE(home % 4 == 0 && home >= 0 && home <= 32) << seed << ": " << home;
        EXPECT_TRUE(away % 4 == 0 && away >= 0 && away <= 32) << seed << ": " << away;
    }
}

TEST_F(JamAutoPlayTest, TheResultJoinsTheScoresAndCountsAsAPlayedJamWithoutTheBetweenJamPanel) {
    Break(1);
    mm->Home.Score = 10;
    mm->Away.Score = 7;
    ApplyAutoPlayResult(*mm, 12, 20);
    EXPECT_EQ(mm->Home.Score, 22);
    EXPECT_EQ(mm->Away.Score, 27);
    EXPECT_EQ(mm->NumberOfJamsCompleted, 2);
    EXPECT_EQ(mm->Jam.State, JamStateAtTick::JamState::ENDED);
    // The key is the number of jams completed before this one. After Break(1) the result is stored
    // under 1 while the count moves on to 2, and it holds this jam's points, not the new totals of
    // 22 and 27.
    ASSERT_TRUE(mm->PartialScores.count(1));
    EXPECT_EQ(mm->PartialScores[1], (std::array<int, 2>{12, 20}));
    EXPECT_EQ(out.Lines("EndJam"), 0) << "the auto-play's own panel stands in for the between-jam one";
}

TEST_F(JamAutoPlayTest, TheTunablesFileKeepsDefaultsForAbsentFieldsAndRefusesAnEmptyAwayRange) {
    AutoPlayTunables read;
    ReadConfig(Engine::ConfigReader("config/jam_autoplay.json", nlohmann::json{{"DELTA_DRAW", 3}}), read);
    EXPECT_EQ(read.DELTA_DRAW, 3);
    EXPECT_EQ(read.LAP_ITERATIONS, 8);
    AutoPlayTunables bad;
    try {
        ReadConfig(Engine::ConfigReader("config/jam_autoplay.json", nlohmann::json{{"AWAY_MAX", 0}}), bad);
        // Reached only if ReadConfig returns without throwing.
        FAIL() << "an away range of 0 was taken";
    } catch (const Engine::ConfigError& e) {
        // The message has to name the field, so that whoever edits the file can find the wrong
        // value.
        EXPECT_NE(std::string(e.what()).find("AWAY_MAX"), std::string::npos) << e.what();
    }
}

} // namespace
