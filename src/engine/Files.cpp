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

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Engine::Files {
namespace {

// ---- small helpers

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

Status Fail(std::string text) { return Status{std::move(text)}; }

// A name as it can be shown in a message: control characters escaped.
std::string Printable(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

fs::path Normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// As Normal, without a trailing separator, so that parent_path() is the folder above.
fs::path NormalFolder(const fs::path& p) {
    fs::path n = Normal(p);
    while (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
    return n;
}

bool IsHex(std::string_view s) {
    return !s.empty() && s.size() <= 32 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsDigits(std::string_view s) {
    return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- process-wide settings

struct Settings {
    std::mutex mutex;
    std::optional<fs::path> dataFolder;
    std::optional<fs::path> persistentOverride;
    fs::path persistentCreated; // the persistent folder last made sure of
    fs::path persistentFailed;  // the one that could not be made, reported once
};

Settings& TheSettings() {
    static Settings s;
    return s;
}

std::atomic<int> writeFault{static_cast<int>(WriteStage::None)};

// True once when a test asked the write to stop at `stage`.
bool StopsAt(WriteStage stage) {
    int expected = static_cast<int>(stage);
    return writeFault.compare_exchange_strong(expected, static_cast<int>(WriteStage::None));
}

Status SimulatedCrash(WriteStage stage) {
    static constexpr const char* names[] = {"none", "temporary file written", "journal written", "first rename",
                                            "all renames"};
    return Fail(fmt::format("simulated crash after: {}", names[static_cast<int>(stage)]));
}

// ---- low-level writing

Status WriteAll(int fd, ByteView bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(fmt::format("could not write {}: {}", path.string(), ErrnoText(errno)));
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Creates a file that must not exist yet, writes it and flushes it to the disk.
Status WriteNewFileSynced(const fs::path& path, ByteView bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(fmt::format("could not create {}: {}", path.string(), ErrnoText(errno)));
    Status s = WriteAll(fd, bytes, path);
    if (s && ::fsync(fd) != 0) s = Fail(fmt::format("could not flush {} to disk: {}", path.string(), ErrnoText(errno)));
    if (::close(fd) != 0 && s) s = Fail(fmt::format("could not close {}: {}", path.string(), ErrnoText(errno)));
    if (!s) ::unlink(path.c_str());
    return s;
}

// A rename is durable only once the folder holding it is flushed.
Status SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(fmt::format("could not open folder {}: {}", folder.string(), ErrnoText(errno)));
    Status s;
    if (::fsync(fd) != 0 && errno != EINVAL) // some file systems cannot sync folders and say so
        s = Fail(fmt::format("could not flush folder {}: {}", folder.string(), ErrnoText(errno)));
    ::close(fd);
    return s;
}

Status RenameOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(fmt::format("could not rename {} to {}: {}", from.string(), to.string(), ErrnoText(errno)));
    return {};
}

// A fresh id per write, so temporary names never collide, even between processes.
std::string NewTransactionId() {
    static std::atomic<std::uint32_t> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return fmt::format("{:08x}{:06x}{:06x}", static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(::getpid()) & 0xffffff,
                       counter.fetch_add(1) & 0xffffff);
}

// ---- names of the files the writes leave behind
//
// single write:   .<name>.tmp-<tx>              removed by recovery whenever found
// group member:   .<name>.ptmp-<tx>-<up>         <up> = folders between it and its journal
// group journal:  .sfcommit-<tx>.journal         the commit point of a group

constexpr std::string_view kJournalPrefix = ".sfcommit-";
constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kJournalHeader = "skatefable-commit 1";

struct LeftOver {
    enum Kind { Other, SingleTemp, GroupTemp, Journal } kind = Other;
    std::string target; // file name the temporary stands for
    std::string tx;
    int up = 0;
};

LeftOver Classify(std::string_view name) {
    LeftOver l;
    if (name.size() < 2 || name[0] != '.') return l;
    if (name.starts_with(kJournalPrefix) && name.ends_with(kJournalSuffix)) {
        auto tx = name.substr(kJournalPrefix.size(), name.size() - kJournalPrefix.size() - kJournalSuffix.size());
        if (IsHex(tx)) return {LeftOver::Journal, {}, std::string(tx), 0};
        return l;
    }
    if (auto p = name.rfind(".ptmp-"); p != std::string_view::npos && p > 1) {
        auto rest = name.substr(p + 6);
        auto dash = rest.find('-');
        if (dash != std::string_view::npos && IsHex(rest.substr(0, dash)) && IsDigits(rest.substr(dash + 1)))
            return {LeftOver::GroupTemp, std::string(name.substr(1, p - 1)), std::string(rest.substr(0, dash)),
                    std::stoi(std::string(rest.substr(dash + 1)))};
    }
    if (auto p = name.rfind(".tmp-"); p != std::string_view::npos && p > 1 && IsHex(name.substr(p + 5)))
        return {LeftOver::SingleTemp, std::string(name.substr(1, p - 1)), std::string(name.substr(p + 5)), 0};
    return l;
}

std::vector<std::string> HiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (!n.empty() && n[0] == '.') names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes one file through a temporary of its own; no recovery (callers run it when needed).
Status WriteOne(const fs::path& abs, ByteView bytes) {
    const fs::path folder = abs.parent_path();
    const fs::path temp = folder / ("." + abs.filename().string() + ".tmp-" + NewTransactionId());
    if (Status s = WriteNewFileSynced(temp, bytes); !s) return s;
    if (StopsAt(WriteStage::TempWritten)) return SimulatedCrash(WriteStage::TempWritten);
    if (Status s = RenameOver(temp, abs); !s) {
        ::unlink(temp.c_str());
        return s;
    }
    return SyncFolder(folder);
}

struct JournalEntry {
    fs::path temp, target;
};

std::string JournalText(const fs::path& home, std::span<const JournalEntry> entries) {
    std::string text(kJournalHeader);
    text += '\n';
    for (const auto& e : entries)
        text += e.temp.lexically_relative(home).generic_string() + '\t' + e.target.lexically_relative(home).generic_string() + '\n';
    text += "end\n";
    return text;
}

// Reads a journal back; every entry must rename a group temporary of this transaction to the
// file it stands for, in the same folder, inside `home`. Anything else means the journal was
// not written by us, and nothing it says is done.
std::optional<std::vector<JournalEntry>> ParseJournal(const fs::path& home, std::string_view tx, std::string_view text,
                                                      std::string& why) {
    std::vector<JournalEntry> entries;
    std::size_t pos = 0;
    bool header = false, end = false;
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            why = "the last line is cut short";
            return std::nullopt;
        }
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!header) {
            if (line != kJournalHeader) {
                why = "the first line is not the journal header";
                return std::nullopt;
            }
            header = true;
            continue;
        }
        if (end) {
            why = "text follows the end line";
            return std::nullopt;
        }
        if (line == "end") {
            end = true;
            continue;
        }
        auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            why = "an entry has no tab";
            return std::nullopt;
        }
        CheckedPath temp = ConfinedSubPath(home, line.substr(0, tab));
        CheckedPath target = ConfinedSubPath(home, line.substr(tab + 1));
        if (!temp || !target) {
            why = !temp ? temp.error : target.error;
            return std::nullopt;
        }
        LeftOver l = Classify(temp.path.filename().string());
        if (l.kind != LeftOver::GroupTemp || l.tx != tx || l.target != target.path.filename().string() ||
            temp.path.parent_path() != target.path.parent_path()) {
            why = "an entry does not rename one of this journal's temporary files";
            return std::nullopt;
        }
        entries.push_back({temp.path.lexically_normal(), target.path.lexically_normal()});
    }
    if (!header || !end) {
        why = "the end line is missing";
        return std::nullopt;
    }
    return entries;
}

// Completes the renames of a committed group whose journal lies in `home`.
Status RollForward(const fs::path& home, const std::string& tx) {
    const fs::path journal = home / (std::string(kJournalPrefix) + tx + std::string(kJournalSuffix));
    std::string readError;
    auto bytes = ReadBytes(journal, &readError);
    if (!bytes) return Fail(fmt::format("could not read the save journal {}: {}", journal.string(), readError));
    std::string why;
    auto entries = ParseJournal(home, tx, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
    if (!entries) {
        // Not ours to act on; setting it aside leaves its temporaries orphaned, so the group
        // reads as never written.
        Log::Error(fmt::format("{}: unreadable save journal ({}); the files it names stay as they were", journal.string(), why));
        fs::path aside = journal;
        aside += "-unreadable";
        return RenameOver(journal, aside);
    }
    std::set<fs::path> folders;
    std::string done;
    for (const auto& e : *entries) {
        folders.insert(e.target.parent_path());
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(e.temp, ec))) continue; // renamed before the crash
        if (Status s = RenameOver(e.temp, e.target); !s) return s;
        done += (done.empty() ? "" : ", ") + e.target.string();
    }
    for (const auto& f : folders)
        if (Status s = SyncFolder(f); !s) return s;
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
        return Fail(fmt::format("could not remove the save journal {}: {}", journal.string(), ErrnoText(errno)));
    if (!done.empty()) Log::Warning(fmt::format("completed an interrupted save: {}", done));
    return {};
}

