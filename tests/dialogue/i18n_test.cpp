// The UI string service: look-ups in the label dialogues, placeholders, misses and empty calls
// with their exact log lines, the set-up latch, language codes, and the switch of the engine's
// language under it.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "DialogueFixture.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoquentManager.h"
#include "engine/ui/Graphic.h"
#include "framework/core/FrameworkError.h"

using namespace KX::Loquent;
using BW::I18n;
namespace fs = std::filesystem;

namespace {

// Runs the UI string service's static calls against a copy of the project whose dialogue files
// were edited first. The fixture plants its own labels, loads the project, then creates the one
// service component, hands it four label dialogues by name and sets it up; each lookup in the
// fixture's tests goes through that component. That order matters, because the edits must be on
// disk before the load. Tests reach into the service's public list, latch and language code to
// change its state, and read results from returned texts and the log. The last suite needs no
// project, since it checks a plain string function.
DialogueReference ByName(std::string name) {
    DialogueReference r;
    r.mode = ReferenceMode::ByName;
    r.name = std::move(name);
    r.projectPath = std::string(FileManager::DefaultProjectPath);
    return r;
}

class I18nTest : public Testing::DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        root_ = CopyAssets();
        // Label texts the cases need, in dialogues that stand second and third in the list.
        SetLabel("03_Theatre/Locker Room.txt", "LOCKER_GREETING", "SHARED", "from the locker room");
        // Both dialogues now hold the key SHARED with different texts, so the text that comes back
        // tells which dialogue answered.
        SetLabel("03_Theatre/Morning Talk.txt", "GREETING", "SHARED", "from the morning talk");
        SetLabel("03_Theatre/Morning Talk.txt", "WHEELS", "TWO_PLACES", "%% of %%");
        // The text both shows the node's visit count and assigns a variable in braces, so one
        // lookup reveals whether the text was really run.
        SetLabel("09_Tests/Test Walk.txt", "FIRST", "COUNTED", "Seen {$count$} times{MATCH_NUMBER = 42}");
        ASSERT_TRUE(LoadDemo().Succeeded());
        auto* object = Engine::GameObject::Create("I18n");
        service = object->AddComponent<I18n>();
        // The order counts: Locker Room lands at index 1 and Morning Talk at index 2, the two
        // entries a later test swaps.
        for (const char* name : {"UI Labels", "Locker Room", "Morning Talk", "Test Walk"})
            service->LabelDialogues.push_back(ByName(name));
        service->SetupI18n();
    }

    // The node with that custom id gets another custom id and text.
    void SetLabel(const std::string& file, const std::string& customId, const std::string& newId,
                  const std::string& text) {
        const fs::path path = root_ / "dialogue" / file;
        auto json = nlohmann::ordered_json::parse(ReadText(path));
        bool found = false;
        for (auto& node : json["nodes"])
            if (node["customId"] == customId) {
                node["customId"] = newId;
                // The braces build a JSON array of one string, so the node keeps a list of text
                // variants but has just this one, whatever it had before.
                node["texts"] = {text};
                found = true;
            }
        // Stops before the file is written if the id is not there, so a renamed label shows up
        // here and not as a puzzling miss in a test.
        ASSERT_TRUE(found) << customId << " in " << file;
        WriteText(path, json.dump(1));
    }

    I18n* service = nullptr;

  private:
    fs::path root_;
};

