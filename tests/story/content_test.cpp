// The bundled story's content, checked as loaded: every branch of every quest's runnable question
// gives all four answers, every variable a dialogue names exists, the values scripts hand to the
// game name things that exist (places, phases, characters, dialogues), the characters' own
// dialogues and text references resolve, and in the crisis there is always a quest to play.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BundledStory.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/NodeTexts.h"
#include "dialogue/SpecialVars.h"
#include "story/TheatreTypes.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Loquent::Dialogue;
using KX::Loquent::DialogueNode;
using KX::Loquent::DialogueNodeType;

// ---- reading scripts

bool IdentStart(char c) {
    // The cast matters because std::isalpha is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes. The dollar sign is let in so that script locals are read as
    // whole names; the variable test later skips them by that first character.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}
// Digits count here but not in IdentStart. The assignment readers below test a name's first
// character with this function too, so they would also take a name that begins with a digit.
bool IdentPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The names an expression reads or writes, string literals and calls left out.
void NamesIn(std::string_view expression, std::vector<std::string>& out) {
    // The loop has no step of its own: each of the three branches must move i forward, or the scan
    // would never end. Names are appended in reading order, duplicates included, and out is not
    // cleared first.
    for (std::size_t i = 0; i < expression.size();) {
        const char c = expression[i];
        if (c == '"') {
            const std::size_t close = expression.find('"', i + 1);
            // A literal runs to the next quote, with no special meaning for a backslash. If no
            // closing quote follows, the rest of the expression counts as part of the literal and
            // yields no names.
            i = close == std::string_view::npos ? expression.size() : close + 1;
        } else if (IdentStart(c)) {
            std::size_t j = i;
            while (j < expression.size() && IdentPart(expression[j]))
                ++j;
            std::string name(expression.substr(i, j - i));
            std::size_t k = j;
            while (k < expression.size() && expression[k] == ' ')
                ++k;
            // Spaces between the name and the bracket are allowed, so in `Foo (X)` the name Foo is
            // dropped as a call.
            const bool call = k < expression.size() && expression[k] == '(';
            if (!call) out.push_back(std::move(name));
            // The scan resumes right after the name, not after a call's closing bracket, so
            // arguments are still read: `Foo (X)` yields X.
            i = j;
        } else {
            // Operators, brackets, spaces and digits are stepped over one at a time. A number is
            // thus ignored, but letters directly behind it start a name: `2x` yields x.
            ++i;
        }
    }
}

// The script blocks of a text: "{...}" in shown texts; the whole text in a condition.
std::vector<std::string_view> Scripts(const DialogueNode& node, std::string_view text) {
    // Conditions are written without braces, so the text itself is the script. In either case the
    // returned views point into the characters of the text passed in and must not outlive them.
    if (node.type == DialogueNodeType::Condition || node.type == DialogueNodeType::MultiCondition)
        return {text};
    std::vector<std::string_view> blocks;
    // The search goes on from just behind the opening brace, not behind the closing one, so nested
    // braces give overlapping blocks: `{a{b}` yields `a{b` and then `b`.
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // If no closing brace follows this opening one, none follows a later one either, so the
        // search can stop altogether.
        if (close == std::string_view::npos) break;
        blocks.push_back(text.substr(open + 1, close - open - 1));
    }
    return blocks;
}

// Every `{NAME = "value"}` of a text (a plain assignment, not ==).
std::vector<std::pair<std::string, std::string>> StringAssignments(std::string_view text) {
    // Pairs keep their order and duplicates, and only the assignment that directly follows an
    // opening brace is seen. For `{A = "b"}`, i is 1 and j is 2 around the name, k moves from the
    // equals sign at 3 to the quote at 5, and the closing quote at 7 leaves the value b.
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t i = open + 1;
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < text.size() && IdentPart(text[j]))
            ++j;
        std::size_t k = j;
        while (k < text.size() && text[k] == ' ')
            ++k;
        // An empty name, a missing equals sign or a comparison disqualifies the brace. The length
        // test comes before the two reads so that text[k + 1] stays inside the text.
        if (j == i || k + 1 >= text.size() || text[k] != '=' || text[k + 1] == '=') continue;
        ++k;
        while (k < text.size() && text[k] == ' ')
            ++k;
        // Only quoted literals are collected. A number, a variable or a call on the right side is
        // skipped, since its value can't be checked by reading the text.
        if (k >= text.size() || text[k] != '"') continue;
        const std::size_t close = text.find('"', k + 1);
        if (close == std::string_view::npos) continue;
        out.emplace_back(std::string(text.substr(i, j - i)), std::string(text.substr(k + 1, close - k - 1)));
    }
    return out;
}

