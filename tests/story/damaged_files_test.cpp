// Save, settings and dialogue files damaged the way a disk or a hand edit damages them, in a save
// folder the game itself wrote: the title tells the player, the damaged file is kept aside and the
// game goes on (a new game or another save still plays and saves).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/save/PersistenceManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoqVar.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/render/Text.h"
#include "story/Story.h"
#include "support/BundledGame.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Language = Engine::Platform::SystemLanguage;

// Runs the real game on a headless loop inside the test process, breaks one file on disk, starts
// the program again and reads what its title screen says. UseRealSave plays one new game to obtain
// genuine files, keeps them as a template and copies them into the save folder before a case. The
// case then applies a Damage or a JSON edit, calls OpenTitle for the notice and GoesOnAndSaves to
// prove that play goes on, and ends its loop. The damage must come after UseRealSave, which
// replaces the folder, and before OpenTitle, which reads it. Tables of files and damages are
// multiplied into rows, so a new entry reaches the tests that loop over them.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// An existing file is truncated first, so shorter contents leave no tail of the old ones behind.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
// The target is removed before the copy, so nothing a former case left there, such as a kept-aside
// file, survives into the next one. A failed removal is ignored through the error code, while a
// failed creation or copy throws.
void CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// Holds the program under test and its save folder. One test starts many programs in one process,
// which is why the loop is optional and every start resets the engine and the game's own globals.
class DamagedFilesTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game.Use();
        saves = Engine::Files::PersistentDataPath();
    }
    // The language override outlives a test, so it goes back to Unknown here. The scratch data
    // folder is removed by the same name that ScratchData builds; the two expressions have to stay
    // alike, and a test that never made the folder loses nothing.
    void TearDown() override {
        Engine::Platform::SetLanguageOverride(Language::Unknown);
        game.UnloadDialogue();
        EngineTest::TearDown();
        game.Release();
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("skatefable-damaged-data-" + std::to_string(::getpid())),
                       ec);
    }

    // A fresh program on the same folders.
    void StartProgram() {
        // Dialogue, engine and app state of the previous program go first, then the story's hooks
        // and the scenes are registered again, and the Intro is loaded last, once there is a loop
        // to run it. The save folder is left alone, which makes this a restart and not a new
        // installation.
        game.UnloadDialogue();
        Engine::ResetEngine();
        SF::ResetAppLifetime();
        SF::UseStory();
        SF::RegisterGameScenes();
        run.emplace(backend);
        Engine::Scenes::LoadScene("Intro");
    }
    // The condition is tested before each frame and once more at the end, so one that already
    // holds runs no frame and one met by the last frame still counts. It is called repeatedly and
    // must not change anything. Running out of frames returns false without failing the test; the
    // caller decides.
    bool RunUntil(const std::function<bool()>& reached, int frames = 3000) {
        for (int i = 0; i < frames && !reached(); ++i)
            run->RunFrame();
        return reached();
    }
    void RunFor(double seconds) {
        // The step is in microseconds and the half rounds to the nearest whole frame: with a step
        // of 20000, 2.5 seconds give 2500000 / 20000 + 0.5, cut to 125 frames.
        const auto frames = static_cast<int>(seconds * 1e6 / static_cast<double>(backend.Step()) + 0.5);
        for (int i = 0; i < frames; ++i)
            run->RunFrame();
    }
    // Only queues the click in the input script. The caller has to run frames afterwards for the
    // game to receive it.
    void Click(const char* name) {
        Engine::ScriptEvent click;
        click.at = Engine::ScriptTime::Frame(0);
        click.op = Engine::ScriptOp::ClickOn;
        click.object = name;
        backend.Script().Add(click);
    }
    // An object that does not exist counts as inactive, and so does one whose parent is switched
    // off.
    static bool Active(const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        return o && o->activeInHierarchy();
    }
    // World text and UI text are both tried, because a caller knows an object's name but not its
    // kind. The bracketed answers keep a missing object or component apart from a text that is
    // really empty.
    static std::string TextOf(const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        if (!o) return "(none)";
        if (auto* t = o->GetComponent<Engine::WorldText>()) return t->text();
        if (auto* t = o->GetComponent<Engine::UIText>()) return t->text();
        return "(no text)";
    }

    // The title of a new program, past its content warning; what its notice says ("" for none),
    // the notice closed.
    std::string OpenTitle() {
        StartProgram();
        // The warning does not have to appear: a program may reach the play button directly, so
        // either control ends the wait and the click below is made only when the warning is there.
        EXPECT_TRUE(RunUntil([] {
            return SF::AutoPlayer::Clickable("ContentWarningGoOn") || SF::AutoPlayer::Clickable("PlayButton");
        }));
        if (SF::AutoPlayer::Clickable("ContentWarningGoOn")) Click("ContentWarningGoOn");
        // A notice may cover the play button, so waiting for that button alone could run out of
        // frames in the very cases this helper is for.
        EXPECT_TRUE(RunUntil([] {
            return SF::AutoPlayer::Clickable("PlayButton") || SF::AutoPlayer::Clickable("SaveNoticeOk");
        }));
        // The play button can become clickable before the notice opens. Without this second of
        // frames a late notice would be taken for none, and the empty string would be returned.
        RunFor(1);
        if (!Active("SaveNoticePanel")) return "";
        // Title and text are joined by one line break; the language test compares against this
        // exact form. They are read before the click, while the panel is still active.
        const std::string told = TextOf("SaveNoticeTitle") + "\n" + TextOf("SaveNoticeText");
        EXPECT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("SaveNoticeOk"); }));
        Click("SaveNoticeOk");
        // Waits for the panel to be gone, so that the player who takes over from here meets the
        // bare title.
        EXPECT_TRUE(RunUntil([] { return !Active("SaveNoticePanel"); }));
        return told;
    }

    // From the title the built-in player goes on (continuing the save it finds, or a new game)
    // until the game has saved.
    ::testing::AssertionResult GoesOnAndSaves() {
        // The player feeds its input through the same script that Click uses, and its log lines
        // are thrown away. It lives only for this call, so each call starts with an empty list of
        // steps.
        SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
        // Steps are matched by their whole text, so the strings below have to equal the ones the
        // player reports.
        auto done = [&](const char* step) {
            for (const std::string& s : player.StepsDone())
                if (s == step) return true;
            return false;
        };
        // Stops at the first of three outcomes: a save, a continued save, or a player that has
        // finished. The result is not looked at, since the steps are checked again below and give
        // a better message than a timeout.
        RunUntil([&] { return done("the game saved") || done("continued the save") || player.Finished(); },
                 12000);
        if (done("continued the save")) {
            // The continued game saves again on its next autosave; one is asked for here.
            player.Hold(true);
            // Continuing proves only that the old save loads. With the player held, the game runs
            // on, is asked for a save and gets time after the request, so that this path too ends
            // with files written by the restarted program.
            RunFor(2.5);
            SF::PersistenceManager::I()->SaveState(false);
            RunFor(1.5);
        }
        // The path of a new game has not held the player yet, and further input could carry the
        // game past the state just saved.
        player.Hold(true);
        if (!done("the game saved") && !done("continued the save"))
            return ::testing::AssertionFailure() << "the game did not go on: " << player.Failure();
        // A reported step is not enough: the save service itself must offer the save for
        // continuing.
        if (!SF::PersistenceManager::I()->ContinueEnabled())
            return ::testing::AssertionFailure() << "nothing was saved";
        return ::testing::AssertionSuccess();
    }

    // The folder of a real run: a new game played to the house, saved (main pair and chapter 1),
    // the settings written. Made once, copied for every case.
    void UseRealSave() {
        // Removed when the test program ends.
        static const struct Made {
            // The process id keeps test programs that run side by side from sharing a template.
            // The object is a local static, so it is made on the first call and its destructor
            // runs at program exit.
            fs::path path =
                fs::temp_directory_path() / ("skatefable-damaged-template-" + std::to_string(::getpid()));
            ~Made() {
                std::error_code ec;
                fs::remove_all(path, ec);
            }
        } template_;
        const fs::path& made = template_.path;
        // The main game file marks a finished template. It reaches this folder only through the
        // copy below, after the checks, so a first run that failed is tried again by the next
        // case.
        if (!fs::exists(made / "SAVES" / "Sfable.es3")) {
            OpenTitle();
            ASSERT_TRUE(GoesOnAndSaves());
            // Written on request, so that the template holds a settings file whether or not the
            // play itself stored one.
            SF::PersistenceManager::I()->PersistSettings();
            // The cases damage these files by name. If one were absent, a case would damage
            // nothing real, so the template is refused here.
            ASSERT_TRUE(fs::exists(saves / "SAVES" / "Sfable1.es3"));
            ASSERT_TRUE(fs::exists(saves / "SAVES" / "SfableSettings.es3"));
            // The program is ended before its folder is copied, so no later frame can write to the
            // files while the copy is made.
            run.reset();
            game.UnloadDialogue();
            Engine::ResetEngine();
            CopyFolder(saves, made);
        }
        // Runs on the first call too, so every case starts from the same copy. Since the old
        // folder is deleted first, the number in a kept-aside name starts again at 1, which the
        // tests count on when they look for ".corrupt-1".
        CopyFolder(made, saves);
    }

    Testing::BundledGame game;
    fs::path saves;
    // Empty between cases. Resetting it ends the running program; StartProgram fills it again.
    std::optional<Engine::Loop> run;
};

