// Seeded random streams. One master seed feeds separate streams so that purely visual draws
// never shift a story or a bout: with the same seed, input and frame step a run replays exactly.
#pragma once

#include <cstdint>
#include <random>

namespace Engine {

class Rng {
  public:
    explicit Rng(std::uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // [min, maxExclusive); an empty or inverted range gives min.
    int Range(int min, int maxExclusive);
    // [min, max], both ends included; an inverted range is swapped.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();
    std::uint32_t Next() { return gen_(); }

    // For algorithms of the standard library (std::shuffle and the like).
    std::mt19937& Generator() { return gen_; }

  private:
    std::mt19937 gen_;
};

namespace Random {

enum class Stream { Engine, Shuffle, Dialogue, Presentation };

// Re-seeds every stream from the master seed.
void SetMasterSeed(std::uint32_t seed);
std::uint32_t MasterSeed();
// A master seed from the current millisecond, as the game root does when none is given.
std::uint32_t SeedFromClock();

Rng& Get(Stream stream);
inline Rng& Engine() {
    return Get(Stream::Engine);
}
inline Rng& Shuffle() {
    return Get(Stream::Shuffle);
}
inline Rng& Dialogue() {
    return Get(Stream::Dialogue);
}
inline Rng& Presentation() {
    return Get(Stream::Presentation);
}

// Seeds only the engine stream, as the game's own `Random.InitState` does.
void InitState(std::uint32_t seed);

// Lends one stream to an owner with generators of its own (the match simulation): while the loan
// lives, Get(stream) and every helper that draws from that stream answer `rng`; a null `rng`
// gives the global generator back for the loan's life (an owner calling out to code whose draws
// must not touch its own). Loans nest and end in reverse order.
class StreamLoan {
  public:
    StreamLoan(Stream stream, Rng* rng);
    ~StreamLoan();
    StreamLoan(const StreamLoan&) = delete;
    StreamLoan& operator=(const StreamLoan&) = delete;

  private:
    Stream stream_;
    Rng* previous_;
};

} // namespace Random
} // namespace Engine
