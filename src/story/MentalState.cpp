/*
 * Changes a character's relationships and records what happened. Both change methods follow one
 * path: check the arguments, find or create the relationship, alter it, raise an emotional change,
 * append a log entry, bounce the feed and rebuild the debug text. Only the episode with Vido is
 * scored. The checks come first, so a rejected call leaves the mind as it was.
 */
#include "story/MentalState.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "story/EmotionalChange.h"
#include "story/Hooks.h"
#include "story/NPC.h"
#include "story/StoryOutcomeManager.h"

namespace SF {
namespace {

// The power is 1 whatever the size of delta: +3 gives one opportunity and one hit, -3 only the
// opportunity.
void Score(int delta) {
    StoryOutcomeManager* score = StoryOutcomeManager::I();
    if (!score) return;
    score->CreateOpportunity(OpportuniyHitEvent::GIRL_RELATIONSHIP, 1);
    if (delta > 0) score->DidHit(OpportuniyHitEvent::GIRL_RELATIONSHIP, 1);
}

} // namespace

void SetupRelationship(Relationship& relationship) {
    relationship.RecentEncounters = BW::Memory(0.2f);
}

// LoveChange stores the love state's number in Quality, so for such an entry this tests that
// number and not a step up or down.
bool IsPositive(const MentalStateChangeLog& log) {
    return static_cast<int>(log.Quality) > 0 || log.SelfEsteemDelta > 0;
}

Relationship* MentalState::RelWith(const NPC& npc, bool createIfNotExisting) {
    for (Relationship& r : relationships)
        if (r.WithID == npc.ID()) return &r;
    if (!createIfNotExisting) return nullptr;
    Relationship& r = relationships.emplace_back();
    r.WithID = npc.ID();
    SetupRelationship(r);
    return &r;
}

Relationship* MentalState::RelWithVido(bool createIfNotExisting) {
    UpdateDebug();
    NPC* vido = NPC::Vido();
    // Thrown even when createIfNotExisting is false; null is returned only for a missing
    // relationship.
    if (!vido) throw StoryError("No NPC for Vido (the main cast is not bound yet)");
    return RelWith(*vido, createIfNotExisting);
}

void MentalState::HadRelationalEpisodeWithVido(int delta, std::string_view /*comment*/,
                                               bool createIfNotExisting, bool emitEvent) {
    NPC* vido = NPC::Vido();
    if (Me && vido && Me == vido) throw StoryError("Do not create this direction");
    Relationship* r = RelWithVido(createIfNotExisting);
    if (!r) return; // no relationship to change and none may be made
    r->RelationshipQuality = BW::TT::ModifyRelativeFinNum(r->RelationshipQuality, delta);
    Score(delta);
    if (emitEvent && Me) EmotionEmitter::Raise(EmotionalChange::Relation(*Me, delta));
    MentalStateChangeLog log;
    log.Type = ChangeType::RELATIONSHIP;
    // The log keeps the requested step, limited to 3 either way, not the effect: quality 2 with
    // delta 5 is logged as 3 even if it could rise by just 1.
    log.Quality = static_cast<RelativeFinNum>(std::clamp(delta, -3, 3));
    log.WithID = vido->ID();
    ChangeLogs.push_back(std::move(log));
    MessageFeed::Bounce();
    UpdateDebug();
}

void MentalState::LoveChange(NPC& towards, std::string_view loveType) {
    if (Me == &towards) throw StoryError("relation change self reference " + towards.AssetName());
    // Parsed before RelWith runs, so an unknown name does not leave a new, empty relationship
    // behind.
    const std::optional<LoveRelationship> love = ParseLoveRelationship(loveType);
    if (!love)
        throw StoryError(fmt::format("\"{}\" is no love state (PAST_LOVER_BROKEN, PAST_LOVER_OK, IMPOSSIBLE, "
                                     "POSSIBLE, ROMANTIC_INTEREST, LOVER)",
                                     loveType));
    RelWith(towards, true)->TypeLove = *love;
    if (Me) EmotionEmitter::Raise(EmotionalChange::Love(*Me, *love, towards));
    MentalStateChangeLog log;
    log.Type = ChangeType::LOVE;
    log.Quality = static_cast<RelativeFinNum>(static_cast<int>(*love));
    log.WithID = towards.ID();
    ChangeLogs.push_back(std::move(log));
    MessageFeed::Bounce();
    UpdateDebug();
}

// RelWith does not call this, so a relationship it creates appears in the text only at the next
// refresh.
void MentalState::UpdateDebug() {
    if (InProduction()) return;
    std::string text = fmt::format("SelfEsteem: {}\n", BW::TT::ToString(SelfEsteem));
    for (const Relationship& r : relationships)
        text += fmt::format("\nRel with {} is {}", r.WithID, BW::TT::ToString(r.RelationshipQuality));
    MentalStateDebug = std::move(text);
}

} // namespace SF
