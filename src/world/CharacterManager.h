// One character of the house: the story's character (NPC) given a body. On top of the walk
// (CharacterMover) it sets itself up once the story is ready, is placed at a place without walking
// (an episode's set-up, a restored game), claims and frees standing spots, lights the room it
// stands in, writes where it is into the story variables, and says short lines in a speech
// balloon over its head.
//
// Balloon: idle -> delayed (0 to 0.5 s) -> typing, then DelayAfterBark -> idle. One line at a
// time: a line asked for while one shows is dropped, and the same line (its repeat key) is not
// shown again within RepeatBarkInterval. A reveal that cannot run (an empty line, a hidden
// balloon) still ends the line, so a character never stays "barking" for good.
//
// Drawing orders of the figure: 10, 25 on the street (Z = 0), 4 inside the lift.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/core/Setuppable.h"
#include "world/CharacterMover.h"

namespace SF {

class CharacterManager : public CharacterMover {
  public:
    static constexpr float kBarkDelayMax = 0.5f;
    static constexpr float kDebugEvery = 0.5f;

    bool Barking = false;
    bool BarkFollowingCharacter = false; // editor value; nothing reads it
    float lastDebugPrint = 0;
    std::string DebugMoveState;
    // Engine time -> repeat key of the lines accepted lately.
    std::multimap<float, std::string> pendingMessages;
    BW::Setuppable setup = BW::Setuppable::NewInstance();

    WorldLocationName GetCurrentLocation() const;
    // Places the character at once on a free spot there; nothing when the place has no spot.
    void SetAtLocation(WorldLocationName locName);
    // The same with a place's text; one that names no place is logged and nothing happens.
    void SetAtLocation(const std::string& loc, bool atSpecialCentre);
    // Back where the story last saw it (nothing when that is NONE), and its room lit.
    void RestoreAtLocation();
    void TurnLightOn();
    // Sends Vido to where this character stands.
    void GoHere();
    // A quest is running and the character is one of its actors.
    bool IsInQuest() const;
    void UpdateMoveState();

    void Bark(std::shared_ptr<QuestBark> bark) override;
    void DoBark(std::shared_ptr<QuestBark> bark);

    // ---- the mover's operations
    void SetCurrentLocation(WorldLocation& loc) override { SetCurrentLocation(loc, false); }
    void SetCurrentLocation(WorldLocation& startLoc, bool fixedSlots);
    Engine::GameObject* FixUsedSlots(WorldLocationName locName) override;

  protected:
    void Awake() override;
    void Update() override;
    // The first frame after the story is ready.
    virtual void SetUpOnce();

  private:
    void EndBark();
    void FitBalloon();
};

} // namespace SF
