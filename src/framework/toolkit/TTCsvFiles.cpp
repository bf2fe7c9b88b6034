/*
 * Loads CSV text from disk for direct parsing or for a routine that behaves like a download. Both
 * entry points have the path checked by the Files helpers before anything is read, and both use
 * ReadText, which reports failure as an empty optional with the reason in a string. ReadCSV parses
 * the text at once, while the routine hands it over raw and may also save it.
 */
#include "framework/toolkit/TTCsvFiles.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/Hooks.h"
#include "framework/core/FrameworkError.h"

namespace BW::TT {

namespace Files = Engine::Files;

namespace {
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& error) {
    auto bytes = Files::ReadBytes(path, &error);
    if (!bytes) return std::nullopt;
    return Files::DecodeText(*bytes, Files::TextEncoding::Utf8);
}
} // namespace

std::vector<CsvRow> ReadCSV(std::string_view file) {
    std::string name(file);
    // Any extension counts, so "quests.txt" is read as named and only a bare "quests" gets ".csv".
    if (std::filesystem::path(name).extension().empty()) name += ".csv";
    const Files::CheckedPath path = Files::ConfinedSubPath(Files::DataFolder(), name);
    if (!path) {
        Engine::Log::Error("TT.ReadCSV: " + path.error);
        return {};
    }
    std::string error;
    const std::optional<std::string> text = ReadText(path.path, error);
    if (!text) {
        Engine::Log::Error("TT.ReadCSV: " + error);
        return {};
    }
    return ParseCSV(*text);
}

// The strings and the callback are taken by value because the routine goes on after the caller's
// own arguments may be gone.
Engine::Routine DownloadCSVRoutine(std::string docId, std::function<void(const std::string&)> callback,
                                   bool saveAsset, std::string assetName, std::string sheetId) {
    // Outside an editor this is false, and then an empty assetName raises nothing.
    const bool save = saveAsset && Hooks().InEditor();
    const std::filesystem::path folder =
        SpreadsheetFolder.empty() ? Files::DataFolder() / "sheets" : SpreadsheetFolder;
    // Each id is checked by itself before joining. Document "abc" with sheet "7" then becomes
    // "abc.7.csv".
    std::string error = Files::CheckFileName(docId);
    if (error.empty() && !sheetId.empty()) error = Files::CheckFileName(sheetId);
    std::optional<std::string> text;
    if (error.empty()) {
        const std::string name = docId + (sheetId.empty() ? "" : "." + sheetId) + ".csv";
        const Files::CheckedPath path = Files::ConfinedPath(folder, name);
        if (path)
            text = ReadText(path.path, error);
        else
            error = path.error;
    }
    co_await Engine::NextFrame{}; // a request always answers on a later frame
    if (!text) {
        Engine::Log::Info("Error downloading: " + error);
        co_return;
    }
    // The callback comes before the save, so it gets the text even when the save fails or the name
    // check throws.
    if (callback) callback(*text);
    if (!save) co_return;
    if (assetName.empty()) throw FrameworkError("assetName is null");
    const Files::CheckedPath target = Files::ConfinedPath(EditorResourceFolder, assetName + ".csv");
    if (!target) {
        Engine::Log::Error("TT.DownloadCSVRoutine: " + target.error);
        co_return;
    }
    const Engine::Files::Bytes bytes = Files::EncodeUtf8(*text, false);
    if (const Files::Status status = Files::WriteAtomically(target.path, bytes); !status)
        Engine::Log::Error("TT.DownloadCSVRoutine: " + status.error);
}

} // namespace BW::TT
