// The back end players use: an SDL2 window and renderer, frame pacing, input from the keyboard,
// mouse, touch and game controllers (plus the same input scripts as headless), sound through
// SDL_mixer, texts in a real font, and the immediate-mode GUI over the game.
//
//   DisplayAvailable   whether a window can be had ($DISPLAY or $WAYLAND_DISPLAY, and SDL's video)
//   WindowSettings     what Open is asked for
//   SdlBackend         the Backend: FrameDelta (pacing), PollInput, Render, screenshots
//
// Pacing: with vsync on (RenderSettings::vSyncCount() > 0) presenting waits for the display; with
// it off, the back end sleeps to RenderSettings::targetFrameRate() (the display's rate when -1).
// A fixed step replaces the real clock for replays, tests and benchmarks, and then nothing sleeps.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Loop.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/sdl/Letterbox.h"

namespace Engine::Sdl {

class FontLibrary;
class FontMetrics;
class FrameDrawer;
class ImageLibrary;
class SdlAudio;
class SdlGui;
class SdlInput;

bool DisplayAvailable();

struct WindowSettings {
    std::string title = "Skatefable";
    int width = 1280;
    int height = 720;
    // The game's frame keeps this aspect inside the window (bars on the other sides); 0 fills it.
    float aspect = 16.0f / 9.0f;
    bool fullScreen = false;
    bool hidden = false;           // no window shown (tests)
    bool softwareRenderer = false; // SDL's software renderer (also with $SKATEFABLE_SOFTWARE_RENDERER=1)
    bool audio = true;             // open a sound device (none: the game runs silent)
    Micros fixedStep = 0;          // > 0: a virtual clock of this step, and no pacing
    bool keepFrames = false;       // read each frame back, so the last one can be saved
    int drawEvery = 1;             // draw one frame in this many (a frame read back is always drawn)
    bool openUrls = false;         // Platform::OpenURL and OpenMailLink reach the desktop's opener
};

class SdlBackend final : public Backend {
  public:
    // Everything or nothing: null (and `error` says why) when no window can be opened.
    static std::unique_ptr<SdlBackend> Open(const WindowSettings& settings, std::string* error = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Micros FrameDelta() override;
    void PollInput() override;
    void Render() override;
    bool QuitRequested() const override { return quit_; }

    // Scripted input on top of the devices, exactly as the headless back end plays it.
    void LoadInputScript(InputScript script);
    InputScriptPlayer& Script() { return script_; }

    // The last frame's pixels: the game's frame (bars excluded), top row first, 0xAARRGGBB.
    struct FrameImage {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        // A pixel by screen coordinates (origin bottom-left, as Screen and the UI use); 0 outside.
        std::uint32_t AtScreen(int x, int y) const;
    };
    void SetKeepFrames(bool keep) { keepFrames_ = keep; }
    const FrameImage& LastFrame() const { return lastFrame_; }
    // Writes the last frame as a PNG; false (and `error` says why) when there is none or the write failed.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;

    void ToggleFullScreen();
    void SetFixedStep(Micros step) { fixedStep_ = step; }

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    bool IsSoftwareRenderer() const { return software_; }
    PixelRect FramePixels() const { return frame_; }
    SdlAudio* Audio() const { return audio_.get(); }
    SdlGui& Gui() { return *gui_; }
    SdlInput& Input() { return *input_; }
    FrameDrawer& Drawer() { return *drawer_; }
    FontLibrary& Fonts() { return *fonts_; }

    // Time of the last Render's parts, for the benchmark: everything, and SDL's present (the
    // software renderer rasterises there).
    struct RenderTiming {
        double totalMs = 0, presentMs = 0;
    };
    const RenderTiming& LastRenderTiming() const { return timing_; }

  private:
    SdlBackend() = default;
    void UpdateFrameRect();
    void ApplyVsync();
    void ApplyMode(const Resolution& mode, bool fullScreen);
    void InstallPresentation();
    void DrawFrameRate();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool rendererVsync_ = false; // the renderer can wait for the display
    int vsyncApplied_ = -1;
    float aspect_ = 16.0f / 9.0f;
    PixelRect frame_{0, 0, 1, 1};
    float pixelScale_ = 1;
    int refreshRate_ = 60;
    bool quit_ = false;
    bool keepFrames_ = false;
    int drawEvery_ = 1;
    std::uint64_t framesSeen_ = 0;
    bool openUrls_ = false;
    Micros fixedStep_ = 0;
    std::uint64_t lastTick_ = 0;
    std::uint64_t nextDeadline_ = 0;
    Vec2 wheel_{};
    float smoothedFps_ = 0;

    std::unique_ptr<ImageLibrary> images_;
    std::unique_ptr<FontLibrary> fonts_;
    std::shared_ptr<FontMetrics> metrics_;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<SdlGui> gui_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    InputScriptPlayer script_;
    FrameImage lastFrame_;
    RenderTiming timing_;
};

} // namespace Engine::Sdl
