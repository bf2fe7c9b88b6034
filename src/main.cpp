// The skatefable program: parses the command line, boots the engine on a back end and runs frames.
#include <cstdio>
#include <string>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Options.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

// Frames a headless run takes when --frames is not given.
constexpr int kDefaultHeadlessFrames = 120;

} // namespace

int main(int argc, char** argv) {
    Engine::ParsedOptions parsed = Engine::ParseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const Engine::Options& options = *parsed.options;

    Engine::Platform::SetApplicationVersion(SKATEFABLE_VERSION);
    Engine::ApplyOptions(options);
    if (!Engine::Files::IsFolder(Engine::Files::DataFolder())) {
        std::fprintf(stderr, "skatefable: no data folder at %s (give one with --data DIR)\n",
                     Engine::Files::DataFolder().string().c_str());
        return 2;
    }

    int errors = 0;
    Engine::Log::AddListener([&errors](const Engine::LogEntry& e) {
        if (e.type == Engine::LogType::Error) ++errors;
    });

    // Until the game's scenes exist, the title scene is empty.
    Engine::Scenes::Register("Intro", [] {});
    Engine::Scenes::LoadScene("Intro");

    Engine::Headless::HeadlessBackend backend;
    Engine::Loop loop(backend);
    const int frames = loop.Run(options.frames.value_or(kDefaultHeadlessFrames));

    std::printf("skatefable %s: %d frames headless, scene '%s', %.2f s of game time, seed %u, %d errors\n",
                SKATEFABLE_VERSION, frames, Engine::Scenes::ActiveSceneName().c_str(),
                Engine::Time::timeAsDouble(), Engine::Random::MasterSeed(), errors);
    Engine::ResetEngine();
    return errors == 0 ? 0 : 1;
}
