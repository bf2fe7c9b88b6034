#include "engine/FolderLock.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/Files.h"

namespace Engine {

namespace {

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however long the file grows
    return lock;
}

} // namespace

FolderLock FolderLock::Claim(const std::filesystem::path& folder) {
    FolderLock lock;
    if (Files::Status s = Files::CreateFolder(folder); !s) {
        lock.error_ = s.error;
        return lock;
    }
    const std::filesystem::path path = folder / kFileName;
    // O_CREAT leaves an existing file's content and times alone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        lock.error_ = fmt::format("could not open {}: {}", path.string(), ErrnoText(errno));
        return lock;
    }
    // An open file description lock belongs to this descriptor alone: closing another descriptor
    // of the same file (a listing, say) does not drop it, as it would a process-wide record lock.
    struct flock wanted = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &wanted) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EAGAIN || code == EACCES) {
            lock.outcome_ = Outcome::HeldElsewhere;
            lock.error_ = fmt::format("{} is locked by another process", path.string());
        } else {
            lock.error_ = fmt::format("could not lock {}: {}", path.string(), ErrnoText(code));
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.outcome_ = Outcome::Held;
    return lock;
}

bool FolderLock::IsHeld(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe = WholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(other.outcome_), error_(std::move(other.error_)) {
    other.outcome_ = Outcome::Failed;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        error_ = std::move(other.error_);
        other.outcome_ = Outcome::Failed;
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_); // closing the descriptor drops its lock
    fd_ = -1;
}

} // namespace Engine