// ---- the files of a save folder

struct SavedFile {
    const char* name;
    const char* path; // under the persistent folder
    bool gameFile;    // the save service's layout {"format", "keys"}
};
// The first two files make up the main save and the next two the save of chapter 1; the settings
// stand alone. The halves of a pair lie in different folders, the game file under SAVES and the
// dialogue file directly in the save folder.
const SavedFile kMainGame{"main game file", "SAVES/Sfable.es3", true};
const SavedFile kMainDialogue{"main dialogue file", "loquent_Skatefable.Loquent.sav", false};
const SavedFile kChapterGame{"chapter game file", "SAVES/Sfable1.es3", true};
const SavedFile kChapterDialogue{"chapter dialogue file", "loquent_Skatefable1.Loquent.sav", false};
const SavedFile kSettings{"settings", "SAVES/SfableSettings.es3", true};

// One way to spoil a file: apply gets the full path and changes what is on disk, and the name goes
// into the failure trace.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

std::string Flip(std::string bytes, std::size_t every) {
    // Starts half a stride in, so with 97 the bytes at 48, 145 and 242 change, and so on. The mask
    // is not zero, so a touched byte always differs: an opening brace, 0x7b, becomes 0x21, an
    // exclamation mark. Contents of 48 bytes or fewer would stay as they are.
    for (std::size_t i = every / 2; i < bytes.size(); i += every)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    return bytes;
}

