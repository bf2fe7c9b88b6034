// The crowd and the lights without a bout: how a stand reacts to the jam and to where the home
// jammer is (once a second, frozen by the strategy screen, new looks only on a change), the
// spectators' dressing (a look of their type, one colour kept in every look), the stands of the
// arena covering the whole track with overlapping corners, and the follow-lights' one dimming fade
// and their way back to the starting intensity.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "match/ui/Crowd.h"
#include "match/ui/Lights.h"
#include "match/ui/MatchCameraParts.h"
#include "match/ui/Stands.h"
#include "match/ui/TrackGeometry.h"
#include "support/EngineTest.h"

namespace {

using Engine::GameObject;
using JS = SF::StandConfig::JamState;
using CS = SF::StandConfig::CrowdState;
using Type = SF::AudienceMember::MemberType;

// The names carry what the tests look for: the type as first letter, the kind after the
// underscore. With the colour appended a drawn sprite reads "m_clap1_red". Idle and clapping have
// two looks, so a new draw can show; waving and angry have one, so the result is fixed.
SF::CrowdDirector::AudienceAppearanceConfig Looks(const std::string& t) {
    SF::CrowdDirector::AudienceAppearanceConfig c;
    c.Idle = {t + "_idle1", t + "_idle2"};
    c.Clapping = {t + "_clap1", t + "_clap2"};
    c.Waiving = {t + "_wave"};
    c.Angry = {t + "_angry"};
    c.PossibleColors = {"red", "blue", "gold"};
    return c;
}

// Two stands share rows 20 to 26, so a row can lie along one stand, the other, both or neither.
class CrowdTest : public Testing::EngineTest {
  protected:
    // Setup comes last: it dresses the spectators from the looks and stands it finds, and the
    // first test expects them dressed without any further call.
    void SetUp() override {
        EngineTest::SetUp();
        crowd = SF::Layout::Group(nullptr, "Crowd").AddComponent<SF::CrowdDirector>();
        crowd->MaleYoungMaterials = Looks("m");
        crowd->FemaleYoungMaterials = Looks("f");
        front = &Stand("Front", 1, 26);
        turn = &Stand("Turn", 20, 46);
        crowd->Setup();
    }
    // Both rows belong to the stand. It also goes into AllStands, through which the director
    // reaches it in Setup and PauseAll.
    SF::StandConfig& Stand(const std::string& name, int from, int to) {
        GameObject& o = SF::Layout::Group(nullptr, name);
        auto* stand = o.AddComponent<SF::StandConfig>();
        stand->EnteringInFocusRow = from;
        stand->ExitingFocusRow = to;
        for (int i = 0; i < 4; ++i) {
            GameObject& fan = SF::Layout::Group(&o, name + std::to_string(i));
            fan.AddComponent<Engine::SpriteRenderer>();
            auto* member = fan.AddComponent<SF::AudienceMember>();
            // Types alternate, women at even places and men at odd ones, so Crowd[1] is a man,
            // which the first test relies on when it expects "m_" pictures.
            member->Type = i % 2 ? Type::MALE_YOUNG : Type::FEMALE_YOUNG;
            stand->Crowd.push_back(member);
        }
        crowd->AllStands.push_back(stand);
        return *stand;
    }
    // Reads the sprite that is really drawn, colour included, whereas Look() gives the name
    // without the colour.
    static std::string Drawn(const SF::AudienceMember& m) {
        return m.gameObject().GetComponent<Engine::SpriteRenderer>()->sprite;
    }
    // Every spectator of the stand shows a look of this kind ("idle", "clap", "wave").
    static bool AllShow(const SF::StandConfig& s, const std::string& kind) {
        // One spectator with another look is enough to fail. The underscore ties the match to the
        // kind part of the name, as in "f_idle2".
        for (const auto& m : s.Crowd)
            if (m->Look().find("_" + kind) == std::string::npos) return false;
        return true;
    }

