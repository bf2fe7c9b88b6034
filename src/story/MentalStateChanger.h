// The out-variable command bus: after every node the game walks (quest logic dialogues, headless
// questions, staged conversations) and once per character at the new-game set-up, it looks at a
// fixed list of command variables in a fixed order, carries out each one that is set and clears
// it, so that every command acts once. It also answers two read-back queries by writing their
// results into story variables for the script's next node. The mind changes it makes are scored.
//
// Steps, in order (see ChangeOrReadFromLoqVars in the .cpp): feed clear, lock state, sound,
// music, music cut, news, task box, narrator card, image card, task-check card, banner card,
// special event, local failure, self-esteem, evolution, relationship read-back, relationship
// with Vido read-back, episode with Vido, love changes, task box and team meter.
//
// A command is cleared before it acts, so a command that fails (an unknown name, a missing
// picture) is logged and dropped instead of failing again at every later run; the steps after it
// still run. Only the two steps that need a known character (episode with Vido, love changes) and
// the special event without its scene component leave their variables set for a later run.
#pragma once

#include <string_view>

namespace KX::Loquent {
class DialogueNode;
}

namespace SF {

class NPC;

class MentalStateChanger {
  public:
    // The node the bus last ran for; the same node twice in a row runs once. Headless walks clear
    // it when they start.
    static inline const KX::Loquent::DialogueNode* latestNode = nullptr;
    static void ResetGuard() { latestNode = nullptr; }

    // `node`: the node just reached, or null (then the bus always runs). `npc`: the character the
    // relationship commands apply to, or null (the node's speaker then). `emitEvent`: an episode
    // with Vido raises the emotional change.
    static void ChangeOrReadFromLoqVars(const KX::Loquent::DialogueNode* node, NPC* npc, bool emitEvent);
    static void ChangeEsteemFromLoqVars();
    static void ChangePersonalEvolutionFromLoqVars();
    // One character's self-esteem or evolution, scored; nothing for a delta of 0 or no name.
    static void Esteem(std::string_view actorN, int delta);
    static void PersonalEvolution(std::string_view actorN, int delta);

    // MUSIC_CUT lowers the music to 10% for 5 s. The restore is kept as a due time and applied by
    // UpdateMusicCut, which the director calls every frame, so a scene change inside those 5 s
    // (which kills every delayed call) cannot leave the music at 10%.
    static constexpr float kMusicCutVolume = 0.1f;
    static constexpr float kMusicCutSeconds = 5.0f;
    static void UpdateMusicCut();
    // Restores a pending cut now: the director going away must not leave the music at 10%.
    static void FinishMusicCut();
    // Forgets a pending music cut without restoring (tests, a new run).
    static void ResetMusicCut();
    static bool MusicCutPending();
};

} // namespace SF
