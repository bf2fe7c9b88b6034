// Languages of the bundled project: translations applied while dialogues load, the switch of the
// loaded dialogues (another block of texts, the same graph), its refusals, and a switch that meets
// broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"

using namespace KX::Loquent;

namespace {

// Loads the bundled project in one language, switches it to others, and reads the label texts back
// through custom ids that stay the same in each language. The loaded project is static state
// shared by the manager and file layers, so each test loads what it needs. A switch returns a
// handle that is false when refused and otherwise tells whether it succeeded, while a subscription
// records the language names announced. Tests that damage or edit files copy the assets before
// loading, and the others read the bundled ones.
constexpr std::string_view kLabelsGuid = "db82bd78-7ea3-5a9e-9fa4-066b6a926e20";
// Relative to the asset root, so the same path serves both the copy a test damages and the source
// it restores from. The GUID in the file name is the one above.
const std::string kItalianCsv =
    "dialogue/Localization/Italian/UI Labels - db82bd78-7ea3-5a9e-9fa4-066b6a926e20.csv";

// Every text of every loaded dialogue, by dialogue GUID, node and position.
using AllTexts = std::map<std::string, std::vector<std::vector<std::string>>>;
// Copies the characters instead of keeping views, so a snapshot stays comparable after later
// switches or an unload. The map sorts by GUID, which makes two snapshots equal whatever order the
// dialogues were loaded in.
AllTexts Snapshot() {
    AllTexts out;
    for (const auto& d : FileManager::LoadedDialogues()) {
        auto& nodes = out[d->guid()];
        for (const DialogueNode& n : d->nodes())
            nodes.emplace_back(n.texts().begin(), n.texts().end());
    }
    return out;
}

class LanguageTest : public Testing::DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        // The handler captures this fixture, so the subscription must not outlive it; the id is
        // kept for TearDown to remove it.
        changed_ = LoquentNotifier::OnLanguageChanged().Subscribe(
            [this](const std::string& name) { changes.push_back(name); });
    }
    void TearDown() override {
        LoquentNotifier::OnLanguageChanged().Unsubscribe(changed_);
        DialogueTest::TearDown();
    }

    WaitHandle LoadIn(SystemLanguage language) {
        // With true the dialogues are loaded along with the project. The test that wants them left
        // out passes false and loads one itself.
        return LoquentManager::LoadProject(FileManager::DefaultProjectPath, true, language);
    }
    // Gives the first raw text, before any parsing, as a copy. A missing dialogue, node or text
    // yields "<missing>", so a failed look-up shows as a readable mismatch and not as a crash.
    static std::string Label(std::string_view customId) {
        auto labels = FileManager::GetLoadedDialogueByGuid(kLabelsGuid);
        const DialogueNode* node = labels ? labels->GetNodeByCustomId(customId) : nullptr;
        return node && !node->texts().empty() ? std::string(node->texts()[0]) : "<missing>";
    }

    // Needs the label dialogue to be loaded, as the result is dereferenced unchecked. The dialogue
    // owns the node returned.
    static const DialogueNode* labelsNode(std::string_view customId) {
        return FileManager::GetLoadedDialogueByGuid(kLabelsGuid)->GetNodeByCustomId(customId);
    }

    // Names in the order they were announced; a refused switch adds nothing.
    std::vector<std::string> changes;

  private:
    int changed_ = 0;
};

TEST_F(LanguageTest, TheBundledTranslationsAreReadInEitherFormat) {
    struct {
        SystemLanguage language;
        const char* zero;
        const char* warning;
        const char* restart;
    } cases[] = {
        {SystemLanguage::English, "Neutral", "This story touches on anxiety and self-doubt.",
         "Start a new game? Your progress will be lost."},
        // The project's format: a .csv with a header, the actor column and one quoted cell.
        {SystemLanguage::Italian, "Neutrale",
         "Questa storia parla di ansia e del \"non sentirsi all'altezza\".",
         "Iniziare una nuova partita? I tuoi progressi andranno persi."},
        // The other format: a .po, one msgstr over continuation lines.
        {SystemLanguage::French, "Neutre", "Cette histoire aborde l'anxiété et le doute de soi.",
         "Commencer une nouvelle partie ?\nTa progression sera perdue."},
        // No files: the dialogues' own texts.
        {SystemLanguage::German, "Neutral", "This story touches on anxiety and self-doubt.",
         "Start a new game? Your progress will be lost."},
    };
    for (const auto& c : cases) {
        // Each language starts from an unloaded project, so this covers translation during loading
        // and not the switch.
        LoquentManager::UnloadProject();
        ASSERT_TRUE(LoadIn(c.language).Succeeded());
        EXPECT_EQ(LoquentManager::currLanguageSL(), c.language);
        EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), c.zero);
        EXPECT_EQ(Label("CONTENT_WARNING_CONTENT"), c.warning);
        EXPECT_EQ(Label("SURE_RESTART_NEWGAME"), c.restart);
        // The C++ literal stands for \[A\]: the escaping backslashes must come through each
        // format's reader untouched, since these are unparsed texts.
        EXPECT_EQ(Label("BRACKETS_SAMPLE").find("\\[A\\]") != std::string::npos, true)
            << Label("BRACKETS_SAMPLE");
    }
    EXPECT_FALSE(LoggedError(""));
    EXPECT_FALSE(LoggedWarning(""));
}

