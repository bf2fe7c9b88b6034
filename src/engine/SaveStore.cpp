/*
 * Turns save values into a versioned JSON document and back, and moves that document to and from
 * disk. The codec functions convert numbers and throw DecodeError, whose text DecodeMessage joins
 * with the file and key. SaveDocument::Parse admits only well-formed entries, so later lookups can
 * rely on their type and value being there. SaveStore loads through Open, which tries to rename
 * corrupt or newer files aside; Read then yields a reader that carries the problem, while Batch
 * and Replace yield a batch whose Commit writes the whole document.
 */
#include "engine/SaveStore.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>
#include <simdjson.h>

#include "engine/Log.h"

namespace Engine {
namespace SaveCodec {
namespace {

constexpr std::uint32_t kQuietNanFloat = 0x7fc00000u;
constexpr std::uint64_t kQuietNanDouble = 0x7ff8000000000000ull;

template <class Bits> std::optional<Bits> ParseHexBits(std::string_view s) {
    // Exactly two digits per byte, 8 for a float and 16 for a double, so the NaN text of one is
    // refused where the other is expected.
    if (s.size() != sizeof(Bits) * 2) return std::nullopt;
    Bits bits = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return bits;
}

// Non-finite values have no JSON number: they are written as text, NaN with its bits unless
// it is the plain quiet NaN.
template <class F, class Bits> std::optional<F> DecodeSpecial(const std::string& s, Bits quietNan) {
    if (s == "Infinity") return std::numeric_limits<F>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<F>::infinity();
    Bits bits;
    if (s == "NaN") {
        bits = quietNan;
    } else if (s.starts_with("NaN:")) {
        auto parsed = ParseHexBits<Bits>(std::string_view(s).substr(4));
        if (!parsed) return std::nullopt;
        bits = *parsed;
    } else {
        return std::nullopt;
    }
    F v;
    std::memcpy(&v, &bits, sizeof v);
    // Bits that spell an ordinary number or an infinity are refused: "NaN:3f800000" would be 1.0f,
    // which has its own plain form.
    if (!std::isnan(v)) return std::nullopt;
    return v;
}

template <class F, class Bits> nlohmann::json EncodeSpecial(F v, Bits quietNan) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    Bits bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (bits == quietNan) return "NaN";
    return fmt::format("NaN:{:0{}x}", bits, sizeof(Bits) * 2);
}

} // namespace

std::string Kind(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    case nlohmann::json::value_t::number_float:
        return "a decimal number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "a binary value";
    }
}

nlohmann::json EncodeFloat(float v) {
    if (!std::isfinite(v)) return EncodeSpecial(v, kQuietNanFloat);
    // The shortest text of the float, kept as the double it reads as when that double comes
    // back to the same float; otherwise the float's exact value.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    auto back = std::from_chars(buf, r.ptr, d);
    // For 0.1f the shortest text "0.1" gives the double 0.1, which casts back to the same float,
    // so the file shows 0.1 rather than 0.10000000149011612. The sign is compared apart because
    // -0.0 == 0.0.
    if (r.ec == std::errc{} && back.ec == std::errc{} && static_cast<float>(d) == v &&
        std::signbit(d) == std::signbit(v))
        return d;
    return static_cast<double>(v);
}

nlohmann::json EncodeDouble(double v) {
    if (!std::isfinite(v)) return EncodeSpecial(v, kQuietNanDouble);
    return v;
}

float DecodeFloat(const nlohmann::json& j) {
    if (j.is_string()) {
        if (auto v = DecodeSpecial<float>(j.get_ref<const std::string&>(), kQuietNanFloat)) return *v;
        throw DecodeError{{}, "expected a number, found the string \"" + j.get<std::string>() + "\""};
    }
    if (!j.is_number()) throw DecodeError{{}, "expected a number, found " + Kind(j)};
    double d = j.get<double>();
    // Doubles a little past FLT_MAX still round to it (its shortest text reads as one).
    static const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    // The limit is the midpoint between FLT_MAX and 2^128. A tie there would round to infinity,
    // hence >=, while 3.4028235e38, the shortest text of FLT_MAX, lies below it and passes.
    if (std::fabs(d) >= limit) throw DecodeError{{}, fmt::format("{} is out of range for a float", j.dump())};
    return static_cast<float>(d);
}

