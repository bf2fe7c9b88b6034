// See PepTalkConfig.h.
#include "match/ui/PepTalkConfig.h"

#include <algorithm>

#include "framework/debug/Qologger.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"

namespace SF {

namespace {

using Entry = PepTalkConfig::PepTalkEntry;

// Reads the pep-talk phrases from the config and scores a talk made of three of them. Loading
// turns names into enum values through the name arrays below and refuses names it does not know
// and columns too long for the panel. For scoring, World::Of takes a snapshot of the match, each
// phrase is judged against it, PairTerm judges the phrases against each other, and the caller
// passes the total, less earlier picks, to OutcomeOf. The scoring functions are static and change
// nothing in the table.
constexpr std::array<std::string_view, 8> kTags = {"UNDEFINED",    "INTRINSIC",   "EXTRINSIC",
                                                   "SAVE_ENERGY",  "BURN_ENERGY", "MORE_THAN_WINNING",
                                                   "ONLY_WINNING", "FLOWING"};
constexpr std::array<std::string_view, 7> kConditions = {
    "UNDEFINED", "AREWINNING", "ARELOSING", "BURNEDENERGY", "SAVEDENERGY", "GOODRANKING", "BADRANKING"};
constexpr std::array<std::string_view, 3> kTypes = {"DIRECTION", "EMPATHY", "MEANING"};

// The position of a name becomes the enum value, so the arrays must keep the order of their enums;
// a swapped pair would load without an error and mean the wrong thing. The match is exact,
// capitals included.
template <class E, std::size_t N>
std::optional<E> Named(const std::array<std::string_view, N>& names, std::string_view n) {
    for (std::size_t k = 0; k < N; ++k)
        if (names[k] == n) return static_cast<E>(k);
    return std::nullopt;
}

template <class E, std::size_t N>
std::vector<E> ReadNames(const Engine::ConfigReader& r, std::string_view field,
                         const std::array<std::string_view, N>& names) {
    std::vector<std::string> raw;
    r.Optional(field, raw);
    std::vector<E> out;
    for (const std::string& n : raw) {
        const std::optional<E> e = Named<E>(names, n);
        if (!e) {
            std::string known;
            for (std::string_view k : names)
                known += (known.empty() ? "" : ", ") + std::string(k);
            // Fail has to throw, since the line after this block reads the value without another
            // check.
            r.Fail(std::string(field), "names \"" + n + "\", which is none of " + known);
        }
        out.push_back(*e);
    }
    return out;
}

bool Has(const std::vector<PepTalkConfig::PepTags>& list, PepTalkConfig::PepTags t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// Distinct tags of `a` that `b` lists too.
int Shared(const std::vector<PepTalkConfig::PepTags>& a, const std::vector<PepTalkConfig::PepTags>& b) {
    int n = 0;
    // A tag counts only at its first place in `a`, so FLOWING listed twice there and once in `b`
    // adds 1, not 2.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::find(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(k), a[k]) ==
                a.begin() + static_cast<std::ptrdiff_t>(k) &&
            Has(b, a[k]))
            ++n;
    return n;
}

} // namespace

std::optional<PepTalkConfig::PepTags> PepTalkConfig::TagNamed(std::string_view name) {
    return Named<PepTags>(kTags, name);
}
std::optional<PepTalkConfig::PepConditions> PepTalkConfig::ConditionNamed(std::string_view name) {
    return Named<PepConditions>(kConditions, name);
}
std::optional<PepTalkConfig::PepType> PepTalkConfig::TypeNamed(std::string_view name) {
    return Named<PepType>(kTypes, name);
}

void ReadConfig(const Engine::ConfigReader& r, PepTalkConfig::PepTalkEntry& out) {
    r.Field("ID", out.ID);
    const std::string type = r.Field<std::string>("Type");
    const std::optional<PepTalkConfig::PepType> t = PepTalkConfig::TypeNamed(type);
    if (!t) r.Fail("Type", "names \"" + type + "\"; use DIRECTION, EMPATHY or MEANING");
    out.Type = *t;
    out.Compatible = ReadNames<PepTalkConfig::PepTags>(r, "Compatible", kTags);
    out.Incompatible = ReadNames<PepTalkConfig::PepTags>(r, "Incompatible", kTags);
    out.Conditions = ReadNames<PepTalkConfig::PepConditions>(r, "Conditions", kConditions);
    out.NumberOfTimesPicked = 0;
}

void ReadConfig(const Engine::ConfigReader& r, PepTalkConfig& out) {
    r.Field("Entries", out.Entries);
    r.Optional("GoodTalkBonus", out.GoodTalkBonus);
    r.Optional("BadTalkMalus", out.BadTalkMalus);
    r.Field("ReactionGenText", out.ReactionGenText);
    // Runs after Entries is filled, because PhrasesOf counts what was loaded; nine phrases in a
    // column pass and a tenth fails.
    for (int c = 0; c < 3; ++c)
        if (out.PhrasesOf(static_cast<PepTalkConfig::PepType>(c)) > PepTalkConfig::kButtonsPerColumn)
            r.Fail("Entries", "has more " + std::string(kTypes[static_cast<std::size_t>(c)]) +
                                  " phrases than the panel's " +
                                  std::to_string(PepTalkConfig::kButtonsPerColumn) +
                                  " buttons of that column");
}

// The index drops only on entries of the wanted type, as && skips the decrement for the others.
// With types DIRECTION, EMPATHY, DIRECTION, asking for DIRECTION 1 returns the third entry. The
// pointer leads into Entries, so it must not be kept across a change to that vector.
PepTalkConfig::PepTalkEntry* PepTalkConfig::Phrase(PepType type, int i) {
    for (PepTalkEntry& e : Entries)
        if (e.Type == type && i-- == 0) return &e;
    return nullptr;
}

int PepTalkConfig::PhrasesOf(PepType type) const {
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                          [type](const PepTalkEntry& e) { return e.Type == type; }));
}

