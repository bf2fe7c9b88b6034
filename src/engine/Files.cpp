// Files: the data folder and reads, confined paths, the persistent folder, listing, deleting and
// renaming. Atomic writes and their recovery are in FileWrites.cpp, text decoding and encoding in
// FilesText.cpp.
#include "engine/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/FilesParts.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Engine::Files {
namespace FileParts {

// ---- small helpers

std::string ErrnoText(int code) {
    // The generic category reads the code as a POSIX errno value. Callers pass errno straight
    // away, before another call can overwrite it.
    return std::error_code(code, std::generic_category()).message();
}

// The text must not be empty, because Status treats an empty error as success.
Status Fail(std::string text) {
    return Status{std::move(text)};
}

// A name as it can be shown in a message: control characters escaped.
std::string Printable(std::string_view name) {
    std::string out;
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20 and
    // pass through unchanged. A newline comes out as \x0a.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Works on the text of the path: "/saves/a/../b" becomes "/saves/b" without following links. If
// the working folder cannot be determined, the path is normalised as given and may stay relative.
fs::path Normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// As Normal, without a trailing separator, so that parent_path() is the folder above.
fs::path NormalFolder(const fs::path& p) {
    fs::path n = Normal(p);
    // "/a/b/" has an empty last name, so one step up gives "/a/b". The second test stops at "/",
    // whose parent is itself and would loop forever.
    while (!n.has_filename() && n.has_relative_path())
        n = n.parent_path();
    return n;
}

// Accepts 1 to 32 lower-case hex digits; upper case is refused.
bool IsHex(std::string_view s) {
    return !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// One to three decimal digits, so the value lies between 0 and 999.
bool IsDigits(std::string_view s) {
    return !s.empty() && s.size() <= 3 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- process-wide settings

struct Settings {
    // Guards every field below; hold it for any read or write of them.
    std::mutex mutex;
    std::optional<fs::path> dataFolder;
    std::optional<fs::path> persistentOverride;
    fs::path persistentCreated; // the persistent folder last made sure of
    fs::path persistentFailed;  // the one that could not be made, reported once
};

Settings& TheSettings() {
    // Built on first use, so other static objects may call in during start-up without depending on
    // initialisation order.
    static Settings s;
    return s;
}

} // namespace FileParts

using namespace FileParts;

// ---- data folder and reads

void SetDataFolder(fs::path folder) {
    // An empty folder is stored as it is; unlike SetPersistentDataPath, it does not bring the
    // default back.
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    s.dataFolder = std::move(folder);
}

fs::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SKATEFABLE_DATA"); env && *env) return env;
    std::error_code ec;
    // The link names the running program, so /opt/game/bin/app looks for /opt/game/bin/assets
    // whatever the working folder is. If the link cannot be read or that folder is absent, the
    // relative path is the last resort.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return "assets";
}

fs::path DataFolder() {
    Settings& s = TheSettings();
    {
        // The copy is made under the lock. The default is worked out after releasing it and not
        // stored, so it is looked up afresh on each call until a folder is set.
        std::lock_guard lock(s.mutex);
        if (s.dataFolder) return *s.dataFolder;
    }
    return DefaultDataFolder();
}

// Returns either the complete contents or nothing; a partly read buffer is dropped on every
// failure.
std::optional<Bytes> ReadBytes(const fs::path& path, std::string* error, std::size_t maxBytes) {
    auto failed = [&](std::string why) -> std::optional<Bytes> {
        if (error) *error = fmt::format("{}: {}", path.string(), why);
        return std::nullopt;
    };
    // Non-blocking so that a pipe in place of a file is refused instead of waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(ErrnoText(errno));
    // Closes the descriptor on every way out, including an exception from the buffer's allocation.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return failed(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return failed("not a regular file");
    // A caller can lower the limit but not raise it above kReadLimit.
    const std::size_t kLimit = std::min(maxBytes, kReadLimit);
    const auto tooLarge = [&] { return failed(fmt::format("larger than {} bytes", kLimit)); };
    // Checked before reserve, so an oversized file is refused without allocating for it.
    if (static_cast<std::uint64_t>(st.st_size) > kLimit) return tooLarge();
    try {
        Bytes bytes;
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        std::uint8_t chunk[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0) {
                // A signal interrupted the read before any data arrived; try again.
                if (errno == EINTR) continue;
                return failed(ErrnoText(errno));
            }
            if (n == 0) break;
            // The size from fstat is only a starting estimate: a file that grows while being read
            // must still stop at the limit.
            if (bytes.size() + static_cast<std::size_t>(n) > kLimit) return tooLarge();
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return failed("out of memory");
    }
}

// Checks only the form of the name; the file need not exist.
CheckedPath DataPath(std::string_view relative) {
    return ConfinedSubPath(DataFolder(), relative);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// ---- confined paths

std::string CheckFileName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return fmt::format("'{}' leaves the folder", name);
    // Unsigned again, so non-ASCII UTF-8 names are accepted rather than mistaken for control
    // characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\')
            return fmt::format("'{}' holds a path separator '{}'", Printable(name), static_cast<char>(c));
        if (c == ':') return fmt::format("'{}' holds ':' (a drive or an address scheme)", Printable(name));
        if (c < 0x20 || c == 0x7f) return fmt::format("'{}' holds a control character", Printable(name));
    }
    return {};
}

CheckedPath ConfinedPath(const fs::path& folder, std::string_view name) {
    // On refusal the path stays empty, so callers must test the result before using it.
    if (std::string why = CheckFileName(name); !why.empty()) return {{}, std::move(why)};
    return {folder / fs::path(std::string(name)), {}};
}

CheckedPath ConfinedSubPath(const fs::path& folder, std::string_view relative) {
    if (relative.empty()) return {{}, "the path is empty"};
    // Appending an absolute path with the / operator would replace the folder instead of extending
    // it.
    if (relative.front() == '/') return {{}, fmt::format("'{}' is an absolute path", Printable(relative))};
    if (relative.find('\\') != std::string_view::npos)
        return {{}, fmt::format("'{}' holds a backslash", Printable(relative))};
    fs::path out = folder;
    std::size_t pos = 0;
    for (;;) {
        auto slash = relative.find('/', pos);
        std::string_view part =
            relative.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        // Catches "a//b" as well as a trailing slash: in "a/" the part after the slash is empty.
        if (part.empty()) return {{}, fmt::format("'{}' has an empty component", Printable(relative))};
        // CheckFileName would refuse this too; testing it here gives a clearer message. A single
        // "." is left to that check.
        if (part == "..")
            return {{}, fmt::format("'{}' climbs out of its folder with '..'", Printable(relative))};
        if (std::string why = CheckFileName(part); !why.empty())
            return {{}, fmt::format("'{}': {}", Printable(relative), why)};
        out /= fs::path(std::string(part));
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return {std::move(out), {}};
}

// ---- persistent folder, listing, delete, rename

void SetPersistentDataPath(fs::path folder) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    // Only the setting changes here. The new folder is created by the next PersistentDataPath
    // call.
    if (folder.empty())
        s.persistentOverride.reset();
    else
        s.persistentOverride = std::move(folder);
}

fs::path DefaultPersistentDataPath() {
    // A relative XDG_DATA_HOME is ignored and the home folder is used instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "skatefable";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        struct passwd pw {
        }, *found = nullptr;
        char buf[4096];
        // A return of 0 with a null result means the user has no entry. pw_dir points into buf, so
        // it is copied into home before buf goes out of scope.
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    // With no home at all, saves go in a folder relative to the working folder.
    if (home.empty()) return fs::path(".skatefable");
    return fs::path(home) / ".local" / "share" / "skatefable";
}

