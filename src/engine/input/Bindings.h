// The one table that maps keyboard keys and controller inputs onto the actions of player 0.
// Every back end reads it, so the keyboard in a window, a pad and a headless script agree.
#pragma once

#include <vector>

#include "engine/input/InputTypes.h"

namespace Engine {

// A stick or trigger bound as a button: held while the axis is pushed past the threshold in
// the given direction (+1 or -1). It lets go only below `releaseThreshold`, so a stick resting
// near the threshold does not chatter out a stream of presses.
struct AxisBinding {
    PadAxis axis = PadAxis::LeftX;
    int direction = 1;
    float threshold = 0.5f;
    float releaseThreshold = 0.4f;
    friend bool operator==(const AxisBinding&, const AxisBinding&) = default;
};

struct ActionBinding {
    InputAction action = InputAction::FIRE;
    std::vector<Key> keys;
    std::vector<PadButton> buttons;
    std::vector<AxisBinding> axes;
};

class BindingTable {
  public:
    BindingTable() = default;
    explicit BindingTable(std::vector<ActionBinding> rows);

    // The shipped bindings (see Bindings.cpp for the layout and why).
    static const BindingTable& Default();

    // The row of an action (an empty row when the table has none).
    const ActionBinding& Of(InputAction action) const;
    // Actions a key or button drives, in action order.
    std::vector<InputAction> ActionsForKey(Key key) const;
    std::vector<InputAction> ActionsForButton(PadButton button) const;
    std::vector<InputAction> ActionsForAxis(PadAxis axis) const;

    const std::vector<ActionBinding>& Rows() const { return rows_; }

  private:
    std::vector<ActionBinding> rows_; // one per action, in action order
};

} // namespace Engine
