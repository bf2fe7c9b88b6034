/*
 * Adds power to two counters per kind, opportunities and hits, and computes the level, the score,
 * the collapse test and the closing summary from them on demand. CreateOpportunity and DidHit both
 * end in CheckSpecialBonus, so the one-time prize is tested after each counted change. DoSetup has
 * to run before opportunities are counted, because for a new game it empties both counters.
 */
#include "story/StoryOutcomeManager.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "framework/debug/Qologger.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace SF {
namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

constexpr std::array<OpportuniyHitEvent, 5> kKinds{
    OpportuniyHitEvent::GIRL_RELATIONSHIP, OpportuniyHitEvent::MATCH_RESULTS,
    OpportuniyHitEvent::MATCH_MANAGEMENT, OpportuniyHitEvent::QUEST_COMPLETION,
    OpportuniyHitEvent::PERSONAL_EVOLUTION};

// Indexed directly by level, so the order matters: level 0 is MINUSTHREE, level 3 is ZERO and
// level 6 is PLUSTHREE.
constexpr std::array<const char*, 7> kLabels{
    "SELF_ESTEEM_MINUSTHREE", "SELF_ESTEEM_MINUSTWO", "SELF_ESTEEM_MINUSONE", "SELF_ESTEEM_ZERO",
    "SELF_ESTEEM_PLUSONE",    "SELF_ESTEEM_PLUSTWO",  "SELF_ESTEEM_PLUSTHREE"};

int CountOf(const std::map<OpportuniyHitEvent, int>& counts, OpportuniyHitEvent kind) {
    auto it = counts.find(kind);
    return it == counts.end() ? 0 : it->second;
}

// Without a director this is false, so DoSetup then treats the game as new and clears the
// counters.
bool Restoring() {
    DramaturgServices* director = DramaturgServices::I();
    return director && director->RestoringPersistence;
}

} // namespace

StoryOutcomeManager* StoryOutcomeManager::I() {
    return dynamic_cast<StoryOutcomeManager*>(StoryOutcomeServices::I());
}