// The first entry is the key, and each later one replaces the first "%%" still in the text. For
// "a%%b" and "c", "%% of %%" becomes "a%%b of %%", then "acb of %%". Surplus values are dropped
// and places without a value stay as they are.
TEST_F(I18nTest, PlaceholdersFillLeftToRight) {
    struct {
        std::vector<std::string> keys;
        std::string text;
    } cases[] = {
        {{"TWO_PLACES", "12", "30"}, "12 of 30"},
        {{"TWO_PLACES", "12"}, "12 of %%"},
        {{"TWO_PLACES", "12", "30", "7"}, "12 of 30"},
        {{"TWO_PLACES"}, "%% of %%"},
        // A value holding "%%" takes part in the later replacements.
        {{"TWO_PLACES", "a%%b", "c"}, "acb of %%"},
        {{"SELF_ESTEEM_ZERO", "unused"}, "Neutral"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(I18n::T(c.keys), c.text) << c.keys.size();
    EXPECT_EQ(I18n::T("TWO_PLACES", 12, 30), "12 of 30");
    // Values of mixed types go in one call; the float appears as 2.5, without trailing zeros.
    EXPECT_EQ(I18n::T("TWO_PLACES", "x", 2.5f), "x of 2.5");
    EXPECT_FALSE(LoggedWarning(""));
}

TEST_F(I18nTest, TheFirstLabelDialogueWithTheKeyWins) {
    EXPECT_EQ(I18n::T("SHARED"), "from the locker room");
    // The swap takes effect without another set-up, so the service goes through its list afresh at
    // each lookup.
    std::swap(service->LabelDialogues[1], service->LabelDialogues[2]);
    EXPECT_EQ(I18n::T("SHARED"), "from the morning talk");
    // Custom ids compare exactly.
    EXPECT_EQ(I18n::T("shared"), "shared");
}

TEST_F(I18nTest, MissesAndEmptyCallsWithTheirLogLines) {
    EXPECT_EQ(I18n::T("NO_SUCH_KEY", "1"), "NO_SUCH_KEY");
    EXPECT_EQ(CountLogged("Missing any translation for NO_SUCH_KEY"), 1);
    EXPECT_TRUE(LoggedWarning("Missing any translation for NO_SUCH_KEY"));

    EXPECT_EQ(I18n::T(nullptr), "NULL");
    // A null held in a typed pointer, followed by a value, is a different call from the bare
    // nullptr above and must end the same way.
    const char* none = nullptr;
    EXPECT_EQ(I18n::T(none, "x"), "NULL");
    EXPECT_EQ(I18n::T(std::span<const std::string>()), "NULL");
    // A blank key would match the first node without a custom id; it counts as no key.
    EXPECT_EQ(I18n::T(""), "NULL");
    EXPECT_EQ(I18n::T("  ", "x"), "NULL");
    // Five calls so far had no usable key: the literal null, the typed null, the empty span, the
    // empty string and the blanks. Each logs its own line.
    EXPECT_EQ(CountLogged("Calling T with null/empty argument"), 5);
    EXPECT_TRUE(LoggedWarning("Calling T with null/empty argument"));
}

TEST_F(I18nTest, ALookupIsADisplayOfTheNode) {
    const DialogueNode* node = FileManager::FindLoadedNodeByCustomId("COUNTED");
    ASSERT_TRUE(node);
    // The first lookup already says 1, so the visit is counted before the text is put together.
    EXPECT_EQ(I18n::T("COUNTED"), "Seen 1 times");
    EXPECT_EQ(I18n::T("COUNTED"), "Seen 2 times");
    EXPECT_EQ(node->count(), 2);
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), 42);
}

TEST_F(I18nTest, LookupsNeedTheLatch) {
    service->Setup = BW::Setuppable::NewInstance();
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again
    // for the outer check.
    EXPECT_THROW(
        {
            try {
                I18n::T("SELF_ESTEEM_ZERO");
            } catch (const BW::FrameworkError& e) {
                EXPECT_STREQ(e.what(), "I18n not setupped");
                throw;
            }
        },
        BW::FrameworkError);
    service->Setup.Setupping(1);
    EXPECT_THROW(I18n::T("SELF_ESTEEM_ZERO"), BW::FrameworkError);
    service->SetupI18n(); // SETUPPING: nothing happens
    EXPECT_THROW(I18n::T("SELF_ESTEEM_ZERO"), BW::FrameworkError);
    // Only a fresh latch lets the set-up run; with the one left in its under-way state, SetupI18n
    // would return without doing anything again.
    service->Setup = BW::Setuppable::NewInstance();
    service->SetupI18n();
    EXPECT_EQ(I18n::T("SELF_ESTEEM_ZERO"), "Neutral");
}

