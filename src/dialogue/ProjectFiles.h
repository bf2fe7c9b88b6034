// Reading the dialogue project's files: the read-only data location, whole-file reads into a
// buffer the JSON reader can parse in place, and checks on paths built from project data.
//
// A thin layer over the engine's file service (engine/Files.h) that adds what the JSON reader needs:
// the text kept with zero padding after it, in a buffer reused from file to file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace KX::Loquent::ProjectFiles {

// The engine's read-only data folder (Engine::Files::DataFolder), as the loader writes locations.
void SetDataLocation(std::filesystem::path folder);
std::string DataLocation(); // always ends with "/"

enum class ReadResult { Ok, Missing, Failed };
class FileBuffer;

// Reads a whole file. A byte-order mark picks the encoding (UTF-8, UTF-16LE/BE); without one the
// text is taken as UTF-8. `error` says what went wrong for Missing and Failed.
ReadResult Read(const std::string& path, FileBuffer& out, std::string& error);

// One file's text, kept with the zero padding the JSON reader needs after it. Reused from file to
// file, so reading many files allocates little.
class FileBuffer {
  public:
    // UTF-8 text: the byte-order mark skipped, a UTF-16 file decoded, surrounding blanks trimmed.
    std::string_view text() const { return {data_.data() + begin_, size_}; }
    // Bytes after text() that may be read (all zero), at least the JSON reader's padding.
    std::size_t padding() const { return data_.size() - begin_ - size_; }

    // Fills the buffer from bytes already in memory (tests, decoded files).
    void Assign(std::string_view text);
    // Fills the buffer with the first `size` bytes of an open file (its size).
    ReadResult ReadFrom(int fd, std::size_t size, std::string& error);

  private:
    void Decode(std::size_t length);
    void Finish(std::size_t length);
    std::vector<char> data_;
    std::size_t begin_ = 0;
    std::size_t size_ = 0;
};

// The reason a name from project data may not name a file or folder (empty, ".", "..", a
// separator, a drive or a control character), or "" when it may.
std::string CheckName(std::string_view name);

} // namespace KX::Loquent::ProjectFiles
