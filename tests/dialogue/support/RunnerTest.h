// Fixture for walks of small in-memory dialogues: a graph builder (node GUIDs are the names the
// test gives them), engine settings, a project variable record in the live store, and the built
// dialogues counted as loaded, so jumps find them by GUID.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"
#include "engine/Random.h"
#include "support/EngineTest.h"

namespace Testing {

using NodeType = KX::Loquent::DialogueNodeType;

// Describes one node in plain values, which BuildDialogue copies into a draft. The defaults give a
// text node with no texts, outputs or triggers, so a test sets only the fields its walk depends
// on. Fields can be set by position, so changing their order would change what such initialisers
// mean.
struct NodeDef {
    std::string guid;
    NodeType type = NodeType::Text;
    std::vector<std::string> texts;
    std::vector<std::string> outputs; // node GUIDs; "" for an unconnected output
    std::string dataStr;
    std::string customId;
    std::string actorGuid;
    std::string mood;
    KX::Loquent::GUINodeOverlay overlay = KX::Loquent::GUINodeOverlay::None;
    struct Trigger {
        KX::Loquent::TriggerType type;
        std::string text;
        KX::Loquent::AccessoryEventType eventType = KX::Loquent::AccessoryEventType::Enter;
    };
    std::vector<Trigger> triggers;
};

inline std::shared_ptr<KX::Loquent::Dialogue> BuildDialogue(const std::string& guid, const std::string& title,
                                                            const std::string& entryTarget,
                                                            const std::vector<NodeDef>& nodes) {
    using namespace KX::Loquent;
    // Strings go into the draft through Add, and the records keep what Add returns. Lists are not
    // stored in the node records: each node holds a first index and a count into vectors that the
    // whole draft shares.
    DialogueDraft draft;
    draft.guid = draft.Add(guid);
    draft.title = draft.Add(title);
    draft.hasTitle = true;
    auto fill = [&](NodeDraft& n, const NodeDef& s) {
        n.type = s.type;
        n.overlay = s.overlay;
        n.guid = draft.Add(s.guid);
        n.dataStr = draft.Add(s.dataStr);
        n.customId = draft.Add(s.customId);
        n.actorGuid = draft.Add(s.actorGuid);
        n.mood = draft.Add(s.mood);
        // The start is read before anything is pushed, so each node's texts form one unbroken
        // range. With refs empty at first, the entry node's single output takes refs[0]. A
        // following node with two texts and one output then gets textsFirst 1 and connFirst 3.
        n.textsFirst = static_cast<std::uint32_t>(draft.refs.size());
        n.textsCount = static_cast<std::uint32_t>(s.texts.size());
        for (const std::string& t : s.texts)
            draft.refs.push_back(draft.Add(t));
        // Read only after the texts are pushed; taken earlier, the outputs would begin on top of
        // the texts.
        n.connFirst = static_cast<std::uint32_t>(draft.refs.size());
        n.connCount = static_cast<std::uint32_t>(s.outputs.size());
        for (const std::string& o : s.outputs)
            draft.refs.push_back(draft.Add(o));
        // All triggers of a node are put into a single accessory. A node without triggers gets no
        // accessory, and its accessory range keeps the draft's defaults.
        if (!s.triggers.empty()) {
            AccessoryDraft a;
            a.trigFirst = static_cast<std::uint32_t>(draft.triggers.size());
            a.trigCount = static_cast<std::uint32_t>(s.triggers.size());
            for (const auto& t : s.triggers)
                draft.triggers.push_back({draft.Add(t.text), t.type, t.eventType});
            n.accFirst = static_cast<std::uint32_t>(draft.accessories.size());
            n.accCount = 1;
            draft.accessories.push_back(a);
        }
    };
    // The entry node is made here and not listed by the test. For a dialogue "d" its GUID is
    // "d-entry", so no listed node should use that name. An empty entryTarget leaves its one
    // output unconnected.
    NodeDef entry;
    entry.guid = guid + "-entry";
    entry.type = NodeType::Entry;
    entry.outputs = {entryTarget};
    fill(draft.entry, entry);
    // The reference from emplace_back stays valid during fill, because fill grows the other
    // vectors of the draft but not the list of nodes.
    for (const NodeDef& s : nodes)
        fill(draft.nodes.emplace_back(), s);
    auto d = std::make_shared<Dialogue>();
    d->CopyValuesFromDraft(std::move(draft));
    return d;
}

class RunnerTest : public EngineTest {
  protected:
    // The order matters: the base fixture comes first, then the manager is reset, and the data
    // object is installed before data() is used, since both the new record and Define go through
    // it.
    void SetUp() override {
        EngineTest::SetUp();
        KX::Loquent::LoquentManager::ResetForTests();
        KX::Loquent::LoquentData::InstallForTests({});
        data().vars = std::make_shared<KX::Loquent::LoquentVars>();
        Define("QUEST_CAN_RUN", KX::Loquent::DialogueVarType::Bool);
        Define("TASK_ID", KX::Loquent::DialogueVarType::Int);
        Define("SELF_ESTEEM", KX::Loquent::DialogueVarType::Int);
        Define("QUEST_PRIORITY", KX::Loquent::DialogueVarType::Float);
        Define("CMD", KX::Loquent::DialogueVarType::String);
        // Runs after the last Define, because it is this call that brings the record's definitions
        // into the live store.
        data().vars->Init();
        // A fixed seed makes random choices in a walk come out the same on each run.
        Engine::Random::SetMasterSeed(7);
    }
    // Undoes the dialogue state while the engine fixture is still up, so the base TearDown comes
    // last.
    void TearDown() override {
        KX::Loquent::DialogueRunner::ClearStaged();
        KX::Loquent::LoquentManager::ResetForTests();
        EngineTest::TearDown();
    }

