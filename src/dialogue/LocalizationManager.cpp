#include "dialogue/LocalizationManager.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "dialogue/Dialogue.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"

namespace KX::Loquent {
namespace {

using Log = Loqlogger;

constexpr std::string_view kBom = "\xEF\xBB\xBF"; // U+FEFF in UTF-8

void FormatNotFound(std::string_view sender, LocalizationFormat format) {
    Log::IntLogError(sender, fmt::format("Locale format not found ({})", static_cast<int>(format)));
}

// How far a quoted CSV cell may look ahead for its closing quote when it runs over a CR LF. A
// translated line is far shorter; the bound keeps a file full of unclosed quotes linear.
constexpr std::size_t kQuotedCellLookAhead = 64 * 1024;

bool AtRowEnd(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n';
}

// The end of a quoted cell that starts at `start`: just past its closing quote when that quote
// is followed by a tab, a CR LF or the end of the text, and no tab comes before it. Otherwise
// npos: the cell is read like any other, up to the next tab or CR LF.
std::size_t QuotedCellEnd(std::string_view text, std::size_t start) {
    const std::size_t limit = std::min(text.size(), start + kQuotedCellLookAhead);
    for (std::size_t at = start + 1; at < limit; ++at) {
        const char c = text[at];
        if (c == '\t') return std::string_view::npos; // a tab never belongs to a text
        if (c != '"') continue;
        if (at + 1 < text.size() && text[at + 1] == '"') {
            ++at; // a doubled quote inside the text
            continue;
        }
        const std::size_t after = at + 1;
        if (after == text.size() || text[after] == '\t' || AtRowEnd(text, after)) return after;
        return std::string_view::npos;
    }
    return std::string_view::npos;
}

// Splits one row into cells starting at `at`; returns where the next row starts.
std::size_t ReadRow(std::string_view text, std::size_t at, std::vector<std::string_view>& cells) {
    cells.clear();
    for (;;) {
        const std::size_t start = at;
        std::size_t end = std::string_view::npos;
        if (at < text.size() && text[at] == '"') end = QuotedCellEnd(text, at);
        if (end == std::string_view::npos) {
            end = at;
            while (end < text.size() && text[end] != '\t' && !AtRowEnd(text, end))
                ++end;
        }
        cells.push_back(text.substr(start, end - start));
        if (end >= text.size()) return text.size();
        if (text[end] == '\t') {
            at = end + 1;
            continue;
        }
        return end + 2; // past the CR LF
    }
}

// The part of a PO line from `from` up to (not including) its last double quote; empty when the
// line holds no quote after `from` (a cut-off line).
std::string_view QuotedPart(std::string_view line, std::size_t from) {
    const std::size_t last = line.rfind('"');
    if (last == std::string_view::npos || last < from) return {};
    return line.substr(from, last - from);
}

} // namespace

// ---- found texts

void LocaleTexts::Set(std::size_t node, std::size_t text, std::string_view value) {
    Entry e;
    e.node = static_cast<std::uint32_t>(node);
    e.text = static_cast<std::uint32_t>(text);
    e.offset = static_cast<std::uint32_t>(block_.size());
    e.size = static_cast<std::uint32_t>(value.size());
    block_.append(value);
    entries_.push_back(e);
}

void LocaleTexts::Clear() {
    entries_.clear();
    block_.clear();
}

// ---- names and decoding

std::optional<std::string> LocalizationManager::GetLocaleFileExtension(LocalizationFormat format,
                                                                       bool isDefaultLanguage) {
    switch (format) {
    case LocalizationFormat::CSV:
        return std::string("csv");
    case LocalizationFormat::PO:
        return std::string(isDefaultLanguage ? "pot" : "po");
    }
    FormatNotFound("LocalizationManager.GetLocaleFileExtension", format);
    return std::nullopt;
}

std::optional<std::string> LocalizationManager::GetLocaleDialogueFilename(LocalizationFormat format,
                                                                          const Dialogue& dialogue,
                                                                          bool isDefaultLanguage) {
    auto extension = GetLocaleFileExtension(format, isDefaultLanguage);
    if (!extension) return std::nullopt;
    return fmt::format("{} - {}.{}", dialogue.title(), dialogue.guid(), *extension);
}

std::string LocalizationManager::DecodeLocaleFile(Engine::Files::ByteView bytes, LocalizationFormat format) {
    using Engine::Files::TextEncoding;
    TextEncoding expected = TextEncoding::Utf8;
    if (format == LocalizationFormat::CSV &&
        std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) != bytes.end())
        expected = TextEncoding::Utf16LE;
    std::string text = Engine::Files::DecodeText(bytes, expected);
    // Some tools write the mark twice, or a UTF-16 mark into a UTF-8 export.
    std::string_view body = text;
    while (body.substr(0, kBom.size()) == kBom)
        body.remove_prefix(kBom.size());
    body = Text::Trim(body);
    return std::string(body);
}

