// Test helpers: a scratch folder removed afterwards, file helpers, and a log capture.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace EngineTest {

// Owns one uniquely named folder under the system temp directory for the object's lifetime.
// Anything a test puts inside goes with it, so paths taken from it must not be used after
// destruction.
class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp rewrites the six trailing X characters in place, so the pattern has to be a
        // writable string, not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "skatefable-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // Passing an error_code picks the overload that reports failure instead of throwing, as a
        // destructor must not throw.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // As with any path join, an absolute p replaces the folder, so pass relative names.
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

  private:
    std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that can't be opened reads as an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of a folder, hidden ones included, sorted.
inline std::vector<std::string> AllNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Collects log lines while alive; keeps standard error quiet.
class LogCapture {
  public:
    LogCapture() {
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        id_ = Engine::Log::AddListener([this](const Engine::LogEntry& e) { entries_.push_back(e); });
    }
    ~LogCapture() {
        // The listener holds this object's address, so it has to go before entries_ is destroyed.
        Engine::Log::RemoveListener(id_);
        Engine::Log::SetEchoLevel(Engine::LogType::Info, true);
    }
    const std::vector<Engine::LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : entries_)
            if (e.type == Engine::LogType::Error) out.push_back(e.message);
        return out;
    }

  private:
    int id_ = 0;
    std::vector<Engine::LogEntry> entries_;
};

} // namespace EngineTest
