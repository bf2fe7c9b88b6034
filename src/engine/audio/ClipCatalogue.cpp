/*
 * Keeps a map from clip id to file and length, filled one clip at a time or from a JSON text.
 * LoadJson checks the shape of each entry and hands the well-formed ones to Add, which checks the
 * values and is where the map gets written. A refused entry leaves the map as it was, and loading
 * adds to what is already there.
 */
#include "engine/audio/ClipCatalogue.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace Engine {
namespace {

// A file name comes from data, so it must not climb out of the sounds folder.
std::optional<std::string> UnsafePath(std::string_view file) {
    if (file.empty()) return "the file name is empty";
    if (file.front() == '/') return "the file name is an absolute path";
    // The loop below splits on '/' only, so "..\x" would pass as one harmless segment if
    // backslashes got that far.
    if (file.find('\\') != std::string_view::npos) return "the file name holds a backslash; use '/'";
    if (file.find(':') != std::string_view::npos) return "the file name holds a drive or scheme (':')";
    std::size_t start = 0;
    // Whole segments are compared: "a/../b" is refused, "a..b/c" is not. With <=, a path ending in
    // '/' gets one last empty segment, and start never exceeds the size, where substr would throw.
    while (start <= file.size()) {
        std::size_t end = file.find('/', start);
        if (end == std::string_view::npos) end = file.size();
        if (file.substr(start, end - start) == "..") return "the file name climbs out of its folder (\"..\")";
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

bool ClipCatalogue::Add(std::string id, std::string file, float length) {
    if (id.empty()) {
        Log::Error(fmt::format("clip catalogue: a clip for \"{}\" has no id; skipped", file));
        return false;
    }
    if (auto why = UnsafePath(file)) {
        Log::Error(fmt::format("clip catalogue: clip \"{}\" skipped: {} (\"{}\")", id, *why, file));
        return false;
    }
    // NaN compares false with < 0, so it needs the isfinite test. Zero passes, which LoadJson
    // relies on for entries without a length.
    if (!std::isfinite(length) || length < 0) {
        Log::Error(
            fmt::format("clip catalogue: clip \"{}\" skipped: length {} must be seconds >= 0", id, length));
        return false;
    }
    // The key is a copy of id, which leaves id intact for the warning and for the move into the
    // value.
    auto [it, added] = clips_.try_emplace(id);
    if (!added)
        Log::Warning(fmt::format("clip catalogue: clip \"{}\" listed twice; the later entry wins", id));
    it->second = {std::move(id), std::move(file), length};
    return true;
}

// The pointer survives later Adds, since map nodes do not move, but a second entry for the same id
// overwrites what it points to. Clear ends its life.
const ClipInfo* ClipCatalogue::Find(std::string_view id) const {
    auto it = clips_.find(id);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipCatalogue::LoadJson(std::string_view text) {
    std::vector<std::string> errors;
    // With exceptions off, malformed text gives a discarded value, handled below like any wrong
    // shape.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* list = nullptr;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("clips") && doc["clips"].is_array())
        list = &doc["clips"];
    if (!list) {
        errors.push_back("clip catalogue: expected a JSON object with a \"clips\" array");
        Log::Error(errors.back());
        return errors;
    }
    int index = 0;
    for (const auto& j : *list) {
        // Counts from 1 and before the checks, so skipped entries keep their place in the
        // numbering.
        ++index;
        auto fail = [&](std::string_view why) {
            errors.push_back(fmt::format("clip catalogue entry {}: {}", index, why));
            Log::Error(errors.back());
        };
        // The order matters: j is const, and operator[] on a const object needs the key to exist.
        if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || !j.contains("file") ||
            !j["file"].is_string()) {
            fail("needs \"id\" and \"file\" strings");
            continue;
        }
        float length = 0;
        if (j.contains("length")) {
            if (!j["length"].is_number()) {
                fail("\"length\" must be a number of seconds");
                continue;
            }
            length = j["length"].get<float>();
        }
        if (!Add(j["id"].get<std::string>(), j["file"].get<std::string>(), length))
            errors.push_back(
                fmt::format("clip catalogue entry {}: refused (see the log line before)", index));
    }
    return errors;
}

} // namespace Engine