// These work on bytes without knowing the layout, so they fit game, dialogue and settings files
// alike. Damage that needs to know the JSON inside belongs in one of the two shape lists below.
const std::vector<Damage> kByteDamages = {
    {"empty", [](const fs::path& p) { WriteAll(p, ""); }},
    {"cut after one byte", [](const fs::path& p) { WriteAll(p, ReadAll(p).substr(0, 1)); }},
    {"cut in half",
     [](const fs::path& p) {
         const std::string b = ReadAll(p);
         WriteAll(p, b.substr(0, b.size() / 2));
     }},
    {"last byte missing",
     [](const fs::path& p) {
         std::string b = ReadAll(p);
         // White space after the last brace is not part of the JSON value, and losing it would
         // leave a valid file. It is stripped first, so the byte dropped next is one the parser
         // needs.
         while (!b.empty() && (b.back() == '\n' || b.back() == ' '))
             b.pop_back();
         b.pop_back();
         WriteAll(p, b);
     }},
    {"bytes flipped", [](const fs::path& p) { WriteAll(p, Flip(ReadAll(p), 97)); }},
    {"garbage appended", [](const fs::path& p) { WriteAll(p, ReadAll(p) + "\x01\xff}{garbage"); }},
    {"not UTF-8 inside a string",
     [](const fs::path& p) {
         std::string b = ReadAll(p);
         // Looks for the end of a key followed by a string value. In {"a":"b"} the match is at 3
         // and the insertion at 6, just inside the value's opening quote. The byte 0xc3 announces
         // a second byte of a UTF-8 pair, which 0x28 cannot be. Without such a string, a quoted
         // one is put in the middle of the file.
         const auto quote = b.find("\":\"");
         if (quote != std::string::npos)
             b.insert(quote + 3, "\xc3\x28");
         else
             b.insert(b.size() / 2, "\"\xc3\x28\"");
         WriteAll(p, b);
     }},
    {"a folder in its place",
     [](const fs::path& p) {
         fs::remove(p);
         // The subfolder makes the folder non-empty, so a plain remove of the path cannot get rid
         // of it, and it later shows that the folder was kept whole.
         fs::create_directories(p / "inside");
     }},
};

// For a game file: its keys rewritten.
Damage KeysEdit(const char* name, std::function<void(nlohmann::json&)> edit) {
    // Parses, edits and writes back, so the result is still well-formed JSON and only its shape is
    // wrong. The edit is captured by value because the returned Damage outlives this call. The
    // dialogue shapes use it as well.
    return {name, [edit](const fs::path& p) {
                nlohmann::json j = nlohmann::json::parse(ReadAll(p));
                edit(j);
                WriteAll(p, j.dump());
            }};
}

