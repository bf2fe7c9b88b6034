// The house scene's manager and its room buttons.
//
//   WorldManager             the characters, the room buttons, the lift's rider; its one-time set-up
//                            once the story is ready (name plates, coordinates, path costs, the feed's
//                            quest context, the story's callback for this scene, the story clock)
//   WorldLocationTransform   a room button: clicking it sends Vido there (after its first second);
//                            it hands the scene's standing-spot markers to its place
//   LiftDoors                the two lift doors of a room cover and where they stand shut
//   WorldDirector            the house's camera director: the scene's music and sound ids
//   ShrinkHouse              the house drawn smaller while Vido is not playable
//
// A room cover's parts are found by tag: first image the dark overlay, second the lit picture,
// third and fourth the lift's right and left doors, first text the name plate.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "framework/core/Setuppable.h"
#include "world/Director.h"
#include "world/WorldLocation.h"

namespace SF {

class CharacterManager;
class VidoInWorld;
class WorldLocationTransform;

class WorldManager : public Engine::Component {
  public:
    static WorldManager* I() { return instance_.Get(); }

    Engine::Ref<VidoInWorld> Vido;
    std::vector<Engine::Ref<CharacterManager>> Characters; // Vido too
    std::vector<Engine::Ref<WorldLocationTransform>> WorldLocationTransforms;
    // The id of the character riding the lift; empty when it is free.
    std::string HouseElevatorInUse;
    // Written with the name plates, in the game's language.
    Engine::Ref<Engine::WorldText> SettingsLabel, InventoryLabel;
    BW::Setuppable setup = BW::Setuppable::NewInstance();

    // The doors' locks recomputed from their owners (DoorManager.UpdateLocks), at every set-up of
    // the house and every episode. Empty until the doors are there: the locks stay as they are.
    static inline std::function<void()> UpdateLocks;

    // By the character's ID without regard to case; throws StoryError "No character <name>".
    CharacterManager& GetCharacterByName(const std::string& name) const;
    // The same, or null: for names that come from scripts, which must not stop the game.
    CharacterManager* FindCharacterByName(const std::string& name) const;
    // The cover of the first room button standing for the place, or null.
    Engine::GameObject* GetCoverFromLocation(const WorldLocation* worldLocation) const;
    WorldLocationTransform* GetButtonFor(WorldLocationName name) const;

    bool IsSetUp() const { return setup.IsSetupped(); }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void WorldSetup();
    void WriteNamePlates();

    static inline Engine::Ref<WorldManager> instance_;
    bool duplicate_ = false;
};

class WorldLocationTransform : public SpriteButton {
  public:
    static constexpr float kActiveAfter = 1.0f;

    WorldLocationName Here = WorldLocationName::NONE;
    // Standing spots 0..5 (0 is ReferencePlaceInWorld; the others may be missing).
    std::array<Engine::Ref<Engine::GameObject>, WorldLocation::kSpots> ReferencePlaces;
    Engine::Ref<Engine::GameObject> RoomCover;
    bool active = false;
    WorldLocation* location = nullptr;

    using SpriteButton::Launched;
    void Launched(const std::function<void()>& callback) override;
    // Tints the button by its place's lock (red, magenta, yellow; HIDDEN leaves it); for
    // development views.
    void UpdateDoorState();

    // The cover's tagged parts.
    Engine::GameObject* DarkOverlay() const;
    Engine::GameObject* LitPicture() const;
    Engine::WorldText* NamePlate() const;

  protected:
    void Start() override;
};

class LiftDoors : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> Left, Right;
    // Where the doors stand shut (local x), taken when they are given.
    float LeftHome = 0, RightHome = 0;

    void Set(Engine::GameObject* left, Engine::GameObject* right);
    // Shut at once.
    void Reset();
};

class WorldDirector final : public Director {
  public:
    std::string HouseSound = "HOUSE_1"; // the house music; the story beats change it
    std::string HouseSfx = "HOUSE_AMBIENCE";
    Engine::Ref<Engine::Camera> UIDefault;
    float sizeX = 0, sizeY = 0, scaleX = 1, scaleY = 1; // editor values; nothing reads them
    BW::Setuppable setup = BW::Setuppable::NewInstance();

    WorldDirector() : Director(Kind::House) {}
    static WorldDirector* I() { return instance_.Get(); }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    static inline Engine::Ref<WorldDirector> instance_;
    bool duplicate_ = false;
};

// The house drawn at (sizeX, sizeY) while Vido is not playable, once the play state runs.
class ShrinkHouse : public Engine::Component {
  public:
    float sizeX = 0, sizeY = 0;
    float scaleX = 1, scaleY = 1; // nothing reads them
    BW::Setuppable setup = BW::Setuppable::NewInstance();

  protected:
    void Update() override;
};

} // namespace SF
