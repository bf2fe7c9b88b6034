// The console's log store: every captured record, the records the window shows (those whose
// kind's filter is on), a counter per kind and a pause that freezes the visible list.
//
// Kinds are kept in three slots, [0] normal log, [1] warning, [2] error; an assertion and an
// exception are stored as errors. Main thread only (the console hands other threads' lines over).
//
// Bounded: past kMaxRecords the oldest record goes (with its place in the visible list). Ids
// keep counting, so they stay unique in the store; they restart at 0 only after Clear.
#pragma once

#include <array>
#include <deque>
#include <string>

#include "debug_console/LogData.h"
#include "engine/Event.h"

namespace DebugConsole {

// The slot of a platform kind: [0] normal, [1] warning, [2] error.
int SlotOf(LogType type);
// The kind a record is stored as (Assert and Exception become Error).
LogType StoredType(LogType type);

class LogDB {
  public:
    static constexpr std::size_t kMaxRecords = 100'000;

    // Raised after a new record joined the visible list (the window scrolls to its end).
    Engine::Event<> OnNewFilteredLogAdded;

    bool isPaused() const { return isPaused_; }
    const LogData& AddLog(LogType type, std::string message, std::string stackTrace,
                          Engine::CapturedStack captured = {});
    void Pause();
    void Resume();
    void Clear();
    void ChangeFilter(LogType type, bool add);
    void ChangeFilters(bool showLogs, bool showWarnings, bool showErrors);
    void RefreshFiltered();
    bool LogHasValidFilter(const LogData& log) const {
        return _currFilters[static_cast<std::size_t>(SlotOf(log.type))];
    }
    bool Filter(int slot) const { return _currFilters[static_cast<std::size_t>(slot)]; }

    std::size_t allCount() const { return allLogs_.size(); }
    const LogData& all(std::size_t i) const { return allLogs_[i]; }
    // The visible list, in capture order.
    std::size_t filteredCount() const { return filteredIds_.size(); }
    const LogData& filtered(std::size_t i) const { return ById(filteredIds_[i]); }

    int totNormalLogs = 0, totWarningLogs = 0, totErrorLogs = 0;
    std::string totNormalLogsStr = "0", totWarningLogsStr = "0", totErrorLogsStr = "0";
    // The counter text of a slot.
    const std::string& CountText(int slot) const;
    int Count(int slot) const;

  private:
    const LogData& ById(int id) const { return allLogs_[static_cast<std::size_t>(id - allLogs_.front().id)]; }

    bool isPaused_ = false;
    std::deque<LogData> allLogs_;
    std::deque<int> filteredIds_;
    std::array<bool, 3> _currFilters{true, true, true};
    int nextId_ = 0;
    // While paused: records with an id below this may show; -1 while running.
    int _pausedCount = -1;
};

} // namespace DebugConsole
