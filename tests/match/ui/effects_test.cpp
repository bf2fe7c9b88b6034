// The skaters' animation and effects, headless: a real bout's figures on a track, each operation
// of the simulation's effects run on them and read back from the figure's animation controller,
// highlight, particle effects and drawn picture; the glow pulse and the team-order glow; pause and
// restore; the away kit by match period; and a whole bout with every effect shown giving the same
// event log as the bout alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "match/sim/BoutRunner.h"
#include "match/sim/Effects.h"
#include "match/sim/EventLog.h"
#include "match/ui/AnimatorAndEffectsManager.h"
#include "match/ui/ScenePresentation.h"
#include "match/ui/SkaterRendering.h"
#include "match/ui/TrackView.h"
#include "support/BundledGame.h"
#include "support/EngineTest.h"

namespace {

using namespace SF;
using Anim = SlidingEntityState::ANIMATOR_STATE;

// The bout's event log, and every call also shown on the scene.
class Shown final : public EventLog {
  public:
    // The base class records the call before the scene shows it, and the other overrides keep that
    // order. The log thus holds what the simulation asked for, whatever the scene then does with
    // it. An override that left out its base call would drop the event from the log, and the
    // comparison of whole bouts at the end would fail.
    void Effect(Fx fx, int who, float arg, bool flag) override {
        EventLog::Effect(fx, who, arg, flag);
        scene.Effect(fx, who, arg, flag);
    }
    void Move(int who, RS cell, float seconds, Engine::Ease ease) override {
        EventLog::Move(who, cell, seconds, ease);
        scene.Move(who, cell, seconds, ease);
    }
    void MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) override {
        EventLog::MoveOutside(who, row, innerLane, seconds, ease);
        scene.MoveOutside(who, row, innerLane, seconds, ease);
    }
    void MoveToRefereeLane(int who, int row, float seconds) override {
        EventLog::MoveToRefereeLane(who, row, seconds);
        scene.MoveToRefereeLane(who, row, seconds);
    }
    void Turn(int who, RS cell, float seconds) override {
        EventLog::Turn(who, cell, seconds);
        scene.Turn(who, cell, seconds);
    }
    void SpecialMessage(int who, std::string_view text, bool isKey, float seconds) override {
        EventLog::SpecialMessage(who, text, isKey, seconds);
        scene.SpecialMessage(who, text, false, seconds);
    }
    void UpdateInBox(int who, bool isAway) override {
        EventLog::UpdateInBox(who, isAway);
        scene.UpdateInBox(who, isAway);
    }
    ScenePresentation scene;
};

class EffectsTest : public Testing::EngineTest {
  protected:
    // The engine comes up first, since the bundled game is put to use on top of it.
    void SetUp() override {
        EngineTest::SetUp();
        game.Use();
    }
    void TearDown() override {
        // The track lets go of the bout while the engine still stands, and the game is released
        // last, after the engine is down. A test that built no bout passes through here too,
        // because Unbind accepts an empty track and an empty manager.
        Unbind();
        EngineTest::TearDown();
        game.Release();
    }

    // A bout on a track of its own; `matchNumber` decides the away kit.
    void Build(int matchNumber = 2) {
        // Each bout uses the same setup argument, so the cases differ only by match number and by
        // what the test does to the figures.
        MatchSetup setup = SimTest::BoutSetup(5);
        setup.MatchNumber = matchNumber;
        // The manager keeps writing to the log it is given here, so the log has to outlive it.
        mm = std::make_unique<MatchManager>(setup, out);
        out.Attach(*mm);
        Engine::GameObject* o = Engine::GameObject::Create("Track");
        track = o->AddComponent<TrackView>();
        track->Bind(*mm);
        // Fetched anew for each bout, after the track is bound, because Drop destroys the track
        // and a pointer kept from an earlier case could be stale.
        effects = AnimatorAndEffectsManager::I();
        // A fatal assertion in a helper returns from the helper only. The test body would go on
        // after a failure here.
        ASSERT_NE(effects, nullptr);
    }
    void Unbind() {
        // The track is unbound before the manager is freed, otherwise it would still be bound to a
        // bout that is gone. Calling this twice does no harm, which matters because Drop runs it
        // and TearDown runs it again.
        if (TrackView* t = track.Get()) t->Unbind();
        mm.reset();
    }
    // The bout and its track gone, for the next case to build its own.
    void Drop() {
        Unbind();
        if (TrackView* t = track.Get()) Engine::GameObject::Destroy(&t->gameObject());
        // A frame passes between the destruction and the next Build, so the old track is gone
        // before a new one of the same name is made.
        Frames(1);
    }

