/*
 * Runs the timed behaviour of a feed card: a delayed particle effect, the typewriter for its
 * message, and a quest resume that is typed, held for a while and hidden again. Both texts take
 * their speeds from the UI settings. Callbacks hold checked references instead of bare pointers,
 * because the card or its parts may be gone when they run.
 */
#include "story/MessageCard.h"

#include "app/root/SFManager.h"
#include "engine/Scheduler.h"
#include "framework/text/TFX.h"

namespace SF {

namespace {

struct Speeds {
    float perChar = 0.02f, pause = 0.025f;
};
// Keeps the defaults above when there is no root or it has no UI settings, so a card can type
// without them.
Speeds SlowSpeeds() {
    Speeds s;
    if (const SFManager* root = SFManager::I(); root && root->UISettings) {
        s.perChar = root->UISettings->TextCharWriteSpeedSlow;
        s.pause = root->UISettings->TextCharInducedPause;
    }
    return s;
}

} // namespace

float MessageCard::Height(int slots) {
    return slots >= 2 ? 2.72f : 1.3f;
}

void MessageCard::Start() {
    if (!PSOnAwake) return;
    Engine::Ref<Engine::ParticleEffect> effect = PSOnAwake;
    Engine::Tweens()
        .DelayedCall(PSOnAwakeDelay,
                     [effect] {
                         if (Engine::ParticleEffect* e = effect.Get()) {
                             e->gameObject().SetActive(true);
                             e->Play();
                         }
                     })
        .SetTarget(InstanceId());
}

void MessageCard::TypeText(const std::string& text) {
    Engine::WorldText* message = Message.Get();
    if (!message) return;
    message->SetText("");
    const Speeds speeds = SlowSpeeds();
    BW::TFX::RevealCharactersConfig reveal(message, text, speeds.perChar, speeds.pause);
    BW::TFX::RevealCharacters(std::move(reveal));
}

void MessageCard::ShowQuestResume() {
    if (showing) return;
    Engine::WorldText* text = ResumeText.Get();
    if (!text) return;
    // Set only once a text is known to exist, so a card without one is never stuck as showing.
    showing = true;
    text->gameObject().SetActive(true);
    if (Engine::SpriteRenderer* picture = ResumeImage.Get()) picture->gameObject().SetActive(true);
    const Speeds speeds = SlowSpeeds();
    BW::TFX::RevealCharactersConfig reveal(text, Resume, speeds.perChar, speeds.pause);
    Engine::Ref<MessageCard> self(this);
    reveal.CallbackOnTypeEnded = [self] {
        if (!self) return;
        Engine::Tweens()
            .DelayedCall(kResumeHideAfter,
                         [self] {
                             MessageCard* card = self.Get();
                             if (!card) return;
                             if (Engine::WorldText* t = card->ResumeText.Get())
                                 t->gameObject().SetActive(false);
                             if (Engine::SpriteRenderer* p = card->ResumeImage.Get())
                                 p->gameObject().SetActive(false);
                             // Cleared only after hiding, so calls during the typing or the two
                             // seconds after it are ignored.
                             card->showing = false;
                         })
            .SetTarget(self->InstanceId());
    };
    BW::TFX::RevealCharacters(std::move(reveal));
}

} // namespace SF
