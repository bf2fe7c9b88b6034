// The player's progress on disk. One save is two files written as one all-or-nothing pair: the
// game file ("Sfable.es3", or "Sfable<n>.es3" for the snapshot of chapter n, under
// <persistent>/SAVES) and the dialogue engine's file ("loquent_Skatefable.Loquent.sav" /
// "loquent_Skatefable<n>.Loquent.sav" in <persistent>). Settings have their own file,
// "SfableSettings.es3".
//
//   saving      SaveState (the story's autosave request), SaveTwoFiles
//   restoring   RestoreState, Continue, ContinueAtChapter, ContinueEnabled, ChapterExists
//   clearing    ClearPersistence (new game), ClearContinue (after the ending)
//   settings    PersistSettings, ReloadSettings, RecoverLanguage, SetLanguageByOsPref
//
// Rules the code keeps (each one mends a way the player's game could be lost):
// - The slot (main or chapter n) is a value passed down, never a static switched for the
//   duration of a write, so nothing can be left pointing at a chapter.
// - A phase change writes chapter and main save from one routine on this persistent object:
//   scene changes kill delayed calls, not routines of persistent objects.
// - A restore reads and checks both files before it touches anything, and puts everything back
//   if applying still fails half way.
// - A pair counts only when both files are there; a pair that cannot be read is reported, set
//   aside ("<file>.corrupt-<n>") and no longer offered.
// - Chapter numbers from text are parsed to 0..9; anything else is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SaveStore.h"

namespace SF {

// Which pair of files: the main save, or the snapshot of chapter 0..9.
struct SaveSlot {
    std::optional<int> chapter;

    static SaveSlot Main() { return {}; }
    static SaveSlot Chapter(int n) { return {n}; }
    // "Sfable.es3" / "Sfable<n>.es3"
    std::string GameFileName() const;
    // "Skatefable.Loquent" / "Skatefable<n>.Loquent"
    std::string LoquentSaveId() const;
    friend bool operator==(const SaveSlot&, const SaveSlot&) = default;
};

// A chapter number as the title screen offers it: one decimal digit "0".."9" (surrounding
// blanks allowed); none for anything else.
std::optional<int> ParseChapterNumber(std::string_view text);

// A save that cannot be used: it is set aside (kept under another name, never deleted) and no
// longer offered. `keptAs` are the set-aside files' new paths.
struct DamagedSave {
    std::string what; // "the main save", "chapter 3", "the settings"
    std::string why;
    std::vector<std::filesystem::path> keptAs;
    bool settings = false; // the settings file, not a save: defaults are used, nothing is lost
};

// How a restore ended.
struct RestoreResult {
    enum class Outcome {
        Restored,
        NoSave,     // there is no game file: nothing was touched
        Unusable,   // a file is missing, unreadable or fails its checks: nothing was touched, the pair is set
                    // aside
        Refused,    // the game cannot take a save now (no story director, no dialogue save source)
        RolledBack, // applying failed half way; the game's state before the restore is back
    };
    Outcome outcome = Outcome::NoSave;
    std::string error;
    bool ok() const { return outcome == Outcome::Restored; }
};

class PersistenceManager : public Engine::Component {
  public:
    // The main pair's names; a chapter's are made by SaveSlot.
    static constexpr std::string_view LOQUENT_SAVE_KEY = "Skatefable.Loquent";
    static constexpr std::string_view GAME_SAVE_KEY = "Sfable.es3";
    static constexpr std::string_view SETTINGS_SAVE_KEY = "SfableSettings.es3";
    static constexpr float kFrequentSaveSeconds = 2.0f;
    static constexpr float kSaveDelaySeconds = 0.5f;
    static constexpr float kChapterToMainSeconds = 0.3f;
    static constexpr float kChapterRestartPriority = 4;

    static PersistenceManager* I();

    // Of the restored save, for the story director to resume its quest and task.
    std::string SavedAtPhase;
    float SavedAtPriority = 0;
    int SavedAtTASK_ID = -1; // -1: none
    // Engine time of the last accepted save request; none before the first.
    std::optional<float> lastSavedOn;
    // Story phase of the last main save or restore; a save in another phase snapshots a chapter.
    std::string latestPhaseSaved;
    bool DoDebug = false; // forced off in Production
    bool DoDebugAccessFileSystem = false;
    // How this game's last save went: none before the first (a new game), true after a save or a
    // restore, false after a save that failed. What the back-to-the-title question says.
    std::optional<bool> lastSaveWorked;

    // The story director's autosave request (see the header comment of the .cpp for the order).
    void SaveState(bool ignoreIfRecent);
    // Reads the main pair into the game.
    RestoreResult RestoreState();
    RestoreResult RestoreState(SaveSlot slot);
    // Restores the main save and changes to "World"; false (logged, nothing changed, no scene
    // change) when it cannot, so that the title can offer a new game instead.
    bool Continue();
    // The main pair is there and the game file holds "LATEST_PRIORITY_RUN".
    bool ContinueEnabled();
    // Reads every save the title offers (the main pair, chapters 0..9) as a restore would, without
    // changing the game, and sets aside each one that could not be restored; the title runs it
    // before its buttons can be pressed, so that it offers only saves that load.
    void CheckSaves();
    // The saves set aside since the last call (by CheckSaves, a failed restore or a settings
    // file that could not be read), for the player to be told once.
    std::vector<DamagedSave> TakeDamagedSaves();
    bool ChapterExists(std::string_view number);
    // Restores chapter `number`, then deletes the chapters after it (up to 8), sets
    // SavedAtPriority to 4 and changes to "World". False when the number is not 0..9 or the
    // chapter cannot be restored; nothing is deleted then.
    bool ContinueAtChapter(std::string_view number);
    // New game: the main pair and chapters 1..9 go; chapter 0 and the settings stay.
    void ClearPersistence();
    // After the ending: the main game file only, so the chapters stay offered.
    void ClearContinue();

    void PersistSettings();
    void ReloadSettings();
    void RecoverLanguage();
    static void SetLanguageByOsPref();

    // Sets the save folder from the persistent data path.
    void Setup();
    // Files are used (everywhere but on the handheld console, where this build has no saves).
    static bool StandardSave();
    // Writes the slot's pair in one all-or-nothing write. False (logged) when it could not; the
    // old pair is then whole.
    static bool SaveTwoFiles(SaveSlot slot);

    // <persistent>/SAVES
    static std::filesystem::path AppDatapath();
    // <persistent>/loquent_<id>.sav
    static std::filesystem::path DialogueFilePath(SaveSlot slot);
    static std::filesystem::path GameFilePath(SaveSlot slot);

  protected:
    void Awake() override;
    void Start() override;

  private:
    Engine::Routine SaveRoutine();
    bool MainSave();
    // Sets the slot's files aside and notes them for the player.
    void SetPairAside(SaveSlot slot, const std::string& why, const std::filesystem::path& alreadyAside = {});
    Engine::SaveReader ReadSettings();
    bool PairExists(SaveSlot slot, bool needContinueKey);
    void DeletePair(SaveSlot slot);
    void Debug(std::string_view sender, std::string_view message) const;

    std::vector<DamagedSave> damaged_;
    bool toldSettingsFailure_ = false;
};

} // namespace SF
