/*
 * Prepares a conversation before its stage exists and offers the service that does so.
 * StageDialogue finds the dialogue by title, runs it once silently so that the script can fill the
 * cast variables, then switches CMD for the real run. The result reaches the stage through these
 * shared story variables, so the order of the three calls matters.
 */
#include "world/theatre/TheatreDialogue.h"

#include <fmt/format.h>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoqVar.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "world/theatre/TheatreScene.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

void TheatreDialogue::Setup() {
    // The loop does not stop at a match, so a later dialogue with the same title replaces an
    // earlier one.
    theDialogue = nullptr;
    for (const auto& loaded : KX::Loquent::FileManager::LoadedDialogues())
        if (loaded && loaded->title() == dialogueTitle) theDialogue = loaded;
    if (!theDialogue)
        Engine::Log::Error(fmt::format(
            "TheatreDialogue: no loaded dialogue is titled \"{}\"; nothing to stage", dialogueTitle));
}

void TheatreDialogue::DialogueSetup() {
    // Emptied before the pre-run, so that a slot this script leaves alone does not keep a
    // character of the previous conversation.
    for (const auto* cast : {&LoqVar::THEATRE_ACTOR_1, &LoqVar::THEATRE_ACTOR_2, &LoqVar::THEATRE_ACTOR_3,
                             &LoqVar::THEATRE_ACTOR_4, &LoqVar::THEATRE_ACTOR_5, &LoqVar::THEATRE_ACTOR_6})
        cast->Set("");
    LoqVar::CMD.Set("THEATRE_SETUP");
    RunDialogue();
}

void TheatreDialogue::RunDialogue() {
    node = nullptr;
    if (!theDialogue) return;
    KX::Loquent::DialogueRunner walk(theDialogue);
    int steps = 0;
    // The runner is local and follows output 0 at every node; the staged run makes its own and
    // starts afresh.
    for (const KX::Loquent::DialogueNode* n = walk.Start(); n; n = walk.Next(0)) {
        node = n;
        if (++steps >= kMaxPreRunSteps) {
            Engine::Log::Error(
                fmt::format("TheatreDialogue \"{}\": the set-up run took {} steps without ending; "
                            "stopped there (does output 0 loop?)",
                            dialogueTitle, steps));
            break;
        }
    }
}

void TheatreDialogue::Talk() {
    LoqVar::CMD.Set("TALK");
}

// An unknown title still returns an episode, with no dialogue in it; the pre-run is then skipped.
std::shared_ptr<TheatreEpisode> TheatreStagingService::StageDialogue(const std::string& dialogueTitle) {
    auto episode = std::make_shared<TheatreDialogue>(dialogueTitle);
    episode->Setup();
    episode->DialogueSetup();
    episode->Talk();
    return episode;
}

void TheatreStagingService::RedoSetup() {
    if (TheatreSceneManager* stage = TheatreSceneManager::I()) stage->RedoSetup();
}

TheatreStaging::TeamStage TheatreStagingService::CurrentTeamStage() const {
    const TheatreSceneManager* stage = TheatreSceneManager::I();
    return stage ? stage->CurrentTeamStage() : TeamStage::NONE;
}

TheatreStaging& EnsureTheatreStaging() {
    // An existing service is returned as it is, so repeated calls make no second object.
    if (TheatreStaging* staging = TheatreStaging::I()) return *staging;
    Engine::GameObject* o = Engine::GameObject::Create("TheatreStaging");
    Engine::GameObject::DontDestroyOnLoad(o);
    return *o->AddComponent<TheatreStagingService>();
}

} // namespace SF