// The indexing operator adds a key that is absent, so an edit that assigns also works on a file
// lacking that key, such as the settings; an edit that erases would then change nothing.
const std::vector<Damage> kGameFileShapes = {
    {"a number past any double",
     [](const fs::path& p) {
         std::string b = ReadAll(p);
         // This case edits the text, because 1e999 does not fit a double and the JSON library
         // would refuse to parse it. The match is 8 characters long, which puts the insertion
         // right behind the brace. The new entry ends in a comma, so at least one key has to
         // follow it.
         const auto keys = b.find("\"keys\":{");
         ASSERT_NE(keys, std::string::npos);
         b.insert(keys + 8, "\"HUGE\":{\"type\":\"int\",\"value\":1e999},");
         WriteAll(p, b);
     }},
    KeysEdit("a number where the keys are", [](nlohmann::json& j) { j["keys"] = 5; }),
    KeysEdit("a number where a record is",
             [](nlohmann::json& j) { j["keys"]["NewsManagerNews"]["value"] = 5; }),
    KeysEdit("the task id missing", [](nlohmann::json& j) { j["keys"].erase("LATEST_TASK_ID"); }),
    KeysEdit("a key's type changed",
             [](nlohmann::json& j) { j["keys"]["LATEST_TASK_ID"]["type"] = "string"; }),
    KeysEdit("a format from the future", [](nlohmann::json& j) { j["format"] = 99; }),
    KeysEdit("a top-level array", [](nlohmann::json& j) { j = nlohmann::json::array({j}); }),
};

// In globalVars the lists ids and indexInTypeList run side by side: the number at a variable's
// position says where its value lies in the list for its type. The edits break the container, one
// of the lists, or the reach of the first index at either end.
const std::vector<Damage> kDialogueFileShapes = {
    KeysEdit("an array where the variables are",
             [](nlohmann::json& j) { j["globalVars"] = nlohmann::json::array(); }),
    KeysEdit("the variable ids missing", [](nlohmann::json& j) { j["globalVars"].erase("ids"); }),
    KeysEdit("a value index out of its list",
             [](nlohmann::json& j) { j["globalVars"]["indexInTypeList"][0] = 100000; }),
    KeysEdit("a negative value index", [](nlohmann::json& j) { j["globalVars"]["indexInTypeList"][0] = -1; }),
};

// The story phase as saved, replaced: a phase the story does not have.
void EditVar(nlohmann::json& j, const std::string& id, const nlohmann::json& value) {
    nlohmann::json& vars = j["globalVars"];
    for (std::size_t i = 0; i < vars["ids"].size(); ++i) {
        if (vars["ids"][i] != id) continue;
        // The position in ids gives the position in the list of the value's type. If TASK_ID stood
        // at 4 and indexInTypeList[4] were 2, writing 5 would change intVals[2].
        const int at = vars["indexInTypeList"][i].get<int>();
        // The list is chosen by the new value, so it has to be of the variable's own type, or
        // another variable would be overwritten. Whatever is neither text nor boolean goes to the
        // integers.
        const std::string list = value.is_string()    ? "stringVals"
                                 : value.is_boolean() ? "boolVals"
                                                      : "intVals";
        vars[list][static_cast<std::size_t>(at)] = value;
        return;
    }
    // A variable that is not found fails the test; otherwise the file would stay intact and the
    // case would test nothing.
    FAIL() << id << " is not in the dialogue file";
}

struct Expect {
    bool told = true;      // the title tells the player
    bool keptAside = true; // the damaged file lies beside under another name
};

// ---- damaged saves