// Names a text assigns.
std::set<std::string> Assigned(const DialogueNode& node) {
    // The result is the union over all the node's texts, whichever of them would be used in play.
    // Each block contributes at most its leading name, so `A = 1; B = 2` gives A alone. Unlike
    // StringAssignments, the kind of value does not matter.
    std::set<std::string> out;
    for (std::string_view text : node.texts())
        for (std::string_view block : Scripts(node, text)) {
            std::size_t i = 0;
            while (i < block.size() && block[i] == ' ')
                ++i;
            std::size_t j = i;
            while (j < block.size() && IdentPart(block[j]))
                ++j;
            std::size_t k = j;
            while (k < block.size() && block[k] == ' ')
                ++k;
            // The second character is checked to keep `A == 1` out. An equals sign that ends the
            // block still counts as an assignment.
            if (j > i && k < block.size() && block[k] == '=' &&
                (k + 1 >= block.size() || block[k + 1] != '='))
                out.insert(std::string(block.substr(i, j - i)));
        }
    return out;
}

// Every way through the graph from `node` to an end: the names each way assigns. A headless walk
// leaves content nodes through output 0; navigation nodes may take any output.
void Ways(const Dialogue& d, const DialogueNode* node, std::set<std::string> assigned,
          std::vector<const DialogueNode*>& path, std::vector<std::set<std::string>>& out) {
    // A null node stands for the end of a way, reached through a connection left empty, and the
    // names gathered so far become one result.
    if (!node) {
        out.push_back(std::move(assigned));
        return;
    }
    // The path holds just the nodes of the current way, so two branches may join at the same node
    // and both be followed. A way that loops or grows beyond 200 nodes is dropped without a
    // result; the caller therefore has to check that some way was found.
    if (std::find(path.begin(), path.end(), node) != path.end() || path.size() > 200)
        return; // loops end nowhere
    const std::set<std::string> here = Assigned(*node);
    // The set is passed by value, so what one branch adds does not leak into its siblings.
    assigned.insert(here.begin(), here.end());
    path.push_back(node);
    const bool navigation = node->type == DialogueNodeType::Condition ||
                            node->type == DialogueNodeType::MultiCondition ||
                            node->type == DialogueNodeType::Switch || node->type == DialogueNodeType::Random;
    // The number of ways multiplies at each navigation node: three two-way conditions in a row,
    // with no loops, give 2 x 2 x 2 = 8 sets.
    const std::size_t outputs = navigation ? node->nodeConnectionsGuids.size()
                                           : std::min<std::size_t>(1, node->nodeConnectionsGuids.size());
    // With no outputs the loop below never runs, so the end has to be recorded here. An output
    // that exists but is empty is recorded by the null case instead.
    if (outputs == 0) out.push_back(assigned);
    for (std::size_t o = 0; o < outputs; ++o) {
        const std::string_view next = node->nodeConnectionsGuids[o];
        Ways(d, next.empty() ? nullptr : d.GetNodeByGuid(next), assigned, path, out);
    }
    // This undoes the push above; without it, a node visited on one branch would look like a loop
    // on the next.
    path.pop_back();
}

class ContentTest : public Testing::BundledStoryTest {
  protected:
    // The match logic comes last in the list, so it has to pass the same checks as the quests' own
    // dialogues.
    std::vector<std::string> QuestTitles() const {
        std::vector<std::string> titles;
        for (const SF::QuestSource& q : storyAssets->Quests)
            titles.push_back(q.Dialogue);
        titles.push_back(storyAssets->MatchLogic);
        return titles;
    }
};

