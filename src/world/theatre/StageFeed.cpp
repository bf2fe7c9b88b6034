/*
 * Queues the messages posted while the theatre is up and shows each one when its delay has run
 * out. Message stamps a due time, Update picks what may appear now, and Present sends it to a
 * panel or types it into the stage's line. Only typed lines set shownAt_, so panels never start
 * the hold time.
 */
#include "world/theatre/StageFeed.h"

#include "app/root/SFManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/text/TFX.h"
#include "story/LogFullMessages.h"
#include "story/NPC.h"

namespace SF {

namespace {

// A failed translation falls back to the untranslated text, so a missing entry never stops the
// message.
std::string TextOf(const QuestBark& bark) {
    if (!bark.NeedsToBeTranslated) return bark.Bark;
    try {
        return BW::I18n::T(bark.Bark, bark.BarkTranslationParam1, bark.BarkTranslationParam2);
    } catch (const std::exception&) {
        return bark.Bark;
    }
}

} // namespace

void StageFeed::Message(std::shared_ptr<QuestBark> bark) {
    if (!bark) return;
    // The bark has been moved into the queue here, so its delay is read from the queue's entry.
    waiting_.push_back({std::move(bark), 0});
    waiting_.back().due = Engine::Time::time() + waiting_.back().bark->Delay;
}

void StageFeed::ResetPassingMessages() {
    waiting_.clear();
    if (Engine::WorldText* line = Line.Get()) line->SetText("");
    if (Engine::GameObject* plate = LinePlate.Get()) plate->SetActive(false);
}

std::string StageFeed::Shown() const {
    const Engine::WorldText* line = Line.Get();
    return line ? line->text() : std::string();
}

void StageFeed::Update() {
    const float now = Engine::Time::time();
    // Full-screen lines and image cards go at once, in order; the line waits its turn.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        const MessageType type = it->bark->Type;
        if (type == MessageType::FULL_SCREEN || type == MessageType::IMAGE_FULL_THIRD) {
            // This copy keeps the bark alive once its queue entry is erased.
            const std::shared_ptr<QuestBark> bark = it->bark;
            it = waiting_.erase(it);
            Present(*bark);
            continue;
        }
        // With the 1.2 second hold, a line shown at 10.0 keeps the next one back until 11.2. At
        // most one line is typed per update.
        if (now - shownAt_ < kLineHold) break;
        const std::shared_ptr<QuestBark> bark = it->bark;
        waiting_.erase(it);
        Present(*bark);
        break;
    }
}

void StageFeed::Present(const QuestBark& bark) {
    if (DebugLogMessagesOn) Engine::Log::Info("Stage message " + bark.GUID());
    LogFullMessages* panels = LogFullMessages::I();
    // Without the panels, both panel kinds fall through and are typed into the line instead.
    if (bark.Type == MessageType::FULL_SCREEN) {
        if (panels) {
            panels->OpenFromBark(bark);
            return;
        }
    } else if (bark.Type == MessageType::IMAGE_FULL_THIRD) {
        if (panels) {
            panels->ShowFullThirdMessage(bark, false);
            return;
        }
    }
    Engine::WorldText* line = Line.Get();
    if (!line) return;
    std::string text = TextOf(bark);
    // A character's line says who speaks it.
    if (const NPC* npc = NPC::FindNPCFromName(bark.ID, true); npc && bark.Type != MessageType::NARRATOR)
        text = npc->ShortNameText() + ": " + text;
    // Decided after the speaker's name is added: an empty text hides the plate, a named speaker
    // keeps it visible.
    if (Engine::GameObject* plate = LinePlate.Get()) plate->SetActive(!text.empty());
    shownAt_ = Engine::Time::time();
    const SFManager* root = SFManager::I();
    const float perChar = root && root->UISettings ? root->UISettings->TextCharWriteSpeedFast : 0.02f;
    BW::TFX::RevealCharactersConfig reveal(line, text, perChar, 0);
    reveal.ReplaceTagWithColor = true;
    BW::TFX::RevealCharacters(std::move(reveal));
}

} // namespace SF
