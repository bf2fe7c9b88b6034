// One master seed, the frame step and the order log replay a bout exactly; other seeds give other
// bouts; whatever the presentation draws never shifts the bout; the toolkit's draws inside the
// simulation come from its streams.
#include <gtest/gtest.h>

#include "BoutRunner.h"
#include "framework/toolkit/TTRandom.h"

namespace SimTest {
namespace {

using namespace SF;

std::uint64_t HashOf(const MatchSetup& setup, MatchOutcome* outcome = nullptr) {
    EventLog log;
    MatchManager mm(setup, log);
    log.Attach(mm);
    EXPECT_TRUE(PlayBout(mm));
    if (outcome) *outcome = mm.Outcome();
    return log.Hash();
}

TEST(DeterminismTest, TheSameSeedGivesTheSameBoutOtherSeedsOthers) {
    MatchOutcome a, b;
    const std::uint64_t h1 = HashOf(BoutSetup(11), &a);
    EXPECT_EQ(HashOf(BoutSetup(11), &b), h1);
    EXPECT_EQ(a.PartialScores, b.PartialScores);
    EXPECT_NE(HashOf(BoutSetup(12)), h1);
    EXPECT_NE(HashOf(BoutSetup(11, 3)), h1); // another opponent, another bout
}

// A presentation that draws from every global stream whenever it is told something.
class Greedy : public EventLog {
  public:
    void Effect(Fx fx, int who, float arg, bool flag) override {
        Engine::Random::Engine().Next();
        Engine::Random::Shuffle().Next();
        Engine::Random::Presentation().Next();
        (void)BW::TT::BoolRND();
        EventLog::Effect(fx, who, arg, flag);
    }
};

TEST(DeterminismTest, PresentationDrawsNeverChangeTheBout) {
    const std::uint64_t plain = HashOf(BoutSetup(21));
    Greedy greedy;
    MatchManager mm(BoutSetup(21), greedy);
    greedy.Attach(mm);
    ASSERT_TRUE(PlayBout(mm));
    EXPECT_EQ(greedy.Hash(), plain);
}

TEST(DeterminismTest, TheOrderLogReplaysABoutPlayedByAPlayer) {
    MatchSetup setup = BoutSetup(31);
    setup.HomeByComputer = false;
    setup.CardsOwned.fill(true);
    // A player who gives an order every few seconds of a running jam.
    const Order::Kind kinds[] = {Order::Kind::SpeedUp, Order::Kind::Wall, Order::Kind::Dodge,
                                 Order::Kind::Bomb,    Order::Kind::Hit,  Order::Kind::Scatter,
                                 Order::Kind::SideJump};
    int n = 0;
    auto player = [&](MatchManager& mm) {
        if (mm.Jam.State != JamStateAtTick::JamState::RUNNING_NORMAL || mm.Frame() % 173 != 0) return;
        ++n;
        if (n % 5 == 0)
            mm.Submit({Order::Kind::PlayCard, -1, n / 5 % kCards});
        else if (n % 7 == 0)
            mm.Submit({Order::Kind::EnergyUsage, n % 5, n % 3});
        else
            mm.Submit({kinds[static_cast<std::size_t>(n) % std::size(kinds)]});
    };
    EventLog first;
    MatchManager played(setup, first);
    first.Attach(played);
    ASSERT_TRUE(PlayBout(played, player));
    const std::vector<LoggedOrder> log = played.OrderLog();
    ASSERT_GT(log.size(), 20u);

    EventLog second;
    MatchManager replayed(setup, second);
    second.Attach(replayed);
    std::size_t next = 0;
    ASSERT_TRUE(PlayBout(replayed, [&](MatchManager& mm) {
        while (next < log.size() && log[next].frame == mm.Frame())
            mm.Submit(log[next++].order);
    }));
    EXPECT_EQ(next, log.size());
    EXPECT_EQ(replayed.OrderLog(), log);
    EXPECT_EQ(second.Hash(), first.Hash());
    EXPECT_EQ(replayed.Outcome().CardsUsed, played.Outcome().CardsUsed);
}

TEST(DeterminismTest, ToolkitDrawsInsideTheSimulationUseItsStreams) {
    EventLog log;
    MatchManager mm(BoutSetup(41), log);
    Engine::Rng copy = mm.Streams.RollStream.Rng();
    const std::uint32_t expected = copy.Next();
    const std::uint32_t global = Engine::Rng(Engine::Random::Engine()).Next();
    std::uint32_t seen = 0;
    mm.After(0, [&] { seen = Engine::Random::Engine().Next(); });
    mm.Step(MatchManager::kReferenceFrame);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Engine::Random::Engine().Next(), global); // the global stream was not touched
}

} // namespace
} // namespace SimTest
