// Episode staging: a quest's world tasks played in the house. The quest's logic names the cast
// (ACTOR_1 .. ACTOR_6), where each of them and Vido stand when the episode starts
// (LOCATION_ACTOR_n_SETUP, LOCATION_VIDO_SETUP) and where each walks (LOCATION_ACTOR_n_TARGET).
// This is the story's HouseStaging in the house scene.
//
//   SetupEpisode     everyone placed (the cast where the quest says, the others in their rooms),
//                    the quest title on the black cover, then Vido steps out of his room and the
//                    quest starts
//   MoveCharacters   the cast walks to its targets; the first call that finds nobody on the way
//                    tells the story director the movements ended
//
// Names and places come from scripts: an unknown character or place is logged and skipped, so a
// broken line of a quest never stops the game.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "framework/core/Setuppable.h"
#include "story/Hooks.h"

namespace SF {

class CharacterManager;

class SlapstickManager final : public HouseStaging {
  public:
    static SlapstickManager* I() { return instance_.Get(); }

    std::function<void()> callbackAtMovemensEnded;                // kept from the design; nothing uses it
    std::vector<Engine::Ref<CharacterManager>> charactersInQuest; // the last set-up's cast, no repeats
    BW::Setuppable setup = BW::Setuppable::NewInstance();
    std::set<std::string> whoIsMoving; // object names of the cast still on their way

    // ---- HouseStaging
    void SetupEpisode(bool delayText) override;
    void MoveCharacters() override;
    void SetVidoInteractable(bool interactable) override;
    void PlaceVido(WorldLocationName location) override;

    void SetQuestCharactersAtLocation();
    // Places one cast member; answers the text of where it stands ("" for none).
    std::string AddToQuestAndSetAtLocation(const std::string& actorName, const std::string& specialLocation);
    void MoveCharacter(const std::string& actorName, const std::string& specialLocation);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void AfterCoverMessage();

    static inline Engine::Ref<SlapstickManager> instance_;
    bool duplicate_ = false;
};

} // namespace SF
