// The toolkit's random helpers and saturating levels.
//
// Which stream a helper draws from is part of its contract: TT::Shuffle uses the shuffle stream
// (Engine::Random::Shuffle), every other helper here the engine stream (Engine::Random::Engine),
// whose int range excludes its upper bound and whose float range includes both ends.
#pragma once

#include <array>
#include <concepts>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/toolkit/QoExtensions.h"

namespace BW::TT {

// ---- shuffles and picks ----

template <class T> void Shuffle(std::vector<T>& list) {
    KX::QoExtensions::ListExtensions::ShuffleWith(list, Engine::Random::Shuffle());
}

// The weighted choice for a given draw r: the first key whose running sum of weights is greater
// than r. A draw at (or rounded up to) the total gives the last key with a positive weight rather
// than nothing, so any spectrum with some weight always yields a key. Weights that are zero,
// negative or not a number are never chosen. Nothing to choose from gives K{}.
template <class Range> auto GetRandomWeightObjectAt(const Range& spectrumOfChancesForEach, float r) {
    using Key = std::remove_cvref_t<decltype(std::begin(spectrumOfChancesForEach)->first)>;
    float sum = 0;
    const Key* lastPositive = nullptr;
    for (const auto& [key, weight] : spectrumOfChancesForEach) {
        if (!(weight > 0)) continue;
        sum += static_cast<float>(weight);
        lastPositive = &key;
        if (sum > r) return key;
    }
    return lastPositive ? *lastPositive : Key{};
}

// Sum of the usable weights, in the spectrum's order.
template <class Range> float TotalWeight(const Range& spectrumOfChancesForEach) {
    float sum = 0;
    for (const auto& [key, weight] : spectrumOfChancesForEach)
        if (weight > 0) sum += static_cast<float>(weight);
    return sum;
}

// A key chosen with probability proportional to its weight, walking the entries in the order the
// container gives them (use an insertion-ordered container such as a vector of pairs).
template <class Range> auto GetRandomWeightObject(const Range& spectrumOfChancesForEach) {
    const float total = TotalWeight(spectrumOfChancesForEach);
    const float r = Engine::Random::Engine().Range(0.0f, total);
    return GetRandomWeightObjectAt(spectrumOfChancesForEach, r);
}

// Picking from an empty list is outside the contract: it logs and gives T{}.
template <class T> T OneRnd(const std::vector<T>& list) {
    if (list.empty()) {
        Engine::Log::Error("TT.OneRnd: the list is empty; check Count before picking");
        return T{};
    }
    return list[static_cast<std::size_t>(Engine::Random::Engine().Range(0, static_cast<int>(list.size())))];
}

template <class T> T OneRndExcluding(const std::vector<T>& list, const T& excluded) {
    std::vector<T> rest;
    rest.reserve(list.size());
    for (const T& item : list)
        if (!(item == excluded)) rest.push_back(item);
    if (rest.empty()) {
        Engine::Log::Error("TT.OneRndExcluding: nothing is left once the excluded item is taken out");
        return T{};
    }
    return OneRnd(rest);
}

bool BoolRND();
int PosOrNegRND();

template <class Map, class Key> void AddOrIncrement(Map& counts, const Key& key) {
    auto it = counts.find(key);
    if (it == counts.end())
        counts.emplace(key, 1);
    else
        ++it->second;
}

// ---- sequences and strings ----

template <class T>
concept StringLike = std::convertible_to<const T&, std::string_view> || std::same_as < std::decay_t<T>,
const char* > || std::same_as<std::decay_t<T>, char*>;

template <class C>
concept Sequence = std::ranges::range<const C> && !StringLike<C>;

// Not null and not empty.
template <Sequence C> bool Ex(const C* o) {
    return o && !std::ranges::empty(*o);
}
template <Sequence C> bool Ex(const C& o) {
    return !std::ranges::empty(o);
}

bool ExOne(const char* s);
bool ExOne(std::string_view s);
// Every string is set and not blank; true for none.
inline bool Ex() {
    return true;
}
template <StringLike... S>
requires(sizeof...(S) > 0) bool Ex(const S&... strings) {
    return (ExOne(strings) && ...);
}

// ---- enumerations ----

// The values of an enumeration, in declaration order. Layers specialise EnumTraits for their own
// enumerations: template <> struct BW::TT::EnumTraits<E> { static constexpr std::array values{...}; };
template <class E> struct EnumTraits;

template <class E> std::vector<E> EnumValues() {
    const auto& values = EnumTraits<E>::values;
    return std::vector<E>(std::begin(values), std::end(values));
}

// ---- saturating levels ----

enum class FinNum : int { Zero = 0, One = 1, Two = 2, Three = 3 };
enum class RelativeFinNum : int {
    MinusThree = -3,
    MinusTwo = -2,
    MinusOne = -1,
    Zero = 0,
    One = 1,
    Two = 2,
    Three = 3
};

template <> struct EnumTraits<FinNum> {
    static constexpr std::array values{FinNum::Zero, FinNum::One, FinNum::Two, FinNum::Three};
};
template <> struct EnumTraits<RelativeFinNum> {
    static constexpr std::array values{
        RelativeFinNum::MinusThree, RelativeFinNum::MinusTwo, RelativeFinNum::MinusOne, RelativeFinNum::Zero,
        RelativeFinNum::One,        RelativeFinNum::Two,      RelativeFinNum::Three};
};

FinNum IncreaseFinNum(FinNum fn);
FinNum DecreaseFinNum(FinNum fn);
// Steps |delta| times, saturating at each step; the same as clamping num + delta to 0..3.
FinNum ModifyFinNum(FinNum num, int delta);
FinNum ModifyBy(FinNum fn, int delta);
FinNum ModifyBy(FinNum fn, FinNum delta);
FinNum ModifyBy(FinNum fn, RelativeFinNum delta);
FinNum RandomFinNum();    // 0..3
FinNum RandomPosFinNum(); // 1..3
float FinNumPercDistrib(FinNum fn);

RelativeFinNum IncreaseRelativeFinNum(RelativeFinNum fn);
RelativeFinNum DecreaseRelativeFinNum(RelativeFinNum fn);
RelativeFinNum ModifyRelativeFinNum(RelativeFinNum num, int delta);

const char* ToString(FinNum fn);
const char* ToString(RelativeFinNum fn);

} // namespace BW::TT