void StoryOutcomeManager::Awake() {
    StoryOutcomeServices::Awake();
    if (StoryOutcomeServices::I() != this) {
        // A later one (a later title scene's) goes silently.
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void StoryOutcomeManager::DoSetup() {
    if (!setup.IsToBeSetupped()) return;
    ChangeScores = true;
    if (InProduction()) DoDebug = false;
    // A restored game keeps its counters and its prize flag; clearing them here would lose the
    // saved score and allow a second prize.
    if (!Restoring()) {
        OpportunitiesByType.clear();
        HitsByType.clear();
        EvilCoachPrized = false;
    }
    setup.SetupCompleted();
}

void StoryOutcomeManager::CreateOpportunity(OpportuniyHitEvent kind, int power) {
    if (!ChangeScores) return;
    OpportunitiesByType[kind] += power;
    if (DoDebug)
        Qologger::Log("Created opportunity:", fmt::format("{} {}", OpportunityKindName(kind), power));
    CheckSpecialBonus();
}

void StoryOutcomeManager::DidHit(OpportuniyHitEvent kind, int power) {
    // Setup comes before the count: done afterwards, it would wipe the hit just added in a new
    // game.
    DoSetup();
    if (!ChangeScores) return;
    HitsByType[kind] += power;
    if (DoDebug) Qologger::Log("Did hit:", fmt::format("{} {}", OpportunityKindName(kind), power));
    CheckSpecialBonus();
}

int StoryOutcomeManager::OppCount(OpportuniyHitEvent kind) const {
    return CountOf(OpportunitiesByType, kind);
}
int StoryOutcomeManager::HitCount(OpportuniyHitEvent kind) const {
    return CountOf(HitsByType, kind);
}

// The base rises with the sample, so the same ratio earns less later on: 13 hits of 19 (0.684)
// reach level 3, while 41 of 60 (0.683) reach level 1.
float StoryOutcomeManager::ComputeBase(int opps) {
    if (opps < 20) return 0.3f;
    if (opps < 40) return 0.4f;
    if (opps < 60) return 0.5f;
    return 0.6f;
}

int StoryOutcomeManager::GetLevelNormalized_0_6() const {
    return GetLevelNormalized_0_6(Hits(), Opportunities());
}

int StoryOutcomeManager::GetLevelNormalized_0_6(int nhits, int opps) {
    float b = 0.3f;
    if (opps > 4) {
        b = ComputeBase(opps);
    } else {
        // With four opportunities or fewer at least two hits are assumed, so a poor start is not
        // punished: 0 hits of 3 count as 2/3.
        nhits = std::max(nhits, 2);
    }
    // Float division on purpose: no opportunity at all gives infinity, level 6.
    const float r = static_cast<float>(nhits) / static_cast<float>(opps);
    // The range from b to 1 is cut into seven equal bands, and each threshold reached adds a
    // level. For 30 hits of 45, b is 0.5 and c about 0.071; 0.667 passes 0.571 and 0.643 but not
    // 0.714, which gives level 2.
    const float c = (1.0f - b) / 7.0f;
    int level = 0;
    for (int k = 1; k <= 6; ++k)
        if (r >= b + static_cast<float>(k) * c) ++level;
    return level;
}

float StoryOutcomeManager::GetScoreNormalized() const {
    return GetScoreNormalized(Hits(), Opportunities());
}

float StoryOutcomeManager::GetScoreNormalized(int nhits, int opps) {
    // Same floor of two hits as in the level, so 0 of 4 scores 0.5; with no opportunity the result
    // is infinity, not a value within 0..1.
    return static_cast<float>(opps <= 4 ? std::max(nhits, 2) : nhits) / static_cast<float>(opps);
}

std::string StoryOutcomeManager::GetLabelForNormLevel(int levelNormalized06) const {
    if (levelNormalized06 < 0 || levelNormalized06 > 6) return {};
    return BW::I18n::T(kLabels[static_cast<std::size_t>(levelNormalized06)]);
}

bool StoryOutcomeManager::Collapsed() const {
    const int opps = Opportunities();
    if (opps < 20) return false;
    // The development switch is read after the minimum count, so it has no effect below 20
    // opportunities.
    if (!InProduction() && PushCollapsed) return true;
    const float r = static_cast<float>(Hits()) / static_cast<float>(opps);
    if (DoDebug) Qologger::Log("Perc", r);
    const float b = ComputeBase(opps);
    // With 20 opportunities the limit is about 0.476: 9 hits (0.45) collapse the story, 10 hits
    // (0.5) do not.
    return r < b + (1.0f - b) / 7.0f - 0.01f;
}

std::string StoryOutcomeManager::Results() const {
    std::string out;
    for (OpportuniyHitEvent kind : kKinds) {
        const int opps = OppCount(kind);
        // A kind that never had an opportunity reports 100%, which also avoids a division by zero.
        std::string percentage = "100%";
        if (opps != 0) {
            const float ratio = static_cast<float>(HitCount(kind)) / static_cast<float>(opps);
            percentage = fmt::format("{}%", std::lround(ratio * 100.0f));
        }
        out += BW::I18n::T(std::string(OpportunityKindName(kind)) + "_GOT", percentage);
        out += "\n";
    }
    return out;
}

void StoryOutcomeManager::CheckSpecialBonus() {
    if (EvilCoachPrized) return;
    // The relationship side must lag by more than three: 2 hits of 6 go on to the match test, 3 of
    // 6 stop here.
    if (HitCount(OpportuniyHitEvent::GIRL_RELATIONSHIP) + 3 >=
        OppCount(OpportuniyHitEvent::GIRL_RELATIONSHIP))
        return;
    const int matchOpps = OppCount(OpportuniyHitEvent::MATCH_RESULTS);
    if (!(matchOpps > 3 && HitCount(OpportuniyHitEvent::MATCH_RESULTS) == matchOpps)) return;
    // Shown by the next run of the command bus.
    LoqVar::MESSAGE_IMAGE_IMAGE.Set("ENERGY_BONUS_CARD");
    LoqVar::MESSAGE_IMAGE_TEXT.Set(BW::I18n::T("ENERGY_BONUS_CARD_WON"));
    InventoryObject* card = StoryRun::Current() ? StoryRun::Current()->FindObject("ENERGY_BONUS") : nullptr;
    if (card)
        card->SetInPossessionOf(NPC::Vido());
    else
        Engine::Log::Error(
            "No inventoryObject of ID ENERGY_BONUS: the coach's prize card cannot be handed over");
    LoqVar::NARRATOR_MESSAGE.Set(BW::I18n::T("EVIL_EFFECTIVE_COACH_PRIZE"));
    // Set even when the card was not found, so neither the messages nor the error repeat on later
    // changes.
    EvilCoachPrized = true;
}

} // namespace SF
