/*
 * Drives a quest by putting a request in LoqVar::CMD, walking the quest's logic dialogue and
 * reading the answers from shared dialogue variables. One request asks whether the quest can run
 * and how urgently, one sets up the world, and one sets the task and collects barks. Barks are
 * built during the walk, filtered by DoBarkForQuest afterwards and queued in TaskBarks. Because
 * the variables are shared between quests, they must be cleared before a walk and read straight
 * after it.
 */
#include "story/Quest.h"

#include <cfloat>

#include <fmt/format.h>

#include "dialogue/Actor.h"
#include "dialogue/Dialogue.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/debug/Qologger.h"
#include "story/DialogueParser.h"
#include "story/Hooks.h"
#include "story/MentalStateChanger.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/StoryShell.h"
#include "story/StoryVars.h"

namespace SF {
namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;
using KX::Loquent::DialogueNode;
using KX::Loquent::DialogueNodeType;

// Without a current run, the default of a fresh WorldConfig applies.
float RepeatBarkInterval() {
    StoryRun* run = StoryRun::Current();
    return run ? run->Assets().World.RepeatBarkInterval : WorldConfig{}.RepeatBarkInterval;
}

// Development: every text between double quotes in the node's texts, joined with " ".
std::string QuotedTexts(const DialogueNode& node) {
    std::string out;
    for (std::string_view text : node.texts()) {
        // Quotes pair off from left to right: x "a" y "b" adds a and b. An opening quote without a
        // partner ends the search in that text.
        for (std::size_t open = text.find('"'); open != std::string_view::npos;) {
            const std::size_t close = text.find('"', open + 1);
            if (close == std::string_view::npos) break;
            if (!out.empty()) out += ' ';
            out += text.substr(open + 1, close - open - 1);
            open = text.find('"', close + 1);
        }
    }
    return out;
}

bool Blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// Keeps only a reference, so the dialogue is looked up at each Get and may be null if it is not
// loaded.
LogicDialogue LogicDialogue::Named(const std::string& title) {
    LogicDialogue logic;
    logic.reference = DialogueByName(title);
    return logic;
}

// Shares ownership, so the dialogue stays alive as long as this object; it takes precedence over
// the reference in Get and Name.
LogicDialogue LogicDialogue::Held(std::shared_ptr<const KX::Loquent::Dialogue> dialogue) {
    LogicDialogue logic;
    logic.held = std::move(dialogue);
    return logic;
}

std::shared_ptr<const KX::Loquent::Dialogue> LogicDialogue::Get() {
    return held ? held : reference.GetLoadedDialogue();
}

std::string LogicDialogue::Name() const {
    if (held) return held->title();
    return reference.name;
}

// Indexed by the enum's value, so the names must stay in the order of State. A value out of range
// gives an empty view, a negative one included, since the cast makes it huge.
std::string_view Quest::StateName(State state) {
    static constexpr std::string_view kNames[] = {"TO_BE_RUN",       "SETUPPING",       "SETUPPED",
                                                  "RUNNING_DO_TICK", "RUNNING_NO_TICK", "COMPLETED"};
    const auto i = static_cast<std::size_t>(state);
    return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

// Constructing a quest writes shared variables even if the quest is never chosen. A bark frequency
// of -1 switches the spacing check in DoBarkForQuest off until a dialogue sets a positive one.
Quest::Quest(LogicDialogue logic) : logicDialogue(std::move(logic)) {
    LoqVar::QUEST_BARK_FREQUENCY.Set(-1.0f);
    // StoryConfig.QuestSetup: every quest construction starts the tick count again.
    if (StoryRun* run = StoryRun::Current()) run->TICK_NUMBER = 0;
    LoqVar::QUEST_FAILED_ALREADY.Set(false);
}

void Quest::LogicComputeRunnableAndPriority() {
    // A quest already set up or played is not asked again; -FLT_MAX is the lowest finite float, so
    // it ranks below any ordinary priority.
    if (QuestState != State::TO_BE_RUN) {
        CanRunNow = false;
        Priority = -FLT_MAX;
        return;
    }
    LoqVar::CMD.Set(WorldFlowRequestName(WorldFlowRequest::COMPUTE_RUNNABLE_AND_PRIORITY));
    RunTheFullLogicDialogue(false);
    // Copied into members at once, because the next quest's walk writes the same variables.
    CanRunNow = LoqVar::QUEST_CAN_RUN.Get();
    Priority = LoqVar::QUEST_PRIORITY.Get();
    Phase = LoqVar::QUEST_FOR_PHASE.Get();
    // An empty name leaves AffectedCharacter as it was. An unknown one fails in GetNPCFromName as
    // broken content.
    const std::string affected = LoqVar::QUEST_AFFECTED_NPC.Get();
    if (!affected.empty()) {
        // Counted at every evaluation, whether or not the quest is chosen.
        AffectedCharacter = &NPC::GetNPCFromName(affected);
        ++AffectedCharacter->QuestPlayed;
    }
    // Only a log line, also written for negative priorities; CanRunNow stays as the dialogue
    // answered.
    if (Priority <= 0) Qologger::Log("QUEST WARNING", DebugInfo() + " with priority zero");
}

void Quest::LogicWorldComputeSetup() {
    // Forgetting the spoken barks lets the quest's lines be heard again without waiting for the
    // repeat interval.
    barksBarked.clear();
    LoqVar::QUEST_DIALOGUE.Set("");
    LoqVar::VIDO_IN_TRANSIT.Set(false);
    for (const auto& inTransit : StoryVars::ACTOR_IN_TRANSIT)
        inTransit.Set(false);
    QuestState = State::SETUPPING;
    LoqVar::CMD.Set(WorldFlowRequestName(WorldFlowRequest::COMPUTE_WORLD_SETUP));
    // Places and actors are emptied before the walk, so whatever this dialogue does not set cannot
    // linger from an earlier quest.
    for (const auto& actor : StoryVars::ACTOR)
        actor.Set("");
    for (const auto& setup : StoryVars::LOCATION_ACTOR_SETUP)
        setup.Set("");
    ResetLoqVarsTaskScoped();
    LoqVar::LOCATION_VIDO_SETUP.Set("");
    RunTheFullLogicDialogue(false);
    QuestState = State::SETUPPED;
}

// The one request that collects barks. It does not clear the task's variables itself; that is left
// to ResetLoqVarsTaskScoped.
void Quest::LogicWorldUpdateTaskAndParams() {
    LoqVar::CMD.Set(WorldFlowRequestName(WorldFlowRequest::SET_TASK_AND_PARAMS));
    RunTheFullLogicDialogue(true);
}

// Clears the targets, transit flags and locks of a task so the next one does not inherit them. The
// setup places are not touched here; LogicWorldComputeSetup empties those itself.
void Quest::ResetLoqVarsTaskScoped() {
    LoqVar::INHIBIT_ELEVATOR_COMPLAINTS.Set(false);
    LoqVar::VIDO_IN_TRANSIT.Set(false);
    for (const auto& inTransit : StoryVars::ACTOR_IN_TRANSIT)
        inTransit.Set(false);
    for (const auto& target : StoryVars::LOCATION_ACTOR_TARGET)
        target.Set("");
    LoqVar::LOCATION_VIDO_TARGET.Set("");
    LoqVar::LOCK_ACTOR1_FOR.Set(0);
    LoqVar::LOCK_ACTOR2_FOR.Set(0);
}

void Quest::RunTheFullLogicDialogue(bool collectMessages) {
    sb.clear();
    // Points into the walked dialogue, so it is dropped before that dialogue is replaced.
    latestNode = nullptr;
    dialogue = logicDialogue.Get();
    index = 0;
    if (!dialogue) {
        Engine::Log::Error("Quest: the logic dialogue \"" + logicDialogue.Name() +
                           "\" is not loaded; the quest answers nothing");
        return;
    }
    const bool development = !Shell().Production();
    // Held back until the walk ends, because DoBarkForQuest reads QUEST_BARK_FREQUENCY and a later
    // node may still set it; the final value then applies to all of them.
    std::vector<std::shared_ptr<QuestBark>> barks;
    DialogueWalks::Walk(dialogue, dialogue->title(),
                        [&](const DialogueNode& node, KX::Loquent::DialogueRunner& walk) {
                            MentalStateChanger::ChangeOrReadFromLoqVars(&node, nullptr, true);
                            if (collectMessages && node.type == DialogueNodeType::Text && node.hasActor()) {
                                const std::string_view text = DialogueWalks::FirstParsedText(walk);
                                // Empty texts take no number: of three text nodes with the second
                                // empty, the barks get 0 and 1 as ChangeDelta.
                                if (!text.empty()) {
                                    barks.push_back(MakeBark(node, text));
                                    ++index;
                                }
                            }
                            latestNode = &node;
                            if (development) {
                                const std::string quoted = QuotedTexts(node);
                                if (!Blank(quoted)) sb += " :: " + quoted;
                            }
                        });
    for (auto& bark : barks)
        DoBarkForQuest(std::move(bark));
}

// Must run while the walk stands on the node, since BARK_DELAY and BARK_TYPE hold what the
// dialogue has set up to that point.
std::shared_ptr<QuestBark> Quest::MakeBark(const DialogueNode& node, std::string_view text) {
    auto bark = std::make_shared<QuestBark>();
    bark->Bark = std::string(text);
    const std::shared_ptr<const KX::Loquent::Actor> actor = node.GetActor();
    bark->ID = actor ? actor->name : std::string();
    bark->ChangeDelta = index;
    bark->Delay = LoqVar::BARK_DELAY.Get();
    // The delay is used up by this bark, so the next one starts from 0 unless the dialogue sets it
    // again.
    LoqVar::BARK_DELAY.Set(0.0f);
    const int barkType = LoqVar::BARK_TYPE.Get();
    // The speaker is tested before the type: SHRINK with type 1 becomes NARRATOR, not a panel
    // bark.
    if (bark->ID == "SHRINK") {
        bark->Type = barkType == 3 ? MessageType::NARRATOR_ACTOR : MessageType::NARRATOR;
        bark->SayAgainBoundary = 300;
        LoqVar::BARK_TYPE.Set(0);
    } else if (bark->ID == "HELP") {
        bark->Type = MessageType::HELP;
        bark->SayAgainBoundary = 3000;
        LoqVar::BARK_TYPE.Set(0);
    } else if (barkType == 1) {
        bark->Type = MessageType::BARK_CHARACTER_IN_PANEL;
        bark->SayAgainBoundary = 300;
        // Uses the Find form, so a speaker who is no character leaves the signature unset instead
        // of stopping the walk.
        if (NPC* speaker = NPC::FindNPCFromActor(actor.get())) bark->Signature = speaker->ShortNameText();
        // Line breaks become spaces rather than vanishing, which keeps the words on either side
        // apart.
        for (char& c : bark->Bark)
            if (c == '\n') c = ' ';
        LoqVar::BARK_TYPE.Set(0);
        if (!Shell().Production()) Qologger::Log("Creating QuestBark", bark->Bark);
    } else if (barkType == 2) {
        bark->Type = MessageType::FULL_SCREEN;
        bark->SayAgainBoundary = 30;
        LoqVar::BARK_TYPE.Set(0);
    } else {
        bark->Type = MessageType::BARK_CHARACTER_DEFAULT;
        bark->SayAgainBoundary = 0;
    }
    return bark;
}

void Quest::DoBarkForQuest(std::shared_ptr<QuestBark> questBark) {
    if (!questBark) return;
    const float now = Engine::Time::time();
    const std::string key = questBark->GUID();
    // A repeat must come strictly later than the interval: with 60 seconds and a bark at 100, one
    // at 160 is dropped and one at 161 passes.
    if (auto it = barksBarked.find(key);
        it != barksBarked.end() && !(now - it->second > RepeatBarkInterval()))
        return;
    const float frequency = LoqVar::QUEST_BARK_FREQUENCY.Get();
    // Only default character barks are held to the spacing, but accepted barks of every type
    // restart it. With a frequency of 5, a panel bark at 100 blocks a default one at 103 and
    // allows it at 105.
    if (questBark->Type == MessageType::BARK_CHARACTER_DEFAULT && frequency > 0 &&
        now - lastTimeCharacterBarkedInHouse < frequency)
        return;
    // Dropped barks return before this point, so repeated attempts do not lengthen the wait.
    lastTimeCharacterBarkedInHouse = now;
    barksBarked[key] = now;
    if (MessageFeed* feed = MessageFeed::I(); feed && feed->DebugLogMessages())
        Qologger::Log("ADDED ON TICK BARK",
                      fmt::format("{} - type:{} ", key, static_cast<int>(questBark->Type)) + questBark->Bark);
    // Moved only now, as the log above still reads the bark.
    TaskBarks.push_back(std::move(questBark));
}

// Title and task values come from the shared variables, so they describe this quest only if no
// other has written them since. The quoted node texts in sb are gathered in development only.
std::string Quest::DebugInfo() const {
    const int ticks = StoryRun::Current() ? StoryRun::Current()->TICK_NUMBER : 0;
    return fmt::format("QUEST: {} QuestState: {} ", LoqVar::QUEST_TITLE.Get(), StateName(QuestState)) +
           fmt::format("TASK #{} EL.{:.2f} TYPE {} TK: {}\n{}", LoqVar::TASK_ID.Get(),
                       LoqVar::TASK_ELAPSED.Get(), LoqVar::TASK_TYPE.Get(), ticks, sb);
}

void Quest::ResetLoquentForLogic() {
    LoqVar::QUEST_DIALOGUE.Set("");
}

} // namespace SF
