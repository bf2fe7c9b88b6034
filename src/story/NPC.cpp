/*
 * Keeps a character's changing state beside its fixed asset, and finds characters in the story
 * being played. Searches by name compare the ID, those by actor the asset's name; the Find forms
 * return null where the Get forms throw. Dialogue gets at the character's mind through shared
 * variables that are set just before parsing. Saving and restoring copy the same set of fields, so
 * a new field has to be added to both.
 */
#include "story/NPC.h"

#include <fmt/format.h>

#include "dialogue/Actor.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "framework/debug/Qologger.h"
#include "story/DialogueParser.h"
#include "story/Hooks.h"
#include "story/StoryRun.h"

namespace SF {
namespace {

namespace LoqVar = KX::Loquent::LoqVar;

// For members that cannot work without a story: it throws, while the static searches and cast
// shortcuts return null.
StoryRun& Run() {
    StoryRun* run = StoryRun::Current();
    if (!run) throw StoryError("No story is being played (no current story store)");
    return *run;
}

// Two actor names share one character: "Help" becomes "HELP" and then "SHRINK", and so does
// "System". The result is upper case, so it must be compared with an upper-case name.
std::string ActorKey(std::string_view actorName) {
    std::string key = Upper(actorName);
    if (key == "HELP" || key == "SYSTEM") key = "SHRINK";
    return key;
}

// The picture field of an expression: "Theatre_Intense", "Theatre_LightenUp", ...
std::string_view ExpressionField(ActorExpressionType expression) {
    switch (expression) {
    case ActorExpressionType::INTENSE:
        return "Intense";
    case ActorExpressionType::LIGHTEN_UP:
        return "LightenUp";
    case ActorExpressionType::APPROVE:
        return "Approve";
    case ActorExpressionType::PERPLEX:
        return "Perplex";
    case ActorExpressionType::DEFAULT_TALKING:
        return "Talking";
    case ActorExpressionType::DEFAULT:
        break;
    }
    // Reached by DEFAULT and by a value outside the enum, so there is a field name in either case.
    return "Listening";
}

} // namespace

// The asset is kept by address and must outlive the character. Mind.Me points back at this very
// object, so a copied or moved NPC would need it set again.
NPC::NPC(const NPCAsset& asset) : Enabled(asset.EnabledAtStart), asset_(&asset) {
    // The asset's own mind until a new game or a restore fills it.
    Mind.Me = this;
    LatestVisited = asset.MyRoom;
}

void NPC::Setup() {
    Enabled = asset_->EnabledAtStart;
    // The fresh mind has lost its link to the character, so Me is set again right after.
    Mind = MentalState{};
    Mind.Me = this;
    LatestVisited = asset_->MyRoom;
}

// Disabled characters are passed over unless alsoInactive is set; the first match in the run's
// order wins. The pointer belongs to the run.
NPC* NPC::FindNPCFromName(std::string_view name, bool alsoInactive) {
    StoryRun* run = StoryRun::Current();
    if (!run) return nullptr;
    for (const auto& npc : run->NPCs)
        if ((alsoInactive || npc->Enabled) && EqualsIgnoreCase(npc->ID(), name)) return npc.get();
    return nullptr;
}

NPC& NPC::GetNPCFromName(std::string_view name, bool alsoInactive) {
    if (NPC* npc = FindNPCFromName(name, alsoInactive)) return *npc;
    throw StoryError("No NPC for " + std::string(name));
}

// Looks at disabled characters too, since an actor can speak without being enabled.
NPC* NPC::FindNPCFromActor(const KX::Loquent::Actor* actor) {
    StoryRun* run = StoryRun::Current();
    if (!actor || !run) return nullptr;
    const std::string key = ActorKey(actor->name);
    for (const auto& npc : run->NPCs)
        if (Upper(npc->AssetName()) == key) return npc.get();
    return nullptr;
}

NPC& NPC::GetNPCFromActor(const KX::Loquent::Actor& actor) {
    if (NPC* npc = FindNPCFromActor(&actor)) return *npc;
    throw StoryError("No NPC for actor " + actor.name);
}

std::shared_ptr<const KX::Loquent::Actor> NPC::GetActorFromNPC(const NPC& npc) {
    return KX::Loquent::Actor::ByName(npc.ID());
}

// This and the other cast shortcuts read the current run on each call, so they follow a change of
// story and give null when there is none.
NPC* NPC::Vido() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Vido : nullptr;
}
NPC* NPC::Dera() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Dera : nullptr;
}
NPC* NPC::Zarezu() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Zarezu : nullptr;
}
NPC* NPC::Zidevize() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Zidevize : nullptr;
}
NPC* NPC::Vira() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Vira : nullptr;
}
NPC* NPC::Duvodo() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Duvodo : nullptr;
}
NPC* NPC::Shrink() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.Shrink : nullptr;
}
NPC* NPC::PrettyBoy() {
    return StoryRun::Current() ? StoryRun::Current()->MainCast.PrettyBoy : nullptr;
}

std::optional<ParsedDialogue> NPC::AskMe(std::string_view command) {
    if (asset_->LoopsAndBarks.empty()) return std::nullopt;
    KX::Loquent::DialogueReference reference = DialogueByName(asset_->LoopsAndBarks);
    if (!reference.GetLoadedDialogue()) return std::nullopt;
    // Parse receives only the reference, so mind and command reach the dialogue through these
    // variables. They have to be set first, and each call overwrites the values of the one before.
    LoqVar::SELF_ESTEEM.Set(static_cast<int>(Mind.SelfEsteem));
    LoqVar::LIFE_PHASE.Set(static_cast<int>(Mind.Phase));
    LoqVar::CMD.Set(command);
    MentalStateChanger::ResetGuard();
    return DialogueParser::Parse(std::move(reference));
}

