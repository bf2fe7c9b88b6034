/*
 * Two process-wide records hold the display mode and the render settings, and the functions here
 * read and write them without locking. A mode request takes one of two paths: it is stored at
 * once, or it goes to the installed handler and the stored values stay as they were until the back
 * end reports the result through SetSize and ReportFullScreen. Numeric setters bring their input
 * into range before storing it, so the readers return fields unchecked.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/Log.h"

namespace Engine {
namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96;
    bool fullScreen = false;
    int refreshRate = 60;
    std::vector<Resolution> modes{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    Screen::ModeHandler handler;
};

struct SettingsState {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int level = 2;
    bool expensive = true;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool showFrameRate = false;
};

// Created on first use and not destroyed, so static constructors and destructors in other source
// files can still call in.
ScreenState& S() {
    static auto* s = new ScreenState;
    return *s;
}

SettingsState& R() {
    static auto* r = new SettingsState;
    return *r;
}

} // namespace

namespace Screen {

int width() {
    return S().width;
}
int height() {
    return S().height;
}
Vec2 Size() {
    return {static_cast<float>(S().width), static_cast<float>(S().height)};
}
Rect SafeArea() {
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}
float dpi() {
    return S().dpi;
}
bool fullScreen() {
    return S().fullScreen;
}
Resolution currentResolution() {
    return {S().width, S().height, S().refreshRate};
}
ScreenOrientation orientation() {
    return S().height > S().width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}
const std::vector<Resolution>& resolutions() {
    return S().modes;
}

void SetResolution(int w, int h, bool full, int refreshRate) {
    if (w < 1 || h < 1) {
        Log::Error("Screen::SetResolution: " + std::to_string(w) + "x" + std::to_string(h) +
                   " is not a size; pick one of Screen::resolutions()");
        return;
    }
    // A rate of 0 or below keeps the current one: asking for 1280x720 with the default 0 while at
    // 60 gives {1280, 720, 60}.
    const Resolution mode{w, h, refreshRate > 0 ? refreshRate : S().refreshRate};
    if (S().handler) {
        S().handler(mode, full);
        return;
    }
    S().width = w;
    S().height = h;
    S().refreshRate = mode.refreshRate;
    S().fullScreen = full;
}

void SetFullScreen(bool full) {
    SetResolution(S().width, S().height, full, S().refreshRate);
}

// Clamps where SetResolution refuses: a window reporting 0x0 is stored as 1x1.
void SetSize(int w, int h) {
    S().width = std::max(1, w);
    S().height = std::max(1, h);
}
void SetDpi(float d) {
    S().dpi = d > 0 ? d : 0;
}
void SetResolutions(std::vector<Resolution> modes) {
    std::stable_sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    // Iterators and element references taken earlier from resolutions() are invalid after this.
    S().modes = std::move(modes);
}
void ReportFullScreen(bool full) {
    S().fullScreen = full;
}
void SetModeHandler(ModeHandler handler) {
    S().handler = std::move(handler);
}

} // namespace Screen

namespace RenderSettings {

const std::vector<std::string>& QualityNames() {
    return R().names;
}
int QualityLevel() {
    return R().level;
}
std::string QualityName() {
    // The index needs no check because SetQualityLevel clamps the level to 0..2 for the three
    // names.
    return R().names[static_cast<std::size_t>(R().level)];
}
void SetQualityLevel(int level, bool applyExpensiveChanges) {
    R().level = std::clamp(level, 0, static_cast<int>(R().names.size()) - 1);
    R().expensive = applyExpensiveChanges;
}
bool LastChangeWasExpensive() {
    return R().expensive;
}
int targetFrameRate() {
    return R().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    R().targetFrameRate = fps <= 0 ? -1 : fps;
}
int vSyncCount() {
    return R().vSyncCount;
}
void SetVSyncCount(int count) {
    R().vSyncCount = std::clamp(count, 0, 4);
}
bool showFrameRate() {
    return R().showFrameRate;
}
void SetShowFrameRate(bool show) {
    R().showFrameRate = show;
}

} // namespace RenderSettings

namespace Presentation {
void ResetScreen() {
    // Assigning a fresh record also drops the mode handler, so a back end must install it again
    // before SetResolution will reach it.
    S() = ScreenState{};
    R() = SettingsState{};
}
} // namespace Presentation

} // namespace Engine
