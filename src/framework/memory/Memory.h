// A decaying episode memory, used as a least-recently-used chooser: each remembered label has a
// strength that starts at 1 and loses `decay` whenever a newer episode is added; it is forgotten
// once that would leave it at 0 or below.
//
// Strengths are single-precision and lowered by repeated subtraction on purpose: the survival
// counts depend on it (decay 0.2 survives five newer episodes, 0.1 nine, 0.01 one hundred).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace BW {

class Memory {
  public:
    Memory() = default;
    explicit Memory(float decayPerEpisode) : decay(decayPerEpisode) {}

    int Count() const { return static_cast<int>(episodes.size()); }
    // The remembered labels, oldest first.
    std::vector<std::string> AllEpisodes() const;
    // The label's strength, 0 when it is not remembered.
    float EpisodeCurrentMemory(std::string_view episode) const;
    template <class T>
    requires requires(const T& t) { t.ToString(); }
    float EpisodeCurrentMemory(const T& episode) const {
        return EpisodeCurrentMemory(std::string_view(episode.ToString()));
    }

    // Ages every other label and records this one at 1; a label already remembered keeps its place.
    void AddEpisode(std::string_view episodeLabel);
    // One of the candidates held least strongly (an unknown one first), drawn with TT::Shuffle;
    // nothing for an empty list. With addChosenAsEpisode the pick is recorded.
    std::optional<std::string> GetMostFresh(const std::vector<std::string>& possibleEpisodes,
                                            bool addChosenAsEpisode);

    // Saved form: {"decay": d, "episodes": {label: strength, ...}} in memory order. Strengths
    // outside (0, 1] in a file are clamped or dropped, with a warning.
    nlohmann::ordered_json ToJson() const;
    static Memory FromJson(const nlohmann::ordered_json& json);

    float decay = 0;
    std::vector<std::pair<std::string, float>> episodes; // first-added order, minus forgotten ones
};

} // namespace BW
