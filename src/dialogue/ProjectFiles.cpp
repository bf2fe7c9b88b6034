#include "dialogue/ProjectFiles.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/Files.h"

namespace KX::Loquent::ProjectFiles {
namespace {

// The JSON reader may look this far past the end of its text.
constexpr std::size_t kPadding = 64;

bool IsSpace(char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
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

void FileBuffer::Assign(std::string_view text) {
    data_.resize(text.size() + kPadding);
    std::memcpy(data_.data(), text.data(), text.size());
    const Engine::Files::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (Engine::Files::DetectEncoding(bytes, Engine::Files::TextEncoding::Utf8).encoding !=
        Engine::Files::TextEncoding::Utf8) {
        // UTF-16 with its byte-order mark: decoded once, here; the rest of the engine sees UTF-8.
        std::string decoded = Engine::Files::DecodeText(bytes, Engine::Files::TextEncoding::Utf8);
        data_.resize(decoded.size() + kPadding);
        std::memcpy(data_.data(), decoded.data(), decoded.size());
        Finish(decoded.size());
        return;
    }
    Finish(text.size());
}

ReadResult Read(const std::string& path, FileBuffer& out, std::string& error) {
    if (!Engine::Files::Exists(path)) {
        error = "no such file";
        return ReadResult::Missing;
    }
    std::optional<Engine::Files::Bytes> bytes = Engine::Files::ReadBytes(path, &error);
    if (!bytes) return ReadResult::Failed;
    out.Assign(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return ReadResult::Ok;
}

std::string CheckName(std::string_view name) {
    return Engine::Files::CheckFileName(name);
}

} // namespace KX::Loquent::ProjectFiles
