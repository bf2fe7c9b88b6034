// Enabling the console: where each setting comes from (argument, options asset, the console's
// own default), a broken asset, and a second activation.
#include <gtest/gtest.h>

#include "ConsoleFixture.h"

namespace {

using namespace DebugConsole;
using Tolerance = ConsoleGesture::GestureTolerance;

// Enables the console with different mixes of arguments and options asset, then reads the settings
// back from the RuntimeConsole that comes out. Console keeps shared state, namely the parsed
// options and the active console, so a test that loops resets it and chooses a data folder before
// calling EnableConsole. Each loop pass ends by destroying the console's game object and running
// one frame, because a console that is still active would be handed back unchanged by the next
// call.
class FacadeTest : public ConsoleTesting::ConsoleTest {};

// The control values differ from the console's own defaults (F9 against F8, no gesture against the
// circle, VeryTolerant against Precise, no auto-open against auto-open), so a row shows which
// source a value came from.
constexpr const char* kAsset = R"({
  "console": { "trackedLogTypes": [true, false, true], "logTypesVisibility": [false, true, true],
    "useBigFonts": true, "showTimeLabel": false, "showSceneLabel": true, "extraReportInfo": "build 42",
    "showPopupOnError": true, "errorPopupMessage": "Boom", "canSendMail": true, "mailAddress": "qa@example.com",
    "mailSubject": "Bug", "toggleOpenKey": "F9", "toggleOpenGesture": "None", "gestureTolerance": "VeryTolerant",
    "autoOpenOnError": false },
  "extraHelpInfo": false })";

