#include "engine/Threads.h"

#include <thread>

namespace Engine {
namespace {
// Set during static initialisation, which runs on the main thread before main().
const std::thread::id mainThread = std::this_thread::get_id();
} // namespace

bool IsMainThread() {
    return std::this_thread::get_id() == mainThread;
}

} // namespace Engine
