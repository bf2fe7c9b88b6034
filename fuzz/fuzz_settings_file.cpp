// libFuzzer target: the reader of the game's typed key-value files (the settings file, the game
// file of a save). Whatever it accepts must give each settings key as a value or a clear refusal,
// and write back to bytes it accepts again the same; whatever it refuses must say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/SaveStore.h"

namespace {

// A key read as the settings reader reads it: a value, or a SaveError naming the key.
template <class T> void Read(const Engine::SaveDocument& doc, const char* key) {
    if (!doc.KeyExists(key)) return;
    try {
        (void)doc.Get<T>(key);
    } catch (const Engine::SaveError& e) {
        if (std::string(e.what()).find(key) == std::string::npos) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Engine::Files::ByteView bytes(data, size);
    std::string problem;
    bool newer = false;
    auto doc = Engine::SaveDocument::Parse("SfableSettings.es3", bytes, problem, newer);
    if (!doc) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    Read<std::string>(*doc, "LANG");
    for (const char* key : {"UseSlowTexts", "DoNotShowJamFeedback", "MusicOff", "ScaledForMobile"})
        Read<bool>(*doc, key);
    for (const char* key : {"MatchDifficulty", "RenderQuality", "AudioVolume"})
        Read<int>(*doc, key);
    Engine::Files::Bytes written;
    try {
        written = doc->Serialize();
    } catch (const Engine::SaveError&) {
        return 0; // a string that is not UTF-8: refused with its key, nothing written
    }
    auto again = Engine::SaveDocument::Parse("SfableSettings.es3", written, problem, newer);
    if (!again || again->Serialize() != written) __builtin_trap();
    return 0;
}