  public:
    // The home jammer, a home blocker and the lead referee of the bout.
    Jammer& J() { return *mm->Home.TheJammer; }
    // Blockers count from 0, so the default is the second one. These three accessors are public
    // because the lambdas in the table reach them through a plain EffectsTest reference, which C++
    // does not allow for protected members even inside a derived test.
    Blocker& B(int k = 1) { return *mm->Home.Blockers[static_cast<std::size_t>(k)]; }
    Referee& R() { return mm->Referees.front(); }

  protected:
    // There is no null check, so this is only for bouts whose controller was loaded. The test with
    // the empty data folder looks at the rig's pointer itself instead.
    Engine::Animator& A(const SlidingEntity& s) { return *effects->Rig(s.Id)->CharacterAnimator.Get(); }
    Engine::HighlightEffect& H(const SlidingEntity& s) {
        return *effects->Rig(s.Id)->HighlightController.Get();
    }
    bool Playing(const SlidingEntity& s, Vfx v) {
        // An effect the figure does not have counts as not playing, so a false answer does not
        // prove that the effect exists.
        const Engine::ParticleEffect* p = effects->Rig(s.Id)->Effects[static_cast<std::size_t>(v)].Get();
        return p && p->isPlaying();
    }
    bool Emitting(const SlidingEntity& s, Vfx v) {
        // Emitting is narrower than playing: an effect told to stop gives off no new particles but
        // may play on until the last ones fade. Tests of a stop therefore ask this, and tests of a
        // burst ask Playing.
        const Engine::ParticleEffect* p = effects->Rig(s.Id)->Effects[static_cast<std::size_t>(v)].Get();
        return p && p->isEmitting();
    }
    // The picture she is drawn with after a frame: what a player sees.
    std::string Drawn(const SlidingEntity& s) {
        // This moves time on by a frame, so anything that must be read straight after an operation
        // has to be read before calling it.
        Frames(1);
        return track->DrawnSprite(s.Id);
    }

    Testing::BundledGame game;
    // Declared before the manager, so it is destroyed after it. It is not cleared between cases,
    // and one test's bouts all write to the same log.
    Shown out;
    std::unique_ptr<MatchManager> mm;
    // A handle that can be asked whether the track still exists, which Unbind and Drop do before
    // they touch it.
    Engine::Ref<TrackView> track;
    AnimatorAndEffectsManager* effects = nullptr;
};

// ---- the effect table: each simulation operation to what the figure shows

struct Row {
    const char* name;
    std::function<void(EffectsTest&)> before; // the figure's state beforehand
    std::function<void(EffectsTest&)> op;     // the simulation's operation
    int who;                                  // 0 home jammer, 1 home blocker, 2 referee
    int state;                                // "State" afterwards, -1 unchecked
    const char* trigger;                      // a trigger set, or null
    std::vector<Vfx> playing;                 // effects playing afterwards
    const char* layer;                        // a layer parameter and its value, or null
    // Read only when a layer is named, so the 0 in the other rows means nothing.
    int layerValue;
    const char* pose; // the end of the drawn picture's name after a frame, or null
};

