/*
 * Rewrites the whole text before cutting it, so that the splitters meet no quoted line breaks or
 * commas. ParseCSV drives the order: clean, split into lines, split into fields, decode each
 * field. Decoding has to come last, because the restored commas and line breaks would otherwise be
 * taken for separators.
 */
#include "framework/toolkit/TTCsv.h"

#include <algorithm>

namespace BW::TT {

// For a,"b,c" the first comma has two quotes after it and cuts; the second has one and stays in
// its field.
std::vector<std::string> SplitCsvLine(std::string_view line) {
    // Quotes from each position to the end of the line, so each comma's test is O(1).
    std::vector<std::size_t> quotesAfter(line.size() + 1, 0);
    for (std::size_t i = line.size(); i-- > 0;)
        quotesAfter[i] = quotesAfter[i + 1] + (line[i] == '"' ? 1 : 0);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            fields.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last cut is also a field, so an empty line gives one empty field and "a,"
    // gives two.
    fields.emplace_back(line.substr(start));
    return fields;
}

std::vector<std::string> SplitCsvLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // Only two different characters form a pair: CR LF is one break, while LF LF is two with
        // an empty line between.
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    // Text ending in a line break yields a last empty line, which ParseCSV turns into a row with
    // one empty field.
    lines.emplace_back(text.substr(start));
    return lines;
}

std::string CleanReturnInCsvTexts(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Doubled quotes must go before the toggling below, or they would close and reopen the
        // quoted stretch.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            s += '\'';
            ++i;
        } else {
            s += text[i];
        }
    }
    if (s.find('"') == std::string::npos) return s;
    std::string out;
    out.reserve(s.size() + 16);
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted && (c == '\n' || c == '\r')) {
            // Any line break inside a cell is one <br>: a CR LF (or a lone CR) written by a
            // spreadsheet on Windows must not leave a bare CR for the line splitter to cut at.
            const bool pair = i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != c;
            if (pair) ++i;
            out += "<br>";
        } else if (quoted && c == ',') {
            out += "<c>";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Moving past the inserted text keeps it from being searched again.
        pos += to.size();
    }
}
} // namespace

std::string DecodeSpecialCharsFromCSV(std::string_view value) {
    std::size_t b = 0, e = value.size();
    while (b < e && value[b] == '"')
        ++b;
    while (e > b && value[e - 1] == '"')
        --e;
    std::string out;
    out.reserve(e - b);
    for (std::size_t i = b; i < e; ++i)
        if (value[i] != '\\') out += value[i];
    ReplaceAll(out, "<br>", "\n");
    ReplaceAll(out, "<c>", ",");
    return out;
}

std::vector<CsvRow> ParseCSV(std::string_view text) {
    const std::vector<std::string> lines = SplitCsvLines(CleanReturnInCsvTexts(text));
    std::vector<CsvRow> rows;
    // Empty text still splits into one line, so it ends here just like a lone header.
    if (lines.size() <= 1) return rows;
    const std::size_t columns = SplitCsvLine(lines[0]).size();
    rows.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitCsvLine(lines[i]);
        // With three header columns, a line of five fields is cut to three and a line of two stays
        // at two, so callers must check a row's size before indexing.
        const std::size_t n = std::min(columns, fields.size());
        CsvRow row;
        row.reserve(n);
        for (std::size_t f = 0; f < n; ++f)
            row.push_back(DecodeSpecialCharsFromCSV(fields[f]));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace BW::TT
