// Seeding of the simulation's streams and the scripted dice of tests.
#include "match/sim/SimRandom.h"

#include <algorithm>
#include <array>
#include <random>

namespace SF {

bool ScriptedDice::Next(double& v) {
    ++draws_;
    if (queue_.empty()) return false;
    v = queue_.front();
    queue_.pop_front();
    return true;
}

int ScriptedDice::Range(int min, int maxExclusive) {
    double v;
    if (!Next(v)) return fallback_.Range(min, maxExclusive);
    if (maxExclusive <= min) return min;
    return std::clamp(static_cast<int>(v), min, maxExclusive - 1);
}

float ScriptedDice::Range(float min, float max) {
    double v;
    if (max < min) std::swap(min, max);
    if (!Next(v)) return fallback_.Range(min, max);
    return std::clamp(static_cast<float>(v), min, max);
}

float ScriptedDice::Value() {
    double v;
    if (!Next(v)) return fallback_.Value();
    return std::clamp(static_cast<float>(v), 0.0f, 1.0f);
}

void SimStreams::Seed(std::uint32_t masterSeed, std::uint32_t matchSalt) {
    StreamDice* streams[] = {&RollStream, &ShuffleStream, &LookStream};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // "SIM" in the sequence keeps these apart from the engine's own streams of the same seed.
        std::seed_seq seq{masterSeed, matchSalt, 0x53494Du, i};
        std::array<std::uint32_t, 1> out{};
        seq.generate(out.begin(), out.end());
        streams[i]->Rng().Seed(out[0]);
    }
}

} // namespace SF