double DecodeDouble(const nlohmann::json& j) {
    if (j.is_string()) {
        if (auto v = DecodeSpecial<double>(j.get_ref<const std::string&>(), kQuietNanDouble)) return *v;
        throw DecodeError{{}, "expected a number, found the string \"" + j.get<std::string>() + "\""};
    }
    if (!j.is_number()) throw DecodeError{{}, "expected a number, found " + Kind(j)};
    return j.get<double>();
}

// Checks a number against the target's range, which must include zero, as the first branch tests
// only max. For -128 to 127, a parsed 200 fails in the first branch and -129 in the second.
std::int64_t DecodeSigned(const nlohmann::json& j, std::int64_t min, std::int64_t max) {
    if (!j.is_number_integer()) throw DecodeError{{}, "expected a whole number, found " + Kind(j)};
    // The JSON parser stores whole numbers without a minus sign as unsigned. They are compared as
    // such, since one above INT64_MAX would turn negative when read as signed.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max))
            throw DecodeError{{}, fmt::format("{} is out of range ({} to {})", u, min, max)};
        return static_cast<std::int64_t>(u);
    }
    auto v = j.get<std::int64_t>();
    if (v < min || v > max) throw DecodeError{{}, fmt::format("{} is out of range ({} to {})", v, min, max)};
    return v;
}

std::uint64_t DecodeUnsigned(const nlohmann::json& j, std::uint64_t max) {
    if (!j.is_number_integer()) throw DecodeError{{}, "expected a whole number, found " + Kind(j)};
    if (!j.is_number_unsigned())
        throw DecodeError{{}, fmt::format("{} is out of range (0 to {})", j.get<std::int64_t>(), max)};
    auto u = j.get<std::uint64_t>();
    if (u > max) throw DecodeError{{}, fmt::format("{} is out of range (0 to {})", u, max)};
    return u;
}

// The whole key must be a number with at most a leading minus: "12a" stops the scan early, "",
// "+5" and " 5" fail at once, and a value beyond 64 bits gives an error code.
std::int64_t ParseSignedKey(const std::string& key, std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    if (r.ec != std::errc{} || r.ptr != key.data() + key.size() || v < min || v > max)
        throw DecodeError{{},
                          fmt::format("map key \"{}\" is not a whole number from {} to {}", key, min, max)};
    return v;
}

std::uint64_t ParseUnsignedKey(const std::string& key, std::uint64_t max) {
    std::uint64_t v = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    // from_chars takes no minus sign for an unsigned type, so "-1" is refused instead of wrapping
    // round.
    if (r.ec != std::errc{} || r.ptr != key.data() + key.size() || v > max)
        throw DecodeError{{}, fmt::format("map key \"{}\" is not a whole number from 0 to {}", key, max)};
    return v;
}

} // namespace SaveCodec

// ---- document

