// Sound in the window: a missing clip is heard as a short generated tone (never silence, never a
// failure) and ends early so the manager lets it go; real files play; the group mixers' low-pass
// reaches the device.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "SdlTest.h"
#include "engine/Files.h"
#include "engine/audio/AudioManager.h"
#include "engine/sdl/SdlAudio.h"

namespace {

using namespace Engine;
using Testing::SdlTest;
namespace fs = std::filesystem;

TEST(SdlTone, IsASoftNoteThenSilenceUpToItsPeriod) {
    const auto samples = Sdl::SdlAudio::MakeTone(48000, 440, 2.0f);
    ASSERT_EQ(samples.size(), 48000u * 2 * 2);
    long loud = 0, lateNoise = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool early = i < 48000u * 2 / 5; // the first 0.2 s
        if (early && std::abs(samples[i]) > 2000) ++loud;
        if (!early && samples[i] != 0) ++lateNoise;
    }
    EXPECT_GT(loud, 2000);
    EXPECT_EQ(lateNoise, 0);
    EXPECT_EQ(samples.front(), 0) << "no click at the start";
}

// The window with its sound written to a file by SDL's disk driver, and a data folder holding one
// real clip (sounds/ui/beep.wav, a square wave).
class AudioTest : public SdlTest {
  protected:
    void BeforeOpen() override {
        data_ = fs::temp_directory_path() / ("skatefable-audio-" + std::to_string(::getpid()));
        fs::create_directories(data_ / "sounds" / "ui");
        WriteWav(data_ / "sounds" / "ui" / "beep.wav");
        Files::SetDataFolder(data_);
        const char* old = std::getenv("SDL_AUDIODRIVER");
        oldDriver_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (data_ / "out.raw").string().c_str(), 1);
    }
    Sdl::WindowSettings Settings() const override {
        auto s = SdlTest::Settings();
        s.audio = true;
        return s;
    }
    void TearDown() override {
        SdlTest::TearDown();
        if (oldDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
        Files::SetDataFolder({});
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    static void WriteWav(const fs::path& file) {
        const std::uint32_t rate = 48000, frames = rate / 2;
        std::ofstream out(file, std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + frames * 4);
        out.write("WAVEfmt ", 8);
        u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
        out.write("data", 4);
        u32(frames * 4);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const std::int16_t v = (i / 60) % 2 ? 8000 : -8000;
            u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v));
        }
    }
    // Frames with real time passing, so the disk driver (which plays in real time) moves on.
    void RealFrames(int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            SDL_Delay(10);
        }
    }
    Sdl::SdlAudio* Device() { return backend->Audio(); }
    fs::path data_;
    std::string oldDriver_;
};

TEST_F(AudioTest, AMissingClipIsHeardAsAToneThatEndsEarly) {
    ASSERT_NE(Device(), nullptr) << "the disk driver opens anywhere";
    ASSERT_TRUE(TheAudio().Catalogue().Add("UI_MISSING", "ui/missing.ogg", 3.0f));
    const SourceId id = TheAudio().Play({"UI_MISSING", AudioGroup::UI});
    ASSERT_TRUE(id);
    RealFrames(3);
    EXPECT_TRUE(Device()->UsedTone("UI_MISSING"));
    EXPECT_TRUE(Logged("UI_MISSING", LogType::Warning));
    RealFrames(40);
    // The manager's clock is far from the catalogue's 3 s, but the tone is over: the source goes.
    EXPECT_LT(Time::unscaledTime(), 1.0f);
    EXPECT_FALSE(TheAudio().Source(id)) << "the device reported the stand-in finished";

    loop.reset();
    backend.reset(); // closes the device: the file is complete
    std::ifstream in(data_ / "out.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4000u);
    long loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t v;
        std::memcpy(&v, &bytes[i], 2);
        if (std::abs(v) > 1000) ++loud;
    }
    EXPECT_GT(loud, 500) << "the tone reached the sound output";
}

TEST_F(AudioTest, ARealClipPlaysFromItsFileAndTheLowpassReachesTheDevice) {
    ASSERT_NE(Device(), nullptr);
    ASSERT_TRUE(TheAudio().Catalogue().Add("UI_BEEP", "ui/beep.wav", 0.5f));
    const SourceId id = TheAudio().Play({"UI_BEEP", AudioGroup::UI});
    RealFrames(3);
    EXPECT_FALSE(Device()->UsedTone("UI_BEEP"));
    EXPECT_FALSE(Logged("UI_BEEP", LogType::Warning));
    EXPECT_TRUE(TheAudio().IsPlaying(id));
    EXPECT_EQ(Device()->PlayingCount(), 1);

    EXPECT_GE(Device()->LowpassHz(AudioGroup::Music), 20'000);
    TheAudio().TransitionToSnapshot(AudioGroup::Music, "musicLowpass", 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Device()->LowpassHz(AudioGroup::Music), 1'000);
    EXPECT_GE(Device()->LowpassHz(AudioGroup::UI), 20'000) << "other groups stay open";

    TheAudio().Stop(id);
    Frames(1);
    EXPECT_EQ(Device()->PlayingCount(), 0);
}

TEST_F(AudioTest, StartingPartWayIntoALoopAndPitchNeverFail) {
    ASSERT_NE(Device(), nullptr);
    ASSERT_TRUE(TheAudio().Catalogue().Add("AMB_BEEP", "ui/beep.wav", 0.5f));
    const SourceId looped = TheAudio().PlayFrom({"AMB_BEEP", AudioGroup::Ambient, 1, 1.5f, true}, 0.4f, true);
    const SourceId low = TheAudio().Play({"AMB_BEEP", AudioGroup::Ambient, 0.5f, 0.5f, false});
    RealFrames(12); // past the first part of the loop: it goes on from the top
    EXPECT_TRUE(TheAudio().IsPlaying(looped));
    EXPECT_TRUE(TheAudio().IsPlaying(low)) << "half speed: twice as long as its 0.5 s";
    EXPECT_EQ(Device()->PlayingCount(), 2);
}

} // namespace
