/*
 * Creates the one debug console, configures it, and tells game code whether it is active or open.
 * EnableConsole and options() share a one-time setup that loads the options asset and sets the GUI
 * scale, so either may come first. EnableConsole then returns the console that exists, or builds
 * one and copies the settings into it.
 */
#include "debug_console/Console.h"

#include "debug_console/RuntimeConsole.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/gui/GuiOverlay.h"

namespace DebugConsole {
namespace {

struct FirstUse {
    bool done = false;
};

FirstUse& TheFirstUse() {
    static FirstUse f;
    return f;
}

// Loads the options asset once and sets the scale (the styles wait for the first drawing).
void Initialise() {
    if (TheFirstUse().done) return;
    // Set before the work below, so a call that came back here during loading would return at once
    // instead of starting again.
    TheFirstUse().done = true;
    DebugConsoleOptions::I();
    guiScale = ScaleForDpi(ConsoleUtils::GetDPI(Engine::GuiBackend()));
}

} // namespace

std::optional<DebugConsoleOptions>& Console::options() {
    Initialise();
    return DebugConsoleOptions::I();
}

bool Console::isConsoleActive() {
    return RuntimeConsole::isActive();
}

bool Console::isConsoleOpen() {
    return RuntimeConsole::isOpen();
}

RuntimeConsole* Console::EnableConsole(std::optional<Engine::Key> toggleOpenKey,
                                       std::optional<Gesture> toggleOpenGesture,
                                       std::optional<ConsoleGesture::GestureTolerance> gestureTolerance,
                                       std::optional<bool> autoOpenOnError) {
    // This is not a template, so the branch not taken must still compile in every build.
    if constexpr (Engine::Platform::Production()) {
        return nullptr; // a player's build has no console, whatever its data says
    } else {
        Initialise();
        if (RuntimeConsole* existing = RuntimeConsole::Instance()) {
            Engine::Log::Warning("DebugConsole.Activate \u25BA DebugConsole has already been activated");
            return existing;
        }
        Engine::GameObject* object = Engine::GameObject::Create(std::string(RuntimeConsole::kObjectName));
        Engine::GameObject::DontDestroyOnLoad(object);
        RuntimeConsole* console = object->AddComponent<RuntimeConsole>();
        const std::optional<DebugConsoleOptions>& asset = DebugConsoleOptions::I();
        // Argument, else the asset, else the console's own default.
        const ConsoleOptions* o = asset ? &asset->console : nullptr;
        // An argument that is given wins even when it means off: Gesture::None replaces the
        // asset's gesture. With no argument and no asset the key is F8.
        console->SetControlMethods(
            toggleOpenKey.value_or(o ? o->toggleOpenKey : Engine::Key::F8),
            toggleOpenGesture.value_or(o ? o->toggleOpenGesture : Gesture::Circle),
            gestureTolerance.value_or(o ? o->gestureTolerance : ConsoleGesture::GestureTolerance::Precise),
            autoOpenOnError.value_or(o ? o->autoOpenOnError : true));
        // Without an asset the console keeps the values it was constructed with.
        if (o) {
            console->showNormalLogs = o->logTypesVisibility[0];
            console->showWarningLogs = o->logTypesVisibility[1];
            console->showErrorLogs = o->logTypesVisibility[2];
            console->SetViewOptions(o->showTimeLabel, o->showSceneLabel, o->useBigFonts);
            console->trackedLogTypes = o->trackedLogTypes;
            console->AddExtraReportInfo(o->extraReportInfo);
            console->ShowPopupOnError(o->showPopupOnError, o->errorPopupMessage);
            console->SetMailTo(o->canSendMail, o->mailAddress, o->mailSubject);
            // The log database filters by its own state, so it has to be told once the three flags
            // are copied; setting the flags alone would leave the list as it was.
            console->logDB.ChangeFilters(console->showNormalLogs, console->showWarningLogs,
                                         console->showErrorLogs);
        }
        return console;
    }
}

// A console that already exists is left alone, so the next EnableConsole still returns it, with
// its old settings.
void Console::ResetForTests() {
    TheFirstUse() = FirstUse{};
    DebugConsoleOptions::Reset();
    LogData::extraReportInfo.clear();
    guiScale = 1;
}

} // namespace DebugConsole
