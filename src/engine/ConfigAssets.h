// Configuration assets: JSON files in <data>/config/<name>.json, read by name into records.
//
// A record type gets a loader found by ADL:
//     void ReadConfig(const Engine::ConfigReader& r, MatchConfig& out) {
//         r.Field("TICK_TIME", out.TickTime);      // required
//         r.Optional("JAM_COUNT", out.JamCount);   // absent: the field keeps its value
//     }
//     MatchConfig m = Engine::LoadConfig<MatchConfig>("match");
// Any missing or mistyped value throws a ConfigError whose message names the file and the field
// path ("config/match.json: field 'teams[2].name' must be a string").
//
// Field types: bool, whole numbers (range-checked), float, double, std::string, enums (by
// integer value), std::optional (null or absent gives empty), std::vector, std::map with string
// keys, nlohmann::json as is, and records with a ReadConfig of their own.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Files.h"

namespace Engine {

class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ConfigReader;

template <class T>
concept ConfigRecord = requires(const ConfigReader& r, T& t) {
    ReadConfig(r, t);
};

class ConfigReader {
  public:
    // `file` is the name shown in messages ("config/match.json"); `path` the position of `node`
    // inside it ("" for the top level).
    ConfigReader(std::string file, const nlohmann::json& node, std::string path = {});

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    const nlohmann::json& Node() const { return *node_; }
    bool Has(std::string_view name) const;

    template <class T> void Field(std::string_view name, T& out) const {
        const std::string path = Join(name);
        const nlohmann::json* v = Find(name);
        if (!v) {
            if constexpr (IsOptional<T>::value) {
                out.reset();
                return;
            } else {
                Fail(path, "is missing");
            }
        }
        out = Convert<T>(*v, path);
    }
    template <class T> T Field(std::string_view name) const {
        T out{};
        Field(name, out);
        return out;
    }
    // Absent: `out` keeps its value and the answer is false. Present but mistyped: throws.
    template <class T> bool Optional(std::string_view name, T& out) const {
        const nlohmann::json* v = Find(name);
        if (!v) return false;
        out = Convert<T>(*v, Join(name));
        return true;
    }
    // A reader of a nested object (throws when it is missing or not an object).
    ConfigReader Child(std::string_view name) const;

    // "<file>: field '<path>' <problem>"
    [[noreturn]] void Fail(const std::string& path, std::string_view problem) const;

  private:
    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T> struct IsVector : std::false_type {};
    template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T> struct IsStringMap : std::false_type {};
    template <class V, class C, class A>
    struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

    std::string Join(std::string_view name) const;
    const nlohmann::json* Find(std::string_view name) const;
    std::int64_t WholeNumber(const nlohmann::json& v, const std::string& path, std::int64_t min,
                             std::int64_t max) const;
    std::uint64_t UnsignedNumber(const nlohmann::json& v, const std::string& path, std::uint64_t max) const;
    double Number(const nlohmann::json& v, const std::string& path) const;

    template <class T> T Convert(const nlohmann::json& v, const std::string& path) const {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) Fail(path, "must be true or false");
            return v.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T>)
                return static_cast<T>(
                    WholeNumber(v, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
            else
                return static_cast<T>(UnsignedNumber(v, path, std::numeric_limits<T>::max()));
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = Number(v, path);
            if constexpr (std::is_same_v<T, float>)
                if (std::abs(d) >= std::ldexp(2.0 - std::ldexp(1.0, -24), 127))
                    Fail(path, "is too large for a float");
            return static_cast<T>(d);
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(Convert<std::underlying_type_t<T>>(v, path));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) Fail(path, "must be a string");
            return v.get<std::string>();
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            return v;
        } else if constexpr (IsOptional<T>::value) {
            if (v.is_null()) return T{};
            return T{Convert<typename T::value_type>(v, path)};
        } else if constexpr (IsVector<T>::value) {
            if (!v.is_array()) Fail(path, "must be a list");
            T out;
            out.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                out.push_back(Convert<typename T::value_type>(v[i], path + "[" + std::to_string(i) + "]"));
            return out;
        } else if constexpr (IsStringMap<T>::value) {
            if (!v.is_object()) Fail(path, "must be an object");
            T out;
            for (auto it = v.begin(); it != v.end(); ++it)
                out.emplace(it.key(), Convert<typename T::mapped_type>(it.value(), path + "." + it.key()));
            return out;
        } else {
            static_assert(ConfigRecord<T>,
                          "a config record needs ReadConfig(const Engine::ConfigReader&, T&)");
            if (!v.is_object()) Fail(path, "must be an object");
            T out{};
            ReadConfig(ConfigReader(file_, v, path), out);
            return out;
        }
    }

    std::string file_;
    const nlohmann::json* node_;
    std::string path_;
};

// The display name of a configuration asset: "config/<name>.json".
std::string ConfigFileName(std::string_view name);
// Parsed <dataFolder>/config/<name>.json (the engine's data folder when none is given). The top
// level must be an object. Throws ConfigError naming the file when the name leaves the folder,
// or the file is missing or not JSON.
nlohmann::json LoadConfigJson(std::string_view name);
nlohmann::json LoadConfigJson(std::string_view name, const std::filesystem::path& dataFolder);

template <ConfigRecord T> T LoadConfig(std::string_view name, const std::filesystem::path& dataFolder) {
    const nlohmann::json j = LoadConfigJson(name, dataFolder);
    T out{};
    ReadConfig(ConfigReader(ConfigFileName(name), j), out);
    return out;
}
template <ConfigRecord T> T LoadConfig(std::string_view name) {
    return LoadConfig<T>(name, Files::DataFolder());
}

// Logs a file's problem with what happens without it ("the game goes on without it") and keeps it.
void NoteConfigProblem(const std::exception& e, std::vector<std::string>& problems, std::string_view goesOn);
// LoadConfig into `out` for a set of assets that goes on without a broken file: `out` keeps its
// value and the problem is noted.
template <ConfigRecord T>
void LoadConfigOrNote(std::string_view name, const std::filesystem::path& dataFolder, T& out,
                      std::vector<std::string>& problems, std::string_view goesOn) {
    try {
        out = LoadConfig<T>(name, dataFolder);
    } catch (const std::exception& e) {
        NoteConfigProblem(e, problems, goesOn);
    }
}

} // namespace Engine
