/*
 * Links the message feed to the characters standing in the house. A plain bark is looked up by its
 * speaker's ID and handed to that character; the restore methods put locks, visibility and
 * positions back from the story's state. The chance chat goes the other way: it asks the
 * characters near Vido for lines and posts them to the feed with delays. All of it works on the
 * current WorldManager and VidoInWorld, and a missing one makes the step do nothing.
 */
#include "world/HouseFeed.h"

#include <fmt/format.h>

#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "world/CharacterManager.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

namespace {
constexpr const char* kEncounter = "VIDO";
}

// The speaker gets a copy of its own, since the bark comes in as a reference that belongs to the
// caller.
void HouseFeed::BarkInWorld(const QuestBark& bark) {
    WorldManager* world = WorldManager::I();
    CharacterManager* speaker = world ? world->FindCharacterByName(bark.ID) : nullptr;
    if (!speaker) {
        // A bark of someone who has no body in the house (the Shrink, a name the script got
        // wrong): consumed, as outside the house.
        Engine::Log::Warning(fmt::format("No character {} in the house to say \"{}\"", bark.ID, bark.Bark));
        return;
    }
    speaker->Bark(std::make_shared<QuestBark>(bark));
}

void HouseFeed::RestoreQuestContext() {
    if (VidoInWorld* vido = VidoInWorld::I()) vido->SetInteractable(LoqVar::VIDO_INTERACTABLE.Get(), true);
    RestoreCharacterStateAndRooms();
    if (WorldManager::UpdateLocks) WorldManager::UpdateLocks();
    if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) feed->SetupUI();
}

// A character without an NPC counts as disabled and is hidden. An enabled one is activated first
// and only then put at its location.
void HouseFeed::RestoreCharacterStateAndRooms() {
    WorldManager* world = WorldManager::I();
    if (!world) return;
    for (const auto& ref : world->Characters) {
        CharacterManager* character = ref.Get();
        if (!character) continue;
        const NPC* npc = character->Me();
        const bool enabled = npc && npc->Enabled;
        character->gameObject().SetActive(enabled);
        if (enabled) character->RestoreAtLocation();
    }
}

void HouseFeed::CheckRandomUtterings() {
    WorldManager* world = WorldManager::I();
    VidoInWorld* vido = VidoInWorld::I();
    NPC* vidoNpc = vido ? vido->Me() : nullptr;
    if (!world || !vido || !vidoNpc) return;
    const WorldLocationName here = vido->GetCurrentLocation();
    const WorldLocation* room = WorldLocations::Get().FindLocation(here);
    const NPC* owner = room ? room->Owner() : nullptr;
    for (const auto& ref : world->Characters) {
        CharacterManager* character = ref.Get();
        NPC* npc = character ? character->Me() : nullptr;
        if (!npc || character->IsVido() || character->IsInQuest() ||
            character->GetCurrentLocation() != here || character->IsMoving() || npc == owner)
            continue;
        // The relationship is read from the character's side, so each one keeps its own memory of
        // having met Vido.
        Relationship* withVido = npc->Mind.RelWith(*vidoNpc, true);
        if (!withVido) continue;
        if (withVido->RecentEncounters.EpisodeCurrentMemory(std::string_view(kEncounter)) < kChatMemory) {
            const std::optional<ParsedDialogue> said = npc->AskMe("CHIT_CHAT");
            if (!said) return;
            // Waiting with their delays in the feed's queues, so a scene change loses none.
            int line = 0;
            // ActorTexts may hold lines of other actors, which are skipped. The line counter runs
            // on across entries, so the delays keep growing by kChatLineEvery instead of starting
            // again at zero.
            for (const auto& [actor, texts] : said->ActorTexts) {
                if (NPC::FindNPCFromActor(actor.get()) != npc) continue;
                for (const std::string& text : texts) {
                    auto bark = std::make_shared<QuestBark>();
                    bark->Bark = text;
                    bark->ID = npc->ID();
                    bark->Type = MessageType::NARRATOR;
                    bark->Delay = kChatLineEvery * static_cast<float>(line) + LoqVar::BARK_DELAY.Get();
                    // The pending BARK_DELAY is used up by the line just built; clearing it keeps
                    // it from being added again to the next one.
                    LoqVar::BARK_DELAY.Set(0.0f);
                    MessageFeed::Post(std::move(bark));
                    ++line;
                }
            }
        }
        // Recorded even when the character kept quiet, so another visit soon after also counts as
        // a recent meeting.
        withVido->RecentEncounters.AddEpisode(kEncounter);
    }
}

} // namespace SF
