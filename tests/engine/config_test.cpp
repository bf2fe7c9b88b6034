/*
 * Loads JSON configuration files into plain records and checks both the values and the exact error
 * messages. Each record has a ReadConfig function that ties JSON keys to members, and LoadConfig
 * runs it on the named file, going down into lists, maps and nested records. The fixture writes
 * files to a scratch folder and loads them from there. The failing cases are made by changing one
 * piece of a good text, so that each message can be traced to a single cause.
 */
#include "engine/ConfigAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Scratch.h"

using Engine::ConfigError;
using Engine::ConfigReader;
using EngineTest::ScratchFolder;
using EngineTest::WriteText;
using ::testing::HasSubstr;

namespace Match {

struct Team {
    std::string Name;
    int Strength = 0;
};

// This function has to stay in the namespace of its record, because the loader's templates find it
// through the type of the argument. Both keys are required.
void ReadConfig(const ConfigReader& r, Team& t) {
    r.Field("NAME", t.Name);
    r.Field("STRENGTH", t.Strength);
}

struct MatchConfig {
    float TickTime = 0;
    int Jams = 0;
    std::vector<Team> Teams;
    std::map<std::string, float> Costs;
    // Read with Field like the required members, but an absent key simply leaves it empty.
    std::optional<int> Overtime;
    // The default is true so that a test can tell an absent key, which keeps it, from a false read
    // out of the file.
    bool Tutorial = true;
};

void ReadConfig(const ConfigReader& r, MatchConfig& m) {
    r.Field("TICK_TIME", m.TickTime);
    r.Field("JAMS", m.Jams);
    r.Field("TEAMS", m.Teams);
    r.Field("COSTS", m.Costs);
    r.Field("OVERTIME", m.Overtime);
    // Optional differs from Field in that a missing key is accepted and the member keeps its
    // value; a value of the wrong type is still an error.
    r.Optional("TUTORIAL", m.Tutorial);
}

} // namespace Match

namespace {

// OVERTIME and TUTORIAL are left out on purpose, to test absent keys. The failing cases search
// this text for exact pieces such as "12" or "0.25", so a change in its spelling or spacing must
// be carried over to them.
const char* kGood = R"({"TICK_TIME": 0.25, "JAMS": 12,
  "TEAMS": [{"NAME": "Home", "STRENGTH": 3}, {"NAME": "Away", "STRENGTH": 4}],
  "COSTS": {"pep": 1.5}})";

class ConfigTest : public ::testing::Test {
  protected:
    // The name may contain slashes: "quests/intro" becomes config/quests/intro.json in the scratch
    // folder.
    void Write(const std::string& name, std::string_view text) {
        WriteText(dir / "config" / (name + ".json"), text);
    }
    // Only the root folder is passed on; the loader itself adds the config folder and the .json
    // ending, as the paths in the messages show.
    Match::MatchConfig Load(const std::string& name = "match") {
        return Engine::LoadConfig<Match::MatchConfig>(name, dir.Path());
    }
    ScratchFolder dir;
};

TEST_F(ConfigTest, ARecordLoadsByName) {
    Write("match", kGood);
    Match::MatchConfig m = Load();
    EXPECT_EQ(m.TickTime, 0.25f);
    EXPECT_EQ(m.Jams, 12);
    // Stops the test here if the list is short, before the second team is indexed.
    ASSERT_EQ(m.Teams.size(), 2u);
    EXPECT_EQ(m.Teams[1].Name, "Away");
    EXPECT_EQ(m.Teams[1].Strength, 4);
    EXPECT_EQ(m.Costs.at("pep"), 1.5f);
    EXPECT_FALSE(m.Overtime);
    EXPECT_TRUE(m.Tutorial); // absent optional keeps its value

    // Covers three things at once: a name with an inner folder, a UTF-8 byte order mark that must
    // be skipped, and both optional keys being present.
    Write("quests/intro", "\xEF\xBB\xBF{\"TICK_TIME\": 1, \"JAMS\": 0, \"TEAMS\": [], \"COSTS\": {}, "
                          "\"OVERTIME\": 2, \"TUTORIAL\": false}");
    m = Load("quests/intro");
    // An empty optional never equals 2, so this checks presence and value together.
    EXPECT_EQ(m.Overtime, 2);
    EXPECT_FALSE(m.Tutorial);
}

struct BadConfig {
    const char* name;
    std::string text;
    std::string message; // the whole message, or its start when it ends with "..."
};

