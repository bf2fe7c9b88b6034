// The console's log store: how each kind is kept and counted, the filters, the pause and the
// clear, the counter texts, and the bound that keeps ids unique.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug_console/LogDB.h"
#include "support/EngineTest.h"

namespace {

using DebugConsole::Img;
using DebugConsole::ImgDB;
using DebugConsole::LogDB;
using DebugConsole::LogType;

// Adds records to a LogDB and compares what it keeps, what it counts and what it shows, which are
// three separate things. AddLog stores and counts every record, while the visible list depends on
// the filters and on whether the store is paused. Resume and filter changes bring that list up to
// date with the stored records. Shown() turns the visible list into its messages, so order and
// content are compared together.
class StoreTest : public Testing::EngineTest {
  protected:
    // The messages of the visible list, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < db.filteredCount(); ++i)
            out.push_back(db.filtered(i).message);
        return out;
    }
    LogDB db;
};

TEST_F(StoreTest, EachPlatformKindIsKeptCountedAndReportedUnderItsSlot) {
    // Assert and Exception are folded into Error when stored, so five platform kinds share three
    // slots. Icon, report heading, counter and filter must all follow the stored kind, not the one
    // passed in.
    struct Case {
        LogType platform;
        LogType stored;
        int slot;
        Img icon;
        const char* reportHead;
    } cases[] = {
        {LogType::Log, LogType::Log, 0, Img::IcoLog, "::: LOG (Log)"},
        {LogType::Warning, LogType::Warning, 1, Img::IcoWarning, "::: LOG (Warning)"},
        {LogType::Error, LogType::Error, 2, Img::IcoError, "::: LOG (Error)"},
        {LogType::Assert, LogType::Error, 2, Img::IcoError, "::: LOG (Error)"},
        {LogType::Exception, LogType::Error, 2, Img::IcoError, "::: LOG (Error)"},
    };
    for (const Case& c : cases) {
        // A new store for each kind lets the loop below expect 1 in the kind's own slot and 0 in
        // the other two.
        LogDB store;
        int eventsRaised = 0;
        store.OnNewFilteredLogAdded.Subscribe([&] { ++eventsRaised; });
        const auto& log = store.AddLog(c.platform, "m", "  at a");
        EXPECT_EQ(log.type, c.stored);
        EXPECT_EQ(DebugConsole::SlotOf(log.type), c.slot);
        EXPECT_EQ(ImgDB::GetLogTypeIcon(log.type), c.icon);
        EXPECT_EQ(log.ConverToMailFormat().rfind(c.reportHead, 0), 0u) << c.reportHead;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(store.Count(slot), slot == c.slot ? 1 : 0);
        EXPECT_EQ(store.CountText(c.slot), "1");
        EXPECT_EQ(eventsRaised, 1);
        store.ChangeFilter(c.stored, false);
        EXPECT_EQ(store.filteredCount(), 0u) << "hidden under its own kind's filter";
    }
}

TEST_F(StoreTest, PauseFiltersAndClearDecideWhatTheListShows) {
    db.AddLog(LogType::Log, "a", "s");
    db.AddLog(LogType::Warning, "b", "s");
    db.Pause();
    db.AddLog(LogType::Log, "c", "s");
    db.AddLog(LogType::Error, "d", "s");
    db.AddLog(LogType::Warning, "e", "s");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b"})) << "frozen while paused";
    EXPECT_EQ(db.totNormalLogs + db.totWarningLogs + db.totErrorLogs, 5) << "but still counted";
    // The list is filtered again while paused, but only over the records from before the pause:
    // "a" goes, and "d" and "e" stay out although their kinds are visible.
    db.ChangeFilter(LogType::Log, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b"}))
        << "a filter changed while paused shows older lines only";
    // Resuming lets in what was logged meanwhile, under the filter set during the pause: "d" and
    // "e" appear, and "c", a normal line, stays hidden.
    db.Resume();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "d", "e"}));
    // The arguments are normal, warning and error in that order. "a" and "c" come back and "b" and
    // "e" go, so hidden records were kept and not deleted.
    db.ChangeFilters(true, false, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "c", "d"}));

    db.Pause();
    db.Clear();
    EXPECT_EQ(db.totNormalLogsStr, "0");
    EXPECT_EQ(db.totErrorLogsStr, "0");
    EXPECT_EQ(db.AddLog(LogType::Log, "f", "s").id, 0) << "ids restart after a clear";
    db.AddLog(LogType::Error, "g", "s");
    EXPECT_TRUE(Shown().empty()) << "a clear while paused keeps the list empty until resume";
    db.Resume();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"f", "g"}));
}

TEST_F(StoreTest, CounterTextsHaveCommaGroups) {
    // The sign does not count as a digit when grouping, so -4500 becomes -4,500.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1,000"},
        {12345, "12,345"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (auto [n, text] : cases)
        EXPECT_EQ(DebugConsole::FormatN0(n), text);
    // Crosses from 999 to 1,000 by single adds, which shows that the stored text is renewed along
    // with its number.
    for (int i = 0; i < 1000; ++i)
        db.AddLog(LogType::Warning, "w", "s");
    EXPECT_EQ(db.totWarningLogsStr, "1,000");
}

TEST_F(StoreTest, PastItsBoundTheOldestRecordGoesAndIdsStayUnique) {
    // Five records too many: ids 0 to 4 are dropped, so the first one kept has id 5, and the
    // newest has id n - 1. Ids go on counting and are not positions in the store.
    const std::size_t n = LogDB::kMaxRecords + 5;
    for (std::size_t i = 0; i < n; ++i)
        db.AddLog(i % 2 ? LogType::Warning : LogType::Log, std::to_string(i), "s");
    EXPECT_EQ(db.allCount(), LogDB::kMaxRecords);
    EXPECT_EQ(db.all(0).id, 5);
    EXPECT_EQ(db.all(db.allCount() - 1).id, static_cast<int>(n - 1));
    // The visible list must lose its oldest entries together with the store, or it would point at
    // records that are gone.
    EXPECT_EQ(db.filteredCount(), LogDB::kMaxRecords);
    EXPECT_EQ(db.filtered(0).message, "5");
    EXPECT_EQ(db.totWarningLogs + db.totNormalLogs, static_cast<int>(n)) << "counters count every add";
    // Odd numbers were added as warnings, so hiding normal lines keeps "5" first and leaves every
    // second record. The filter must still find the right records after the store has dropped some
    // from its front.
    db.ChangeFilter(LogType::Log, false);
    EXPECT_EQ(db.filtered(0).message, "5");
    EXPECT_EQ(db.filteredCount(), LogDB::kMaxRecords / 2);
}

} // namespace
