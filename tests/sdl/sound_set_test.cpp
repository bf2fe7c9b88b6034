// The bundled sound set through SDL_mixer (dummy driver, no window): every id of the audio
// catalogue names a listed clip whose file decodes, as long as the clip catalogue says (the audio
// manager ends one-shots and draws random starts by that length), loops join without a click,
// and no sound file lies unlisted.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipCatalogue.h"
#include "engine/sdl/SdlAudio.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(SKATEFABLE_SOURCE_DIR) / "assets";

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

class SoundSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        oldDriver_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::Files::SetDataFolder(kAssets);
        ASSERT_TRUE(clips.LoadJson(ReadJson(kAssets / "config" / "audio_clips.json").dump()).empty());
        std::string why;
        device = Engine::Sdl::SdlAudio::Open(&why);
        ASSERT_TRUE(device) << why;
    }
    void TearDown() override {
        device.reset();
        Engine::Files::SetDataFolder({});
        if (oldDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
    }

    // Every entry of the audio catalogue's themed lists.
    static std::vector<nlohmann::json> Entries() {
        std::vector<nlohmann::json> out;
        const nlohmann::json doc = ReadJson(kAssets / "config" / "audio.json");
        for (const auto& [key, list] : doc.items())
            if (list.is_array())
                for (const auto& e : list)
                    out.push_back(e);
        return out;
    }

    Engine::ClipCatalogue clips;
    std::unique_ptr<Engine::Sdl::SdlAudio> device;

  private:
    std::string oldDriver_;
};

struct Decoded {
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk{nullptr, Mix_FreeChunk};
    const Sint16* samples() const { return reinterpret_cast<const Sint16*>(chunk->abuf); }
    std::size_t frames() const { return chunk->alen / 4; } // 16-bit stereo
};

TEST_F(SoundSetTest, EveryCatalogueIdPlaysAFileThatDecodesAtItsListedLength) {
    std::map<std::string, bool> loops; // clip -> played looping by some entry
    ASSERT_FALSE(Entries().empty());
    for (const auto& e : Entries()) {
        const std::string name = e.value("Name", "");
        SCOPED_TRACE(name);
        ASSERT_TRUE(e.contains("Audio") && e["Audio"].is_object()) << "no clip record";
        const auto& a = e["Audio"];
        EXPECT_TRUE(Engine::ParseAudioGroup(a.value("group", ""))) << a.value("group", "");
        ASSERT_NE(clips.Find(a.value("clip", "")), nullptr)
            << a.value("clip", "") << " is not in the clip catalogue";
        bool& loop = loops[a["clip"].get<std::string>()];
        loop = loop || a.value("loop", false);
    }
    for (const auto& [clip, loop] : loops) {
        const Engine::ClipInfo& info = *clips.Find(clip);
        SCOPED_TRACE(clip + " (" + info.file + ")");
        const Engine::Files::CheckedPath path = Engine::Files::DataPath("sounds/" + info.file);
        ASSERT_TRUE(path) << path.error;
        Decoded d;
        d.chunk.reset(Mix_LoadWAV(path.path.string().c_str()));
        ASSERT_TRUE(d.chunk) << Mix_GetError();
        const double seconds = static_cast<double>(d.frames()) / device->Frequency();
        EXPECT_NEAR(seconds, info.length, 0.02);
        // One channel is enough: the files are mono, played on both.
        const Sint16* s = d.samples();
        int peak = 0;
        std::vector<int> steps;
        steps.reserve(d.frames());
        for (std::size_t i = 0; i < d.frames(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i * 2])));
            if (i > 0) steps.push_back(std::abs(s[i * 2] - s[i * 2 - 2]));
        }
        EXPECT_GT(peak, 3000) << "barely audible";
        EXPECT_LT(peak, 32767) << "clipped";
        if (loop) {
            // Where the loop joins, the step from the last frame back to the first is no bigger
            // than all but the clip's largest thousandth of steps between neighbours: no click.
            auto rare = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
            std::nth_element(steps.begin(), rare, steps.end());
            EXPECT_LE(std::abs(s[0] - s[(d.frames() - 1) * 2]), *rare);
        } else {
            EXPECT_LT(std::abs(s[0]), 600) << "a one-shot starts at silence";
        }
    }
}

TEST_F(SoundSetTest, EverySoundFileIsListed) {
    std::set<std::string> listed;
    const nlohmann::json doc = ReadJson(kAssets / "config" / "audio_clips.json");
    for (const auto& c : doc["clips"])
        listed.insert(c["file"].get<std::string>());
    std::uintmax_t bytes = 0;
    for (const auto& f : fs::recursive_directory_iterator(kAssets / "sounds")) {
        if (!f.is_regular_file()) continue;
        bytes += f.file_size();
        EXPECT_TRUE(listed.contains(fs::relative(f.path(), kAssets / "sounds").generic_string())) << f.path();
    }
    EXPECT_LT(bytes, 8u * 1024 * 1024) << "the sound set must stay small";
}

} // namespace