// Each row gets a bout of its own, so no trigger, timer or effect carries over from the row
// before. The controller's values are read directly after the operation, and the drawn picture one
// frame later.
TEST_F(EffectsTest, EachOperationSetsTheFiguresStateTriggersEffectsAndPicture) {
    // Exhaustion serves both as an operation under test and as the state beforehand, for the rows
    // showing that it outranks a stun.
    auto exhausted = [](EffectsTest& t) { Effects::Exhausted(t.J()); };
    auto blockerExhausted = [](EffectsTest& t) { Effects::Exhausted(t.B()); };
    auto skating = [](EffectsTest& t) { Effects::GoSkatingOrSideSkating(t.J()); };
    auto none = [](EffectsTest&) {};
    const std::vector<Row> rows = {
        {"exhausted", none, exhausted, 0, 6, nullptr, {}, nullptr, 0, "_tired"},
        {"hit received",
         none,
         [](EffectsTest& t) { Effects::BounceOrStunEffect(t.J()); },
         0,
         3,
         "HitReceived",
         {Vfx::HitsReceived},
         nullptr,
         0,
         "_stunned"},
        {"hit received while exhausted",
         exhausted,
         [](EffectsTest& t) { Effects::BounceOrStunEffect(t.J()); },
         0,
         6,
         "HitReceived",
         {Vfx::HitsReceived},
         nullptr,
         0,
         "_tired"},
        {"stunned",
         skating,
         [](EffectsTest& t) { Effects::JammerStun(t.J(), 2, false); },
         0,
         3,
         nullptr,
         {},
         nullptr,
         0,
         "_stunned"},
        {"side-skating in the parade",
         none,
         [](EffectsTest& t) { Effects::Show(t.J(), Fx::SideSkate); },
         0,
         5,
         nullptr,
         {},
         nullptr,
         0,
         "_side"},
        {"greeting in the parade",
         none,
         [](EffectsTest& t) { Effects::Show(t.B(), Fx::Greeting); },
         1,
         -1,
         "Greeting",
         {},
         nullptr,
         0,
         "_greet"},
        {"stunned while exhausted",
         exhausted,
         [](EffectsTest& t) { Effects::JammerStun(t.J(), 2, false); },
         0,
         6,
         nullptr,
         {},
         nullptr,
         0,
         "_tired"},
        {"hit given",
         none,
         [](EffectsTest& t) { Effects::Hitting(t.B()); },
         1,
         -1,
         "HitGiven",
         {Vfx::HitsGiven, Vfx::Flash},
         nullptr,
         0,
         "_hitting"},
        {"falling",
         none,
         [](EffectsTest& t) { Effects::Falling(t.B()); },
         1,
         9,
         nullptr,
         {Vfx::Falling, Vfx::LightColumn},
         nullptr,
         0,
         "_down"},
        {"flying",
         none,
         [](EffectsTest& t) { Effects::Flying(t.B()); },
         1,
         10,
         nullptr,
         {Vfx::Flying, Vfx::LightColumn},
         nullptr,
         0,
         "_down"},
        {"jump to the outside",
         skating,
         [](EffectsTest& t) { Effects::Jump(t.J(), true); },
         0,
         -1,
         nullptr,
         {Vfx::Wind},
         "StateFullBody",
         4,
         "_jump"},
        {"jump to the inside",
         skating,
         [](EffectsTest& t) { Effects::Jump(t.J(), false); },
         0,
         -1,
         nullptr,
         {Vfx::Wind},
         "StateFullBody",
         3,
         "_jump"},
        {"guard on the outside lane",
         [](EffectsTest& t) { t.J().CurrentPosition.Slot = 5; },
         [](EffectsTest& t) { Effects::JammerGuard(t.J()); },
         0,
         -1,
         "Guard_RIGHT",
         {Vfx::Highlight, Vfx::HitsGiven},
         nullptr,
         0,
         "_brace"},
        {"guard on the inside lane",
         [](EffectsTest& t) { t.J().CurrentPosition.Slot = 1; },
         [](EffectsTest& t) { Effects::JammerGuard(t.J()); },
         0,
         -1,
         "Guard_LEFT",
         {Vfx::Highlight, Vfx::HitsGiven},
         nullptr,
         0,
         "_brace"},
        {"sprint prepared",
         none,
         [](EffectsTest& t) { Effects::PrepareJammerSpeeding(t.J()); },
         0,
         2,
         nullptr,
         {Vfx::PreparingSpeed, Vfx::Highlight},
         nullptr,
         0,
         "_sprint"},
        {"sprinting",
         none,
         [](EffectsTest& t) { Effects::JammerSpeeding(t.J(), 1.5f); },
         0,
         -1,
         nullptr,
         {Vfx::SpeedL, Vfx::SpeedR},
         nullptr,
         0,
         nullptr},
        {"spin on the outside",
         [](EffectsTest& t) { t.J().CurrentPosition.Slot = 4; },
         [](EffectsTest& t) { Effects::Show(t.J(), Fx::JammerSpin); },
         0,
         -1,
         "Spin_EXTERNAL",
         {Vfx::Spin},
         nullptr,
         0,
         nullptr},
        {"scored",
         none,
         [](EffectsTest& t) { Effects::Show(t.J(), Fx::JammerScored); },
         0,
         -1,
         nullptr,
         {Vfx::MessageParticles},
         nullptr,
         0,
         nullptr},
        {"blocker stunned",
         none,
         [](EffectsTest& t) { Effects::BlockerStunEffect(t.B(), 3, false); },
         1,
         3,
         nullptr,
         {Vfx::Stun},
         nullptr,
         0,
         "_stunned"},
        {"blocker rested",
         blockerExhausted,
         [](EffectsTest& t) { Effects::NoLongerExhausted(t.B()); },
         1,
         0,
         nullptr,
         {Vfx::Skating},
         nullptr,
         0,
         "_skating"},
        {"wall",
         none,
         [](EffectsTest& t) { Effects::Show(t.B(), Fx::WallEffect); },
         1,
         -1,
         nullptr,
         {Vfx::WallUp},
         "StateUpperBodyOverride",
         1,
         "_brace"},
        {"bomb call",
         none,
         [](EffectsTest& t) { Effects::Show(t.B(), Fx::BombEffect); },
         1,
         -1,
         "Bombing",
         {Vfx::Bomb},
         nullptr,
         0,
         "_greet"},
        {"referee points at the lead",
         none,
         [](EffectsTest& t) { Effects::Show(t.R(), Fx::RefereePoint); },
         2,
         -1,
         nullptr,
         {},
         "StateUpperBodyOverride",
         2,
         "_pointing"},
    };
    for (const Row& row : rows) {
        // Names the row in the failure message, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        Build();
        // The casts give the branches one common type, without which the conditional would not
        // compile for three different skater classes. Any number other than 0 or 1 means the
        // referee.
        SlidingEntity& s = row.who == 0   ? static_cast<SlidingEntity&>(J())
                           : row.who == 1 ? static_cast<SlidingEntity&>(B())
                                          : static_cast<SlidingEntity&>(R());
        // Take "hit received while exhausted": the preparation puts State at 6, a frame passes,
        // and the hit sets its trigger and its burst. State is still 6 and the picture still ends
        // in "_tired", where the same hit on a rested jammer gives 3 and "_stunned".
        row.before(*this);
        // Lets the figure show the prepared state before the operation changes it, as it would
        // between two steps of a bout.
        Frames(1);
        row.op(*this);
        Engine::Animator& a = A(s);
        if (row.state >= 0) {
            EXPECT_EQ(a.GetInteger("State"), row.state);
        }
        if (row.trigger) {
            // A trigger reads as true until the controller uses it up, so this check has to come
            // before any frame is run.
            EXPECT_TRUE(a.GetBool(row.trigger)) << row.trigger;
        }
        // Only the listed effects are required. Others may be playing too, and an empty list
        // checks nothing.
        for (Vfx v : row.playing)
            EXPECT_TRUE(Playing(s, v)) << VfxName(v);
        if (row.layer) {
            EXPECT_EQ(a.GetInteger(row.layer), row.layerValue) << row.layer;
        }
        // Kept as the last check because Drawn runs a frame, after which triggers and timed layers
        // may have changed.
        if (row.pose) {
            EXPECT_TRUE(Drawn(s).ends_with(row.pose)) << track->DrawnSprite(s.Id);
        }
        Drop();
    }
}

