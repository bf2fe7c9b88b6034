// The simulation's own random streams, seeded from the master seed and the match. UI, story and
// presentation draws never touch them, and while the simulation runs the engine's stream and the
// toolkit's shuffle stream are lent to it (Engine::Random::StreamLoan), so any toolkit helper
// called inside the simulation draws from these.
//
//   Rolls     the engine-generator role: rolls, coins, draws of ranges
//   Shuffles  the toolkit role: the blocker order, the performance order, tied ideas
//   Looks     draws that only change what is shown (turn jitter, message variants); recorded in
//             the event log, never read back by the rules
//
// Dice is the interface the rules draw through, so tests can script a queue of draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>

#include "engine/Random.h"

namespace SF {

class Dice {
  public:
    virtual ~Dice() = default;
    // [min, maxExclusive); an empty or inverted range gives min.
    virtual int Range(int min, int maxExclusive) = 0;
    // [min, max], both ends; an inverted range is swapped.
    virtual float Range(float min, float max) = 0;
    // [0, 1].
    virtual float Value() = 0;
    // The toolkit's fair coin: true when a draw in [0, 1] is above 0.5.
    bool Coin() { return Value() > 0.5f; }
    // The toolkit's Fisher-Yates: while n > 1, k = a draw below n, n - 1, swap k and n.
    template <class T> void Shuffle(std::span<T> list) {
        std::size_t i = list.size();
        while (i > 1) {
            const auto k = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
            --i;
            if (k != i) std::swap(list[k], list[i]);
        }
    }
};

// A seeded stream.
class StreamDice : public Dice {
  public:
    int Range(int min, int maxExclusive) override { return rng_.Range(min, maxExclusive); }
    float Range(float min, float max) override { return rng_.Range(min, max); }
    float Value() override { return rng_.Value(); }
    Engine::Rng& Rng() { return rng_; }

  private:
    Engine::Rng rng_;
};

// Tests: draws taken from a queue in order; an int draw takes the value clamped into its range,
// a float draw likewise. With the queue empty it falls back to a fixed seed.
class ScriptedDice : public Dice {
  public:
    ScriptedDice() = default;
    ScriptedDice(std::initializer_list<double> draws) : queue_(draws) {}
    void Push(double v) { queue_.push_back(v); }
    int Range(int min, int maxExclusive) override;
    float Range(float min, float max) override;
    float Value() override;
    int Draws() const { return draws_; }
    std::size_t Left() const { return queue_.size(); }

  private:
    bool Next(double& v);
    std::deque<double> queue_;
    Engine::Rng fallback_{12345};
    int draws_ = 0;
};

struct SimStreams {
    StreamDice RollStream, ShuffleStream, LookStream;
    // What the rules draw through; tests point these at scripted dice.
    Dice* Rolls = &RollStream;
    Dice* Shuffles = &ShuffleStream;
    Dice* Looks = &LookStream;

    // Each stream from (master seed, match salt, stream index).
    void Seed(std::uint32_t masterSeed, std::uint32_t matchSalt);
};

} // namespace SF
