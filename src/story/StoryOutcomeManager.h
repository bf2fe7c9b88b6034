// The coach's score: every situation in which the coach could do well is an opportunity, counted
// with a power under one of five kinds; every time the coach does well is a hit of the same kind.
// The ratio gives an outcome level 0..6 with a label, decides whether the story collapses into a
// crisis, and grants a one-time bonus card to a coach who wins every match while failing the
// characters.
//
// Arithmetic is single precision on purpose: the level thresholds b + k * c are compared as
// floats, so 7 hits of 10 opportunities give level 3 (it would be 4 in double precision).
//
//   DoSetup once per game; CreateOpportunity / DidHit count while ChangeScores is on
//   ComputeBase, GetLevelNormalized_0_6, GetScoreNormalized, GetLabelForNormLevel, Collapsed
//   Results: the per-kind summary of the ending
#pragma once

#include <string>

#include "app/Hooks.h"
#include "framework/core/Setuppable.h"
#include "story/StoryTypes.h"

namespace SF {

class StoryOutcomeManager final : public StoryOutcomeServices {
  public:
    // The registered score keeper, or null.
    static StoryOutcomeManager* I();

    bool DoDebug = false;       // logs every change; cleared in Production
    bool PushCollapsed = false; // development: forces the collapse test
    bool ChangeScores = true;   // off while the new game sets the minds up
    BW::Setuppable setup = BW::Setuppable::NewInstance();

    // Once per latch: scoring on; for a new game (not restoring) empty counters and no prize.
    void DoSetup();

    void CreateOpportunity(OpportuniyHitEvent kind, int power) override;
    void DidHit(OpportuniyHitEvent kind, int power);
    void DebugCreateOpp() { CreateOpportunity(OpportuniyHitEvent::GIRL_RELATIONSHIP, 1); }
    void DebugCreateHit() { DidHit(OpportuniyHitEvent::GIRL_RELATIONSHIP, 1); }

    int OppCount(OpportuniyHitEvent kind) const;
    int HitCount(OpportuniyHitEvent kind) const;

    // 0.3 below 20 opportunities, 0.4 below 40, 0.5 below 60, else 0.6.
    static float ComputeBase(int opps);
    int GetLevelNormalized_0_6() const override;
    static int GetLevelNormalized_0_6(int nhits, int opps);
    float GetScoreNormalized() const;
    static float GetScoreNormalized(int nhits, int opps);
    // The I18n label of a level ("SELF_ESTEEM_MINUSTHREE" .. "SELF_ESTEEM_PLUSTHREE"); "" outside 0..6.
    std::string GetLabelForNormLevel(int levelNormalized06) const override;
    // At least 20 opportunities and a ratio strictly below b + (1 - b) / 7 - 0.01.
    bool Collapsed() const;
    // One line per kind: I18n.T(kind + "_GOT", percentage) and "\n".
    std::string Results() const;

  protected:
    void Awake() override;

  private:
    void CheckSpecialBonus();
};

} // namespace SF
