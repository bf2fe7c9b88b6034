// The dialogue text field: start-up from its reference, SetText, stored contents, parsers, and the
// refresh after a language switch that changes no variable and no count.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DialogueFixture.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/Hooks.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/LoquentTextField.h"
#include "engine/ui/Graphic.h"

using namespace KX::Loquent;

namespace {

// These GUIDs must match the demo project's assets. The first and last name dialogues; kZero is a
// node inside the kLabels dialogue.
constexpr std::string_view kLabels = "db82bd78-7ea3-5a9e-9fa4-066b6a926e20";
constexpr std::string_view kZero = "497ab82c-fc23-5457-bb24-61b5faaec5ba"; // SELF_ESTEEM_ZERO, "Neutral"
constexpr std::string_view kMorningTalk = "c03cc4dd-bad9-57e8-9ffc-1e45992bd689";

// Fills in the project path as well as the two GUIDs, so that the field can load the dialogue
// itself when only the project is there.
DialogueReference ToNode(std::string_view dialogue, std::string_view node) {
    DialogueReference r;
    r.guid = std::string(dialogue);
    r.nodeGuid = std::string(node);
    r.projectPath = std::string(FileManager::DefaultProjectPath);
    return r;
}

class TextFieldTest : public Testing::DialogueTest {
  protected:
    // The hooks are global and one test installs a default text parser. Left in place, it would
    // wrap the texts of later tests in angle brackets.
    void TearDown() override {
        KX::Loquent::ResetHooks();
        DialogueTest::TearDown();
    }
    // A field whose widget sits on a child, as a scene's label would have it.
    LoquentTextField* MakeField(DialogueReference reference = {}, bool withWidget = true) {
        // The widget is created before the field is added, so it is already in place when the
        // field starts. Each call with a widget overwrites the member, so a test with two fields
        // has to save the first pointer. Without a widget the member keeps its value, which is
        // null in a fresh test.
        auto* object = Engine::GameObject::Create("Label");
        if (withWidget) widget = Engine::GameObject::Create("Text", object)->AddComponent<Engine::UIText>();
        return object->AddComponent<LoquentTextField>(std::move(reference));
    }
    // Neither lookup is checked, so the dialogue must be loaded before this is called.
    static const DialogueNode* Node(std::string_view dialogue, std::string_view node) {
        return FileManager::GetLoadedDialogueByGuid(dialogue)->GetNodeByGuid(node);
    }

    Engine::UIText* widget = nullptr;
};

TEST_F(TextFieldTest, ShowsItsReferencedNodeOnceTheProjectIsThereAndFollowsTheLanguage) {
    LoquentTextField* field = MakeField(ToNode(kLabels, kZero));
    // Starting with visible text makes the empty result below proof that the field cleared the
    // widget, and not that it was empty all along.
    widget->SetText("placeholder");
    Frames(3);
    EXPECT_EQ(widget->text(), "") << "the first frame empties the widget";
    EXPECT_FALSE(field->startupCompleted());

    ASSERT_TRUE(LoadDemo(false).Succeeded()); // the project alone: the field loads its dialogue
    Frames(2);
    EXPECT_TRUE(field->startupCompleted());
    EXPECT_TRUE(field->textApplied());
    EXPECT_EQ(widget->text(), "Neutral");
    EXPECT_TRUE(FileManager::IsDialogueLoaded(kLabels));
    const DialogueNode* zero = Node(kLabels, kZero);
    EXPECT_EQ(field->currNode(), zero);
    EXPECT_EQ(zero->count(), 0) << "the start-up text counts no visit by default";

    // No frame runs between the switch and the check, so the refresh has to happen inside
    // SwitchLanguage itself.
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::Italian).Succeeded());
    EXPECT_EQ(widget->text(), "Neutrale");
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::French).Succeeded());
    EXPECT_EQ(widget->text(), "Neutre");
    EXPECT_EQ(field->currNode(), zero);
    EXPECT_EQ(zero->count(), 0);
}