class BadConfigTest : public ConfigTest, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(BadConfigTest, NamesTheFileAndTheField) {
    const BadConfig& c = GetParam();
    Write("match", c.text);
    // Only ConfigError is caught here; an exception of another type ends the test as a failure.
    try {
        Load();
        FAIL() << "no error";
    } catch (const ConfigError& e) {
        std::string want = c.message;
        if (want.ends_with("..."))
            EXPECT_THAT(e.what(), ::testing::StartsWith(want.substr(0, want.size() - 3)));
        else
            EXPECT_EQ(e.what(), want);
    }
}

std::string Without(std::string text, const std::string& piece) {
    // Only the first match is removed. If the piece is not found, find gives npos and erase
    // throws, so a case that no longer fits the good text cannot pass unnoticed.
    text.erase(text.find(piece), piece.size());
    return text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // As above, the first match counts and a missing one throws. Replacing "12" therefore changes
    // JAMS, the first place where it occurs.
    return text.replace(text.find(from), from.size(), to);
}

// The limits are those of the member types: 99999999999 does not fit an int, and 1e39 is a valid
// double but above the largest float, about 3.4e38. Nested paths count list items from 0, so the
// second team is TEAMS[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, BadConfigTest,
    ::testing::Values(
        BadConfig{"missing", Without(kGood, "\"TICK_TIME\": 0.25, "),
                  "config/match.json: field 'TICK_TIME' is missing"},
        BadConfig{"string for a number", Replace(kGood, "0.25", "\"fast\""),
                  "config/match.json: field 'TICK_TIME' must be a number"},
        BadConfig{"fraction for a whole number", Replace(kGood, "12", "2.5"),
                  "config/match.json: field 'JAMS' must be a whole number from -2147483648 to 2147483647"},
        BadConfig{"whole number too big", Replace(kGood, "12", "99999999999"),
                  "config/match.json: field 'JAMS' must be a whole number from -2147483648 to 2147483647"},
        BadConfig{"float too big", Replace(kGood, "0.25", "1e39"),
                  "config/match.json: field 'TICK_TIME' is too large for a float"},
        BadConfig{"nested field", Replace(kGood, "\"Away\"", "5"),
                  "config/match.json: field 'TEAMS[1].NAME' must be a string"},
        BadConfig{"nested missing", Replace(kGood, ", \"STRENGTH\": 4", ""),
                  "config/match.json: field 'TEAMS[1].STRENGTH' is missing"},
        BadConfig{"list expected",
                  Replace(kGood,
                          "[{\"NAME\": \"Home\", \"STRENGTH\": 3}, {\"NAME\": \"Away\", \"STRENGTH\": 4}]",
                          "{}"),
                  "config/match.json: field 'TEAMS' must be a list"},
        BadConfig{"record expected", Replace(kGood, "{\"NAME\": \"Home\", \"STRENGTH\": 3}", "7"),
                  "config/match.json: field 'TEAMS[0]' must be an object"},
        BadConfig{"map value", Replace(kGood, "1.5", "true"),
                  "config/match.json: field 'COSTS.pep' must be a number"},
        BadConfig{"optional mistyped", Replace(kGood, "12,", "12, \"TUTORIAL\": \"yes\","),
                  "config/match.json: field 'TUTORIAL' must be true or false"},
        BadConfig{"not an object", "[1, 2]", "config/match.json: the top level must be an object"},
        BadConfig{"malformed", "{\"TICK_TIME\": 0.25,", "config/match.json: not valid JSON: ..."}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so spaces are replaced; a case
        // name with other punctuation would need more handling here.
        std::string n = param.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ConfigTest, MissingFilesAndEscapingNamesAreClearErrors) {
    EXPECT_THAT([&] { Load("nowhere"); }, ::testing::ThrowsMessage<ConfigError>(
                                              ::testing::StartsWith("config/nowhere.json: file is missing")));
    // This is the file that "../secret" would reach from the config folder. It exists, so the
    // error must come from refusing the name and not from a missing file.
    WriteText(dir / "secret.json", "{}");
    for (const char* bad : {"../secret", "/etc/passwd", "a\\b", "", "a//b"})
        EXPECT_THAT([&] { Load(bad); },
                    ::testing::ThrowsMessage<ConfigError>(HasSubstr("configuration name refused")))
            << bad;
}

} // namespace
