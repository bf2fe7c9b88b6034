/*
 * Checks that a keyed save store gives back exactly what was put in and keeps old data when
 * something goes wrong. Values go through a batch or a single Save into one JSON file per name,
 * each with a type tag, and come back through typed loads. Most checks read through a second store
 * on the same folder, so they see what was committed and not something held in memory. Faults
 * injected at set stages of a write stand in for crashes, and hand-written bytes stand in for
 * damaged or newer files.
 */
#include "engine/SaveStore.h"

#include <bit>
#include <cfloat>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Scratch.h"

namespace fs = std::filesystem;
using Engine::SaveError;
using Engine::SaveStore;
using EngineTest::LogCapture;
using EngineTest::ReadText;
using EngineTest::ScratchFolder;
using EngineTest::WriteText;
using ::testing::HasSubstr;
using namespace std::string_literals;

namespace Game {

// These enums have negative values and gaps, so a codec that took the value for an index or an
// unsigned number would fail the round trip.
enum class RelativeFinNum { MinusThree = -3, Zero = 0, Three = 3 };
enum class LoveRelationship { PAST_LOVER_BROKEN = -3, PAST_LOVER_OK = -1, IMPOSSIBLE = 0, LOVER = 3 };
enum class OpportuniyHitEvent { GIRL_RELATIONSHIP = 0, MATCH_RESULTS = 1, PERSONAL_EVOLUTION = 4 };

// The defaulted comparison is what ExpectSame uses for records, so a new field is compared without
// further work.
struct Memory {
    float decay = 0;
    std::map<std::string, float> episodes;
    bool operator==(const Memory&) const = default;
};
// The field names become the JSON keys, so renaming one makes existing saves unreadable. Reading
// throws when a listed field is absent. The macro must stand in the type's own namespace for the
// JSON library to find its functions.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Memory, decay, episodes)

struct Relationship {
    std::string WithID;
    RelativeFinNum RelationshipQuality = RelativeFinNum::Zero;
    LoveRelationship TypeLove = LoveRelationship::IMPOSSIBLE;
    Memory RecentEncounters;
    bool operator==(const Relationship&) const = default;
};
// A field that is not listed here is silently left out of the save. The nested Memory is converted
// by its own definition above.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Relationship, WithID, RelationshipQuality, TypeLove, RecentEncounters)

} // namespace Game

