// The story beats a script asks for by tag through STORY_SPECIAL_EVENT: objects moved, hidden or
// removed, cards given, locks changed, diary entries, minds touched, and the moment Vido becomes
// playable. It lives in the house scene; a tag written elsewhere waits there (the command bus).
//
// The object changes of each beat are a table (ObjectBeats) so that they read as data; the beats
// that do more than move objects are written out in StorySpecialEvents.cpp.
//
// The skates beat (DERA_GETS_SKATES) leaves two callbacks behind: the quest's refill on every task
// tick and the bark when the explorer reveals the skates. Its tag is kept as a pending event with
// the save, so Reinstall puts both back after Continue.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/save/GameRecords.h"
#include "engine/GameObject.h"
#include "story/Hooks.h"

namespace SF {

class CharacterManager;

class StorySpecialEvents final : public SpecialEvents {
  public:
    // Seconds of the delayed presentation steps (delayed calls: a scene change drops them).
    static constexpr float kFeedStepAfter = 0.2f, kSkatesBarkAfter = 4.0f, kMoustacheAfter = 0.5f;
    static constexpr float kRespectEvery = 0.3f;
    static constexpr float kCatHintDelay = 30.0f;

    // One object's change in a beat; an unset field stays as it is. Owner "" means nobody.
    struct ObjectChange {
        const char* Id;
        std::optional<bool> Exists;
        std::optional<std::string_view> Owner;
        std::optional<WorldLocationName> Location;
        std::optional<bool> Hidden;
        std::optional<WorldLocationName> Initial;
    };
    // The object changes of a tag, in order; empty for a tag that moves no object.
    static const std::vector<ObjectChange>& ObjectBeats(std::string_view tag);
    static void Apply(const ObjectChange& change);
    // Every tag a beat answers (49); any other does nothing but refresh the task box.
    static const std::vector<std::string_view>& KnownTags();

    static StorySpecialEvents* I() { return dynamic_cast<StorySpecialEvents*>(SpecialEvents::I()); }

    // Scene objects some beats show or hide (all optional).
    Engine::Ref<Engine::GameObject> SceneFrameWiden, FireAtZarezu, CatSprite, CatLight, CatDark,
        SettingsButton, MoustacheVido;
    Engine::Ref<CharacterManager> CatCharacter;
    std::string LatestSpecialEvent;

    void FireEvent(const std::string& tag) override;
    void Reinstall(const std::string& tag) override;
    std::string LatestSpecialEventDebug() const override { return LatestSpecialEvent; }

    // ORB and SKATES leave the story: nobody holds them, back in Zarezu's and Dera's rooms.
    static void RemoveOrbAndSkates();

  protected:
    void Awake() override;
    void Start() override;

  private:
    static void Diary(const char* key, const char* image, DramaturgTypes::SFAchievementType type);
    static void CardWon(const char* object, const char* image, const char* text);
    void LostTeamRespect();
    void VidoBecomesActive();
    static void InstallSkatesCallbacks();
    bool duplicate_ = false;
};

} // namespace SF
