/*
 * Runs the window side of the engine: Open builds the window, renderer and services and plugs them
 * into the engine's global slots, and the destructor takes them out again. FrameDelta paces and
 * measures a frame, PollInput gathers and dispatches its events, and Render draws and presents it.
 * They meet in shared state: the rectangle from UpdateFrameRect places both drawing and pointer
 * input, and the wheel movement collected by PollInput is passed to the GUI in Render. Render also
 * renews the plugged-in services before drawing.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "engine/DeviceInfo.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/audio/AudioManager.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlGui.h"
#include "engine/sdl/SdlImages.h"
#include "engine/sdl/SdlInput.h"
#include "engine/ui/EventSystem.h"

namespace Engine::Sdl {
namespace {

constexpr Micros kFirstFrame = 16'667;
constexpr Micros kLongestFrame = 333'333; // a stall (a window drag, a breakpoint) is not a leap in time

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool EnvTrue(const char* name) {
    const char* v = std::getenv(name);
    return v && (std::string_view(v) == "1" || std::string_view(v) == "true" || std::string_view(v) == "yes");
}

} // namespace

bool DisplayAvailable() {
    // An explicit SDL video driver (the offscreen one where there is no X server) counts too.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Rows are stored top first while y counts from the bottom: in a 720-high frame y = 0 reads row
// 719. A point outside the frame gives 0 rather than a neighbouring pixel.
std::uint32_t SdlBackend::FrameImage::AtScreen(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlBackend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Hints come before the subsystem, window and renderer they influence, which read them as they
    // are created.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touch arrives as touch, not as a second mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Draw calls queued and handed to the driver at present, as SDL does unless a driver is named
    // (SDL_RENDER_DRIVER turns it off): unqueued, a driver such as llvmpipe does each call's
    // vertex work in the middle of the game's frame. The environment's own value still wins.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no video: ") + SDL_GetError());

    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->aspect_ = settings.aspect;
    b->fixedStep_ = settings.fixedStep;
    b->keepFrames_ = settings.keepFrames;
    b->drawEvery_ = std::max(1, settings.drawEvery);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!b->window_) {
        // The message is taken before the reset, because the destructor makes SDL calls that could
        // replace it. The destructor copes with a half-built object by testing what exists.
        std::string why = std::string("no window: ") + SDL_GetError();
        b.reset();
        return fail(why);
    }
    const bool software = settings.softwareRenderer || EnvTrue("SKATEFABLE_SOFTWARE_RENDERER");
    // The software renderer hands its pixels straight to the window system; without this SDL
    // may put an OpenGL texture (a software one, under Xvfb) between them.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A fixed step does not follow the clock, so waiting for the display would only slow the run.
    const bool vsync = settings.fixedStep <= 0 && RenderSettings::vSyncCount() > 0;
    if (!software)
        b->renderer_ = SDL_CreateRenderer(b->window_, -1,
                                          SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // Reached when software was asked for and also when no accelerated renderer could be made,
    // which is why software_ is read from the renderer itself and not from the request.
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        std::string why = std::string("no renderer: ") + SDL_GetError();
        b.reset();
        return fail(why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(b->renderer_, &info);
    b->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_version linked{};
    SDL_GetVersion(&linked);
    Platform::SetGraphicsInfo(info.name ? info.name : "unknown", "SDL " + std::to_string(linked.major) + "." +
                                                                     std::to_string(linked.minor) + "." +
                                                                     std::to_string(linked.patch));
    // The engine's clipboard reaches the desktop's; addresses go to the desktop's opener only
    // when the program asks (tests must not start a browser or a mail client).
    Platform::SetClipboardMirror([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    // Remembered so that the destructor clears the opener only if it was installed here.
    b->openUrls_ = settings.openUrls;
    if (settings.openUrls)
        Platform::SetUrlOpener(
            [](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; });
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);

    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    // Later members are built from earlier ones, metrics from fonts and the drawer and GUI from
    // images, so the order matters here and the destructor releases them in reverse.
    b->images_ = std::make_unique<ImageLibrary>(b->renderer_, !b->software_);
    const FontFiles fonts = FindFontFiles();
    b->fonts_ = std::make_unique<FontLibrary>(b->renderer_, fonts);
    b->metrics_ = std::make_shared<FontMetrics>(*b->fonts_);
    b->drawer_ = std::make_unique<FrameDrawer>(b->renderer_, *b->images_, *b->fonts_);
    b->drawer_->SetDirectRects(b->software_);
    b->gui_ = std::make_unique<SdlGui>(b->renderer_, *b->images_, fonts);
    b->input_ = std::make_unique<SdlInput>(TheInput());

    // Controllers are optional: a machine without the subsystem still plays with keys and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Mappings must be in place before the controllers are opened. A missing file is passed
        // over without a warning.
        if (auto db = Files::DataPath("config/gamecontrollerdb.txt"); db && Files::Exists(db.path)) {
            if (SDL_GameControllerAddMappingsFromFile(db.path.string().c_str()) < 0)
                Log::Warning(std::string("input: ") + db.path.string() + " was not read (" + SDL_GetError() +
                             ")");
        }
        b->input_->OpenPresentControllers();
    } else {
        Log::Warning(std::string("input: no game controllers (") + SDL_GetError() + ")");
    }

    if (settings.audio) {
        std::string why;
        b->audio_ = SdlAudio::Open(&why);
        if (!b->audio_) Log::Warning("audio: " + why + "; the game runs silent");
    }
    if (b->audio_) TheAudio().SetDevice(b->audio_.get());

    const int display = std::max(0, SDL_GetWindowDisplayIndex(b->window_));
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        b->refreshRate_ = mode.refresh_rate;
    std::vector<Resolution> modes;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        // SDL lists modes by pixel format too, so dropping the format can leave repeats, which the
        // search removes. An unknown rate of 0 counts as 60.
        Resolution r{m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60};
        if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
    }
    if (!modes.empty()) Screen::SetResolutions(std::move(modes));
    float ddpi = 0;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        Screen::SetDpi(ddpi);
        b->gui_->SetDpi(ddpi);
    }
    Screen::ReportFullScreen(settings.fullScreen);
    // Needs input_, which receives the new mapping, and comes before InstallPresentation, which
    // publishes the size held in frame_.
    b->UpdateFrameRect();
    b->InstallPresentation();
    b->images_->RegisterSizes();
    b->ApplyVsync();
    // The clock starts after loading, so start-up time does not count towards the first frame.
    b->lastTick_ = SDL_GetPerformanceCounter();
    return b;
}

SdlBackend::~SdlBackend() {
    Platform::SetClipboardMirror({});
    if (openUrls_) Platform::SetUrlOpener({});
    // Audio, GUI and text metrics are cleared only while they still point here, so a replacement
    // installed later survives. This comes before the resets, so that those slots are not left
    // pointing at freed objects.
    if (audio_ && TheAudio().Device() == audio_.get()) TheAudio().SetDevice(nullptr);
    if (gui_ && GuiBackend() == gui_.get()) SetGuiBackend(nullptr);
    if (metrics_ && &CurrentTextMetrics() == metrics_.get()) SetTextMetrics(nullptr);
    Screen::SetModeHandler(nullptr);
    audio_.reset();
    input_.reset();
    gui_.reset();
    drawer_.reset();
    metrics_.reset();
    fonts_.reset();
    images_.reset();
    // Textures belong to the renderer and the renderer to the window, so the libraries above go
    // first and the window last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::InstallPresentation() {
    // An engine reset (a test, a restart) puts the headless pieces back; take them again.
    if (&CurrentTextMetrics() != metrics_.get()) SetTextMetrics(metrics_);
    // GUI and audio are taken only when the slot is empty, while text metrics are always
    // reclaimed. This runs on each drawn frame, so repeating it must do no harm.
    if (!GuiBackend()) SetGuiBackend(gui_.get());
    if (audio_ && !TheAudio().Device()) TheAudio().SetDevice(audio_.get());
    Screen::SetModeHandler([this](const Resolution& mode, bool full) { ApplyMode(mode, full); });
    Screen::SetSize(frame_.w, frame_.h);
}

void SdlBackend::UpdateFrameRect() {
    int ow = 1, oh = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    // A 1280-wide window on a high-density display may have 2560 output pixels, which gives a
    // scale of 2. Mouse positions come in window coordinates, while the frame is laid out in
    // output pixels.
    pixelScale_ = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    frame_ = FitAspect(ow, oh, aspect_);
    Screen::SetSize(frame_.w, frame_.h);
    input_->SetFrame(frame_, pixelScale_, ww, wh);
}

void SdlBackend::ApplyVsync() {
    const int want = fixedStep_ > 0 ? 0 : (RenderSettings::vSyncCount() > 0 ? 1 : 0);
    // Render calls this on each drawn frame, so only a changed setting reaches SDL. A refused
    // request is remembered as well and is not tried again until the setting changes.
    if (want == vsyncApplied_) return;
    vsyncApplied_ = want;
    // The software renderer cannot wait for the display: the timer paces it instead.
    rendererVsync_ = SDL_RenderSetVSync(renderer_, want) == 0 && want == 1 && !software_;
}

void SdlBackend::ApplyMode(const Resolution& mode, bool full) {
    if (full) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen ends before the size is set, so that the size applies to the ordinary
        // window. The full-screen branch uses the desktop's own mode and ignores the requested
        // width and height.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, std::max(1, mode.width), std::max(1, mode.height));
    }
    Screen::ReportFullScreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ? true
                                                                                                : full);
    UpdateFrameRect();
}

void SdlBackend::ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    ApplyMode({w, h, refreshRate_}, !full);
}

Micros SdlBackend::FrameDelta() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    if (fixedStep_ > 0) {
        // With a fixed step there is no sleep, and the game advances by the same amount however
        // long the frame took.
        lastTick_ = SDL_GetPerformanceCounter();
        return fixedStep_;
    }
    // When the renderer does not wait for the display, nothing else here holds the loop back, so
    // this branch sleeps until the deadline.
    if (!(rendererVsync_ && RenderSettings::vSyncCount() > 0)) {
        const int fps =
            RenderSettings::targetFrameRate() > 0 ? RenderSettings::targetFrameRate() : refreshRate_;
        const std::uint64_t period = frequency / static_cast<std::uint64_t>(std::clamp(fps, 1, 1000));
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (nextDeadline_ > now) {
            const auto wait = static_cast<long long>((nextDeadline_ - now) * 1'000'000 / frequency);
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            now = SDL_GetPerformanceCounter();
        }
        // A late frame does not make the next ones hurry to catch up.
        nextDeadline_ = std::max(nextDeadline_ + period, now + period / 2);
        // With a 10 ms period, a deadline of 90 and the time at 100, the line above gives max(100,
        // 105) = 105. A deadline more than two periods ahead is pulled back to one period.
        if (nextDeadline_ > now + 2 * period) nextDeadline_ = now + period;
    }
    // Measured after the sleep, so the delta covers work and waiting together.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    Micros delta =
        lastTick_ == 0 ? kFirstFrame : static_cast<Micros>((now - lastTick_) * 1'000'000 / frequency);
    lastTick_ = now;
    delta = std::clamp<Micros>(delta, 0, kLongestFrame);
    if (delta > 0) {
        const float fps = 1e6f / static_cast<float>(delta);
        // At 60 fps a single frame at 30 moves the average to 57, so the displayed number does not
        // jump about.
        smoothedFps_ = smoothedFps_ <= 0 ? fps : smoothedFps_ * 0.9f + fps * 0.1f;
    }
    return delta;
}

void SdlBackend::LoadInputScript(InputScript script) {
    script_.Load(std::move(script));
}

void SdlBackend::PollInput() {
    InputService& input = TheInput();
    // BeginFrame comes before this frame's events are handled. The script is fed after the real
    // events and before the pointer dispatch, so the UI can react to both in the same frame.
    input.BeginFrame();
    wheel_ = {};
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Catches an output that changed without a size event. With evenly split bars, the frame plus
    // twice the bar is the output: 1080 + 2 * 60 = 1200.
    if (ow != frame_.w + 2 * frame_.x || oh != frame_.h + 2 * frame_.y) UpdateFrameRect();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateFrameRect();
            // Key-up events go to another window once focus is lost, so keys held at that moment
            // would otherwise stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_->ReleaseAll();
            break;
        case SDL_MOUSEWHEEL:
            wheel_.x += static_cast<float>(e.wheel.x);
            wheel_.y += static_cast<float>(e.wheel.y);
            break;
        case SDL_KEYDOWN:
            // Repeats are ignored, or holding F11 would flip the mode over and over. The key is
            // still passed on to the input below.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullScreen();
            input_->Handle(e);
            break;
        default:
            input_->Handle(e);
            break;
        }
    }
    script_.Feed();
    UI::DispatchPointerFromInput();
    input_->PumpRumble();
    if (audio_) audio_->Pump();
    const bool cursor = input.CursorVisible();
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != cursor)
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::DrawFrameRate() {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f fps", static_cast<double>(smoothedFps_));
    Affine map;
    map.origin = {0, 0};
    map.x = {1, 0};
    map.y = {0, -1};
    // Pixels with y down are local units with y up mirrored: place by the top-left corner.
    const float size = std::max(14.0f, static_cast<float>(frame_.h) / 40);
    // In a 1080-high frame size is 27 and the point is (73.5, -20.2), which the map's flipped y
    // turns into 20.2 pixels below the top edge.
    drawer_->DrawString(text, map, {size * 2.5f + 6, -size * 0.6f - 4}, size, {1, 1, 0.3f, 1});
}

void SdlBackend::Render() {
    // The counter advances on skipped frames too: with drawEvery_ at 3, frames 0, 3 and 6 are
    // drawn. Keeping frames overrides the skipping, so a screenshot shows the latest frame.
    if (framesSeen_++ % static_cast<std::uint64_t>(drawEvery_) != 0 && !keepFrames_) return;
    const std::uint64_t start = SDL_GetPerformanceCounter();
    InstallPresentation();
    ApplyVsync();
    // Undo whatever target, viewport or clip was left set, then clear the whole output to black,
    // which is what paints the bars. The viewport set afterwards makes drawing relative to the
    // frame's corner.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect frame{frame_.x, frame_.y, frame_.w, frame_.h};
    SDL_RenderSetViewport(renderer_, &frame);

    drawer_->Draw(frame_.w, frame_.h);
    gui_->BeginFrame({static_cast<float>(frame_.w), static_cast<float>(frame_.h)}, Time::unscaledDeltaTime(),
                     wheel_);
    DrawGuiOverlays();
    gui_->EndFrame();
    if (RenderSettings::showFrameRate()) DrawFrameRate();
    drawer_->Flush();

    // Read before the present, after which the back buffer's contents are undefined. A failed read
    // empties lastFrame_, so SaveScreenshot reports an error instead of writing an older picture.
    if (keepFrames_) {
        lastFrame_.width = frame_.w;
        lastFrame_.height = frame_.h;
        lastFrame_.pixels.resize(static_cast<std::size_t>(frame_.w) * static_cast<std::size_t>(frame_.h));
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_.pixels.data(),
                                 frame_.w * 4) != 0) {
            Log::Warning(std::string("screenshot: the frame could not be read back (") + SDL_GetError() +
                         ")");
            lastFrame_ = {};
        }
    }
    const std::uint64_t beforePresent = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    const std::uint64_t end = SDL_GetPerformanceCounter();
    // Ticks per millisecond. The total includes the present, which under vsync can also contain
    // the wait for the display.
    const double f = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    timing_.totalMs = static_cast<double>(end - start) / f;
    timing_.presentMs = static_cast<double>(end - beforePresent) / f;
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (lastFrame_.pixels.empty()) return fail("no frame was kept (the window drew nothing yet)");
    // The surface borrows the pixels of lastFrame_ without copying; the cast only satisfies SDL's
    // signature, as nothing here writes to them. The converted surface has its own memory, so this
    // one can be freed straight after.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(lastFrame_.pixels.data()),
                                                        lastFrame_.width, lastFrame_.height, 32,
                                                        lastFrame_.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return fail(std::string("no surface: ") + SDL_GetError());
    // Opaque: the window has no transparency, whatever the alpha bytes read back say.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb) return fail(std::string("no surface: ") + SDL_GetError());
    const int rc = IMG_SavePNG(rgb, file.string().c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) return fail(file.string() + " could not be written (" + IMG_GetError() + ")");
    return true;
}

} // namespace Engine::Sdl
