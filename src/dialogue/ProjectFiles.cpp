#include "dialogue/ProjectFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <optional>

namespace KX::Loquent::ProjectFiles {
namespace {

// The JSON reader may look this far past the end of its text.
constexpr std::size_t kPadding = 64;
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> location;
    return location;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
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

// UTF-16 to UTF-8; an unpaired surrogate or a last odd byte becomes U+FFFD.
std::string DecodeUtf16(const unsigned char* p, std::size_t n, bool bigEndian) {
    std::string out;
    out.reserve(n);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(p[i]) << 8) | p[i + 1] : (std::uint32_t(p[i + 1]) << 8) | p[i];
    };
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    if (i < n) AppendUtf8(out, 0xFFFD);
    return out;
}

bool IsSpace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

} // namespace

void SetDataLocation(std::filesystem::path folder) { Override() = std::move(folder); }

std::string DataLocation() {
    std::filesystem::path folder;
    if (Override()) folder = *Override();
    else if (const char* env = std::getenv("SKATEFABLE_DATA"); env && *env) folder = env;
    else folder = "assets";
    std::string s = folder.generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s + "/";
}

void FileBuffer::Finish(std::size_t length) {
    // Byte-order marks pick the encoding; UTF-16 is decoded to UTF-8 here.
    const auto* u = reinterpret_cast<const unsigned char*>(data_.data());
    begin_ = 0;
    if (length >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        begin_ = 3;
    } else if (length >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        std::string text = DecodeUtf16(u + 2, length - 2, u[0] == 0xFE);
        Assign(text);
        return;
    }
    std::size_t end = length;
    while (begin_ < end && IsSpace(data_[begin_])) ++begin_;
    while (end > begin_ && IsSpace(data_[end - 1])) --end;
    size_ = end - begin_;
    std::memset(data_.data() + end, 0, std::min(kPadding, data_.size() - end));
}

void FileBuffer::Assign(std::string_view text) {
    data_.resize(text.size() + kPadding);
    std::memcpy(data_.data(), text.data(), text.size());
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    const bool utf16 = text.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF));
    if (utf16) {
        std::string decoded = DecodeUtf16(u + 2, text.size() - 2, u[0] == 0xFE);
        data_.resize(decoded.size() + kPadding);
        std::memcpy(data_.data(), decoded.data(), decoded.size());
        Finish(decoded.size());
        return;
    }
    Finish(text.size());
}

ReadResult Read(const std::string& path, FileBuffer& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        error = std::strerror(e);
        return (e == ENOENT || e == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return ReadResult::Failed;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        error = "larger than 1 GiB";
        return ReadResult::Failed;
    }
    const auto expected = static_cast<std::size_t>(st.st_size);
    if (out.data_.size() < expected + kPadding) out.data_.resize(expected + kPadding);
    std::size_t got = 0;
    for (;;) {
        std::size_t room = out.data_.size() - kPadding - got;
        if (room == 0) {
            // Full: the file may have grown since it was measured; look for more.
            char probe;
            ssize_t n = ::read(fd, &probe, 1);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                return ReadResult::Failed;
            }
            if (got + 1 > kMaxFileBytes) {
                error = "larger than 1 GiB";
                return ReadResult::Failed;
            }
            out.data_.resize(out.data_.size() * 2);
            out.data_[got++] = probe;
            continue;
        }
        ssize_t n = ::read(fd, out.data_.data() + got, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.Finish(got);
    return ReadResult::Ok;
}

std::string CheckName(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a parent or current folder";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "it holds a path separator";
        if (c == ':') return "it holds a drive or scheme separator";
        if (u < 0x20 || u == 0x7F) return "it holds a control character";
    }
    return {};
}

} // namespace KX::Loquent::ProjectFiles
