// The command bus, step by step. Each step reads its variables, clears what it consumes, then acts;
// a step that fails is logged and the next step runs.
//
//   1 MESSAGES_CLEAR          feed cards removed
//   2 LOCATION_LOCK_SPECIFIC  + LOCATION_LOCK_STATE: a place's lock (state then -1)
//   3 AUDIO_PLAY              a sound, once
//   4 MUSIC_PLAY              cross-fade, looping, 0.5 s
//   5 MUSIC_CUT               music to 10%, the sound once, 5 s later the sound fades and the music returns
//   6 NEWS_CONTENT            a news item, unless one with that content exists
//   7 TASK_MESSAGE_WHAT       the task box refreshed (not cleared)
//   8 NARRATOR_MESSAGE        a narrator card (BARK_TYPE 3: narrator actor), BARK_DELAY
//   9 MESSAGE_IMAGE_IMAGE     an image card (or a full-third card) with MESSAGE_IMAGE_TEXT
//  10 MESSAGE_TASK_IMAGE      a task-check card with MESSAGE_IMAGE_TEXT
//  11 MESSAGE_BANNER_IMAGE    a banner card with MESSAGE_BANNER_TEXT
//  12 STORY_SPECIAL_EVENT     fired when the scene has special events; otherwise it waits
//  13 QUEST_LOCAL_FAILURE     QUEST_COMPLETION opportunity 1, the mind-state button bounces
//  14 ACTOR_n_SELFESTEEM_DELTA          n = 1..6 (THEATRE_ACTOR_n in the theatre)
//  15 ACTOR_n_PERSONAL_EVOLUTION_DELTA  n = 1..3
//  16 FOCUSED_REL_FROM / _TO            read back FOCUSED_LOVE_STATE and FOCUSED_REL_QUALITY
//  17 FOCUSED_WHOM_REL_WITH_VIDO        read back FOCUSED_WHOM_REL_WITH_VIDO_VALUE (0 with no relationship)
//  18 VIDO_EPISODE_DELTA      an episode with Vido for the known character (waits without one)
//  19 WITH_<name>_LOVE_CHANGE the known character's love towards Dera, Zidevize, Duvodo, Vira, Zarezu
//  20                         task box and team-state meter refreshed
#include "story/MentalStateChanger.h"

#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "dialogue/Actor.h"
#include "dialogue/Dialogue.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "story/Dramaturg.h"
#include "story/EmotionalChange.h"
#include "story/Hooks.h"
#include "story/NPC.h"
#include "story/News.h"
#include "story/QuestBark.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryShell.h"
#include "story/StoryVars.h"

namespace SF {
namespace {

namespace LoqVar = KX::Loquent::LoqVar;

// Runs one step; a failure is logged with the step's name and does not stop the others.
template <class Fn> void Step(const char* name, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Command bus, {}: {}; the command is dropped", name, e.what()));
    }
}

// Reads a string command and clears it when it is set.
std::string Take(const LoqVar::StringVar& var) {
    std::string value = var.Get();
    if (!value.empty()) var.Set("");
    return value;
}

bool InTheatre() {
    DramaturgServices* director = DramaturgServices::I();
    return director && director->CurrentFocusedScene == DramaturgTypes::FocusedScene::THEATRE;
}

// BARK_DELAY for one card, then 0.
float TakeDelay() {
    const float delay = LoqVar::BARK_DELAY.Get();
    LoqVar::BARK_DELAY.Set(0.0f);
    return delay;
}

void PostCard(MessageType type, std::string text, std::string imageId) {
    auto bark = std::make_shared<QuestBark>();
    bark->Type = type;
    bark->Bark = std::move(text);
    bark->Image = std::move(imageId);
    bark->Delay = TakeDelay();
    MessageFeed::Post(std::move(bark));
}

void Score(OpportuniyHitEvent kind, int power, bool hit) {
    StoryOutcomeManager* score = StoryOutcomeManager::I();
    if (!score) return;
    score->CreateOpportunity(kind, power);
    if (hit) score->DidHit(kind, power);
}

// MUSIC_CUT's pending restore, on the delayed-call clock but outside the scheduler.
struct MusicCut {
    bool pending = false;
    std::string sound;
    float volume = 1;
    Engine::Micros due = 0;
};
MusicCut& TheMusicCut() {
    static MusicCut cut;
    return cut;
}

void StartMusicCut(const std::string& sound) {
    StoryShell& shell = Shell();
    MusicCut& cut = TheMusicCut();
    // A second cut inside the first keeps the volume from before the first.
    if (!cut.pending) cut.volume = shell.MusicVolume();
    cut.pending = true;
    cut.sound = sound;
    cut.due =
        Engine::MainClock().TweenUnscaled() + Engine::SecondsToMicros(MentalStateChanger::kMusicCutSeconds);
    shell.SetMusicVolume(MentalStateChanger::kMusicCutVolume);
    shell.PlayAudio(sound, false);
}

NPC* Cast(NPC* bound, const char* name) {
    return bound ? bound : NPC::FindNPCFromName(name, true);
}

// Step 19's targets, in this order; Vira's variable is called ZAZE.
struct LoveTarget {
    const LoqVar::StringVar& var;
    NPC* (*bound)();
    const char* name;
};
const std::array<LoveTarget, 5>& LoveTargets() {
    static const std::array<LoveTarget, 5> targets{{
        {LoqVar::WITH_DERA_LOVE_CHANGE, &NPC::Dera, "Dera"},
        {LoqVar::WITH_ZIDEVIZE_LOVE_CHANGE, &NPC::Zidevize, "Zidevize"},
        {LoqVar::WITH_DUVODO_LOVE_CHANGE, &NPC::Duvodo, "Duvodo"},
        {LoqVar::WITH_ZAZE_LOVE_CHANGE, &NPC::Vira, "Vira"},
        {LoqVar::WITH_ZAREZU_LOVE_CHANGE, &NPC::Zarezu, "Zarezu"},
    }};
    return targets;
}

} // namespace

