// Counts heap allocations of a benchmark program, so frame benchmarks can report allocations
// per frame. Include it from exactly one file of a program: it replaces global operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::atomic<long> allocations{0};
inline long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
} // namespace Bench

void* operator new(std::size_t n) {
    Bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