fs::path Up(fs::path folder, int levels) {
    for (int i = 0; i < levels; ++i) folder = folder.parent_path();
    return folder;
}

// Number of named folders in a path ("/a/b" and "a/b" give 2, "." gives 0).
int Depth(const fs::path& p) {
    int n = 0;
    for (const auto& part : p.relative_path())
        if (!part.empty() && part != ".") ++n;
    return n;
}

fs::path CommonFolder(std::span<const fs::path> folders) {
    fs::path common = folders.front();
    for (const auto& f : folders.subspan(1)) {
        fs::path next;
        auto a = common.begin(), b = f.begin();
        for (; a != common.end() && b != f.end() && *a == *b; ++a, ++b) next /= *a;
        common = next;
    }
    return common;
}

} // namespace

// ---- data folder and reads

void SetDataFolder(fs::path folder) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    s.dataFolder = std::move(folder);
}

fs::path DefaultDataFolder() {
    if (const char* env = std::getenv("SKATEFABLE_DATA"); env && *env) return env;
    std::error_code ec;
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
        std::lock_guard lock(s.mutex);
        if (s.dataFolder) return *s.dataFolder;
    }
    return DefaultDataFolder();
}

std::optional<Bytes> ReadBytes(const fs::path& path, std::string* error) {
    auto failed = [&](std::string why) -> std::optional<Bytes> {
        if (error) *error = fmt::format("{}: {}", path.string(), why);
        return std::nullopt;
    };
    // Non-blocking so that a pipe in place of a file is refused instead of waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(ErrnoText(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) return failed(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return failed("not a regular file");
    constexpr std::size_t kLimit = std::size_t{1} << 30;
    if (static_cast<std::uint64_t>(st.st_size) > kLimit) return failed("larger than 1 GiB");
    try {
        Bytes bytes;
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        std::uint8_t chunk[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                return failed(ErrnoText(errno));
            }
            if (n == 0) break;
            if (bytes.size() + static_cast<std::size_t>(n) > kLimit) return failed("larger than 1 GiB");
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return failed("out of memory");
    }
}

