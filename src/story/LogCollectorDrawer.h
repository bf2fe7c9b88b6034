// The message feed: the HUD column in which the story talks to the player. Every producer posts a
// QuestBark (MessageFeed::Post); the feed drops repeats, holds the message for its delay, queues
// it (fast: character barks and task checks; slow: everything else) and shows queued messages one
// at a time, each queue paced on its own. Most kinds become a card that enters a stack of four
// containers and pushes the older cards down; a character's plain bark becomes a balloon over the
// character in the house (BarkInWorld, which the house fills).
//
//   LogCollectorConfig   the HUD's parts, the card templates, the containers, ClearSlots, Bounce*
//   LogCollectorDrawer   posting, pacing, showing, the slot moves, the cards for mind changes,
//                        the HUD's title
//
// Posting to showing:
//   Message(mb): dropped while DropMessages; dropped as a repeat within its SayAgainBoundary; else
//   queued with the time it joins its queue (now + Delay, on the delayed-call clock). The queues
//   live in the game root and keep those times, so a message waiting for its delay survives a
//   scene change. Each frame (play state running, no transition, not before BlockQueueUntil, story
//   clock on): a slow step, then a fast step, each only once its queue's spacing has passed (no
//   spacing in the theatre) and only while no message is being shown, so one message starts per
//   frame at most, the slow one first.
//
// FULL_SCREEN and IMAGE_FULL_THIRD messages belong to the full-screen panels, which this feed does
// not have: they are shown as a face card and as an image card.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/root/SFManager.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "story/Hooks.h"
#include "story/QuestBark.h"

namespace SF {

class MessageCard;
class NPC;
struct EmotionalChange;

// One kind's card: how many containers it fills, the sound played when it is taken, and how it is
// made (a fresh copy under the given container).
struct CardTemplate {
    MessageType Type = MessageType::NARRATOR;
    int Slots = 1;
    std::string CustomAudio;
    std::function<MessageCard*(Engine::GameObject& container)> Make;
};

class LogCollectorConfig : public MessageFeed {
  public:
    static constexpr int kContainers = 4;
    static constexpr float kSlotStep = 0.1f, kGlideSeconds = 0.3f, kMessagingFor = 0.2f;

    // ---- HUD parts (the layout sets them)
    Engine::Ref<Engine::GameObject> MetaGamePanel;
    Engine::Ref<Engine::WorldText> Title;
    Engine::Ref<Engine::WorldText> LocationDescription;
    Engine::Ref<Engine::GameObject> InteractiveSet;
    Engine::Ref<Engine::GameObject> OpenInventory, OpenMindState; // the buttons that bounce (optional)
    std::vector<CardTemplate> MessageCards, MessageCardsMobile;
    std::vector<Engine::Ref<Engine::GameObject>> MessageContainers; // 0 the oldest, 3 the newest
    bool messaging = false;
    bool mindStateBouncing = false;

    // The last template of the kind (the phone's when the display is scaled for phones and it has
    // one); its sound plays. Null when no template has that kind.
    const CardTemplate* GetCardByType(MessageType type);
    void ClearSlots() override;
    void BounceInventoryButton();
    void BounceMindStateButton() override;
    // Shows or hides the interactive HUD buttons.
    void SetInteractiveSetShown(bool shown);

    // The card in a container, or null.
    MessageCard* CardIn(int container) const;
};

class LogCollectorDrawer : public LogCollectorConfig {
  public:
    static LogCollectorDrawer* I() { return dynamic_cast<LogCollectorDrawer*>(MessageFeed::I()); }

    float lastTimeSentFast = 0, lastTimeSentSlow = 0; // engine time of the last message shown
    std::map<std::string, float> alreadySaidMessages; // repeat key -> engine time said
    bool DebugLogMessagesOn = true;                   // off in Production

    // ---- MessageFeed
    void Message(std::shared_ptr<QuestBark> mb) override;
    void UpdateUI() override;
    void ResetPassingMessages() override { ClearSlots(); }
    void ResetAlreadySaid() override { alreadySaidMessages.clear(); }
    bool DebugLogMessages() const override { return DebugLogMessagesOn; }

    // Shows a message now (nothing while one is being shown).
    void DoMessage(std::shared_ptr<QuestBark> mb);
    void DoOneSlowQueueStep();
    void DoOneFastQueueStep();
    void OneSlowQueueStep();
    void OneFastQueueStep();
    // A fast step, then a slow one (the second does nothing when the first started a message);
    // no spacing, no time stamps.
    void ForceOneStep();
    // The HUD's quest title, its panel shown.
    void SetupUI();
    void OnEmotionalChangeHappened(const EmotionalChange& change);

    // A character's plain bark in the house; the house's feed shows it in the speaker's balloon.
    // Here (outside the house) it is consumed unseen.
    virtual void BarkInWorld(const QuestBark& bark);

    // The two queues: the game root's, or the feed's own without a root (tests, tools).
    BarkQueue& SlowQueue();
    BarkQueue& FastQueue();
    // The queued message that is due (its delay over), or null.
    static std::shared_ptr<QuestBark> Due(const BarkQueue& queue);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OneStep(BarkQueue& queue);
    void Present(const std::shared_ptr<QuestBark>& mb);
    // The slot moves for a card of `slots` containers, then `create` under its container.
    void CreateNewSlot(int slots, std::function<void()> create);
    void ShowCard(const std::shared_ptr<QuestBark>& mb, MessageType as);
    void FillFaceCard(MessageCard& card, const QuestBark& mb, bool smile);
    void Post(MessageType type, const std::string& key, NPC& whom, int delta, const std::string& param2 = {},
              const std::string& image = {}, const std::string& additionalImage = {});
    void After(float seconds, std::function<void(LogCollectorDrawer&)> fn);

    BarkQueue ownSlow_, ownFast_;
    int emotionHandler_ = 0;
    bool duplicate_ = false;
};

// Lays out the feed's column on the right of the screen under `parent` (the HUD): the panel, the
// quest title, the place line, the four containers and one card template per kind, and adds the
// feed component `T` (LogCollectorDrawer or a scene's subclass) on an object named "MessageFeed".
// In MessageCardLayout.cpp.
void BuildMessageFeedLayout(LogCollectorDrawer& feed, Engine::GameObject& parent);
template <class T> T& BuildMessageFeed(Engine::GameObject& parent) {
    Engine::GameObject* host = Engine::GameObject::Create("MessageFeed", &parent);
    host->SetActive(false); // its parts first, then it wakes
    T* feed = host->AddComponent<T>();
    BuildMessageFeedLayout(*feed, *host);
    host->SetActive(true);
    return *feed;
}

} // namespace SF
