// The entrance parade on a headless bout: the start cells it draws (pivots and jammers apart,
// blockers at rows 2..4, jammers at rows 83..84), where everybody is put on the start stretch,
// the extra lap of a first match's first jam, and the jam's start once the away FIRST blocker
// has landed.
#include <gtest/gtest.h>

#include <array>

#include "match/sim/Parade.h"
#include "match/sim/SimFixture.h"

namespace {

using namespace SimTest;
using JS = JamStateAtTick::JamState;
constexpr Engine::Micros kFrame = MatchManager::kReferenceFrame;

// Destinations' order: home pivot, away pivot, home/away third, second, first, both jammers,
// the lead referee.
enum : std::size_t { kHP, kAP, kH3, kA3, kH2, kA2, kH1, kA1, kHJ, kAJ, kRef };

class ParadeTest : public SimFixture {
  protected:
    // A match at its jam's set-up, the skaters sent in.
    const Parade& Enter(std::uint64_t seed, int matchNumber, int jamsCompleted) {
        setup.MasterSeed = seed;
        setup.MatchNumber = matchNumber;
        mm = std::make_unique<MatchManager>(setup, out);
        out.Attach(*mm);
        mm->NumberOfJamsCompleted = jamsCompleted;
        mm->JamSetup();
        mm->EnterField();
        return *mm->TheParade();
    }
};

TEST_F(ParadeTest, StartCellsKeepPivotsAndJammersApartAndTheStretchPutsEachSideInItsOrder) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        const auto& d = Enter(seed, 3, 1).Destinations();
        EXPECT_NE(d[kHP].target, d[kAP].target);
        EXPECT_EQ(d[kHP].target.Row, 4);
        EXPECT_EQ(d[kHJ].target.Row == 83 || d[kHJ].target.Row == 84, true);
        EXPECT_EQ(d[kAJ].target.Row == 83 || d[kAJ].target.Row == 84, true);
        EXPECT_NE(d[kHJ].target.Slot, d[kAJ].target.Slot);
        for (std::size_t j : {kHJ, kAJ}) {
            EXPECT_GE(d[j].target.Slot, 2);
            EXPECT_LE(d[j].target.Slot, 4);
        }
        for (std::size_t b : {kH1, kH2, kH3, kA1, kA2, kA3}) {
            EXPECT_GE(d[b].target.Row, 2);
            EXPECT_LE(d[b].target.Row, 4);
        }
        // No two skaters share a start cell.
        for (std::size_t a = 0; a < kRef; ++a)
            for (std::size_t b = a + 1; b < kRef; ++b)
                EXPECT_NE(d[a].target, d[b].target) << a << " and " << b;
        // On the stretch: the home blocker at her role's row, the away one two rows ahead when her
        // target is ahead of the home one's, else two rows behind; each in her target's slot.
        struct Role {
            std::size_t home, away;
            int row;
        };
        for (const Role& r : {Role{kH3, kA3, 80}, Role{kH2, kA2, 74}, Role{kH1, kA1, 68}}) {
            EXPECT_EQ(d[r.home].a->CurrentPosition, (RS{r.row, d[r.home].target.Slot}));
            const bool ahead = d[r.away].target.Row > d[r.home].target.Row;
            EXPECT_EQ(d[r.away].a->CurrentPosition, (RS{r.row + (ahead ? 2 : -2), d[r.away].target.Slot}));
        }
        EXPECT_EQ(d[kHJ].a->CurrentPosition.Row, 63);
        EXPECT_EQ(d[kAJ].a->CurrentPosition.Row, 63);
        EXPECT_EQ(d[kRef].a->CurrentPosition, (RS{60, 3}));
        EXPECT_EQ(d[kRef].target, (RS{80, 3}));
    }
}

// Every participant's arrivals on her target until the away FIRST blocker lands; the jam then
// starts on its own (the whistle, the countdown, the start).
TEST_F(ParadeTest, OnlyTheFirstJamOfAFirstMatchTakesAnExtraLapAndTheJamStartsAfterTheLanding) {
    struct Case {
        int matchNumber, jamsCompleted, arrivals;
    };
    for (const Case c : {Case{1, 0, 2}, Case{1, 1, 1}, Case{2, 0, 1}, Case{4, 2, 1}}) {
        SCOPED_TRACE(::testing::Message() << "match " << c.matchNumber << ", jams done " << c.jamsCompleted);
        const int entered = out.Count(EventLog::Call::EnteredField);
        const Parade& parade = Enter(11, c.matchNumber, c.jamsCompleted);
        const auto d = parade.Destinations();
        std::array<int, kRef + 1> arrivals{};
        std::array<bool, kRef + 1> there{};
        int frames = 0;
        for (; parade.Running() && frames < 60 * 120; ++frames) {
            mm->Step(kFrame);
            for (std::size_t i = 0; i < d.size(); ++i) {
                const bool now = d[i].a->CurrentPosition == d[i].target;
                if (now && !there[i]) ++arrivals[i];
                there[i] = now;
            }
        }
        ASSERT_FALSE(parade.Running());
        EXPECT_TRUE(parade.Destinations()[kA1].landed);
        EXPECT_EQ(out.Count(EventLog::Call::EnteredField), entered + 1);
        EXPECT_EQ(arrivals[kA1], c.arrivals);
        EXPECT_EQ(arrivals[kHP], c.arrivals);
        // Then the jam starts 5 s later, with everybody landed on her cell.
        for (int f = 0; f < 60 * 8 && mm->Jam.State != JS::RUNNING_NORMAL; ++f)
            mm->Step(kFrame);
        EXPECT_EQ(mm->Jam.State, JS::RUNNING_NORMAL);
        for (std::size_t i = 0; i < kRef; ++i)
            EXPECT_EQ(parade.Destinations()[i].a->CurrentPosition, d[i].target) << i;
    }
}

} // namespace
