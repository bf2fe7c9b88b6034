// The coach's diary: one page per entry of the director's Achievements (quests completed,
// matches played, special moments), in the order they were made, each with its picture and the
// coach's hits and opportunities at the time. At the end of the story it is read on the ending
// screen and the credits follow its last page (Skip shows 20 s into them); in the house it is
// opened from the HUD and its last page closes it. Laid out by DiaryLayout.cpp.
//
// A page whose entry names no picture shows none: the picture of the page before is not kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/save/GameRecords.h"
#include "app/ui/Layout.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class DiaryManager final : public Engine::Component {
  public:
    static constexpr float kSkipAfter = 20.0f;
    static constexpr float kPictureWidth = 2.4f; // world units, whatever the picture's own size
    static constexpr const char* kSkipId = "DIARY_SKIP";
    enum class Where { Ending, House };

    static DiaryManager* I() { return instance_.Get(); }

    Where Mode = Where::Ending;
    Engine::Ref<Engine::WorldText> CareerTitle, HitsAndOpportunitiesTitle, Hits, Opportunities, Title,
        Description;
    Engine::Ref<Engine::WorldText> PageNumber, Empty;
    Engine::Ref<SpriteButton> Previous, Next, SkipDiary, Skip, CloseDiary;
    Engine::Ref<Engine::SpriteRenderer> Image;
    Engine::Ref<Engine::GameObject> Panel, Diary, Credits;
    Engine::Ref<BW::InputReactionConfig> Controller;
    // Labels written from their UI string keys each time the diary opens.
    std::vector<Layout::KeyedLabel> Keyed;
    // What Skip leads to (the ending screen hands the story its end). Empty: the panel closes.
    std::function<void()> OnSkip;

    int at = 0; // the page shown
    bool showing = false;

    // Opens the diary at its first page (the house counts it as an open panel).
    void Open();
    void Close();
    void PreviousAchievement();
    void NextAchievement();
    // Past the last page: the credits (ending) or closed (house).
    void ShowAchievement();
    // SkipDiary: from the last page straight on.
    void SkipTheDiary();
    void SkipPressed();

    // Shows `image` (an image id; "" hides it) `width` world units wide on `picture`.
    static void ShowPicture(Engine::SpriteRenderer& picture, const std::string& image, float width);
    // The entries shown (the director's, or none).
    static const std::vector<DramaturgTypes::SFAchievement>& Entries();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowCredits();
    void Focus(SpriteButton* button);
    static inline Engine::Ref<DiaryManager> instance_;
    bool duplicate_ = false;
};

// The diary panel under `parent` (hidden), for the house or the ending screen.
DiaryManager& BuildDiaryPanel(Engine::GameObject& parent, DiaryManager::Where where, int sortingOrder);

} // namespace SF