TEST_F(EffectsTest, FlashesHaveTheirColoursAndAReceivedHitStunsTheHomeJammerForOneTickOnly) {
    Build();
    // Both skaters start from 5 ticks, so the two rules can be told apart: the hit cuts the home
    // jammer down to 1 and lengthens the blocker's stun by 2, to 7.
    J().RemainingStunnedTicks = 5;
    B().RemainingStunnedTicks = 5;
    Effects::BounceOrStunEffect(J());
    Effects::BounceOrStunEffect(B());
    EXPECT_EQ(J().RemainingStunnedTicks, 1);
    EXPECT_EQ(B().RemainingStunnedTicks, 7);
    // No frame has run since the hit, so the flash has not had time to fade.
    EXPECT_GT(H(J()).hitIntensity(), 0.9f);
    EXPECT_GT(H(J()).hitColor().g, H(J()).hitColor().b) << "a received hit flashes yellow";

    const struct {
        Fx fx;
        float r, g, b;
    } flashes[] = {{Fx::FlashCharacter, 1, 0.25f, 0.2f},
                   {Fx::FlashGreenCharacter, 0.3f, 1, 0.35f},
                   {Fx::FailedAction, 0.3f, 0.5f, 1},
                   {Fx::EnterTrackState, 1, 1, 1}};
    for (const auto& f : flashes) {
        SCOPED_TRACE(ToString(f.fx));
        // Goes straight to the figures and past the simulation, so only the look changes. The same
        // blocker takes all four flashes in turn, which also shows that a new flash replaces the
        // colour of the last.
        effects->Effect(f.fx, B(2).Id, 0, false);
        EXPECT_NEAR(H(B(2)).hitColor().r, f.r, 1e-3f);
        EXPECT_NEAR(H(B(2)).hitColor().g, f.g, 1e-3f);
        EXPECT_NEAR(H(B(2)).hitColor().b, f.b, 1e-3f);
    }
    // A flash asked for later (the computer coach's second and third green flashes) waits.
    effects->Effect(Fx::FlashCharacter, B(3).Id, 0.5f, false);
    // This blocker has not been hit or flashed before, so any intensity here would come from the
    // delayed flash starting too soon.
    EXPECT_EQ(H(B(3)).hitIntensity(), 0);
    // Just past the half second asked for: late enough for the flash to have begun, early enough
    // for it not to have faded out.
    RunSeconds(0.55);
    EXPECT_GT(H(B(3)).hitIntensity(), 0);
}

