/*
 * Remembers labels that fade as others are added, and chooses among candidates the ones that have
 * faded most. AddEpisode does all the ageing, while GetMostFresh compares strengths and records
 * its pick only on request. FromJson rebuilds the list in stored order and filters out entries
 * that the ageing could not have left behind.
 */
#include "framework/memory/Memory.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "framework/toolkit/TTRandom.h"

namespace BW {

std::vector<std::string> Memory::AllEpisodes() const {
    std::vector<std::string> labels;
    labels.reserve(episodes.size());
    for (const auto& [label, strength] : episodes)
        labels.push_back(label);
    return labels;
}

float Memory::EpisodeCurrentMemory(std::string_view episode) const {
    for (const auto& [label, strength] : episodes)
        if (label == episode) return strength;
    return 0;
}

void Memory::AddEpisode(std::string_view episodeLabel) {
    // The list is rebuilt, and labels are moved out of the old one, so episodes is not usable
    // until the final assignment. With decay 0.25 a label goes 1, 0.75, 0.5, 0.25 and is dropped
    // by the fourth newer episode, when 0 is left.
    std::vector<std::pair<std::string, float>> aged;
    aged.reserve(episodes.size() + 1);
    bool known = false;
    for (auto& [label, strength] : episodes) {
        if (label == episodeLabel) {
            aged.emplace_back(std::move(label), 1.0f);
            known = true;
            continue;
        }
        const float left = strength - decay; // float on purpose, see the header
        if (left > 0) aged.emplace_back(std::move(label), left);
    }
    if (!known) aged.emplace_back(std::string(episodeLabel), 1.0f);
    episodes = std::move(aged);
}

std::optional<std::string> Memory::GetMostFresh(const std::vector<std::string>& possibleEpisodes,
                                                bool addChosenAsEpisode) {
    if (possibleEpisodes.empty()) return std::nullopt;
    // Finds the lowest strength among the candidates: 0.5 and 0.75 give 0.5. An unknown candidate
    // gives 0 and ends the search, as nothing can be fresher.
    float threshold = 1;
    for (const std::string& candidate : possibleEpisodes) {
        const float strength = EpisodeCurrentMemory(candidate);
        if (strength <= 0) {
            threshold = 0;
            break;
        }
        threshold = std::min(threshold, strength);
    }
    std::vector<std::string> kept;
    for (const std::string& candidate : possibleEpisodes)
        if (EpisodeCurrentMemory(candidate) <= threshold) kept.push_back(candidate);
    TT::Shuffle(kept);
    // kept has an entry as long as no strength exceeds 1, because the candidate that set the
    // threshold also passes it.
    std::string pick = kept.front();
    if (addChosenAsEpisode) AddEpisode(pick);
    return pick;
}

nlohmann::ordered_json Memory::ToJson() const {
    nlohmann::ordered_json json;
    json["decay"] = decay;
    json["episodes"] = nlohmann::ordered_json::object();
    for (const auto& [label, strength] : episodes)
        json["episodes"][label] = strength;
    return json;
}

Memory Memory::FromJson(const nlohmann::ordered_json& json) {
    Memory memory;
    if (!json.is_object()) {
        Engine::Log::Warning("Memory: saved memory is not an object; starting empty");
        return memory;
    }
    if (auto it = json.find("decay"); it != json.end() && it->is_number()) memory.decay = it->get<float>();
    auto it = json.find("episodes");
    if (it == json.end() || !it->is_object()) return memory;
    for (const auto& [label, value] : it->items()) {
        if (!value.is_number()) {
            Engine::Log::Warning("Memory: episode \"" + label + "\" has no number strength; dropped");
            continue;
        }
        float strength = value.get<float>();
        // Written as a negation so that a NaN is dropped too.
        if (!(strength > 0)) {
            Engine::Log::Warning("Memory: episode \"" + label + "\" has strength " +
                                 std::to_string(strength) + "; dropped");
            continue;
        }
        if (strength > 1) strength = 1;
        memory.episodes.emplace_back(label, strength);
    }
    return memory;
}

} // namespace BW
