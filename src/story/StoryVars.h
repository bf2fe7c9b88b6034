// The numbered story variables as arrays (ACTOR_1 .. ACTOR_6 and their kin), so that code that
// walks "for n = 1 .. 6" reads them by index instead of spelling every name.
#pragma once

#include <array>

#include "dialogue/LoqVar.h"

namespace SF::StoryVars {

namespace LoqVar = KX::Loquent::LoqVar;

// Groups the numbered dialogue variables into fixed arrays whose index is the variable's number
// minus one: ACTOR[0] is ACTOR_1 and ACTOR[5] is ACTOR_6. The elements are compile-time constants,
// so they hold no changing value themselves; code calls Get on an element to read the current one,
// as CharacterManager does when it looks for its own id among the actors.
inline constexpr std::array<LoqVar::StringVar, 6> ACTOR{LoqVar::ACTOR_1, LoqVar::ACTOR_2, LoqVar::ACTOR_3,
                                                        LoqVar::ACTOR_4, LoqVar::ACTOR_5, LoqVar::ACTOR_6};
inline constexpr std::array<LoqVar::StringVar, 6> THEATRE_ACTOR{
    LoqVar::THEATRE_ACTOR_1, LoqVar::THEATRE_ACTOR_2, LoqVar::THEATRE_ACTOR_3,
    LoqVar::THEATRE_ACTOR_4, LoqVar::THEATRE_ACTOR_5, LoqVar::THEATRE_ACTOR_6};
inline constexpr std::array<LoqVar::IntVar, 6> SELFESTEEM_DELTA{
    LoqVar::ACTOR_1_SELFESTEEM_DELTA, LoqVar::ACTOR_2_SELFESTEEM_DELTA, LoqVar::ACTOR_3_SELFESTEEM_DELTA,
    LoqVar::ACTOR_4_SELFESTEEM_DELTA, LoqVar::ACTOR_5_SELFESTEEM_DELTA, LoqVar::ACTOR_6_SELFESTEEM_DELTA};
// Three entries only, unlike ACTOR's six. A loop over the actors must stop at index 2 here,
// because operator[] of std::array checks no bounds.
inline constexpr std::array<LoqVar::IntVar, 3> PERSONAL_EVOLUTION_DELTA{
    LoqVar::ACTOR_1_PERSONAL_EVOLUTION_DELTA, LoqVar::ACTOR_2_PERSONAL_EVOLUTION_DELTA,
    LoqVar::ACTOR_3_PERSONAL_EVOLUTION_DELTA};
inline constexpr std::array<LoqVar::StringVar, 6> LOCATION_ACTOR_SETUP{
    LoqVar::LOCATION_ACTOR_1_SETUP, LoqVar::LOCATION_ACTOR_2_SETUP, LoqVar::LOCATION_ACTOR_3_SETUP,
    LoqVar::LOCATION_ACTOR_4_SETUP, LoqVar::LOCATION_ACTOR_5_SETUP, LoqVar::LOCATION_ACTOR_6_SETUP};
inline constexpr std::array<LoqVar::StringVar, 6> LOCATION_ACTOR_TARGET{
    LoqVar::LOCATION_ACTOR_1_TARGET, LoqVar::LOCATION_ACTOR_2_TARGET, LoqVar::LOCATION_ACTOR_3_TARGET,
    LoqVar::LOCATION_ACTOR_4_TARGET, LoqVar::LOCATION_ACTOR_5_TARGET, LoqVar::LOCATION_ACTOR_6_TARGET};
// Also limited to actors 1 to 3, with the same bound on the index.
inline constexpr std::array<LoqVar::BoolVar, 3> ACTOR_IN_TRANSIT{
    LoqVar::ACTOR_1_IN_TRANSIT, LoqVar::ACTOR_2_IN_TRANSIT, LoqVar::ACTOR_3_IN_TRANSIT};

} // namespace SF::StoryVars