void MentalStateChanger::ChangeOrReadFromLoqVars(const KX::Loquent::DialogueNode* node, NPC* npc,
                                                 bool emitEvent) {
    if (node) {
        if (node == latestNode) return;
        latestNode = node;
    }

    Step("MESSAGES_CLEAR", [] {
        if (!LoqVar::MESSAGES_CLEAR.Get()) return;
        LoqVar::MESSAGES_CLEAR.Set(false);
        if (MessageFeed* feed = MessageFeed::I()) feed->ClearSlots();
    });
    Step("LOCATION_LOCK_SPECIFIC", [] {
        const std::string place = Take(LoqVar::LOCATION_LOCK_SPECIFIC);
        if (place.empty()) return;
        const int stateValue = LoqVar::LOCATION_LOCK_STATE.Get();
        LoqVar::LOCATION_LOCK_STATE.Set(-1);
        const auto location = ParseWorldLocationName(place);
        if (!location) throw StoryError("\"" + place + "\" names no place");
        const auto state = LockStateFromInt(stateValue);
        if (!state)
            throw StoryError(
                fmt::format("LOCATION_LOCK_STATE {} for {} is no lock state (0 LOCKED, 1 UNLOCKED_CLOSED, "
                            "2 OPEN, 3 HIDDEN); set it with LOCATION_LOCK_SPECIFIC",
                            stateValue, place));
        if (WorldModel* world = WorldModel::I()) world->SetLockState(*location, *state);
    });
    Step("AUDIO_PLAY", [] {
        const std::string sound = Take(LoqVar::AUDIO_PLAY);
        if (!sound.empty()) Shell().PlayAudio(sound, false);
    });
    Step("MUSIC_PLAY", [] {
        const std::string music = Take(LoqVar::MUSIC_PLAY);
        if (!music.empty()) Shell().Crossfade(music, true, 0.5f);
    });
    Step("MUSIC_CUT", [] {
        const std::string sound = Take(LoqVar::MUSIC_CUT);
        if (!sound.empty()) StartMusicCut(sound);
    });
    Step("NEWS_CONTENT", [] {
        const std::string content = Take(LoqVar::NEWS_CONTENT);
        if (!content.empty()) NewsManager::CreateNews(content);
    });
    Step("TASK_MESSAGE_WHAT", [] {
        StoryPanels* panels = StoryPanels::I();
        if (panels && panels->HasTaskBox() && !LoqVar::TASK_MESSAGE_WHAT.Get().empty()) panels->UpdateTask();
    });
    Step("NARRATOR_MESSAGE", [] {
        std::string text = Take(LoqVar::NARRATOR_MESSAGE);
        if (text.empty()) return;
        MessageType type = MessageType::NARRATOR;
        if (LoqVar::BARK_TYPE.Get() == 3) {
            type = MessageType::NARRATOR_ACTOR;
            LoqVar::BARK_TYPE.Set(0);
        }
        PostCard(type, std::move(text), {});
    });
    Step("MESSAGE_IMAGE_IMAGE", [] {
        const std::string image = Take(LoqVar::MESSAGE_IMAGE_IMAGE);
        if (image.empty()) return;
        auto bark = std::make_shared<QuestBark>();
        bark->Bark = Take(LoqVar::MESSAGE_IMAGE_TEXT);
        bark->Type = MessageType::IMAGE;
        bark->Delay = TakeDelay();
        if (LoqVar::MESSAGE_IMAGE_FULLTHIRD.Get()) {
            bark->Type = MessageType::IMAGE_FULL_THIRD;
            LoqVar::MESSAGE_IMAGE_FULLTHIRD.Set(false);
            bark->RootLeft = LoqVar::MESSAGE_IMAGE_FULLTHIRD_ONLEFT.Get();
            LoqVar::MESSAGE_IMAGE_FULLTHIRD_ONLEFT.Set(false);
            if (const std::string background = Take(LoqVar::MESSAGE_FULLTHIRD_BACKGROUND);
                !background.empty())
                bark->AdditionalImage = Shell().ImageId(background);
            bark->SpecialAnimationId = Take(LoqVar::MESSAGE_SPECIAL_ANIMATION_ID);
        }
        bark->Image = Shell().ImageId(image);
        MessageFeed::Post(std::move(bark));
    });
    Step("MESSAGE_TASK_IMAGE", [] {
        const std::string image = Take(LoqVar::MESSAGE_TASK_IMAGE);
        if (image.empty()) return;
        std::string text = Take(LoqVar::MESSAGE_IMAGE_TEXT);
        PostCard(MessageType::TASK_CHECK, std::move(text), Shell().ImageId(image));
    });
    Step("MESSAGE_BANNER_IMAGE", [] {
        const std::string image = Take(LoqVar::MESSAGE_BANNER_IMAGE);
        if (image.empty()) return;
        std::string text = Take(LoqVar::MESSAGE_BANNER_TEXT);
        PostCard(MessageType::BANNER, std::move(text), Shell().ImageId(image));
    });
    Step("STORY_SPECIAL_EVENT", [] {
        SpecialEvents* events = SpecialEvents::I();
        if (!events) return; // waits for a scene that has them
        const std::string tag = Take(LoqVar::STORY_SPECIAL_EVENT);
        if (!tag.empty()) events->FireEvent(tag);
    });
    Step("QUEST_LOCAL_FAILURE", [] {
        if (!LoqVar::QUEST_LOCAL_FAILURE.Get()) return;
        LoqVar::QUEST_LOCAL_FAILURE.Set(false);
        Score(OpportuniyHitEvent::QUEST_COMPLETION, 1, false);
        MessageFeed::Bounce();
    });
    Step("SELFESTEEM_DELTA", [] { ChangeEsteemFromLoqVars(); });
    Step("PERSONAL_EVOLUTION_DELTA", [] { ChangePersonalEvolutionFromLoqVars(); });
    Step("FOCUSED_REL_FROM", [] {
        const std::string from = LoqVar::FOCUSED_REL_FROM.Get();
        const std::string to = LoqVar::FOCUSED_REL_TO.Get();
        if (from.empty() || to.empty()) return;
        LoqVar::FOCUSED_REL_FROM.Set("");
        LoqVar::FOCUSED_REL_TO.Set("");
        NPC& fromNpc = NPC::GetNPCFromName(from);
        const Relationship* r = fromNpc.Mind.RelWith(NPC::GetNPCFromName(to), true);
        LoqVar::FOCUSED_LOVE_STATE.Set(LoveRelationshipName(r->TypeLove));
        LoqVar::FOCUSED_REL_QUALITY.Set(static_cast<int>(r->RelationshipQuality));
    });
    Step("FOCUSED_WHOM_REL_WITH_VIDO", [] {
        const std::string whom = Take(LoqVar::FOCUSED_WHOM_REL_WITH_VIDO);
        if (whom.empty()) return;
        const Relationship* r = NPC::GetNPCFromName(whom).Mind.RelWithVido(false);
        // Not created when missing: a character Vido has not met yet answers 0.
        LoqVar::FOCUSED_WHOM_REL_WITH_VIDO_VALUE.Set(r ? static_cast<int>(r->RelationshipQuality) : 0);
    });

    NPC* known = npc;
    if (!known && node && node->hasActor()) {
        const std::shared_ptr<const KX::Loquent::Actor> actor = node->GetActor();
        known = NPC::FindNPCFromActor(actor.get());
    }
    Step("VIDO_EPISODE_DELTA", [known, emitEvent] {
        const int delta = LoqVar::VIDO_EPISODE_DELTA.Get();
        if (delta == 0 || !known) return; // without a known character it waits
        LoqVar::VIDO_EPISODE_DELTA.Set(0);
        NPC* target = known;
        if (known == NPC::Vido()) {
            const std::string listener = LoqVar::THEATRE_ACTOR_2.Get();
            if (listener.empty()) return; // Vido spoke to nobody: the delta is dropped
            target = &NPC::GetNPCFromName(listener);
        }
        target->Mind.HadRelationalEpisodeWithVido(delta, {}, true, emitEvent);
    });
    Step("LOVE_CHANGE", [known] {
        if (!known) return; // without a known character they wait
        for (const LoveTarget& t : LoveTargets()) {
            const std::string love = Take(t.var);
            if (love.empty()) continue;
            NPC* towards = Cast(t.bound(), t.name);
            if (!towards) throw StoryError(std::string("No NPC for ") + t.name);
            known->Mind.LoveChange(*towards, love);
        }
    });
    Step("UPDATE_BOX_AND_MENTAL", [] { Dramaturg::UpdateBoxAndMental(); });
}

