/*
 * Exercises the file layer under the saves: decoding text, checking names against a folder,
 * listing, reading, deleting, finding the persistent folder, and writing one file or a pair so
 * that a crash cannot leave a mixture. Crashes are simulated by arming a fault at a write stage;
 * the next write stops there and returns an error. Reading, listing, writing or deleting
 * afterwards must first settle what the stopped write left behind, and the tests compare the files
 * on disk with the old or new version. Most tests work in a scratch folder of their own.
 */
#include "engine/Files.h"

#include <cstdlib>
#include <tuple>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Scratch.h"

namespace fs = std::filesystem;
using namespace Engine::Files;
using EngineTest::AllNames;
using EngineTest::ReadText;
using EngineTest::ScratchFolder;
using EngineTest::WriteText;
using ::testing::HasSubstr;

namespace {

// Taking ints lets a list mix character literals with values such as 0xEF, which would not fit a
// signed char.
Bytes B(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v)
        b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

// The view does not own its bytes, so the text must outlive it; the literals passed in this file
// do.
ByteView View(std::string_view s) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// ---- text

struct DecodeCase {
    const char* name;
    Bytes bytes;
    // The encoding to use when there is no byte order mark; a mark overrules it.
    TextEncoding expected;
    // The result is UTF-8 whatever the input encoding was.
    std::string text;
};

TEST(DecodeText, ByteOrderMarkChoosesTheEncodingElseTheExpectedOneHolds) {
    // Broken input is replaced by U+FFFD, the bytes EF BF BD, and decoding goes on. In UTF-8 each
    // bad byte gets its own mark: C0 80 gives two, ED A0 80 three. The surrogates D83D and DE00
    // join to 0x10000 + 0x3D x 0x400 + 0x200 = 0x1F600. Some literals are split before "B" or "b"
    // because that letter would otherwise be read as part of the hex escape.
    const DecodeCase cases[] = {
        {"utf8 bom", B({0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}), TextEncoding::Utf8, "h\xC3\xA9"},
        {"utf8 no bom", B({'h', 0xC3, 0xA9}), TextEncoding::Utf8, "h\xC3\xA9"},
        {"utf16le bom", B({0xFF, 0xFE, 'h', 0, 0xE9, 0}), TextEncoding::Utf8, "h\xC3\xA9"},
        {"utf16be bom", B({0xFE, 0xFF, 0, 'h', 0, 0xE9}), TextEncoding::Utf8, "h\xC3\xA9"},
        {"utf16le expected, no bom", B({'h', 0, 0xE9, 0}), TextEncoding::Utf16LE, "h\xC3\xA9"},
        {"utf16be expected, no bom", B({0, 'h', 0, 0xE9}), TextEncoding::Utf16BE, "h\xC3\xA9"},
        {"utf8 bom beats expected utf16", B({0xEF, 0xBB, 0xBF, 'o', 'k'}), TextEncoding::Utf16LE, "ok"},
        {"surrogate pair", B({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), TextEncoding::Utf8, "\xF0\x9F\x98\x80"},
        {"odd byte count", B({0xFF, 0xFE, 'A', 0, 'B'}), TextEncoding::Utf8, "A\xEF\xBF\xBD"},
        {"unpaired high surrogate", B({0xFF, 0xFE, 0x3D, 0xD8, 'B', 0}), TextEncoding::Utf8,
         "\xEF\xBF\xBD"
         "B"},
        {"lone low surrogate", B({0xFF, 0xFE, 0x00, 0xDE}), TextEncoding::Utf8, "\xEF\xBF\xBD"},
        {"high surrogate at the end", B({0xFE, 0xFF, 0xD8, 0x3D}), TextEncoding::Utf8, "\xEF\xBF\xBD"},
        {"stray utf8 byte", B({'a', 0xFF, 'b'}), TextEncoding::Utf8,
         "a\xEF\xBF\xBD"
         "b"},
        {"overlong utf8", B({0xC0, 0x80}), TextEncoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"utf8 surrogate", B({0xED, 0xA0, 0x80}), TextEncoding::Utf8, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut utf8 sequence", B({'x', 0xE2, 0x82}), TextEncoding::Utf8, "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"only a bom", B({0xFF, 0xFE}), TextEncoding::Utf8, ""},
        {"empty", B({}), TextEncoding::Utf16LE, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes, c.expected), c.text) << c.name;
}

TEST(DecodeText, Utf8EncodingRoundTripsWithAndWithoutMark) {
    const std::string text = "Vido \xE2\x80\x94 \xE6\xBB\x91\xE5\x86\xB0 \xF0\x9F\x9B\xBC";
    Bytes withBom = EncodeUtf8(text, true);
    // The mark takes three bytes in UTF-8.
    EXPECT_EQ(withBom.size(), text.size() + 3);
    // UTF-16 is passed as the expected encoding to show that the mark decides, not the caller's
    // guess.
    EXPECT_EQ(DetectEncoding(withBom, TextEncoding::Utf16LE).bomLength, 3u);
    EXPECT_EQ(DecodeText(withBom, TextEncoding::Utf8), text);
    EXPECT_EQ(DecodeText(EncodeUtf8(text, false), TextEncoding::Utf8), text);
    EXPECT_TRUE(IsValidUtf8(text));
    // C3 starts a two-byte sequence, so on its own it is cut short and invalid.
    EXPECT_FALSE(IsValidUtf8("\xC3"));
}

// ---- confined paths

struct NameCase {
    // A std::string and not a C string, so that a name can hold a zero byte.
    std::string name;
    const char* why; // nullptr: accepted
};

TEST(ConfinedPath, RefusesNamesThatLeaveTheFolder) {
    // A name must be one plain component. "..." is accepted because only "." and ".." have a
    // special meaning. The explicit length of 3 keeps the zero byte in the last name, which would
    // otherwise end at "a".
    const NameCase cases[] = {
        {"Sfable.es3", nullptr},
        {"loquent_Skatefable3.Loquent.sav", nullptr},
        {"Title - FR.csv", nullptr},
        {"...", nullptr},
        {"", "empty"},
        {".", "leaves the folder"},
        {"..", "leaves the folder"},
        {"../Sfable.es3", "separator '/'"},
        {"SAVES/Sfable.es3", "separator '/'"},
        {"/etc/passwd", "separator '/'"},
        {"..\\boot.ini", "separator '\\'"},
        {"C:boot.ini", "':'"},
        {"https://host/x", "':'"},
        {std::string("a\nb"), "control character"},
        {std::string("a\0b", 3), "control character"},
    };
    const fs::path folder = "/saves";
    for (const auto& c : cases) {
        CheckedPath p = ConfinedPath(folder, c.name);
        if (!c.why) {
            EXPECT_TRUE(p) << c.name << ": " << p.error;
            EXPECT_EQ(p.path, folder / c.name);
        } else {
            EXPECT_FALSE(p) << c.name;
            EXPECT_THAT(p.error, HasSubstr(c.why)) << c.name;
            // A refused name leaves the path empty, so a caller that overlooks the error has no
            // usable path in hand.
            EXPECT_TRUE(p.path.empty());
        }
    }
}

TEST(ConfinedSubPath, AllowsInnerSlashesOnly) {
    // Here a slash may separate components, but each component has to stand by itself: empty ones,
    // "." and ".." are refused wherever they occur, as are a leading slash, a backslash and a
    // colon.
    const NameCase cases[] = {
        {"Collection/Dialogue.json", nullptr},
        {"a/b/c.txt", nullptr},
        {"Dialogue.json", nullptr},
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"Collection/../../secret", "'..'"},
        {"..", "'..'"},
        {"a//b", "empty component"},
        {"a/", "empty component"},
        {"./a", "leaves the folder"},
        {"Collection\\Dialogue.json", "backslash"},
        {"C:/Windows", "':'"},
        {"a/b\tc", "control character"},
    };
    const fs::path folder = "/data/project";
    for (const auto& c : cases) {
        CheckedPath p = ConfinedSubPath(folder, c.name);
        if (!c.why) {
            EXPECT_TRUE(p) << c.name << ": " << p.error;
            EXPECT_EQ(p.path, folder / c.name);
        } else {
            EXPECT_FALSE(p) << c.name;
            EXPECT_THAT(p.error, HasSubstr(c.why)) << c.name;
        }
    }
}

// ---- listing, reading, deleting

TEST(ListFiles, MatchesTheSavePatternAndHidesTemporaries) {
    // The pattern must cover the whole name: "*" matches any run, even an empty one, and "?"
    // exactly one character. A leading dot is matched only by a dot in the pattern, which keeps
    // temporaries out of a "*" listing. For "aXbXc" the first star takes the first X and the
    // second star the other.
    const std::tuple<const char*, const char*, bool> patterns[] = {
        {"loquent_a.sav", "loquent_*.sav", true},
        {"loquent_.sav", "loquent_*.sav", true},
        {"loquent_a.sav.bak", "loquent_*.sav", false},
        {"xloquent_a.sav", "loquent_*.sav", false},
        {"aXbXc", "a*b*c", true},
        {"abXc", "a*b*c", true},
        {"ab", "a*b*c", false},
        {"Sfable3.es3", "Sfable?.es3", true},
        {"Sfable10.es3", "Sfable?.es3", false},
        {".hidden", "*", false},
        {".hidden", ".*", true},
        {"", "*", true},
    };
    for (const auto& [name, pattern, want] : patterns)
        EXPECT_EQ(MatchesPattern(name, pattern), want) << name << " ~ " << pattern;

    ScratchFolder dir;
    for (const char* n :
         {"loquent_b.sav", "loquent_a.sav", "other.txt", "loquent_c.sav.bak", ".loquent_d.sav.tmp-ab12"})
        WriteText(dir / n, "x");
    // A folder whose name fits the pattern must still be left out of the list of files.
    fs::create_directory(dir / "loquent_folder.sav");
    // The list comes back sorted, although b was written before a.
    EXPECT_THAT(ListFiles(dir.Path(), "loquent_*.sav"),
                ::testing::ElementsAre("loquent_a.sav", "loquent_b.sav"));
    // A folder that does not exist counts as having no files and is not an error.
    EXPECT_TRUE(ListFiles(dir / "missing", "*").empty());
}

TEST(ReadBytes, FailuresAreReportedNotThrown) {
    ScratchFolder dir;
    WriteText(dir / "empty.txt", "");
    WriteText(dir / "full.txt", std::string("a\0b", 3));
    std::string error;
    EXPECT_FALSE(ReadBytes(dir / "missing.txt", &error));
    EXPECT_THAT(error, HasSubstr("missing.txt"));
    EXPECT_FALSE(ReadBytes(dir.Path(), &error));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
    // An empty file is a success with no bytes, which must stay distinct from the empty optional
    // of a failed read. The ASSERT guards the dereference on the next line.
    ASSERT_TRUE(ReadBytes(dir / "empty.txt"));
    EXPECT_TRUE(ReadBytes(dir / "empty.txt")->empty());
    // The zero byte in the middle shows that the content is read by length and not up to a
    // terminator.
    EXPECT_EQ(ReadBytes(dir / "full.txt"), B({'a', 0, 'b'}));
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it like a plain file would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadBytes(dir / "pipe", &error)); // refused, not waited on
    EXPECT_THAT(error, HasSubstr("not a regular file"));
}

