// The console window: where its parts go, taps that select and deselect rows, the kind toggles,
// delete, the details bar, only the rows in view being laid out, and the two popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ConsoleFixture.h"
#include "engine/Log.h"

namespace {

using namespace DebugConsole;
using Engine::Rect;
using PopupType = ConsolePopup::PopupType;

// Row numbers and record ids agree in these tests because each opens a fresh console and logs
// before tapping: row 0 holds id 0, and so on. A test that filters or deletes first can't rely on
// that.
class WindowTest : public ConsoleTesting::ConsoleTest {
  protected:
    // An open console with `warnings` warnings then `errors` errors, its slide finished.
    RuntimeConsole* OpenWith(int warnings, int errors = 0) {
        UseDataFolder();
        RuntimeConsole* c = Console::EnableConsole({}, {}, {}, false);
        // Warnings go in before errors, so the order of the rows is known: with two of each, rows
        // 0 and 1 are warnings and rows 2 and 3 errors.
        for (int i = 0; i < warnings; ++i)
            Engine::Log::Warning("warning " + std::to_string(i));
        for (int i = 0; i < errors; ++i)
            Engine::Log::Error("error " + std::to_string(i));
        c->Open();
        // Taps aim at the resting layout, so the slide must be over first. A frame is a sixtieth
        // of a second here, which makes this a third of a second.
        Frames(20);
        return c;
    }
    // The centre of list row `i` on screen, with the list scrolled to the top.
    static Engine::Vec2 Row(int i) { return {400, 40 + 28.0f * static_cast<float>(i) + 14}; }
    // The centre of row 1 is at y = 40 + 28 + 14 = 82. The 40 is the toolbar and 28 a row, both at
    // scale 1, so this misses once the list is scrolled or the scale changed.
    void TapRow(int i, int framesHeld = 1) { Tap(Row(i).x, Row(i).y, framesHeld); }
    // Ids start at 0, so "nothing selected" has to be -1; a test for zero would confuse it with
    // the first record.
    int SelectedId(RuntimeConsole* c) {
        return c->window().hasLogEvidence() ? c->window().currLogEvidence()->id : -1;
    }
};

TEST_F(WindowTest, TheLayoutFollowsTheSafeAreaTheRowsAndTheSlide) {
    const Rect screen{0, 0, 1280, 720};
    // The list takes 28 px a row times the scale, but no more than half of what the toolbar
    // leaves: 500 rows get (720 - 40) / 2 = 340, and at scale 2 (720 - 80) / 2 = 320. The details
    // fill the rest, down to the bottom of the safe area.
    struct Case {
        Rect safe;
        float scale;
        std::size_t rows;
        // How far the window has slid in. Toolbar and list move up together by (1 - v) times their
        // joint height: with three rows that is 40 + 84 = 124, so v = 0.5 puts the toolbar at -62.
        // The details stay where they are.
        float v;
        Rect toolbar, list, details;
    } cases[] = {
        {screen, 1, 0, 1, {0, 0, 1280, 40}, {0, 40, 1280, 0}, {0, 40, 1280, 680}},
        {screen, 1, 3, 1, {0, 0, 1280, 40}, {0, 40, 1280, 84}, {0, 124, 1280, 596}},
        {screen, 1, 500, 1, {0, 0, 1280, 40}, {0, 40, 1280, 340}, {0, 380, 1280, 340}},
        {screen, 2, 500, 1, {0, 0, 1280, 80}, {0, 80, 1280, 320}, {0, 400, 1280, 320}},
        {{30, 20, 1200, 700}, 1, 3, 1, {30, 20, 1200, 40}, {30, 60, 1200, 84}, {30, 144, 1200, 576}},
        {screen, 1, 3, 0, {0, -124, 1280, 40}, {0, -84, 1280, 84}, {0, 124, 1280, 596}},
        {screen, 1, 3, 0.5f, {0, -62, 1280, 40}, {0, -22, 1280, 84}, {0, 124, 1280, 596}},
    };
    for (const Case& c : cases) {
        // The scale is shared state that LayoutWindow reads, not an argument, so it is set before
        // each call and put back to 1 after the loop; the toolbar numbers below assume 1.
        guiScale = c.scale;
        const WindowLayout l = LayoutWindow(c.safe, c.rows, c.v);
        EXPECT_EQ(l.toolbar, c.toolbar) << c.rows << " " << c.v;
        EXPECT_EQ(l.list, c.list) << c.rows << " " << c.v;
        EXPECT_EQ(l.details, c.details) << c.rows << " " << c.v;
    }
    guiScale = 1;
    // Toggles close up towards delete when a kind is not tracked.
    const ToolbarLayout all = LayoutToolbar({0, 0, 1280, 40}, screen, {true, true, true});
    // Positions are worked out from the right edge: 1280 - 6 - 32 = 1242 for delete, another 6 px
    // gap and 44 px give 1192 for the last toggle, and each earlier one is 45 px further left.
    EXPECT_EQ(all.del, (Rect{1242, 4, 32, 32}));
    EXPECT_EQ(all.kinds[2], (Rect{1192, 0, 44, 39}));
    EXPECT_EQ(all.kinds[1], (Rect{1147, 0, 44, 39}));
    EXPECT_EQ(all.kinds[0], (Rect{1102, 0, 44, 39}));
    const ToolbarLayout noWarnings = LayoutToolbar({0, 0, 1280, 40}, screen, {true, false, true});
    // An untracked kind keeps its slot in the array with zero width, so indexes still mean the
    // same kinds, and kind 0 moves right into the place at 1147.
    EXPECT_EQ(noWarnings.kinds[1].width, 0);
    EXPECT_EQ(noWarnings.kinds[0], (Rect{1147, 0, 44, 39}));
    EXPECT_EQ(noWarnings.bigFonts.x, 1147 - 36);
    // 408 px is the narrowest toolbar that still has room for the version text; one pixel less
    // drops it.
    EXPECT_TRUE(LayoutToolbar({0, 0, 408, 40}, {0, 0, 408, 720}, {true, true, true}).showVersion);
    EXPECT_FALSE(LayoutToolbar({0, 0, 407, 40}, {0, 0, 407, 720}, {true, true, true}).showVersion);
    const ToolbarLayout inset = LayoutToolbar({30, 20, 1200, 40}, {30, 20, 1200, 700}, {true, true, true});
    // The background covers the 20 px strip above the safe area as well as the bar, 20 + 40 = 60
    // high, but keeps to the safe area's left and right edges.
    EXPECT_EQ(inset.background, (Rect{30, 0, 1200, 60})) << "reaches the top of the screen";
}

TEST_F(WindowTest, AQuickTapSelectsASecondDeselectsAndSlowOrDraggedPressesDoNot) {
    RuntimeConsole* c = OpenWith(5);
    TapRow(1);
    EXPECT_EQ(SelectedId(c), 1);
    EXPECT_TRUE(gui.DrewNamed("Label", "warning 1")) << "the details show the message";
    TapRow(1);
    EXPECT_EQ(SelectedId(c), -1) << "a second tap deselects";
    TapRow(2, 28); // 0.47 s
    EXPECT_EQ(SelectedId(c), -1) << "held too long";
    MoveTo(Row(3).x, Row(3).y);
    Down();
    Frames(1);
    // The pointer is back on its starting point before the release, so comparing only press and
    // release would take this for a tap. The frame between the moves lets the window see the 17
    // px.
    MoveTo(Row(3).x, Row(3).y + 17);
    Frames(1);
    MoveTo(Row(3).x, Row(3).y);
    Up();
    Frames(1);
    EXPECT_EQ(SelectedId(c), -1) << "dragged more than 16 px";

    // A press on one row released on another ends the tap; the next tap works at once.
    MoveTo(Row(0).x, Row(0).y);
    Down();
    Frames(1);
    // Row 2 covers y 96 to 124, and this releases at 120, still inside it. Neither the pressed row
    // nor the one under the release may be selected.
    MoveTo(Row(2).x, Row(2).y + 10);
    Up();
    Frames(1);
    EXPECT_EQ(SelectedId(c), -1);
    EXPECT_FALSE(c->window().waitingToCheckLogClick());
    TapRow(4);
    EXPECT_EQ(SelectedId(c), 4);
}

TEST_F(WindowTest, SwitchingOffAKindClosesTheDetailsOfItsSelectedRecord) {
    // Warnings and errors alike (the selected record goes with its kind).
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        RuntimeConsole* c = OpenWith(2, 2);
        // Row 0 is a warning and row 3 the second error, so each round selects a record of the
        // kind it is about to switch off.
        TapRow(slot == 1 ? 0 : 3);
        ASSERT_NE(SelectedId(c), -1);
        const Rect toggle =
            LayoutToolbar({0, 0, 1280, 40}, {0, 0, 1280, 720}, c->trackedLogTypes).kinds[slot];
        Tap(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
        EXPECT_FALSE(c->logDB.Filter(slot));
        // One check serves both rounds: whichever kind was switched off, its flag is down, so the
        // two cannot both be up.
        EXPECT_FALSE(c->showWarningLogs && c->showErrorLogs);
        EXPECT_FALSE(c->window().hasLogEvidence());
        // Switching off the other kind keeps a selection of this one.
        Tap(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
        // Both kinds are visible again after the second tap on the toggle, so row 0 is the first
        // warning in either round. The kind switched off next is the plain log, which has no
        // records here.
        TapRow(0);
        ASSERT_NE(SelectedId(c), -1);
        const Rect log = LayoutToolbar({0, 0, 1280, 40}, {0, 0, 1280, 720}, c->trackedLogTypes).kinds[0];
        Tap(log.x + log.width / 2, log.y + log.height / 2);
        EXPECT_FALSE(c->logDB.Filter(0));
        EXPECT_TRUE(c->window().hasLogEvidence());
        // The console has to be gone and its static state reset before the next round calls
        // OpenWith, or that round would add to the records and filters of this one.
        Engine::GameObject::Destroy(&c->gameObject());
        Frames(1);
        Console::ResetForTests();
    }
}

TEST_F(WindowTest, ANewRecordScrollsTheListToItsEndAndThePressOnTheBarBringsTheSelectionBack) {
    RuntimeConsole* c = OpenWith(100);
    // The furthest scroll is the height of the rows less that of the list: 2,800 - 340 = 2,460.
    const float bottom = 100 * 28.0f - 340;
    EXPECT_EQ(c->window().logsScrollView().scrollPosition().y, bottom);
    // Drag the list back to the top, select its first row.
    MoveTo(400, 100);
    Down();
    Frames(1);
    // The drag is split over two frames and goes well below the 720 px screen, because getting
    // back from 2,460 takes more travel than the screen has.
    MoveTo(400, 1400);
    Frames(1);
    MoveTo(400, 2700); // 2,600 px: past the top
    Up();
    Frames(1);
    ASSERT_EQ(c->window().logsScrollView().scrollPosition().y, 0);
    TapRow(0);
    ASSERT_EQ(SelectedId(c), 0);
    // The new row pulls the list to its end even though a record near the top is selected; the
    // selection itself stays, which the press on the bar then relies on.
    Engine::Log::Warning("one more");
    Frames(1);
    EXPECT_EQ(c->window().logsScrollView().scrollPosition().y, bottom + 28) << "to the new end";
    // A press on the details bar scrolls back to the selected row (held in range).
    const float barY = c->window().layout().details.y + 14;
    Tap(200, barY);
    EXPECT_EQ(c->window().logsScrollView().scrollPosition().y, 0);
}

TEST_F(WindowTest, DeleteEmptiesTheListAndItsCountersAndEndsTheSelection) {
    RuntimeConsole* c = OpenWith(3, 1);
    TapRow(1);
    ASSERT_EQ(SelectedId(c), 1);
    gui.ClickNext("Toolbar.btDelete");
    Frames(1);
    EXPECT_EQ(c->logDB.allCount(), 0u);
    EXPECT_FALSE(c->window().hasLogEvidence());
    // Calls recorded while the old rows were still there would spoil the count of toggles below,
    // so one fresh frame is recorded after the delete.
    gui.ClearCalls();
    Frames(1);
    EXPECT_EQ(c->window().layout().list.height, 0);
    const auto drawn = gui.Drawn();
    EXPECT_EQ(std::ranges::count_if(drawn,
                                    [](const auto& call) { return call.op == "Toggle" && call.text == "0"; }),
              3)
        << "three counters at 0";
}

TEST_F(WindowTest, OnlyTheRowsInViewAreLaidOut) {
    UseDataFolder();
    RuntimeConsole* c = Console::EnableConsole();
    // Records go straight into the database, without passing through the engine's log.
    for (int i = 0; i < 20'000; ++i)
        c->logDB.AddLog(LogType::Log, "line " + std::to_string(i), "  at x");
    c->Open();
    Frames(20);
    // A list 340 px high shows 340 / 28 = 12.1 rows, so between 12 and 14 can touch the view
    // depending on the scroll offset. The work per frame must not grow with the 20,000 records.
    EXPECT_LE(c->window().rowsDrawn(), 14u);
    EXPECT_GE(c->window().rowsDrawn(), 12u);
    EXPECT_TRUE(gui.DrewNamed("Label", "line 19999"));
    EXPECT_FALSE(gui.DrewNamed("Label", "line 0"));
}

TEST_F(WindowTest, TheErrorPopupHasOneCrossWithoutMailAndMailThenCrossWithIt) {
    RuntimeConsole* c = OpenWith(0);
    std::vector<std::string> opened;
    Engine::Platform::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    c->popup().Open("Oops", PopupType::Error);
    gui.ClearCalls();
    Frames(1);
    // Pairs each popup button's icon with its x, in drawing order, from the calls recorded since
    // the last ClearCalls.
    auto buttons = [&] {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& call : gui.Drawn())
            if (call.op == "Button" && call.style == "Popup.bt")
                out.emplace_back(call.image, call.screenRect.x);
        return out;
    };
    EXPECT_EQ(buttons().size(), 1u);
    EXPECT_TRUE(gui.DrewNamed("DrawTexture", "debug_console/ico_cancel"));
    EXPECT_FALSE(c->popup().hasCancelButton());
    gui.ClickNext("Ico_Cancel");
    Frames(1);
    EXPECT_FALSE(c->popup().isOpen());
    EXPECT_TRUE(opened.empty());

    // The action writes to the same list as the URL opener, so one check that the list is empty
    // proves that cancel neither opened a link nor ran the action.
    c->popup().Open("Oops", PopupType::ErrorWithMailTo, [&] { opened.emplace_back("action"); });
    gui.ClearCalls();
    Frames(1);
    ASSERT_EQ(buttons().size(), 2u);
    EXPECT_LT(buttons()[0].second, buttons()[1].second) << "mail on the left";
    EXPECT_TRUE(gui.DrewNamed("DrawTexture", "debug_console/ico_mailto"));
    gui.ClickNext("Ico_Cancel");
    Frames(1);
    EXPECT_FALSE(c->popup().isOpen());
    EXPECT_TRUE(opened.empty()) << "cancel runs no action";
}

TEST_F(WindowTest, ALongMessageMakesTheBoxTallerUpToTheScreenLessItsMargins) {
    RuntimeConsole* c = OpenWith(0);
    c->popup().Open("short", PopupType::Normal);
    Frames(1);
    const float shortH = c->popup().windowRect().height;
    // Opening over an open popup replaces its message, so the height read after the next frame
    // belongs to the new text.
    c->popup().Open(std::string(300, 'x') + " " + std::string(3000, 'y'), PopupType::Normal);
    Frames(1);
    EXPECT_GT(c->popup().windowRect().height, shortH);
    c->popup().Open(std::string(20000, 'z'), PopupType::Normal);
    std::string words;
    for (int i = 0; i < 3000; ++i)
        words += "word ";
    c->popup().Open(words, PopupType::Normal);
    Frames(1);
    // 15,000 characters of wrapping words need more than the screen allows, so the height stops at
    // 720 less 60 px above and below; the width stays at 400 and does not grow with the text.
    EXPECT_EQ(c->popup().windowRect().height, 720 - 2 * 60);
    EXPECT_EQ(c->popup().windowRect().width, 400);
}

TEST_F(WindowTest, TheCopyPopupCopiesExactlyTheReportAndReopensFromItsTop) {
    RuntimeConsole* c = OpenWith(2);
    TapRow(0);
    ASSERT_EQ(SelectedId(c), 0);
    gui.ClickNext("LogEvidence.btCopy");
    Frames(1);
    ASSERT_TRUE(c->copyPopup().isOpen());
    EXPECT_LT(c->copyPopup().slide(), 1) << "drops in";
    Frames(15);
    EXPECT_EQ(c->copyPopup().slide(), 1);
    // Centred across, (1280 - 500) / 2 = 390, and 40 px from the top and bottom edges.
    EXPECT_EQ(c->copyPopup().windowRect(), (Rect{390, 40, 500, 640}));
    gui.ClickNext("Ico_Ok");
    Frames(1);
    EXPECT_FALSE(c->copyPopup().isOpen());
    // Compared with the record's own report, so a heading or a trimmed line added by the popup
    // would show up here.
    EXPECT_EQ(Engine::Platform::ClipboardText(), c->logDB.all(0).ConverToMailFormat());

    gui.SetScreenSize({400, 300}); // narrower than the popup and its margins
    c->copyPopup().Open(c->logDB.all(1));
    Frames(20);
    EXPECT_EQ(c->copyPopup().windowRect().width, 400 - 80);
    EXPECT_EQ(c->copyPopup().windowRect().height, 300 - 80);
    // The popup object is reused for the second record, so a scroll position left from the first
    // would hide the start of this report.
    EXPECT_EQ(c->copyPopup().scrollArea().scrollPosition().y, 0);
    EXPECT_NE(c->copyPopup().copyText().find("warning 1"), std::string::npos);
    gui.ClickNext("Ico_Cancel");
    Frames(1);
    EXPECT_FALSE(c->copyPopup().isOpen());
}

} // namespace
