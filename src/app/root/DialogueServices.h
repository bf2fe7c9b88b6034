// Fills the shell's services with the dialogue engine's: its save file, the UI strings (I18n over
// the "UI Labels" dialogue) and the language switch; and connects the dialogue engine's console
// to the debug console. The title scene calls it before it makes the game root.
#pragma once

namespace SF {

// Also makes the persistent I18n object when the run has none yet.
void UseDialogueServices();

} // namespace SF
