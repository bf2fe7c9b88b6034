// The typed key-value save service: one JSON document per named file in one folder, each key
// holding a value with a type tag. Every write is one atomic file write; a batch puts many keys
// in that one write, and a batch can be committed together with another subsystem's file so a
// crash leaves the old pair or the new pair.
//
// File layout: {"format": 1, "keys": {"<key>": {"type": "<tag>", "value": <json>}, ...}}
//
// Sections: errors | value codec (tags, encode, decode) | document | reader and batch | store.
//
// A corrupt file (not JSON, cut short, wrong shape) or one from a newer format is logged as an
// error, renamed aside ("<file>.corrupt-<n>" / "<file>.newer-<n>", never deleted) and from then
// on the file counts as absent.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Files.h"

namespace Engine {

// ---- errors

class SaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kSaveFormatVersion = 1;
// No save file the game writes comes near this: a whole story's pair is well under a megabyte.
// A larger file is treated as damaged (set aside, never read), so a padded or runaway file
// cannot stall the start or take the memory it would need.
inline constexpr std::uintmax_t kMaxSaveFileBytes = std::uintmax_t{16} << 20;

// ---- value codec
//
// bool, whole numbers, float and double (bit-exact, NaN and infinities included), std::string,
// enums (by their integer value), std::optional (null when empty), std::vector, std::map and
// std::unordered_map with string, whole-number or enum keys, nlohmann::json as is, and any
// record with nlohmann to_json/from_json found by ADL (floats inside records follow nlohmann:
// finite values round-trip exactly, NaN and infinities do not).

namespace SaveCodec {

// A value that does not fit the requested type; `where` is the position inside the value.
struct DecodeError {
    std::string where;
    std::string what;
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T> constexpr bool kIsWhole = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class K>
constexpr bool kIsMapKey = std::is_same_v<K, std::string> || kIsWhole<K> || std::is_enum_v<K>;

std::string Kind(const nlohmann::json& j); // "a string", "a whole number", ... for messages

nlohmann::json EncodeFloat(float v);
nlohmann::json EncodeDouble(double v);
float DecodeFloat(const nlohmann::json& j);
double DecodeDouble(const nlohmann::json& j);
std::int64_t DecodeSigned(const nlohmann::json& j, std::int64_t min, std::int64_t max);
std::uint64_t DecodeUnsigned(const nlohmann::json& j, std::uint64_t max);
std::int64_t ParseSignedKey(const std::string& key, std::int64_t min, std::int64_t max);
std::uint64_t ParseUnsignedKey(const std::string& key, std::uint64_t max);

// The tag written beside a value, checked when it is read back.
template <class T> std::string Tag() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (kIsWhole<T>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_enum_v<T>)
        return "enum";
    else if constexpr (std::is_same_v<T, nlohmann::json>)
        return "json";
    else if constexpr (IsOptional<T>::value)
        return Tag<typename T::value_type>() + "?";
    else if constexpr (IsVector<T>::value)
        return "list<" + Tag<typename T::value_type>() + ">";
    else if constexpr (IsMap<T>::value)
        return "map<" + Tag<typename T::key_type>() + "," + Tag<typename T::mapped_type>() + ">";
    else
        return "record";
}

template <class K> std::string EncodeKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    else
        return std::to_string(key);
}

template <class K> K DecodeKey(const std::string& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return static_cast<K>(DecodeKey<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_signed_v<K>) {
        return static_cast<K>(
            ParseSignedKey(key, std::numeric_limits<K>::min(), std::numeric_limits<K>::max()));
    } else {
        return static_cast<K>(ParseUnsignedKey(key, std::numeric_limits<K>::max()));
    }
}

template <class T> nlohmann::json Encode(const T& v) {
    if constexpr (std::is_same_v<T, bool> || kIsWhole<T> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, nlohmann::json>) {
        return nlohmann::json(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return EncodeFloat(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return EncodeDouble(v);
    } else if constexpr (std::is_enum_v<T>) {
        return nlohmann::json(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (IsOptional<T>::value) {
        return v ? Encode<typename T::value_type>(*v) : nlohmann::json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v)
            a.push_back(Encode<typename T::value_type>(e));
        return a;
    } else if constexpr (IsMap<T>::value) {
        static_assert(kIsMapKey<typename T::key_type>, "save maps need string, whole-number or enum keys");
        nlohmann::json o = nlohmann::json::object();
        for (const auto& [k, e] : v)
            o[EncodeKey(k)] = Encode<typename T::mapped_type>(e);
        return o;
    } else {
        return nlohmann::json(v); // a record: its to_json
    }
}

template <class T> T Decode(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throw DecodeError{{}, "expected true or false, found " + Kind(j)};
        return j.get<bool>();
    } else if constexpr (kIsWhole<T>) {
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(
                DecodeSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            return static_cast<T>(DecodeUnsigned(j, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        return DecodeFloat(j);
    } else if constexpr (std::is_same_v<T, double>) {
        return DecodeDouble(j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) throw DecodeError{{}, "expected a string, found " + Kind(j)};
        return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return j;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(Decode<std::underlying_type_t<T>>(j));
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) return T{};
        return T{Decode<typename T::value_type>(j)};
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw DecodeError{{}, "expected a list, found " + Kind(j)};
        T out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(Decode<typename T::value_type>(j[i]));
            } catch (DecodeError& e) {
                e.where = "[" + std::to_string(i) + "]" + e.where;
                throw;
            }
        }
        return out;
    } else if constexpr (IsMap<T>::value) {
        if (!j.is_object()) throw DecodeError{{}, "expected a map, found " + Kind(j)};
        T out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                out.emplace(DecodeKey<typename T::key_type>(it.key()),
                            Decode<typename T::mapped_type>(it.value()));
            } catch (DecodeError& e) {
                e.where = "[\"" + it.key() + "\"]" + e.where;
                throw;
            }
        }
        return out;
    } else {
        try {
            return j.get<T>(); // a record: its from_json
        } catch (const nlohmann::json::exception& e) {
            std::string what = e.what();
            if (auto close = what.find("] ");
                what.starts_with("[json.exception") && close != std::string::npos)
                what.erase(0, close + 2);
            throw DecodeError{{}, what};
        }
    }
}

} // namespace SaveCodec