TEST_F(DamagedFilesTest, EachDamagedSaveFileIsToldKeptAsideAndTheGameGoesOn) {
    struct Row {
        SavedFile file;
        Damage damage;
    };
    std::vector<Row> rows;
    // Five files times eight byte damages give 40 rows. The shapes add 20 for the game files and
    // settings and 8 for the dialogue files, 68 program starts in all.
    for (const SavedFile& f : {kMainGame, kMainDialogue, kChapterGame, kChapterDialogue, kSettings})
        for (const Damage& d : kByteDamages)
            rows.push_back({f, d});
    // Three files times seven shapes, less the settings without a task id, which is no damage to
    // them. The two paths are compared as pointers, which works because a copied SavedFile keeps
    // the pointer of its constant.
    for (const SavedFile& f : {kMainGame, kChapterGame, kSettings})
        for (const Damage& d : kGameFileShapes)
            if (!(f.path == kSettings.path && std::string(d.name) == "the task id missing"))
                rows.push_back({f, d});
    for (const SavedFile& f : {kMainDialogue, kChapterDialogue})
        for (const Damage& d : kDialogueFileShapes)
            rows.push_back({f, d});

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file.name) + ": " + row.damage.name);
        UseRealSave();
        const fs::path file = saves / row.file.path;
        row.damage.apply(file);
        const bool folder = fs::is_directory(file);
        // Taken before the program starts, since afterwards the file may have been moved or
        // written anew. A folder has no bytes and is checked by its contents instead.
        const std::string damaged = folder ? "" : ReadAll(file);

        const std::string told = OpenTitle();
        EXPECT_NE(told, "") << "the player is not told";
        // Kept aside whole, under a name the notice shows.
        std::optional<fs::path> aside;
        // Either ending counts as kept aside. The operator appends to the file name, so Sfable.es3
        // becomes Sfable.es3.corrupt-1 in the same folder.
        for (const char* kind : {".corrupt-1", ".newer-1"})
            if (fs::exists(fs::path(file) += kind)) aside = fs::path(file) += kind;
        ASSERT_TRUE(aside) << "not kept aside";
        EXPECT_NE(told.find(aside->filename().string()), std::string::npos) << told;
        if (!folder) {
            // Compared inside EXPECT_TRUE, so that a failure prints the short message and not two
            // whole files.
            EXPECT_TRUE(ReadAll(*aside) == damaged) << "the bytes changed";
        }

        ASSERT_TRUE(GoesOnAndSaves());
        // Playing on covers the saves; this call makes sure the settings path is written as well,
        // so the check below means something for the settings rows.
        SF::PersistenceManager::I()->PersistSettings();
        // The next save did not write over the copy.
        if (!folder) {
            EXPECT_TRUE(ReadAll(*aside) == damaged) << "the bytes changed";
        } else {
            EXPECT_TRUE(fs::is_directory(*aside / "inside"));
        }
        // Ends this program before the next row replaces the folder beneath it.
        run.reset();
    }
}

// A file the player may not read (root reads everything, so the title runs as a user without
// that right): told and kept aside like a damaged one.
TEST_F(DamagedFilesTest, AFileThatMayNotBeReadIsToldAndKeptAside) {
    for (const SavedFile& f : {kMainGame, kMainDialogue, kChapterGame, kSettings}) {
        SCOPED_TRACE(f.name);
        UseRealSave();
        const fs::path file = saves / f.path;
        // Read while the permissions still allow it, because after the change the test itself may
        // be refused.
        const std::string bytes = ReadAll(file);
        // Moving a file aside needs write permission on its folder, not on the file. The folders
        // are opened to everyone so that the user the title runs as can still rename.
        for (const fs::path& folder : {saves, saves / "SAVES"})
            fs::permissions(folder, fs::perms::all);
        fs::permissions(file, fs::perms::none);
        std::string told;
        {
            struct AsPlayer {
                // Only the effective user changes, so the process may become root again
                // afterwards. Without root the first test fails, no change is tried, and the
                // missing permission already applies; dropped records whether there is anything to
                // undo.
                bool dropped = ::geteuid() == 0 && ::seteuid(65534) == 0;
                ~AsPlayer() {
                    if (dropped) (void)::seteuid(0);
                }
            } asPlayer;
            told = OpenTitle();
        }
        const fs::path aside = fs::path(file) += ".corrupt-1";
        EXPECT_NE(told.find(aside.filename().string()), std::string::npos) << told;
        ASSERT_TRUE(fs::exists(aside));
        // Renaming keeps the permissions, so the copy is still unreadable and gets read permission
        // for its owner before the comparison.
        fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_TRUE(ReadAll(aside) == bytes) << "the bytes changed";
        ASSERT_TRUE(GoesOnAndSaves());
        run.reset();
    }
}

