// The dialogue engine's save file: the values of all global variables, every dialogue's local
// variables, node enter counts and selections, and an optional position, as one UTF-8 JSON file
// per save id in the persistent data folder ("loquent_<id>.sav").
//
//   LoquentSaveManager::Save("Skatefable.Loquent");            // its own atomic write
//   auto bytes = LoquentSaveManager::SaveToBytes();             // or the bytes, to commit together
//   Files::WritePairAtomically({gamePath, gameBytes},            //   with the game's own file
//                              {*LoquentSaveManager::GetDataFilePath(id), *bytes});
//   LoquentLoadResult r = LoquentSaveManager::Load("Skatefable.Loquent");
//   if (!r) ...                                                 // r.status says why, state untouched
//
// The file is outside input. A load checks the whole file before it changes anything: a damaged,
// cut-short or malformed file is reported and leaves the current state as it was. Only variables
// the project defines are restored, with the type it declares; local data is keyed by GUID and
// restored as the file has it. Reads of the folder go through the engine's committed reads, so
// a save written together with the game's file is seen whole or not at all.
//
// Sections: results | saving | loading | files | checks.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Files.h"

namespace KX::Loquent {

// ---- results

enum class LoquentLoadStatus {
    Restored,   // the file's state is in place
    NoProject,  // no project is loaded: nothing read
    NoSaveData, // the id has no file
    InvalidId,  // the id cannot name a file
    Unreadable, // the file is there but could not be read
    Malformed,  // not a save record (bad JSON, cut short, wrong shape, indices outside their lists)
};
std::string_view LoquentLoadStatusName(LoquentLoadStatus status);

// The position stored in the file, and how the load went. Only a Restored result changed state.
struct LoquentLoadResult {
    std::string dialogueGuid;
    std::string nodeGuid;
    LoquentLoadStatus status = LoquentLoadStatus::NoProject;
    std::string error; // what went wrong, for anything but Restored

    bool ok() const { return status == LoquentLoadStatus::Restored; }
    explicit operator bool() const { return ok(); }
};

class LoquentSaveManager {
  public:
    static constexpr std::string_view _Prefix = "loquent_";
    static constexpr std::string_view _Extension = "sav";

    // ---- saving
    // Builds the save text and writes it atomically to the id's file, replacing an earlier one (a
    // failed write leaves the earlier file whole). Refused without a loaded project. The global
    // variables are always written; `saveLocalDialoguesData` adds the per-dialogue data.
    static Engine::Files::Status Save(std::string_view id, std::string_view dialogueGuid = {},
                                      std::string_view nodeGuid = {}, bool saveLocalDialoguesData = true);
    // The text Save writes (without the byte-order mark); none without a loaded project.
    static std::optional<std::string> SaveToString(std::string_view dialogueGuid = {},
                                                   std::string_view nodeGuid = {},
                                                   bool saveLocalDialoguesData = true);
    // The file's bytes (UTF-8 with its byte-order mark), for a caller that commits them together
    // with another file; none without a loaded project.
    static std::optional<Engine::Files::Bytes> SaveToBytes(std::string_view dialogueGuid = {},
                                                           std::string_view nodeGuid = {},
                                                           bool saveLocalDialoguesData = true);
    // The bytes written to a stream; false when refused or when the stream failed.
    static bool SaveToStream(std::ostream& stream, std::string_view dialogueGuid = {},
                             std::string_view nodeGuid = {}, bool saveLocalDialoguesData = true);

    // ---- loading
    // Restores the id's file. `loadLocalDialoguesData` restores the per-dialogue data too; without
    // it all per-dialogue data is reset (the globals are restored either way).
    static LoquentLoadResult Load(std::string_view id, bool loadLocalDialoguesData = true);
    // The same from a text (with or without the byte-order mark), bytes or a stream read to its end.
    static LoquentLoadResult LoadFromString(std::string_view json, bool loadLocalDialoguesData = true);
    static LoquentLoadResult LoadFromBytes(Engine::Files::ByteView bytes, bool loadLocalDialoguesData = true);
    static LoquentLoadResult LoadFromStream(std::istream& stream, bool loadLocalDialoguesData = true);

    // ---- files
    static bool HasSaveData(std::string_view id);
    static bool HasAnySaveData();
    static Engine::Files::Status DeleteSaveData(std::string_view id);
    // Every "loquent_*.sav" of the folder itself (not its subfolders); the number deleted.
    static int DeleteAllSaveData();
    static void ResetAllLocalData();
    // "<persistent folder>/loquent_<id>.sav"; none for an id that cannot name a file.
    static std::optional<std::filesystem::path> GetDataFilePath(std::string_view id);
    static std::string GetDataDirectoryPath(bool addFinalSlash);

    // ---- checks
    // True when a project is loaded: its index, variables and actors are in (not only named, as
    // while it loads or after its load failed). Otherwise the warning "No project is open,
    // save/load methods won't work" with the operation as sender.
    static bool CheckForLoadedProject(std::string_view operationId);
    // Why an id cannot name a save file ("" when it can): it may not hold a path separator, ':',
    // a control character or a pattern character ('*', '?').
    static std::string CheckSaveId(std::string_view id);
};

} // namespace KX::Loquent
