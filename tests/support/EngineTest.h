// Test fixture: a clean engine on the headless back end, with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/headless/HeadlessBackend.h"

namespace Testing {

// Gives each test an engine reset before and after it, driven frame by frame on virtual time, and
// collects log entries for the tests to search. Derived fixtures call this SetUp first and this
// TearDown after their own clean-up.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetEngine();
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            // Guards the list against entries logged from another thread while a test searches it.
            std::lock_guard lock(mutex_);
            logs.push_back(e);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must go before the fixture does.
        Engine::Log::RemoveListener(listener_);
        Engine::ResetEngine();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.RunFrame();
    }
    // Runs frames until `seconds` of virtual time passed.
    void RunSeconds(double seconds) {
        // Step is in microseconds, and adding 0.5 rounds to the nearest frame: 1.1 s at 20000 per
        // step gives 55.
        const auto frames = static_cast<int>(seconds * 1e6 / static_cast<double>(backend.Step()) + 0.5);
        Frames(frames);
    }

    bool Logged(const std::string& part, Engine::LogType type) {
        std::lock_guard lock(mutex_);
        for (auto& e : logs)
            if (e.type == type && e.message.find(part) != std::string::npos) return true;
        return false;
    }
    bool LoggedError(const std::string& part) { return Logged(part, Engine::LogType::Error); }
    bool LoggedWarning(const std::string& part) { return Logged(part, Engine::LogType::Warning); }

    Engine::Headless::HeadlessBackend backend;
    Engine::Loop loop{backend};
    std::vector<Engine::LogEntry> logs;

  private:
    std::mutex mutex_;
    int listener_ = 0;
};

} // namespace Testing
