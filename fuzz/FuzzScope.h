// Shared set-up of the script fuzz targets: settings, a small project variable record in the live
// store (one variable of each type, found by id and by GUID), one dialogue's local variables and a
// node for the special variables. Logging stays quiet so that the fuzzer runs at full speed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dialogue/CurrentNodeData.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentData.h"
#include "dialogue/parser/ScriptScope.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace Fuzz {

struct Scope {
    KX::Loquent::LoquentVars* vars = nullptr;
    KX::Loquent::LoquentLocalVars locals;
    KX::Loquent::ChangedVarsSummary summary;
    KX::Loquent::CurrentNodeData recorder;
    KX::Loquent::DialogueNode node;
    Engine::Rng rng{1};

    Scope() {
        using T = KX::Loquent::DialogueVarType;
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        KX::Loquent::LoquentData::InstallForTests({});
        auto record = std::make_shared<KX::Loquent::LoquentVars>();
        auto define = [&](const char* id, T type, const char* guid) {
            KX::Loquent::DialogueVar v;
            v.type = type;
            v.id = id;
            v.guid = guid;
            switch (type) {
            case T::Bool:
                v.index = static_cast<int>(record->boolVals.size());
                record->boolVals.push_back(false);
                break;
            case T::Int:
                v.index = static_cast<int>(record->intVals.size());
                record->intVals.push_back(0);
                break;
            case T::Float:
                v.index = static_cast<int>(record->floatVals.size());
                record->floatVals.push_back(0);
                break;
            default:
                v.index = static_cast<int>(record->stringVals.size());
                record->stringVals.emplace_back();
                break;
            }
            record->globalVars.push_back(v);
        };
        define("QUEST_CAN_RUN", T::Bool, "00000000-0000-0000-0000-000000000001");
        define("TASK_ID", T::Int, "00000000-0000-0000-0000-000000000002");
        define("QUEST_PRIORITY", T::Float, "00000000-0000-0000-0000-000000000003");
        define("CMD", T::String, "00000000-0000-0000-0000-000000000004");
        define("SELF_ESTEEM", T::Int, "00000000-0000-0000-0000-000000000005");
        record->Init();
        KX::Loquent::LoquentData::I()->vars = record;
        vars = record.get();
        node.type = KX::Loquent::DialogueNodeType::Text;
    }

    // A fresh state per input, so that a finding replays from its input alone.
    KX::Loquent::ScriptScope Fresh(bool record) {
        vars->Init();
        locals.Clear();
        summary.Clear();
        recorder.Clear();
        rng.Seed(1);
        KX::Loquent::ScriptScope s;
        s.record = vars;
        s.locals = &locals;
        s.node = &node;
        s.summary = &summary;
        s.random = &rng;
        if (record) {
            recorder.currTxtIndex = 0;
            s.recorder = &recorder;
        }
        return s;
    }
};

inline Scope& TheScope() {
    static Scope scope;
    return scope;
}

} // namespace Fuzz