// ---- document: the keys of one file, in memory

class SaveDocument {
  public:
    explicit SaveDocument(std::string fileName = {}) : file_(std::move(fileName)) {}

    const std::string& FileName() const { return file_; }
    bool KeyExists(std::string_view key) const { return keys_.contains(key); }
    std::vector<std::string> Keys() const;
    std::size_t Size() const { return keys_.size(); }

    template <class T> void Put(std::string_view key, const T& value) {
        nlohmann::json entry = nlohmann::json::object();
        entry["type"] = SaveCodec::Tag<T>();
        entry["value"] = SaveCodec::Encode<T>(value);
        keys_[std::string(key)] = std::move(entry);
    }
    bool Remove(std::string_view key);

    // Throws SaveError when the key is missing or holds another type.
    template <class T> T Get(std::string_view key) const {
        const nlohmann::json& entry = Entry(key);
        CheckTag(key, entry, SaveCodec::Tag<T>());
        try {
            return SaveCodec::Decode<T>(entry["value"]);
        } catch (const SaveCodec::DecodeError& e) {
            throw SaveError(DecodeMessage(key, e));
        }
    }

    // The file's bytes: UTF-8 JSON. Throws SaveError naming the key when a string is not
    // valid UTF-8.
    Files::Bytes Serialize() const;
    // Parses a file's bytes; on failure returns nothing and sets `problem`, and `newer` when
    // the file is from a newer format.
    static std::optional<SaveDocument> Parse(std::string fileName, Files::ByteView bytes,
                                             std::string& problem, bool& newer);

  private:
    const nlohmann::json& Entry(std::string_view key) const;
    void CheckTag(std::string_view key, const nlohmann::json& entry, const std::string& tag) const;
    std::string DecodeMessage(std::string_view key, const SaveCodec::DecodeError& e) const;

    std::string file_;
    nlohmann::json keys_ = nlohmann::json::object();
};

// ---- reader and batch

// One file read once: a consistent view for a restore that reads many keys.
class SaveReader {
  public:
    SaveReader(std::string fileName, std::optional<SaveDocument> doc, std::string problem);