TEST_F(ContentTest, EveryQuestAnswersAllFourOnEveryBranchOfTheRunnableQuestion) {
    ASSERT_GE(storyAssets->Quests.size(), 4u);
    for (const std::string& title : QuestTitles()) {
        SCOPED_TRACE(title);
        auto logic = Loaded(title);
        ASSERT_TRUE(logic) << "the quest's logic dialogue is not in the project";
        // The question's branch: the output of the condition that tests for it.
        const DialogueNode* start = nullptr;
        // Text k of a MultiCondition belongs to output k, so the index of the matching text also
        // picks the connection. If several texts match, the last one found wins.
        for (const DialogueNode& node : logic->nodes())
            for (std::size_t k = 0; k < node.texts().size(); ++k)
                if (node.type == DialogueNodeType::MultiCondition &&
                    node.texts()[k].find("\"COMPUTE_RUNNABLE_AND_PRIORITY\"") != std::string_view::npos)
                    start = logic->GetNodeByGuid(node.nodeConnectionsGuids[k]);
        ASSERT_TRUE(start) << "no branch asks CMD == \"COMPUTE_RUNNABLE_AND_PRIORITY\"";
        std::vector<std::set<std::string>> ways;
        std::vector<const DialogueNode*> path;
        Ways(*logic, start, {}, path, ways);
        // Without this check, a branch made up of nothing but loops would pass, as the loop below
        // would have no ways to look at.
        ASSERT_FALSE(ways.empty());
        for (const auto& way : ways)
            for (const char* answer :
                 {"QUEST_CAN_RUN", "QUEST_PRIORITY", "QUEST_FOR_PHASE", "QUEST_AFFECTED_NPC"})
                EXPECT_TRUE(way.count(answer)) << "a branch leaves " << answer << " unset";
    }
}

TEST_F(ContentTest, EveryVariableADialogueNamesExists) {
    std::size_t checked = 0;
    for (const auto& dialogue : KX::Loquent::FileManager::LoadedDialogues())
        for (const DialogueNode& node : dialogue->nodes())
            for (std::string_view text : node.texts())
                for (std::string_view script : Scripts(node, text)) {
                    std::vector<std::string> names;
                    NamesIn(script, names);
                    for (const std::string& name : names) {
                        // A collected name has at least one character, so front() is valid.
                        if (name.front() == '$' || name == "true" || name == "false")
                            continue; // locals and literals
                        ++checked;
                        EXPECT_TRUE(KX::Loquent::LoquentVars::Exists(name))
                            << dialogue->title() << ": \"" << name << "\" is no story variable (in \"" << text
                            << "\")";
                    }
                }
    // This keeps the test from passing merely because few or no scripts were loaded or recognised.
    EXPECT_GT(checked, 100u);
}

