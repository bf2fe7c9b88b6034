// What the node-graph runner's files share (DialogueRunner.cpp, DialogueRunnerTexts.cpp,
// DialogueRunnerFlow.cpp): names for the log, the project's settings, scopes, triggers, the
// navigation and dry-run walks, and the registries of walks. Nothing else includes it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/LoquentData.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent::RunnerParts {

std::string_view NodeTypeName(DialogueNodeType t);
std::string_view PlayStateName(DialoguePlayState s);
std::string_view StepName(DialogueNodeStepType s);
std::string NextSender(const Dialogue* d);
// A node as a walk's message names it: its GUID, and its custom id when it has one.
std::string NodeName(const DialogueNode& node);
bool IsNavigation(DialogueNodeType t);
// A graph whose navigation nodes form a loop would otherwise walk for ever. A legitimate loop
// (a switch that counts its way out) passes each node a few times, far below this.
std::size_t NavigationLimit(const Dialogue& d);
const LoquentOptions* Options();
RandomBehaviour ProjectRandomBehaviour();
bool UsesSmartPick(int elements);
// The change summary is only read by the variables-changed listeners and the verbose log; with
// neither, evaluations skip building it.
bool ChangesWanted();
ScriptScope BaseScope(const Dialogue* dialogue, const DialogueNode* node);
void FireTriggers(const DialogueNode& node, AccessoryEventType eventType);
// Evaluated output of a navigation node (Find mode when `find`): which output the walk takes.
int NavigationOutput(const Dialogue& d, const DialogueNode& node, bool find, bool record);
// The walk of a dry run: nothing is counted, parsed, triggered or recorded.
const DialogueNode* FindFrom(const Dialogue& d, const DialogueNode* node, int output);

// ---- registries (engine level: which walks exist, the engine's own walks, the flow epoch)
std::vector<DialogueRunner*>& Runners();
std::unordered_map<std::string, std::unique_ptr<DialogueRunner>>& StagedRunners();
unsigned& FlowEpoch();

} // namespace KX::Loquent::RunnerParts
