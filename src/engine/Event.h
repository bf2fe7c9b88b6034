// Multicast events: handlers run in subscription order from a snapshot taken at raise time,
// so a handler may subscribe or unsubscribe others without disturbing the dispatch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Guard.h"

namespace Engine {

template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::make_shared<Entry>(Entry{std::move(handler), true})});
        return id;
    }

    void Unsubscribe(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == id) {
                it->entry->live = false; // a snapshot in flight skips it too
                handlers_.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& h : handlers_)
            h.entry->live = false;
        handlers_.clear();
    }

    std::size_t Count() const { return handlers_.size(); }

    void Raise(Args... args) {
        snapshot_.clear();
        for (auto& h : handlers_)
            snapshot_.push_back(h.entry);
        auto local = std::move(snapshot_); // re-entrant raises get their own snapshot
        snapshot_ = {};
        for (auto& e : local)
            if (e->live) Guarded("event handler", [&] { e->handler(args...); });
        local.clear();
        if (snapshot_.capacity() < local.capacity()) snapshot_ = std::move(local);
    }

  private:
    struct Entry {
        Handler handler;
        bool live;
    };
    struct Slot {
        int id;
        std::shared_ptr<Entry> entry;
    };
    std::vector<Slot> handlers_;
    std::vector<std::shared_ptr<Entry>> snapshot_;
    int nextId_ = 1;
};

} // namespace Engine
