/*
 * Maps image ids to sizes in one process-wide table and can fill it from picture files without
 * decoding them. RegisterFolder walks a folder, ReadDeclaredSize reads the start of each file and
 * picks the PNG or SVG parser by extension, and Register stores the result for Find and WorldSize.
 * A file whose size cannot be read gives nullopt and is passed over, so it never gets an entry
 * from the walk.
 */
#include "engine/render/Images.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>
#include <unordered_map>

namespace Engine::Images {
namespace {
// Together with std::equal_to<>, is_transparent lets find take a string_view directly, without
// building a std::string for each lookup.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, ImageInfo, Hash, std::equal_to<>>& Table() {
    static auto* t = new std::unordered_map<std::string, ImageInfo, Hash, std::equal_to<>>;
    return *t;
}
} // namespace

void Register(std::string id, ImageInfo info) {
    // Registering an id again replaces its earlier size.
    Table()[std::move(id)] = info;
}

std::optional<ImageInfo> Find(std::string_view id) {
    auto it = Table().find(id);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

Vec2 WorldSize(std::string_view id) {
    auto info = Find(id);
    if (!info || info->pixelWidth <= 0 || info->pixelHeight <= 0) return {1, 1};
    return info->WorldSize();
}

void Clear() {
    Table().clear();
}

namespace {

namespace fs = std::filesystem;

std::optional<ImageInfo> PngSize(std::string_view head) {
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes are the least that hold both sizes: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then width at 16 and height at 20.
    if (head.size() < 24 ||
        !std::equal(kSignature.begin(), kSignature.end(), head.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        return std::nullopt;
    // PNG numbers are big-endian, so the first byte is the highest: 00 00 01 00 reads as 256. The
    // cast through unsigned char stops bytes of 0x80 and above from being sign-extended.
    const auto be = [&](std::size_t at) {
        const auto b = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(head[i]));
        };
        return (b(at) << 24) | (b(at + 1) << 16) | (b(at + 2) << 8) | b(at + 3);
    };
    const std::uint32_t w = be(16), h = be(20);
    // The cap of 65536 also guarantees that the casts to int below cannot overflow.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
    return ImageInfo{static_cast<int>(w), static_cast<int>(h)};
}

// The number of attribute `name` inside the tag `tag` ("" when absent), e.g. width="36" or width='36px'.
float SvgAttribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Only a name at the start of the tag or after white space counts, so the "width" inside
        // "stroke-width" is not taken for the width.
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        // Moving past this match before any continue is what lets the search advance and end.
        at = i;
        if (!wordStart) continue;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        ++i;
        float value = 0;
        const auto [end, ec] = std::from_chars(tag.data() + i, tag.data() + tag.size(), value);
        if (ec != std::errc{}) return 0;
        // What follows the number decides: width="36" leaves a quote and width="36px" leaves "px",
        // both giving 36, while "50%" gives 0.
        const std::string_view unit = tag.substr(static_cast<std::size_t>(end - tag.data()), 2);
        // Sizes in other units (%, em, mm) say nothing about pixels.
        if (!unit.empty() && unit[0] != '"' && unit[0] != '\'' && unit != "px") return 0;
        return value;
    }
    return 0;
}

std::optional<ImageInfo> SvgSize(std::string_view head) {
    const std::size_t open = head.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = head.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = head.substr(open + 4, close - open - 4);
    const float w = SvgAttribute(tag, "width"), h = SvgAttribute(tag, "height");
    // Written as a negated "in range" test so that NaN, which from_chars can parse, fails it too.
    if (!(w >= 1 && h >= 1 && w <= 65536 && h <= 65536)) return std::nullopt;
    // Adding a half rounds to the nearest pixel: 36.5 becomes 37.
    return ImageInfo{static_cast<int>(w + 0.5f), static_cast<int>(h + 0.5f)};
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::optional<ImageInfo> ReadDeclaredSize(const fs::path& file) {
    const std::string ext = Lower(file.extension().string());
    if (ext != ".png" && ext != ".svg") return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The root element of our SVGs comes first; a comment or declaration before it fits in this.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer ends the read early; cutting to the count read keeps padding
    // zeros away from the parsers.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return ext == ".png" ? PngSize(head) : SvgSize(head);
}

int RegisterFolder(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    int count = 0;
    // The error_code overloads report file system failures without throwing. An error while
    // advancing ends the walk, and what was registered up to then stays.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto info = ReadDeclaredSize(it->path());
        if (!info) continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        if (ec) continue;
        // A file at "cards/ace.png" below root gets the id "cards/ace", with forward slashes on
        // each platform. A PNG and an SVG that differ only in extension share an id: the one
        // visited later stays, and both are counted.
        rel.replace_extension();
        Register(rel.generic_string(), *info);
        ++count;
    }
    return count;
}

} // namespace Engine::Images
