/*
 * Draws uniform integers and floats from a Mersenne Twister and keeps four separately seeded
 * generators in one function-local static. Lookups go through Get, which answers a lent generator
 * when one is set and the stream's own otherwise. StreamLoan swaps that pointer for its lifetime.
 * Until SetMasterSeed is called, the streams run as if seeded with 0.
 */
#include "engine/Random.h"

#include <array>
#include <chrono>

namespace Engine {

int Rng::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening before the subtraction keeps INT_MIN to INT_MAX from overflowing int; that span is
    // 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps the draw uniform; the bound is below 2^32 so one draw almost always serves.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // With a span of 10, 2^32 % 10 is 6, so draws from 4294967290 up are thrown away.
    do {
        draw = gen_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Rng::Value() {
    return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0);
}

float Rng::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    float v = min + (max - min) * Value();
    return v > max ? max : v;
}

namespace Random {
namespace {

struct Streams {
    std::uint32_t master = 0;
    std::array<Rng, 4> rngs;
    std::array<Rng*, 4> lent{}; // a stream lent to an owner, else null
};

Streams& TheStreams() {
    static Streams s = [] {
        Streams init;
        init.master = 0;
        for (std::size_t i = 0; i < init.rngs.size(); ++i) {
            std::seed_seq seq{0u, static_cast<std::uint32_t>(i)};
            std::array<std::uint32_t, 1> out{};
            seq.generate(out.begin(), out.end());
            init.rngs[i].Seed(out[0]);
        }
        return init;
    }();
    return s;
}

} // namespace

void SetMasterSeed(std::uint32_t seed) {
    Streams& s = TheStreams();
    s.master = seed;
    for (std::size_t i = 0; i < s.rngs.size(); ++i) {
        // Mixing in the stream index gives each stream its own seed from one master; lent
        // generators are left as they are.
        std::seed_seq seq{seed, static_cast<std::uint32_t>(i)};
        std::array<std::uint32_t, 1> out{};
        seq.generate(out.begin(), out.end());
        s.rngs[i].Seed(out[0]);
    }
}

std::uint32_t MasterSeed() {
    return TheStreams().master;
}

std::uint32_t SeedFromClock() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
                                      1000);
}

Rng& Get(Stream stream) {
    Streams& s = TheStreams();
    const auto i = static_cast<std::size_t>(stream);
    return s.lent[i] ? *s.lent[i] : s.rngs[i];
}

// The old pointer is saved before the body overwrites it, so an inner loan puts the outer one
// back.
StreamLoan::StreamLoan(Stream stream, Rng* rng)
    : stream_(stream), previous_(TheStreams().lent[static_cast<std::size_t>(stream)]) {
    TheStreams().lent[static_cast<std::size_t>(stream)] = rng;
}

StreamLoan::~StreamLoan() {
    TheStreams().lent[static_cast<std::size_t>(stream_)] = previous_;
}

void InitState(std::uint32_t seed) {
    Engine().Seed(seed);
}

} // namespace Random
} // namespace Engine