TEST_F(EffectsTest, TheStateAlreadyShownChangesNothingAndLayersGoBackAfterAFifthOfASecond) {
    Build();
    Effects::GoSkatingOrSideSkating(J());
    const FigureRig& rig = *effects->Rig(J().Id);
    // The trail gains lines as the figure's animation is changed, so an unchanged count shows that
    // the repeated requests below were ignored.
    const int lines = rig.TrailLines;
    const float speed = A(J()).GetFloat("animSpeed");
    Effects::GoSkatingOrSideSkating(J());
    // The direct request counts as a repeat because the jammer's call above has already left her
    // side-skating.
    effects->Effect(Fx::SideSkate, J().Id, 0, false);
    EXPECT_EQ(rig.TrailLines, lines);
    EXPECT_EQ(A(J()).GetFloat("animSpeed"), speed);

    // Three layers are set at nearly the same moment: the jump on the full body, the twist added
    // to the upper body, and the wall's arms on another skater.
    Effects::Jump(J(), true);
    effects->Effect(Fx::TwistLeft, J().Id, 0, false);
    effects->Effect(Fx::WallEffect, B().Id, 0, false);
    RunSeconds(0.1);
    EXPECT_EQ(A(J()).GetInteger("StateFullBody"), 4);
    EXPECT_EQ(A(J()).GetInteger("StateUpperBodyAdditive"), 1);
    // Brings the total to 0.25 seconds, just past the fifth of a second after which the jump and
    // the twist return to 0.
    RunSeconds(0.15);
    EXPECT_EQ(A(J()).GetInteger("StateFullBody"), 0);
    EXPECT_EQ(A(J()).GetInteger("StateUpperBodyAdditive"), 0);
    EXPECT_EQ(A(B()).GetInteger("StateUpperBodyOverride"), 1) << "the wall's arms stay linked";
}

TEST_F(EffectsTest, TheBounceTakesSideSkatersEveryTickAndAStillSkaterOnceUntilSheLands) {
    Build();
    effects->Effect(Fx::SideSkate, J().Id, 0, false);
    // Starts at 1 so that blocker 0 is left standing still and can stand for the third kind of
    // skater.
    for (int k = 1; k < 4; ++k)
        effects->Effect(Fx::Skate, B(k).Id, 0, false);
    auto lines = [this](const SlidingEntity& s) { return effects->Rig(s.Id)->TrailLines; };
    // Counts are compared as differences, because setting up the skating states has already added
    // lines.
    const int jammer = lines(J()), still = lines(B(0)), skating = lines(B(1));
    effects->Bounce();
    // The second bounce comes 0.3 seconds after the first, while the still skater is in the air.
    // The checks follow 0.9 seconds after the first, when she has not yet landed.
    RunSeconds(0.3);
    effects->Bounce();
    RunSeconds(0.6);
    EXPECT_EQ(lines(J()) - jammer, 2) << "side-skating: a bounce every tick";
    EXPECT_EQ(lines(B(0)) - still, 1) << "standing: one bounce, not another while it lasts";
    EXPECT_EQ(lines(B(1)) - skating, 0) << "skating: none";
    EXPECT_EQ(effects->Rig(B(0).Id)->LastTrail, "  -> Trigger Bouncing");
    EXPECT_TRUE(effects->Rig(B(0).Id)->Bouncing);
    // Long enough for the bounce to finish, after which the flag is clear and she could bounce
    // again.
    RunSeconds(2);
    EXPECT_FALSE(effects->Rig(B(0).Id)->Bouncing);
}