PepTalkConfig::World PepTalkConfig::World::Of(const MatchManager& mm) {
    World w;
    w.Home = mm.Home.Score;
    w.Away = mm.Away.Score;
    // One fraction is taken for the whole team, so all skaters are measured at the same point of
    // the match.
    const float f = mm.MatchCompletedPerc();
    for (const SlidingEntity* s : mm.Home.GetAllTeam())
        w.EnergyBalance += s->DeltaMatch(f);
    KX::Debugging::Qologger::Log("saving energy", std::to_string(w.EnergyBalance));
    // Without team data Ranking stays 0, which the conditions below judge as a bad ranking.
    // Prestige 3 at match 6 gives 0.5, just enough for a good one.
    if (const TeamData* data = mm.Home.Data)
        // A record that was never played counts as its first match (no division by 0).
        w.Ranking =
            static_cast<float>(data->TeamPrestigeLevel) / static_cast<float>(std::max(1, data->MatchNumber));
    return w;
}

// A phrase listing ARELOSING and BURNEDENERGY, at 10 to 12 with a balance of 5, gets 1 - 1 = 0. A
// phrase without conditions also gets 0.
int PepTalkConfig::ComputeWorldStateCompatibilityFor(const PepTalkEntry& phrase, const World& world) {
    int w = 0;
    for (PepConditions c : phrase.Conditions) {
        bool holds = false;
        switch (c) {
        case PepConditions::ARELOSING:
            holds = world.Home < world.Away;
            break;
        case PepConditions::AREWINNING:
            holds = world.Home >= world.Away; // a tie counts as winning
            break;
        case PepConditions::BURNEDENERGY:
            holds = world.EnergyBalance <= 0;
            break;
        case PepConditions::SAVEDENERGY:
            holds = world.EnergyBalance > 0;
            break;
        case PepConditions::BADRANKING:
            holds = world.Ranking < 0.5f;
            break;
        case PepConditions::GOODRANKING:
            holds = world.Ranking >= 0.5f;
            break;
        case PepConditions::UNDEFINED:
            // This continues the for loop and so skips the count below; a break would reach it
            // with `holds` false and take off 1.
            continue; // a placeholder condition judges nothing
        }
        w += holds ? 1 : -1;
    }
    return w;
}

// Only the compatible tags of `with` are read, so its own dislikes count when the pair is scored
// the other way round. If both like FLOWING and `focused` rejects the EXTRINSIC that `with` likes,
// the result is 1 - 1 = 0.
int PepTalkConfig::ComputeScoreFor(const PepTalkEntry& focused, const PepTalkEntry& with) {
    return Shared(focused.Compatible, with.Compatible) - Shared(focused.Incompatible, with.Compatible);
}

// Empty places are skipped, so an unfinished talk can be scored too: two phrases that share one
// tag and have no clash give 2, one from each order.
int PepTalkConfig::PairTerm(const std::array<const PepTalkEntry*, 3>& talk) {
    int x = 0;
    for (std::size_t a = 0; a < talk.size(); ++a)
        for (std::size_t b = 0; b < talk.size(); ++b)
            if (a != b && talk[a] && talk[b]) x += ComputeScoreFor(*talk[a], *talk[b]);
    return x;
}

// Both limits are inclusive: a world term of 1, a pair term of 2 and one repeat make 2, which is
// good, while a second repeat makes it 1, so-so.
PepTalkConfig::Outcome PepTalkConfig::OutcomeOf(int total) {
    if (total >= 2) return Outcome::GOOD;
    if (total <= -2) return Outcome::BAD;
    return Outcome::SOSO;
}

std::string_view PepTalkConfig::CommandOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::GOOD:
        return "GOOD_PEP";
    case Outcome::BAD:
        return "BAD_PEP";
    case Outcome::SOSO:
        break;
    }
    return "SOSO_PEP";
}

} // namespace SF