TEST_F(LanguageTest, AProjectInTheOtherFormatReadsBothToo) {
    const auto root = CopyAssets();
    // Edited before the load, which reads the format from the index. Value 0 is PO, yet the
    // Italian .csv must still be found after the French .po.
    Edit(root / "dialogue/index.txt", "\"localizationFormat\": 1", "\"localizationFormat\": 0");
    ASSERT_TRUE(LoadIn(SystemLanguage::French).Succeeded());
    EXPECT_EQ(FileManager::currProjectLocalizationFormat(), LocalizationFormat::PO);
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutre");
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::Italian).Succeeded());
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutrale");
}

TEST_F(LanguageTest, ASwitchAndBackLeavesEveryTextAsItWas) {
    ASSERT_TRUE(LoadIn(SystemLanguage::English).Succeeded());
    const AllTexts english = Snapshot();
    // A copy of the list, so the later comparison is against the dialogues and order from before
    // the switches.
    const auto order = FileManager::LoadedDialogues();
    auto labels = FileManager::GetLoadedDialogueByGuid(kLabelsGuid);
    const DialogueNode* zero = labels->GetNodeByCustomId("SELF_ESTEEM_ZERO");
    // Visit count and local variable are play state; they are set here so that a switch that
    // rebuilt the nodes would be caught losing them.
    zero->SetCount(3);
    labels->localVars().SetInt("$seen", 2);

    // German has no files, so this step must take the French texts off again, and the last step
    // puts Italian back on from there.
    for (SystemLanguage l :
         {SystemLanguage::Italian, SystemLanguage::French, SystemLanguage::German, SystemLanguage::Italian}) {
        WaitHandle h = LoquentManager::SwitchLanguage(l);
        ASSERT_TRUE(h);
        EXPECT_TRUE(h.Succeeded()) << "a switch over direct reads is over when it returns";
        EXPECT_EQ(LoquentManager::currLanguageSL(), l);
    }
    // The game's objects are the same ones, with the new texts and their old state.
    EXPECT_EQ(FileManager::GetLoadedDialogueByGuid(kLabelsGuid), labels);
    // Compares addresses: pointers that the game took before the switches must still lead to the
    // live node.
    EXPECT_EQ(labels->GetNodeByCustomId("SELF_ESTEEM_ZERO"), zero);
    EXPECT_EQ(zero->texts()[0], "Neutrale");
    EXPECT_EQ(zero->count(), 3);
    EXPECT_EQ(labels->localVars().GetInt("$seen"), 2);
    EXPECT_EQ(FileManager::LoadedDialogues(), order);

    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::English).Succeeded());
    EXPECT_EQ(Snapshot(), english);
    // Five switches, five names, with Italian listed both times. Loading in English announced
    // nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"Italian", "French", "German", "Italian", "English"}));
    EXPECT_FALSE(LoggedWarning(""));
}

TEST_F(LanguageTest, ASwitchNeverChangesWhatAHolderOfTheDialogueAlreadyHas) {
    ASSERT_TRUE(LoadIn(SystemLanguage::English).Succeeded());
    std::shared_ptr<const Dialogue> labels = FileManager::GetLoadedDialogueByGuid(kLabelsGuid);
    const DialogueNode* zero = labels->GetNodeByCustomId("SELF_ESTEEM_ZERO");
    const std::size_t bytes = labels->MemoryBytes();
    // Neither the span nor the views own anything; they point into the text block the dialogue
    // held at this moment.
    const std::span<const std::string_view> english = zero->texts(); // as a walk might keep them
    const std::string_view englishText = english[0];
    const std::string_view guid = zero->guid;

    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::Italian).Succeeded());
    EXPECT_EQ(zero->texts()[0], "Neutrale");
    EXPECT_EQ(englishText, "Neutral") << "a text taken before the switch is still there, as it was";
    // The array of views has survived as well as the characters. A switch changes which block
    // texts() hands out and leaves the earlier block in place.
    EXPECT_EQ(english[0], "Neutral");
    EXPECT_EQ(zero->guid, guid);
    EXPECT_TRUE(labels->hasTranslatedTexts());
    const std::string_view italianText = zero->texts()[0];
    const std::size_t withItalian = labels->MemoryBytes();
    // The growth is the Italian block, kept beside the English one.
    EXPECT_GT(withItalian, bytes);

    // One block per language: switching back and forth reads nothing again and grows nothing.
    for (SystemLanguage l :
         {SystemLanguage::English, SystemLanguage::Italian, SystemLanguage::English, SystemLanguage::Italian})
        ASSERT_TRUE(LoquentManager::SwitchLanguage(l).Succeeded());
    // Equal addresses, not just equal characters, show that the first Italian block is used again
    // and was not built anew.
    EXPECT_EQ(zero->texts()[0].data(), italianText.data());
    EXPECT_EQ(labels->MemoryBytes(), withItalian);
    EXPECT_EQ(englishText, "Neutral");
}