TEST_F(EffectsTest, TheResetKeepsTheSpeedTrailsUnlessAskedAndLetsOneShotsFinish) {
    Build();
    Effects::JammerSpeeding(J(), 30);
    effects->Effect(Fx::StillStunned, J().Id, 0, false);
    effects->Effect(Fx::BounceOrStunEffect, J().Id, 0, false); // a one-shot burst
    // Set by hand, so that the NONE found below can only come from the reset.
    J().SideFlyState = Jammer::SideJumpingState::EXTERNAL;
    Effects::JammerGuard(J()); // the reset without speed: trails stay, the side jump ends
    EXPECT_TRUE(Emitting(J(), Vfx::SpeedL));
    EXPECT_TRUE(Emitting(J(), Vfx::SpeedR));
    EXPECT_EQ(J().SideFlyState, Jammer::SideJumpingState::NONE);
    EXPECT_TRUE(Playing(J(), Vfx::HitsReceived));
    EXPECT_FALSE(A(J()).GetBool("HitReceived")) << "every trigger is reset";
    // Either side will do, since the test does not choose the jammer's lane. The guard's own
    // trigger survives because it is set after the reset has cleared the others.
    EXPECT_TRUE(A(J()).GetBool("Guard_LEFT") || A(J()).GetBool("Guard_RIGHT"));
    EXPECT_TRUE(Emitting(J(), Vfx::Stun)) << "the stars go two seconds later";
    // Just beyond the two seconds the stars are given.
    RunSeconds(2.1);
    EXPECT_FALSE(Emitting(J(), Vfx::Stun));

    Effects::Exhausted(J()); // the reset with speed
    // Exhaustion stops the trails at once, with no wait, unlike the stars above.
    EXPECT_FALSE(Emitting(J(), Vfx::SpeedL));
    EXPECT_FALSE(Emitting(J(), Vfx::SpeedR));
}

TEST_F(EffectsTest, APausedJamStopsTheEmittingEffectsAndTheRestoreReplaysOnlyThose) {
    Build();
    Effects::JammerSpeeding(J(), 30);
    Effects::BlockerStunEffect(B(), 30, false);
    Effects::GoSkatingOrSideSkating(J());
    // Kept to compare after the restore, because the pause puts State at 0.
    const int shown = A(J()).GetInteger("State");
    // The bout was built but not stepped, so the jam is put into its running state by hand before
    // it is paused.
    mm->Jam.State = JamStateAtTick::JamState::RUNNING_NORMAL;
    mm->Jam.PauseState();
    EXPECT_FALSE(Emitting(J(), Vfx::SpeedL));
    EXPECT_FALSE(Emitting(B(), Vfx::Stun));
    // The jammer's two speed trails and the blocker's stars: the effects that were emitting, and
    // the ones the restore has to bring back.
    EXPECT_EQ(effects->PausedEffects(), 3);
    EXPECT_EQ(A(J()).GetInteger("State"), 0);
    // Time goes by during the pause, so the restore has to work from what was remembered and not
    // merely from the last frame.
    RunSeconds(1);
    mm->Jam.RestoreState();
    EXPECT_TRUE(Emitting(J(), Vfx::SpeedL));
    EXPECT_TRUE(Emitting(J(), Vfx::SpeedR));
    EXPECT_TRUE(Emitting(B(), Vfx::Stun));
    // This blocker had no stars before the pause, so a restore that started effects on all figures
    // would be caught here.
    EXPECT_FALSE(Emitting(B(2), Vfx::Stun));
    EXPECT_EQ(effects->PausedEffects(), 0);
    EXPECT_EQ(A(J()).GetInteger("State"), shown);
}

