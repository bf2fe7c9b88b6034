/*
 * Stamps each message with the current frame, echoes it to standard error when its level allows,
 * and passes it to the registered listeners. Info, Warning and Error all go through Write, which
 * copies the shared settings and listener list under one mutex and does its output after letting
 * go of it.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include <atomic>
#include <memory>

namespace Engine::Log {
namespace {

struct Sink {
    std::mutex mutex;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners;
    int nextId = 1;
    bool echo = true;
    LogType echoLevel = LogType::Info;
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

const char* Label(LogType type) {
    switch (type) {
    case LogType::Info:
        return "info";
    case LogType::Warning:
        return "warning";
    case LogType::Error:
        return "error";
    }
    return "?";
}

// Relaxed order is enough: the number is only a stamp and guards no other data.
std::atomic<int> currentFrame{0};

} // namespace

void SetFrame(int frame) {
    currentFrame.store(frame, std::memory_order_relaxed);
}

void Write(LogType type, std::string_view message, std::string_view context, std::string_view stack) {
    LogEntry entry{type, std::string(message), std::string(context), std::string(stack),
                   currentFrame.load(std::memory_order_relaxed)};
    Sink& sink = TheSink();
    // The shared pointers keep a listener alive if it is removed meanwhile. Calling outside the
    // lock lets a listener add or remove listeners without deadlock.
    std::vector<std::shared_ptr<Listener>> snapshot;
    bool echo;
    {
        std::lock_guard lock(sink.mutex);
        snapshot.reserve(sink.listeners.size());
        for (auto& [id, l] : sink.listeners)
            snapshot.push_back(l);
        // Relies on the enum running from Info up to Error; listeners get the line whatever the
        // echo level.
        echo = sink.echo && type >= sink.echoLevel;
    }
    if (echo) {
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", Label(type), entry.message.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", Label(type), entry.message.c_str(), entry.context.c_str());
    }
    for (auto& l : snapshot) {
        try {
            (*l)(entry);
        } catch (...) {
            // A listener that throws must not take the logger down with it.
        }
    }
}

void Info(std::string_view message, std::string_view context) {
    Write(LogType::Info, message, context);
}
void Warning(std::string_view message, std::string_view context) {
    Write(LogType::Warning, message, context);
}
void Error(std::string_view message, std::string_view context) {
    Write(LogType::Error, message, context);
}

int AddListener(Listener listener) {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    int id = sink.nextId++;
    sink.listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

// Another thread may still be calling this listener from its snapshot when this returns, so what
// it captured must outlive that call.
void RemoveListener(int id) {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    std::erase_if(sink.listeners, [id](auto& p) { return p.first == id; });
}

void SetEchoLevel(LogType minimum, bool enabled) {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    sink.echo = enabled;
    sink.echoLevel = minimum;
}

} // namespace Engine::Log
