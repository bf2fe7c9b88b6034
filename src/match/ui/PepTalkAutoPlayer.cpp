// See PepTalkAutoPlayer.h.
#include "match/ui/PepTalkAutoPlayer.h"

#include <string>
#include <utility>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "engine/Random.h"
#include "match/sim/MatchManager.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/PepTalkManager.h"

namespace SF::PepTalkAutoPlayer {

namespace {

struct State {
    bool talked = false;                 // a pep talk was ended in this run (the road's step)
    bool autoPlayed = false;             // a jam was auto-played in this run (the road's step)
    std::array<int, 3> talk{-1, -1, -1}; // the talk being composed (indices in each row)
};

State& St() {
    static State s;
    return s;
}

MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

bool Compose(AutoPlayer& player, PepTalkManager& pep, State& s) {
    using T = PepTalkConfig::PepType;
    if (s.talk[0] < 0) {
        s.talk = TalkFor(pep, player.Choose(3)); // each match day's aim, as the seed has it
        if (s.talk[0] < 0) s.talk = {0, 0, 0};
    }
    // Row by row, from what the panel holds (a press the button dropped is pressed again).
    const std::array<const PepTalkConfig::PepTalkEntry*, 3> chosen = {pep.directionChosen, pep.empathyChosen,
                                                                      pep.meaningChosen};
    for (int c = 0; c < 3; ++c) {
        const auto row = static_cast<std::size_t>(c);
        if (chosen[row] == pep.Phrase(static_cast<T>(c), s.talk[row])) continue;
        const std::string name = "PepPhrase" + std::to_string(c) + std::to_string(s.talk[row]);
        if (AutoPlayer::Clickable(name)) player.Click(name);
        return true;
    }
    if (player.ClickFirst({"PepGo"})) s.talk = {-1, -1, -1};
    return true;
}

} // namespace

std::array<int, 3> TalkFor(PepTalkConfig& table, int outcome) {
    using T = PepTalkConfig::PepType;
    const MatchManager* mm = MM();
    const PepTalkConfig::World world = mm ? PepTalkConfig::World::Of(*mm) : PepTalkConfig::World{};
    for (int d = 0; d < table.PhrasesOf(T::DIRECTION); ++d)
        for (int e = 0; e < table.PhrasesOf(T::EMPATHY); ++e)
            for (int m = 0; m < table.PhrasesOf(T::MEANING); ++m) {
                const std::array<const PepTalkConfig::PepTalkEntry*, 3> talk = {
                    table.Phrase(T::DIRECTION, d), table.Phrase(T::EMPATHY, e), table.Phrase(T::MEANING, m)};
                int total = PepTalkConfig::PairTerm(talk);
                for (const auto* p : talk)
                    total +=
                        PepTalkConfig::ComputeWorldStateCompatibilityFor(*p, world) - p->NumberOfTimesPicked;
                if (static_cast<int>(PepTalkConfig::OutcomeOf(total)) == outcome) return {d, e, m};
            }
    return {-1, -1, -1};
}

bool Play(AutoPlayer& player) {
    State& s = St();
    InfosManager* flow = InfosManager::I();
    if (flow && flow->DidPepTalk) s.talked = true;
    if (PepTalkManager* pep = PepTalkManager::I()) {
        const std::string panel = pep->ShownPanel();
        if (panel == "CHOICE") return player.ClickFirst({"PepYes"}) || true;
        if (panel == "GENERATE") return Compose(player, *pep, s);
        if (panel == "REACTION") {
            player.ClickFirst({"PepEnd"});
            return true;
        }
    }
    if (AutoPlayManager* autoplay = AutoPlayManager::I()) {
        if (autoplay->Running()) return true; // nothing to press while the laps roll
        if (autoplay->WhichLastMatchAutoplayed > 0) s.autoPlayed = true;
        MatchManager* mm = MM();
        // The break before the last jam of each match day: the team plays it.
        if (flow && mm && autoplay->WhichLastMatchAutoplayed == 0 &&
            mm->NumberOfJamsCompleted + 1 == mm->Params.TOT_JAMS_IN_MATCH && !mm->MatchOver() &&
            AutoPlayer::Clickable("AutoPlayJam")) {
            if (flow->CanAdvance()) player.Click("AutoPlayJam");
            return true;
        }
    }
    return false;
}

void Register() {
    // Once per set of hooks (tests empty them between cases): the marker entry, under a name no
    // scene has, says the match's player is wrapped already.
    if (Hooks().AutoPlayScenes.count("Match PepTalk")) return;
    Hooks().AutoPlayScenes["Match PepTalk"] = [](AutoPlayer&) {};
    AutoPlayScene match = Hooks().AutoPlayScenes["Match"];
    Hooks().AutoPlayScenes["Match"] = [match](AutoPlayer& player) {
        if (Play(player)) return;
        if (match) match(player);
    };
    Hooks().AutoPlayRoad.push_back({"gave a pep talk", [] { return St().talked; }});
    Hooks().AutoPlayRoad.push_back({"let the team auto-play a jam", [] { return St().autoPlayed; }});
}

void ResetForTests() {
    St() = State{};
}

} // namespace SF::PepTalkAutoPlayer
