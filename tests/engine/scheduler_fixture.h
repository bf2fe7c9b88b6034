// A scheduler test bench: a hand-driven clock, a fresh scheduler per test and the error log captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace SchedulerTesting {

// A float the tweens read and write, with a count of writes.
struct Value {
    float v = 0;
    int writes = 0;
    std::function<float()> Get() {
        return [this] { return v; };
    }
    std::function<void(float)> Set() {
        return [this](float x) {
            v = x;
            ++writes;
        };
    }
};

class SchedulerTest : public ::testing::Test {
  protected:
    static constexpr Engine::Micros kFrame = 10'000; // 10 ms keeps the arithmetic exact

    void SetUp() override {
        Engine::Tweens().Reset();
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            if (e.type != Engine::LogType::Info) logged.push_back(e.message);
        });
    }
    void TearDown() override {
        Engine::Tweens().Reset();
        Engine::Log::RemoveListener(listener_);
        Engine::Log::SetEchoLevel(Engine::LogType::Info, true);
    }

    // One frame of `micros` real time, then the scheduler pass.
    void Step(Engine::Micros micros = kFrame) {
        clock.Advance(micros);
        Engine::Tweens().Update(clock);
    }
    void Frames(int n, Engine::Micros micros = kFrame) {
        for (int i = 0; i < n; ++i)
            Step(micros);
    }
    double Now() const { return Engine::MicrosToSeconds(clock.Unscaled()); }

    bool Logged(const std::string& part) const {
        for (const std::string& m : logged)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    Engine::Clock clock;
    std::vector<std::string> logged;

  private:
    int listener_ = 0;
};

} // namespace SchedulerTesting
