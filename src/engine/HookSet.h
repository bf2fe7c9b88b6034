// One set of hooks per layer (README, "Hooks"): the layer's struct of slots, made on first use and
// kept for the whole run, and its reset, which empties every slot at once.
#pragma once

namespace Engine {

template <class Slots> Slots& HookSet() {
    static Slots slots;
    return slots;
}

template <class Slots> void ResetHookSet() {
    HookSet<Slots>() = Slots{};
}

} // namespace Engine
