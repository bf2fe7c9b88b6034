/*
 * Reads and parses dialogue files on worker threads. Workers claim items through an atomic
 * counter, fill them without a lock and mark them ready under the mutex; Take hands them to the
 * main thread, which alone touches next_ and the taken flags.
 */
#include "dialogue/FileReadAhead.h"

#include <exception>
#include <system_error>

namespace KX::Loquent::FileParts {

using ProjectFiles::ReadResult;

std::function<std::string_view(std::string_view)> ClipOf(const ProjectReferences* refs) {
    if (!refs) return {};
    return [refs](std::string_view guid) { return refs->AudioClipByGuid(guid).value_or(std::string_view()); };
}

Prefetch::Prefetch(std::vector<std::pair<std::string, std::string>> files, unsigned workers,
                   const ProjectReferences* refs)
    : refs_(refs) {
    items_.reserve(files.size());
    for (auto& [guid, path] : files) {
        auto item = std::make_unique<Item>();
        item->guid = std::move(guid);
        item->path = std::move(path);
        items_.push_back(std::move(item));
    }
    // Threads start only once items_ is complete, because Work indexes the vector without a lock.
    try {
        for (unsigned k = 0; k < workers; ++k)
            threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer workers than asked is fine; with none, every file is read on the main thread.
    }
}

Prefetch::~Prefetch() {
    // Workers test the flag between files, so joining waits for the files in progress.
    stop_ = true;
    for (auto& t : threads_)
        t.join();
}

Prefetch::Item* Prefetch::Take(std::string_view guid, std::string_view path) {
    if (threads_.empty()) return nullptr;
    // Requests in list order are met at next_ without a search; any other order falls back to a
    // scan for the first untaken match.
    while (next_ < items_.size() && items_[next_]->taken)
        ++next_;
    Item* item = nullptr;
    if (next_ < items_.size() && items_[next_]->guid == guid)
        item = items_[next_].get();
    else
        for (auto& i : items_)
            if (!i->taken && i->guid == guid) {
                item = i.get();
                break;
            }
    // A different path leaves the item untaken.
    if (!item || item->path != path) return nullptr;
    std::unique_lock lock(mutex_);
    // Set under the mutex that guards ready: either the wait sees ready at once or the worker sees
    // waiting_ and notifies, so no wake-up is lost.
    waiting_ = true;
    ready_.wait(lock, [&] { return item->ready; });
    waiting_ = false;
    item->taken = true;
    return item;
}

void Prefetch::Work() {
    ProjectFiles::FileBuffer buffer;
    DialogueDraft draft;
    for (;;) {
        const std::size_t k = claim_.fetch_add(1);
        if (k >= items_.size() || stop_) break;
        Item& item = *items_[k];
        try {
            item.read = ProjectFiles::Read(item.path, buffer, item.error);
            if (item.read == ReadResult::Ok)
                item.parsed = ProjectReader::ReadDialogue(buffer, item.path, draft, item.problems);
            if (item.parsed)
                item.content =
                    DialogueContent::Build(std::move(draft), item.guid, ClipOf(refs_), &item.contentProblems);
        } catch (const std::exception& e) { // out of memory: this file fails, the load goes on
            // A failed item still becomes ready below; otherwise Take would wait for it forever.
            item.read = ReadResult::Failed;
            item.parsed = false;
            item.error = e.what();
        }
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            item.ready = true;
            wake = waiting_;
        }
        if (wake) ready_.notify_all();
    }
}

} // namespace KX::Loquent::FileParts
