/*
 * Loads JSON configuration files and reads their fields with errors that name the file and the
 * dotted path of the field. LoadConfigJson yields a tree whose top level is an object; a
 * ConfigReader wraps such a tree and Child steps down into nested objects, extending the path.
 * Problems are thrown as ConfigError, and NoteConfigProblem lets a caller that catches one record
 * it and carry on.
 */
#include "engine/ConfigAssets.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace Engine {

// Keeps a pointer to the node and no copy, so the JSON tree must outlive this reader and the
// children made from it. An empty path marks the top level, which has no field name to report.
ConfigReader::ConfigReader(std::string file, const nlohmann::json& node, std::string path)
    : file_(std::move(file)), node_(&node), path_(std::move(path)) {
    if (!node_->is_object()) {
        if (path_.empty()) throw ConfigError(fmt::format("{}: the top level must be an object", file_));
        Fail(path_, "must be an object");
    }
}

std::string ConfigReader::Join(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
}

// A key whose value is JSON null counts as present: Has returns true for it, and Child complains
// that it must be an object, not that it is missing.
const nlohmann::json* ConfigReader::Find(std::string_view name) const {
    auto it = node_->find(name);
    return it == node_->end() ? nullptr : &*it;
}

bool ConfigReader::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

ConfigReader ConfigReader::Child(std::string_view name) const {
    const std::string path = Join(name);
    const nlohmann::json* v = Find(name);
    if (!v) Fail(path, "is missing");
    return ConfigReader(file_, *v, path);
}

// Leaves by exception on every call. Callers depend on that, as Child does when it dereferences
// the pointer right after its check.
void ConfigReader::Fail(const std::string& path, std::string_view problem) const {
    throw ConfigError(fmt::format("{}: field '{}' {}", file_, path, problem));
}

std::int64_t ConfigReader::WholeNumber(const nlohmann::json& v, const std::string& path, std::int64_t min,
                                       std::int64_t max) const {
    const std::string range = fmt::format("must be a whole number from {} to {}", min, max);
    // A number written as 3.0 is stored as floating point and refused here.
    if (!v.is_number_integer()) Fail(path, range);
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) Fail(path, range);
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    auto n = v.get<std::int64_t>();
    if (n < min || n > max) Fail(path, range);
    return n;
}

// Covers values above the signed 64-bit maximum. The parser stores negative numbers as signed, so
// the unsigned test refuses them.
std::uint64_t ConfigReader::UnsignedNumber(const nlohmann::json& v, const std::string& path,
                                           std::uint64_t max) const {
    const std::string range = fmt::format("must be a whole number from 0 to {}", max);
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > max) Fail(path, range);
    return v.get<std::uint64_t>();
}

double ConfigReader::Number(const nlohmann::json& v, const std::string& path) const {
    if (!v.is_number()) Fail(path, "must be a number");
    return v.get<double>();
}

std::string ConfigFileName(std::string_view name) {
    return fmt::format("config/{}.json", name);
}

nlohmann::json LoadConfigJson(std::string_view name) {
    return LoadConfigJson(name, Files::DataFolder());
}

nlohmann::json LoadConfigJson(std::string_view name, const std::filesystem::path& dataFolder) {
    const std::string shown = ConfigFileName(name);
    Files::CheckedPath p = Files::ConfinedSubPath(dataFolder / "config", std::string(name) + ".json");
    // An empty name would produce the file name ".json", so it has its own test. When the path
    // check passed, the empty name must be the cause, and the message says so.
    if (!p || name.empty())
        throw ConfigError(
            fmt::format("{}: configuration name refused: {}", shown, p ? "it is empty" : p.error));
    if (!Files::Exists(p.path))
        throw ConfigError(fmt::format("{}: file is missing (looked for {})", shown, p.path.string()));
    std::string readError;
    auto bytes = Files::ReadBytes(p.path, &readError);
    if (!bytes) throw ConfigError(fmt::format("{}: file cannot be read: {}", shown, readError));
    const std::string text = Files::DecodeText(*bytes, Files::TextEncoding::Utf8);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        throw ConfigError(fmt::format("{}: not valid JSON: {}", shown, what));
    }
    if (!j.is_object()) throw ConfigError(fmt::format("{}: the top level must be an object", shown));
    return j;
}

// The list gets the bare message; only the log line adds `goesOn` in brackets.
void NoteConfigProblem(const std::exception& e, std::vector<std::string>& problems, std::string_view goesOn) {
    problems.push_back(e.what());
    Log::Error(fmt::format("{} ({})", e.what(), goesOn));
}

} // namespace Engine
