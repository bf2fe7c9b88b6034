/*
 * Captures one log line with its time, frame and scene, and turns it into display text on request.
 * The constructor either keeps the given stack text or holds a raw stack, which stackTrace()
 * resolves on first use; the mail report and the details-pane formatting both read the stack
 * through that method. Copies share the stack, so resolving it through one serves them all. The
 * free functions do the string work: stripping logger lines, colouring file names and grouping
 * digits.
 */
#include "debug_console/LogData.h"

#include <fmt/format.h>

#include "debug_console/GUIScale.h"
#include "engine/DeviceInfo.h"
#include "engine/Scene.h"
#include "engine/gui/GuiOverlay.h"

namespace DebugConsole {
namespace {

constexpr std::string_view kFileColorOpen = "<color=#f3aa0e>";
constexpr std::string_view kColorClose = "</color>";
constexpr std::string_view kBullet = "<color=#f3aa0e>\u25CF</color> ";

// Returns a view into the argument, so the caller's text must outlive the result.
std::string_view TrimEnd(std::string_view s) {
    const auto e = s.find_last_not_of(" \t\r\n");
    return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    return b == std::string_view::npos ? std::string_view{} : TrimEnd(s.substr(b));
}

std::string_view KindName(LogType type) {
    switch (type) {
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    default:
        return "Error";
    }
}

} // namespace

// Empty text counts as blank, since the search finds nothing.
bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

std::string FormatN0(long long value) {
    if (value < 0) return "-" + FormatN0(-value);
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: for 12345, i = 2
        // leaves 3, giving "12,345".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Finds the first marker anywhere in the text, then moves on line by line while the next line
// begins with it. Lines "at Engine::Log::Info", "at Engine::Log::Write" and "at Game::Run" come
// out as two spaces and "at Game::Run".
std::string StripLoggerFrames(std::string_view text) {
    std::size_t pos = text.find(kLoggerFrameMarker);
    if (pos == std::string_view::npos) return std::string(text);
    while (true) {
        const std::size_t nl = text.find('\n', pos);
        // A run that reaches the last line would leave nothing to show, so the whole text is kept.
        if (nl == std::string_view::npos) return std::string(text);
        pos = nl + 1;
        // The facility's frames come in a run (Info calls Write, ...): drop the whole run.
        if (!text.substr(pos).starts_with(kLoggerFrameMarker)) break;
    }
    return "  " + std::string(Trim(text.substr(pos)));
}

std::string FormatStackLine(std::string_view line) {
    std::string out(kBullet);
    // The last extension counts, and the name starts after the last backslash before it, else
    // after the last slash, else after the last "at "; with none of these the line stays
    // uncoloured. In "at Run() in src/Foo.cpp:12" only "Foo.cpp" is coloured and ":12" follows
    // plain.
    const std::size_t ext = line.rfind(kSourceFileExtension);
    if (ext == std::string_view::npos) return out.append(line);
    const std::string_view before = line.substr(0, ext);
    std::size_t start;
    if (const auto b = before.rfind('\\'); b != std::string_view::npos)
        start = b + 1;
    else if (const auto f = before.rfind('/'); f != std::string_view::npos)
        start = f + 1;
    else if (const auto a = before.rfind("at "); a != std::string_view::npos)
        start = a + 3;
    else
        return out.append(line);
    const std::size_t end = ext + kSourceFileExtension.size();
    out.append(line.substr(0, start));
    out.append(kFileColorOpen).append(line.substr(start, end - start)).append(kColorClose);
    return out.append(line.substr(end));
}

LogData::LogData(int id_, LogType type_, std::string message_, std::string stackTrace_,
                 Engine::CapturedStack captured)
    : id(id_), type(type_), message(std::move(message_)), stack_(std::make_shared<Stack>()) {
    timeMicros = Engine::MainClock().Unscaled();
    time = static_cast<float>(Engine::MicrosToSeconds(timeMicros));
    // From whole microseconds: a float of seconds loses the milliseconds after a few hours.
    timeStr = ConvertToTimeString(timeMicros / 1000);
    frame = Engine::Time::frameCount();
    frameStr = FormatN0(frame);
    scene = Engine::Scenes::ActiveSceneName();
    // Given text is final, so it is marked resolved and the captured stack is ignored.
    if (!IsBlank(stackTrace_)) {
        stack_->text = std::move(stackTrace_);
        stack_->resolved = true;
    } else {
        stack_->captured = captured.empty() ? Engine::CaptureStack(1) : std::move(captured);
    }
}

// Const to callers, yet it fills the shared stack: the first call on a captured stack writes the
// text and empties the capture, and later calls only read the text.
const std::string& LogData::stackTrace() const {
    if (!stack_->resolved) {
        stack_->resolved = true;
        stack_->text = StripLoggerFrames(Engine::DescribeStack(stack_->captured));
        stack_->captured = {};
    }
    return stack_->text;
}

// 3723004 ms splits into 1 h, 2 min, 3 s and 4 ms, giving "01:02:03.004"; negative input is shown
// as zero.
std::string LogData::ConvertToTimeString(std::int64_t ms) {
    if (ms < 0) ms = 0;
    return fmt::format("{:02}:{:02}:{:02}.{:03}", ms / 3600000, (ms % 3600000) / 60000, (ms % 60000) / 1000,
                       ms % 1000);
}

std::string LogData::ConverToMailFormat() const {
    const Engine::Platform::DeviceInfo d = Engine::Platform::CurrentDeviceInfo();
    std::string out = fmt::format("::: LOG ({})\ntime: {}, frame: {}\nscene: {}\n\n{}", KindName(type),
                                  timeStr, frameStr, scene, message);
    // Reading the stack here resolves it if nothing has done so yet; a blank one adds no empty
    // paragraph to the report.
    if (!IsBlank(stackTrace())) out.append("\n\n").append(TrimEnd(stackTrace()));
    if (!IsBlank(extraReportInfo)) out.append("\n\n").append(extraReportInfo);
    const float selfDpi = ConsoleUtils::GetDPI(Engine::GuiBackend());
    out += fmt::format("\n\nProduct name: {}\nApp identifier: {}\nApp version: {}\nEngine version: {}"
                       "\nOperating system: {}\nOperating system family: {}\nSystem language: {}",
                       d.productName, d.appIdentifier, d.appVersion, d.engineVersion, d.operatingSystem,
                       d.operatingSystemFamily, d.systemLanguage);
    // The system memory under its own name (it is not the graphics memory of the later line).
    out += fmt::format(
        "\nSystem memory size: {}\nProcessor type: {}\nProcessor count: {}\nProcessor frequency: {}"
        "\nDevice type: {}\nDevice model: {}",
        FormatN0(d.systemMemoryMB), d.processorType, d.processorCount, FormatN0(d.processorFrequencyMHz),
        d.deviceType, d.deviceModel);
    out += fmt::format("\nGraphics device type: {}\nGraphics device ID: {}\nGraphics device vendor: {}"
                       "\nGraphics device version: {}\nGraphics memory size: {}\nGraphics shader level: {}",
                       d.graphicsDeviceType, d.graphicsDeviceID, d.graphicsDeviceVendor,
                       d.graphicsDeviceVersion, FormatN0(d.graphicsMemoryMB), d.graphicsShaderLevel);
    out += fmt::format("\nScreen resolution: {} x {} @ {}Hz\nScreen DPI (platform/self-determined): {}/{}"
                       "\nScreen orientation: {}\nInternet reachability: {}",
                       d.screenWidth, d.screenHeight, d.refreshRate, d.screenDpi, selfDpi,
                       d.screenOrientation, d.internetReachability);
    return out;
}

std::optional<std::string> LogData::GetFormattedStackTrace() const {
    std::string_view text = stackTrace();
    if (IsBlank(text)) return std::nullopt;
    text = TrimEnd(text);
    // Text already stripped starts with two spaces and is not matched; this drops a single leading
    // logger line from text that came with the record or was left unstripped.
    if (text.starts_with(kLoggerFrameMarker)) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;
        text = text.substr(nl + 1);
    }
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t nl = text.find('\n', pos);
        // Breaks go between lines and not after the last one; pos is 0 only for the first line.
        if (pos > 0) out += '\n';
        out += FormatStackLine(
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return out;
}

} // namespace DebugConsole
