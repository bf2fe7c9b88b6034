// The loader's worker pool: reads and parses dialogue files ahead, on worker threads, while the
// loader works through them in index order on the main thread. Parsing is pure: everything that
// touches engine state (the model, the lists, the log, the events) still happens on the main
// thread, in the same order as without it, so a load behaves the same, only sooner. Part of the
// loader (FileManagerParts.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/ProjectFiles.h"
#include "dialogue/ProjectReader.h"

namespace KX::Loquent::FileParts {

// The audio clip of a GUID in the references table (read only while loads run).
std::function<std::string_view(std::string_view)> ClipOf(const ProjectReferences* refs);

class Prefetch {
  public:
    struct Item {
        std::string guid;
        std::string path;
        ProjectFiles::ReadResult read = ProjectFiles::ReadResult::Failed;
        std::string error;
        ProjectReader::Problems problems;
        bool parsed = false;
        DialogueContent content;
        std::vector<std::string> contentProblems;
        bool ready = false; // guarded by the mutex
        bool taken = false; // main thread only
    };

    Prefetch(std::vector<std::pair<std::string, std::string>> files, unsigned workers,
             const ProjectReferences* refs);
    ~Prefetch();

    // The prepared file of that dialogue, waiting for it when a worker is still on it; null when
    // it was not asked for.
    Item* Take(std::string_view guid, std::string_view path);

  private:
    void Work();

    std::vector<std::unique_ptr<Item>> items_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> claim_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable ready_;
    bool waiting_ = false; // the main thread sleeps on ready_
    std::size_t next_ = 0;
    const ProjectReferences* refs_;
};

} // namespace KX::Loquent::FileParts