TEST_F(LanguageTest, AWalkShowsItsNodeInTheNewLanguageWithoutCountingAVisit) {
    ASSERT_TRUE(LoadIn(SystemLanguage::English).Succeeded());
    DialogueRunner walk(FileManager::GetLoadedDialogueByGuid(kLabelsGuid));
    const DialogueNode* node = walk.Start();
    ASSERT_TRUE(node);
    ASSERT_EQ(walk.parsedContents().size(), 1u);
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Crushed");
    // Taken after Start, which may itself count a visit, so that any difference below comes from
    // the switch.
    const int count = node->count();
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::Italian).Succeeded());
    EXPECT_EQ(walk.GetCurrNode(), node);
    // The walk was not moved or restarted, yet its parsed content follows the switch.
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "A pezzi");
    EXPECT_EQ(DialogueRunner::StoredContent(*node, -1)->parsedText, "A pezzi");
    EXPECT_EQ(node->count(), count);
    // The walk goes on from the node where it stood, and the next one appears in Italian too.
    EXPECT_EQ(walk.Next(0), labelsNode("SELF_ESTEEM_MINUSTWO"));
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Scossa");
}

TEST_F(LanguageTest, SwitchRefusals) {
    // With no project there is nothing to switch, and the handle itself is false, which is
    // different from a switch that ran and failed.
    EXPECT_FALSE(FileManager::SwitchLanguage("Italian"));
    EXPECT_TRUE(LoggedWarning("No dialogue project is loaded"));

    ASSERT_TRUE(LoadIn(SystemLanguage::English).Succeeded());
    EXPECT_FALSE(FileManager::SwitchLanguage("English"));
    EXPECT_TRUE(LoggedWarning("Language is already set to English"));

    // While a dialogue loads (simulated loading time), and again once it has loaded.
    LoquentData::I()->options.isDebug = true;
    LoquentData::I()->options.fooSimulateLoadingTimes = true;
    LoquentData::I()->options.loadingTimePerDialogue = 0.1f;
    const std::string morningTalk = "c03cc4dd-bad9-57e8-9ffc-1e45992bd689";
    // Unloaded first so that the next call really has to load it, now with the simulated delay of
    // 0.1 seconds.
    LoquentManager::UnloadDialogue(morningTalk);
    std::shared_ptr<const Dialogue> board;
    // The dialogue is handed out while still unfilled; isFilled turns true only once the loading
    // time has passed.
    ASSERT_TRUE(LoquentManager::LoadDialogue(morningTalk, &board));
    EXPECT_FALSE(FileManager::SwitchLanguage("Italian"));
    EXPECT_TRUE(LoggedWarning("Can't switch language while dialogues are being loaded"));
    // The refusal came before any change: no name was announced and the texts are still English.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutral");
    // Three times the loading time of the one dialogue under way, which leaves a margin for the
    // frames.
    RunSeconds(0.3);
    ASSERT_TRUE(board->isFilled());
    EXPECT_TRUE(FileManager::SwitchLanguage("Italian").Succeeded());
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutrale");
}

TEST_F(LanguageTest, ANameTheProjectDoesNotListMeansItsFirstLanguageEveryTime) {
    ASSERT_TRUE(LoadIn(SystemLanguage::Italian).Succeeded());
    EXPECT_TRUE(FileManager::SwitchLanguage("Klingon").Succeeded());
    EXPECT_EQ(FileManager::currProjectLanguage(), "English");
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutral");
    // Not refused as already set, although the project's language is English by now, and announced
    // again. Listeners get the name that was asked for, not the one used.
    EXPECT_TRUE(FileManager::SwitchLanguage("Klingon").Succeeded());
    EXPECT_EQ(changes, (std::vector<std::string>{"Klingon", "Klingon"}));
}

