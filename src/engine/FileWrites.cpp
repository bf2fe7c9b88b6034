// Files: atomic writes of one file or a group of files (a temporary file per file, a journal, then
// renames), and the recovery of a group that a crash interrupted.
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

using namespace FileParts;

namespace FileParts {

std::atomic<int> writeFault{static_cast<int>(WriteStage::None)};

// True once when a test asked the write to stop at `stage`.
bool StopsAt(WriteStage stage) {
    int expected = static_cast<int>(stage);
    return writeFault.compare_exchange_strong(expected, static_cast<int>(WriteStage::None));
}

Status SimulatedCrash(WriteStage stage) {
    static constexpr const char* names[] = {"none", "temporary file written", "journal written",
                                            "first rename", "all renames"};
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
    if (s && ::fsync(fd) != 0)
        s = Fail(fmt::format("could not flush {} to disk: {}", path.string(), ErrnoText(errno)));
    if (::close(fd) != 0 && s)
        s = Fail(fmt::format("could not close {}: {}", path.string(), ErrnoText(errno)));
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
        return Fail(
            fmt::format("could not rename {} to {}: {}", from.string(), to.string(), ErrnoText(errno)));
    return {};
}

// A fresh id per write, so temporary names never collide, even between processes.
std::string NewTransactionId() {
    static std::atomic<std::uint32_t> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return fmt::format("{:08x}{:06x}{:06x}", static_cast<std::uint32_t>(now),
                       static_cast<std::uint32_t>(::getpid()) & 0xffffff, counter.fetch_add(1) & 0xffffff);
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
        auto tx =
            name.substr(kJournalPrefix.size(), name.size() - kJournalPrefix.size() - kJournalSuffix.size());
        if (IsHex(tx)) return {LeftOver::Journal, {}, std::string(tx), 0};
        return l;
    }
    if (auto p = name.rfind(".ptmp-"); p != std::string_view::npos && p > 1) {
        auto rest = name.substr(p + 6);
        auto dash = rest.find('-');
        if (dash != std::string_view::npos && IsHex(rest.substr(0, dash)) && IsDigits(rest.substr(dash + 1)))
            return {LeftOver::GroupTemp, std::string(name.substr(1, p - 1)),
                    std::string(rest.substr(0, dash)), std::stoi(std::string(rest.substr(dash + 1)))};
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
        text += e.temp.lexically_relative(home).generic_string() + '\t' +
                e.target.lexically_relative(home).generic_string() + '\n';
    text += "end\n";
    return text;
}

// Reads a journal back; every entry must rename a group temporary of this transaction to the
// file it stands for, in the same folder, inside `home`. Anything else means the journal was
// not written by us, and nothing it says is done.
std::optional<std::vector<JournalEntry>> ParseJournal(const fs::path& home, std::string_view tx,
                                                      std::string_view text, std::string& why) {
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
    if (!bytes)
        return Fail(fmt::format("could not read the save journal {}: {}", journal.string(), readError));
    std::string why;
    auto entries = ParseJournal(
        home, tx, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
    if (!entries) {
        // Not ours to act on; setting it aside leaves its temporaries orphaned, so the group
        // reads as never written.
        Log::Error(fmt::format("{}: unreadable save journal ({}); the files it names stay as they were",
                               journal.string(), why));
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
        return Fail(
            fmt::format("could not remove the save journal {}: {}", journal.string(), ErrnoText(errno)));
    if (!done.empty()) Log::Warning(fmt::format("completed an interrupted save: {}", done));
    return {};
}

fs::path Up(fs::path folder, int levels) {
    for (int i = 0; i < levels; ++i)
        folder = folder.parent_path();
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
        for (; a != common.end() && b != f.end() && *a == *b; ++a, ++b)
            next /= *a;
        common = next;
    }
    return common;
}

} // namespace FileParts

// ---- atomic writes and recovery

Status WriteAtomically(const fs::path& path, ByteView bytes) {
    const fs::path abs = Normal(path);
    if (!abs.has_filename()) return Fail(fmt::format("cannot write {}: no file name", path.string()));
    if (Status s = CreateFolder(abs.parent_path()); !s) return s;
    // A committed group still waiting for its renames would later overwrite this write.
    if (Status s = RecoverInterruptedWrites(abs.parent_path()); !s)
        return Fail(fmt::format("cannot write {}: an interrupted save could not be completed: {}",
                                abs.string(), s.error));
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
        if (std::find(folders.begin(), folders.end(), abs.parent_path()) == folders.end())
            folders.push_back(abs.parent_path());
    }
    const fs::path home = CommonFolder(folders);
    if (!home.has_relative_path())
        return Fail(fmt::format("cannot save {} and {} together: they share no folder below the root",
                                targets[0].string(), targets[1].string()));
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
        for (const auto& e : entries)
            ::unlink(e.temp.c_str());
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& target = targets[i];
        const int up = Depth(target.parent_path().lexically_relative(home));
        fs::path temp =
            target.parent_path() / fmt::format(".{}.ptmp-{}-{}", target.filename().string(), tx, up);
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
    if (Status s = WriteOne(journalPath,
                            ByteView(reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size()));
        !s) {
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
            const fs::path journal =
                home / (std::string(kJournalPrefix) + l.tx + std::string(kJournalSuffix));
            if (Exists(journal))
                keep(RollForward(home, l.tx));
            else
                keep(RemoveEntry(p)); // never committed: the old files stand
        }
    }
    return result;
}

std::optional<Bytes> ReadCommitted(const fs::path& path, std::string* error, std::size_t maxBytes) {
    if (Status s = RecoverInterruptedWrites(Normal(path).parent_path()); !s) Log::Error(s.error);
    return ReadBytes(path, error, maxBytes);
}

// ---- test hooks

void SetWriteFaultForTests(WriteStage stage) {
    writeFault.store(static_cast<int>(stage));
}

} // namespace Engine::Files