std::string NPC::ShortNameText() const {
    if (asset_->ShortName.empty()) return ID();
    KX::Loquent::DialogueReference reference = DialogueByName(asset_->ShortName);
    // Assignments in the text are ignored, so asking for a name does not change story variables.
    // If the node yields no text, the ID is used, as it is without a short name.
    return KX::Loquent::NodeTexts::GetNodeText(reference, KX::Loquent::StringParserMode::IgnoreAssignments,
                                               false)
        .value_or(ID());
}

// Built anew on each call by going through all objects; those that no longer exist are left out.
// The pointers belong to the run.
std::vector<InventoryObject*> NPC::Inventory() const {
    std::vector<InventoryObject*> held;
    for (const auto& object : Run().Objects)
        if (object->Exists && object->GetInPossessionOf() == this) held.push_back(object.get());
    return held;
}

// A value of zero or less in the asset means not set, and the world's common value is used; only
// then is a current story needed.
float NPC::GetSpeedHome() const {
    return asset_->OneStepInHouseTime > 0 ? asset_->OneStepInHouseTime
                                          : Run().Assets().World.OneStepInHouseTime;
}

float NPC::GetSpeedSpecial() const {
    return asset_->OneStepInHouseTimeSpecialLocation > 0
               ? asset_->OneStepInHouseTimeSpecialLocation
               : Run().Assets().World.OneStepInHouseTimeSpecialLocation;
}

// DEFAULT           team stage: Theatre_Meeting_Listening / Theatre_PostMatch_Listening; else the
//                   close-up when asked for and present, else Theatre_Default_Listening
// DEFAULT_TALKING   team stage: Theatre_Meeting_Talking / Theatre_PostMatch_Talking; else
// Theatre_Default_Talking the four others   the close-up when asked for and present; else the team stage's
// variant; else
//                   Theatre_Intense, Theatre_LightenUp, Theatre_Approve, Theatre_Perplex
std::string NPC::GetSpriteForExpression(ActorExpressionType expression, bool forCloseUp) const {
    const auto& portraits = asset_->Portraits;
    // A missing field and one with an empty name give the same empty result, so the checks below
    // cover both.
    auto picture = [&](const std::string& field) -> std::string {
        auto it = portraits.find(field);
        return it == portraits.end() ? std::string() : it->second;
    };
    TheatreStaging::TeamStage stage = TheatreStaging::TeamStage::NONE;
    if (TheatreStaging* theatre = TheatreStaging::I()) stage = theatre->CurrentTeamStage();
    // Also yields the post-match prefix when there is no team stage, so it may be used only after
    // stage has been compared with NONE.
    const std::string teamPrefix =
        stage == TheatreStaging::TeamStage::MEETING ? "Theatre_Meeting_" : "Theatre_PostMatch_";
    const std::string name(ExpressionField(expression));

    std::string chosen;
    if (expression == ActorExpressionType::DEFAULT || expression == ActorExpressionType::DEFAULT_TALKING) {
        // For the two default expressions the team stage comes before the close-up, and talking
        // has no close-up at all. For the other four the close-up comes first.
        if (stage != TheatreStaging::TeamStage::NONE)
            chosen = picture(teamPrefix + name);
        else if (expression == ActorExpressionType::DEFAULT && forCloseUp &&
                 !picture("Theatre_Default_Listening_Closeup").empty())
            chosen = picture("Theatre_Default_Listening_Closeup");
        else
            chosen = picture("Theatre_Default_" + name);
    } else {
        const std::string closeUp = picture("Theatre_" + name + "_Closeup");
        if (forCloseUp && !closeUp.empty())
            chosen = closeUp;
        else if (stage != TheatreStaging::TeamStage::NONE)
            chosen = picture(teamPrefix + name);
        else
            chosen = picture("Theatre_" + name);
    }
    // There is no step from a team picture to the plain one: INTENSE in a meeting without
    // "Theatre_Meeting_Intense" is logged and shows the default listening picture, even if
    // "Theatre_Intense" exists. That picture may be missing too, so the result can be empty.
    if (chosen.empty()) {
        KX::Debugging::Qologger::Log("Missing sprite for expression " + ID(),
                                     fmt::format("{} forcloseup:{}", ActorExpressionTypeName(expression),
                                                 forCloseUp ? "True" : "False"));
        return picture("Theatre_Default_Listening");
    }
    return chosen;
}

NPCChangingData NPC::GetPersistence() const {
    NPCChangingData data;
    data.enabled = Enabled;
    data.latestVisited = LatestVisited;
    data.selfEsteem = Mind.SelfEsteem;
    data.phase = Mind.Phase;
    data.relationships = Mind.relationships;
    data.changeLogs = Mind.ChangeLogs;
    data.questPlayed = QuestPlayed;
    data.questFailures = QuestFailures;
    return data;
}

void NPC::SetPersistence(const NPCChangingData& data) {
    Enabled = data.enabled;
    LatestVisited = data.latestVisited;
    // Me is not part of the saved data, being an address, so it is set to this object while the
    // saved fields are put in one by one.
    Mind.Me = this;
    Mind.SelfEsteem = data.selfEsteem;
    Mind.Phase = data.phase;
    Mind.relationships = data.relationships;
    Mind.ChangeLogs = data.changeLogs;
    QuestPlayed = data.questPlayed;
    QuestFailures = data.questFailures;
}

} // namespace SF
