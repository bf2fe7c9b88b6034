// A conversation the story director stages (TheatreDialogue), and the persistent theatre service
// that makes one for each theatre task (TheatreStagingService, the story's TheatreStaging).
//
//   TheatreDialogue  finds the staged dialogue by title and pre-runs it once with CMD
//                    "THEATRE_SETUP", so that its script names the cast and the stage; then CMD
//                    is "TALK" for the staged run. The pre-run stages nothing and runs no bus.
//   TheatreStagingService  StageDialogue (Setup, DialogueSetup, Talk), RedoSetup of the scene's
//                    stage, and the current team stage for the characters' pictures
//
// The service lives for the whole run on a persistent object: a conversation is made in the
// house, before the theatre scene exists. EnsureTheatreStaging makes it once.
#pragma once

#include <memory>
#include <string>

#include "story/Hooks.h"

namespace KX::Loquent {
class Dialogue;
class DialogueNode;
} // namespace KX::Loquent

namespace SF {

class TheatreDialogue final : public TheatreEpisode {
  public:
    // The values the game writes into CMD, by their names.
    enum class TheatreFlowRequest { THEATRE_SETUP = 0, TALK = 1 };
    // A pre-run stops after this many steps: a script that loops on output 0 must not hang the game.
    static constexpr int kMaxPreRunSteps = 10000;

    // DialogueTitle and TheDialogue, read through the accessors of the same names.
    std::string dialogueTitle;                       // QUEST_DIALOGUE, copied by the director
    const KX::Loquent::DialogueNode* node = nullptr; // where the pre-run's last step stopped
    std::shared_ptr<const KX::Loquent::Dialogue> theDialogue;

    explicit TheatreDialogue(std::string title) : dialogueTitle(std::move(title)) {}

    const std::string& DialogueTitle() const override { return dialogueTitle; }
    std::shared_ptr<const KX::Loquent::Dialogue> TheDialogue() const override { return theDialogue; }

    // The last loaded dialogue whose title is dialogueTitle exactly; none leaves it unset.
    void Setup();
    // THEATRE_ACTOR_1..6 emptied, CMD "THEATRE_SETUP", then the pre-run.
    void DialogueSetup();
    void RunDialogue();
    void Talk();
};

class TheatreStagingService final : public TheatreStaging {
  public:
    std::shared_ptr<TheatreEpisode> StageDialogue(const std::string& dialogueTitle) override;
    void RedoSetup() override;
    TeamStage CurrentTeamStage() const override;
};

// The run's theatre service, made on a persistent object when there is none.
TheatreStaging& EnsureTheatreStaging();

} // namespace SF