TEST(DeleteFile, MissingIsFineFoldersAreRefused) {
    ScratchFolder dir;
    WriteText(dir / "a.sav", "x");
    EXPECT_TRUE(DeleteFile(dir / "a.sav"));
    EXPECT_FALSE(Exists(dir / "a.sav"));
    // Deleting a file that is already gone succeeds, since the wanted state is reached; callers
    // need not check first.
    EXPECT_TRUE(DeleteFile(dir / "a.sav"));
    fs::create_directory(dir / "sub");
    Status s = DeleteFile(dir / "sub");
    EXPECT_FALSE(s);
    EXPECT_THAT(s.error, HasSubstr("folder"));
    // The refusal must come before anything is removed, even though this folder is empty.
    EXPECT_TRUE(IsFolder(dir / "sub"));
}

// ---- persistent folder

class EnvGuard {
  public:
    // Keeps the present value of a variable so that the destructor can put it back. The
    // environment belongs to the whole process, and a changed HOME would reach later tests.
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // A variable that was unset is removed again and not set to an empty string; the optional
    // records which of the two it was.
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PersistentDataPath, FollowsXdgThenHomeAndCanBeReplaced) {
    // The guards come before any change, and their destructors restore both variables even if an
    // assertion ends the test early.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    ScratchFolder dir;
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(DefaultPersistentDataPath(), dir / "xdg" / "skatefable");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is ignored, and the path is built from HOME exactly as if the
    // variable were unset.
    EXPECT_EQ(DefaultPersistentDataPath(), dir / "home" / ".local" / "share" / "skatefable");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultPersistentDataPath(), dir / "home" / ".local" / "share" / "skatefable");

    SetPersistentDataPath(dir / "chosen");
    EXPECT_EQ(PersistentDataPath(), dir / "chosen");
    EXPECT_TRUE(IsFolder(dir / "chosen")); // made on demand
    // An empty path cancels the chosen folder, and the default from the environment applies again.
    SetPersistentDataPath({});
    EXPECT_EQ(PersistentDataPath(), dir / "home" / ".local" / "share" / "skatefable");
}

