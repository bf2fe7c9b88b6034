// The designers' spreadsheet reader. A spreadsheet export is read as:
//   1. the pre-pass: every "" becomes ', quote characters toggle a quoted stretch and are dropped,
//      and inside quotes a line break becomes <br> and a comma <c>;
//   2. lines split at CR LF, LF CR, LF or CR; the header gives the column count only;
//   3. each later line (empty ones too) gives a row of min(header, line) fields, split at commas
//      outside quotes and decoded (quotes trimmed, backslashes dropped, <br> and <c> restored).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace BW::TT {

using CsvRow = std::vector<std::string>;

std::vector<CsvRow> ParseCSV(std::string_view text);
std::string CleanReturnInCsvTexts(std::string_view text);
std::string DecodeSpecialCharsFromCSV(std::string_view value);

// The two splitters, with the semantics of the patterns
//   SPLIT_RE      ,(?=(?:[^"]*"[^"]*")*(?![^"]*"))   a comma with an even number of quotes after it
//   LINE_SPLIT_RE \r\n|\n\r|\n|\r
std::vector<std::string> SplitCsvLine(std::string_view line);
std::vector<std::string> SplitCsvLines(std::string_view text);

} // namespace BW::TT
