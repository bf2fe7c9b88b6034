/*
 * Converts a save record to JSON text and back. Write builds an ordered tree from the globals and
 * then from each dialogue's data, sending both through VarsJson, and dumps it. Read parses the
 * text and walks the tree with one Checker, whose methods copy values into a local record while
 * they test them; the first failed test returns false up the whole chain and the half-filled
 * record is dropped. The two sides mirror each other: a key renamed in a writer must be renamed in
 * the matching Checker method, or Read refuses what Write wrote.
 */
#include "dialogue/save/SaveData.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "dialogue/LoquentTypes.h"

namespace KX::Loquent::SaveFile {
namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// ---- writing

// The shortest decimal form of the float, as a double, so that the JSON text reads "0.1" and
// not the double's "0.10000000149011612"; it still reads back to the same float.
double ShortestDouble(float value) {
    // The shortest form of a finite float needs at most nine digits, a sign, a point and a
    // four-character exponent, so 32 characters cannot run out and the error code is not looked
    // at.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = 0;
    // to_chars adds no terminating zero, so the end of the number has to be passed on.
    std::from_chars(buffer, written.ptr, out);
    return out;
}

// The first three lists run in parallel: types[n] picks a value list and indexInTypeList[n] the
// place in it. An Int variable with index 1 has its value in intVals[1]. Nothing is checked here,
// so lists of unequal length are written as they are and then refused by Checker::Vars.
OrderedJson VarsJson(const SDVars& v, std::vector<std::string>* clamped) {
    OrderedJson floats = OrderedJson::array();
    for (std::size_t k = 0; k < v.floatVals.size(); ++k) {
        float f = v.floatVals[k];
        if (!std::isfinite(f)) {
            // NaN becomes 0 and an infinity the largest float of its sign. That maximum is written
            // as about 3.4028235e38, slightly above the exact value but still under the limit in
            // Checker::Float, so it loads again.
            f = std::isnan(f) ? 0.0f : std::copysign(std::numeric_limits<float>::max(), f);
            if (clamped) {
                // Name the variable that holds this value, when the lists say which it is.
                std::string id = fmt::format("floatVals[{}]", k);
                // The bound covers all three lists because their lengths have not been compared at
                // this point. Without a matching entry the id stays "floatVals[k]"; with several,
                // the last one is reported.
                for (std::size_t n = 0;
                     n < v.ids.size() && n < v.types.size() && n < v.indexInTypeList.size(); ++n)
                    if (v.types[n] == static_cast<int>(DialogueVarType::Float) &&
                        v.indexInTypeList[n] == static_cast<int>(k))
                        id = v.ids[n];
                clamped->push_back(std::move(id));
            }
        }
        floats.push_back(ShortestDouble(f));
    }
    OrderedJson bools = OrderedJson::array();
    for (bool b : v.boolVals)
        bools.push_back(b);
    OrderedJson out;
    out["ids"] = v.ids;
    out["types"] = v.types;
    out["indexInTypeList"] = v.indexInTypeList;
    out["boolVals"] = std::move(bools);
    out["stringVals"] = v.stringVals;
    out["intVals"] = v.intVals;
    out["floatVals"] = std::move(floats);
    return out;
}

OrderedJson LocalDataJson(const SDDialogueLocalData& d, std::vector<std::string>* clamped) {
    OrderedJson out;
    out["dialogueGuid"] = d.dialogueGuid.value_or("");
    // The cast gives both branches the type SDVars, so absent variables pass through the same
    // writer and still produce every key the reader demands.
    out["vars"] = VarsJson(d.vars ? static_cast<const SDVars&>(*d.vars) : SDVars{}, clamped);
    OrderedJson nodes;
    OrderedJson guids = OrderedJson::array();
    OrderedJson data = OrderedJson::array();
    if (d.nodesData) {
        // nodesGuids[n] names the node whose data is nodeData[n]. The lists are written
        // independently, so whoever fills the record must keep them equally long, or LocalData
        // refuses the file.
        for (const auto& g : d.nodesData->nodesGuids)
            guids.push_back(g);
        for (const SDNodeData& n : d.nodesData->nodeData) {
            // Stays an empty list both for absent selections and for a present but empty list; the
            // reader turns either into absent.
            OrderedJson states = OrderedJson::array();
            if (n.textsSelectedStates)
                for (const TextSelectedState& s : *n.textsSelectedStates) {
                    OrderedJson state;
                    state["txtIndex"] = s.txtIndex;
                    state["selected"] = s.selected;
                    states.push_back(std::move(state));
                }
            OrderedJson node;
            node["count"] = n.count;
            node["textsSelectedStates"] = std::move(states);
            data.push_back(std::move(node));
        }
    }
    nodes["nodesGuids"] = std::move(guids);
    nodes["nodeData"] = std::move(data);
    out["nodesData"] = std::move(nodes);
    return out;
}

// ---- reading

// Keeps the path to the value being checked, for the message.
class Checker {
  public:
    explicit Checker(std::string& error) : error_(error) {}

