// The headless presentation: it records every call the simulation makes outward, with the frame
// it came in, and folds each into a 64-bit hash (FNV-1a over a fixed binary form). That record
// is the bout's event log; the same seed, frame step and order log give the same hash.
//
// By default only the hash and per-call counts are kept (no allocation per call); with a trace
// each call is also written as a text line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match/sim/MatchPresentation.h"

namespace SF {

class MatchManager;

class EventLog : public MatchPresentation {
  public:
    enum class Call : std::uint8_t {
        Effect,
        Move,
        MoveOutside,
        MoveToRefereeLane,
        Turn,
        SpecialMessage,
        GlobalMessage,
        Enqueue,
        CheckMessage,
        UpdateStats,
        UpdateSymbols,
        UpdateInBox,
        ShowScoreboard,
        Camera,
        Lights,
        Audio,
        FlashButton,
        Vibrate,
        ShowControls,
        TickDone,
        EndJam,
        EnteredField,
        StartTutorial,
        Debug,
        Count
    };

    explicit EventLog(bool trace = false) : trace_(trace) {}
    // The frame numbers come from the simulation being recorded.
    void Attach(const MatchManager& mm) { mm_ = &mm; }

    std::uint64_t Hash() const { return hash_; }
    std::uint64_t Events() const { return events_; }
    int Count(Call c) const { return counts_[static_cast<std::size_t>(c)]; }
    int Count(Fx fx) const { return fxCounts_[static_cast<std::size_t>(fx)]; }
    const std::vector<std::string>& Trace() const { return lines_; }

    void Effect(Fx fx, int who, float arg, bool flag) override;
    void Move(int who, RS cell, float seconds, Engine::Ease ease) override;
    void MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) override;
    void MoveToRefereeLane(int who, int row, float seconds) override;
    void Turn(int who, RS cell, float seconds) override;
    void SpecialMessage(int who, std::string_view text, bool isKey, float seconds) override;
    void GlobalMessage(std::string_view key, std::string_view param, bool clearBefore) override;
    void Enqueue(Commentary type, int about, float delaySeconds, float energyBonus) override;
    void CheckMessage() override;
    void UpdateStats() override;
    void UpdateSymbols(int leadJammer) override;
    void UpdateInBox(int who, bool isAway) override;
    void ShowScoreboard(bool shown) override;
    void Camera(CameraCall call, int who, float seconds) override;
    void Lights(int jammer, bool dim) override;
    void Audio(AudioCall call, std::string_view id, float pitch) override;
    void FlashButton(ControlButton button) override;
    void Vibrate(float seconds) override;
    void ShowControls(bool shown) override;
    void TickDone(int tick) override;
    void EndJam() override;
    void EnteredField() override;
    void StartTutorial() override;
    void Debug(std::string_view theme, std::string_view sender, std::string_view text) override;

  private:
    void Begin(Call c);
    void Mix(std::uint64_t v);
    void Mix(float v);
    void Mix(std::string_view s);
    void Line(std::string text);

    const MatchManager* mm_ = nullptr;
    bool trace_;
    std::uint64_t hash_ = 1469598103934665603ull;
    std::uint64_t events_ = 0;
    std::array<int, static_cast<std::size_t>(Call::Count)> counts_{};
    std::array<int, static_cast<std::size_t>(Fx::Count)> fxCounts_{};
    std::vector<std::string> lines_;
};

} // namespace SF
