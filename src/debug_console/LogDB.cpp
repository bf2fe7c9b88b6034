/*
 * Appends each captured record to a bounded deque and keeps the ids the window may show in a
 * second one. Filter changes and resuming rebuild the visible ids from the store, while a new
 * record is tested once as it arrives. Ids run through the store without gaps, so subtracting the
 * front record's id turns an id into an index.
 */
#include "debug_console/LogDB.h"

namespace DebugConsole {

int SlotOf(LogType type) {
    switch (type) {
    case LogType::Log:
        return 0;
    case LogType::Warning:
        return 1;
    default:
        return 2;
    }
}

LogType StoredType(LogType type) {
    return type == LogType::Log || type == LogType::Warning ? type : LogType::Error;
}

const std::string& LogDB::CountText(int slot) const {
    return slot == 0 ? totNormalLogsStr : slot == 1 ? totWarningLogsStr : totErrorLogsStr;
}

int LogDB::Count(int slot) const {
    return slot == 0 ? totNormalLogs : slot == 1 ? totWarningLogs : totErrorLogs;
}

const LogData& LogDB::AddLog(LogType type, std::string message, std::string stackTrace,
                             Engine::CapturedStack captured) {
    const LogType stored = StoredType(type);
    switch (SlotOf(stored)) {
    case 0:
        totNormalLogsStr = FormatN0(++totNormalLogs);
        break;
    case 1:
        totWarningLogsStr = FormatN0(++totWarningLogs);
        break;
    default:
        totErrorLogsStr = FormatN0(++totErrorLogs);
        break;
    }
    allLogs_.emplace_back(nextId_++, stored, std::move(message), std::move(stackTrace), std::move(captured));
    if (allLogs_.size() > kMaxRecords) {
        // Both deques ascend by id, so the evicted record can only be the front visible one; left
        // there, its id would index before the store's start.
        if (!filteredIds_.empty() && filteredIds_.front() == allLogs_.front().id) filteredIds_.pop_front();
        allLogs_.pop_front();
    }
    const LogData& log = allLogs_.back();
    // While paused, the record is stored and counted but not shown; the rebuild in Resume picks it
    // up.
    if (LogHasValidFilter(log) && !isPaused_) {
        filteredIds_.push_back(log.id);
        OnNewFilteredLogAdded.Raise();
    }
    return log;
}

void LogDB::Pause() {
    if (isPaused_) return;
    isPaused_ = true;
    _pausedCount = nextId_;
}

void LogDB::Resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    _pausedCount = -1;
    RefreshFiltered();
}

void LogDB::Clear() {
    allLogs_.clear();
    filteredIds_.clear();
    totNormalLogs = totWarningLogs = totErrorLogs = 0;
    totNormalLogsStr = totWarningLogsStr = totErrorLogsStr = "0";
    nextId_ = 0;
    // Ids restart at 0, so a limit of 0 keeps records captured during the rest of the pause
    // hidden.
    if (isPaused_) _pausedCount = 0;
}

void LogDB::ChangeFilter(LogType type, bool add) {
    _currFilters[static_cast<std::size_t>(SlotOf(type))] = add;
    RefreshFiltered();
}

void LogDB::ChangeFilters(bool showLogs, bool showWarnings, bool showErrors) {
    _currFilters = {showLogs, showWarnings, showErrors};
    RefreshFiltered();
}

void LogDB::RefreshFiltered() {
    filteredIds_.clear();
    for (const LogData& log : allLogs_) {
        // If nextId_ was 5 at the pause, ids up to 4 stay eligible; ids ascend, so the first one
        // past the limit ends the scan.
        if (isPaused_ && log.id >= _pausedCount) break;
        if (LogHasValidFilter(log)) filteredIds_.push_back(log.id);
    }
}

} // namespace DebugConsole