namespace {

// Members are initialised in the order they are declared, so dir must stay first: the folder, the
// store and the file path are built from it. The SAVES folder is just a path at this point, and
// one test relies on it not existing until something is saved.
class SaveStoreTest : public ::testing::Test {
  protected:
    ScratchFolder dir;
    fs::path savesFolder = dir / "SAVES";
    SaveStore store{savesFolder};
    fs::path gameFile = savesFolder / "Sfable.es3";
    // A second store on the same folder reads only what reached the disk.
    SaveStore Fresh() const { return SaveStore(savesFolder); }
};

// Bare floating-point values are compared by their bits, because == calls -0.0 and 0.0 equal and a
// NaN unequal even to itself. Containers and records use their own ==.
template <class T> void ExpectSame(const T& a, const T& b, const char* key) {
    if constexpr (std::is_same_v<T, float>)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << key;
    else if constexpr (std::is_same_v<T, double>)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << key;
    else
        EXPECT_TRUE(a == b) << key;
}

// All values go into one file in one commit, so the test also shows that they do not disturb each
// other.
TEST_F(SaveStoreTest, EveryValueKindRoundTripsThroughTheFile) {
    using namespace Game;
    const Relationship rel{"DERA", RelativeFinNum::MinusThree, LoveRelationship::PAST_LOVER_BROKEN,
                           Memory{0.25f, {{"kiss", 1.5f}, {"fight", -0.1f}}}};
    const std::vector<Relationship> rels{
        rel, Relationship{"ZAZE", RelativeFinNum::Three, LoveRelationship::LOVER, {}}};
    const std::map<OpportuniyHitEvent, int> hits{{OpportuniyHitEvent::GIRL_RELATIONSHIP, 3},
                                                 {OpportuniyHitEvent::PERSONAL_EVOLUTION, -2}};

    auto batch = store.Batch("Sfable.es3");
    // Puts the value into the batch now and returns the check to run later, since there is nothing
    // on disk to read before the commit. The value is copied into the returned function because
    // the arguments are temporaries. The key is kept as a pointer, which works because the callers
    // pass literals.
    auto check = [&](const char* key, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        batch.Put(key, value);
        return [=, this] { ExpectSame<T>(Fresh().Load<T>(key, "Sfable.es3"), value, key); };
    };
    // The list aims at values a text format loses easily. JSON has no NaN or infinity, so those
    // cannot be written as plain numbers. The awkward string needs its s suffix, or it would end
    // at the embedded zero character. An unset nullable string and an empty one must come back as
    // different values.
    std::vector<std::function<void()>> checks = {
        check("bool true", true),
        check("bool false", false),
        check("int zero", 0),
        check("int min", std::numeric_limits<int>::min()),
        check("int max", std::numeric_limits<int>::max()),
        check("int64 min", std::numeric_limits<std::int64_t>::min()),
        check("uint64 max", std::numeric_limits<std::uint64_t>::max()),
        check("float tenth", 0.1f),
        check("float negative zero", -0.0f),
        check("float smallest denormal", std::numeric_limits<float>::denorm_min()),
        check("float max", FLT_MAX),
        check("float lowest", -FLT_MAX),
        check("float infinity", std::numeric_limits<float>::infinity()),
        check("float minus infinity", -std::numeric_limits<float>::infinity()),
        check("float nan", std::numeric_limits<float>::quiet_NaN()),
        check("float nan payload", std::bit_cast<float>(0xffc01234u)),
        check("double tenth", 0.1),
        check("double denormal", std::numeric_limits<double>::denorm_min()),
        check("double nan payload", std::bit_cast<double>(0x7ff0000000000001ull)),
        check("string empty", std::string()),
        check("string awkward", "quote \" backslash \\ newline \n nul \0 end"s),
        check("string utf8", std::string("Zarez\xC3\xBA \xE6\xBB\x91")),
        check("nullable none", std::optional<std::string>()),
        check("nullable empty", std::optional<std::string>("")),
        check("nullable set", std::optional<std::string>("VIDO")),
        check("enum negative", LoveRelationship::PAST_LOVER_BROKEN),
        check("list empty", std::vector<int>()),
        check("list of floats", std::vector<float>{1.5f, -0.0f, std::numeric_limits<float>::infinity()}),
        check("list of records", rels),
        check("map enum to int", hits),
        check("map string to float", std::map<std::string, float>{{"a", 0.3f}, {"", 7.0f}}),
        check("record", rel),
    };
    batch.Commit();
    for (auto& c : checks)
        c();
}

// Each pattern goes to text and back, as it would in a file. About one random pattern in 256 has
// all exponent bits set, so some 780 of the 200000 are NaN or infinity. The fixed seed makes a
// failure repeatable, and the assertion stops at the first one.
TEST(SaveCodec, FloatsRoundTripBitExactThroughText) {
    std::mt19937 gen(12345);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = gen();
        const float f = std::bit_cast<float>(bits);
        const auto back = nlohmann::json::parse(Engine::SaveCodec::EncodeFloat(f).dump());
        ASSERT_EQ(std::bit_cast<std::uint32_t>(Engine::SaveCodec::DecodeFloat(back)), bits) << f;
    }
}

// A missing file and a missing key give different messages, and both name the file and the key.
// The Save in between creates the file, so the second load gets as far as looking for the key.
TEST_F(SaveStoreTest, MissingKeysAndFilesAreErrorsTheCallerSees) {
    try {
        store.Load<float>("LATEST_PRIORITY_RUN", "Sfable.es3");
        FAIL() << "no throw";
    } catch (const SaveError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Sfable.es3: no save file"));
        EXPECT_THAT(e.what(), HasSubstr("LATEST_PRIORITY_RUN"));
    }
    store.Save("LATEST_TASK_ID", 7, "Sfable.es3");
    try {
        store.Load<float>("LATEST_PRIORITY_RUN", "Sfable.es3");
        FAIL() << "no throw";
    } catch (const SaveError& e) {
        EXPECT_STREQ(e.what(), "Sfable.es3: key 'LATEST_PRIORITY_RUN' is not saved");
    }
    // The overload with a default does not throw for a missing key. A stored value still wins over
    // the default, so the next line gives 7 and not -1.
    EXPECT_EQ(store.Load("LATEST_PRIORITY_RUN", 4.0f, "Sfable.es3"), 4.0f);
    EXPECT_EQ(store.Load("LATEST_TASK_ID", -1, "Sfable.es3"), 7);
}