namespace {

constexpr int kMaxNesting = 256;

// Deeply nested garbage must not reach the recursive parts of the JSON library.
bool NestsTooDeep(Files::ByteView bytes) {
    // Counts open brackets outside strings only, so "[[[" inside a text value adds nothing. The
    // escape flag covers one character, which keeps an escaped quote from ending the string. The
    // 257th open level gives true.
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::uint8_t c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string WithoutLibraryPrefix(std::string what) {
    if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

} // namespace

std::vector<std::string> SaveDocument::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(keys_.size());
    for (auto it = keys_.begin(); it != keys_.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

bool SaveDocument::Remove(std::string_view key) {
    auto it = keys_.find(key);
    if (it == keys_.end()) return false;
    keys_.erase(it);
    return true;
}

const nlohmann::json& SaveDocument::Entry(std::string_view key) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) throw SaveError(fmt::format("{}: key '{}' is not saved", file_, key));
    return *it;
}

// The stored tag must match exactly, with no conversion between types. Parse has checked that a
// loaded entry's "type" is a string, so the lookup needs no guard.
void SaveDocument::CheckTag(std::string_view key, const nlohmann::json& entry, const std::string& tag) const {
    const auto& stored = entry.at("type").get_ref<const std::string&>();
    if (stored != tag)
        throw SaveError(
            fmt::format("{}: key '{}' holds a value of type {}, not {}", file_, key, stored, tag));
}

std::string SaveDocument::DecodeMessage(std::string_view key, const SaveCodec::DecodeError& e) const {
    return fmt::format("{}: key '{}'{}: {}", file_, key, e.where, e.what);
}

Files::Bytes SaveDocument::Serialize() const {
    std::string text = fmt::format("{{\"format\":{},\"keys\":", kSaveFormatVersion);
    try {
        text += keys_.dump();
    } catch (const nlohmann::json::type_error&) {
        // Find the key that holds text which is not UTF-8, to say which one to fix.
        for (auto it = keys_.begin(); it != keys_.end(); ++it) {
            try {
                (void)it.value().dump();
            } catch (const nlohmann::json::type_error& e) {
                throw SaveError(fmt::format("{}: key '{}' cannot be saved: {}", file_, it.key(),
                                            WithoutLibraryPrefix(e.what())));
            }
        }
        // No value failed alone, as when the bad text is a key's own name, so the first error goes
        // on.
        throw;
    }
    text += '}';
    return Files::Bytes(text.begin(), text.end());
}

// Fills problem on each failure, but sets newer only for a version above kSaveFormatVersion; Open
// picks the set-aside name from it. The version is judged before "keys" is looked at, so a later
// layout is reported as newer and not as damaged.
std::optional<SaveDocument> SaveDocument::Parse(std::string fileName, Files::ByteView bytes,
                                                std::string& problem, bool& newer) {
    newer = false;
    auto enc = Files::DetectEncoding(bytes, Files::TextEncoding::Utf8);
    if (enc.encoding != Files::TextEncoding::Utf8) {
        problem = "it is UTF-16 text, not UTF-8";
        return std::nullopt;
    }
    Files::ByteView body = bytes.subspan(enc.bomLength);
    if (NestsTooDeep(body)) {
        problem = fmt::format("it nests deeper than {} levels", kMaxNesting);
        return std::nullopt;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(body.begin(), body.end());
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999") is refused by the parser too, with another
        // exception than a syntax error.
        problem = "it is not valid JSON: " + WithoutLibraryPrefix(e.what());
        return std::nullopt;
    }
    if (!j.is_object()) {
        problem = "its top level is " + SaveCodec::Kind(j) + ", not an object";
        return std::nullopt;
    }
    auto format = j.find("format");
    if (format == j.end() || !format->is_number_integer()) {
        problem = "it has no format version";
        return std::nullopt;
    }
    // A version stored as unsigned is compared as unsigned, or one past INT64_MAX would turn
    // negative and miss this test. What gets through fits a signed integer, so the test for below
    // 1 can read it as one.
    if (format->is_number_unsigned()
            ? format->get<std::uint64_t>() > static_cast<std::uint64_t>(kSaveFormatVersion)
            : format->get<std::int64_t>() > kSaveFormatVersion) {
        newer = true;
        problem = fmt::format("it has format version {}, newer than the {} this build reads", format->dump(),
                              kSaveFormatVersion);
        return std::nullopt;
    }
    if (format->get<std::int64_t>() < 1) {
        problem = fmt::format("its format version {} is not valid", format->dump());
        return std::nullopt;
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_object()) {
        problem = "it has no 'keys' object";
        return std::nullopt;
    }
    // Each entry must be an object with a string "type" and some "value", null included. A single
    // bad one makes the whole file unusable.
    for (auto it = keys->begin(); it != keys->end(); ++it) {
        const auto& e = it.value();
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() || !e.contains("value")) {
            problem = fmt::format("key '{}' has no type and value", it.key());
            return std::nullopt;
        }
    }
    SaveDocument doc(std::move(fileName));
    doc.keys_ = std::move(*keys);
    return doc;
}

// ---- reader and batch

SaveReader::SaveReader(std::string fileName, std::optional<SaveDocument> doc, std::string problem)
    : file_(std::move(fileName)), doc_(std::move(doc)), problem_(std::move(problem)) {}

// An empty problem_ stands for an absent file, since Open fills in the text whenever it finds a
// file unusable.
std::string SaveReader::MissingFileMessage(std::string_view key) const {
    if (problem_.empty()) return fmt::format("{}: no save file (asked for key '{}')", file_, key);
    return fmt::format("{}: the save file is unusable ({}); asked for key '{}'", file_, problem_, key);
}

void SaveReader::LogFallback(const char* what) {
    Log::Error(fmt::format("{}; using the default", what));
}

