// The strategy screen in a running jam (a training match, headless): the six budget cells of a
// skater by how far she is ahead of or behind her budget, the energy warnings they send in which
// jam, and the selection of one team action (again deselects; an unavailable one only informs;
// Go runs the chosen one after the close).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "MatchDay.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"

namespace {

using JS = SF::MatchManagerServices::JamState;
using Type = SF::MatchMessages::MessageType;
namespace S = SF::MatchStyle;

class StrategyTest : public Testing::MatchDay {
  protected:
    void SetUp() override {
        MatchDay::SetUp();
        ASSERT_TRUE(StartTrainingJam());
        mm = MM();
        controls = SF::MatchControls::I();
        ASSERT_TRUE(mm && controls);
        controls->ExhaustionWarningPending = false;
    }
    // Row 0's skater `deviation` jam budgets ahead of (positive) or behind her budget now.
    SF::SlidingEntity& Budget(float deviation) {
        SF::SlidingEntity& s = *SF::MCSS::SkaterByIndex(0);
        const float p = mm->MatchCompletedPerc();
        const float jam = s.InitialEnergy / static_cast<float>(mm->Params.TOT_JAMS_IN_MATCH);
        // DeltaMatch = InitialEnergy * p - spent; half a unit keeps the truncation on our side.
        const float spent = s.InitialEnergy * p - deviation * jam - (deviation >= 0 ? 0.5f : -0.5f);
        s.Energy = s.InitialEnergy - spent;
        return s;
    }
    std::string Cells(SF::SlidingEntity& s) {
        std::array<Engine::SpriteRenderer*, 6> cells{};
        for (std::size_t c = 0; c < 6; ++c)
            cells[c] = controls->SpentEnergyLevel[0].Cells[c].Get();
        SF::MCSS::DrawEnergyIndicator(s, cells, *controls);
        std::string out;
        for (Engine::SpriteRenderer* c : cells)
            out += c->color == S::Good ? 'G' : c->color == S::Bad ? 'R' : '.';
        return out;
    }
    int Queued(Type type) {
        int n = 0;
        for (const auto& m : SF::MatchMessages::I()->Queue())
            n += m.Type == type;
        return n;
    }

    SF::MatchManager* mm = nullptr;
    SF::MatchControls* controls = nullptr;
};

TEST_F(StrategyTest, TheBudgetCellsShowHowFarASkaterIsAheadOrBehind) {
    struct Case {
        float deviation;
        const char* cells; // saving side 0..2, burning side 3..5
    };
    const Case cases[] = {{0, "..G..."},      {0.15f, ".GG..."},  {0.3f, "GGG..."},
                          {-0.05f, "...R.."}, {-0.15f, "...RR."}, {-0.3f, "...RRR"}};
    for (const Case& c : cases)
        EXPECT_EQ(Cells(Budget(c.deviation)), c.cells) << c.deviation;
}

TEST_F(StrategyTest, OverBurningWarnsOnlyAfterTheFirstJamAndCloseToExhaustionInTheThird) {
    SF::MatchMessages::I()->SetupForJam();
    RunUntil([&] { return mm->Jam.TICK_NUMBER > 51; }, 20000);
    Cells(Budget(-0.3f));
    EXPECT_EQ(Queued(Type::ENERGY_OVER_BURNING), 0) << "no warning in the first jam";
    mm->NumberOfJamsCompleted = 2;
    Cells(Budget(-0.3f));
    EXPECT_EQ(Queued(Type::ENERGY_OVER_BURNING), 1);
    EXPECT_EQ(Queued(Type::CLOSE_TO_EXHAUSTION), 1);
    EXPECT_EQ(Queued(Type::TOWARDS_EXHAUSTION), 0);
}

TEST_F(StrategyTest, OneTeamActionIsChosenAgainDeselectsAndGoRunsItAfterTheClose) {
    controls->OpenStrategyAction();
    RunSeconds(0.6);
    ASSERT_TRUE(controls->StrategyOpen());
    controls->WallAction(false);
    EXPECT_TRUE(controls->SpecialSelectedAction);
    controls->WallAction(false);
    EXPECT_FALSE(controls->SpecialSelectedAction) << "the same button again deselects";

    mm->Home.BombsAvailable = 0;
    controls->BombAction(false);
    EXPECT_FALSE(controls->SpecialSelectedAction);
    EXPECT_EQ(controls->SpecialSelected.Title->text(), SF::MatchText::T("BOMBS_BUTTON_NO"));
    EXPECT_NE(controls->SpecialSelected.Info->text().find(SF::MatchText::T("SELECTED_SPECIAL_DISABLED")),
              std::string::npos);

    controls->WallAction(false);
    controls->ScatterAction(false);
    ASSERT_TRUE(controls->SpecialSelectedAction);
    controls->PerformStrategyAction();
    RunSeconds(0.6);
    EXPECT_FALSE(controls->StrategyOpen());
    EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));
    const int tick = mm->Jam.TICK_NUMBER;
    RunUntil([&] { return mm->Jam.TICK_NUMBER > tick + 1; }, 5000);
    EXPECT_EQ(mm->Home.CurrentSpecialState, SF::Team::SpecialState::SCATTER) << "the last choice ran";
}

} // namespace