// ---- both formats

bool LocalizationManager::Read(LocalizationFormat format, const Dialogue& dialogue, std::string_view text,
                               LocaleTexts& out) {
    switch (format) {
    case LocalizationFormat::CSV:
        CSV::Read(dialogue, text, out);
        return true;
    case LocalizationFormat::PO:
        PO::Read(dialogue, text, out);
        return true;
    }
    FormatNotFound("LocalizationManager.ParseLocaleFileStringIntoDialogue", format);
    return false;
}

void LocalizationManager::ParseLocaleFileStringIntoDialogue(LocalizationFormat format, Dialogue& dialogue,
                                                            std::string_view text) {
    LocaleTexts found;
    if (Read(format, dialogue, text, found)) dialogue.SetTranslatedTexts(found);
}

// ---- CSV

std::string LocalizationManager::CSV::ParseCSVString(std::string_view cell) {
    if (cell.size() <= 1) return std::string(cell);
    std::string out;
    // Only a cell with quotes at both ends is a quoted cell. One that merely starts with a quote
    // is taken as written: dropping its last character would cut a letter off the translation.
    if (cell.front() == '"' && cell.back() == '"') {
        const std::string_view inner = cell.substr(1, cell.size() - 2);
        out.reserve(inner.size());
        for (std::size_t k = 0; k < inner.size(); ++k) {
            if (inner[k] == '"' && k + 1 < inner.size() && inner[k + 1] == '"') {
                out += '"';
                ++k;
            } else if (inner[k] == '\r' && k + 1 < inner.size() && inner[k + 1] == '\n') {
                continue; // CR LF inside a quoted text: the LF alone is the game's line break
            } else {
                out += inner[k];
            }
        }
    } else {
        out.assign(cell);
    }
    if (out.size() >= 2 && out[0] == '\\' && out[1] == '+') out.erase(0, 1);
    return out;
}

void LocalizationManager::CSV::Read(const Dialogue& dialogue, std::string_view text, LocaleTexts& out) {
    std::vector<std::string_view> cells;
    std::size_t firstTextColumn = 1;
    bool firstRow = true;
    for (std::size_t at = 0; at < text.size();) {
        if (AtRowEnd(text, at)) { // an empty row
            at += 2;
            continue;
        }
        at = ReadRow(text, at, cells);
        if (cells.size() <= 1 || Text::IsBlank(cells[0])) continue;
        const bool isFirst = firstRow;
        firstRow = false;
        if (isFirst && cells[0] == CSVHeader_Id) {
            std::size_t c = firstTextColumn;
            while (c < cells.size() && !Text::StartsWith(cells[c], CSVHeader_Text))
                ++c;
            // A header without a text column: no text is taken, from longer rows neither.
            firstTextColumn = c < cells.size() ? c : std::numeric_limits<std::size_t>::max() / 2;
            continue;
        }
        const DialogueNode* node = dialogue.GetNodeByGuid(Text::Trim(cells[0]));
        if (!node || node->locMode == 0) continue;
        const int nodeIndex = dialogue.IndexOf(*node);
        if (nodeIndex < 0) continue;
        for (std::size_t k = 0; k < node->texts().size() && firstTextColumn + k < cells.size(); ++k) {
            const std::string_view cell = Text::Trim(cells[firstTextColumn + k]);
            if (cell.empty()) continue; // an empty cell keeps the dialogue's own text
            out.Set(static_cast<std::size_t>(nodeIndex), k, ParseCSVString(cell));
        }
    }
}

