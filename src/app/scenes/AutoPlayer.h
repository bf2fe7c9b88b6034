// The built-in player of `skatefable --autoplay`. It plays the main road of a run through the
// input, as a player would: from the title a new game, the first scene, the house (where the game
// saves; the story's quest-completed panel and new-quest banner are closed on the way), back to the title
// through the settings, continue the save, and quit through the settings. Each step waits for what the screen
// shows, clicks what a player would click (only what the pointer would really hit), and checks that the game
// answered; a click the game did not take is tried again. A step that does not happen in time ends the run as
// failed.
//
// The layers above the shell extend the road through the shell's hooks (app/Hooks.h): the steps they add
// are played after the game first reaches the house, in the order added, and each scene a layer owns gets a
// player that acts while a step's own action finds nothing to click there (a staged talk, a match day).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/input/InputScript.h"

namespace SF {

class AutoPlayer;

// A step of the road: done once `reached` holds (a step a layer adds should keep holding once its
// thing happened, so that the order in which the story brings them does not matter). `act` is tried
// while it is not reached, and says whether it found something to do; empty or false: the active
// scene's player acts, if a layer gave one.
struct AutoPlayStep {
    std::string name;
    std::function<bool()> reached;
    std::function<bool()> act;
    // Its time limit in seconds; 0: AutoPlayer::kStepTimeoutSeconds (a match day takes minutes).
    double timeoutSeconds = 0;
};

// What a layer's scene player is given: the auto-player, to click through.
using AutoPlayScene = std::function<void(AutoPlayer& player)>;

class AutoPlayer {
  public:
    // Steps that take longer than this (game time) fail the run.
    static constexpr double kStepTimeoutSeconds = 60;
    // A click the game did not answer is tried again after this long.
    static constexpr double kRetrySeconds = 1.5;

    // `say` gets one line per step done (and the failure).
    AutoPlayer(Engine::InputScriptPlayer& input, std::function<void(const std::string&)> say);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Looks at the screen and acts; once per frame (it adds itself to the frame loop).
    void Tick();

    // A held player neither looks nor acts, and its step's time limit waits too.
    void Hold(bool held) { held_ = held; }

    bool Finished() const { return finished_; }
    bool Succeeded() const { return finished_ && failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::vector<std::string>& StepsDone() const { return done_; }
    // The run began by continuing a save it found at the title.
    bool Continuing() const { return continuing_; }

    // The named object is on screen, enabled, and the pointer at its place would hit it.
    static bool Clickable(const std::string& objectName);

    // Clicks the named object as the pointer would.
    void Click(const std::string& objectName);
    // Clicks the first clickable of `names`; false when none is.
    bool ClickFirst(std::initializer_list<const char*> names);
    // The input the clicks go through, for a scene player that presses keys or pad buttons.
    Engine::InputScriptPlayer& Input() { return input_; }

    // One of `offered` ways (0 when none), from the player's own stream: seeded by the master seed
    // (--seed) but apart from the game's streams, so that its choices never shift the game's draws.
    int Choose(int offered);
    // A line of the run's log, with the game time in seconds.
    void Say(const std::string& what);

  private:
    using Step = AutoPlayStep;
    void Finish(std::string failure);
    // Opens the settings by their key (as a player would where no button shows); false when they are
    // already showing or the scene has none.
    bool PressSettingsKey();
    // The active scene's player from the hooks, if any; true when there was one.
    bool PlayScene();

    Engine::InputScriptPlayer& input_;
    std::function<void(const std::string&)> say_;
    std::vector<Step> steps_;
    // The road of a run that finds a save at the title: continue it, play the ending, quit.
    std::vector<Step> continueRoad_;
    bool continuing_ = false;
    size_t at_ = 0;
    double stepStarted_ = -1;
    double lastAct_ = -1e9;
    bool finished_ = false;
    bool held_ = false;
    std::string failure_;
    std::vector<std::string> done_;
    Engine::Rng choices_;
    int pass_ = -1;
};

} // namespace SF