TEST_F(TextFieldTest, AnEmptyReferenceShowsNothingUntilSetTextAndStillFollowsTheLanguage) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    LoquentTextField* field = MakeField();
    widget->SetText("");
    Frames(2);
    // The two flags differ here: with no reference the start-up is complete, yet no text has been
    // applied.
    EXPECT_TRUE(field->startupCompleted());
    EXPECT_FALSE(field->textApplied());
    EXPECT_EQ(widget->text(), "");
    // With no node set there is nothing to refresh, so the switch must leave the widget empty.
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::Italian).Succeeded());
    EXPECT_EQ(widget->text(), "");

    const DialogueNode* restart = FileManager::FindLoadedNodeByCustomId("SURE_RESTART_GO");
    field->SetText(restart);
    // The text comes out in the language active when SetText is called, not in the one the field
    // started with.
    EXPECT_EQ(widget->text(), "Ricomincia");
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::English).Succeeded());
    EXPECT_EQ(widget->text(), "Restart");
}

TEST_F(TextFieldTest, SetTextBeforeTheStartUpCompletesItAtOnce) {
    LoquentTextField* field = MakeField(ToNode(kLabels, kZero));
    Frames(2); // waiting for a project that is not there
    ASSERT_FALSE(field->startupCompleted());
    // No frame runs between loading and SetText, so the waiting start-up routine gets no chance to
    // see the project first.
    ASSERT_TRUE(LoadDemo().Succeeded());
    const DialogueNode* news = FileManager::FindLoadedNodeByCustomId("NEWS");
    field->SetText(news);
    EXPECT_TRUE(field->startupCompleted());
    EXPECT_EQ(widget->text(), "News");
    Frames(3); // the start-up routine was stopped: it does not show its own node afterwards
    EXPECT_EQ(widget->text(), "News");
    EXPECT_EQ(field->currNode(), news);
}

TEST_F(TextFieldTest, StoredContentsAreShownWithoutEvaluatingTheTextAgain) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // Starting the walk evaluates the greeting, stores the result and raises the node's count to
    // 1. The stored text was made for a first visit, so it differs from what an evaluation now
    // would give.
    DialogueRunner walk(FileManager::GetLoadedDialogueByGuid(kMorningTalk));
    const DialogueNode* greeting = walk.Start();
    ASSERT_TRUE(greeting);
    ASSERT_EQ(greeting->customId, "GREETING");
    EXPECT_EQ(greeting->count(), 1);
    LoquentTextField* field = MakeField();
    Frames(1);
    // Evaluated again, with a count, this would say "Hi again.".
    field->SetText(greeting, 0, StringParserMode::Default, true);
    EXPECT_EQ(widget->text(), walk.parsedContents()[0].parsedText);
    EXPECT_EQ(widget->text(), "Hi.");
    // The count stays at 1 although the call above asked for a visit to be counted: showing stored
    // contents skips the counting along with the evaluation.
    EXPECT_EQ(greeting->count(), 1);
    // Another text of the node has nothing stored and is evaluated.
    field->SetText(greeting, 1, StringParserMode::Default, false);
    EXPECT_EQ(widget->text(), "Morning.");
}

TEST_F(TextFieldTest, ALanguageRefreshRunsNoAssignmentAndCountsNoVisit) {
    // The edit is made in a copy of the assets and before LoadDemo reads them. The ordered JSON
    // type keeps the keys in file order when the dialogue is written back.
    const auto root = CopyAssets();
    const auto file = root / "dialogue/01_Labels/UI Labels.txt";
    auto json = nlohmann::ordered_json::parse(ReadText(file));
    for (auto& node : json["nodes"])
        if (node["customId"] == "NEWS") node["texts"] = {"News {MATCH_NUMBER = MATCH_NUMBER + 1}"};
    WriteText(file, json.dump(1));
    ASSERT_TRUE(LoadDemo().Succeeded());
    LoquentTextField* field = MakeField();
    Frames(1);
    const DialogueNode* news = FileManager::FindLoadedNodeByCustomId("NEWS");
    // This first showing asks for a count and runs the assignment: MATCH_NUMBER goes from 0 to 1
    // and the node's count to 1. The braces leave no trace in the text, which is shown as "News".
    field->SetText(news, 0, StringParserMode::Default, true);
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), 1);
    EXPECT_EQ(news->count(), 1);
    // German has no files: the same English text, shown again by the refresh.
    widget->SetText("");
    ASSERT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::German).Succeeded());
    EXPECT_EQ(widget->text(), "News");
    // A refresh that evaluated the text in the ordinary way would leave 2 here.
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), 1);
    EXPECT_EQ(news->count(), 1);
}

