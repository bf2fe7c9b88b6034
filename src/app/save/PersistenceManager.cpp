// The game's saves. One file over the usual length: saving, restoring and setting damaged files
// aside share the records' order and the file pair's rules, and read best side by side.
//
// SaveState, in this order:
//   1. phase "INTRO" or "CRISIS": nothing
//   2. within 2 s of the last accepted request: warning "frequent saves"; with ignoreIfRecent
//      also "not saving again" and nothing else
//   3. accepted: lastSavedOn = now, the saving icon, then the save routine:
//      0.5 s; no director or no current quest: nothing; a phase not yet saved whose chapter is
//      0..9: the chapter's pair, 0.3 s (tween time), the main pair; otherwise the main pair.
//
// RestoreState: read the game file's records and the dialogue file's bytes and check them;
// take the current state as it is; apply the dialogue state, then characters (first, so that an
// object's owner is found among the restored characters), objects, lists, score, teams and the
// story's own records (one a save made before it existed does not hold keeps its value);
// on any failure put the taken state back.
#include "app/save/PersistenceManager.h"

#include <array>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/Language.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsConfig.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/Hooks.h"
#include "framework/debug/Qologger.h"

namespace SF {
namespace {

namespace Files = Engine::Files;
namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;
using ScoreMap = std::map<OpportuniyHitEvent, int>;

constexpr std::string_view kContinueKey = "LATEST_PRIORITY_RUN";

Engine::SaveStore Store() {
    return Engine::SaveStore(PersistenceManager::AppDatapath());
}

// Everything a save holds of the game besides the dialogue engine's file, bound to the live
// owners it was taken from or is meant for.
struct GameState {
    std::vector<std::pair<PersistableInventoryObject*, InventoryChangingData>> inventory;
    std::vector<std::pair<PersistableNPC*, NPCChangingData>> npcs;
    ScoreMap opportunities, hits;
    bool evilCoachPrized = false;
    std::vector<DramaturgTypes::SFAchievement> achievements;
    std::vector<News> news;
    std::vector<std::pair<PersistableTeam*, TeamChangingData>> teams;
    // The story's own records, by key; a save made before one existed does not hold it.
    std::map<std::string, nlohmann::json> storyRecords;
    float priority = 0;
    int taskId = -1;
};

GameState Capture(DramaturgServices& director) {
    GameState s;
    for (auto* o : director.SavedInventoryObjects())
        s.inventory.emplace_back(o, o->GetPersistence());
    for (auto* n : director.SavedNPCs())
        s.npcs.emplace_back(n, n->GetPersistence());
    if (StoryOutcomeServices* score = StoryOutcomeServices::I()) {
        s.opportunities = score->OpportunitiesByType;
        s.hits = score->HitsByType;
        s.evilCoachPrized = score->EvilCoachPrized;
    }
    s.achievements = director.Achievements;
    s.news = director.AllNews;
    for (auto* t : director.SavedTeams())
        s.teams.emplace_back(t, t->GetPersistence());
    for (auto& [key, record] : director.SavedStoryRecords())
        s.storyRecords[key] = std::move(record);
    if (auto quest = director.CurrentQuestFacts()) s.priority = quest->Priority;
    s.taskId = LoqVar::TASK_ID.Get();
    return s;
}

// Two assets under one name would share a key, and the second would silently win.
void CheckUnique(std::map<std::string, int>& seen, const std::string& key) {
    if (++seen[key] == 2)
        Engine::Log::Warning(
            fmt::format("Saving: two assets are saved under \"{}\"; only the last one is kept", key));
}

void Write(Engine::SaveBatch& batch, const GameState& s) {
    std::map<std::string, int> seen;
    for (const auto& [o, data] : s.inventory) {
        const std::string key = "INVENTORY_" + o->AssetName();
        CheckUnique(seen, key);
        batch.Put(key, data);
    }
    for (const auto& [n, data] : s.npcs) {
        const std::string key = "NPC_" + n->AssetName();
        CheckUnique(seen, key);
        batch.Put(key, data);
    }
    batch.Put("OpportunitiesByType", s.opportunities);
    batch.Put("HitsByType", s.hits);
    batch.Put("EvilCoachPrized", s.evilCoachPrized);
    batch.Put("Achievements", s.achievements);
    batch.Put("NewsManagerNews", s.news);
    for (const auto& [t, data] : s.teams) {
        const std::string key = "TEAM_" + t->AssetName();
        CheckUnique(seen, key);
        batch.Put(key, data);
    }
    for (const auto& [key, record] : s.storyRecords) {
        CheckUnique(seen, key);
        batch.Put(key, record);
    }
    batch.Put(kContinueKey, s.priority);
    batch.Put("LATEST_TASK_ID", s.taskId);
}

ScoreMap ReadScore(const Engine::SaveReader& r, std::string_view key) {
    ScoreMap map = r.Load<ScoreMap>(key);
    for (const auto& [kind, count] : map) {
        if (!IsValidValue(kind, static_cast<int>(kind)))
            throw Engine::SaveError(
                fmt::format("{}: kind {} is not one of the score kinds", key, static_cast<int>(kind)));
        if (count < 0)
            throw Engine::SaveError(
                fmt::format("{}: kind {} holds {}, a count below zero", key, static_cast<int>(kind), count));
    }
    return map;
}

// Throws SaveError naming the key when anything is missing or out of range.
GameState Read(const Engine::SaveReader& r, DramaturgServices& director) {
    GameState s;
    // An object authored after the save was made keeps its new-game state.
    for (auto* o : director.SavedInventoryObjects())
        if (const std::string key = "INVENTORY_" + o->AssetName(); r.KeyExists(key))
            s.inventory.emplace_back(o, r.Load<InventoryChangingData>(key));
    for (auto* n : director.SavedNPCs())
        s.npcs.emplace_back(n, r.Load<NPCChangingData>("NPC_" + n->AssetName()));
    s.opportunities = ReadScore(r, "OpportunitiesByType");
    s.hits = ReadScore(r, "HitsByType");
    s.evilCoachPrized = r.Load<bool>("EvilCoachPrized");
    s.achievements = r.Load<std::vector<DramaturgTypes::SFAchievement>>("Achievements");
    s.news = r.Load<std::vector<News>>("NewsManagerNews");
    for (auto* t : director.SavedTeams())
        s.teams.emplace_back(t, r.Load<TeamChangingData>("TEAM_" + t->AssetName()));
    for (const auto& [key, unused] : director.SavedStoryRecords())
        if (r.KeyExists(key)) s.storyRecords[key] = r.Load<nlohmann::json>(key);
    s.priority = r.Load<float>(kContinueKey);
    s.taskId = r.Load<int>("LATEST_TASK_ID");
    return s;
}

// Applies a state. With `errors`, every step is tried and its failure noted (putting a state
// back takes as much of it as it can); without, the first failure throws.
void Apply(const GameState& s, DramaturgServices& director, std::vector<std::string>* errors = nullptr) {
    auto step = [&](auto&& f) {
        if (!errors) return f();
        try {
            f();
        } catch (const std::exception& e) {
            errors->push_back(e.what());
        }
    };
    for (const auto& [n, data] : s.npcs)
        step([&] { n->SetPersistence(data); });
    for (const auto& [o, data] : s.inventory)
        step([&] { o->SetPersistence(data); });
    director.Achievements = s.achievements;
    director.AllNews = s.news;
    if (StoryOutcomeServices* score = StoryOutcomeServices::I()) {
        score->OpportunitiesByType = s.opportunities;
        score->HitsByType = s.hits;
        score->EvilCoachPrized = s.evilCoachPrized;
    }
    for (const auto& [t, data] : s.teams)
        step([&] { t->SetPersistence(data); });
    step([&] { director.RestoreStoryRecords(s.storyRecords); });
}

// Moves a file that cannot be used out of the way, under the first free "<name>.corrupt-<n>";
// its new path, or none when there was no file or it could not be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path) {
    if (!Files::Exists(path)) return std::nullopt;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        if (Files::Exists(aside)) continue;
        if (Files::Status s = Files::RenameFile(path, aside); !s) {
            Engine::Log::Error(fmt::format("{} could not be set aside: {}", path.string(), s.error));
            return std::nullopt;
        }
        Engine::Log::Error(fmt::format("{} kept aside as {}", path.string(), aside.filename().string()));
        return aside;
    }
    return std::nullopt;
}