    SF::CrowdDirector* crowd = nullptr;
    SF::StandConfig* front = nullptr;
    SF::StandConfig* turn = nullptr;
    // The tests' own clock in seconds, handed to React, so no real time or frames have to pass.
    float now = 10;
};

TEST_F(CrowdTest, EverySpectatorIsDressedInALookOfHerTypeAndKeepsHerColour) {
    std::set<std::string> colours;
    for (const SF::StandConfig* s : {front, turn})
        for (const auto& m : s->Crowd) {
            const std::string type = m->Type == Type::MALE_YOUNG ? "m" : "f";
            EXPECT_TRUE(m->Idle == type + "_idle1" || m->Idle == type + "_idle2") << m->Idle;
            ASSERT_FALSE(m->MyColor.empty());
            colours.insert(m->MyColor);
            EXPECT_EQ(Drawn(*m), m->Idle + "_" + m->MyColor);
        }
    // Eight spectators share three colours, so repeats are certain and only a second colour is
    // asked for.
    EXPECT_GT(colours.size(), 1u) << "colours are drawn, not all the same";

    SF::AudienceMember& m = *front->Crowd[1];
    // Copies taken before the looks change, to compare with afterwards.
    const std::string colour = m.MyColor, idle = m.Idle;
    // Clapping has two looks, so several rounds give both a chance to come up. The colour has to
    // survive each change.
    for (int i = 0; i < 6; ++i) {
        crowd->CrowdClapping(m);
        // rfind with position 0 is a "starts with" test: it gives 0 only when the name begins with
        // "m_clap".
        EXPECT_EQ(Drawn(m).rfind("m_clap", 0), 0u) << Drawn(m);
        EXPECT_EQ(Drawn(m), m.Look() + "_" + colour);
        crowd->CrowdAngry(m);
        EXPECT_EQ(Drawn(m), "m_angry_" + colour);
    }
    crowd->CrowdIdle(m, 0);
    EXPECT_EQ(Drawn(m), idle + "_" + colour) << "her own idle look comes back, not a new draw";
}

// Waving depends on the entrance and on DoStand, clapping on the row. A stand with DoStand off
// still claps when the jammer is along it, as the "preparing" case shows.
TEST_F(CrowdTest, AStandWavesAtTheEntranceAndClapsWhileTheHomeJammerIsAlongIt) {
    struct Case {
        const char* name;
        JS jam;
        int row;
        bool doStand;
        CS state;
        const char* look;
    } cases[] = {
        {"before the first jam", JS::UNDEFINED, 10, true, CS::IDLE, "idle"},
        {"the skaters enter", JS::ENTER, 10, true, CS::WAWING, "wave"},
        {"they enter, a stand that stays seated", JS::ENTER, 10, false, CS::IDLE, "idle"},
        {"the jam runs, she is along it", JS::RUNNING_NORMAL, 10, true, CS::CLAPPING, "clap"},
        {"its first row", JS::RUNNING_NORMAL, 1, true, CS::CLAPPING, "clap"},
        {"its last row", JS::RUNNING_NORMAL, 26, true, CS::CLAPPING, "clap"},
        {"past it", JS::RUNNING_NORMAL, 27, true, CS::IDLE, "idle"},
        {"preparing, along it", JS::PREPARE, 5, false, CS::CLAPPING, "clap"},
        {"paused, past it", JS::PAUSED, 60, true, CS::IDLE, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from idle, so a state left by the case before cannot pass for a
        // reaction.
        front->GoToIdle();
        front->DoStand = c.doStand;
        // A full second has to pass, or React would not look at all and the stand would stay idle.
        now += 1;
        front->React(c.jam, c.row, now);
        EXPECT_EQ(front->state, c.state);
        EXPECT_TRUE(AllShow(*front, c.look));
    }
}

TEST_F(CrowdTest, AStandLooksOnceASecondAndDressesAgainOnlyWhenItChanges) {
    front->React(JS::RUNNING_NORMAL, 10, now);
    ASSERT_EQ(front->state, CS::CLAPPING);
    EXPECT_EQ(front->changedStateAt, now);
    // Row 60 is past the stand and would send it to idle, so staying in CLAPPING shows that the
    // call at 10.9 was not acted on.
    front->React(JS::RUNNING_NORMAL, 60, now + 0.9f);
    EXPECT_EQ(front->state, CS::CLAPPING) << "within the second: not looked at";

    // Still clapping a second later: the same pictures, not a new draw.
    std::vector<std::string> before;
    for (const auto& m : front->Crowd)
        before.push_back(Drawn(*m));
    // These calls come at 11 to 15, each a second after the last, so all of them are looked at.
    // With two clapping pictures a single new draw could happen to give the same ones; five in a
    // row hardly would.
    for (int i = 1; i <= 5; ++i)
        front->React(JS::RUNNING_NORMAL, 12, now + static_cast<float>(i));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Drawn(*front->Crowd[i]), before[i]);
    // The time marks the last change of state, not the last look, so it is still 10.
    EXPECT_EQ(front->changedStateAt, now);
}

TEST_F(CrowdTest, OverlappingStandsClapTogetherAndTheStrategyScreenFreezesThem) {
    struct Case {
        int row;
        CS front, turn;
    } cases[] = {
        {10, CS::CLAPPING, CS::IDLE}, {22, CS::CLAPPING, CS::CLAPPING}, {40, CS::IDLE, CS::CLAPPING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        now += 1;
        // Both stands get the same time and both react, so the once-a-second limit is kept per
        // stand.
        for (SF::StandConfig* s : {front, turn})
            s->React(JS::RUNNING_NORMAL, c.row, now);
        EXPECT_EQ(front->state, c.front);
        EXPECT_EQ(turn->state, c.turn);
    }

    // PauseAll sends the stands to idle and leaves them locked, until LockUpdates is cleared by
    // hand below.
    crowd->PauseAll();
    EXPECT_EQ(turn->state, CS::IDLE);
    EXPECT_TRUE(AllShow(*turn, "idle"));
    // Two seconds are more than the limit needs, so it is the lock alone that holds the stand
    // back.
    now += 2;
    turn->React(JS::RUNNING_NORMAL, 40, now);
    EXPECT_EQ(turn->state, CS::IDLE) << "frozen while the strategy screen is open";
    crowd->LockUpdates = false;
    now += 2;
    turn->React(JS::RUNNING_NORMAL, 40, now);
    EXPECT_EQ(turn->state, CS::CLAPPING);
}

class ArenaStandsTest : public Testing::EngineTest {};

TEST_F(ArenaStandsTest, TheStandsCoverTheWholeTrackAndMeetAtTheCorners) {
    GameObject& match = SF::Layout::Group(nullptr, "Match");
    SF::BuildStandsAndLights(match);
    SF::CrowdDirector* crowd = SF::CrowdDirector::I();
    ASSERT_NE(crowd, nullptr);
    std::vector<SF::StandConfig*> stands;
    for (const auto& s : crowd->AllStands)
        stands.push_back(s.Get());
    // Fatal on purpose: the row counts below mean little with another number of stands.
    ASSERT_EQ(stands.size(), 4u);
    // A stand's rows are read as one plain span from entering to exiting. One set from 80 to 5
    // would match no row here, so a stretch over the finish has to be covered without such a span.
    for (int row = 1; row <= SF::TrackGeometry::kRows; ++row) {
        int along = 0;
        for (const SF::StandConfig* s : stands)
            if (row >= s->EnteringInFocusRow && row <= s->ExitingFocusRow) ++along;
        EXPECT_GE(along, 1) << "row " << row << " has no stand";
    }
    // Counts rows, not stands: a row along two or more stands adds one. Three meeting points of at
    // least six rows each make the 18.
    int shared = 0;
    for (int row = 1; row <= SF::TrackGeometry::kRows; ++row) {
        int along = 0;
        for (const SF::StandConfig* s : stands)
            if (row >= s->EnteringInFocusRow && row <= s->ExitingFocusRow) ++along;
        if (along > 1) ++shared;
    }
    EXPECT_GE(shared, 3 * 6) << "the corners' rows clap on both sides";
    for (const SF::StandConfig* s : stands)
        EXPECT_GE(s->Crowd.size(), 30u) << s->name();
}

// ---- the follow-lights

class LightsTest : public Testing::EngineTest {
  protected:
    // The lights are registered and have their intensity of 3 before the first frame runs, so that
    // is the value they start from.
    void SetUp() override {
        EngineTest::SetUp();
        lights = SF::Layout::Group(nullptr, "Lights").AddComponent<SF::LightDirector>();
        home = &Light("Home", 0);
        away = &Light("Away", 5);
        Frames(1);
    }
    // Builds a chain of three objects: the focus stands at {2, 1} and names the skater, the target
    // follows the focus, and the light follows the target. The director is given only the light,
    // so the skater's id has to be found back along the chain.
    SF::FollowObjectOnPlane& Light(const std::string& name, int skater) {
        GameObject& focus = SF::Layout::Group(nullptr, name + "Focus", {2, 1});
        auto* f = focus.AddComponent<SF::SkaterFocus>();
        f->Of = SF::SkaterFocus::Whom::Figures;
        f->Ids = {skater};
        GameObject& target = SF::Layout::Group(nullptr, name + "Target");
        target.AddComponent<SF::FollowObject>()->ToBeFollowed = &focus;
        GameObject& o = SF::Layout::Group(nullptr, name + "Light");
        // The light's own height, different from the focus's, so a light that copied the whole
        // position would be noticed.
        o.transform().localPosition = {0, 0, -0.5f};
        o.AddComponent<Engine::Light>()->intensity = 3;
        auto* light = o.AddComponent<SF::FollowObjectOnPlane>();
        light->ToBeFollowed = &target;
        lights->Lights.push_back(light);
        return *light;
    }
    static float Intensity(const SF::FollowObjectOnPlane& l) { return l.light()->intensity; }

    SF::LightDirector* lights = nullptr;
    SF::FollowObjectOnPlane* home = nullptr;
    SF::FollowObjectOnPlane* away = nullptr;
};

TEST_F(LightsTest, ALightFollowsItsSkaterOverTheFloorAtItsOwnHeight) {
    // The position passes over two links, focus to target and target to light, so it gets more
    // than one frame to arrive.
    Frames(2);
    const Engine::Vec3 p = home->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, -0.5f);
    EXPECT_EQ(home->FollowedSkater(), 0);
}

TEST_F(LightsTest, InsideHerPackTheJammersLightDimsOnceAndComesBackToItsOwnIntensity) {
    // Every tick inside the pack asks again: one fade, not one per tick.
    for (int tick = 0; tick < 5; ++tick) {
        // Five calls 0.25 s apart make 1.25 s, half of the 2.5 s fade from 3 to 1, so the light
        // should be at 3 - 2 * 0.5 = 2. A fade begun anew by each call would not be there yet.
        lights->JammerLights(0, true);
        RunSeconds(0.25);
    }
    EXPECT_EQ(home->lState, SF::FollowObjectOnPlane::LigthingState::DIMMED);
    EXPECT_NEAR(Intensity(*home), 3 - 2 * (1.25f / 2.5f), 0.05f) << "half-way through its one 2.5 s fade";
    // 1.25 + 1.4 = 2.65 s, just past the end of the fade, so the final value can be checked
    // closely.
    RunSeconds(1.4);
    EXPECT_NEAR(Intensity(*home), 1, 1e-4f);
    EXPECT_FLOAT_EQ(Intensity(*away), 3) << "the other jammer's light is not hers";

    // The way back is asked for just as often and also takes one fade, this time from 1 up to 3.
    for (int tick = 0; tick < 5; ++tick) {
        lights->JammerLights(0, false);
        RunSeconds(0.25);
    }
    EXPECT_EQ(home->lState, SF::FollowObjectOnPlane::LigthingState::BRIGHT);
    RunSeconds(1.4);
    EXPECT_NEAR(Intensity(*home), 3, 1e-4f) << "back to where it started, not to 1";

    // A light for no skater in the call: nothing.
    lights->JammerLights(-1, true);
    // The lights follow skaters 0 and 5, so neither -1 nor 7 finds one, and the call must leave
    // them as they are.
    lights->JammerLights(7, true);
    EXPECT_EQ(away->lState, SF::FollowObjectOnPlane::LigthingState::BRIGHT);
}

} // namespace