TEST_F(TextFieldTest, ParsersTheFieldsOwnOrTheGlobalOne) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    KX::Loquent::Hooks().DefaultTextParser = [](LoquentTextField&, const NodeContentInfo&,
                                                const std::string& t) { return "<" + t + ">"; };
    LoquentTextField* global = MakeField();
    // Kept because the next MakeField call points the member at the second field's widget.
    Engine::UIText* globalWidget = widget;
    LoquentTextField* own = MakeField();
    Frames(1);
    const DialogueNode* news = FileManager::FindLoadedNodeByCustomId("NEWS");
    global->SetText(news);
    EXPECT_EQ(globalWidget->text(), "<News>");
    // The parser receives the content's own text and the text to be shown, which are equal here.
    // The result has no angle brackets, so a parser given to the field replaces the global one and
    // is not chained with it.
    own->SetText(news, 0, [](LoquentTextField&, const NodeContentInfo& info, const std::string& t) {
        return info.text + "|" + t;
    });
    EXPECT_EQ(widget->text(), "News|News");
    // The given parser stays the field's own for later texts.
    own->SetText(FileManager::FindLoadedNodeByCustomId("FULLSCREEN"));
    EXPECT_EQ(widget->text(), "Full screen|Full screen");
}

TEST_F(TextFieldTest, WithoutAWidgetItWarnsOnceAndNeverShowsAnything) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // There is no widget in this test, so the member is null and must not be used.
    LoquentTextField* field = MakeField(ToNode(kLabels, kZero), false);
    Frames(2);
    EXPECT_TRUE(LoggedWarning("No text component present on \"Label\""));
    // Two frames have run by now, so a warning repeated on each frame would be counted twice.
    EXPECT_EQ(CountLogged("No text component present"), 1);
    field->SetText(FileManager::FindLoadedNodeByCustomId("NEWS"));
    EXPECT_FALSE(field->textApplied());
}

TEST_F(TextFieldTest, ADisableBeforeTheStartUpEndsBeginsItAnewOnTheNextEnable) {
    LoquentTextField* field = MakeField(ToNode(kLabels, kZero));
    Frames(2);
    // The field is switched off while it still waits for a project, and the project then arrives
    // during the disabled time. The field has to find it after being enabled, without a further
    // load to wake it.
    field->SetEnabled(false);
    ASSERT_TRUE(LoadDemo().Succeeded());
    Frames(3);
    EXPECT_FALSE(field->startupCompleted()) << "a disabled field waits";
    EXPECT_EQ(widget->text(), "");
    field->SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(field->startupCompleted());
    EXPECT_EQ(widget->text(), "Neutral");
}

TEST_F(TextFieldTest, ADestroyedFieldStopsListening) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    LoquentTextField* field = MakeField(ToNode(kLabels, kZero));
    Frames(2);
    ASSERT_EQ(widget->text(), "Neutral");
    // Taken while the field is listening, and compared as a difference because other objects may
    // listen too.
    const std::size_t listeners = LoquentNotifier::OnLanguageChanged().Count();
    // The field and its widget must not be touched after this. The frame that follows lets the
    // destruction take effect, and the last switch shows that notifying the remaining listeners
    // still works.
    Engine::GameObject::Destroy(&field->gameObject());
    Frames(1);
    EXPECT_EQ(LoquentNotifier::OnLanguageChanged().Count(), listeners - 1);
    EXPECT_TRUE(LoquentManager::SwitchLanguage(SystemLanguage::Italian).Succeeded());
}

} // namespace
