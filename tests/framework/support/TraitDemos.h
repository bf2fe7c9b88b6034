// Diagnostic components that exercise the toolkit's levels, the episode memory and the character
// trait, writing what they find to the engine log; the memory tests run them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"

namespace BW {

class TTTest : public Engine::Component {
  public:
    // Seven ModifyBy cases with whether each holds.
    std::vector<std::pair<std::string, bool>> TestFinNumOperations() const;
};

class MemoryTest : public Engine::Component {
  public:
    // A memory of decay 0.01, five labels (one twice), three GetMostFresh calls logged.
    void Test();
};

class CharacterTraitTest : public Engine::Component {
  protected:
    // Four states, built twice (decay 1 and 0.8), a run of episodes, the state after each group.
    void Start() override;
};

} // namespace BW
