// Fixture for script tests: a small project variable record loaded into the live store, one
// dialogue's local variables, a change summary and a seeded random source, all in one scope.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/CurrentNodeData.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/parser/SPParser.h"
#include "dialogue/parser/ScriptScope.h"
#include "engine/Random.h"
#include "support/EngineTest.h"

namespace Testing {

// Tests run script text against a scope that points at the fixture's own members, so they can set
// variables before a call and look at variables and the summary after it.
class ScriptTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetVariables();
        // The scope holds addresses, not copies. ResetVariables may therefore run again in the
        // middle of a test: it assigns new contents to the same objects and these pointers stay
        // good.
        scope.record = &vars;
        scope.locals = &locals;
        scope.summary = &summary;
        scope.random = &rng;
    }
    void TearDown() override {
        KX::Loquent::LoquentVars::ResetStore();
        EngineTest::TearDown();
    }

    // A fresh project record in the store, and no local variables.
    void ResetVariables() {
        // The store is emptied before the record is replaced, and Init comes last so that it sees
        // all six definitions. The random source is not rewound here.
        KX::Loquent::LoquentVars::ResetStore();
        vars = {};
        locals.Clear();
        summary.Clear();
        Define("QUEST_CAN_RUN", KX::Loquent::DialogueVarType::Bool);
        Define("TASK_ID", KX::Loquent::DialogueVarType::Int);
        Define("SELF_ESTEEM", KX::Loquent::DialogueVarType::Int);
        Define("QUEST_PRIORITY", KX::Loquent::DialogueVarType::Float);
        Define("CMD", KX::Loquent::DialogueVarType::String);
        Define("STORY_PHASE", KX::Loquent::DialogueVarType::String);
        vars.Init();
    }

    void Define(std::string id, KX::Loquent::DialogueVarType type) {
        using T = KX::Loquent::DialogueVarType;
        KX::Loquent::DialogueVar v;
        v.type = type;
        v.id = id;
        // The number fills the last two digits of a GUID-shaped string: the first variable ends in
        // 10, the sixth in 15. The length stays right for up to 90 variables.
        v.guid = "00000000-0000-0000-0000-0000000000" + std::to_string(10 + vars.globalVars.size());
        if (type == T::Bool) {
            v.index = static_cast<int>(vars.boolVals.size());
            vars.boolVals.push_back(false);
        } else if (type == T::Int) {
            v.index = static_cast<int>(vars.intVals.size());
            vars.intVals.push_back(0);
        } else if (type == T::Float) {
            v.index = static_cast<int>(vars.floatVals.size());
            vars.floatVals.push_back(0);
        } else {
            v.index = static_cast<int>(vars.stringVals.size());
            vars.stringVals.emplace_back();
        }
        vars.globalVars.push_back(std::move(v));
    }

    // Calls within one test share the scope, so a variable assigned by one text is seen by the
    // next, and the summary and random source carry on as well.
    std::string Eval(std::string_view text,
                     KX::Loquent::StringParserMode mode = KX::Loquent::StringParserMode::Default) {
        return KX::Loquent::SPParser::Evaluate(scope, text, mode);
    }
    bool Condition(std::string_view text) {
        return KX::Loquent::SPParser::EvaluateAsSingleCondition(scope, text);
    }
    // Returns the statement after parsing it in the shared scope, for tests that examine the
    // statement itself and not just the resulting text.
    KX::Loquent::SEStatement Statement(std::string_view text, bool asCondition = false) {
        KX::Loquent::SEStatement s(text, 0, false);
        s.Parse(scope, asCondition);
        return s;
    }

    KX::Loquent::LoquentVars vars;
    KX::Loquent::LoquentLocalVars locals;
    KX::Loquent::ChangedVarsSummary summary;
    KX::Loquent::CurrentNodeData nodeData;
    // The seed is fixed and each test gets a new fixture, so every test draws the same sequence
    // from its start.
    Engine::Rng rng{20240601u};
    KX::Loquent::ScriptScope scope;
};

} // namespace Testing