TEST_F(SaveStoreTest, AValueOfAnotherTypeIsAnErrorNamingBothTypes) {
    store.Save("LANG", std::string("IT"), "SfableSettings.es3");
    // 2 to the power 40 is 1099511627776, above the int maximum of 2147483647. Integer widths are
    // not treated as different types, so the complaint is about the range.
    store.Save("BIG", std::int64_t{1} << 40, "SfableSettings.es3");
    store.Save("NPC_DERA", Game::Memory{}, "SfableSettings.es3");
    EXPECT_THAT(
        [&] { store.Load<int>("LANG", "SfableSettings.es3"); },
        ::testing::ThrowsMessage<SaveError>(HasSubstr("key 'LANG' holds a value of type string, not int")));
    // A plain string and a nullable string have separate type names, and one is not accepted for
    // the other even when the text is present.
    EXPECT_THAT([&] { store.Load<std::optional<std::string>>("LANG", "SfableSettings.es3"); },
                ::testing::ThrowsMessage<SaveError>(HasSubstr("not string?")));
    EXPECT_THAT([&] { store.Load<int>("BIG", "SfableSettings.es3"); },
                ::testing::ThrowsMessage<SaveError>(HasSubstr("out of range")));
    // Both types are records, so the mismatch shows up in the fields. The error still has to name
    // the key.
    EXPECT_THAT([&] { store.Load<Game::Relationship>("NPC_DERA", "SfableSettings.es3"); },
                ::testing::ThrowsMessage<SaveError>(HasSubstr("key 'NPC_DERA'")));

    // With a default the game goes on, and the log says why.
    LogCapture log;
    // A default covers a value of the wrong type too, but unlike a missing key this is logged
    // once, so the replaced value does not go unnoticed.
    EXPECT_EQ(store.Load("LANG", 3, "SfableSettings.es3"), 3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("using the default"));
}

TEST_F(SaveStoreTest, ARecordMissingAFieldNamesTheKeyAndTheField) {
    // Raw JSON is stored under its own tag and needs no particular fields, which makes it a way to
    // write an incomplete record.
    store.Save("NPC_ZAZE", nlohmann::json{{"WithID", "ZAZE"}}, "Sfable.es3");
    // A hand-edited or older file: the tag says record, the value lacks fields.
    auto text = ReadText(gameFile);
    auto pos = text.find("\"json\"");
    ASSERT_NE(pos, std::string::npos);
    // The 6 is the length of the old tag including its quotes. Changing the tag alone gets the
    // value past the type check, so the load fails on the first absent field, RelationshipQuality;
    // WithID is there.
    text.replace(pos, 6, "\"record\"");
    WriteText(gameFile, text);
    EXPECT_THAT([&] { store.Load<Game::Relationship>("NPC_ZAZE", "Sfable.es3"); },
                ::testing::ThrowsMessage<SaveError>(
                    ::testing::AllOf(HasSubstr("key 'NPC_ZAZE'"), HasSubstr("RelationshipQuality"))));
}

// Asking about a file must not create the folder as a side effect. The last check shows that a key
// counts for its own file and not for the whole store.
TEST_F(SaveStoreTest, KeyExistsIsFalseForAnAbsentFileAndCreatesNothing) {
    EXPECT_FALSE(store.KeyExists("LATEST_PRIORITY_RUN", "Sfable.es3"));
    EXPECT_FALSE(store.FileExists("Sfable.es3"));
    EXPECT_FALSE(fs::exists(savesFolder));
    store.Save("LATEST_PRIORITY_RUN", 2.5f, "Sfable.es3");
    EXPECT_TRUE(store.KeyExists("LATEST_PRIORITY_RUN", "Sfable.es3"));
    EXPECT_FALSE(store.KeyExists("LATEST_PRIORITY_RUN", "Sfable3.es3"));
}

// Batch starts from the keys already in the file and changes those it puts. Replace starts from
// nothing, so NPC_GONE disappears without being deleted by name.
TEST_F(SaveStoreTest, AReplacementDropsKeysItDoesNotPut) {
    store.Batch("Sfable.es3").Put("NPC_GONE", 1).Put("LATEST_TASK_ID", 1).Commit();
    store.Replace("Sfable.es3").Put("LATEST_TASK_ID", 2).Commit();
    EXPECT_FALSE(Fresh().KeyExists("NPC_GONE", "Sfable.es3"));
    EXPECT_EQ(Fresh().Load<int>("LATEST_TASK_ID", "Sfable.es3"), 2);
}

