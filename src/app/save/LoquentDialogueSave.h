// The dialogue engine's own save file as the game's DialogueSaveSource: the bytes of
// "loquent_<id>.sav" from the engine's save manager, and its all-or-nothing load from bytes.
#pragma once

namespace SF {

// Puts the dialogue engine's save file in ShellServices::DialogueSave.
bool UseLoquentSaveFile();

} // namespace SF