// Serializes before touching the disk, so a value that cannot be written throws with the old file
// untouched. With alongside, the save goes first in one list that is handed over in a single call.
void SaveBatch::Commit(std::span<const Files::FileWrite> alongside) {
    const Files::Bytes bytes = doc_.Serialize();
    Files::Status status;
    if (alongside.empty()) {
        status = Files::WriteAtomically(path_, bytes);
    } else {
        std::vector<Files::FileWrite> files;
        files.reserve(alongside.size() + 1);
        files.push_back({path_, bytes});
        files.insert(files.end(), alongside.begin(), alongside.end());
        status = Files::WriteFilesAtomically(files);
    }
    if (!status) throw SaveError(fmt::format("{}: could not save: {}", doc_.FileName(), status.error));
}

// ---- store

namespace {

enum class FileState { Absent, Good, Unusable };

struct Opened {
    FileState state = FileState::Absent;
    std::optional<SaveDocument> doc;
    std::string problem;
    bool keptAside = false; // an unusable file now lies beside, under another name
    std::filesystem::path aside;
};

// Moves a bad file out of the way under the first free "<name>.<kind>-<n>".
Files::Status SetAside(const std::filesystem::path& path, std::string_view kind,
                       std::filesystem::path& aside) {
    // Takes the first free number, so earlier copies are kept: with x.json.corrupt-1 there, the
    // next is x.json.corrupt-2. The path in aside means something only when the returned status is
    // good.
    for (int n = 1; n < 10000; ++n) {
        aside = path;
        aside += fmt::format(".{}-{}", kind, n);
        if (!Files::Exists(aside)) return Files::RenameFile(path, aside);
    }
    return Files::Status{fmt::format("no free name to set {} aside", path.string())};
}

// The problem of a file too large to be one of ours, or "" for one of a size the game writes.
std::string SizeProblem(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= kMaxSaveFileBytes) return {};
    return fmt::format("it is larger than any save the game writes ({} bytes; saves stay under {})", size,
                       kMaxSaveFileBytes);
}

// Loads a save or explains why not. A missing file gives Absent with no problem text. A read
// failure gives Unusable with the file left in place, since its content may be sound. Bad content
// or size gives Unusable with the file renamed, if that works.
Opened Open(const std::filesystem::path& folder, const std::filesystem::path& path, const std::string& file) {
    // Recovery comes before the existence test, so the test sees the folder as recovery leaves it.
    // A failed recovery is logged and the file is still tried.
    if (Files::Status s = Files::RecoverInterruptedWrites(folder); !s) Log::Error(s.error);
    Opened o;
    if (!Files::Exists(path)) return o;
    bool newer = false;
    // Too large is refused before a byte is read: a padded file must not cost the player a long
    // wait and a great deal of memory at every start.
    o.problem = SizeProblem(path);
    if (o.problem.empty()) {
        std::string readError;
        auto bytes = Files::ReadBytes(path, &readError, kMaxSaveFileBytes);
        if (!bytes) {
            o.state = FileState::Unusable;
            o.problem = "it cannot be read: " + readError;
            Log::Error(fmt::format("{}: the save file cannot be read: {}", path.string(), readError));
            return o;
        }
        o.doc = SaveDocument::Parse(file, *bytes, o.problem, newer);
        if (o.doc) {
            o.state = FileState::Good;
            return o;
        }
    }
    o.state = FileState::Unusable;
    std::filesystem::path aside;
    // The suffix tells a file of a later format from a damaged one. When the rename fails,
    // keptAside stays false, and Batch and Replace refuse to write over the file.
    Files::Status moved = SetAside(path, newer ? "newer" : "corrupt", aside);
    o.keptAside = static_cast<bool>(moved);
    if (moved) o.aside = aside;
    if (newer)
        Log::Error(fmt::format("{}: save file refused: {}; {}", path.string(), o.problem,
                               moved ? "kept aside as " + aside.filename().string()
                                     : "it could not be set aside: " + moved.error));
    else
        Log::Error(fmt::format("{}: save file is corrupt: {}; {}", path.string(), o.problem,
                               moved ? "kept aside as " + aside.filename().string() + " and ignored"
                                     : "it could not be set aside: " + moved.error));
    return o;
}

