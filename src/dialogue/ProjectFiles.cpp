#include "dialogue/ProjectFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/Files.h"

namespace KX::Loquent::ProjectFiles {
namespace {

// The JSON reader may look this far past the end of its text.
constexpr std::size_t kPadding = 64;

// Past this a project file is taken as damaged rather than read.
constexpr std::size_t kSizeLimit = std::size_t{1} << 30;

bool IsSpace(char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

std::string ErrnoText(const std::string& path, int code) {
    return path + ": " + std::error_code(code, std::generic_category()).message();
}

} // namespace

void SetDataLocation(std::filesystem::path folder) {
    Engine::Files::SetDataFolder(std::move(folder));
}

std::string DataLocation() {
    std::string s = Engine::Files::DataFolder().generic_string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s + "/";
}

void FileBuffer::Finish(std::size_t length) {
    // A UTF-8 byte-order mark is skipped (UTF-16 was decoded by Assign).
    const auto* u = reinterpret_cast<const unsigned char*>(data_.data());
    begin_ = 0;
    if (length >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        begin_ = 3;
    }
    std::size_t end = length;
    while (begin_ < end && IsSpace(data_[begin_]))
        ++begin_;
    while (end > begin_ && IsSpace(data_[end - 1]))
        --end;
    size_ = end - begin_;
    std::memset(data_.data() + end, 0, std::min(kPadding, data_.size() - end));
}

void FileBuffer::Decode(std::size_t length) {
    const Engine::Files::ByteView bytes(reinterpret_cast<const std::uint8_t*>(data_.data()), length);
    if (Engine::Files::DetectEncoding(bytes, Engine::Files::TextEncoding::Utf8).encoding !=
        Engine::Files::TextEncoding::Utf8) {
        // UTF-16 with its byte-order mark: decoded once, here; the rest of the engine sees UTF-8.
        std::string decoded = Engine::Files::DecodeText(bytes, Engine::Files::TextEncoding::Utf8);
        data_.resize(decoded.size() + kPadding);
        std::memcpy(data_.data(), decoded.data(), decoded.size());
        length = decoded.size();
    }
    Finish(length);
}

void FileBuffer::Assign(std::string_view text) {
    data_.resize(text.size() + kPadding);
    std::memcpy(data_.data(), text.data(), text.size());
    Decode(text.size());
}

ReadResult FileBuffer::ReadFrom(int fd, std::size_t size, std::string& error) {
    // The file goes straight into the buffer: one copy, however large it is. Project files do
    // not change while the game runs, so the size the file system gave is the size read.
    if (data_.size() < size + kPadding) data_.resize(size + kPadding);
    std::size_t length = 0;
    while (length < size) {
        const ssize_t n = ::read(fd, data_.data() + length, size - length);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::error_code(errno, std::generic_category()).message();
            return ReadResult::Failed;
        }
        if (n == 0) break; // shorter than it said: what is there is the file
        length += static_cast<std::size_t>(n);
    }
    Decode(length);
    return ReadResult::Ok;
}

ReadResult Read(const std::string& path, FileBuffer& out, std::string& error) {
    // Non-blocking, so that a pipe in place of a file is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            error = "no such file";
            return ReadResult::Missing;
        }
        error = ErrnoText(path, errno);
        return ReadResult::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(path, errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return ReadResult::Failed;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kSizeLimit) {
        error = path + ": larger than 1 GiB";
        return ReadResult::Failed;
    }
    const ReadResult r = out.ReadFrom(fd, static_cast<std::size_t>(st.st_size), error);
    if (r != ReadResult::Ok) error = path + ": " + error;
    return r;
}

std::string CheckName(std::string_view name) {
    return Engine::Files::CheckFileName(name);
}

} // namespace KX::Loquent::ProjectFiles