CheckedPath DataPath(std::string_view relative) { return ConfinedSubPath(DataFolder(), relative); }

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// ---- text

DetectedEncoding DetectEncoding(ByteView b, TextEncoding expected) {
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return {TextEncoding::Utf8, 3};
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return {TextEncoding::Utf16LE, 2};
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return {TextEncoding::Utf16BE, 2};
    return {expected, 0};
}

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed UTF-8 sequence at `p`, or 0 (overlong forms, surrogates and values
// past U+10FFFF are malformed).
std::size_t Utf8SequenceLength(const std::uint8_t* p, std::size_t left) {
    const std::uint8_t c = p[0];
    if (c < 0x80) return 1;
    std::size_t len;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xEE && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else return 0;
    if (left < len) return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return len;
}

std::string SanitiseUtf8(ByteView b) {
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    while (i < b.size()) {
        // Plain ASCII runs are the common case; copy them in one go.
        std::size_t j = i;
        while (j < b.size() && b[j] < 0x80) ++j;
        out.append(reinterpret_cast<const char*>(b.data() + i), j - i);
        i = j;
        if (i >= b.size()) break;
        std::size_t len = Utf8SequenceLength(b.data() + i, b.size() - i);
        if (len == 0) {
            AppendUtf8(out, kReplacement);
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(b.data() + i), len);
            i += len;
        }
    }
    return out;
}

} // namespace