// A replacement need not read the old file, only make sure it is a sound file of a format this
// build reads, so that a corrupt or newer one is still set aside rather than overwritten. The
// fast parser does that check in a fraction of a full read.
bool SafeToReplace(const std::filesystem::path& path) {
    if (!Files::Exists(path)) return true;
    if (!SizeProblem(path).empty()) return false;
    auto bytes = Files::ReadBytes(path, nullptr, kMaxSaveFileBytes);
    if (!bytes) return false;
    auto enc = Files::DetectEncoding(*bytes, Files::TextEncoding::Utf8);
    if (enc.encoding != Files::TextEncoding::Utf8) return false;
    Files::ByteView body = Files::ByteView(*bytes).subspan(enc.bomLength);
    if (NestsTooDeep(body)) return false;
    simdjson::dom::parser parser;
    // simdjson may read a little past the end of its input, so the body is copied into a padded
    // buffer. The objects below point into the parser's memory and need it alive.
    const simdjson::padded_string text(reinterpret_cast<const char*>(body.data()), body.size());
    simdjson::dom::object top, keys;
    std::int64_t format = 0;
    // Each get answers an error code, nonzero on failure, so the chain ends at the first missing
    // or mistyped member, and the bounds of format are tested only once it has been read.
    if (parser.parse(text).get(top) || top["format"].get(format) || format < 1 ||
        format > kSaveFormatVersion || top["keys"].get(keys))
        return false;
    // These are the same demands on an entry as in SaveDocument::Parse; the two have to change
    // together.
    for (auto field : keys) {
        simdjson::dom::object entry;
        std::string_view type;
        simdjson::dom::element value;
        if (field.value.get(entry) || entry["type"].get(type) || entry["value"].get(value)) return false;
    }
    return true;
}

} // namespace

// Reading, writing and deleting all resolve their file name here, so a name that ConfinedPath
// refuses throws before a save file is opened or removed.
std::filesystem::path SaveStore::PathOf(std::string_view file) const {
    Files::CheckedPath p = Files::ConfinedPath(folder_, file);
    if (!p) throw SaveError("save file name refused: " + p.error);
    return p.path;
}

// A missing or bad file does not throw here: the reader then has no document, and carries the
// problem text and the set-aside path, if there is one.
SaveReader SaveStore::Read(std::string_view file) const {
    const auto path = PathOf(file);
    Opened o = Open(folder_, path, std::string(file));
    SaveReader reader(std::string(file), std::move(o.doc), std::move(o.problem));
    reader.keptAside_ = std::move(o.aside);
    return reader;
}

// Starts from the saved keys, so Commit keeps those left unchanged. A missing file, or a bad one
// now set aside, starts empty.
SaveBatch SaveStore::Batch(std::string_view file) const {
    const auto path = PathOf(file);
    Opened o = Open(folder_, path, std::string(file));
    // A file that is there but could not be set aside must not be overwritten by a fresh one.
    if (o.state == FileState::Unusable && !o.keptAside)
        throw SaveError(fmt::format("{}: will not overwrite the save file: {}", file, o.problem));
    if (o.doc) return SaveBatch(path, std::move(*o.doc));
    return SaveBatch(path, SaveDocument(std::string(file)));
}

// Starts from an empty document, so Commit drops whatever keys the file held before.
SaveBatch SaveStore::Replace(std::string_view file) const {
    const auto path = PathOf(file);
    if (Files::Status s = Files::RecoverInterruptedWrites(folder_); !s) Log::Error(s.error);
    if (!SafeToReplace(path)) {
        Opened o = Open(folder_, path, std::string(file)); // reports it and sets it aside
        // Open may also find the file good after all, if its parser accepts what the fast check
        // refused; the file then stays until Commit replaces it.
        if (o.state == FileState::Unusable && !o.keptAside)
            throw SaveError(fmt::format("{}: will not overwrite the save file: {}", file, o.problem));
    }
    return SaveBatch(path, SaveDocument(std::string(file)));
}

void SaveStore::DeleteKey(std::string_view key, std::string_view file) {
    SaveBatch batch = Batch(file);
    // An absent key ends here without a write, though Batch may already have set a bad file aside.
    if (!batch.KeyExists(key)) return;
    batch.Remove(key).Commit();
}

// Removes the file without parsing it, so a corrupt or newer save goes too, with no copy set
// aside.
void SaveStore::DeleteFile(std::string_view file) {
    if (Files::Status s = Files::DeleteFile(PathOf(file)); !s)
        throw SaveError(fmt::format("{}: {}", file, s.error));
}

} // namespace Engine