// What scripts hand to the game by name must name something: the game would log and drop it.
TEST_F(ContentTest, TheNamesScriptsWriteNameThingsThatExist) {
    SF::Dramaturg& d = NewGame(SF::DramaturgTypes::FocusedScene::CUTSCENES);
    auto isPlace = [](const std::string& v) {
        // An empty value is accepted here, as it is for characters, match states and the next
        // scene. Phases, dialogues and love values get no such exception.
        return v.empty() || SF::ParseWorldLocationName(v).has_value();
    };
    auto isPhase = [](const std::string& v) {
        return v == "INTRO" || SF::DramaturgTypes::ParseStoryPhase(v).has_value();
    };
    auto isCharacter = [](const std::string& v) { return v.empty() || SF::NPC::FindNPCFromName(v); };
    auto isDialogue = [](const std::string& v) { return Loaded(v) != nullptr; };
    auto isLove = [](const std::string& v) { return SF::ParseLoveRelationship(v).has_value(); };
    auto isMatchState = [](const std::string& v) {
        return v.empty() || SF::ParseQuestMatchState(v).has_value();
    };
    auto isFocus = [](const std::string& v) { return v.empty() || SF::ParseFocusedScene(v).has_value(); };
    // A label counts as existing when its translation differs from the key itself.
    auto isLabel = [](const std::string& v) { return BW::I18n::T(v) != v; };
    // The story's dialogues: the quests, the characters' minds and the talks the quests stage (the
    // project also holds the dialogue engine's own test walks, which name no real places).
    std::vector<std::shared_ptr<const Dialogue>> story;
    for (const std::string& title : QuestTitles())
        story.push_back(Loaded(title));
    for (SF::NPC* npc : d.GetActiveNPCs(true))
        story.push_back(Loaded(npc->Asset().LoopsAndBarks));
    // The list grows while it is walked, so it is indexed rather than iterated: push_back could
    // invalidate iterators. Appended talks are scanned in turn, which also finds talks staged by
    // other talks, and the std::find test keeps them from being added again, so the walk ends.
    // Null entries are skipped here and fail in the loop after it.
    for (std::size_t i = 0; i < story.size(); ++i)
        if (story[i])
            for (const DialogueNode& node : story[i]->nodes())
                for (std::string_view text : node.texts())
                    for (const auto& [var, value] : StringAssignments(text))
                        if (var == "QUEST_DIALOGUE" && Loaded(value) &&
                            std::find(story.begin(), story.end(), Loaded(value)) == story.end())
                            story.push_back(Loaded(value));
    std::size_t checked = 0;
    for (const auto& dialogue : story) {
        ASSERT_TRUE(dialogue);
        for (const DialogueNode& node : dialogue->nodes())
            for (std::string_view text : node.texts())
                for (const auto& [var, value] : StringAssignments(text)) {
                    bool ok = true;
                    // The order of the cases matters. Balloon types and emotions also begin with
                    // THEATRE_ACTOR_, so they must be tested before that prefix is treated as a
                    // character. LOCATION_CAT matches no case and, like other unlisted names, is
                    // passed over without being counted.
                    if ((var.starts_with("LOCATION_") && var != "LOCATION_CAT") || var == "THEATRE_LOCATION")
                        ok = isPlace(value);
                    else if (var == "THEATRE_ACTOR_BALLOON_TYPE")
                        ok = SF::ParseBalloonType(value).has_value();
                    else if (var == "THEATRE_ACTOR_EMOTION" || var == "THEATRE_LASTLISTENER_ACTOR_EMOTION")
                        ok = SF::ParseActorExpressionType(value).has_value();
                    else if (var == "THEATRE_CAMERA")
                        ok = SF::ParseTheatreCameraDirection(value).has_value();
                    else if (var == "STORY_PHASE" || var == "QUEST_FOR_PHASE")
                        ok = isPhase(value);
                    else if (var.starts_with("ACTOR_") || var.starts_with("THEATRE_ACTOR_") ||
                             var == "QUEST_AFFECTED_NPC" || var.starts_with("FOCUSED_REL_") ||
                             var == "FOCUSED_WHOM_REL_WITH_VIDO")
                        ok = isCharacter(value);
                    else if (var == "QUEST_DIALOGUE")
                        ok = isDialogue(value);
                    else if (var.starts_with("WITH_") && var.ends_with("_LOVE_CHANGE"))
                        ok = isLove(value);
                    else if (var == "QUEST_MATCH_STATE")
                        ok = isMatchState(value);
                    else if (var == "QUEST_NEXT_SCENE")
                        ok = isFocus(value);
                    else if (var == "CURRENT_FOCUS" || var == "SELF_BIO")
                        ok = isLabel(value);
                    else
                        continue;
                    ++checked;
                    EXPECT_TRUE(ok) << dialogue->title() << ": " << var << " = \"" << value
                                    << "\" names nothing";
                }
    }
    EXPECT_GT(checked, 40u);
    // The characters' own dialogues and their names.
    for (SF::NPC* npc : d.GetActiveNPCs(true)) {
        EXPECT_TRUE(Loaded(npc->Asset().LoopsAndBarks)) << npc->ID();
        for (const std::string& text :
             {npc->Asset().ShortName, npc->Asset().Nick, npc->Asset().FullNameAndNick}) {
            KX::Loquent::DialogueReference name = SF::DialogueByName(text);
            EXPECT_TRUE(KX::Loquent::NodeTexts::GetNodeText(
                name, KX::Loquent::StringParserMode::IgnoreAssignments, false))
                << npc->ID() << ": " << text;
        }
        // Its lines find it: the actor of its asset's name.
        auto actor = KX::Loquent::Actor::ByName(SF::Upper(npc->AssetName()));
        // The asset name is put in upper case for the lookup, and the way back must lead to this
        // very object. The assertion has to come first because the actor is used right after it.
        ASSERT_TRUE(actor) << npc->ID() << " has no actor";
        EXPECT_EQ(SF::NPC::FindNPCFromActor(actor.get()), npc);
    }
    for (const auto& object : d.Run().Objects) {
        KX::Loquent::DialogueReference name = SF::DialogueByName(object->Asset().DisplayName);
        EXPECT_TRUE(KX::Loquent::NodeTexts::GetNodeText(
            name, KX::Loquent::StringParserMode::IgnoreAssignments, false))
            << object->ID();
    }
}