fs::path PersistentDataPath() {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    fs::path p = s.persistentOverride ? *s.persistentOverride : DefaultPersistentDataPath();
    // Creation is skipped once it has succeeded for this path, so a folder removed later is not
    // made again here. After a failure each call retries, but the same path is logged once in a
    // row. The path is returned either way.
    if (p != s.persistentCreated) {
        if (Status st = CreateFolder(p); st) {
            s.persistentCreated = p;
        } else if (p != s.persistentFailed) {
            s.persistentFailed = p;
            Log::Error(st.error);
        }
    }
    return p;
}

Status CreateFolder(const fs::path& folder) {
    std::error_code ec;
    // An existing folder, or a link to one, is enough. Otherwise missing parents are created as
    // well.
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        return Fail(fmt::format("could not create folder {}: {}", folder.string(), ec.message()));
    return {};
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.')) return false;
    // Greedy match with one backtrack point: linear in practice, no recursion.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    // On a mismatch the last '*' takes one more character and matching resumes after it. For "aab"
    // against "*ab", the star first takes nothing and 'b' fails against the second 'a'; it then
    // takes one 'a' and "ab" matches.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Leftover stars may match nothing, so "save*" accepts "save".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const fs::path& folder, std::string_view pattern) {
    // Done first so that the list reflects committed saves. A failure is logged and the folder is
    // listed as it stands.
    if (Status s = RecoverInterruptedWrites(folder); !s) Log::Error(s.error);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string n = it->path().filename().string();
        if (MatchesPattern(n, pattern)) names.push_back(std::move(n));
    }
    // Directory order is unspecified. The sort compares bytes, so "save10" comes before "save2".
    std::sort(names.begin(), names.end());
    return names;
}

namespace FileParts {
Status RemoveEntry(const fs::path& path) {
    std::error_code ec;
    // Looks at a link itself, not its target: a link to a folder is removed as a link, and a
    // dangling one can still be deleted.
    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return Fail(fmt::format("will not delete {}: it is a folder", path.string()));
    // ENOENT means the file vanished after the check above, which counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Fail(fmt::format("could not delete {}: {}", path.string(), ErrnoText(errno)));
    return {};
}
} // namespace FileParts

Status DeleteFile(const fs::path& path) {
    // Else a committed save still waiting for its renames would bring the file back later.
    if (Status s = RecoverInterruptedWrites(NormalFolder(path).parent_path()); !s) return s;
    return RemoveEntry(path);
}

Status RenameFile(const fs::path& from, const fs::path& to) {
    // The target folder is flushed before the source, so the new name is on disk before the old
    // one's removal is forced out. One flush serves when both are the same. A failed flush is
    // reported although the rename has already happened.
    if (Status s = RenameOver(from, to); !s) return s;
    fs::path a = Normal(from).parent_path(), b = Normal(to).parent_path();
    if (Status s = SyncFolder(b); !s) return s;
    return a == b ? Status{} : SyncFolder(a);
}

} // namespace Engine::Files
