// The message feed of the stage: what the story and the staged conversation post while the
// theatre is up. A full-screen line opens the full-screen panel; a third-of-screen image comes in
// from its side; every other message (narrator lines, the only remaining choice, help and change
// notes) is typed into the stage's message line at the top of the screen, one after the other,
// each after its delay. The house has its own, larger feed.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/render/Text.h"
#include "story/Hooks.h"
#include "story/QuestBark.h"

namespace SF {

class StageFeed : public MessageFeed {
  public:
    // A line stays at least this long before the next one replaces it.
    static constexpr float kLineHold = 1.2f;

    Engine::Ref<Engine::WorldText> Line;       // the stage's message line
    Engine::Ref<Engine::GameObject> LinePlate; // shown while it holds a text
    bool DebugLogMessagesOn = true;

    void Message(std::shared_ptr<QuestBark> bark) override;
    void UpdateUI() override {}
    void ResetPassingMessages() override;
    void ResetAlreadySaid() override {}
    void ClearSlots() override { ResetPassingMessages(); }
    void BounceMindStateButton() override {}
    bool DebugLogMessages() const override { return DebugLogMessagesOn; }

    // The text the line shows (typed or being typed), for tests and the player.
    std::string Shown() const;

  protected:
    void Update() override;

  private:
    void Present(const QuestBark& bark);
    struct Waiting {
        std::shared_ptr<QuestBark> bark;
        float due = 0;
    };
    std::deque<Waiting> waiting_;
    float shownAt_ = -1e9f;
};

} // namespace SF
