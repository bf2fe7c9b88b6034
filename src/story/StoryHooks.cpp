/*
 * Keeps one table of registered services for the story and looks the slot up afresh at every call.
 * Without a registered shell, the application's own serves. Feed and emotion calls pass over an
 * empty slot, though a post lost that way is logged.
 */
#include "story/StoryHooks.h"

#include "framework/Qologger.h"
#include "story/AppStoryShell.h"
#include "story/EmotionalChange.h"
#include "story/QuestBark.h"

namespace SF {

StoryHooks& TheStoryHooks() {
    static StoryHooks hooks;
    return hooks;
}

void ResetStoryHooks() {
    // Also destroys a registered shell and clears DropMessages, so references taken earlier from
    // Shell() must not be kept.
    TheStoryHooks() = StoryHooks{};
}

StoryShell& Shell() {
    if (StoryShell* shell = TheStoryHooks().Shell.get()) return *shell;
    return AppShell();
}

void PostToFeed(std::shared_ptr<QuestBark> bark) {
    if (!bark) return;
    StoryHooks& hooks = TheStoryHooks();
    if (hooks.DropMessages) return;
    if (MessageFeed* feed = hooks.Feed.Get()) {
        feed->Message(std::move(bark));
        return;
    }
    KX::Debugging::Qologger::Log(-1, false, KX::Debugging::LogType::Normal, "Story",
                                 "No message feed here; dropped: " + bark->GUID(), nullptr, true, {}, false);
}

void BounceMindStateButton() {
    if (MessageFeed* feed = TheStoryHooks().Feed.Get()) feed->BounceMindStateButton();
}

void RaiseEmotionalChange(const EmotionalChange& change) {
    if (EmotionEmitter* emitter = TheStoryHooks().Emotions.Get()) emitter->EmotionalChangeHappened(change);
}

} // namespace SF