// Both files of a pair read and checked, nothing of the game touched: the first step of a
// restore, and the whole of the title's check.
struct PairRead {
    RestoreResult::Outcome outcome = RestoreResult::Outcome::Restored; // Restored: both read and sound
    std::string why;
    std::filesystem::path gameAside; // where the read itself set an unusable game file
    GameState saved;                 // filled only with a director to read the records for
    std::optional<int> taskId;       // the game file's task, when it holds one
    Files::Bytes dialogue;
};

PairRead ReadPair(SaveSlot slot, DramaturgServices* director) {
    using Outcome = RestoreResult::Outcome;
    PairRead r;
    auto fail = [&r](Outcome outcome, std::string why) {
        r.outcome = outcome;
        r.why = std::move(why);
        return std::move(r);
    };
    const Engine::SaveReader reader = Store().Read(slot.GameFileName());
    r.gameAside = reader.KeptAside();
    if (!reader.FileExists()) {
        if (!reader.Problem().empty())
            return fail(Outcome::Unusable, "the game file cannot be used: " + reader.Problem());
        return fail(Outcome::NoSave, "there is no game file " + slot.GameFileName());
    }
    const std::filesystem::path dialoguePath = PersistenceManager::DialogueFilePath(slot);
    if (Files::Status s = Files::RecoverInterruptedWrites(dialoguePath.parent_path()); !s)
        Engine::Log::Error(s.error);
    // A game file alone would restore the records over new-game story variables; it is set aside
    // so that the next save does not write over it.
    if (!Files::Exists(dialoguePath))
        return fail(Outcome::Unusable,
                    "the dialogue file " + dialoguePath.filename().string() + " is missing");
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(dialoguePath, ec);
        !ec && size > Engine::kMaxSaveFileBytes)
        return fail(Outcome::Unusable,
                    fmt::format("the dialogue file is larger than any save the game writes ({} bytes; saves "
                                "stay under {})",
                                size, Engine::kMaxSaveFileBytes));
    std::string readError;
    auto bytes = Files::ReadBytes(dialoguePath, &readError, Engine::kMaxSaveFileBytes);
    if (!bytes) return fail(Outcome::Unusable, "the dialogue file cannot be read: " + readError);
    r.dialogue = std::move(*bytes);
    if (reader.KeyExists("LATEST_TASK_ID")) r.taskId = reader.Load<int>("LATEST_TASK_ID", -1);
    if (director) {
        try {
            r.saved = Read(reader, *director);
        } catch (const std::exception& e) {
            return fail(Outcome::Unusable, std::string("the game file cannot be used: ") + e.what());
        }
    }
    return r;
}

