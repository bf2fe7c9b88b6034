/*
 * Connects the story to the parts that show it: each base class puts itself in a shared slot when
 * it wakes, and its I() reads that slot. The static senders at the end look up the receiver on
 * every call, so story code can raise messages and emotions in a scene that has none.
 */
#include "story/Hooks.h"

#include "framework/debug/Qologger.h"
#include "story/EmotionalChange.h"
#include "story/QuestBark.h"

namespace SF {

void ResetStoryHooks() {
    Engine::ResetHookSet<StoryHooks>();
    // The switch is a static outside the hook set and needs its own reset; left true, it would
    // make Post drop every bark.
    MessageFeed::DropMessages = false;
}

// The base classes fill their slots when their object wakes.

namespace {
// The first to wake keeps the slot; a later one stays alive but I() does not return it.
template <class T> void RegisterFirst(Engine::Ref<T>& slot, T* self) {
    if (!slot) slot = self;
}
} // namespace

WorldModel* WorldModel::I() {
    return TheStoryHooks().World.Get();
}
void WorldModel::Awake() {
    RegisterFirst(TheStoryHooks().World, this);
}

HouseStaging* HouseStaging::I() {
    return TheStoryHooks().House.Get();
}
void HouseStaging::Awake() {
    RegisterFirst(TheStoryHooks().House, this);
}

TheatreStaging* TheatreStaging::I() {
    return TheStoryHooks().Theatre.Get();
}
void TheatreStaging::Awake() {
    RegisterFirst(TheStoryHooks().Theatre, this);
}

MessageFeed* MessageFeed::I() {
    return TheStoryHooks().Feed.Get();
}
void MessageFeed::Awake() {
    RegisterFirst(TheStoryHooks().Feed, this);
}

StoryPanels* StoryPanels::I() {
    return TheStoryHooks().Panels.Get();
}
void StoryPanels::Awake() {
    RegisterFirst(TheStoryHooks().Panels, this);
}

EmotionEmitter* EmotionEmitter::I() {
    return TheStoryHooks().Emotions.Get();
}
void EmotionEmitter::Awake() {
    RegisterFirst(TheStoryHooks().Emotions, this);
}

SpecialEvents* SpecialEvents::I() {
    return TheStoryHooks().Events.Get();
}
void SpecialEvents::Awake() {
    RegisterFirst(TheStoryHooks().Events, this);
}

void MessageFeed::Post(std::shared_ptr<QuestBark> bark) {
    // Dropped without a log line, as while a new game's set-up questions the characters.
    if (!bark || DropMessages) return;
    if (MessageFeed* feed = I()) {
        feed->Message(std::move(bark));
        return;
    }
    // The bark is moved only in the branch above, so its GUID can still be read here.
    KX::Debugging::Qologger::Log(-1, false, KX::Debugging::LogType::Normal, "Story",
                                 "No message feed here; dropped: " + bark->GUID(), nullptr, true, {}, false);
}

void MessageFeed::Bounce() {
    if (MessageFeed* feed = I()) feed->BounceMindStateButton();
}

void EmotionEmitter::Raise(const EmotionalChange& change) {
    if (EmotionEmitter* emitter = I()) emitter->EmotionalChangeHappened(change);
}

} // namespace SF