    // False when the file is absent, or was corrupt and has been set aside.
    bool FileExists() const { return doc_.has_value(); }
    // Why the file counts as absent when it was there ("" when it simply was not).
    const std::string& Problem() const { return problem_; }
    // Where an unusable file was moved by this read (empty when nothing was set aside).
    const std::filesystem::path& KeptAside() const { return keptAside_; }
    bool KeyExists(std::string_view key) const { return doc_ && doc_->KeyExists(key); }
    std::vector<std::string> Keys() const { return doc_ ? doc_->Keys() : std::vector<std::string>{}; }

    // Throws SaveError when the file or key is missing or holds another type.
    template <class T> T Load(std::string_view key) const {
        if (!doc_) throw SaveError(MissingFileMessage(key));
        return doc_->Get<T>(key);
    }
    // The default when the file or key is missing; a value of another type is logged as an
    // error and also gives the default.
    template <class T> T Load(std::string_view key, const T& defaultValue) const {
        if (!doc_ || !doc_->KeyExists(key)) return defaultValue;
        try {
            return doc_->Get<T>(key);
        } catch (const SaveError& e) {
            LogFallback(e.what());
            return defaultValue;
        }
    }

  private:
    std::string MissingFileMessage(std::string_view key) const;
    static void LogFallback(const char* what);

    friend class SaveStore;

    std::string file_;
    std::optional<SaveDocument> doc_;
    std::string problem_;
    std::filesystem::path keptAside_;
};

// Changes to one file, written by one Commit. Starts from the file's keys as they are.
class SaveBatch {
  public:
    SaveBatch(std::filesystem::path path, SaveDocument doc) : path_(std::move(path)), doc_(std::move(doc)) {}

    template <class T> SaveBatch& Put(std::string_view key, const T& value) {
        doc_.Put(key, value);
        return *this;
    }
    SaveBatch& Remove(std::string_view key) {
        doc_.Remove(key);
        return *this;
    }
    bool KeyExists(std::string_view key) const { return doc_.KeyExists(key); }
    template <class T> T Get(std::string_view key) const { return doc_.Get<T>(key); }
    const SaveDocument& Document() const { return doc_; }
    const std::filesystem::path& Path() const { return path_; }

    // One atomic write of the file. With `alongside`, those files (another subsystem's, in any
    // folder) are written in the same all-or-nothing group. Throws SaveError on failure; the
    // old files are then whole.
    void Commit(std::span<const Files::FileWrite> alongside = {});

  private:
    std::filesystem::path path_;
    SaveDocument doc_;
};

// ---- store

class SaveStore {
  public:
    // `folder` holds the named files; it is created on the first write.
    explicit SaveStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    // The path of a file name; throws SaveError when the name would leave the folder.
    std::filesystem::path PathOf(std::string_view file) const;

    // One write per call; use a batch for several keys.
    template <class T> void Save(std::string_view key, const T& value, std::string_view file) {
        Batch(file).Put(key, value).Commit();
    }
    // Each call reads and checks the whole file; a restore that reads many keys opens one
    // SaveReader instead (which is also one consistent view).
    template <class T> T Load(std::string_view key, std::string_view file) const {
        return Read(file).Load<T>(key);
    }
    template <class T> T Load(std::string_view key, const T& defaultValue, std::string_view file) const {
        return Read(file).Load<T>(key, defaultValue);
    }
    bool KeyExists(std::string_view key, std::string_view file) const { return Read(file).KeyExists(key); }
    // True for a present, readable file (a corrupt one is set aside and gives false).
    bool FileExists(std::string_view file) const { return Read(file).FileExists(); }
    void DeleteKey(std::string_view key, std::string_view file);
    // A missing file is fine.
    void DeleteFile(std::string_view file);

    SaveReader Read(std::string_view file) const;
    // Starts from the file's current keys (a corrupt file is set aside first).
    SaveBatch Batch(std::string_view file) const;
    // Starts empty: the commit replaces the whole file with the batch's keys, without reading
    // the old one (a save that writes every key anyway).
    SaveBatch Replace(std::string_view file) const;

  private:
    std::filesystem::path folder_;
};

} // namespace Engine
