// A tiny match for rule tests: two teams built in code (the home skaters with story characters),
// a recording presentation, scripted dice on demand, and helpers that park every figure far
// from the action and then place the few a case needs by cell.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "match/sim/EventLog.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Pack.h"
#include "match/sim/TeamData.h"

namespace SimTest {

using namespace SF;

inline TeamData MakeTeam(const std::string& id, bool characters) {
    TeamData t;
    t.AssetName_ = id;
    t.TeamID = id;
    t.Name = id;
    t.BrawlingMoodFrequency = 30;
    const char* roles[] = {"J", "P", "1", "2", "3"};
    for (int i = 0; i < 5; ++i) {
        SkaterConfig s;
        s.Name = id + "_" + roles[i];
        s.Nickname = s.Name;
        s.Role = static_cast<SkaterConfig::Position>(i);
        if (characters) s.CharacterID = s.ShortName = s.Nick = s.Name;
        t.Skaters.push_back(s);
    }
    return t;
}

// An idea as the rule sets make them: a hit on `victim` at her cell, or (no victim) a move onto
// the performer's own cell.
inline AIT::Idea MakeIdea(SlidingEntity& by, SlidingEntity* victim, bool forced = false) {
    AIT::Idea i;
    i.Theme = victim ? "hit" : "move";
    i.Performer = &by;
    i.Action = victim ? AIT::SuccessAction::HIT_TO_BOUNCE : AIT::SuccessAction::TRANSFER;
    const RS at = victim ? victim->CurrentPosition : by.CurrentPosition;
    i.Row = at.Row;
    i.Slot = at.Slot;
    i.EnergyCost = victim ? 4 : 0;
    i.Difficulty = BW::TT::FinNum::Two;
    i.Victim = victim;
    i.HackedSuccess = forced;
    return i;
}

// The event log with a trace, and the development lines kept apart.
class Recorder : public EventLog {
  public:
    Recorder() : EventLog(true) {}
    std::vector<std::string> debug;
    void Debug(std::string_view theme, std::string_view sender, std::string_view text) override {
        debug.push_back(std::string(theme) + "|" + std::string(sender) + "|" + std::string(text));
    }
    int Lines(std::string_view needle) const {
        int n = 0;
        for (const std::string& l : Trace())
            n += l.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
};

class SimFixture : public ::testing::Test {
  protected:
    TeamData home = MakeTeam("HOME", true);
    TeamData away = MakeTeam("AWAY", false);
    MatchSetup setup;
    Recorder out;
    std::unique_ptr<MatchManager> mm;
    ScriptedDice rolls, shuffles;

    SimFixture() {
        Engine::Log::SetEchoLevel(Engine::LogType::Error);
        setup.MasterSeed = 7;
        setup.HomeTeam = &home;
        setup.AwayTeam = &away;
        setup.MatchNumber = 3;
    }

    // A match whose jam runs (RUNNING_NORMAL, tick 20 unless told), every figure parked.
    MatchManager& Make(bool scripted = false, int tick = 20) {
        mm = std::make_unique<MatchManager>(setup, out);
        out.Attach(*mm);
        if (scripted) {
            mm->Streams.Rolls = &rolls;
            mm->Streams.Shuffles = &shuffles;
        }
        mm->State = MatchManager::MatchState::RUNNING_DELEGATE_TO_JAM;
        mm->Jam.State = JamStateAtTick::JamState::RUNNING_NORMAL;
        mm->Jam.TICK_NUMBER = tick;
        mm->Home.AIState = Team::TeamAIState::TACTIC_RUNNING_PLAYER;
        mm->Away.AIState = Team::TeamAIState::TACTIC_RUNNING_AI;
        Park();
        return *mm;
    }

    Jammer& HJ() { return *mm->Home.TheJammer; }
    Jammer& AJ() { return *mm->Away.TheJammer; }
    Blocker& HB(int role) { return *mm->Home.Blockers[static_cast<std::size_t>(role)]; }
    Blocker& AB(int role) { return *mm->Away.Blockers[static_cast<std::size_t>(role)]; }

    // Every skater far apart around rows 30..48 (slot 3), out of one another's sight.
    void Park() {
        int row = 30;
        for (SlidingEntity* s : mm->AllTeamInPlay()) {
            Place(*s, row, 3);
            row += 2;
        }
    }
    void Place(SlidingEntity& s, int row, int slot) {
        s.CurrentPosition = {row, slot};
        mm->Jam.OccupySlot(row, slot, &s);
    }
    // Takes a skater off the grid altogether (no claim, far from everyone's view).
    void Remove(SlidingEntity& s) {
        std::erase_if(mm->Jam.occupiedSlots, [&](const AIT::InhabitedCell& c) { return c.Inhabitant == &s; });
        s.CurrentPosition = {70 + s.Id, 1};
    }
    void Look(SlidingEntity& s) { s.ComputeStateAroundMe(); }
    // Runs the simulation's scheduler until the staggered performances and moves are done.
    void Settle(double seconds = 1.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            mm->Timers().Update(clock);
            clock.Advance(MatchManager::kReferenceFrame);
        }
    }
    Engine::Clock clock;
};

} // namespace SimTest
