// The console component: which lines it keeps, when an error opens it and shows the popup,
// lines from other threads and from inside the console itself, what opening stops and closing
// gives back, the key, and the mail link.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "ConsoleFixture.h"
#include "debug_console/MailLink.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace DebugConsole;
using PopupType = ConsolePopup::PopupType;

class CaptureTest : public ConsoleTesting::ConsoleTest {
  protected:
    // The empty data folder must be in place before the console is enabled, or options from the
    // real folder could take part. Can be called repeatedly in one test, since the scratch folder
    // is wiped and made anew each time.
    RuntimeConsole* Enable() {
        UseDataFolder(); // the console's own defaults
        return Console::EnableConsole();
    }
};

TEST_F(CaptureTest, EachLineIsKeptOrDroppedAndAnErrorOpensTheConsoleAsConfigured) {
    struct Case {
        Engine::LogType kind;
        // The settings and state before the line is written; the fields after these are what must
        // follow from it.
        bool tracked, autoOpen, alreadyOpen, paused, popupOn, mailOn;
        bool stored, opens;
        // Empty means that no popup may appear.
        std::optional<PopupType> popup;
    } cases[] = {
        {Engine::LogType::Info, true, true, false, false, true, false, true, false, {}},
        {Engine::LogType::Info, false, true, false, false, true, false, false, false, {}},
        {Engine::LogType::Warning, true, true, false, false, true, false, true, false, {}},
        {Engine::LogType::Error, true, true, false, false, false, false, true, true, {}},
        {Engine::LogType::Error, true, true, false, false, true, false, true, true, PopupType::Error},
        {Engine::LogType::Error, true, true, false, false, true, true, true, true,
         PopupType::ErrorWithMailTo},
        {Engine::LogType::Error, true, false, false, false, true, true, true, false, {}},
        {Engine::LogType::Error, true, true, true, false, true, true, true, true, {}},  // already open: no
                                                                                        // popup
        {Engine::LogType::Error, true, true, false, true, true, true, true, false, {}}, // paused: only stored
        {Engine::LogType::Error, false, true, false, false, true, true, false, false, {}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        RuntimeConsole* console = Enable();
        // trackedLogTypes is indexed by kind: info 0, warning 1, error 2.
        const int slot = c.kind == Engine::LogType::Info ? 0 : c.kind == Engine::LogType::Warning ? 1 : 2;
        console->trackedLogTypes[static_cast<std::size_t>(slot)] = c.tracked;
        console->SetControlMethods(Engine::Key::F8, Gesture::Circle,
                                   ConsoleGesture::GestureTolerance::Precise, c.autoOpen);
        console->ShowPopupOnError(c.popupOn, "Oops");
        console->SetMailTo(c.mailOn, "qa@example.com", "Report");
        if (c.alreadyOpen) console->Open();
        if (c.paused) console->logDB.Pause();
        // Only the difference is checked, so lines already in the store do not disturb the row.
        const std::size_t before = console->logDB.allCount();
        Engine::Log::Write(c.kind, "the line");
        EXPECT_EQ(console->logDB.allCount() - before, c.stored ? 1u : 0u);
        EXPECT_EQ(RuntimeConsole::isOpen(), c.opens || c.alreadyOpen);
        EXPECT_EQ(console->popup().isOpen(), c.popup.has_value());
        if (c.popup) {
            EXPECT_EQ(console->popup().type(), *c.popup);
        }
        // Each row gets a fresh console. The old one has to be gone, and the frame run, before the
        // next row enables another.
        Engine::GameObject::Destroy(&console->gameObject());
        Frames(1);
        EXPECT_FALSE(RuntimeConsole::isActive());
        // Error rows leave the console open, and opening sets both scales to 0. It is destroyed
        // without Close, so the test puts them back itself for the next row.
        Engine::Time::SetTimeScale(1);
        Engine::Time::SetTweenTimeScale(1);
    }
}

TEST_F(CaptureTest, OkOnTheMailPopupOpensOneLinkWithThatErrorsReportAfterClosing) {
    RuntimeConsole* console = Enable();
    console->ShowPopupOnError(true, "Oops");
    console->SetMailTo(true, "qa@example.com", "Game log report");
    std::vector<std::string> opened;
    // Starts as true so that only a call of the opener, made after the popup has closed, can turn
    // it false.
    bool popupOpenWhenMailed = true;
    // Records the link instead of handing it to the system. The lambda refers to locals of this
    // test; the fixture's TearDown replaces the opener.
    Engine::Platform::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        popupOpenWhenMailed = console->popup().isOpen();
        return true;
    });
    Engine::Log::Error("disk full");
    // Arrives while the popup of the first error is still up. It must neither replace that popup
    // nor get into its report.
    Engine::Log::Error("second error, no popup of its own");
    ASSERT_TRUE(console->popup().isOpen());
    EXPECT_TRUE(console->popup().hasCancelButton());
    // The click is only armed here and takes effect when the button is drawn in the next frame.
    gui.ClickNext("Ico_MailTo");
    Frames(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(popupOpenWhenMailed) << "the box closes before its action runs";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // result of 0 means the link begins with the text.
    EXPECT_EQ(opened[0].rfind(
                  "mailto:qa@example.com?subject=Game%20log%20report&body=%3a%3a%3a%20LOG%20(Error)", 0),
              0u)
        << opened[0];
    EXPECT_NE(opened[0].find("disk%20full"), std::string::npos);
    EXPECT_EQ(opened[0].find("second%20error"), std::string::npos);
}

