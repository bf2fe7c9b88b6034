// CSV files: the designers' spreadsheets in the data folder, and the development download of a
// spreadsheet export, which reads a local export instead of the network.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "framework/toolkit/TTCsv.h"

namespace BW::TT {

// ParseCSV of a text file of the data folder, by its path inside the folder ("sheets/quests" or
// "sheets/quests.csv"). A missing or refused file logs and gives no rows.
std::vector<CsvRow> ReadCSV(std::string_view file);

// Where a development download finds its exports: <folder>/<docId>.csv, or
// <folder>/<docId>.<sheetId>.csv for one sheet. Empty: "sheets" in the data folder.
inline std::filesystem::path SpreadsheetFolder;
// Where an editor session saves a downloaded sheet: <folder>/<assetName>.csv.
inline std::filesystem::path EditorResourceFolder = "Assets/Resources";

// A routine that "downloads" a spreadsheet export and hands its text to the callback. Ids must be
// plain names (no separators, no ".."). On failure "Error downloading: " and the reason are logged
// and the callback is not called. saveAsset is honoured only inside an editor, where a missing
// assetName raises "assetName is null".
Engine::Routine DownloadCSVRoutine(std::string docId, std::function<void(const std::string&)> callback,
                                   bool saveAsset = false, std::string assetName = {},
                                   std::string sheetId = {});

} // namespace BW::TT