std::string Utf16ToUtf8(ByteView b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    auto unit = [&](std::size_t i) -> char16_t {
        return bigEndian ? static_cast<char16_t>((b[i] << 8) | b[i + 1]) : static_cast<char16_t>((b[i + 1] << 8) | b[i]);
    };
    const std::size_t whole = b.size() & ~std::size_t{1};
    std::size_t i = 0;
    while (i < whole) {
        char16_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i < whole) {
                char16_t v = unit(i);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    i += 2;
                    AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (v - 0xDC00));
                    continue;
                }
            }
            AppendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (whole != b.size()) AppendUtf8(out, kReplacement); // a cut-off last unit
    return out;
}

std::string DecodeText(ByteView bytes, TextEncoding expected) {
    DetectedEncoding d = DetectEncoding(bytes, expected);
    ByteView body = bytes.subspan(d.bomLength);
    switch (d.encoding) {
    case TextEncoding::Utf8: return SanitiseUtf8(body);
    case TextEncoding::Utf16LE: return Utf16ToUtf8(body, false);
    case TextEncoding::Utf16BE: return Utf16ToUtf8(body, true);
    }
    return {};
}

Bytes EncodeUtf8(std::string_view text, bool withBom) {
    Bytes out;
    out.reserve(text.size() + 3);
    if (withBom) {
        out.push_back(0xEF);
        out.push_back(0xBB);
        out.push_back(0xBF);
    }
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = Utf8SequenceLength(p + i, text.size() - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// ---- confined paths

std::string CheckFileName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return fmt::format("'{}' leaves the folder", name);
    for (unsigned char c : name) {
        if (c == '/' || c == '\\')
            return fmt::format("'{}' holds a path separator '{}'", Printable(name), static_cast<char>(c));
        if (c == ':') return fmt::format("'{}' holds ':' (a drive or an address scheme)", Printable(name));
        if (c < 0x20 || c == 0x7f) return fmt::format("'{}' holds a control character", Printable(name));
    }
    return {};
}

CheckedPath ConfinedPath(const fs::path& folder, std::string_view name) {
    if (std::string why = CheckFileName(name); !why.empty()) return {{}, std::move(why)};
    return {folder / fs::path(std::string(name)), {}};
}

CheckedPath ConfinedSubPath(const fs::path& folder, std::string_view relative) {
    if (relative.empty()) return {{}, "the path is empty"};
    if (relative.front() == '/') return {{}, fmt::format("'{}' is an absolute path", Printable(relative))};
    if (relative.find('\\') != std::string_view::npos)
        return {{}, fmt::format("'{}' holds a backslash", Printable(relative))};
    fs::path out = folder;
    std::size_t pos = 0;
    for (;;) {
        auto slash = relative.find('/', pos);
        std::string_view part = relative.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (part.empty()) return {{}, fmt::format("'{}' has an empty component", Printable(relative))};
        if (part == "..") return {{}, fmt::format("'{}' climbs out of its folder with '..'", Printable(relative))};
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
    if (folder.empty())
        s.persistentOverride.reset();
    else
        s.persistentOverride = std::move(folder);
}

fs::path DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "skatefable";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        struct passwd pw{}, *found = nullptr;
        char buf[4096];
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) home = found->pw_dir;
    }
    if (home.empty()) return fs::path(".skatefable");
    return fs::path(home) / ".local" / "share" / "skatefable";
}

