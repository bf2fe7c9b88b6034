// The loader's shared state and the helpers its parts share: FileManager.cpp (paths, state,
// look-ups, pooling), FileLoading.cpp (the project and dialogue loads), FileTranslations.cpp
// (translation files and the language switch) and FileReadAhead.cpp (the worker pool). Nothing
// outside the loader includes it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/DialogueProject.h"
#include "dialogue/FileManager.h"
#include "dialogue/FileReadAhead.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentUtils.h"
#include "dialogue/ProjectFiles.h"
#include "dialogue/ProjectIndex.h"
#include "dialogue/ProjectReader.h"
#include "engine/Routine.h"

namespace KX::Loquent::FileParts {

using Log = Loqlogger;
using ProjectFiles::ReadResult;

struct State {
    std::optional<std::string> name;
    std::optional<std::string> language;
    SystemLanguage languageSL = SystemLanguage::Unknown;
    LocalizationFormat format = LocalizationFormat::PO;
    std::optional<std::string> saPath;
    std::optional<std::string> langSAPath;
    std::unique_ptr<ProjectIndex> index;
    std::unique_ptr<DialogueProject> project;
    std::unique_ptr<ProjectReferences> refs;
    bool hasLoaded = false;
    std::vector<std::shared_ptr<const Dialogue>> loaded;
    StringMap<std::shared_ptr<const Dialogue>> loadedByGuid;
    // The text shelves of the dialogues the loader read, to switch their language (weak: a
    // shelf goes with its dialogue).
    StringMap<std::weak_ptr<DialogueTextShelf>> shelves;
    std::vector<std::string> beingLoaded;
    StringMap<bool> locked;
    Engine::RoutineHandle coLoadProject;
    // Reused from file to file.
    ProjectFiles::FileBuffer buffer;
    DialogueDraft draft;
    bool switchingLanguage = false;
    std::unique_ptr<Prefetch> prefetch;
};

State& S();

// A data file found damaged (unreadable, not valid, missing though the index lists it, holding
// what cannot be used), kept for the game to tell the player; each path once.
void NoteDamagedFile(const std::string& path);

std::string Quote(std::string_view s);
// One file read for the loader: direct, or a "web request" for a URL path. Only local file URLs
// are served; there is no network access.
ReadResult ReadFile(const std::string& path, ProjectFiles::FileBuffer& buffer, std::string& error);
void RemoveBeingLoaded(std::string_view guid);
bool IsBeingLoaded(std::string_view guid);
// The entries a reader left out (errors), then the values it left at defaults (warnings).
void ReportProblems(std::string_view sender, const ProjectReader::Problems& problems);
// What LoadDialogue's options do once the dialogue is there.
void ApplyOptions(const Dialogue& dialogue, LoadDialogueOptions options, std::string_view fromNodeGuid);
// The engine's persistent host the loads run on; null when the engine did not start.
Engine::Object* Host();
// Forgets the current project's data (the routines are the caller's business).
void ClearProjectState();

// ---- translation files (FileTranslations.cpp)

// One dialogue's translation: where to look (prepared on the main thread), what was found (read
// and parsed on any thread, with no logging and no engine state touched), then installed and
// reported on the main thread.
struct LocaleJob {
    const Dialogue* dialogue = nullptr;
    struct Candidate {
        std::string path;
        LocalizationFormat format = LocalizationFormat::CSV;
    };
    std::vector<Candidate> candidates; // the project's format first, then the other one
    // Results.
    int foundAt = -1;        // candidate read, -1 when none was there
    bool readFailed = false; // a file is there but could not be read
    std::string error;       // why, for the log
    bool hasText = false;    // the file found holds some text
    std::string text;        // decoded, until it is parsed
    LocaleTexts texts;
};

// False when the dialogue keeps its own texts without looking: the project's first language is
// current, or its title cannot name a file (with a warning).
bool PrepareLocaleJob(const Dialogue& dialogue, LocaleJob& job);
// Any thread.
void RunLocaleJob(LocaleJob& job);
// Main thread. A dialogue without a usable translation shows the texts of its own file; a
// translation read is kept on the shelf as the block of the current language.
void FinishLocaleJob(DialogueTextShelf& shelf, LocaleJob& job);

} // namespace KX::Loquent::FileParts
