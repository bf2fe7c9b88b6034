/*
 * Draws random values from the engine stream and does saturating arithmetic on the two level
 * enumerations. Increase, decrease and the ModifyBy overloads all funnel into ModifyFinNum or
 * ModifyRelativeFinNum, which convert to int, add and clamp, so a result is a declared enumerator
 * whatever the delta. Nothing here keeps state of its own apart from the advance of the random
 * stream.
 */
#include "framework/toolkit/TTRandom.h"

#include <algorithm>
#include <cstdint>

#include "framework/toolkit/QoExtensions.h"

namespace BW::TT {

bool BoolRND() {
    return Engine::Random::Engine().Range(0.0f, 1.0f) > 0.5f;
}

int PosOrNegRND() {
    return Engine::Random::Engine().Range(0.0f, 1.0f) > 0.5f ? 1 : -1;
}

bool ExOne(const char* s) {
    return s && !KX::QoExtensions::StringExtensions::IsNullOrEmpty(s);
}
bool ExOne(std::string_view s) {
    return !KX::QoExtensions::StringExtensions::IsNullOrEmpty(s);
}

namespace {
// The 64-bit delta makes the sum 64-bit as well, so it cannot overflow before the clamp: 3 plus
// the largest int still gives 3 for a FinNum.
int Clamped(int value, std::int64_t delta, int lo, int hi) {
    return static_cast<int>(std::clamp<std::int64_t>(value + delta, lo, hi));
}
} // namespace

FinNum IncreaseFinNum(FinNum fn) {
    return ModifyFinNum(fn, 1);
}
FinNum DecreaseFinNum(FinNum fn) {
    return ModifyFinNum(fn, -1);
}

FinNum ModifyFinNum(FinNum num, int delta) {
    return static_cast<FinNum>(Clamped(static_cast<int>(num), delta, 0, 3));
}

FinNum ModifyBy(FinNum fn, int delta) {
    return ModifyFinNum(fn, delta);
}
FinNum ModifyBy(FinNum fn, FinNum delta) {
    return ModifyFinNum(fn, static_cast<int>(delta));
}
// The delta keeps its sign through the cast, so Two changed by MinusThree reaches -1 and is
// clamped to Zero.
FinNum ModifyBy(FinNum fn, RelativeFinNum delta) {
    return ModifyFinNum(fn, static_cast<int>(delta));
}

FinNum RandomFinNum() {
    return static_cast<FinNum>(Engine::Random::Engine().Range(0, 4));
}
FinNum RandomPosFinNum() {
    return static_cast<FinNum>(Engine::Random::Engine().Range(1, 4));
}

float FinNumPercDistrib(FinNum fn) {
    return static_cast<float>(static_cast<int>(fn)) * 0.25f + 0.25f;
}

RelativeFinNum IncreaseRelativeFinNum(RelativeFinNum fn) {
    return ModifyRelativeFinNum(fn, 1);
}
RelativeFinNum DecreaseRelativeFinNum(RelativeFinNum fn) {
    return ModifyRelativeFinNum(fn, -1);
}

RelativeFinNum ModifyRelativeFinNum(RelativeFinNum num, int delta) {
    return static_cast<RelativeFinNum>(Clamped(static_cast<int>(num), delta, -3, 3));
}

const char* ToString(FinNum fn) {
    switch (fn) {
    case FinNum::Zero:
        return "Zero";
    case FinNum::One:
        return "One";
    case FinNum::Two:
        return "Two";
    case FinNum::Three:
        return "Three";
    }
    // Reached just for a number cast to the enumeration without a matching enumerator.
    return "?";
}

const char* ToString(RelativeFinNum fn) {
    switch (fn) {
    case RelativeFinNum::MinusThree:
        return "MinusThree";
    case RelativeFinNum::MinusTwo:
        return "MinusTwo";
    case RelativeFinNum::MinusOne:
        return "MinusOne";
    case RelativeFinNum::Zero:
        return "Zero";
    case RelativeFinNum::One:
        return "One";
    case RelativeFinNum::Two:
        return "Two";
    case RelativeFinNum::Three:
        return "Three";
    }
    return "?";
}

} // namespace BW::TT