void MentalStateChanger::ChangeEsteemFromLoqVars() {
    const auto& names = InTheatre() ? StoryVars::THEATRE_ACTOR : StoryVars::ACTOR;
    for (std::size_t n = 0; n < names.size(); ++n) {
        const int delta = StoryVars::SELFESTEEM_DELTA[n].Get();
        if (delta == 0) continue;
        StoryVars::SELFESTEEM_DELTA[n].Set(0);
        Step("SELFESTEEM_DELTA", [&] { Esteem(names[n].Get(), delta); });
    }
}

void MentalStateChanger::ChangePersonalEvolutionFromLoqVars() {
    const auto& names = InTheatre() ? StoryVars::THEATRE_ACTOR : StoryVars::ACTOR;
    for (std::size_t n = 0; n < StoryVars::PERSONAL_EVOLUTION_DELTA.size(); ++n) {
        const int delta = StoryVars::PERSONAL_EVOLUTION_DELTA[n].Get();
        if (delta == 0) continue;
        StoryVars::PERSONAL_EVOLUTION_DELTA[n].Set(0);
        Step("PERSONAL_EVOLUTION_DELTA", [&] { PersonalEvolution(names[n].Get(), delta); });
    }
}

void MentalStateChanger::Esteem(std::string_view actorN, int delta) {
    if (delta == 0 || actorN.empty()) return;
    NPC& npc = NPC::GetNPCFromName(actorN);
    npc.Mind.SelfEsteem = BW::TT::ModifyRelativeFinNum(npc.Mind.SelfEsteem, delta);
    // Scored also when saturation left the esteem where it was.
    Score(OpportuniyHitEvent::GIRL_RELATIONSHIP, 1, delta > 0);
    EmotionEmitter::Raise(EmotionalChange::Esteem(npc, delta));
    MentalStateChangeLog log;
    log.Type = ChangeType::SELF_ESTEEM;
    log.SelfEsteemDelta = static_cast<float>(delta);
    npc.Mind.ChangeLogs.push_back(std::move(log));
    MessageFeed::Bounce();
}