// ---- atomic writes

TEST(WriteAtomically, ReplacesTheFileAndLeavesNothingBehind) {
    ScratchFolder dir;
    const fs::path file = dir / "SAVES" / "Sfable.es3";
    // The SAVES folder does not exist yet, so the write has to create it.
    ASSERT_TRUE(WriteAtomically(file, View("first")));
    ASSERT_TRUE(WriteAtomically(file, View("second")));
    EXPECT_EQ(ReadText(file), "second");
    // The listing includes hidden names, so a temporary left by either write would show up here.
    EXPECT_THAT(AllNames(dir / "SAVES"), ::testing::ElementsAre("Sfable.es3"));
}

TEST(WriteAtomically, CrashBeforeTheRenameKeepsTheOldFileWhole) {
    ScratchFolder dir;
    const fs::path file = dir / "Sfable.es3";
    ASSERT_TRUE(WriteAtomically(file, View("old save")));
    // The fault hits the next write once and is then used up; later writes run normally without a
    // reset.
    SetWriteFaultForTests(WriteStage::TempWritten);
    Status s = WriteAtomically(file, View("new save"));
    EXPECT_FALSE(s);
    EXPECT_THAT(s.error, HasSubstr("simulated crash"));
    // This reads the file directly without any recovery, so it shows what is really on disk after
    // the crash: the old content, untouched.
    EXPECT_EQ(ReadText(file), "old save");
    EXPECT_EQ(AllNames(dir.Path()).size(), 2u); // the orphaned temporary

    // Unlike a plain read, ReadCommitted first cleans up after interrupted writes in the file's
    // folder, which is why the temporary is gone two lines further down.
    auto read = ReadCommitted(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), "old save");
    EXPECT_THAT(AllNames(dir.Path()), ::testing::ElementsAre("Sfable.es3"));
}