// Pulses at these times (seconds): the glow ends off and its width is the one it had.
TEST_F(EffectsTest, GlowPulsesEndWithTheGlowOffAndItsOwnWidthHoweverTheyOverlap) {
    const std::vector<std::vector<double>> cases = {{0}, {0, 0.5}, {0, 0.2, 0.9}, {0, 1.5}};
    for (const auto& times : cases) {
        SCOPED_TRACE(::testing::PrintToString(times));
        Build();
        // A width set by hand, so that getting it back cannot be mistaken for a default.
        H(B()).glowWidth = 2.5f;
        double now = 0;
        for (double at : times) {
            // The times count from the start of the case, so the waits are the gaps between them:
            // 0, 0.2 and 0.9 become waits of 0, 0.2 and 0.7 seconds.
            RunSeconds(at - now);
            now = at;
            effects->Highlight(B().Id);
            EXPECT_EQ(H(B()).glowAmount, 1);
            EXPECT_TRUE(H(B()).isTargetEffectRunning());
        }
        RunSeconds(0.5);
        // This narrowing is what makes overlap risky. A second pulse that took the narrowed width
        // for the skater's own would end below 2.5.
        EXPECT_LT(H(B()).glowWidth, 2.5f) << "the width narrows while the pulse runs";
        RunSeconds(1.2);
        EXPECT_EQ(H(B()).glowAmount, 0);
        EXPECT_FLOAT_EQ(H(B()).glowWidth, 2.5f);
        // Back at -1, no width is held over, so the next pulse will take the skater's own width
        // afresh.
        EXPECT_EQ(effects->Rig(B().Id)->HighlightOrig, -1);
        Drop();
    }
}

TEST_F(EffectsTest, ATeamOrderLightsTheHomeBlockersInTurnForLongEnoughToSee) {
    Build();
    // Lit by hand to show that the order puts out the jammer's glow before the blockers take their
    // turn.
    H(J()).glowAmount = 1;
    effects->Highlight(B(0).Id); // a pulse under way keeps its width through the order
    effects->FocusOnBlocker();
    EXPECT_EQ(H(J()).glowAmount, 0);
    RunSeconds(0.1);
    EXPECT_EQ(H(B(0)).glowAmount, 1);
    EXPECT_EQ(H(B(1)).glowAmount, 0) << "the next one a fifth of a second later";
    EXPECT_TRUE(Playing(B(0), Vfx::Highlight));
    // The blockers follow each other by 0.2 seconds, so the fourth lights at 0.6, and this check
    // comes at 0.7.
    RunSeconds(0.6);
    EXPECT_EQ(H(B(3)).glowAmount, 1);
    RunSeconds(1.5);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(H(B(k)).glowAmount, 0) << k;
        // The pulse under way on the first blocker and the order's own glow both touch the width.
        // A width left at zero would make later glows invisible.
        EXPECT_GT(H(B(k)).glowWidth, 0) << k;
    }
}

TEST_F(EffectsTest, TheAwayTeamWearsTheKitOfTheMatchPeriod) {
    const struct {
        int matchNumber;
        const char* kit;
    } cases[] = {{1, "away_red"}, {2, "away_green"}, {3, "away_blue"}, {4, "away_red"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matchNumber);
        Build(c.matchNumber);
        // The fourth match is back in red, so the kits repeat after three matches.
        EXPECT_EQ(std::string(track->Kits().AwayPictures()), c.kit);
        EXPECT_TRUE(Drawn(*mm->Away.TheJammer).starts_with(std::string("match/") + c.kit + "_jammer_"));
        EXPECT_TRUE(Drawn(J()).starts_with("match/home_jammer_"));
        Drop();
    }
    // A period outside 1..3 keeps the kit and colour already set, and still colours the sprites.
    PlayerBakeManager bake;
    // A manager on its own, with no track or bout. Green is set first so that there is something
    // to keep.
    bake.SetAwayTeamColor(2);
    const Engine::Color green = bake.AwayTeamColor;
    // Period 4 is out of range here although match 4 above wears red, so a match number has to be
    // turned into a period before it reaches this call.
    for (int period : {0, -1, 4}) {
        // A new sprite for each period, so its colour can only come from the call being tested.
        auto* band = Engine::GameObject::Create("Band")->AddComponent<Engine::SpriteRenderer>();
        bake.AwayColorsToChange = {band};
        bake.SetAwayTeamColor(period);
        EXPECT_EQ(bake.AwayKit, PlayerBakeManager::Kit::Green);
        EXPECT_EQ(bake.AwayTeamColor.g, green.g);
        EXPECT_EQ(band->color.g, green.g);
    }
}