// The notice speaks the player's language, and settings that could not be read say so, not that
// a save is gone; they are written anew beside the kept copy.
TEST_F(DamagedFilesTest, TheNoticeSpeaksThePlayersLanguage) {
    const struct {
        SavedFile file;
        Language language;
        const char* title;
        const char* text;
    } rows[] = {
        {kSettings, Language::English, "Your settings could not be read",
         "The game uses its usual settings and saves them anew."},
        {kSettings, Language::Italian, "Non è stato possibile leggere le impostazioni",
         "Il gioco usa le impostazioni di base e le salva di nuovo."},
        {kSettings, Language::French, "Tes paramètres n'ont pas pu être lus",
         "Le jeu reprend ses paramètres habituels et les enregistre à nouveau."},
        {kMainGame, Language::Italian, "Un salvataggio non si può leggere", "Non viene più proposto."},
        {kChapterDialogue, Language::French, "Une sauvegarde est illisible", "Elle n'est plus proposée."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file.name) + " " + row.title);
        UseRealSave();
        const fs::path file = saves / row.file.path;
        // Twenty bytes cannot hold a complete file of either layout, so the parse fails in the
        // same way whatever the language.
        const std::string damaged = ReadAll(file).substr(0, 20);
        WriteAll(file, damaged);
        // Set before OpenTitle, because the new program builds its texts from it. It stays in
        // force until the next row or TearDown.
        Engine::Platform::SetLanguageOverride(row.language);
        const std::string told = OpenTitle();
        // Only the beginning is compared, in the joined form OpenTitle returns, as the notice may
        // go on after the sentence.
        EXPECT_TRUE(told.starts_with(std::string(row.title) + "\n" + row.text)) << told;
        if (row.file.path == std::string(kSettings.path)) {
            SF::PersistenceManager::I()->PersistSettings();
            // The file was cut short, so parsing again proves that a whole new one now stands in
            // its place.
            EXPECT_NO_THROW(nlohmann::json::parse(ReadAll(file)));
            EXPECT_TRUE(ReadAll(fs::path(file) += ".corrupt-1") == damaged) << "the kept copy changed";
        }
        run.reset();
    }
}

