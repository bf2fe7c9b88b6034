/*
 * Turns the live global and local dialogue variables into save text and back, and keeps that text
 * in files of the persistent data folder. Saves are built by BuildText and loads end in Restore;
 * the public methods around them differ in where the bytes go or come from. Restore decodes and
 * parses its whole input before it touches a store, so a refused save leaves the running values as
 * they were. Saving and loading need a loaded project, and access by id needs an id that passes
 * CheckSaveId. The dialogue and node guids only travel along: a load returns them to its caller
 * and starts nothing with them.
 */
#include "dialogue/save/LoquentSaveManager.h"

#include <istream>
#include <iterator>
#include <ostream>

#include <fmt/format.h>

#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/Text.h"
#include "dialogue/save/SaveData.h"

namespace KX::Loquent {
namespace {

using Log = Loqlogger;
namespace Files = Engine::Files;

// Used both as the logged warning and as the error text of results, so a caller sees the same
// words as the log.
constexpr std::string_view kNoProject = "No project is open, save/load methods won't work";

// The id is not checked here. Callers that go on to a file run CheckSaveId first, and CheckSaveId
// itself builds the name in order to judge it.
std::string FileNameOf(std::string_view id) {
    return fmt::format("{}{}.{}", LoquentSaveManager::_Prefix, id, LoquentSaveManager::_Extension);
}

// Mirrors FileNameOf with "*" in place of the id. The two must change together, or HasAnySaveData
// and DeleteAllSaveData would miss files that Save writes.
std::string Pattern() {
    return fmt::format("{}*.{}", LoquentSaveManager::_Prefix, LoquentSaveManager::_Extension);
}

// The save text, built from the live stores; none (after the warning) without a project.
std::optional<std::string> BuildText(std::string_view sender, std::string_view dialogueGuid,
                                     std::string_view nodeGuid, bool saveLocal) {
    if (!LoquentSaveManager::CheckForLoadedProject(sender)) return std::nullopt;
    SaveData data;
    // The guids are stored as given, without looking them up in the project.
    data.dialogueGuid.assign(dialogueGuid);
    data.nodeGuid.assign(nodeGuid);
    // The globals go in whatever the flag says: a file without them would hold no story at all
    // and still restore as a success.
    if (const LoquentVars* vars = LoquentManager::currVars()) vars->SaveInto(data.globalVars);
    // Without the flag the list stays empty, so a later load of this save has no local records to
    // restore.
    if (saveLocal) LocalDataStore::SaveAllTo(data.dialoguesLocalData);
    const LoquentData* settings = LoquentData::I();
    // Missing settings count as not pretty, so a save can be written without them.
    const bool pretty = settings && settings->options.saveFileMode == SaveFileMode::PrettyPrint;
    std::vector<std::string> clamped;
    std::string text = SaveFile::Write(data, pretty, &clamped);
    // A value that had to be changed does not stop the save; each affected variable gets its own
    // warning.
    for (const auto& id : clamped)
        Log::IntLogWarning(
            sender, fmt::format("{} holds a value a save file cannot carry (infinite or not a number); it is "
                                "saved as the nearest finite value",
                                id));
    return text;
}

// The guids are left unset in a failed result, so callers must look at the status before using
// them.
LoquentLoadResult Failed(LoquentLoadStatus status, std::string error) {
    LoquentLoadResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// Checks the whole text, then restores it; nothing changes unless it is a sound save record.
LoquentLoadResult Restore(std::string_view sender, std::string_view source, Files::ByteView bytes,
                          bool loadLocal) {
    // Load has already asked this, but LoadFromString, LoadFromBytes and LoadFromStream rely on
    // this test alone.
    if (!LoquentSaveManager::CheckForLoadedProject(sender))
        return Failed(LoquentLoadStatus::NoProject, std::string(kNoProject));
    // Rejections of the content go through here, so the log and the Malformed result carry the
    // same text. It may only be called before a store is changed, because the message says that
    // nothing was restored.
    auto refuse = [&](std::string why) {
        std::string message = fmt::format("{} is not a usable save ({}); nothing was restored", source, why);
        Log::IntLogError(sender, message);
        return Failed(LoquentLoadStatus::Malformed, std::move(message));
    };
    const Files::DetectedEncoding encoding = Files::DetectEncoding(bytes, Files::TextEncoding::Utf8);
    std::string text;
    // UTF-8 input is copied as it stands, minus its byte order mark: the mark takes three bytes,
    // so a marked input of 103 bytes gives a text of 100. Other encodings are converted by
    // DecodeText instead.
    if (encoding.encoding == Files::TextEncoding::Utf8) {
        const Files::ByteView body = bytes.subspan(encoding.bomLength);
        text.assign(reinterpret_cast<const char*>(body.data()), body.size());
        // The copy above does not look at the bytes, so broken sequences have to be stopped here,
        // before they can reach the parser and the variables.
        if (!Files::IsValidUtf8(text)) return refuse("the text is not UTF-8");
    } else {
        text = Files::DecodeText(bytes, Files::TextEncoding::Utf8);
    }
    std::string error;
    std::optional<SaveData> data = SaveFile::Read(text, error);
    // This is the last point at which a load can be refused. After it the globals are replaced,
    // then the local data, and the earlier values are not kept.
    if (!data) return refuse(error);

    if (const LoquentVars* vars = LoquentManager::currVars()) vars->LoadFrom(data->globalVars);
    if (loadLocal) {
        // Data of a dialogue the project no longer has would only ride along from save to save.
        const ProjectIndex* index = FileManager::currProjectIndex();
        std::vector<SDDialogueLocalData> kept;
        kept.reserve(data->dialoguesLocalData.size());
        LoqWarnings unknown{std::string(sender)};
        for (auto& record : data->dialoguesLocalData) {
            // A record is dropped only when it names a dialogue, a project index exists and the
            // lookup gives a negative collection. A record without a guid is kept, and so is every
            // record when there is no index, since nothing then shows that its dialogue is gone.
            if (record.dialogueGuid && index &&
                index->GetCollectionAndDialogueIndexes(*record.dialogueGuid).collection < 0) {
                unknown.Warn(
                    fmt::format("{}: local data of dialogue {}, which the project does not have; not "
                                "restored",
                                source, Text::Excerpt(*record.dialogueGuid, 40)));
                continue;
            }
            // Moving empties the record inside `data`, which is fine because that list is not read
            // again.
            kept.push_back(std::move(record));
        }
        LocalDataStore::LoadAllFrom(kept);
    } else {
        // Leaving local data out of a load still changes it: values from the session so far would
        // not match the globals just restored, so they go back to their defaults.
        LocalDataStore::ResetAllToDefault();
    }
    LoquentLoadResult r;
    r.status = LoquentLoadStatus::Restored;
    // Whether the project still has this dialogue and node is not checked here; that is left to
    // the caller.
    r.dialogueGuid = std::move(data->dialogueGuid);
    r.nodeGuid = std::move(data->nodeGuid);
    return r;
}

} // namespace

std::string_view LoquentLoadStatusName(LoquentLoadStatus status) {
    // There is no default case, so a compiler can warn when a new status has no name. The "?"
    // below answers for a value outside the enum.
    switch (status) {
    case LoquentLoadStatus::Restored:
        return "Restored";
    case LoquentLoadStatus::NoProject:
        return "NoProject";
    case LoquentLoadStatus::NoSaveData:
        return "NoSaveData";
    case LoquentLoadStatus::InvalidId:
        return "InvalidId";
    case LoquentLoadStatus::Unreadable:
        return "Unreadable";
    case LoquentLoadStatus::Malformed:
        return "Malformed";
    }
    return "?";
}

// ---- saving

Files::Status LoquentSaveManager::Save(std::string_view id, std::string_view dialogueGuid,
                                       std::string_view nodeGuid, bool saveLocalDialoguesData) {
    // The steps run from the checks to the write: project, id, the bytes in memory, and only then
    // the file. A failure before the last step therefore cannot touch an earlier save.
    constexpr std::string_view sender = "LoquentSaveManager.Save";
    // A Status made from a message stands for a failure. The project is tested before the id, so
    // without a project this is the error reported, whatever the id is.
    if (!CheckForLoadedProject(sender)) return {std::string(kNoProject)};
    auto path = GetDataFilePath(id);
    if (!path) {
        std::string message = fmt::format("The save id \"{}\" cannot name a file ({}); nothing was written",
                                          id, CheckSaveId(id));
        Log::IntLogError(sender, message);
        return {std::move(message)};
    }
    std::optional<Files::Bytes> bytes = SaveToBytes(dialogueGuid, nodeGuid, saveLocalDialoguesData);
    // BuildText gives no text for one reason only, a missing project, hence this message.
    if (!bytes) return {std::string(kNoProject)};
    Files::Status written = Files::WriteAtomically(*path, *bytes);
    if (!written) {
        Log::IntLogError(sender,
                         fmt::format("Save data for \"{}\" was not written ({}); the earlier file is kept",
                                     id, written.error));
        return written;
    }
    if (Log::enabledAndVerbose()) Log::IntLogVerbose(sender, "Saved " + path->generic_string());
    return written;
}

// Gives the text before it is encoded to bytes; LoadFromString takes it back.
std::optional<std::string> LoquentSaveManager::SaveToString(std::string_view dialogueGuid,
                                                            std::string_view nodeGuid,
                                                            bool saveLocalDialoguesData) {
    return BuildText("LoquentSaveManager.SaveToString", dialogueGuid, nodeGuid, saveLocalDialoguesData);
}

std::optional<Files::Bytes> LoquentSaveManager::SaveToBytes(std::string_view dialogueGuid,
                                                            std::string_view nodeGuid,
                                                            bool saveLocalDialoguesData) {
    // Warnings from here carry Save's name, also when the bytes were asked for directly or by
    // SaveToStream.
    std::optional<std::string> text =
        BuildText("LoquentSaveManager.Save", dialogueGuid, nodeGuid, saveLocalDialoguesData);
    if (!text) return std::nullopt;
    return Files::EncodeUtf8(*text, true);
}

bool LoquentSaveManager::SaveToStream(std::ostream& stream, std::string_view dialogueGuid,
                                      std::string_view nodeGuid, bool saveLocalDialoguesData) {
    std::optional<Files::Bytes> bytes = SaveToBytes(dialogueGuid, nodeGuid, saveLocalDialoguesData);
    if (!bytes) return false;
    // The bytes are already encoded, so the stream should be opened in binary mode; on Windows a
    // text-mode file stream would alter the line ends.
    stream.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Flushing has to come before the test: a buffered stream can accept the write and fail only
    // when the bytes go out. A stream that had already failed on entry gives false too.
    stream.flush();
    return static_cast<bool>(stream);
}

// ---- loading

LoquentLoadResult LoquentSaveManager::Load(std::string_view id, bool loadLocalDialoguesData) {
    constexpr std::string_view sender = "LoquentSaveManager.Load";
    // Restore asks this again, but asking before the disk is touched keeps a load that comes too
    // early from being reported as a bad id or a missing file.
    if (!CheckForLoadedProject(sender)) return Failed(LoquentLoadStatus::NoProject, std::string(kNoProject));
    auto path = GetDataFilePath(id);
    if (!path) {
        std::string message = fmt::format("The save id \"{}\" cannot name a file ({}); nothing was restored",
                                          id, CheckSaveId(id));
        Log::IntLogError(sender, message);
        return Failed(LoquentLoadStatus::InvalidId, std::move(message));
    }
    std::string error;
    std::optional<Files::Bytes> bytes = Files::ReadCommitted(*path, &error);
    if (!bytes) {
        // Existence is asked only after the read has failed, to explain that failure. An absent
        // file is an ordinary case and gives a warning with NoSaveData; a file that is there but
        // cannot be read is an error.
        if (!Files::Exists(*path)) {
            std::string message = fmt::format("No save data found for the given id: \"{}\"", id);
            Log::IntLogWarning(sender, message);
            return Failed(LoquentLoadStatus::NoSaveData, std::move(message));
        }
        std::string message =
            fmt::format("{} could not be read ({}); nothing was restored", path->generic_string(), error);
        Log::IntLogError(sender, message);
        return Failed(LoquentLoadStatus::Unreadable, std::move(message));
    }
    return Restore(sender, FileNameOf(id), *bytes, loadLocalDialoguesData);
}

LoquentLoadResult LoquentSaveManager::LoadFromString(std::string_view json, bool loadLocalDialoguesData) {
    // This is a view and not a copy, so `json` has to stay intact until Restore returns.
    const Files::ByteView bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
    return Restore("LoquentSaveManager.LoadFromString", "The save text", bytes, loadLocalDialoguesData);
}

LoquentLoadResult LoquentSaveManager::LoadFromBytes(Files::ByteView bytes, bool loadLocalDialoguesData) {
    return Restore("LoquentSaveManager.LoadFromBytes", "The save data", bytes, loadLocalDialoguesData);
}

LoquentLoadResult LoquentSaveManager::LoadFromStream(std::istream& stream, bool loadLocalDialoguesData) {
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. These iterators read raw characters, so white space and line ends are kept.
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        Log::IntLogError("LoquentSaveManager.LoadFromStream",
                         "The save stream could not be read; nothing was restored");
        return Failed(LoquentLoadStatus::Unreadable, "the stream could not be read");
    }
    const Files::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return Restore("LoquentSaveManager.LoadFromStream", "The save stream", bytes, loadLocalDialoguesData);
}

// ---- files

bool LoquentSaveManager::HasSaveData(std::string_view id) {
    // This has to come before the listing, which takes a pattern: the id "*" would otherwise match
    // the files of other ids.
    if (!CheckSaveId(id).empty()) return false;
    // Only the name is looked at, so a save found here can still fail to load as Unreadable or
    // Malformed.
    return !Files::ListFiles(Files::PersistentDataPath(), FileNameOf(id)).empty();
}

bool LoquentSaveManager::HasAnySaveData() {
    return !Files::ListFiles(Files::PersistentDataPath(), Pattern()).empty();
}

// Needs no loaded project, unlike Save and Load, since it works on the file alone and leaves the
// live variables as they are.
Files::Status LoquentSaveManager::DeleteSaveData(std::string_view id) {
    auto path = GetDataFilePath(id);
    if (!path) return {fmt::format("the save id \"{}\" cannot name a file ({})", id, CheckSaveId(id))};
    Files::Status deleted = Files::DeleteFile(*path);
    if (!deleted) Log::IntLogWarning("LoquentSaveManager.DeleteSaveData", deleted.error);
    return deleted;
}

int LoquentSaveManager::DeleteAllSaveData() {
    const std::filesystem::path folder = Files::PersistentDataPath();
    int deleted = 0;
    // A file that cannot be deleted is logged and passed over, so the result counts the files
    // actually removed: with three found and one locked it is 2.
    for (const std::string& name : Files::ListFiles(folder, Pattern())) {
        if (Files::Status s = Files::DeleteFile(folder / name))
            ++deleted;
        else
            Log::IntLogWarning("LoquentSaveManager.DeleteAllSaveData", s.error);
    }
    if (deleted > 0)
        Log::IntLogVerbose("LoquentSaveManager.DeleteAllSaveData",
                           fmt::format("{} save files deleted", deleted));
    return deleted;
}

// Global variables and save files are not affected.
void LoquentSaveManager::ResetAllLocalData() {
    LocalDataStore::ResetAllToDefault();
}

// None means that the id is unusable; callers then ask CheckSaveId again for the reason. A
// returned path says nothing about whether the file exists.
std::optional<std::filesystem::path> LoquentSaveManager::GetDataFilePath(std::string_view id) {
    if (!CheckSaveId(id).empty()) return std::nullopt;
    return Files::PersistentDataPath() / FileNameOf(id);
}

std::string LoquentSaveManager::GetDataDirectoryPath(bool addFinalSlash) {
    std::string path = Files::PersistentDataPath().generic_string();
    if (addFinalSlash) path += Files::kDirectorySeparator;
    return path;
}

// ---- checks

bool LoquentSaveManager::CheckForLoadedProject(std::string_view operationId) {
    // The project's name is set as soon as its load starts and its variables only later, so the
    // name alone would let a save of a half-loaded project replace a good file with an empty one.
    if (FileManager::IsAnyProjectLoaded() && LoquentManager::currVars() && LoquentVars::IsInitialized())
        return true;
    // One failed condition is enough to get here. The warning is logged under the caller's name,
    // so callers only have to return their own failure value.
    Log::IntLogWarning(operationId, kNoProject);
    return false;
}

// An empty result means the id can be used; otherwise the text is the reason, worded to fit inside
// a longer message.
std::string LoquentSaveManager::CheckSaveId(std::string_view id) {
    for (char c : id)
        if (c == '*' || c == '?') return fmt::format("\"{}\" holds a pattern character '{}'", id, c);
    const std::string name = FileNameOf(id);
    // The limit covers the whole name, so the prefix, the dot and the extension take their share
    // of it. It counts bytes: a character outside ASCII takes two to four of them in UTF-8.
    if (name.size() > 255) return "the file name would be longer than 255 bytes";
    return Files::CheckFileName(name);
}

} // namespace KX::Loquent