TEST_F(CaptureTest, EscapingKeepsEveryPartOfTheLinkItsOwn) {
    // Both \n and \r\n become one %0D%0A, and other bytes are escaped one by one, so a two-byte
    // UTF-8 letter gives two escapes. Escaping & and = keeps text from adding a field of its own
    // to the link.
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a%20b"},
        {"line\nnext", "line%0D%0Anext"},
        {"crlf\r\nx", "crlf%0D%0Ax"},
        {"\xC3\xA9", "%c3%a9"},
        {"50%", "50%25"},
        {"&bcc=x@evil.example", "%26bcc%3dx%40evil.example"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"~-_.()*", "~-_.()*"},
        {"Az09", "Az09"},
        {std::string("\x01\x7f", 2), "%01%7f"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeURL(text), escaped) << text;
    // The body of 40,000 characters is far over the limit of 16,384, so it is cut and a marker is
    // added. The bound of 17,000 leaves about 600 characters for address, subject and marker.
    const std::string link = MailLink("qa@example.com", "s", std::string(40'000, 'x'), 16 * 1024);
    EXPECT_TRUE(Engine::Platform::IsOpenableMailLink(link));
    EXPECT_NE(link.find("%0D%0A%5breport%20truncated%5d"), std::string::npos);
    EXPECT_LT(link.size(), 17'000u);
    // Each address either has no name before the @ or holds a character with a meaning in links,
    // such as ?, &, # or %, or a space. None may give a link that can be opened.
    for (const char* address : {"qa@example.com?cc=x@y.z", "qa@example.com&bcc=x", "q a@example.com", "",
                                "@x", "qa@ex ample.com", "qa@example.com#x", "qa%40x@example.com"})
        EXPECT_FALSE(Engine::Platform::IsOpenableMailLink(MailLink(address, "s", "b", 100))) << address;
    EXPECT_FALSE(Engine::Platform::IsOpenableMailLink("mailto:qa@example.com?body=a b"));
    // A percent sign must be followed by two hex digits, which zz is not.
    EXPECT_FALSE(Engine::Platform::IsOpenableMailLink("mailto:qa@example.com?body=%zz"));
    EXPECT_FALSE(Engine::Platform::OpenMailLink("https://example.com"));
}

TEST_F(CaptureTest, OpeningStopsGameTimeAndUiInputAndClosingGivesThemBack) {
    // The event system is there before the console opens, since opening is what switches it off.
    Engine::GameObject* scene = Engine::GameObject::Create("EventSystem");
    auto* events = scene->AddComponent<Engine::EventSystem>();
    RuntimeConsole* console = Enable();
    Engine::Time::SetTimeScale(1);
    console->Open();
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(Engine::Time::tweenTimeScale(), 0);
    EXPECT_FALSE(events->enabled());
    EXPECT_TRUE(Console::isConsoleOpen());
    console->Close();
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(Engine::Time::tweenTimeScale(), 1);
    EXPECT_TRUE(events->enabled());

    console->Open();
    // Closing puts back 1 only when nobody has changed the scale since opening; otherwise the
    // newer value of 0.5 wins.
    Engine::Time::SetTimeScale(0.5f); // someone else changed it meanwhile
    console->Close();
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f) << "left as it was set";
    Engine::Time::SetTimeScale(1);

    console->Open();
    Engine::GameObject::Destroy(scene); // a scene change while open
    // Lets the destruction finish, so that Close meets an event system that is really gone.
    Frames(1);
    console->Close();
    EXPECT_EQ(Engine::Time::timeScale(), 1) << "a destroyed event system is skipped";
}

TEST_F(CaptureTest, TheKeyTogglesExceptUnderAPopupAndAClosedConsoleStillDrawsItsSlideOut) {
    RuntimeConsole* console = Enable();
    // The key press is scheduled for the next frame, so nothing happens until Frames(1) has run.
    Key(Engine::Key::F8);
    Frames(1);
    EXPECT_TRUE(RuntimeConsole::isOpen());
    // Gives the window time to finish sliding in before the second press.
    Frames(30);
    Key(Engine::Key::F8);
    Frames(1);
    EXPECT_FALSE(RuntimeConsole::isOpen());
    EXPECT_FALSE(console->window().closeComplete()) << "the window slides out first";
    Frames(30);
    EXPECT_TRUE(console->window().closeComplete());
    // The recorder still holds the buttons drawn while the console was open; without clearing, the
    // check below would find those.
    gui.ClearCalls();
    Frames(1);
    EXPECT_FALSE(gui.DrewNamed("Button", "Toolbar.btClose")) << "closed: nothing drawn";

    console->popup().Open("hello", PopupType::Normal);
    Key(Engine::Key::F8);
    Frames(1);
    EXPECT_FALSE(RuntimeConsole::isOpen()) << "the key does nothing while a popup is open";
}

TEST_F(CaptureTest, LinesFromOtherThreadsArriveTheNextFrameInOrderWithThatFramesNumber) {
    RuntimeConsole* console = Enable();
    constexpr int kThreads = 4, kLines = 500;
    std::vector<std::thread> threads;
    // The thread number is captured by value, because the loop variable changes while the threads
    // run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Engine::Log::Warning(std::to_string(t) + ":" + std::to_string(i));
        });
    // After the joins all 2,000 lines have been logged, so an empty store shows that they are
    // waiting and not merely late.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(console->logDB.allCount(), 0u) << "nothing touches the store off the main thread";
    Frames(1);
    ASSERT_EQ(console->logDB.allCount(), static_cast<std::size_t>(kThreads * kLines));
    // Holds the next line number expected from each thread. Threads may interleave in any way;
    // only the order within one thread is fixed.
    std::vector<int> next(kThreads, 0);
    for (std::size_t i = 0; i < console->logDB.allCount(); ++i) {
        const LogData& log = console->logDB.all(i);
        // One digit is enough as long as kThreads stays at 10 or below.
        const int t = std::stoi(log.message.substr(0, 1));
        EXPECT_EQ(log.message, std::to_string(t) + ":" + std::to_string(next[t]++));
        // The frame is the one in which the line reached the store, not the one in which the
        // worker logged it.
        EXPECT_EQ(log.frame, Engine::Time::frameCount());
        EXPECT_EQ(log.id, static_cast<int>(i));
    }
    // The worker's lambda is defined in this test, so its symbol carries the test's class name.
    const std::string& stack = console->logDB.all(0).stackTrace();
    EXPECT_NE(stack.find("CaptureTest_LinesFromOtherThreads"), std::string::npos)
        << "the stack is the worker's, taken at its log call: " << stack;
}

TEST_F(CaptureTest, ALineLoggedWhileTheConsoleHandlesALineWaitsForTheNextFrame) {
    RuntimeConsole* console = Enable();
    int raised = 0;
    console->logDB.OnNewFilteredLogAdded.Subscribe([&] {
        // Only the first event logs. Without the counter each added line would raise the event and
        // log yet another one.
        if (++raised == 1) Engine::Log::Warning("logged from inside");
    });
    Engine::Log::Info("outer");
    // The inner line was logged during this very call, yet the store holds only the outer one
    // until the next frame.
    ASSERT_EQ(console->logDB.allCount(), 1u);
    Frames(1);
    ASSERT_EQ(console->logDB.allCount(), 2u);
    EXPECT_EQ(console->logDB.all(1).message, "logged from inside");
}

} // namespace