// Values inside well-formed files: what the story cannot take is refused like a damaged file;
// a hand edit within range simply loads.
TEST_F(DamagedFilesTest, SavedValuesAreCheckedAndAHandEditWithinRangeLoads) {
    struct Row {
        const char* name;
        SavedFile file;
        std::function<void(nlohmann::json&)> edit;
        // True when the edit must be treated as damage; false when the save must load without any
        // notice.
        bool refused;
    };
    // One byte over the limit by this string alone, so the file that holds it is too large however
    // small the rest is. The rows refer to it by reference, so it has to be declared before them
    // and outlive them.
    const std::string huge(Engine::kMaxSaveFileBytes + 1, 'x');
    // The two long strings enclose the limit from both sides: 100000 characters load, one byte
    // more than the largest file does not. Phase names are matched with their case, so
    // towards_first_match is refused.
    const std::vector<Row> rows = {
        {"a phase the story does not have", kMainDialogue,
         [](nlohmann::json& j) { EditVar(j, "STORY_PHASE", "NO_SUCH_PHASE"); }, true},
        {"a chapter's phase the story does not have", kChapterDialogue,
         [](nlohmann::json& j) { EditVar(j, "STORY_PHASE", "towards_first_match"); }, true},
        // Both files of a pair are written with the one task id.
        {"the dialogue file of another save", kMainDialogue,
         [](nlohmann::json& j) { EditVar(j, "TASK_ID", 5); }, true},
        {"a string larger than any save", kMainGame,
         [&huge](nlohmann::json& j) {
             j["keys"]["NewsManagerNews"]["value"] = {{{"Content", huge}, {"Read", false}}};
         },
         true},
        {"a negative count", kMainGame,
         [](nlohmann::json& j) {
             // Changes every NPC_ record the save holds, so the case does not depend on which
             // characters the played game met. The binding refers into the JSON itself, so the
             // assignment reaches the file.
             for (auto& [key, entry] : j["keys"].items())
                 if (key.starts_with("NPC_")) entry["value"]["questPlayed"] = -3;
         },
         true},
        {"an unknown key", kMainGame,
         [](nlohmann::json& j) {
             j["keys"]["A_KEY_OF_NO_ONE"] = {{"type", "int"}, {"value", 3}};
         },
         false},
        {"a long but possible string", kMainGame,
         [](nlohmann::json& j) {
             j["keys"]["NewsManagerNews"]["value"] = {
                 {{"Content", std::string(100000, 'n')}, {"Read", false}}};
         },
         false},
        {"a story variable changed within range", kMainDialogue,
         [](nlohmann::json& j) { EditVar(j, "HOME_PRESTIGE_LEVEL", 2); }, false},
        {"a record changed within range", kMainGame,
         [](nlohmann::json& j) { j["keys"]["EvilCoachPrized"]["value"] = true; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseRealSave();
        const fs::path file = saves / row.file.path;
        nlohmann::json j = nlohmann::json::parse(ReadAll(file));
        row.edit(j);
        // Even an accepted row is written through the library, and this exact text is what the
        // kept copy is compared with, not the file the game wrote.
        const std::string edited = j.dump();
        WriteAll(file, edited);

        const std::string told = OpenTitle();
        const fs::path aside = fs::path(file) += ".corrupt-1";
        if (row.refused) {
            EXPECT_NE(told.find(aside.filename().string()), std::string::npos) << told;
            ASSERT_TRUE(fs::exists(aside));
            EXPECT_TRUE(ReadAll(aside) == edited) << "the bytes changed";
        } else {
            EXPECT_EQ(told, "");
            EXPECT_FALSE(fs::exists(aside));
            EXPECT_TRUE(SF::PersistenceManager::I()->ContinueEnabled());
        }
        ASSERT_TRUE(GoesOnAndSaves());
        // Loading without a notice could still mean that the value was dropped. Finding it in the
        // file after the next save shows that it passed through the running game.
        if (std::string(row.name) == "a record changed within range") {
            // The continued game holds the edit, and saves it again.
            const auto again = nlohmann::json::parse(ReadAll(file));
            EXPECT_EQ(again["keys"]["EvilCoachPrized"]["value"], true);
        }
        if (row.refused) {
            // Checked a second time because a new save has now been written to the original path,
            // and it must not have touched the copy.
            EXPECT_TRUE(ReadAll(aside) == edited) << "the bytes changed";
        }
        run.reset();
    }
}

// One file of a pair alone: a game file without its dialogue file cannot be restored and is kept
// aside and told; a dialogue file alone is what the ending leaves (it deletes the game file only)
// and is not news. Either way the other saves stay offered.
TEST_F(DamagedFilesTest, AHalfPairIsNeverRestoredAndTheOtherSavesStay) {
    struct Row {
        const char* name;
        // The file taken away and its partner that stays; only the partner can be kept aside.
        SavedFile removed, left;
        bool told;
    };
    const std::vector<Row> rows = {
        {"main dialogue file missing", kMainDialogue, kMainGame, true},
        {"chapter dialogue file missing", kChapterDialogue, kChapterGame, true},
        {"main game file missing", kMainGame, kMainDialogue, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseRealSave();
        fs::remove(saves / row.removed.path);
        const fs::path left = saves / row.left.path;
        const std::string bytes = ReadAll(left);
        const std::string told = OpenTitle();
        // Fetched after OpenTitle, since each start sets up the app anew and an earlier pointer
        // would belong to the former program.
        SF::PersistenceManager* pm = SF::PersistenceManager::I();
        if (row.told) {
            const fs::path aside = fs::path(left) += ".corrupt-1";
            EXPECT_NE(told.find(aside.filename().string()), std::string::npos) << told;
            // A missing copy reads as empty and so fails here too.
            EXPECT_TRUE(ReadAll(aside) == bytes) << "the bytes changed";
        } else {
            EXPECT_EQ(told, "");
        }
        // Two rows break the main pair, after which there is nothing to continue; the chapter row
        // leaves it whole. The next line is the mirror image: chapter 1 disappears only when its
        // own dialogue file was removed.
        EXPECT_EQ(pm->ContinueEnabled(), row.removed.path == std::string(kChapterDialogue.path));
        EXPECT_EQ(pm->ChapterExists("1"), row.removed.path != std::string(kChapterDialogue.path));
        ASSERT_TRUE(GoesOnAndSaves());
        run.reset();
    }
}

// ---- damaged bundled dialogue files

// A data folder of the bundled files, the dialogue and configuration files copied so that a case
// can damage them.
fs::path ScratchData() {
    const fs::path bundled = fs::path(SKATEFABLE_SOURCE_DIR) / "assets";
    const fs::path data =
        fs::temp_directory_path() / ("skatefable-damaged-data-" + std::to_string(::getpid()));
    std::error_code ec;
    // Clears what the previous case damaged. Removing a folder tree deletes the links themselves
    // and does not follow them, so the bundled files behind them stay.
    fs::remove_all(data, ec);
    fs::create_directories(data);
    for (const auto& e : fs::directory_iterator(bundled)) {
        const std::string name = e.path().filename().string();
        // These three are real copies and may be damaged. The rest is linked to save copying, so a
        // case must not write there, or it would change the source tree.
        if (name == "dialogue" || name == "config" || name == "Loquent")
            fs::copy(e.path(), data / name, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(e.path(), data / name);
    }
    return data;
}

fs::path OneFile(const fs::path& folder, const std::string& starts) {
    // The order of a folder listing is not defined, so the beginning should fit a single file.
    // Without a match the failure is recorded and a path is still returned, which lets the caller
    // go on.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(starts)) return e.path();
    ADD_FAILURE() << "no " << starts << " in " << folder;
    return folder / starts;
}

TEST_F(DamagedFilesTest, ADamagedDialogueFileIsToldNamedAndTheGameAndItsSavesGoOn) {
    struct Case {
        const char* name;
        Language language;
        const char* file; // under dialogue/; null: nothing damaged
        std::function<void(const fs::path&)> damage;
        const char* title; // what the notice says, in the player's language
    };
    const char* en = "Some of the game's files are damaged";
    const char* it = "Alcuni file del gioco sono danneggiati";
    const char* fr = "Certains fichiers du jeu sont endommagés";
    // The first two cases damage nothing and show that running in a translation raises no notice
    // by itself. Where the file is null, the damage function and the title are null too and are
    // never used.
    const std::vector<Case> cases = {
        {"nothing damaged, in Italian", Language::Italian, nullptr, nullptr, nullptr},
        {"nothing damaged, in French", Language::French, nullptr, nullptr, nullptr},
        {"a quest cut short", Language::English, "05_Quests/Quest Settling In.txt",
         [](const fs::path& p) { WriteAll(p, ReadAll(p).substr(0, 700)); }, en},
        {"a node pointing at a node that is not there", Language::English, "05_Quests/Quest Settling In.txt",
         [](const fs::path& p) {
             std::string b = ReadAll(p);
             const std::string node = "40e6e9ff-cd17-5337-a12f-773144d35e85";
             // Only the first occurrence is changed. Both ids have 36 characters, so the rest of
             // the file keeps its place and the reference is the sole thing wrong.
             const auto first = b.find(node);
             ASSERT_NE(first, std::string::npos);
             b.replace(first, node.size(), "00000000-0000-0000-0000-000000000000");
             WriteAll(p, b);
         },
         en},
        {"a quest the story lists is missing", Language::English, "05_Quests/Quest Settling In.txt",
         [](const fs::path& p) { fs::remove(p); }, en},
        {"an Italian translation broken", Language::Italian, "Localization/Italian/Character Names",
         [](const fs::path& p) { WriteAll(p, std::string("\xff\xfe\x00", 3) + "garbage,\n\"unclosed"); }, it},
        // The screens' own Italian is the broken file: the notice falls back to English.
        {"the Italian of the screens broken", Language::Italian, "Localization/Italian/UI Labels",
         [](const fs::path& p) { WriteAll(p, ReadAll(p).substr(0, 9)); }, en},
        {"a French translation broken", Language::French, "Localization/French/Quest Opening",
         [](const fs::path& p) { WriteAll(p, "msgid \"unclosed\nmsgstr 12"); }, fr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseRealSave();
        // The saves are recorded beforehand: faults in the game's own data must not make healthy
        // saves look damaged and be moved aside.
        std::vector<std::pair<fs::path, std::string>> before;
        for (const auto& e : fs::recursive_directory_iterator(saves))
            if (e.is_regular_file()) before.emplace_back(e.path(), ReadAll(e.path()));

        const fs::path data = ScratchData();
        fs::path file;
        if (c.file) {
            const fs::path target = data / "dialogue" / c.file;
            // A name that exists is taken as it stands; otherwise it is the beginning of one, as
            // with the translation files whose full names the table does not give.
            file = fs::exists(target) ? target : OneFile(target.parent_path(), target.filename().string());
            c.damage(file);
        }
        // The engine and the dialogue library each keep their own data location, so both are
        // pointed at the copy, before the program that reads it starts.
        Engine::Files::SetDataFolder(data);
        KX::Loquent::ProjectFiles::SetDataLocation(data);
        Engine::Platform::SetLanguageOverride(c.language);
        // Messages of earlier cases would otherwise satisfy the search for this file's name below.
        logs.clear();

        const std::string told = OpenTitle();
        if (c.file) {
            EXPECT_TRUE(told.starts_with(c.title)) << told;
            // The notice names the file relative to the data folder and with forward slashes, such
            // as dialogue/05_Quests/Quest Settling In.txt.
            EXPECT_NE(told.find(fs::relative(file, data).generic_string()), std::string::npos)
                << "the file is not named: " << told;
            EXPECT_TRUE(LoggedError(file.filename().string()) || LoggedWarning(file.filename().string()));
        } else {
            EXPECT_EQ(told, "");
        }
        // Done before the game goes on, because from then on it rewrites these files itself.
        for (const auto& [path, bytes] : before) {
            ASSERT_TRUE(fs::exists(path)) << path << " was lost";
            EXPECT_TRUE(ReadAll(path) == bytes) << "the bytes changed: " << path;
        }
        EXPECT_TRUE(GoesOnAndSaves());
        run.reset();
    }
}

} // namespace