TEST_F(EffectsTest, TheSpawnerMakesItsEffectOnceAndReplaysThatOne) {
    // No bout is needed: the spawner works on any object it is attached to.
    Engine::GameObject* figure = Engine::GameObject::Create("Figure");
    auto* spawner = figure->AddComponent<SkaterVFXsController>();
    ParticleTemplate sparks{"Sparks", {1, 0.8f, 0.2f, 1}, false, 0.3f, 0.4f};
    ParticleTemplate smoke{"Smoke", {0.5f, 0.5f, 0.5f, 1}, true, 1, 1};
    spawner->PlayParticles(sparks);
    ASSERT_TRUE(spawner->obj);
    const Engine::ObjectId first = spawner->obj->InstanceId();
    // The sparks are over within this second, so the spawner is idle when it is asked again.
    RunSeconds(1);
    EXPECT_FALSE(spawner->obj->isPlaying());
    spawner->PlayParticles(smoke);
    EXPECT_EQ(spawner->obj->InstanceId(), first);
    EXPECT_TRUE(spawner->obj->isPlaying());
    // The object keeps the name of the first template even while it plays the second, so the name
    // does not tell which effect is showing.
    EXPECT_EQ(spawner->obj->gameObject().name(), "Sparks");
    EXPECT_EQ(figure->ChildCount(), 1);
}

TEST_F(EffectsTest, WithoutItsControllerTheFiguresShowTheSimulationsPoses) {
    (void)SimTest::TheContent(); // the league is read from the real data first
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "skatefable-no-animator";
    std::filesystem::create_directories(empty);
    // Must come before Build, since the track looks for the animator's settings while it is being
    // set up.
    Engine::Files::SetDataFolder(empty);
    Build();
    EXPECT_TRUE(LoggedError("config/match_skater_animator.json"));
    // With no controller the helper A cannot be used in this test, so the checks go by effects and
    // pictures.
    EXPECT_EQ(effects->Rig(J().Id)->CharacterAnimator.Get(), nullptr);
    Effects::Exhausted(J());
    EXPECT_TRUE(Drawn(J()).ends_with("_tired"));
    Effects::BounceOrStunEffect(B()); // still flashes and bursts
    EXPECT_TRUE(Playing(B(), Vfx::HitsReceived));
    EXPECT_TRUE(Drawn(B()).ends_with("_stunned"));
    std::filesystem::remove_all(empty);
}

// Every effect of a whole bout shown on the track (the frames, tweens and controllers running
// between the simulation's steps) leaves the bout as it is without them.
TEST_F(EffectsTest, ABoutWithItsEffectsShownGivesTheSameEventLogAsTheBoutAlone) {
    MatchSetup setup = SimTest::BoutSetup(23);
    setup.Params.JamFiveSecs = true;
    EventLog alone;
    {
        // The block ends the first bout before the second is built, while its log stays for the
        // comparison.
        MatchManager plain(setup, alone);
        alone.Attach(plain);
        ASSERT_TRUE(SimTest::PlayBout(plain));
    }
    // Built by hand because Build makes its own setup, and both bouts here must start from the
    // very same one.
    mm = std::make_unique<MatchManager>(setup, out);
    out.Attach(*mm);
    track = Engine::GameObject::Create("Track")->AddComponent<TrackView>();
    track->Bind(*mm);
    effects = AnimatorAndEffectsManager::I();
    BoutDriver driver(*mm);
    bool ended = false;
    // A cap of 72,000 steps, so a bout that does not end fails the test instead of hanging it.
    for (long f = 0; f < 60L * 60 * 20 && !ended; ++f) {
        driver.Step();
        ended = driver.Finished();
        // Skipped once the driver has finished, so that the shown bout does not log an extra step.
        if (!ended) mm->Step(MatchManager::kReferenceFrame);
        // Runs the tweens, timers and controllers between steps, where an effect that reached back
        // into the simulation would change its course.
        loop.RunFrame();
    }
    ASSERT_TRUE(ended);
    // Two equal logs would prove little if nothing had been shown, so the hits, the stuns and the
    // jammer's animation are checked first.
    EXPECT_GT(out.Count(Fx::Hitting), 0);
    EXPECT_GT(out.Count(Fx::BounceOrStunEffect), 0);
    EXPECT_GT(effects->Rig(J().Id)->TrailLines, 10) << "the figures were animated";
    // The full list comes before the hash because a difference in it shows which events parted.
    EXPECT_EQ(out.Events(), alone.Events());
    EXPECT_EQ(out.Hash(), alone.Hash());
}

} // namespace
