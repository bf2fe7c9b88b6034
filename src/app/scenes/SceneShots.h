// The scene-shot taker of `skatefable --shots DIR`: one PNG per kind of scene, the first time
// that kind has settled on screen, named "<nn>-<kind>.png" (nn: the kind's place in the table,
// so a kind keeps its file name from run to run).
//
// A kind is a scene and the panel up in it, found by the names of the objects the layers build
// (the shell sees no layer above it). "Settled": no scene transition runs and the kind has been
// on screen for its settleSeconds of the game's clock. The taker only looks: it never changes the game.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace SF {

struct SceneShotKind {
    const char* kind;                      // the file name's part after the number
    const char* scene;                     // the scene it shows in; "" any
    std::vector<const char*> shownBy = {}; // any of these objects active; none: the scene alone
    double settleSeconds = 0.75;           // how long it must have been up for its shot
};

// Every kind, in the order they are looked for: a panel before the plain scene under it.
std::span<const SceneShotKind> SceneShotKinds();
// The kind on screen now (an entry of SceneShotKinds), or null.
const SceneShotKind* SceneShotKindOnScreen();
// "<nn>-<kind>.png" of a kind of the table.
std::string SceneShotFileName(const SceneShotKind& kind);

class SceneShots {
  public:
    // Reads the back end's frames back from the next one on (true) or stops (false).
    using KeepFrames = std::function<void(bool keep)>;
    // Writes the last kept frame; false (and `error` says why) when it could not.
    using SaveFrame = std::function<bool(const std::filesystem::path& file, std::string* error)>;

    // The folder is created when missing; `Usable()` says whether it could be.
    SceneShots(std::filesystem::path folder, KeepFrames keep, SaveFrame save,
               std::function<void(const std::string&)> say);
    ~SceneShots();
    SceneShots(const SceneShots&) = delete;
    SceneShots& operator=(const SceneShots&) = delete;

    bool Usable() const { return error_.empty(); }
    // Why the folder or a shot failed; empty while all went well.
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Taken() const { return taken_; }

    // Looks at the screen; once per frame (it adds itself to the frame loop).
    void Tick();

  private:
    std::filesystem::path folder_;
    KeepFrames keep_;
    SaveFrame save_;
    std::function<void(const std::string&)> say_;
    std::string error_;
    std::vector<std::string> taken_;
    std::vector<bool> done_;
    const SceneShotKind* seen_ = nullptr;
    double seenSince_ = 0;
    bool keeping_ = false;
    int pass_ = -1;
};

} // namespace SF
