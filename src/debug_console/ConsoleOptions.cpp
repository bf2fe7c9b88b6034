/*
 * Turns the options JSON into typed settings and caches the result. I() finds and reads the file,
 * Parse checks the text, and ReadConsole overwrites the defaults already held by the structs with
 * the fields that are present. Parse throws on bad input; I() catches that, logs it and returns an
 * empty optional.
 */
#include "debug_console/ConsoleOptions.h"

#include <fmt/format.h>

#include "engine/ConfigAssets.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace DebugConsole {
namespace {

// `tried` tells "not looked for yet" from "looked for and not available"; an empty `options` alone
// could mean either.
struct Loaded {
    bool tried = false;
    std::optional<DebugConsoleOptions> options;
};

// A function-local static is built at first use, so I() works even when called during the start-up
// of other static objects.
Loaded& TheLoaded() {
    static Loaded loaded;
    return loaded;
}

// Matches names exactly, including case. An absent field gives `fallback`, but an unknown name is
// an error and does not fall back.
template <class E, std::size_t N>
E ByName(const Engine::ConfigReader& r, std::string_view field,
         const std::array<std::pair<std::string_view, E>, N>& names, E fallback) {
    std::string text;
    if (!r.Optional(field, text)) return fallback;
    for (const auto& [name, value] : names)
        if (name == text) return value;
    // Fail has to throw, as no return value follows it. The reader's path is put before the field,
    // joined by a dot, unless the path is empty.
    r.Fail(r.Path().empty() ? std::string(field) : r.Path() + "." + std::string(field),
           fmt::format("has no value named \"{}\"", text));
}

void ReadConsole(const Engine::ConfigReader& r, ConsoleOptions& o) {
    std::vector<bool> kinds;
    // The list is read into a vector because its length is unknown until checked; the fixed array
    // is written only once there are exactly three values, so an absent field leaves it alone.
    const auto three = [&](std::string_view field, std::array<bool, 3>& out) {
        if (!r.Optional(field, kinds)) return;
        if (kinds.size() != 3) r.Fail(std::string(field), "must list three values: normal, warning, error");
        out = {kinds[0], kinds[1], kinds[2]};
    };
    three("trackedLogTypes", o.trackedLogTypes);
    three("logTypesVisibility", o.logTypesVisibility);
    r.Optional("useBigFonts", o.useBigFonts);
    r.Optional("showTimeLabel", o.showTimeLabel);
    r.Optional("showSceneLabel", o.showSceneLabel);
    r.Optional("advancedStackTrace", o.advancedStackTrace);
    r.Optional("extraReportInfo", o.extraReportInfo);
    r.Optional("showPopupOnError", o.showPopupOnError);
    r.Optional("errorPopupMessage", o.errorPopupMessage);
    r.Optional("canSendMail", o.canSendMail);
    r.Optional("mailAddress", o.mailAddress);
    r.Optional("mailSubject", o.mailSubject);
    std::string key;
    if (r.Optional("toggleOpenKey", key)) {
        // Tested before ParseKey so that "None" switches the key off instead of being looked up as
        // a key.
        if (key == "None")
            o.toggleOpenKey = Engine::Key::None;
        else if (auto k = Engine::ParseKey(key))
            o.toggleOpenKey = *k;
        else
            r.Fail("toggleOpenKey", fmt::format("names no key (\"{}\")", key));
    }
    using T = ConsoleGesture::GestureTolerance;
    // The current setting is the fallback, so an absent field changes nothing. The template
    // arguments are spelled out because they cannot be deduced from nested braces.
    o.toggleOpenGesture =
        ByName<Gesture, 2>(r, "toggleOpenGesture", {{{"None", Gesture::None}, {"Circle", Gesture::Circle}}},
                           o.toggleOpenGesture);
    o.gestureTolerance = ByName<T, 4>(r, "gestureTolerance",
                                      {{{"Precise", T::Precise},
                                        {"Normal", T::Normal},
                                        {"Tolerant", T::Tolerant},
                                        {"VeryTolerant", T::VeryTolerant}}},
                                      o.gestureTolerance);
    r.Optional("autoOpenOnError", o.autoOpenOnError);
}

} // namespace

DebugConsoleOptions DebugConsoleOptions::Parse(std::string_view json, std::string_view file) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        // The JSON library's exception is converted so that callers meet a single error type, with
        // the file named in it.
        throw Engine::ConfigError(fmt::format("{}: not JSON ({})", file, e.what()));
    }
    // Valid JSON may also be a list or a plain number, which has no fields to read.
    if (!j.is_object()) throw Engine::ConfigError(fmt::format("{}: the top level must be an object", file));
    const Engine::ConfigReader r{std::string(file), j};
    DebugConsoleOptions out;
    if (r.Has("console")) ReadConsole(r.Child("console"), out.console);
    r.Optional("extraHelpInfo", out.extraHelpInfo);
    return out;
}

// Returns a reference to the cache itself, so a change made through it is seen by later callers
// until Reset.
std::optional<DebugConsoleOptions>& DebugConsoleOptions::I() {
    Loaded& l = TheLoaded();
    if (l.tried) return l.options;
    // Set before anything can fail, so a missing or broken file is not tried again and the warning
    // is not repeated.
    l.tried = true;
    const std::string name = Engine::ConfigFileName(ResourceId);
    const auto path = Engine::Files::DataPath(name);
    if (!path || !Engine::Files::Exists(path.path)) return l.options;
    try {
        auto bytes = Engine::Files::ReadBytes(path.path);
        if (!bytes) throw Engine::ConfigError(name + ": could not be read");
        l.options = Parse(Engine::Files::DecodeText(*bytes, Engine::Files::TextEncoding::Utf8), name);
    } catch (const std::exception& e) {
        Engine::Log::Warning(fmt::format("{}; the debug console uses its own defaults", e.what()));
        l.options.reset();
    }
    return l.options;
}

// A reference obtained from I() earlier still refers to the cache, but finds it empty until I() is
// called again.
void DebugConsoleOptions::Reset() {
    TheLoaded() = Loaded{};
}

} // namespace DebugConsole