TEST_F(FacadeTest, EachControlComesFromItsArgumentElseTheAssetElseTheDefault) {
    // The optional fields are the arguments, where an empty one means not given, and the want and
    // has fields are the results. Key::None and Gesture::None are given values: the fourth row
    // passes Key::None and gets no key at all, not the default F8. In the third row the arguments
    // win over all four controls of the asset.
    struct Case {
        bool asset;
        std::optional<Engine::Key> key;
        std::optional<Gesture> gesture;
        std::optional<Tolerance> tolerance;
        std::optional<bool> autoOpen;
        Engine::Key wantKey;
        Gesture wantGesture;
        Tolerance wantTolerance;
        bool wantAutoOpen, hasKey, hasGesture;
    } cases[] = {
        {false, {}, {}, {}, {}, Engine::Key::F8, Gesture::Circle, Tolerance::Precise, true, true, true},
        {true, {}, {}, {}, {}, Engine::Key::F9, Gesture::None, Tolerance::VeryTolerant, false, true, false},
        {true, Engine::Key::F2, Gesture::Circle, Tolerance::Normal, true, Engine::Key::F2, Gesture::Circle,
         Tolerance::Normal, true, true, true},
        {false,
         Engine::Key::None,
         {},
         {},
         false,
         Engine::Key::None,
         Gesture::Circle,
         Tolerance::Precise,
         false,
         false,
         true},
        {false,
         {},
         Gesture::None,
         Tolerance::Tolerant,
         {},
         Engine::Key::F8,
         Gesture::None,
         Tolerance::Tolerant,
         true,
         true,
         false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        Console::ResetForTests();
        UseDataFolder(c.asset ? kAsset : "");
        RuntimeConsole* console = Console::EnableConsole(c.key, c.gesture, c.tolerance, c.autoOpen);
        // Stops the test here on null, since the checks below dereference the pointer.
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(console->toggleOpenKey(), c.wantKey);
        EXPECT_EQ(console->toggleOpenGesture(), c.wantGesture);
        EXPECT_EQ(console->gestureTolerance(), c.wantTolerance);
        EXPECT_EQ(console->autoOpenOnError(), c.wantAutoOpen);
        EXPECT_EQ(console->hasToggleOpenKey(), c.hasKey);
        EXPECT_EQ(console->hasToggleOpenGesture(), c.hasGesture);
        EXPECT_EQ(console->gameObject().name(), "-[ DebugConsole ]-");
        if (c.asset) {
            EXPECT_EQ(console->trackedLogTypes, (std::array<bool, 3>{true, false, true}));
            // The asset's logTypesVisibility starts with false, which must reach both the toggle
            // shown in the console and slot 0 of the store's filter. If only one were set, the
            // button and the list would disagree.
            EXPECT_FALSE(console->showNormalLogs);
            EXPECT_FALSE(console->logDB.Filter(0)) << "the visibilities become the store's filters";
            EXPECT_FALSE(console->showTimeLabels);
            EXPECT_TRUE(console->showSceneLabel);
            EXPECT_TRUE(console->kit().style.useBigFonts);
            // This is a static member of LogData, so it belongs to all records and not to this
            // console.
            EXPECT_EQ(LogData::extraReportInfo, "build 42");
            EXPECT_TRUE(console->showPopupOnError);
            EXPECT_EQ(console->errorPopupMessage, "Boom");
            EXPECT_TRUE(console->canSendMail);
            EXPECT_EQ(console->mailAddress, "qa@example.com");
            EXPECT_EQ(console->mailSubject, "Bug");
        } else {
            EXPECT_EQ(console->trackedLogTypes, (std::array<bool, 3>{true, true, true}));
            EXPECT_TRUE(console->showNormalLogs && console->showWarningLogs && console->showErrorLogs);
            EXPECT_TRUE(console->showTimeLabels);
            EXPECT_FALSE(console->showSceneLabel);
            EXPECT_FALSE(console->showPopupOnError);
            EXPECT_FALSE(console->canSendMail);
            EXPECT_EQ(console->errorPopupMessage, "");
            EXPECT_EQ(console->mailSubject, "");
        }
        // The next row needs a console built from its own arguments. Without the destroy and the
        // frame after it, EnableConsole could return this one with the old settings.
        Engine::GameObject::Destroy(&console->gameObject());
        Frames(1);
    }
}

TEST_F(FacadeTest, ASecondActivationWarnsAndChangesNothing) {
    UseDataFolder();
    RuntimeConsole* first = Console::EnableConsole(Engine::Key::F3);
    EXPECT_TRUE(Console::isConsoleActive());
    // Taken before the second activation, so that the difference below is the warning alone.
    const std::size_t stored = first->logDB.allCount();
    // The second call passes a new key and gesture, yet returns the first console, which keeps F3.
    EXPECT_EQ(Console::EnableConsole(Engine::Key::F4, Gesture::None), first);
    EXPECT_EQ(first->toggleOpenKey(), Engine::Key::F3);
    EXPECT_TRUE(LoggedWarning("DebugConsole.Activate \u25BA DebugConsole has already been activated"));
    EXPECT_EQ(first->logDB.allCount(), stored + 1) << "the console captures its own warning";
    Engine::GameObject::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_FALSE(Console::isConsoleActive());
    RuntimeConsole* second = Console::EnableConsole();
    EXPECT_NE(second, nullptr) << "a console that went can be made again";
}

TEST_F(FacadeTest, ABrokenAssetCountsAsNoneWithOneWarning) {
    // One text is not JSON, one has an unknown key name, one an unknown tolerance name, and one an
    // array with a single entry where three are needed. A single bad value discards the whole
    // asset, so options() is empty in all four cases.
    for (const char* text :
         {"{ not json", R"({"console": {"toggleOpenKey": "F99"}})",
          R"({"console": {"gestureTolerance": "Sloppy"}})", R"({"console": {"trackedLogTypes": [true]}})"}) {
        Console::ResetForTests();
        UseDataFolder(text);
        // Clears what the previous text logged, so the warning found below belongs to this one.
        logs.clear();
        RuntimeConsole* console = Console::EnableConsole();
        ASSERT_NE(console, nullptr) << text;
        EXPECT_FALSE(Console::options().has_value()) << text;
        EXPECT_TRUE(LoggedWarning("the debug console uses its own defaults")) << text;
        EXPECT_EQ(console->gestureTolerance(), Tolerance::Precise) << text;
        Engine::GameObject::Destroy(&console->gameObject());
        Frames(1);
    }
}

TEST_F(FacadeTest, TheShippedAssetReadsAndKeepsMailOff) {
    const auto& options = Console::options();
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->console.toggleOpenKey, Engine::Key::F8);
    // Tolerant differs from the built-in Precise, so this value shows that the asset was really
    // read. The F8 above could not, as it is also the default.
    EXPECT_EQ(options->console.gestureTolerance, Tolerance::Tolerant);
    EXPECT_FALSE(options->console.canSendMail);
}

} // namespace