// Deleting something that is not there is not an error for a key or for a file, so callers need
// not test for it first.
TEST_F(SaveStoreTest, DeleteKeyAndDeleteFile) {
    store.Batch("Sfable.es3").Put("A", 1).Put("B", 2).Commit();
    store.DeleteKey("A", "Sfable.es3");
    EXPECT_FALSE(Fresh().KeyExists("A", "Sfable.es3"));
    EXPECT_EQ(Fresh().Load<int>("B", "Sfable.es3"), 2);
    store.DeleteKey("A", "Sfable.es3");  // already gone
    store.DeleteKey("A", "Sfable7.es3"); // no file: none is made
    EXPECT_FALSE(store.FileExists("Sfable7.es3"));

    store.DeleteFile("Sfable.es3");
    EXPECT_FALSE(store.FileExists("Sfable.es3"));
    EXPECT_NO_THROW(store.DeleteFile("Sfable.es3"));
}

// The names cover a step to the parent, an absolute path, the parent itself, an empty name and a
// backslash, which separates folders on Windows. Saving, deleting and asking all refuse them, so
// the check is not limited to writes.
TEST_F(SaveStoreTest, FileNamesFromOutsideCannotLeaveTheFolder) {
    for (const char* bad : {"../Sfable.es3", "/tmp/x.es3", "..", "", "a\\b"}) {
        EXPECT_THROW(store.Save("K", 1, bad), SaveError) << bad;
        EXPECT_THROW(store.DeleteFile(bad), SaveError) << bad;
        EXPECT_THROW((void)store.KeyExists("K", bad), SaveError) << bad;
    }
    // This is where the first name would have landed, one level above the saves folder.
    EXPECT_FALSE(fs::exists(dir / "Sfable.es3"));
}

TEST_F(SaveStoreTest, ABatchIsOneWrite) {
    store.Batch("Sfable.es3").Put("A", 1).Put("B", 1).Commit();
    auto batch = store.Batch("Sfable.es3");
    batch.Put("A", 2).Put("B", 2).Put("C", 2);
    // The fault strikes after the temporary file is written and before it takes the place of the
    // real one. It fires once, so the second Commit further down goes through.
    Engine::Files::SetWriteFaultForTests(Engine::Files::WriteStage::TempWritten);
    EXPECT_THROW(batch.Commit(), SaveError);
    // The crash hit the one write: none of the three keys changed.
    EXPECT_EQ(Fresh().Load<int>("A", "Sfable.es3"), 1);
    EXPECT_EQ(Fresh().Load<int>("B", "Sfable.es3"), 1);
    EXPECT_FALSE(Fresh().KeyExists("C", "Sfable.es3"));
    // A failed commit leaves the batch with its values, so it can be committed again without
    // putting them anew.
    batch.Commit();
    EXPECT_EQ(Fresh().Load<int>("C", "Sfable.es3"), 2);
}

// The byte FF cannot occur in UTF-8, and JSON text has to be UTF-8. The value is refused before
// the file is touched, so the earlier one can still be loaded.
TEST_F(SaveStoreTest, TextThatIsNotUtf8IsRefusedByKeyAndTheFileStays) {
    store.Save("News", std::string("old"), "Sfable.es3");
    try {
        store.Batch("Sfable.es3").Put("News", std::string("bad \xFF byte")).Commit();
        FAIL() << "no throw";
    } catch (const SaveError& e) {
        EXPECT_THAT(e.what(), HasSubstr("key 'News'"));
    }
    EXPECT_EQ(Fresh().Load<std::string>("News", "Sfable.es3"), "old");
}

// ---- the game file and the dialogue-engine file as one pair

struct PairStage {
    Engine::Files::WriteStage stage;
    bool newPairWins;
};

class SavePairCrash : public SaveStoreTest, public ::testing::WithParamInterface<PairStage> {};

