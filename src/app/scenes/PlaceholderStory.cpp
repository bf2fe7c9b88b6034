/*
 * Keeps a minimal story in two dialogue variables, the phase and the task number.
 * UsePlaceholderStory makes the objects, DoSetup then seeds the variables or leaves restored ones
 * alone, and NextTask advances the number that CurrentQuestFacts reports as the priority.
 */
#include "app/scenes/PlaceholderStory.h"

#include <algorithm>

#include "dialogue/LoqVar.h"
#include "engine/GameObject.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

void PlaceholderDirector::DoSetup() {
    started_ = true;
    if (RestoringPersistence) {
        // Used up here, so a later setup without a restore starts again at task 1.
        RestoringPersistence = false; // the save put the story back as it was
        return;
    }
    LoqVar::STORY_PHASE.Set(
        std::string(DramaturgTypes::StoryPhaseName(DramaturgTypes::StoryPhasePush::START)));
    LoqVar::TASK_ID.Set(1);
}

std::optional<DramaturgServices::QuestFacts> PlaceholderDirector::CurrentQuestFacts() const {
    if (!started_) return std::nullopt;
    QuestFacts quest;
    quest.Priority = static_cast<float>(LoqVar::TASK_ID.Get());
    return quest;
}

void PlaceholderDirector::NextTask() {
    LoqVar::TASK_ID.Set(LoqVar::TASK_ID.Get() + 1);
}

// Integer division rounds down: 3 hits of 4 opportunities give 18 / 4 = 4. With no opportunities
// the answer is the middle level, which also avoids dividing by zero.
int PlaceholderOutcome::GetLevelNormalized_0_6() const {
    const int opportunities = Opportunities();
    if (opportunities <= 0) return 3;
    return std::clamp(Hits() * 6 / opportunities, 0, 6);
}

std::string PlaceholderOutcome::GetLabelForNormLevel(int level) const {
    return level >= 0 && level <= 6 ? std::to_string(level) : std::string();
}

void PlaceholderOutcome::CreateOpportunity(OpportuniyHitEvent kind, int power) {
    OpportunitiesByType[kind] += power;
}

void UsePlaceholderStory() {
    // A registered director ends this before the score keeper is considered.
    if (DramaturgServices::I()) return;
    Engine::GameObject* director = Engine::GameObject::Create("Dramaturg");
    Engine::GameObject::DontDestroyOnLoad(director);
    director->AddComponent<PlaceholderDirector>();
    if (!StoryOutcomeServices::I()) {
        Engine::GameObject* outcome = Engine::GameObject::Create("StoryOutcomeManager");
        Engine::GameObject::DontDestroyOnLoad(outcome);
        outcome->AddComponent<PlaceholderOutcome>();
    }
}

} // namespace SF
