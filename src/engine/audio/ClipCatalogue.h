// The clip catalogue: clip id -> sound file (relative to the data folder's sounds) and length.
// Loaded from JSON: {"clips": [{"id": "MUSIC_TITLE", "file": "music/title.ogg", "length": 93.5}, ...]}
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ClipInfo {
    std::string id;
    std::string file; // relative path inside the sounds folder
    float length = 0; // seconds
};

class ClipCatalogue {
  public:
    // False (and logged) for an empty id, an unsafe file path (absolute, "..", drive or
    // backslash), or a length that is negative or not finite. A second entry for an id replaces
    // the first, with a warning.
    bool Add(std::string id, std::string file, float length);
    const ClipInfo* Find(std::string_view id) const;
    std::size_t Size() const { return clips_.size(); }
    void Clear() { clips_.clear(); }

    // Adds the clips of a JSON text. Bad entries are skipped; the returned list says why
    // ("clip catalogue entry 3: ..."), empty when everything loaded.
    std::vector<std::string> LoadJson(std::string_view text);

  private:
    std::map<std::string, ClipInfo, std::less<>> clips_;
};

} // namespace Engine