// ---- group writes: a crash at every stage, in one folder and across two

struct PairLayout {
    const char* name;
    const char* first;
    const char* second;
    // The order matters because a reader recovers the folder of its own file; with two folders the
    // first reader must not settle on a version that the second one contradicts.
    bool readSecondFirst; // the order in which the two readers come
};

// The cases differ in how the two files' folders relate: the same one, one inside the other read
// in either order, and two side by side.
constexpr PairLayout kLayouts[] = {
    {"one folder", "Sfable.es3", "loquent_Skatefable.Loquent.sav", false},
    {"nested folders, game read first", "SAVES/Sfable.es3", "loquent_Skatefable.Loquent.sav", false},
    {"nested folders, dialogue read first", "SAVES/Sfable.es3", "loquent_Skatefable.Loquent.sav", true},
    {"sibling folders", "SAVES/Sfable.es3", "SLOTS/loquent.sav", true},
};

struct StageCase {
    WriteStage stage;
    // Tells which version both readers must see after a crash at this stage.
    bool newPairWins;
};

// The journal is the point of commitment. Before it is written the old pair holds. Once it exists
// recovery carries the new pair through, even from FirstRenamed, where one file on disk is new and
// the other still old.
constexpr StageCase kStages[] = {
    {WriteStage::TempWritten, false},
    {WriteStage::JournalWritten, true},
    {WriteStage::FirstRenamed, true},
    {WriteStage::AllRenamed, true},
};