// What the story variables just taken from a dialogue file say against the game: a saved phase
// the story does not have would leave it with no quest to go on with (the opening's "INTRO", and
// none yet, come before the story's own phases); a task other than the game file's means the two
// files come from different saves (both are written with the one task id).
std::string StateProblem(std::optional<int> gameFileTask) {
    const std::string phase = LoqVar::STORY_PHASE.Get();
    if (!phase.empty() && phase != "INTRO" && !DramaturgTypes::ParseStoryPhase(phase))
        return fmt::format("the saved story phase \"{}\" is not one of the story's phases", phase);
    if (gameFileTask && *gameFileTask != LoqVar::TASK_ID.Get())
        return fmt::format("the game file was saved at task {} and the dialogue file at task {}: the two "
                           "files come from different saves",
                           *gameFileTask, LoqVar::TASK_ID.Get());
    return {};
}

std::string SlotText(SaveSlot slot) {
    return slot.chapter ? fmt::format("chapter {}", *slot.chapter) : std::string("the main save");
}

} // namespace

// ---- names

std::string SaveSlot::GameFileName() const {
    return chapter ? fmt::format("Sfable{}.es3", *chapter) : std::string(PersistenceManager::GAME_SAVE_KEY);
}

std::string SaveSlot::LoquentSaveId() const {
    return chapter ? fmt::format("Skatefable{}.Loquent", *chapter)
                   : std::string(PersistenceManager::LOQUENT_SAVE_KEY);
}

