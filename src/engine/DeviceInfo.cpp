/*
 * Builds a new machine record on each request from the system, /proc/cpuinfo and the screen,
 * unless a fixed record is set, which is then returned whole. The setters and the reader share one
 * state behind a mutex. The reader copies what it needs under the lock and queries the system
 * after releasing it, so a setter never waits for those queries.
 */
#include "engine/DeviceInfo.h"

#include <mutex>
#include <thread>

#include <unistd.h>

#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/render/Screen.h"

namespace Engine::Platform {
namespace {

struct State {
    std::mutex mutex;
    std::optional<DeviceInfo> fixed;
    std::string graphicsType = "None";
    std::string engineVersion = "headless";
};

// The static is built on first use, thread-safely, so even a call made during static
// initialisation finds it ready.
State& TheState() {
    static State s;
    return s;
}

// Keys in /proc/cpuinfo are padded: "model name\t" must become "model name" before it can be
// compared.
std::string Trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

// The first "model name" and "cpu MHz" of /proc/cpuinfo.
void ReadCpuInfo(std::string& model, long long& mhz) {
    auto bytes = Files::ReadBytes("/proc/cpuinfo");
    if (!bytes) return;
    const std::string text = Files::DecodeText(*bytes, Files::TextEncoding::Utf8);
    std::size_t pos = 0;
    // The fields repeat for each processor, so reading stops once both are filled; one that is not
    // found keeps the caller's value.
    while (pos < text.size() && (model.empty() || mhz == 0)) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            std::string_view(text).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string key = Trimmed(line.substr(0, colon));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (key == "model name" && model.empty()) model = value;
        // atoll stops at the decimal point: "2400.000" gives 2400.
        if (key == "cpu MHz" && mhz == 0) mhz = std::atoll(value.c_str());
    }
}

} // namespace

DeviceInfo CurrentDeviceInfo() {
    State& s = TheState();
    std::string graphics, engine;
    {
        std::lock_guard lock(s.mutex);
        if (s.fixed) return *s.fixed;
        graphics = s.graphicsType;
        engine = s.engineVersion;
    }
    DeviceInfo d;
    d.appVersion = ApplicationVersion();
    d.engineVersion = engine;
    d.operatingSystem = OperatingSystem();
    d.systemLanguage = std::string(SystemLanguageName(GetSystemLanguage()));
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell, and the size then stays 0. 4194304 pages of 4096 bytes
    // give 16384.
    if (pages > 0 && pageSize > 0)
        d.systemMemoryMB = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    ReadCpuInfo(d.processorType, d.processorFrequencyMHz);
    // 0 when the count is unknown.
    d.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    d.deviceModel = DeviceModel();
    d.graphicsDeviceType = graphics;
    const Resolution r = Screen::currentResolution();
    d.screenWidth = Screen::width();
    d.screenHeight = Screen::height();
    d.refreshRate = r.refreshRate;
    d.screenDpi = Screen::dpi();
    d.screenOrientation = Screen::orientation() == ScreenOrientation::Portrait ? "Portrait" : "LandscapeLeft";
    return d;
}

void SetGraphicsInfo(std::string deviceType, std::string engineVersion) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.graphicsType = std::move(deviceType);
    s.engineVersion = std::move(engineVersion);
}

void SetFixedDeviceInfo(std::optional<DeviceInfo> info) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.fixed = std::move(info);
}

} // namespace Engine::Platform
