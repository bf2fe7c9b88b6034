// The built-in player of `skatefable --autoplay`. It plays the main road of a run through the
// input, as a player would: from the title a new game, the first scene, the house (where the game
// saves; the story's quest-completed panel and new-quest banner are closed on the way), back to the title
// through the settings, continue the save, and quit through the settings. Each step waits for what the screen
// shows, clicks what a player would click (only what the pointer would really hit), and checks that the game
// answered; a click the game did not take is tried again. A step that does not happen in time ends the run as
// failed.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace SF {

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

    // The named object is on screen, enabled, and the pointer at its place would hit it.
    static bool Clickable(const std::string& objectName);

  private:
    struct Step {
        std::string name;
        std::function<bool()> reached;
        // What to try while the step is not reached; empty: wait.
        std::function<void()> act;
    };
    void Click(const std::string& objectName);
    // Clicks the first clickable of `names`; false when none is.
    bool ClickFirst(std::initializer_list<const char*> names);
    void Finish(std::string failure);

    Engine::InputScriptPlayer& input_;
    std::function<void(const std::string&)> say_;
    std::vector<Step> steps_;
    size_t at_ = 0;
    double stepStarted_ = -1;
    double lastAct_ = -1e9;
    bool finished_ = false;
    bool held_ = false;
    std::string failure_;
    std::vector<std::string> done_;
    int pass_ = -1;
};

} // namespace SF