// Both files carry the same generation number, which makes a mixed pair visible. Either generation
// may be the right outcome depending on the stage, but the two files must agree.
TEST_P(SavePairCrash, AfterACrashTheGameAndDialogueFilesMatch) {
    const fs::path dialogueFile = dir / "loquent_Skatefable.Loquent.sav";
    // The dialogue file is handed to the same Commit as the keys, which makes the two one
    // transaction. Two separate writes could leave one file a generation ahead.
    auto commit = [&](int generation) {
        const std::string dialogue = "{\"generation\":" + std::to_string(generation) + "}";
        const Engine::Files::Bytes bytes = Engine::Files::EncodeUtf8(dialogue, true);
        const Engine::Files::FileWrite alongside[] = {{dialogueFile, bytes}};
        store.Batch("Sfable.es3")
            .Put("LATEST_TASK_ID", generation)
            .Put("EvilCoachPrized", generation > 1)
            .Commit(alongside);
    };
    // The first generation is written before the fault is set, so there is a complete old pair to
    // fall back on.
    commit(1);
    Engine::Files::SetWriteFaultForTests(GetParam().stage);
    // The commit throws at all four stages, even where the new pair survives. An error here
    // therefore does not prove that the old data is still in force.
    EXPECT_THROW(commit(2), SaveError);

    const int want = GetParam().newPairWins ? 2 : 1;
    const int game = Fresh().Load<int>("LATEST_TASK_ID", "Sfable.es3");
    // The file is read through ReadCommitted because a crash after the journal can leave the old
    // contents in place; the read has to take the journal into account to give the new ones.
    auto dialogue = Engine::Files::ReadCommitted(dialogueFile);
    ASSERT_TRUE(dialogue);
    EXPECT_EQ(game, want);
    EXPECT_EQ(Engine::Files::DecodeText(*dialogue, Engine::Files::TextEncoding::Utf8),
              "{\"generation\":" + std::to_string(want) + "}");
}

// The journal is the turning point. Before it is written the old pair stands, and from then on the
// new pair does, even with neither file or just one renamed.
INSTANTIATE_TEST_SUITE_P(EveryStage, SavePairCrash,
                         ::testing::Values(PairStage{Engine::Files::WriteStage::TempWritten, false},
                                           PairStage{Engine::Files::WriteStage::JournalWritten, true},
                                           PairStage{Engine::Files::WriteStage::FirstRenamed, true},
                                           PairStage{Engine::Files::WriteStage::AllRenamed, true}));

// ---- corrupt and newer files

struct BadFile {
    const char* name;
    std::string bytes;
    const char* problem;
};

class CorruptFile : public SaveStoreTest, public ::testing::WithParamInterface<BadFile> {};

// Reading a damaged file does not throw: it logs one error, moves the file to a numbered name and
// then acts as if no file existed. Loading a key without a default still throws, as it does for
// any absent file.
TEST_P(CorruptFile, IsReportedKeptAsideAndThenAbsent) {
    const BadFile& bad = GetParam();
    WriteText(gameFile, bad.bytes);
    LogCapture log;

    auto reader = store.Read("Sfable.es3");
    EXPECT_FALSE(reader.FileExists());
    EXPECT_THAT(reader.Problem(), HasSubstr(bad.problem));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(gameFile.string()));
    EXPECT_THAT(log.Errors()[0], HasSubstr("corrupt"));
    EXPECT_THAT(log.Errors()[0], HasSubstr(bad.problem));
    EXPECT_THAT(log.Errors()[0], HasSubstr("Sfable.es3.corrupt-1"));

    // Kept byte for byte; the game carries on as if it had no save.
    EXPECT_EQ(ReadText(savesFolder / "Sfable.es3.corrupt-1"), bad.bytes);
    EXPECT_FALSE(fs::exists(gameFile));
    EXPECT_FALSE(store.KeyExists("LATEST_PRIORITY_RUN", "Sfable.es3"));
    EXPECT_THROW(store.Load<int>("LATEST_TASK_ID", "Sfable.es3"), SaveError);
    // The damaged file has been moved out of the way, so this save starts a new one under the
    // usual name.
    store.Save("LATEST_TASK_ID", 3, "Sfable.es3");
    EXPECT_EQ(Fresh().Load<int>("LATEST_TASK_ID", "Sfable.es3"), 3);

    // A second bad file does not replace the first one set aside, and a replacing save that
    // never reads the old file still sets it aside instead of writing over it.
    WriteText(gameFile, bad.bytes);
    // The number goes up to the first free one, so the second file becomes corrupt-2 and corrupt-1
    // keeps its bytes.
    store.Replace("Sfable.es3").Put("LATEST_TASK_ID", 4).Commit();
    EXPECT_EQ(ReadText(savesFolder / "Sfable.es3.corrupt-1"), bad.bytes);
    EXPECT_EQ(ReadText(savesFolder / "Sfable.es3.corrupt-2"), bad.bytes);
    EXPECT_EQ(Fresh().Load<int>("LATEST_TASK_ID", "Sfable.es3"), 4);
}

