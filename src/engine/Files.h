// Files: the read-only data folder, byte reads, explicit text decoding, paths built from data,
// the persistent data folder, and writes that a crash cannot tear.
//
// Sections: results | data folder and reads | text | confined paths | persistent folder, listing,
// delete, rename | atomic writes and recovery | test hooks.
//
// Nothing here throws on an I/O problem: reads give an empty optional, writes a Status that says
// what failed and where.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// ---- results

struct Status {
    std::string error; // empty on success, else what failed and on which path
    explicit operator bool() const { return error.empty(); }
};

// A path checked against its folder: `path` is set when accepted, `error` says why not.
struct CheckedPath {
    std::filesystem::path path;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// ---- data folder and reads

// The read-only data folder. Until set: $SKATEFABLE_DATA, else "assets" next to the program,
// else "assets" in the working folder.
void SetDataFolder(std::filesystem::path folder);
std::filesystem::path DataFolder();
std::filesystem::path DefaultDataFolder();

// Reads larger than this fail unless a caller asks for less.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 30;

// The whole file, or nothing when it is missing, not a regular file, unreadable or larger than
// `maxBytes`; `error` (when given) receives the reason.
std::optional<Bytes> ReadBytes(const std::filesystem::path& path, std::string* error = nullptr,
                               std::size_t maxBytes = kReadLimit);
// A path inside the data folder, checked as ConfinedSubPath does.
CheckedPath DataPath(std::string_view relative);
bool Exists(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);

// ---- text

enum class TextEncoding { Utf8, Utf16LE, Utf16BE };

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t bomLength = 0; // bytes of byte-order mark at the start
};

// A byte-order mark (EF BB BF, FF FE, FE FF) decides; without one the expected encoding holds.
DetectedEncoding DetectEncoding(ByteView bytes, TextEncoding expected);
// UTF-8 text without the byte-order mark. Malformed input (a stray UTF-8 byte, an unpaired
// surrogate, a last odd byte of UTF-16) becomes U+FFFD rather than failing the whole file.
std::string DecodeText(ByteView bytes, TextEncoding expected);
std::string Utf16ToUtf8(ByteView bytes, bool bigEndian);
Bytes EncodeUtf8(std::string_view text, bool withBom);
bool IsValidUtf8(std::string_view text);

// ---- confined paths (for names that come from data: index entries, titles, ids)

// `name` must be one file name: not empty, not "." or "..", no '/', '\\', ':' or control
// character. Gives folder/name, or the reason it was refused.
CheckedPath ConfinedPath(const std::filesystem::path& folder, std::string_view name);
// `relative` may hold inner '/' ("Collection/Dialogue.json"); every component must pass the
// rules of ConfinedPath (so no "..", no empty component, no backslash), and it may not start
// with '/' or a drive.
CheckedPath ConfinedSubPath(const std::filesystem::path& folder, std::string_view relative);
// The reason a single name is refused, or "" when it is fine.
std::string CheckFileName(std::string_view name);

// ---- persistent folder, listing, delete, rename

inline constexpr char kDirectorySeparator = '/';

// $XDG_DATA_HOME/skatefable, else ~/.local/share/skatefable; --save-dir replaces it (an empty
// path restores the default). The folder is created when first asked for.
void SetPersistentDataPath(std::filesystem::path folder);
std::filesystem::path PersistentDataPath();
std::filesystem::path DefaultPersistentDataPath();

Status CreateFolder(const std::filesystem::path& folder);
// Names (not paths) of the regular files of one folder matching a pattern of '*' and '?',
// sorted. As in a shell, a leading '.' is matched only by a '.' in the pattern, so the
// temporary files of the writes below never show. A missing folder lists nothing.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view pattern);
bool MatchesPattern(std::string_view name, std::string_view pattern);
// A missing file counts as deleted. Folders are refused. Interrupted writes of the folder are
// completed first, so a committed save cannot reappear after its deletion.
Status DeleteFile(const std::filesystem::path& path);
// Replaces `to` when it exists; both should lie in one file system.
Status RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// ---- atomic writes and recovery

// Temporary file in the same folder, write, flush to disk, rename over the old file, flush the
// folder. A crash leaves the old file or the new one, never a mix. Creates the folder.
Status WriteAtomically(const std::filesystem::path& path, ByteView bytes);

struct FileWrite {
    std::filesystem::path path;
    ByteView bytes; // must stay alive during the call
};

// Writes every file or none: after a crash at any point, and the recovery below, the files are
// all old or all new. The files may lie in different folders; a commit journal goes in the
// nearest folder that holds them all (not the root), so that folder must be writable.
Status WriteFilesAtomically(std::span<const FileWrite> files);
inline Status WritePairAtomically(const FileWrite& first, const FileWrite& second) {
    const FileWrite files[] = {first, second};
    return WriteFilesAtomically(files);
}

// Finishes or undoes writes that a crash interrupted, for the files of `folder`: a committed
// group is completed (in every folder it touches), anything uncommitted is removed. Afterwards
// each file of `folder` holds its last committed content, so a reader runs it on the folder of
// the file it reads, and two readers of a pair, in either order, see the same save. Writes,
// ListFiles, DeleteFile and ReadCommitted run it themselves; Exists and ReadBytes do not.
// Missing folders are fine.
Status RecoverInterruptedWrites(const std::filesystem::path& folder);
// ReadBytes after recovering the file's folder.
std::optional<Bytes> ReadCommitted(const std::filesystem::path& path, std::string* error = nullptr,
                                   std::size_t maxBytes = kReadLimit);

// ---- test hooks

// Stages at which a write can be made to stop dead, leaving the disk as a crash would.
enum class WriteStage {
    None,
    TempWritten,    // temporary files written and synced, nothing committed
    JournalWritten, // group writes only: the journal is down (committed), no rename yet
    FirstRenamed,   // group writes only: the first file is replaced, the others not
    AllRenamed,     // group writes only: every file replaced, the journal still there
};
// The next write that reaches `stage` stops there and reports failure; one shot.
void SetWriteFaultForTests(WriteStage stage);

} // namespace Engine::Files