void MentalStateChanger::PersonalEvolution(std::string_view actorN, int delta) {
    if (delta == 0 || actorN.empty()) return;
    NPC& npc = NPC::GetNPCFromName(actorN);
    // Forward only, whatever the sign; only the hit depends on it.
    switch (npc.Mind.Phase) {
    case EvolutionPhase::UNDEFINED:
    case EvolutionPhase::INVOLUTION:
        npc.Mind.Phase = EvolutionPhase::EVOLUTION_PERSONAL;
        break;
    case EvolutionPhase::EVOLUTION_PERSONAL:
        npc.Mind.Phase = EvolutionPhase::EVOLUTION_SOCIAL;
        break;
    case EvolutionPhase::EVOLUTION_SOCIAL:
        return;
    }
    Score(OpportuniyHitEvent::PERSONAL_EVOLUTION, 3, delta > 0);
    EmotionEmitter::Raise(EmotionalChange::Phase(npc, npc.Mind.Phase));
    MessageFeed::Bounce();
}

void MentalStateChanger::UpdateMusicCut() {
    const MusicCut& cut = TheMusicCut();
    if (cut.pending && Engine::MainClock().TweenUnscaled() >= cut.due) FinishMusicCut();
}

void MentalStateChanger::FinishMusicCut() {
    MusicCut& cut = TheMusicCut();
    if (!cut.pending) return;
    cut.pending = false;
    StoryShell& shell = Shell();
    shell.FadeOutAudio(cut.sound);
    shell.SetMusicVolume(cut.volume);
}

void MentalStateChanger::ResetMusicCut() {
    TheMusicCut() = MusicCut{};
}
bool MentalStateChanger::MusicCutPending() {
    return TheMusicCut().pending;
}

} // namespace SF
