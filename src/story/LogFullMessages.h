// Messages that take the screen: a character's line shown large with the character's picture (a
// FULL_SCREEN message of the feed, in the house or in a staged conversation), and the card that
// holds a third of the screen (an IMAGE_FULL_THIRD message).
//
// While a full-screen message is open the story clock stops (one open panel); the close control
// works from 2 s after it opened. Closing a message of a failed quest (QUEST_GLOBAL_FAILURE)
// scores one QUEST_COMPLETION opportunity and restarts the quest in the house; otherwise closing
// may advance the staged conversation and may set NEXT_TASK.
//
//   FullScreenMessageOpen / FullScreenMessageClose   the panel (Algorithms 1 and 2 in the .cpp)
//   OpenFromBark                                     the feed's FULL_SCREEN: the expression, then Open
//   ShowFullThirdMessage / CloseFullThirdMessage     the third-of-screen card and its removal
//
// This component is the base of the message feed (the feed derives from it); a scene without a
// feed has it on its own. One per scene: I() is the first that woke. The panel is laid out by
// LayOutFullScreenMessages (LogFullMessagesLayout.cpp).
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace SF {

struct QuestBark;
class SpriteButton;

class LogFullMessages : public Engine::Component {
  public:
    static constexpr float kCloseAfter = 2.0f;
    static constexpr float kOpenCover = 0.5f, kCloseCover = 0.3f;
    static constexpr float kFullThirdInWorld = 4.0f;

    static LogFullMessages* I();

    // ---- editor references (LayOutFullScreenMessages sets them)
    bool DebugLogMessages = false;
    Engine::Ref<Engine::GameObject> FullScreenMessagePanel;
    Engine::Ref<Engine::GameObject> FullScreenQuestFrame, FullScreenDefaultFrame;
    Engine::Ref<Engine::GameObject> FullScreenMessageLeft, FullScreenMessageRight;
    Engine::Ref<Engine::SpriteRenderer> FullScreenMessageActorLeft, FullScreenMessageActorRight;
    Engine::Ref<Engine::SpriteRenderer> FullScreenMessageBackgroundLeft, FullScreenMessageBackgroundRight;
    Engine::Ref<Engine::SpriteRenderer> FullScreenMessageTipLeft, FullScreenMessageTipRight;
    Engine::Ref<Engine::WorldText> FullScreenMessageTextLeft, FullScreenMessageTextRight;
    Engine::Ref<Engine::WorldText> FullScreenMessageNameLeft, FullScreenMessageNameRight;
    Engine::Ref<SpriteButton> FullScreenMessageCloseButton;
    Engine::Ref<Engine::WorldText> FullScreenMessageOk;
    Engine::Ref<Engine::GameObject> FullScreenMessageRestartBadge;
    Engine::Ref<SpriteButton> FullScreenMessageRestartButton;
    Engine::Ref<Engine::WorldText> FullScreenMessageRestartButtonText;
    Engine::Ref<Engine::GameObject> MessageContainerForRootLeft, MessageContainerForRootRight;
    // The card the third-of-screen messages are copied from (inactive).
    Engine::Ref<Engine::GameObject> FullThirdTemplate;

    // ---- run time
    bool fullScreenOpen = false;
    bool enabledClose = false;
    bool advanceDialogueOnClose = false;
    Engine::Ref<Engine::GameObject> latestFullThirdMessage;
    Engine::Vec3 transformPositionLeft{}, transformPositionRight{};
    float OrigFullScreenMessageActorY = 0;

    void FullScreenMessageOpen(const std::string& actorName, const std::string& actorExpression,
                               const std::string& message, bool advanceDialogOnClose);
    void FullScreenMessageClose();
    void CloseFullThirdMessage();

    // A FULL_SCREEN message of the feed: the speaker's default close-up, or the one
    // THEATRE_ACTOR_EMOTION names (then emptied), and the message opens.
    void OpenFromBark(const QuestBark& bark);
    // An IMAGE_FULL_THIRD message of the feed: a card in the left or right third; in the house it
    // goes by itself after 4 s. It replaces a card still shown on its side.
    void ShowFullThirdMessage(const QuestBark& bark, bool inWorld);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The text at the largest size, down to 70 %, at which it fits its balloon.
    static void FitText(Engine::WorldText& text, const std::string& message, float maxHeight);
    bool duplicate_ = false;
    float baseFontSize_ = 0;
};

// Lays the panel and the third-of-screen containers out under `parent` (null: a root object) and
// fills the component's references: call it once per scene, on the feed or on a LogFullMessages
// of the scene's own.
void LayOutFullScreenMessages(LogFullMessages& owner, Engine::GameObject* parent = nullptr);

} // namespace SF