    // Keeps the first message only, so a later failure cannot hide the original cause. The
    // constant false lets a check report and leave in one return statement.
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where.empty() ? what : where + ": " + what;
        return false;
    }

    // Returns null after reporting a missing key. Callers test for an object first, because find
    // on any other kind of value also comes back empty and would be reported as a missing key. The
    // pointer refers into the parsed tree and is valid only as long as that tree.
    const Json* Member(const Json& object, const std::string& where, const char* key) {
        auto it = object.find(key);
        if (it == object.end()) {
            Fail(where, fmt::format("the key \"{}\" is missing", key));
            return nullptr;
        }
        return &*it;
    }

    bool String(const Json& j, const std::string& where, std::string& out) {
        if (!j.is_string()) return Fail(where, "a text was expected");
        out = j.get<std::string>();
        return true;
    }

    bool Int(const Json& j, const std::string& where, int& out) {
        // The parser stores whole numbers without a minus sign as unsigned, so they are compared
        // as such. Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass
        // the range test below.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Fail(where, "the number does not fit an int");
            out = static_cast<int>(v);
            return true;
        }
        // Negative whole numbers get past this. 3.0 and 1e3 are stored as floating point and
        // refused, even though their values are whole.
        if (!j.is_number_integer()) return Fail(where, "a whole number was expected");
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return Fail(where, "the number does not fit an int");
        out = static_cast<int>(v);
        return true;
    }

    bool Float(const Json& j, const std::string& where, float& out) {
        // Whole numbers are accepted too: a hand-edited 5 loads as 5.0.
        if (!j.is_number()) return Fail(where, "a number was expected");
        const double v = j.get<double>();
        // Past this a double no longer rounds to a finite float.
        const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // The limit lies halfway between the largest float, 2^128 - 2^104, and 2^128. A value
        // exactly on it would round to infinity, hence >= and not >.
        if (!std::isfinite(v) || std::fabs(v) >= limit) return Fail(where, "the number does not fit a float");
        out = static_cast<float>(v);
        return true;
    }

    bool Bool(const Json& j, const std::string& where, bool& out) {
        if (!j.is_boolean()) return Fail(where, "true or false was expected");
        out = j.get<bool>();
        return true;
    }

    // Reads the list under `key` into `out`, handing each element to `each` together with its own
    // path, such as "globalVars.ids[3]", so that a message points at the exact element. It stops
    // at the first bad one and leaves `out` partly filled, which is harmless only because Read
    // then discards the whole record.
    template <class T, class F>
    bool Array(const Json& object, const std::string& where, const char* key, std::vector<T>& out, F each) {
        const Json* j = Member(object, where, key);
        if (!j) return false;
        const std::string at = where.empty() ? key : where + "." + key;
        if (!j->is_array()) return Fail(at, "a list was expected");
        out.clear();
        out.reserve(j->size());
        for (std::size_t k = 0; k < j->size(); ++k) {
            T value{};
            if (!each((*j)[k], fmt::format("{}[{}]", at, k), value)) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    bool Vars(const Json& j, const std::string& where, SDVars& out) {
        if (!j.is_object()) return Fail(where, "a record was expected");
        auto str = [this](const Json& v, const std::string& w, std::string& o) { return String(v, w, o); };
        auto num = [this](const Json& v, const std::string& w, int& o) { return Int(v, w, o); };
        std::vector<char> bools;
        if (!Array(j, where, "ids", out.ids, str) || !Array(j, where, "types", out.types, num) ||
            !Array(j, where, "indexInTypeList", out.indexInTypeList, num) ||
            !Array(j, where, "boolVals", bools,
                   [this](const Json& v, const std::string& w, char& o) {
                       bool b = false;
                       if (!Bool(v, w, b)) return false;
                       o = b ? 1 : 0;
                       return true;
                   }) ||
            !Array(j, where, "stringVals", out.stringVals, str) ||
            !Array(j, where, "intVals", out.intVals, num) ||
            !Array(j, where, "floatVals", out.floatVals,
                   [this](const Json& v, const std::string& w, float& o) { return Float(v, w, o); }))
            return false;
        // Must come before the index check, which takes the size of out.boolVals.
        out.boolVals.assign(bools.begin(), bools.end());
        // The loop below uses one index for all three lists, so their lengths have to agree first.
        if (out.types.size() != out.ids.size() || out.indexInTypeList.size() != out.ids.size())
            return Fail(where, fmt::format("ids, types and indexInTypeList differ in length ({}, {}, {})",
                                           out.ids.size(), out.types.size(), out.indexInTypeList.size()));
        for (std::size_t n = 0; n < out.ids.size(); ++n) {
            std::size_t size = 0;
            const char* list = nullptr;
            // The number comes straight from the file and may match no enumerator; it then lands
            // in default and its index is not checked.
            switch (static_cast<DialogueVarType>(out.types[n])) {
            case DialogueVarType::Bool:
                size = out.boolVals.size(), list = "boolVals";
                break;
            case DialogueVarType::String:
                size = out.stringVals.size(), list = "stringVals";
                break;
            case DialogueVarType::Int:
                size = out.intVals.size(), list = "intVals";
                break;
            case DialogueVarType::Float:
                size = out.floatVals.size(), list = "floatVals";
                break;
            default:
                continue; // other types hold no value and are skipped when restored
            }
            const int index = out.indexInTypeList[n];
            // With two entries in intVals, 0 and 1 pass while 2 and -1 are refused.
            if (index < 0 || static_cast<std::size_t>(index) >= size)
                return Fail(fmt::format("{}.indexInTypeList[{}]", where, n),
                            fmt::format("{} (of {}) is outside {} (size {})", index, out.ids[n], list, size));
        }
        return true;
    }

    bool Node(const Json& j, const std::string& where, SDNodeData& out) {
        if (!j.is_object()) return Fail(where, "a record was expected");
        const Json* count = Member(j, where, "count");
        if (!count || !Int(*count, where + ".count", out.count)) return false;
        if (out.count < 0) return Fail(where + ".count", "an enter count cannot be negative");
        std::vector<TextSelectedState> states;
        if (!Array(j, where, "textsSelectedStates", states,
                   [this](const Json& v, const std::string& w, TextSelectedState& o) {
                       if (!v.is_object()) return Fail(w, "a record was expected");
                       const Json* index = Member(v, w, "txtIndex");
                       const Json* selected = Member(v, w, "selected");
                       // Both keys are looked up before either is used, and the null tests come
                       // first in the chain. If both are missing, the message names txtIndex.
                       if (!index || !selected || !Int(*index, w + ".txtIndex", o.txtIndex) ||
                           !Bool(*selected, w + ".selected", o.selected))
                           return false;
                       if (o.txtIndex < 0) return Fail(w + ".txtIndex", "a text index cannot be negative");
                       return true;
                   }))
            return false;
        // An empty list is how the file writes "no selections".
        if (!states.empty()) out.textsSelectedStates = std::move(states);
        return true;
    }

    bool LocalData(const Json& j, const std::string& where, SDDialogueLocalData& out) {
        if (!j.is_object()) return Fail(where, "a record was expected");
        std::string guid;
        const Json* g = Member(j, where, "dialogueGuid");
        if (!g || !String(*g, where + ".dialogueGuid", guid)) return false;
        // Its variables and nodes are still checked below, so an error in them refuses the whole
        // file even when the record has no GUID.
        if (!guid.empty()) out.dialogueGuid = std::move(guid); // a record without a GUID is skipped
        const Json* vars = Member(j, where, "vars");
        // After a successful read, vars and nodesData are both present, possibly with empty lists.
        // A record written without them therefore does not come back as absent.
        if (!vars || !Vars(*vars, where + ".vars", out.vars.emplace())) return false;
        const Json* nodes = Member(j, where, "nodesData");
        if (!nodes) return false;
        const std::string at = where + ".nodesData";
        if (!nodes->is_object()) return Fail(at, "a record was expected");
        SDDialogueNodesLocalData& n = out.nodesData.emplace();
        if (!Array(*nodes, at, "nodesGuids", n.nodesGuids,
                   [this](const Json& v, const std::string& w, std::string& o) { return String(v, w, o); }) ||
            !Array(*nodes, at, "nodeData", n.nodeData,
                   [this](const Json& v, const std::string& w, SDNodeData& o) { return Node(v, w, o); }))
            return false;
        if (n.nodesGuids.size() != n.nodeData.size())
            return Fail(at, fmt::format("nodesGuids and nodeData differ in length ({}, {})",
                                        n.nodesGuids.size(), n.nodeData.size()));
        return true;
    }

  private:
    std::string& error_;
};

} // namespace