fs::path PersistentDataPath() {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    fs::path p = s.persistentOverride ? *s.persistentOverride : DefaultPersistentDataPath();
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
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) return Fail(fmt::format("could not create folder {}: {}", folder.string(), ec.message()));
    return {};
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.')) return false;
    // Greedy match with one backtrack point: linear in practice, no recursion.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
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
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const fs::path& folder, std::string_view pattern) {
    if (Status s = RecoverInterruptedWrites(folder); !s) Log::Error(s.error);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string n = it->path().filename().string();
        if (MatchesPattern(n, pattern)) names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
Status RemoveEntry(const fs::path& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return Fail(fmt::format("will not delete {}: it is a folder", path.string()));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Fail(fmt::format("could not delete {}: {}", path.string(), ErrnoText(errno)));
    return {};
}
} // namespace

Status DeleteFile(const fs::path& path) {
    // Else a committed save still waiting for its renames would bring the file back later.
    if (Status s = RecoverInterruptedWrites(NormalFolder(path).parent_path()); !s) return s;
    return RemoveEntry(path);
}

Status RenameFile(const fs::path& from, const fs::path& to) {
    if (Status s = RenameOver(from, to); !s) return s;
    fs::path a = Normal(from).parent_path(), b = Normal(to).parent_path();
    if (Status s = SyncFolder(b); !s) return s;
    return a == b ? Status{} : SyncFolder(a);
}

// ---- atomic writes and recovery

Status WriteAtomically(const fs::path& path, ByteView bytes) {
    const fs::path abs = Normal(path);
    if (!abs.has_filename()) return Fail(fmt::format("cannot write {}: no file name", path.string()));
    if (Status s = CreateFolder(abs.parent_path()); !s) return s;
    // A committed group still waiting for its renames would later overwrite this write.
    if (Status s = RecoverInterruptedWrites(abs.parent_path()); !s)
        return Fail(fmt::format("cannot write {}: an interrupted save could not be completed: {}", abs.string(), s.error));
    return WriteOne(abs, bytes);
}