class PairCrash : public ::testing::TestWithParam<std::tuple<PairLayout, StageCase>> {
  protected:
    // The read recovers the folder first. A missing file gives a text that matches no version, so
    // it appears as a plain mismatch.
    static std::string Committed(const fs::path& p) {
        auto bytes = ReadCommitted(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }
    // Temporaries and journals have names that start with a dot, so a hidden name means that
    // something was not cleaned up. Only the given folder is looked at, so callers check each one
    // involved.
    static void ExpectNoLeftovers(const fs::path& folder) {
        for (const auto& n : AllNames(folder))
            EXPECT_NE(n[0], '.') << folder << "/" << n;
    }
    ScratchFolder dir;
};

// Each reader recovers the folder of the file it reads; whatever the order, both see one save.
TEST_P(PairCrash, ReadersSeeTheOldOrTheNewPair) {
    const auto& [layout, stage] = GetParam();
    const fs::path a = dir / layout.first, b = dir / layout.second;
    // The first pair is written without a fault, so there is an old version to fall back to.
    ASSERT_TRUE(WritePairAtomically({a, View("game v1")}, {b, View("dialogue v1")}));

    SetWriteFaultForTests(stage.stage);
    Status s = WritePairAtomically({a, View("game v2")}, {b, View("dialogue v2")});
    // The write reports failure at every stage, even where the new pair wins in the end. A failed
    // status therefore does not mean that the old files are still in force.
    ASSERT_FALSE(s);
    ASSERT_THAT(s.error, HasSubstr("simulated crash"));

    const std::string version = stage.newPairWins ? "v2" : "v1";
    std::string game, dialogue;
    if (layout.readSecondFirst) {
        dialogue = Committed(b);
        game = Committed(a);
    } else {
        game = Committed(a);
        dialogue = Committed(b);
    }
    // Both files are compared with the same version, so a new game beside an old dialogue fails
    // whichever of them is wrong.
    EXPECT_EQ(game, "game " + version);
    EXPECT_EQ(dialogue, "dialogue " + version);
    ExpectNoLeftovers(a.parent_path());
    ExpectNoLeftovers(b.parent_path());

    // And the folders take the next save normally, with nothing left over anywhere.
    ASSERT_TRUE(WritePairAtomically({a, View("game v3")}, {b, View("dialogue v3")}));
    // Read directly without recovery: after a write that succeeded, both files must already be in
    // place.
    EXPECT_EQ(ReadText(a), "game v3");
    EXPECT_EQ(ReadText(b), "dialogue v3");
    // In the sibling layout the scratch folder is the parent of neither file, so it is checked
    // separately.
    ExpectNoLeftovers(dir.Path());
    ExpectNoLeftovers(a.parent_path());
    ExpectNoLeftovers(b.parent_path());
}

// Four layouts times four stages make 16 tests.
INSTANTIATE_TEST_SUITE_P(EveryStage, PairCrash,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::ValuesIn(kStages)),
                         [](const auto& param) {
                             std::string n = std::string(std::get<0>(param.param).name) + "_stage" +
                                             std::to_string(static_cast<int>(std::get<1>(param.param).stage));
                             // The layout names hold spaces and commas, which a test name may not.
                             // The stage number in the name keeps the four tests of a layout
                             // apart.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(WritePairAtomically, FirstSaveCrashingBeforeCommitLeavesNoFiles) {
    ScratchFolder dir;
    const fs::path a = dir / "SAVES" / "Sfable.es3", b = dir / "loquent.sav";
    SetWriteFaultForTests(WriteStage::TempWritten);
    ASSERT_FALSE(WritePairAtomically({a, View("game")}, {b, View("dialogue")}));
    EXPECT_TRUE(ListFiles(dir / "SAVES", "*.es3").empty()); // listing recovers first
    // With no journal there is nothing to complete and no older version to return to, so neither
    // file may appear.
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
}

TEST(WritePairAtomically, AStaleCommittedPairCannotOverwriteALaterWrite) {
    ScratchFolder dir;
    const fs::path a = dir / "Sfable.es3", b = dir / "loquent.sav";
    ASSERT_TRUE(WritePairAtomically({a, View("game v1")}, {b, View("dialogue v1")}));
    // Stopping just after the journal leaves the pair committed, but with neither file renamed
    // yet.
    SetWriteFaultForTests(WriteStage::JournalWritten);
    ASSERT_FALSE(WritePairAtomically({a, View("game v2")}, {b, View("dialogue v2")}));
    // No reader ran before this single write; the pending pair is completed first, not after.
    ASSERT_TRUE(WriteAtomically(a, View("game v3")));
    // If the pair were still pending, this recovery would put v2 over the newer v3.
    ASSERT_TRUE(RecoverInterruptedWrites(dir.Path()));
    EXPECT_EQ(ReadText(a), "game v3");
    // The second file was part of the committed pair, so it moves on to v2 even though the later
    // write concerned only the first.
    EXPECT_EQ(ReadText(b), "dialogue v2");
}

TEST(WritePairAtomically, DeletingAfterACrashDoesNotResurrectTheFile) {
    ScratchFolder dir;
    const fs::path a = dir / "Sfable.es3", b = dir / "loquent.sav";
    SetWriteFaultForTests(WriteStage::JournalWritten);
    ASSERT_FALSE(WritePairAtomically({a, View("game")}, {b, View("dialogue")}));
    // The pair is committed but neither file is in place yet. The deletion has to settle the
    // pending journal for this file; otherwise the recovery below would rename its temporary into
    // place and bring it back.
    ASSERT_TRUE(DeleteFile(a));
    ASSERT_TRUE(RecoverInterruptedWrites(dir.Path()));
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(ReadText(b), "dialogue");
}

TEST(WritePairAtomically, RefusesTheSameFileTwice) {
    ScratchFolder dir;
    // The second path spells the same file through "sub/..", so the two must be compared in
    // normalized form and not as plain text.
    Status s = WritePairAtomically({dir / "a", View("1")}, {dir / "sub" / ".." / "a", View("2")});
    EXPECT_FALSE(s);
    // The refusal comes before any write, so not even the first file is created.
    EXPECT_FALSE(Exists(dir / "a"));
}

TEST(RecoverInterruptedWrites, AForgedJournalCannotMoveFilesOutsideItsFolder) {
    ScratchFolder dir;
    // The capture has to exist before the recovery runs, as the error is logged during that call.
    EngineTest::LogCapture log;
    WriteText(dir / "outside.txt", "precious");
    WriteText(dir / "saves" / ".x.ptmp-abc-0", "payload");
    // The journal follows the normal form, with a temporary that exists and an end line; only the
    // target, which climbs out of the folder, makes it unacceptable.
    WriteText(dir / "saves" / ".sfcommit-abc.journal",
              "skatefable-commit 1\n.x.ptmp-abc-0\t../outside.txt\nend\n");
    RecoverInterruptedWrites(dir / "saves");
    // The journal is rejected as unreadable, so its rename is not carried out and the outside file
    // keeps its content.
    EXPECT_EQ(ReadText(dir / "outside.txt"), "precious");
    EXPECT_FALSE(Exists(dir / "saves" / ".x.ptmp-abc-0")); // orphaned, removed
    // Stops here if nothing was logged, before the first entry is indexed.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_THAT(log.Errors()[0], HasSubstr("unreadable save journal"));
}

} // namespace