std::string Write(const SaveData& data, bool pretty, std::vector<std::string>* clamped) {
    // An ordered_json object keeps its keys in the order they are first assigned, so the order of
    // these statements is the order in the file.
    OrderedJson root;
    root["dialogueGuid"] = data.dialogueGuid;
    root["nodeGuid"] = data.nodeGuid;
    root["globalVars"] = VarsJson(data.globalVars, clamped);
    OrderedJson list = OrderedJson::array();
    // Ids are appended to `clamped`, globals first and then dialogue by dialogue. The list is not
    // emptied beforehand, and an id does not tell which dialogue it belongs to.
    for (const auto& d : data.dialoguesLocalData)
        list.push_back(LocalDataJson(d, clamped));
    root["dialoguesLocalData"] = std::move(list);
    // Text that is not UTF-8 (it cannot come from a decoded project file, but a script may build
    // anything) is written with replacement characters rather than failing the save.
    return root.dump(pretty ? 2 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<SaveData> Read(std::string_view json, std::string& error) {
    // Fail keeps text that is already there, so a message left from an earlier call would hide the
    // new one.
    error.clear();
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "the text is not JSON (damaged or cut short)";
        return std::nullopt;
    }
    Checker check(error);
    if (!root.is_object()) {
        check.Fail("", "the file does not hold a save record");
        return std::nullopt;
    }
    SaveData out;
    // Keys that are not asked for are ignored at every level, so extra members do not make a file
    // unreadable.
    const Json* dialogueGuid = check.Member(root, "", "dialogueGuid");
    const Json* nodeGuid = check.Member(root, "", "nodeGuid");
    const Json* globals = check.Member(root, "", "globalVars");
    if (!dialogueGuid || !nodeGuid || !globals ||
        !check.String(*dialogueGuid, "dialogueGuid", out.dialogueGuid) ||
        !check.String(*nodeGuid, "nodeGuid", out.nodeGuid) ||
        !check.Vars(*globals, "globalVars", out.globalVars) ||
        !check.Array(root, "", "dialoguesLocalData", out.dialoguesLocalData,
                     [&check](const Json& v, const std::string& w, SDDialogueLocalData& o) {
                         return check.LocalData(v, w, o);
                     }))
        return std::nullopt;
    return out;
}

} // namespace KX::Loquent::SaveFile
