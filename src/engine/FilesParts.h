// What the files' parts share (Files.cpp, FileWrites.cpp): message helpers, normal paths, and the
// low-level steps of a write that deleting and renaming use too. Nothing else includes it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Files.h"

namespace Engine::Files::FileParts {

// ---- Files.cpp
std::string ErrnoText(int code);
Status Fail(std::string text);
// A name as it can be shown in a message: control characters escaped.
std::string Printable(std::string_view name);
std::filesystem::path Normal(const std::filesystem::path& p);
// As Normal, without a trailing separator, so that parent_path() is the folder above.
std::filesystem::path NormalFolder(const std::filesystem::path& p);
bool IsHex(std::string_view s);
bool IsDigits(std::string_view s);
// Deletes a file (not a folder); a missing one is no error.
Status RemoveEntry(const std::filesystem::path& path);

// ---- FileWrites.cpp
Status SyncFolder(const std::filesystem::path& folder);
Status RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace Engine::Files::FileParts
