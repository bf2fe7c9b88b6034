// The shell connects the dialogue engine's console to the debug console: logger lines reach it
// while the dialogue engine's settings allow the console, and its clip listing asks the loader.
#include "app/AppTest.h"
#include "app/root/DialogueServices.h"
#include "debug_console/Hooks.h"
#include "debug_console/LoqConsole.h"
#include "dialogue/Hooks.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"

namespace {

class DialogueServicesTest : public Testing::AppTest {
  protected:
    void TearDown() override {
        DebugConsole::ResetHooks();
        DebugConsole::LoqConsole::Reset();
        AppTest::TearDown();
    }
};

TEST_F(DialogueServicesTest, TheDialogueEnginesConsoleIsTheDebugConsole) {
    using DebugConsole::LoqConsole;
    SF::UseDialogueServices();
    KX::Loquent::LoquentOptions options;
    options.isDebug = true;
    KX::Loquent::LoquentData::InstallForTests(options);
    LoqConsole::Open();
    EXPECT_FALSE(LoqConsole::isOpen()) << "the dialogue engine's settings do not allow it";
    KX::Loquent::Loqlogger::IntLog("Sender", "hidden");
    EXPECT_TRUE(LoqConsole::Log().empty());

    options.fooConsoleAllowed = true;
    KX::Loquent::LoquentData::InstallForTests(options);
    LoqConsole::Open();
    ASSERT_TRUE(LoqConsole::isOpen());
    KX::Loquent::Loqlogger::IntLogError("Sender", "shown");
    EXPECT_NE(LoqConsole::shownText().find("Sender</color> ► shown"), std::string::npos)
        << LoqConsole::shownText();
    EXPECT_EQ(LoqConsole::shownText().find("hidden"), std::string::npos);
    LoqConsole::ClearLogs();
    LoqConsole::OnLogAllAudioClips();
    EXPECT_EQ(LoqConsole::shownText(), "\nNo dialogue project loaded");
}

} // namespace
