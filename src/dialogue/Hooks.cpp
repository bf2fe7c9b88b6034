/*
 * Keeps the hooks in a function static, built at first use.
 */
#include "dialogue/Hooks.h"

namespace KX::Loquent {

DialogueHooks& Hooks() {
    static DialogueHooks hooks;
    return hooks;
}

void ResetHooks() { Hooks() = DialogueHooks{}; }

} // namespace KX::Loquent
