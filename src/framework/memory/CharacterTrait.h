// A trait that logs positive and negative episodes with an impact, ages older episodes by a
// multiplier, and maps the share of positive impact to a state through sorted boundaries.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace BW {

template <class T> class CharacterTrait {
  public:
    struct CharacterEpisode {
        float DecayedImpact = 0;
        float Impact = 0;
        std::string Log;
        bool Positive = false;
    };
    struct Boundary {
        float BoundaryValue = 0;
        T Label{};
    };

    // Boundaries are shares of positivity: each must lie in 0..1 (both ends allowed).
    template <class Range>
    explicit CharacterTrait(const Range& stateBoundariesOnPositiveEpisodes, float oldEpisodesDecay = 1)
        : OldEpisodesDecay(oldEpisodesDecay) {
        for (const auto& [value, label] : stateBoundariesOnPositiveEpisodes) {
            if (!(value >= 0 && value <= 1)) throw std::invalid_argument("Must use % as boundaries");
            Boundaries.push_back({static_cast<float>(value), label});
        }
        std::stable_sort(Boundaries.begin(), Boundaries.end(), [](const Boundary& a, const Boundary& b) {
            return a.BoundaryValue > b.BoundaryValue;
        });
    }
    CharacterTrait(std::initializer_list<std::pair<float, T>> boundaries, float oldEpisodesDecay = 1)
        : CharacterTrait(std::vector<std::pair<float, T>>(boundaries), oldEpisodesDecay) {}

    CharacterTrait& PositiveEpisode(float impact = 1, std::string log = {}) {
        AddLog(true, std::move(log), impact);
        return *this;
    }
    CharacterTrait& NegativeEpisode(float impact = 1, std::string log = {}) {
        AddLog(false, std::move(log), impact);
        return *this;
    }

    void AddLog(bool positive, std::string log, float impact) {
        for (auto& e : AllEpisodes)
            e.DecayedImpact *= OldEpisodesDecay;
        AllEpisodes.push_back({impact, impact, std::move(log), positive});
    }

    // Not a number when nothing was logged (0 / 0); State() then gives T{}.
    float HowMuchPositivityInPerc() const { return Share(true); }
    float HowMuchNegativityInPerc() const { return Share(false); }

    T State() const {
        const float positivity = HowMuchPositivityInPerc();
        for (const Boundary& b : Boundaries)
            if (b.BoundaryValue <= positivity) return b.Label;
        return T{};
    }

    std::vector<CharacterEpisode> AllEpisodes;
    std::vector<Boundary> Boundaries; // highest first
    float OldEpisodesDecay = 1;

  private:
    float Share(bool positive) const {
        float part = 0, all = 0;
        for (const auto& e : AllEpisodes) {
            all += e.DecayedImpact;
            if (e.Positive == positive) part += e.DecayedImpact;
        }
        if (all == 0) return std::numeric_limits<float>::quiet_NaN();
        return part / all;
    }
};

} // namespace BW
