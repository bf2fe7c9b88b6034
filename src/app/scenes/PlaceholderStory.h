// Stands in for the story director and the coach score when no story layer registers them, so
// that a run can go from the title to its first scenes, save and continue. A new game starts the
// first phase at its first task; a restored game keeps what the save put back. A director that
// registers first takes their place.
#pragma once

#include <optional>
#include <vector>

#include "app/Hooks.h"

namespace SF {

class PlaceholderDirector : public DramaturgServices {
  public:
    void DoSetup() override;
    std::optional<QuestFacts> CurrentQuestFacts() const override;
    std::vector<PersistableInventoryObject*> SavedInventoryObjects() override { return {}; }
    std::vector<PersistableNPC*> SavedNPCs() override { return {}; }
    std::vector<PersistableTeam*> SavedTeams() override { return {}; }
    std::optional<CompletedQuestFacts> LatestCompletedQuestFacts() const override { return std::nullopt; }

    // The story moved on by the placeholder scenes: the next task of the current phase.
    void NextTask();

  private:
    bool started_ = false;
};

class PlaceholderOutcome : public StoryOutcomeServices {
  public:
    int GetLevelNormalized_0_6() const override;
    std::string GetLabelForNormLevel(int level) const override;
    void CreateOpportunity(OpportuniyHitEvent kind, int power) override;
};

// Makes the persistent placeholder director and score keeper unless a director is registered.
void UsePlaceholderStory();

} // namespace SF
