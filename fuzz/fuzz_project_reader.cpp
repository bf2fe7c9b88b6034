// libFuzzer target: the project reader on every file of a project. The first byte picks the file
// (index, variables, actors, references or a dialogue); the rest is its raw bytes, decoded as the
// loader decodes them. What is accepted is built into the records the loader makes (the index's
// look-ups, the live variable store, a dialogue's nodes), so an entry that slips past a check, or a
// view that points outside its text, shows up here; a refusal must say why.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/LoquentData.h"
#include "dialogue/ProjectReader.h"
#include "dialogue/Text.h"
#include "engine/Log.h"

namespace {

using namespace KX::Loquent;

bool Index(const ProjectFiles::FileBuffer& text, ProjectReader::Problems& problems) {
    ProjectIndex index;
    if (!ProjectReader::ReadIndex(text, "index.txt", index, problems)) return false;
    (void)index.BuildLookups();
    for (const CollectionIndex& c : index.collections) {
        if (Text::IsBlank(c.guid) || Text::IsBlank(c.name)) __builtin_trap();
        for (const DialogueIndex& d : c.dialogues) {
            // An entry the loader would build a path from has a GUID and a name, and is found by it.
            if (Text::IsBlank(d.guid) || Text::IsBlank(d.name)) __builtin_trap();
            if (index.GetCollectionAndDialogueIndexes(d.guid).collection < 0) __builtin_trap();
            (void)index.GetNextDialogueGuid(d.guid, false);
        }
    }
    return true;
}

bool Vars(const ProjectFiles::FileBuffer& text, ProjectReader::Problems& problems) {
    LoquentVars vars;
    if (!ProjectReader::ReadVars(text, "vars.txt", vars, problems)) return false;
    vars.Init();
    for (const DialogueVar& v : vars.globalVars)
        if (v.id.empty()) __builtin_trap(); // a refused definition left the record
    SDGlobalVars saved;
    vars.SaveInto(saved);
    return true;
}

bool Actors(const ProjectFiles::FileBuffer& text, ProjectReader::Problems& problems) {
    std::vector<Actor> actors;
    return ProjectReader::ReadActors(text, "actors.txt", actors, problems);
}

bool References(const ProjectFiles::FileBuffer& text, ProjectReader::Problems& problems) {
    ProjectReferences refs;
    if (!ProjectReader::ReadReferences(text, "references.txt", refs, problems)) return false;
    refs.BuildLookups();
    for (const auto& e : refs.texture2Ds)
        (void)refs.Texture2DByGuid(e.guid);
    return true;
}

bool OneDialogue(const ProjectFiles::FileBuffer& text, ProjectReader::Problems& problems) {
    DialogueDraft draft;
    if (!ProjectReader::ReadDialogue(text, "dialogue.txt", draft, problems)) return false;
    Dialogue d;
    d.CopyValuesFromDraft(std::move(draft));
    std::size_t total = d.title().size() + d.entryNode().guid.size();
    for (const DialogueNode& n : d.nodes()) {
        if (!n.guid.empty() && !d.GetNodeByGuid(n.guid)) __builtin_trap();
        for (std::string_view t : n.texts())
            total += t.size();
        for (std::string_view out : n.nodeConnectionsGuids)
            total += out.size();
    }
    return total != static_cast<std::size_t>(-1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        LoquentData::InstallForTests({});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    ProjectFiles::FileBuffer text;
    text.Assign(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    ProjectReader::Problems problems;
    using Reader = bool (*)(const ProjectFiles::FileBuffer&, ProjectReader::Problems&);
    static constexpr Reader readers[] = {Index, Vars, Actors, References, OneDialogue};
    const Reader read = readers[data[0] % std::size(readers)];
    // A file that could not be read says why; every message names the file.
    if (!read(text, problems) && problems.error.empty()) __builtin_trap();
    for (const auto* list : {&problems.warnings, &problems.errors})
        for (const std::string& m : *list)
            if (m.find(".txt: ") == std::string::npos) __builtin_trap();
    return 0;
}