std::optional<int> ParseChapterNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
    return text[0] - '0';
}

std::filesystem::path PersistenceManager::AppDatapath() {
    return Files::PersistentDataPath() / "SAVES";
}

std::filesystem::path PersistenceManager::GameFilePath(SaveSlot slot) {
    return AppDatapath() / slot.GameFileName();
}

std::filesystem::path PersistenceManager::DialogueFilePath(SaveSlot slot) {
    return Files::PersistentDataPath() / ("loquent_" + slot.LoquentSaveId() + ".sav");
}

// ---- life cycle

PersistenceManager* PersistenceManager::I() {
    return TheApp().persistenceManager.Get();
}

void PersistenceManager::Awake() {
    Engine::Ref<PersistenceManager>& slot = TheApp().persistenceManager;
    if (PersistenceManager* first = slot.Get(); first && first != this) {
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    slot = this;
    Engine::GameObject::DontDestroyOnLoad(&gameObject());
    Setup();
}

void PersistenceManager::Start() {
    if (InProduction()) DoDebug = false;
    SavedAtTASK_ID = -1;
    Setup();
}

void PersistenceManager::Setup() {
    if (StandardSave()) Debug("Saving in AppDatapath", AppDatapath().string());
}

bool PersistenceManager::StandardSave() {
    return BW::Hooks().InEditor() || !PlatformDetector::IsSwitch(false);
}

void PersistenceManager::Debug(std::string_view sender, std::string_view message) const {
    if (DoDebug) Qologger::Log(std::string(sender), std::string(message));
}

// ---- saving

void PersistenceManager::SaveState(bool ignoreIfRecent) {
    const std::string phase = LoqVar::STORY_PHASE.Get();
    if (phase == "INTRO" || phase == "CRISIS") return;
    const float now = Engine::Time::time();
    if (lastSavedOn && now - *lastSavedOn < kFrequentSaveSeconds) {
        Qologger::LogWarning("WARNING", "frequent saves");
        if (ignoreIfRecent) {
            Qologger::LogWarning("WARNING", "not saving again");
            return;
        }
    }
    lastSavedOn = now;
    Setup();
    if (TransitionManager* transitions = TransitionManager::I()) transitions->ShowSavingIcon();
    Engine::StartRoutine(*this, SaveRoutine());
}

Engine::Routine PersistenceManager::SaveRoutine() {
    co_await Engine::WaitSeconds{kSaveDelaySeconds};
    DramaturgServices* director = DramaturgServices::I();
    if (!director || !director->CurrentQuestFacts()) {
        Debug("DoSaveState", "no story director or no current quest: nothing saved");
        co_return;
    }
    const std::string phase = LoqVar::STORY_PHASE.Get();
    if (latestPhaseSaved.empty() || latestPhaseSaved != phase) {
        const auto chapter = DramaturgTypes::ParseStoryPhase(phase);
        if (chapter && static_cast<int>(*chapter) < 10) {
            Debug("DoSaveState", "CHAPTER");
            // A chapter that fails is logged; the player hears of it only if the main save fails
            // too, since their game goes on from the main save.
            SaveTwoFiles(SaveSlot::Chapter(static_cast<int>(*chapter)));
            // The main save follows in this same routine, not in a delayed call: a scene change
            // kills every delayed call, and with it the main save, but not this routine.
            const Engine::Micros start = Engine::MainClock().TweenUnscaled();
            co_await Engine::WaitUntil{[start] {
                return Engine::MainClock().TweenUnscaled() - start >=
                       Engine::SecondsToMicros(kChapterToMainSeconds);
            }};
        }
    }
    if (!MainSave()) {
        // The game goes on; nothing may claim it was saved.
        if (TransitionManager* transitions = TransitionManager::I()) transitions->HideSavingIcon();
        TransitionManager::Notify(Translate("SAVE_FAILED"));
    }
}

bool PersistenceManager::MainSave() {
    Debug("DoSaveState", "MAIN");
    const std::string phase = LoqVar::STORY_PHASE.Get();
    const bool saved = SaveTwoFiles(SaveSlot::Main());
    lastSaveWorked = saved;
    if (saved) {
        latestPhaseSaved = phase;
        Debug("Saved in AppDatapath", AppDatapath().string());
    }
    return saved;
}

bool PersistenceManager::SaveTwoFiles(SaveSlot slot) {
    if (!StandardSave()) return false;
    DramaturgServices* director = DramaturgServices::I();
    if (!director) {
        Engine::Log::Error(fmt::format("Saving {}: no story director; nothing saved", SlotText(slot)));
        return false;
    }
    const auto source = TheApp().Services.DialogueSave;
    if (!source) {
        Engine::Log::Error(
            fmt::format("Saving {}: no dialogue save source is registered; nothing saved (a game "
                        "file is never written without its dialogue file)",
                        SlotText(slot)));
        return false;
    }
    if (!StoryOutcomeServices::I())
        Engine::Log::Warning(
            fmt::format("Saving {}: no coach score registered; it is saved empty", SlotText(slot)));
    try {
        const Files::Bytes dialogue = source->SaveBytes();
        Engine::SaveBatch batch = Store().Replace(slot.GameFileName());
        Write(batch, Capture(*director));
        const std::filesystem::path dialoguePath = DialogueFilePath(slot);
        const Files::FileWrite alongside[] = {{dialoguePath, dialogue}};
        batch.Commit(alongside);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(
            fmt::format("Saving {} failed: {}; the previous save is still whole", SlotText(slot), e.what()));
        return false;
    }
}

// ---- restoring

RestoreResult PersistenceManager::RestoreState() {
    return RestoreState(SaveSlot::Main());
}

RestoreResult PersistenceManager::RestoreState(SaveSlot slot) {
    Setup();
    Debug("PersistenceManager", "RestoreState");
    using Outcome = RestoreResult::Outcome;
    auto fail = [&](Outcome outcome, std::string why, const std::filesystem::path& aside = {}) {
        RestoreResult result{outcome, fmt::format("Restoring {}: {}", SlotText(slot), why)};
        Engine::Log::Error(result.error);
        // Kept for a look, never offered again: the title offers a new game instead.
        if (outcome == Outcome::Unusable) SetPairAside(slot, why, aside);
        return result;
    };

    if (!StandardSave()) return fail(Outcome::Refused, "this build keeps no saves on this platform");
    DramaturgServices* director = DramaturgServices::I();
    if (!director) return fail(Outcome::Refused, "no story director to take the save");
    const auto source = TheApp().Services.DialogueSave;
    if (!source) return fail(Outcome::Refused, "no dialogue save source is registered");

    // 1. Read and check both files; nothing is touched yet.
    PairRead pair = ReadPair(slot, director);
    if (pair.outcome != Outcome::Restored) return fail(pair.outcome, pair.why, pair.gameAside);
    const GameState& saved = pair.saved;

    // 2. What to put back if applying fails half way.
    GameState before;
    Files::Bytes dialogueBefore;
    try {
        before = Capture(*director);
        dialogueBefore = source->SaveBytes();
    } catch (const std::exception& e) {
        return fail(Outcome::Refused,
                    std::string("the current state cannot be kept for a roll-back: ") + e.what());
    }

    // 3. Apply.
    const DialogueSaveSource::Restored restored = source->RestoreFromBytes(pair.dialogue);
    if (!restored.ok)
        return fail(restored.malformed ? Outcome::Unusable : Outcome::Refused,
                    "the dialogue file was not taken: " + restored.error);
    if (std::string why = StateProblem(pair.taskId); !why.empty()) {
        if (const auto undo = source->RestoreFromBytes(dialogueBefore); !undo.ok)
            why += "; the story variables could not be put back: " + undo.error;
        return fail(Outcome::Unusable, why);
    }
    try {
        Apply(saved, *director);
    } catch (const std::exception& e) {
        std::string why = std::string("applying the records failed: ") + e.what();
        std::vector<std::string> errors;
        Apply(before, *director, &errors);
        bool back = errors.empty();
        for (const std::string& again : errors)
            why += "; putting the game back failed too: " + again;
        if (const auto undo = source->RestoreFromBytes(dialogueBefore); !undo.ok) {
            back = false;
            why += "; the story variables could not be put back: " + undo.error;
        }
        if (back) why += "; the game is as it was before";
        return fail(Outcome::RolledBack, why);
    }

    latestPhaseSaved = LoqVar::STORY_PHASE.Get();
    lastSaveWorked = true;
    director->RestoringPersistence = true;
    SavedAtPhase = latestPhaseSaved;
    SavedAtPriority = saved.priority;
    SavedAtTASK_ID = saved.taskId;
    Debug("STORY_PHASE", SavedAtPhase);
    Debug("LATEST_PRIORITY_RUN", fmt::format("{}", SavedAtPriority));
    Debug("LATEST_TASK_ID", fmt::format("{}", SavedAtTASK_ID));
    Debug("Loaded from AppDatapath", AppDatapath().string());
    return {Outcome::Restored, {}};
}

bool PersistenceManager::Continue() {
    Setup();
    if (!RestoreState(SaveSlot::Main()).ok()) return false;
    TransitionConfig::ChangeScene("World");
    return true;
}

bool PersistenceManager::PairExists(SaveSlot slot, bool needContinueKey) {
    if (!StandardSave()) return false;
    const Engine::SaveReader reader = Store().Read(slot.GameFileName());
    if (!reader.FileExists() || (needContinueKey && !reader.KeyExists(kContinueKey))) return false;
    const std::filesystem::path dialogue = DialogueFilePath(slot);
    if (Files::Status s = Files::RecoverInterruptedWrites(dialogue.parent_path()); !s)
        Engine::Log::Error(s.error);
    return Files::Exists(dialogue);
}

bool PersistenceManager::ContinueEnabled() {
    return PairExists(SaveSlot::Main(), true);
}

void PersistenceManager::SetPairAside(SaveSlot slot, const std::string& why,
                                      const std::filesystem::path& alreadyAside) {
    DamagedSave damaged{SlotText(slot), why, {}};
    if (!alreadyAside.empty()) damaged.keptAs.push_back(alreadyAside);
    for (const std::filesystem::path& file : {GameFilePath(slot), DialogueFilePath(slot)})
        if (auto aside = SetAside(file)) damaged.keptAs.push_back(*aside);
    if (!damaged.keptAs.empty()) damaged_.push_back(std::move(damaged));
}

namespace {
// Why the dialogue file would not restore ("" when it would), the game's state left as it is.
std::string CheckDialogue(DialogueSaveSource& source, Files::ByteView bytes,
                          std::optional<int> gameFileTask) {
    Files::Bytes before;
    try {
        before = source.SaveBytes();
    } catch (const std::exception&) {
        return {}; // nothing to compare against now: the restore itself will tell
    }
    const DialogueSaveSource::Restored taken = source.RestoreFromBytes(bytes);
    if (!taken.ok) return taken.malformed ? "the dialogue file was not taken: " + taken.error : std::string();
    std::string why = StateProblem(gameFileTask);
    if (const auto undo = source.RestoreFromBytes(before); !undo.ok)
        Engine::Log::Error("Checking the saves: the story variables could not be put back: " + undo.error);
    return why;
}
} // namespace

void PersistenceManager::CheckSaves() {
    if (!StandardSave()) return;
    Setup();
    DramaturgServices* director = DramaturgServices::I();
    const auto source = TheApp().Services.DialogueSave;
    std::vector<SaveSlot> slots{SaveSlot::Main()};
    for (int chapter = 0; chapter <= 9; ++chapter)
        slots.push_back(SaveSlot::Chapter(chapter));
    for (const SaveSlot slot : slots) {
        PairRead pair = ReadPair(slot, director);
        if (pair.outcome == RestoreResult::Outcome::NoSave) continue;
        std::string why = pair.why;
        if (pair.outcome == RestoreResult::Outcome::Restored) {
            if (!source) continue;
            why = CheckDialogue(*source, pair.dialogue, pair.taskId);
            if (why.empty()) continue;
        }
        Engine::Log::Error(fmt::format("Checking {}: {}; it is no longer offered", SlotText(slot), why));
        SetPairAside(slot, why, pair.gameAside);
    }
}

std::vector<DamagedSave> PersistenceManager::TakeDamagedSaves() {
    return std::exchange(damaged_, {});
}

bool PersistenceManager::ChapterExists(std::string_view number) {
    Setup();
    const auto chapter = ParseChapterNumber(number);
    return chapter && PairExists(SaveSlot::Chapter(*chapter), false);
}

bool PersistenceManager::ContinueAtChapter(std::string_view number) {
    const auto chapter = ParseChapterNumber(number);
    if (!chapter) {
        Engine::Log::Error(
            fmt::format("ContinueAtChapter: \"{}\" is no chapter number (0 to 9); nothing done", number));
        return false;
    }
    // Restored first: the later chapters are deleted only once there is a game to go on with.
    if (!RestoreState(SaveSlot::Chapter(*chapter)).ok()) return false;
    for (int later = *chapter + 1; later <= 8; ++later)
        DeletePair(SaveSlot::Chapter(later));
    SavedAtPriority = kChapterRestartPriority;
    TransitionConfig::ChangeScene("World");
    return true;
}

// ---- clearing

void PersistenceManager::DeletePair(SaveSlot slot) {
    // The game file first: without it the pair counts as gone, whatever happens next.
    if (Files::Status s = Files::DeleteFile(GameFilePath(slot)); !s) Engine::Log::Error(s.error);
    if (Files::Status s = Files::DeleteFile(DialogueFilePath(slot)); !s) Engine::Log::Error(s.error);
}

void PersistenceManager::ClearPersistence() {
    lastSaveWorked.reset(); // a new game has not been saved yet
    if (!StandardSave()) return;
    DeletePair(SaveSlot::Main());
    for (int chapter = 1; chapter <= 9; ++chapter)
        DeletePair(SaveSlot::Chapter(chapter));
}

void PersistenceManager::ClearContinue() {
    if (!StandardSave()) return;
    if (Files::Status s = Files::DeleteFile(GameFilePath(SaveSlot::Main())); !s) Engine::Log::Error(s.error);
}

// ---- settings

void PersistenceManager::PersistSettings() {
    Debug("PersistenceManager", "PersistSettings");
    if (!StandardSave()) return;
    const SettingsConfig::Values& s = SettingsConfig::Statics();
    try {
        Engine::SaveBatch batch = Store().Replace(SETTINGS_SAVE_KEY);
        // A language given on the command line is for this run: the file keeps the player's own.
        const auto& kept = TheApp().languageKeptOnFile;
        const std::string language = kept ? *kept : CurrentLanguageCode();
        if (!language.empty()) batch.Put("LANG", language);
        batch.Put("UseSlowTexts", s.UseSlowTexts)
            .Put("DoNotShowJamFeedback", s.DoNotShowJamFeedback)
            .Put("MusicOff", s.MusicOff)
            .Put("ScaledForMobile", s.ScaledForMobile)
            .Put("MatchDifficulty", static_cast<int>(s.CurrentMatchDifficulty))
            .Put("RenderQuality", s.RenderQuality)
            .Put("AudioVolume", s.AudioVolume);
        batch.Commit();
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Saving the settings failed: {}", e.what()));
        // Told once a run: every close of the settings screen would fail the same way.
        if (!toldSettingsFailure_) {
            toldSettingsFailure_ = true;
            TransitionManager::Notify(Translate("SETTINGS_SAVE_FAILED"));
        }
    }
}

Engine::SaveReader PersistenceManager::ReadSettings() {
    Engine::SaveReader r = Store().Read(SETTINGS_SAVE_KEY);
    std::filesystem::path aside = r.KeptAside();
    // One the store could not even read (a folder in its place, no read permission) is left where
    // it is: it would be neither read nor replaced, so it goes aside here.
    if (aside.empty() && !r.Problem().empty())
        aside = SetAside(AppDatapath() / SETTINGS_SAVE_KEY).value_or(std::filesystem::path());
    if (!aside.empty()) damaged_.push_back({"the settings", r.Problem(), {aside}, true});
    return r;
}

namespace {
// A step 0..2 from the file; another value keeps the current one.
void ReadStep(const Engine::SaveReader& r, std::string_view key, int& value) {
    if (!r.KeyExists(key)) return;
    const int stored = r.Load<int>(key, value);
    if (stored < 0 || stored > 2) {
        Engine::Log::Warning(
            fmt::format("Settings: \"{}\" holds {}, not 0 to 2; kept {}", key, stored, value));
        return;
    }
    value = stored;
}
} // namespace

void PersistenceManager::ReloadSettings() {
    Debug("PersistenceManager", "ReloadSettings");
    RecoverLanguage();
    SettingsConfig::Values& s = SettingsConfig::Statics();
    if (StandardSave()) {
        const Engine::SaveReader r = ReadSettings();
        s.UseSlowTexts = r.Load<bool>("UseSlowTexts", s.UseSlowTexts);
        s.DoNotShowJamFeedback = r.Load<bool>("DoNotShowJamFeedback", s.DoNotShowJamFeedback);
        s.MusicOff = r.Load<bool>("MusicOff", s.MusicOff);
        int difficulty = static_cast<int>(s.CurrentMatchDifficulty);
        ReadStep(r, "MatchDifficulty", difficulty);
        s.CurrentMatchDifficulty = static_cast<SettingsConfig::MatchDifficulty>(difficulty);
        ReadStep(r, "RenderQuality", s.RenderQuality);
        ReadStep(r, "AudioVolume", s.AudioVolume);
        if (PlatformDetector::IsSwitch(false) || PlatformDetector::IsMobile(false))
            s.ScaledForMobile = r.Load<bool>("ScaledForMobile", s.ScaledForMobile);
    }
    // Applied whether or not the file held them.
    SettingsConfig::UpdateMusicOff();
    SettingsConfig::UpdateCurrentMatchDifficulty(false);
    SettingsConfig::UpdateRenderQuality(false);
    SettingsConfig::UpdateVolume(false);
    // The stored text speed would otherwise read "on" while the typewriter ran at normal speed.
    SettingsConfig::UpdateTextSpeeds();
}

namespace {
bool HideLanguageButton() {
    const SFManager* root = SFManager::I();
    return root && root->HideLanguageButton;
}
} // namespace

void PersistenceManager::RecoverLanguage() {
    if (HideLanguageButton()) {
        SetLanguageByOsPref();
        return;
    }
    const Engine::Platform::SystemLanguage chosen = Engine::Platform::LanguageOverride();
    if (chosen != Engine::Platform::SystemLanguage::Unknown && !TheApp().playerChoseLanguage) {
        // The command line's language wins for this run, until the player picks one; the file
        // keeps the language it holds for the next run.
        std::string onFile;
        if (StandardSave()) {
            const Engine::SaveReader r = ReadSettings();
            onFile = r.Load<std::string>("LANG", "");
        }
        TheApp().languageKeptOnFile = onFile;
        for (const char* code : {"EN", "IT", "FR", "DE", "ES", "PT", "CH", "JP"})
            if (Engine::Platform::LanguageFromGameCode(code) == chosen) SwitchToLanguageCode(code);
        return;
    }
    if (!StandardSave()) return;
    const Engine::SaveReader r = ReadSettings();
    if (r.KeyExists("LANG")) {
        const std::string code = r.Load<std::string>("LANG", CurrentLanguageCode());
        SwitchToLanguageCode(code);
    } else {
        SetLanguageByOsPref();
    }
}

void PersistenceManager::SetLanguageByOsPref() {
    std::string code;
    if (HideLanguageButton()) {
        code = "EN";
    } else {
        using L = Engine::Platform::SystemLanguage;
        switch (Engine::Platform::GetSystemLanguage()) {
        case L::Chinese:
            code = "CH";
            break;
        case L::French:
            code = "FR";
            break;
        case L::German:
            code = "DE";
            break;
        case L::Italian:
            code = "IT";
            break;
        case L::Japanese:
            code = "JP";
            break;
        case L::Portuguese:
            code = "PT";
            break;
        case L::Spanish:
            code = "ES";
            break;
        default:
            return; // any other language: nothing changes
        }
    }
    SwitchToLanguageCode(code);
}

} // namespace SF
