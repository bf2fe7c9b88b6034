// The end of the story: after an ending cut scene ("ENDING_..."), the ending screen tells how the
// coach's career went (a text chosen from the outcome, and the per-kind summary of the score),
// adds that ending to the diary as its last entry, removes the main save (the chapters stay) so
// that the title no longer offers to continue a finished story, and leads through the diary and
// the credits; its skip hands the end to the story, which goes back to the title.
//
//   ChooseEnding      the ending's texts and picture from the cut scene and the coach's level
//   EndingScreen      the screen (laid out by EndingLayout.cpp), Take from the cut-scene scene
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class DiaryManager;

struct EndingChoice {
    std::string_view TitleKey; // UI string keys
    std::string_view TextKey;
    std::string_view Image; // a task-image name
    friend bool operator==(const EndingChoice&, const EndingChoice&) = default;
};

// The crisis cut scene or a collapsed score: the crisis ending; otherwise by the level 0..6: a
// coach who lost the team (0, 1), one who kept it together (2..4), one it grew with (5, 6).
EndingChoice ChooseEnding(std::string_view cutScene, bool collapsed, int level);

class EndingScreen final : public Engine::Component {
  public:
    static constexpr float kPictureWidth = 2.2f;
    static EndingScreen* I() { return instance_.Get(); }

    Engine::Ref<Engine::GameObject> Panel;
    Engine::Ref<Engine::WorldText> Title, Text, Feedback, FeedbackTitle, ReadDiaryLabel;
    Engine::Ref<Engine::SpriteRenderer> Image;
    Engine::Ref<SpriteButton> ReadDiary;
    Engine::Ref<DiaryManager> Diary;
    Engine::Ref<BW::InputReactionConfig> Controller;

    // From the cut-scene scene once its scene ended: an ending cut scene shows the ending screen
    // and `then` runs when the player skips past the credits (true); any other scene, or no
    // ending screen, returns false and the caller goes on at once.
    static bool Take(const std::string& cutScene, std::function<void()> then);

    void Begin(const std::string& cutScene, std::function<void()> then);
    // To the diary's first page (its credits' skip runs `then`).
    void ToDiary();
    bool Showing() const { return showing_; }

  protected:
    void Awake() override;

  private:
    static inline Engine::Ref<EndingScreen> instance_;
    std::function<void()> then_;
    bool showing_ = false;
};

// The ending screen and its diary under `parent` (hidden).
EndingScreen& BuildEndingScreen(Engine::GameObject& parent);

} // namespace SF