void LocalizationManager::CSV::ParseLocaleIntoDialogue(Dialogue& dialogue, std::string_view text) {
    LocaleTexts found;
    Read(dialogue, text, found);
    dialogue.SetTranslatedTexts(found);
}

// ---- PO

// One pass from the left, each escape taking its two characters. Replacing "\\" first and "\n"
// after it (the authoring tool's order) would turn an escaped backslash before an "n" into a line
// break, so a translation that names a path or shows a backslash would change. Escapes other
// than the three are kept as written.
std::string LocalizationManager::PO::FormatPOStringFromFile(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\' && k + 1 < text.size()) {
            const char next = text[k + 1];
            if (next == '\\' || next == '"') {
                out += next;
                ++k;
                continue;
            }
            if (next == 'n') {
                out += '\n';
                ++k;
                continue;
            }
        }
        out += text[k];
    }
    return out;
}

void LocalizationManager::PO::Read(const Dialogue& dialogue, std::string_view text, LocaleTexts& out) {
    constexpr std::string_view kEntry = "#:";
    constexpr std::string_view kMsgstr = "msgstr \"";
    const DialogueNode* node = nullptr;
    int nodeIndex = -1;
    int position = -1;
    bool continuing = false;
    std::vector<std::optional<std::string>> found; // per text position of the current node

    // Closing an entry installs its non-empty texts, trimmed. An empty msgstr is how PO says "not
    // translated yet", so that text keeps the dialogue's own, as an empty CSV cell does; texts
    // the entry does not name are left as they are. This holds for every node, whatever its
    // locMode (the PO reader does not look at it).
    auto close = [&] {
        if (!node) return;
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (!found[k]) continue;
            const std::string_view t = Text::Trim(*found[k]);
            if (!t.empty()) out.Set(static_cast<std::size_t>(nodeIndex), k, t);
        }
    };

    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (Text::StartsWith(line, kEntry)) {
            close();
            // The GUID is the first word after "#:" (normally "#: <GUID>"); a bare "#:" names nothing.
            std::string_view rest = Text::Trim(line.substr(kEntry.size()));
            rest = rest.substr(0, std::min(rest.find(' '), rest.find('\t')));
            node = rest.empty() ? nullptr : dialogue.GetNodeByGuid(rest);
            nodeIndex = node ? dialogue.IndexOf(*node) : -1;
            if (nodeIndex < 0) node = nullptr;
            position = -1;
            continuing = false;
            found.assign(node ? node->texts().size() : 0, std::nullopt);
            continue;
        }
        if (!node) continue;
        if (Text::StartsWith(line, kMsgstr)) {
            ++position;
            continuing = position < static_cast<int>(found.size());
            // A line past the node's texts is ignored, and so are its continuations.
            if (continuing)
                found[static_cast<std::size_t>(position)] =
                    FormatPOStringFromFile(QuotedPart(line, kMsgstr.size()));
            continue;
        }
        if (continuing && !line.empty() && line.front() == '"') {
            *found[static_cast<std::size_t>(position)] += FormatPOStringFromFile(QuotedPart(line, 1));
            continue;
        }
        continuing = false;
    }
    close();
}

void LocalizationManager::PO::ParseLocaleIntoDialogue(Dialogue& dialogue, std::string_view text) {
    LocaleTexts found;
    Read(dialogue, text, found);
    dialogue.SetTranslatedTexts(found);
}

} // namespace KX::Loquent