TEST_F(I18nTest, LanguageCodesAndTheEngineSwitch) {
    struct {
        const char* code;
        SystemLanguage language;
    } codes[] = {
        {"EN", SystemLanguage::English}, {"IT", SystemLanguage::Italian},  {"FR", SystemLanguage::French},
        {"DE", SystemLanguage::German},  {"ES", SystemLanguage::Spanish},  {"PT", SystemLanguage::Portuguese},
        {"CH", SystemLanguage::Chinese}, {"JP", SystemLanguage::Japanese}, {"jp", SystemLanguage::English},
        {"ZH", SystemLanguage::English}, {"", SystemLanguage::English},    {" IT", SystemLanguage::English}};
    // Codes match exactly: lower case, a leading space or an unlisted code such as ZH all fall
    // back to English.
    for (const auto& c : codes) {
        I18n::CurrentLanguage = c.code;
        EXPECT_EQ(I18n::GetCurrentLanguage(), c.language) << c.code;
    }
    // As the language picker does it: the code, then the engine.
    I18n::CurrentLanguage = "IT";
    // Setting the code alone translates nothing; the loaded texts change only with this switch.
    ASSERT_TRUE(LoquentManager::SwitchLanguage(I18n::GetCurrentLanguage()).Succeeded());
    EXPECT_EQ(I18n::T("SKILL_LEVEL", 3), "Livello di abilità 3");
    I18n::CurrentLanguage = "FR";
    ASSERT_TRUE(LoquentManager::SwitchLanguage(I18n::GetCurrentLanguage()).Succeeded());
    EXPECT_EQ(I18n::T("COACH_SCORE_DESC", 4, 7), "Tu as saisi 4 occasions sur 7");
}

TEST_F(I18nTest, ASecondServiceGoesAwayAndLeavesTheFirstOnesState) {
    EXPECT_EQ(I18n::CurrentLanguage, "EN");
    EXPECT_TRUE(service->gameObject().IsPersistent());
    // A value other than the initial EN, so that a second service resetting the language would be
    // noticed.
    I18n::CurrentLanguage = "DE";
    auto* later = Engine::GameObject::Create("I18n (scene)");
    later->AddComponent<I18n>();
    // The second object is looked for only after a frame has run.
    Frames(1);
    EXPECT_EQ(I18n::I(), service);
    EXPECT_EQ(I18n::CurrentLanguage, "DE");
    EXPECT_FALSE(Engine::GameObject::Find("I18n (scene)"));
    EXPECT_FALSE(LoggedWarning(""));
}

TEST_F(I18nTest, LabelsAreTranslatedInPlace) {
    auto* a = Engine::GameObject::Create("A")->AddComponent<Engine::UIText>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<Engine::UIText>();
    a->SetText("NEWS");
    b->SetText("NOT_A_KEY");
    Engine::Text* labels[] = {a, nullptr, b};
    // Each label's own text serves as its key. The null entry is warned about and skipped, and the
    // label after it is still handled.
    I18n::T(std::span<Engine::Text* const>(labels));
    EXPECT_EQ(a->text(), "News");
    EXPECT_EQ(b->text(), "NOT_A_KEY");
    EXPECT_TRUE(LoggedWarning("a label to translate is missing"));
}

// Occurrences count from 1 and do not overlap: in "%%%%" the second match starts at index 2,
// giving "%%X", where overlapping matches would give "%X%". A number that is zero, negative or
// past the last match leaves the text alone, as does an empty search string.
TEST(ReplaceNthOccurance, Cases) {
    struct {
        std::string text, find, replace;
        int nth;
        std::string out;
    } cases[] = {
        {"a%%b%%c", "%%", "X", 1, "aXb%%c"},
        {"a%%b%%c", "%%", "X", 2, "a%%bXc"},
        {"a%%b%%c", "%%", "X", 3, "a%%b%%c"},
        {"a%%b", "%%", "X", 0, "a%%b"},
        {"a%%b", "%%", "X", -1, "a%%b"},
        {"%%%", "%%", "X", 1, "X%"},
        {"%%%%", "%%", "X", 2, "%%X"},
        {"abc", "", "X", 1, "abc"},
        {"", "%%", "X", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(I18n::ReplaceNthOccurance(c.text, c.find, c.replace, c.nth), c.out)
            << c.text << " " << c.nth;
}

} // namespace
