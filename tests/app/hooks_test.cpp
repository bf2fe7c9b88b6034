// The shell's hooks to objects of the layers above: the first live one registers, a destroyed one
// reads as none, and the camera director is chosen house first.
#include "app/AppTest.h"

namespace {

// The callback runs at once, so code that waits for the zoom to end goes on in the same call; an
// empty callback is allowed.
class FakeDirectorCamera : public SF::DirectorServices {
  public:
    using DirectorServices::DirectorServices;
    void ZoomOutLeavingScene(bool) override {}
    void ZoomInEnteringScene(float, std::function<void()> callback) override {
        if (callback) callback();
    }
};

using AppHooksTest = Testing::AppTest;

TEST_F(AppHooksTest, TheFirstLiveDirectorCountsAndADestroyedOneReadsAsNone) {
    auto* first = Engine::GameObject::Create("first")->AddComponent<Testing::FakeDirector>();
    Engine::GameObject::Create("second")->AddComponent<Testing::FakeDirector>();
    EXPECT_EQ(SF::DramaturgServices::I(), first);
    // The second director is alive but does not move up: it was created while the first one held
    // the place. Only one created after the first is gone, the third, is taken.
    Engine::GameObject::Destroy(&first->gameObject());
    EXPECT_EQ(SF::DramaturgServices::I(), nullptr);
    auto* third = Engine::GameObject::Create("third")->AddComponent<Testing::FakeDirector>();
    EXPECT_EQ(SF::DramaturgServices::I(), third);
}

TEST_F(AppHooksTest, TheCameraDirectorIsTheHouseOneWhenThereIsOne) {
    using Kind = SF::DirectorServices::Kind;
    EXPECT_EQ(SF::DirectorServices::GetInstance(), nullptr);
    // The cut-scene camera is created first and still loses to the match one, and both lose to the
    // house, so kind decides and not age.
    auto* cut = Engine::GameObject::Create("cut")->AddComponent<FakeDirectorCamera>(Kind::CutScenes);
    auto* match = Engine::GameObject::Create("match")->AddComponent<FakeDirectorCamera>(Kind::Match);
    EXPECT_EQ(SF::DirectorServices::GetInstance(), match);
    auto* house = Engine::GameObject::Create("house")->AddComponent<FakeDirectorCamera>(Kind::House);
    EXPECT_EQ(SF::DirectorServices::GetInstance(), house);
    Engine::GameObject::Destroy(&house->gameObject());
    Engine::GameObject::Destroy(&match->gameObject());
    EXPECT_EQ(SF::DirectorServices::GetInstance(), cut);
}

TEST_F(AppHooksTest, TheTeamsAreHeldByHandlesThatReadAsNoneOnceTheTeamIsGone) {
    auto home = std::make_unique<Testing::FakeTeam>("HOME_TEAM");
    auto away = std::make_unique<Testing::FakeTeam>("AWAY_TEAM");
    SF::TeamServices::SetHome(home.get());
    SF::TeamServices::SetAway(away.get());
    EXPECT_EQ(SF::TeamServices::Home(), home.get());
    EXPECT_EQ(SF::TeamServices::Away(), away.get());
    // No one tells the shell that the team is gone; the handle notices by itself, and the other
    // team's handle is unaffected.
    away.reset();
    EXPECT_EQ(SF::TeamServices::Away(), nullptr);
    EXPECT_EQ(SF::TeamServices::Home(), home.get());
    // The home team is still alive here, so the null below comes from the reset and not from a
    // destroyed team.
    SF::ResetHooks();
    EXPECT_EQ(SF::TeamServices::Home(), nullptr);
}

} // namespace