Status WriteFilesAtomically(std::span<const FileWrite> files) {
    if (files.empty()) return {};
    if (files.size() == 1) return WriteAtomically(files[0].path, files[0].bytes);

    std::vector<fs::path> targets, folders;
    for (const auto& f : files) {
        fs::path abs = Normal(f.path);
        if (!abs.has_filename()) return Fail(fmt::format("cannot write {}: no file name", f.path.string()));
        if (std::find(targets.begin(), targets.end(), abs) != targets.end())
            return Fail(fmt::format("cannot write {} twice in one save", abs.string()));
        targets.push_back(abs);
        if (std::find(folders.begin(), folders.end(), abs.parent_path()) == folders.end()) folders.push_back(abs.parent_path());
    }
    const fs::path home = CommonFolder(folders);
    if (!home.has_relative_path())
        return Fail(fmt::format("cannot save {} and {} together: they share no folder below the root", targets[0].string(),
                                targets[1].string()));
    for (const auto& f : folders) {
        if (Status s = CreateFolder(f); !s) return s;
        if (Status s = RecoverInterruptedWrites(f); !s)
            return Fail(fmt::format("cannot save: an interrupted save could not be completed: {}", s.error));
    }
    if (Status s = RecoverInterruptedWrites(home); !s)
        return Fail(fmt::format("cannot save: an interrupted save could not be completed: {}", s.error));

    const std::string tx = NewTransactionId();
    std::vector<JournalEntry> entries;
    auto removeTemps = [&] {
        for (const auto& e : entries) ::unlink(e.temp.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& target = targets[i];
        const int up = Depth(target.parent_path().lexically_relative(home));
        fs::path temp = target.parent_path() / fmt::format(".{}.ptmp-{}-{}", target.filename().string(), tx, up);
        if (Status s = WriteNewFileSynced(temp, files[i].bytes); !s) {
            removeTemps();
            return s;
        }
        entries.push_back({std::move(temp), target});
    }
    // The temporaries' names must be on disk before the journal can point at them.
    for (const auto& f : folders) {
        if (Status s = SyncFolder(f); !s) {
            removeTemps();
            return s;
        }
    }
    if (StopsAt(WriteStage::TempWritten)) return SimulatedCrash(WriteStage::TempWritten);

    const std::string journal = JournalText(home, entries);
    const fs::path journalPath = home / (std::string(kJournalPrefix) + tx + std::string(kJournalSuffix));
    if (Status s = WriteOne(journalPath, ByteView(reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size())); !s) {
        removeTemps();
        return s;
    }
    // Committed: from here on recovery finishes the group whatever happens.
    if (StopsAt(WriteStage::JournalWritten)) return SimulatedCrash(WriteStage::JournalWritten);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (Status s = RenameOver(entries[i].temp, entries[i].target); !s) {
            Log::Error(fmt::format("{}; the next read of the save folder completes the save", s.error));
            return s;
        }
        if (i == 0 && StopsAt(WriteStage::FirstRenamed)) return SimulatedCrash(WriteStage::FirstRenamed);
    }
    for (const auto& f : folders)
        if (Status s = SyncFolder(f); !s) return s;
    if (StopsAt(WriteStage::AllRenamed)) return SimulatedCrash(WriteStage::AllRenamed);
    // A journal that outlives a crash here only names temporaries that are gone: harmless.
    ::unlink(journalPath.c_str());
    return {};
}

Status RecoverInterruptedWrites(const fs::path& folder) {
    const fs::path dir = NormalFolder(folder);
    if (!IsFolder(dir)) return {};
    Status result;
    auto keep = [&](Status s) {
        if (!s && result) result = std::move(s);
    };
    for (const auto& name : HiddenNames(dir)) {
        LeftOver l = Classify(name);
        if (l.kind == LeftOver::Journal) keep(RollForward(dir, l.tx));
    }
    const int depth = Depth(dir);
    for (const auto& name : HiddenNames(dir)) {
        LeftOver l = Classify(name);
        const fs::path p = dir / name;
        if (l.kind == LeftOver::SingleTemp) {
            keep(RemoveEntry(p));
        } else if (l.kind == LeftOver::GroupTemp) {
            if (l.up > depth) {
                keep(RemoveEntry(p)); // its journal cannot exist
                continue;
            }
            const fs::path home = Up(dir, l.up);
            const fs::path journal = home / (std::string(kJournalPrefix) + l.tx + std::string(kJournalSuffix));
            if (Exists(journal))
                keep(RollForward(home, l.tx));
            else
                keep(RemoveEntry(p)); // never committed: the old files stand
        }
    }
    return result;
}

std::optional<Bytes> ReadCommitted(const fs::path& path, std::string* error) {
    if (Status s = RecoverInterruptedWrites(Normal(path).parent_path()); !s) Log::Error(s.error);
    return ReadBytes(path, error);
}

// ---- test hooks

void SetWriteFaultForTests(WriteStage stage) { writeFault.store(static_cast<int>(stage)); }

} // namespace Engine::Files