    // Dereferences the installed instance without a check, so it may be used only once SetUp has
    // installed one.
    static KX::Loquent::LoquentData& data() { return *KX::Loquent::LoquentData::I(); }

    // Adds a definition together with its initial value. The index is the value's position in the
    // list of its own type, read before the push: TASK_ID gets 0 and SELF_ESTEEM 1 in intVals,
    // while QUEST_PRIORITY starts again at 0 in floatVals.
    void Define(const std::string& id, KX::Loquent::DialogueVarType type) {
        using T = KX::Loquent::DialogueVarType;
        KX::Loquent::LoquentVars& v = *data().vars;
        KX::Loquent::DialogueVar def;
        def.type = type;
        def.id = id;
        def.guid = "var-" + id;
        if (type == T::Bool) {
            def.index = static_cast<int>(v.boolVals.size());
            v.boolVals.push_back(false);
        } else if (type == T::Int) {
            def.index = static_cast<int>(v.intVals.size());
            v.intVals.push_back(0);
        } else if (type == T::Float) {
            def.index = static_cast<int>(v.floatVals.size());
            v.floatVals.push_back(0);
        } else {
            def.index = static_cast<int>(v.stringVals.size());
            v.stringVals.emplace_back();
        }
        v.globalVars.push_back(std::move(def));
    }

    // A dialogue the walks can find by its GUID.
    std::shared_ptr<const KX::Loquent::Dialogue> Add(const std::string& guid, const std::string& entryTarget,
                                                     const std::vector<NodeDef>& nodes) {
        // The GUID serves as title too. The map and the loaded list get the same object, so a node
        // reached by a jump is the one the test can look up here.
        auto d = BuildDialogue(guid, guid, entryTarget, nodes);
        dialogues[guid] = d;
        KX::Loquent::FileManager::AddLoadedForTests(d);
        return d;
    }

    // The GUIDs of the nodes a walk of Next(0) returns, to the end (at most `limit` of them).
    static std::vector<std::string> WalkGuids(KX::Loquent::DialogueRunner& walk, int limit = 50) {
        std::vector<std::string> out;
        // The limit ends walks through dialogues that loop. It is tested after the next node has
        // been fetched: with a limit of 2 the result has two GUIDs, but the walk has already
        // stepped to the third node.
        for (const KX::Loquent::DialogueNode* n = walk.Start(); n && limit-- > 0; n = walk.Next(0))
            out.emplace_back(n->guid);
        return out;
    }

    // Shares ownership of the built dialogues for the whole test and gives tests a non-const way
    // to reach them, while Add returns a const pointer. Adding the same GUID again replaces the
    // entry.
    std::map<std::string, std::shared_ptr<KX::Loquent::Dialogue>> dialogues;
};

} // namespace Testing
