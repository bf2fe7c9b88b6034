// The dialogue engine's half of a save: the bytes of its file ("loquent_<id>.sav") and the way
// back from them. The game writes those bytes in one all-or-nothing group with its own game file,
// so it asks for bytes instead of letting the engine write the file itself.
#pragma once

#include <exception>
#include <string>

#include "engine/Files.h"

namespace SF {

class DialogueSaveSource {
  public:
    struct Restored {
        bool ok = false;
        // The bytes are not a dialogue save (bad JSON, arrays that do not match): the file is
        // unusable. False for a refusal that says nothing of the file (no project open).
        bool malformed = false;
        std::string error;
    };

    virtual ~DialogueSaveSource() = default;
    // The whole file for the current story variables and per-dialogue data, no dialogue
    // position. Throws on failure (nothing is written then).
    virtual Engine::Files::Bytes SaveBytes() = 0;
    // Replaces the story variables and per-dialogue data with the file's, all or nothing: when it
    // does not report ok, the state is as before the call.
    virtual Restored RestoreFromBytes(Engine::Files::ByteView bytes) = 0;
    // Whether the bytes would restore, the state left as it is: they are taken, then the state
    // from before is put back.
    virtual Restored Check(Engine::Files::ByteView bytes) {
        Engine::Files::Bytes before;
        try {
            before = SaveBytes();
        } catch (const std::exception& e) {
            return {false, false, e.what()};
        }
        Restored r = RestoreFromBytes(bytes);
        if (r.ok) RestoreFromBytes(before);
        return r;
    }
};

} // namespace SF
