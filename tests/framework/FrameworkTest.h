// Fixture for framework tests: a clean engine plus the framework's own statics put back.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioManager.h"
#include "framework/Hooks.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/debug/Qologger.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTMixer.h"
#include "support/EngineTest.h"

namespace Testing {

inline void ResetFrameworkStatics() {
    BW::ResetHooks();
    BW::SimpleGameManager::TweenSafeMode = false;
    BW::InputCollectRaise::ResetStatics();
    KX::Debugging::Qologger::ResetSettings();
    BW::TT::MState = BW::TT::MusicState::DEFAULT;
    BW::TT::NumberOfLowMuffledCalls = 0;
    Engine::TheAudio().SetObserver(nullptr);
    Engine::TheAudio().Reset();
}

class FrameworkTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetFrameworkStatics();
    }
    void TearDown() override {
        ResetFrameworkStatics();
        EngineTest::TearDown();
    }

    // The message of the exception f throws, or "" when it throws none.
    template <class F> static std::string ThrownMessage(F&& f) {
        try {
            std::forward<F>(f)();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    int CountLogged(const std::string& part) {
        int n = 0;
        for (auto& e : logs)
            if (e.message.find(part) != std::string::npos) ++n;
        return n;
    }
};

} // namespace Testing
