/*
 * Turns the emitter's events into short-lived pictures over figures. Start subscribes Show, which
 * asks FigureOf for the object to stand on, puts a card on it, and starts a rise and a delayed
 * destroy of equal length. The two functions at the end set the drawer up for the house and for
 * the stage, differing in placement and in how a character's figure is found.
 */
#include "world/EmotionOverFigure.h"

#include "app/ui/Layout.h"
#include "engine/Scheduler.h"
#include "story/InSceneEmotionEmitter.h"
#include "story/NPC.h"
#include "story/StoryShell.h"
#include "world/CharacterManager.h"
#include "world/HouseLayout.h"
#include "world/WorldManager.h"
#include "world/theatre/TheatreScene.h"

namespace SF {

void EmotionOverFigure::Start() {
    InSceneEmotionEmitter* emitter = InSceneEmotionEmitter::Instance();
    // The emitter must exist by now, as there is no later attempt. Without one handler_ stays 0,
    // which OnDestroy reads as not subscribed.
    if (!emitter) return;
    Engine::Ref<EmotionOverFigure> self(this);
    handler_ = emitter->EmotionalChangeHappenedEvent.Subscribe([self](const EmotionalChange& change) {
        if (EmotionOverFigure* me = self.Get()) me->Show(change);
    });
}

void EmotionOverFigure::OnDestroy() {
    if (handler_ != 0)
        if (InSceneEmotionEmitter* emitter = InSceneEmotionEmitter::Instance())
            emitter->EmotionalChangeHappenedEvent.Unsubscribe(handler_);
}

void EmotionOverFigure::Show(const EmotionalChange& change) {
    if (!change.Whom || !FigureOf) return;
    Engine::GameObject* figure = FigureOf(*change.Whom);
    const std::string name = InSceneEmotionEmitter::PictureFor(change);
    // Checked before the card is made, so a hidden figure or a change without a picture leaves no
    // object behind.
    if (!figure || !figure->activeInHierarchy() || name.empty()) return;
    std::string image;
    try {
        image = Shell().ImageId(name);
    } catch (const std::exception&) {
        return; // a missing picture only loses the flourish; the feed still tells the change
    }
    Engine::SpriteRenderer& picture =
        Layout::Card(*figure, "Emotion_" + name, Offset, {Size, Size}, Engine::Color::White(), SortingOrder);
    picture.sprite = image;
    // A weak hold, because the figure may be destroyed, with its picture, before the tween and the
    // delayed call end.
    Engine::Ref<Engine::GameObject> shown = &picture.gameObject();
    Engine::Tweens()
        .To([shown] { return shown ? shown->transform().localPosition.y : 0.0f; },
            [shown](float y) {
                if (Engine::GameObject* o = shown.Get()) o->transform().localPosition.y = y;
            },
            Offset.y + kRise, kShowSeconds)
        .SetTarget(shown->InstanceId());
    Engine::Tweens().DelayedCall(kShowSeconds, [shown] {
        if (Engine::GameObject* o = shown.Get()) Engine::GameObject::Destroy(o);
    });
}

void AddEmotionsOverHouseFigures(Engine::GameObject& host) {
    auto* drawer = host.AddComponent<EmotionOverFigure>();
    drawer->Offset = {0, HouseLayout::kFigureHeight + 0.55f};
    drawer->Size = 0.5f;
    drawer->SortingOrder = 5;
    drawer->FigureOf = [](const NPC& npc) -> Engine::GameObject* {
        WorldManager* world = WorldManager::I();
        CharacterManager* character = world ? world->FindCharacterByName(npc.ID()) : nullptr;
        // InSight is empty when the character has no figure, and Show then does nothing.
        return character ? character->InSight.Get() : nullptr;
    };
}

void AddEmotionsOverStageCards(Engine::GameObject& host) {
    // The stage's own emitter, on an object of its own: a second one destroys its object.
    Layout::Group(&host, "EmotionEmitter").AddComponent<InSceneEmotionEmitter>();
    auto* drawer = host.AddComponent<EmotionOverFigure>();
    drawer->Offset = {1.1f, -0.4f};
    drawer->Size = 0.75f;
    drawer->SortingOrder = 30;
    drawer->FigureOf = [](const NPC& npc) -> Engine::GameObject* {
        // Looks through the cards at each change and matches by address, so cards that come and go
        // need no bookkeeping.
        for (TheatreActor* card : Engine::GameObject::FindObjectsOfType<TheatreActor>())
            if (card->npc == &npc) return &card->gameObject();
        return nullptr;
    };
}

} // namespace SF