// A valid file in the current format. Cut in half it becomes the truncated case, and with a byte
// order mark in front it must still load.
const std::string kGood = "{\"format\":1,\"keys\":{\"LATEST_TASK_ID\":{\"type\":\"int\",\"value\":12},"
                          "\"LATEST_PRIORITY_RUN\":{\"type\":\"float\",\"value\":2.5}}}";

// The cases run from bytes that are not JSON to valid JSON of the wrong shape, and each names the
// reason expected. The garbage case gives its length of 12 because it contains a zero byte that
// would otherwise end the string. The 100000 open brackets must hit a depth limit before they can
// use up the stack. 1e999 is far above the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CorruptFile,
    ::testing::Values(
        BadFile{"truncated", kGood.substr(0, kGood.size() / 2), "not valid JSON"},
        BadFile{"garbage", std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12), "not valid JSON"},
        BadFile{"empty", "", "not valid JSON"}, BadFile{"list at the top", "[1,2,3]", "top level is a list"},
        BadFile{"no format", "{\"keys\":{}}", "no format version"},
        BadFile{"zero format", "{\"format\":0,\"keys\":{}}", "format version 0 is not valid"},
        BadFile{"keys not an object", "{\"format\":1,\"keys\":[]}", "no 'keys' object"},
        BadFile{"entry without a tag", "{\"format\":1,\"keys\":{\"A\":{\"value\":1}}}",
                "key 'A' has no type"},
        BadFile{"deep nesting", std::string(100000, '['), "nests deeper"},
        BadFile{"a number past any double",
                "{\"format\":1,\"keys\":{\"A\":{\"type\":\"int\",\"value\":1e999}}}", "not valid JSON"},
        BadFile{"utf16", "\xff\xfe{\0}\0", "UTF-16"}),
    [](const auto& param) {
        // Test names may hold letters, digits and underscores, so spaces are replaced: "zero
        // format" becomes zero_format. The names must stay distinct after that.
        std::string n = param.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// The three bytes in front are the UTF-8 mark that some editors add. They are skipped before
// parsing, which would fail on them.
TEST_F(SaveStoreTest, AByteOrderMarkIsAccepted) {
    WriteText(gameFile, "\xEF\xBB\xBF" + kGood);
    EXPECT_EQ(store.Load<int>("LATEST_TASK_ID", "Sfable.es3"), 12);
}

// Version 2 is above the 1 that can be read, so the file is set aside like a damaged one but under
// a newer- name, and the log says refused instead of corrupt. Its data stays available to a build
// that understands it.
TEST_F(SaveStoreTest, AFileFromANewerFormatIsRefusedAndKept) {
    const std::string newer = "{\"format\":2,\"keys\":{\"LATEST_TASK_ID\":{\"type\":\"int\",\"value\":12}}}";
    WriteText(gameFile, newer);
    LogCapture log;
    EXPECT_FALSE(store.KeyExists("LATEST_TASK_ID", "Sfable.es3"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("refused"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("format version 2, newer than the 1 this build reads"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("Sfable.es3.newer-1"));
    // The KeyExists call above has already moved the newer file away, so this save does not write
    // over it.
    store.Save("LATEST_TASK_ID", 1, "Sfable.es3");
    EXPECT_EQ(ReadText(savesFolder / "Sfable.es3.newer-1"), newer);
    WriteText(gameFile, newer);
    // Replace does not need the old contents but still sets them aside, here as newer-2 because
    // newer-1 is taken.
    store.Replace("Sfable.es3").Put("LATEST_TASK_ID", 2).Commit();
    EXPECT_EQ(ReadText(savesFolder / "Sfable.es3.newer-2"), newer);
}

// FileExists answers false here, yet saving is refused. Something that cannot be read must not be
// treated as absent when writing, or its contents could be lost.
TEST_F(SaveStoreTest, AFileThatCannotBeReadIsNotOverwritten) {
    fs::create_directories(gameFile); // in the way, and unreadable as a file
    LogCapture log;
    EXPECT_FALSE(store.FileExists("Sfable.es3"));
    EXPECT_THAT([&] { store.Save("A", 1, "Sfable.es3"); },
                ::testing::ThrowsMessage<SaveError>(HasSubstr("will not overwrite")));
    EXPECT_TRUE(fs::is_directory(gameFile));
}

} // namespace
