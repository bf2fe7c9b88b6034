/*
 * Reads the engine settings from a JSON resource and keeps them in one static instance, beside the
 * data of the loaded project. Init finds the resource and ParseOptions fills the options key by
 * key, through helpers that leave the default in place of a bad value; the instance is made only
 * when both succeed. A project load sets actors and variables and then needs
 * RefreshOnProjectLoaded, while Unload empties them and leaves the options alone.
 */
#include "dialogue/LoquentData.h"
#include "dialogue/Text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "dialogue/ProjectFiles.h"

namespace KX::Loquent {
namespace {

// A missing key is no error and leaves out as it was. On a kind it cannot convert, get throws
// before the assignment, so out also survives a bad value and only the key is noted in wrong.
template <class T>
void Take(const nlohmann::json& j, std::string_view key, T& out, std::vector<std::string>& wrong) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        wrong.emplace_back(key);
    }
}

// The enumerators must run from 0 to count - 1 without gaps, since the range check is all that
// guards the cast. With count 6, logLevel 5 is taken, while 6 or -1 puts the key into wrong.
template <class E>
void TakeEnum(const nlohmann::json& j, std::string_view key, E& out, int count,
              std::vector<std::string>& wrong) {
    int v = static_cast<int>(out);
    // Collects Take's failure apart, so that the check below can report a wrong kind and a value
    // out of range in the same way, once.
    std::vector<std::string> bad;
    Take(j, key, v, bad);
    if (!bad.empty() || v < 0 || v >= count) {
        if (j.contains(key)) wrong.emplace_back(key);
        return;
    }
    out = static_cast<E>(v);
}

} // namespace

std::string LoquentData::ResourcePath(std::string_view name) {
    return fmt::format("{}Loquent/Resources/{}.json", ProjectFiles::DataLocation(), name);
}

bool LoquentData::ParseOptions(std::string_view text, std::string_view source, LoquentOptions& o) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Loqlogger::IntLogError("LoquentData.Init",
                               fmt::format("{}: not a JSON object; the settings cannot be read", source));
        return false;
    }
    // The settings file may hold its options at the top or under "options".
    const nlohmann::json& src = j.contains("options") && j["options"].is_object() ? j["options"] : j;
    // From here on only src is read: when "options" is an object, keys beside it at the top are
    // ignored.
    std::vector<std::string> wrong;
    TakeEnum(src, "logLevel", o.logLevel, 6, wrong);
    Take(src, "logFlowIfVerbose", o.logFlowIfVerbose, wrong);
    Take(src, "logWebRequestsIfVerbose", o.logWebRequestsIfVerbose, wrong);
    Take(src, "stripHtmlTagsFromBuildLogs", o.stripHtmlTagsFromBuildLogs, wrong);
    TakeEnum(src, "invalidConditionBehaviour", o.invalidConditionBehaviour, 2, wrong);
    TakeEnum(src, "saveFileMode", o.saveFileMode, 2, wrong);
    Take(src, "charsToRemove", o.charsToRemove, wrong);
    TakeEnum(src, "dialogueNextBehaviourWithNullNode", o.dialogueNextBehaviourWithNullNode, 2, wrong);
    TakeEnum(src, "dialogueNextBehaviourAtJumpTo", o.dialogueNextBehaviourAtJumpTo, 2, wrong);
    Take(src, "isDebug", o.isDebug, wrong);
    Take(src, "fooSimulateLoadingTimes", o.fooSimulateLoadingTimes, wrong);
    Take(src, "loadingTimePerDialogue", o.loadingTimePerDialogue, wrong);
    Take(src, "fooConsoleAllowed", o.fooConsoleAllowed, wrong);
    Take(src, "consoleBGAlpha", o.consoleBGAlpha, wrong);
    Take(src, "fooShowConsole", o.fooShowConsole, wrong);
    Take(src, "forceUseEngineWebRequestInEditor", o.forceUseEngineWebRequestInEditor, wrong);
    for (const auto& key : wrong)
        Loqlogger::IntLogWarning(
            "LoquentData.Init",
            fmt::format("{}: \"{}\" has a value of the wrong kind; the default is kept", source, key));
    return true;
}

bool LoquentData::Init() {
    if (initDone_) return instance_ != nullptr;
    // Set before the reading, so a failure is final: later calls return false without touching the
    // file or logging again.
    initDone_ = true;
    const std::string path = ResourcePath(ResourceId);
    ProjectFiles::FileBuffer text;
    std::string error;
    if (ProjectFiles::Read(path, text, error) != ProjectFiles::ReadResult::Ok) {
        Loqlogger::IntLogError("LoquentData.Init",
                               "No \"-LoquentData\" file present in the \"Loquent/Resources\" directory");
        return false;
    }
    LoquentOptions options;
    if (!ParseOptions(text.text(), path, options)) return false;
    instance_ = std::make_unique<LoquentData>();
    instance_->options = options;
    return true;
}

void LoquentData::Unload() {
    actors.clear();
    actorByGuid.clear();
    vars.reset();
    LoquentVars::Unload();
}

void LoquentData::RefreshOnProjectLoaded() {
    // Cleared first, as a second run over the same actors would otherwise report each one as a
    // duplicate of itself.
    actorByGuid.clear();
    for (const auto& a : actors) {
        // try_emplace keeps an existing entry: if actors A and B share a GUID, the map leads to A,
        // while B stays in actors.
        auto [it, added] = actorByGuid.try_emplace(a->guid, a);
        if (!added)
            Loqlogger::IntLogWarning(
                "LoquentData",
                fmt::format("actors.txt: actor \"{}\" has the GUID {} of \"{}\"; look-ups "
                            "by GUID find \"{}\"",
                            Text::Excerpt(a->name, 60), Text::Excerpt(a->guid, 40),
                            Text::Excerpt(it->second->name, 60), Text::Excerpt(it->second->name, 60)));
    }
    if (vars) vars->Init();
}

void LoquentData::ResetForTests() {
    instance_.reset();
    initDone_ = false;
}

void LoquentData::InstallForTests(LoquentOptions options) {
    instance_ = std::make_unique<LoquentData>();
    instance_->options = std::move(options);
    initDone_ = true;
}

} // namespace KX::Loquent