// A collapse turns the story into CRISIS: some quest must be runnable there, or the story stalls.
TEST_F(ContentTest, InEveryPhaseThereIsAQuestToPlayAndInTheCrisisAlways) {
    SF::Dramaturg& d = NewGame(SF::DramaturgTypes::FocusedScene::CUTSCENES);
    // The third and fourth cases share phase and match number and differ only in vidoHasCat, which
    // moves the choice from "Quest Strange Day" to "Quest After The Match".
    struct Case {
        const char* phase;
        int matchNumber;
        const char* chosen;
        bool vidoHasCat = false; // the strange day gives it to him as it ends
    } cases[] = {{"INTRO", 1, "Quest Opening"},
                 {"TOWARDS_FIRST_MATCH", 1, "Quest Settling In"},
                 {"TOWARDS_FIRST_MATCH", 2, "Quest Strange Day"},
                 {"TOWARDS_FIRST_MATCH", 2, "Quest After The Match", true},
                 {"CRISIS", 1, "Quest Crisis"},
                 {"CRISIS", 2, "Quest Crisis"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " before match " + std::to_string(c.matchNumber));
        // All cases share one game, so the quest states, the current quest and the variables are
        // set back before each; otherwise one case's choice could affect the next.
        for (auto& q : d.AllPossibleQuests)
            q->QuestState = SF::Quest::State::TO_BE_RUN;
        d.CurrentQuest = nullptr;
        LoqVar::STORY_PHASE.Set(c.phase);
        LoqVar::MATCH_NUMBER.Set(c.matchNumber);
        LoqVar::VIDO_HAS_CAT.Set(c.vidoHasCat);
        LoqVar::QUEST_MATCH_STATE.Set("");
        // Cleared just before the call so that only messages from choosing the quest are judged.
        // Warnings fail the case too, since any type other than Info does.
        logs.clear();
        d.NewQuest();
        ASSERT_NE(d.CurrentQuest, nullptr);
        EXPECT_EQ(d.CurrentQuest->Id(), c.chosen);
        EXPECT_EQ(d.CurrentQuest->Phase, c.phase);
        for (auto& e : logs)
            if (e.type != Engine::LogType::Info) ADD_FAILURE() << "asking the quests logged: " << e.message;
        EXPECT_FALSE(LoggedError(""));
    }
}

// The new game's questions to the characters set their minds up without a message or a score.
TEST_F(ContentTest, TheMindsAreSetUpQuietly) {
    SF::Dramaturg& d = NewGame(SF::DramaturgTypes::FocusedScene::CUTSCENES);
    // The checks read the state straight after NewGame, with no play in between, so whatever they
    // find comes from the set-up.
    EXPECT_EQ(score->Opportunities(), 0);
    EXPECT_EQ(score->Hits(), 0);
    EXPECT_TRUE(feed.posted.empty());
    // Episodes are not raised at the set-up; love changes are (the muted feed shows nothing of them).
    for (const SF::EmotionalChange& change : emitter.changes)
        EXPECT_EQ(change.kind, SF::EmotionalChange::Kind::LOVE);
    SF::NPC& dera = *SF::NPC::Dera();
    EXPECT_EQ(dera.Mind.CurrentFocus, "FOCUS_DERA");
    EXPECT_EQ(dera.Mind.CurrentSelfBio, "BIO_DERA");
    // This lookup can return null, as the check on Vido himself shows, so it is asserted before
    // the result is used.
    ASSERT_NE(dera.Mind.RelWithVido(false), nullptr);
    EXPECT_EQ(dera.Mind.RelWithVido(false)->RelationshipQuality, SF::RelativeFinNum::One);
    EXPECT_EQ(SF::NPC::Zidevize()->Mind.RelWithVido(false)->RelationshipQuality,
              SF::RelativeFinNum::MinusOne);
    EXPECT_EQ(SF::NPC::Vira()->Mind.RelWithVido(false)->RelationshipQuality, SF::RelativeFinNum::Zero);
    EXPECT_EQ(SF::NPC::Zarezu()->Mind.RelWith(dera, false)->TypeLove,
              SF::LoveRelationship::ROMANTIC_INTEREST);
    EXPECT_EQ(SF::NPC::Vido()->Mind.RelWithVido(false), nullptr); // no relationship with himself
    EXPECT_EQ(SF::NPC::Vido()->Mind.CurrentFocus, "FOCUS_VIDO");
    // A bio is stored as a label key, and a translation equal to the key would mean that the label
    // is not there.
    for (SF::NPC* npc : d.GetActiveNPCs(true))
        EXPECT_NE(BW::I18n::T(npc->Mind.CurrentSelfBio), npc->Mind.CurrentSelfBio);
    EXPECT_FALSE(LoggedError(""));
}

} // namespace