TEST_F(LanguageTest, ADialogueLoadedAfterASwitchComesInTheNewLanguage) {
    ASSERT_TRUE(LoquentManager::LoadProject(FileManager::DefaultProjectPath, false).Succeeded());
    // No dialogue is loaded yet, so the switch has no texts to change; it still succeeds and sets
    // the language for later loads.
    EXPECT_TRUE(FileManager::SwitchLanguage("French").Succeeded());
    std::shared_ptr<const Dialogue> labels;
    LoquentManager::LoadDialogue(kLabelsGuid, &labels);
    ASSERT_TRUE(labels && labels->isFilled());
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutre");
}

// The switch reads translation files only: a broken one leaves that dialogue in the first
// language, and nothing it meets can lose a loaded dialogue or keep the switch from ending.
TEST_F(LanguageTest, ASwitchThatMeetsBrokenFilesStillEndsAndLosesNothing) {
    const auto root = CopyAssets();
    ASSERT_TRUE(LoadIn(SystemLanguage::English).Succeeded());
    const auto order = FileManager::LoadedDialogues();
    // The labels' translation becomes unreadable (a folder where the file was), and a dialogue
    // file goes away after its dialogue was loaded.
    std::filesystem::remove(root / kItalianCsv);
    // A folder under the file's name means the path exists but cannot be read as a file, which is
    // a different case from a missing translation.
    std::filesystem::create_directory(root / kItalianCsv);
    // Only translation files may be read by a switch, so losing this source file must not affect
    // the dialogue already in memory.
    std::filesystem::remove(root / "dialogue/03_Theatre/Morning Talk.txt");

    WaitHandle h = FileManager::SwitchLanguage("Italian");
    ASSERT_TRUE(h);
    // One unreadable translation is a warning, not a failure of the whole switch.
    EXPECT_TRUE(h.Succeeded());
    EXPECT_EQ(changes, (std::vector<std::string>{"Italian"}));
    EXPECT_TRUE(LoggedWarning("Error when loading locale of \"UI Labels\""));
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutral");
    EXPECT_EQ(FileManager::LoadedDialogues(), order);
    // Anything left in this list would make later switches be refused as still loading.
    EXPECT_TRUE(FileManager::DialoguesBeingLoaded().empty());

    // The file mended, the next switch picks it up.
    std::filesystem::remove(root / kItalianCsv);
    std::filesystem::copy_file(Testing::SourceAssets() / kItalianCsv, root / kItalianCsv);
    // Italian is already the current language, so asking for it again would be refused. Going
    // through French makes the file be tried once more, which also shows that the failed read was
    // not remembered as a result.
    EXPECT_TRUE(FileManager::SwitchLanguage("French").Succeeded());
    EXPECT_TRUE(FileManager::SwitchLanguage("Italian").Succeeded());
    EXPECT_EQ(Label("SELF_ESTEEM_ZERO"), "Neutrale");
}

TEST_F(LanguageTest, MissingTranslationsAreVerboseOnly) {
    LoquentManager::Init(); // the set-up applies the settings' level
    // Must come after Init, which would otherwise put the settings' level back and hide the
    // verbose lines counted below.
    Loqlogger::logLevel = LogLevel::Verbose;
    ASSERT_TRUE(LoadIn(SystemLanguage::Italian).Succeeded());
    // Every dialogue without an Italian file reverts to the English texts.
    const int loaded = static_cast<int>(FileManager::LoadedDialogues().size());
    int translated = 0;
    // Counts the .csv files in the source folder, so the expected number follows the assets. This
    // relies on each of them belonging to a loaded dialogue.
    for (const auto& entry :
         std::filesystem::directory_iterator(Testing::SourceAssets() / "dialogue/Localization/Italian"))
        translated += entry.path().extension() == ".csv" ? 1 : 0;
    // Guards the count below: with no translations found, the test would pass without telling a
    // translated dialogue from an untranslated one.
    EXPECT_GT(translated, 1);
    // One line for each dialogue without a file: ten loaded with four translated would give six.
    EXPECT_EQ(CountLogged("Failed to load locale, reverting to default language"), loaded - translated);
    EXPECT_FALSE(LoggedWarning(""));
}

TEST_F(LanguageTest, TheReadAheadWorkersChangeNothing) {
    std::vector<AllTexts> seen;
    for (int workers : {0, 3}) {
        LoquentManager::UnloadProject();
        // Set while nothing is loaded, so the whole load and the switch after it run with this
        // number of workers. Zero is the plain case that three is measured against.
        FileManager::readAheadWorkers = workers;
        ASSERT_TRUE(LoadIn(SystemLanguage::English).Succeeded());
        ASSERT_TRUE(FileManager::SwitchLanguage("Italian").Succeeded());
        seen.push_back(Snapshot());
    }
    // Covers each text of each loaded dialogue, so a translation applied to the wrong dialogue or
    // node by the workers would show.
    EXPECT_EQ(seen[0], seen[1]);
}

} // namespace
