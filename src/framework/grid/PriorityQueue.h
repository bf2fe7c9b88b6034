// A min-priority queue whose order is that of a plain list scanned for the smallest priority:
// among equal priorities the earliest queued comes out first. Kept as a binary heap keyed on
// (priority, queue order), which gives the same order in O(log n).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace BW {

template <class T> class PriorityQueue {
  public:
    int Count() const { return static_cast<int>(heap_.size()); }
    bool Empty() const { return heap_.empty(); }

    void Enqueue(T item, double priority) {
        // A priority that is not a number sorts last instead of breaking the order.
        if (std::isnan(priority)) priority = std::numeric_limits<double>::infinity();
        heap_.push_back({priority, next_++, std::move(item)});
        SiftUp(heap_.size() - 1);
    }

    // The queue must not be empty (test Count first).
    T Dequeue() {
        T item = std::move(heap_.front().item);
        heap_.front() = std::move(heap_.back());
        heap_.pop_back();
        if (!heap_.empty()) SiftDown(0);
        return item;
    }

    void Clear() {
        heap_.clear();
        next_ = 0;
    }
    void Reserve(std::size_t n) { heap_.reserve(n); }

  private:
    struct Entry {
        double priority;
        std::uint64_t order;
        T item;
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
    }
    void SiftUp(std::size_t i) {
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (!Before(heap_[i], heap_[parent])) break;
            std::swap(heap_[i], heap_[parent]);
            i = parent;
        }
    }
    void SiftDown(std::size_t i) {
        const std::size_t n = heap_.size();
        for (;;) {
            std::size_t best = i;
            const std::size_t l = 2 * i + 1, r = l + 1;
            if (l < n && Before(heap_[l], heap_[best])) best = l;
            if (r < n && Before(heap_[r], heap_[best])) best = r;
            if (best == i) return;
            std::swap(heap_[i], heap_[best]);
            i = best;
        }
    }

    std::vector<Entry> heap_;
    std::uint64_t next_ = 0;
};

} // namespace BW
