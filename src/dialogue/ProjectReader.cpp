#include "dialogue/ProjectReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <simdjson.h>

namespace KX::Loquent::ProjectReader {
namespace {

namespace dom = simdjson::dom;
using simdjson::error_code;

// The document model of the library dispatches to the machine's vector instructions at run time,
// which the header-compiled streaming reader cannot do without machine-specific build flags.
dom::parser& Parser() {
    thread_local dom::parser parser; // the loader reads files on several threads at once
    return parser;
}

// Kinds of error that leave the file readable: the value is of another kind than the key wants.
bool IsValueError(error_code e) {
    return e == simdjson::INCORRECT_TYPE || e == simdjson::NUMBER_OUT_OF_RANGE;
}

// One file being read. Every reader returns false only when the file cannot go on being read.
class Json {
  public:
    Json(const ProjectFiles::FileBuffer& text, std::string_view file, Problems& problems)
        : text_(text.text()), padding_(text.padding()), file_(file), problems_(problems) {}

    std::string context; // where in the file, for messages ("node 3: ")

    template <class F> bool ReadRoot(F&& perField) {
        if (text_.empty()) return Fail("the file is empty");
        if (padding_ < simdjson::SIMDJSON_PADDING) return Fail("internal: the read buffer has no padding");
        dom::element root;
        if (auto e = Parser().parse(text_.data(), text_.size(), false).get(root))
            return Fail(fmt::format("not valid JSON ({})", simdjson::error_message(e)));
        dom::object object;
        if (root.get_object().get(object)) return Fail("the file must hold one JSON object ({ ... })");
        return Fields(object, perField);
    }

    template <class F> bool Fields(dom::object object, F&& perField) {
        for (auto field : object) {
            dom::element value = field.value;
            if (!perField(field.key, value)) return false;
        }
        return true;
    }

    template <class F> bool Object(dom::element& v, std::string_view key, F&& perField) {
        dom::object object;
        if (auto e = v.get_object().get(object)) return Value(e, key, "an object");
        return Fields(object, perField);
    }

    template <class F> bool Array(dom::element& v, std::string_view key, F&& perElement) {
        dom::array array;
        if (auto e = v.get_array().get(array)) return Value(e, key, "an array");
        for (dom::element element : array)
            if (!perElement(element)) return false;
        return true;
    }

    bool View(dom::element& v, std::string_view key, std::string_view& out) {
        bool seen = false;
        return View(v, key, out, seen);
    }

    // As View, telling whether a string was there (null keeps the default).
    bool View(dom::element& v, std::string_view key, std::string_view& out, bool& seen) {
        if (v.is_null()) return true;
        if (auto e = v.get_string().get(out)) return Value(e, key, "a string");
        seen = true;
        return true;
    }

    bool Str(dom::element& v, std::string_view key, std::string& out) {
        std::string_view s;
        bool seen = false;
        if (!View(v, key, s, seen)) return false;
        if (seen) out.assign(s);
        return true;
    }

    bool Int(dom::element& v, std::string_view key, int& out) {
        std::int64_t i = 0;
        error_code e = v.get_int64().get(i);
        if (e == simdjson::SUCCESS) {
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                return Value(simdjson::NUMBER_OUT_OF_RANGE, key, "a 32-bit whole number");
            out = static_cast<int>(i);
            return true;
        }
        double d = 0; // 2.0 written by a tool that keeps every number as a float
        if (v.get_double().get(d) == simdjson::SUCCESS && std::floor(d) == d && d >= -2147483648.0 &&
            d <= 2147483647.0) {
            out = static_cast<int>(d);
            return true;
        }
        return Value(e, key, "a whole number");
    }

    template <class E> bool Enum(dom::element& v, std::string_view key, E& out, int count) {
        int i = static_cast<int>(out);
        if (!Int(v, key, i)) return false;
        if (i < 0 || i >= count) {
            Warn(fmt::format("\"{}\" is {}, outside 0..{}; the default is kept", key, i, count - 1));
            return true;
        }
        out = static_cast<E>(i);
        return true;
    }

    bool Float(dom::element& v, std::string_view key, float& out) {
        double d = 0;
        if (auto e = v.get_double().get(d)) return Value(e, key, "a number");
        out = static_cast<float>(d);
        return true;
    }

    bool Bool(dom::element& v, std::string_view key, bool& out) {
        bool b = false;
        if (auto e = v.get_bool().get(b)) return Value(e, key, "true or false");
        out = b;
        return true;
    }

    bool Color(dom::element& v, std::string_view key, Engine::Color& out) {
        return Object(v, key, [&](std::string_view k, dom::element& c) {
            if (k == "r") return Float(c, k, out.r);
            if (k == "g") return Float(c, k, out.g);
            if (k == "b") return Float(c, k, out.b);
            if (k == "a") return Float(c, k, out.a);
            return true;
        });
    }

    bool Vec(dom::element& v, std::string_view key, Engine::Vec2& out) {
        return Object(v, key, [&](std::string_view k, dom::element& c) {
            if (k == "x") return Float(c, k, out.x);
            if (k == "y") return Float(c, k, out.y);
            return true;
        });
    }

    void Warn(std::string message) {
        problems_.warnings.push_back(fmt::format("{}: {}{}", file_, context, message));
    }
    bool Fail(std::string message) {
        problems_.error = fmt::format("{}: {}", file_, message);
        return false;
    }

  private:
    bool Value(error_code e, std::string_view key, std::string_view what) {
        if (!IsValueError(e))
            return Fail(fmt::format("{}\"{}\": {}", context, key, simdjson::error_message(e)));
        Warn(fmt::format("\"{}\" should be {}; the default is kept", key, what));
        return true;
    }

    std::string_view text_;
    std::size_t padding_;
    std::string_view file_;
    Problems& problems_;
};

// ---- dialogue files

class DialogueFile {
  public:
    DialogueFile(Json& json, DialogueDraft& draft) : json_(json), d_(draft) {}

    bool Str(dom::element& v, std::string_view key, StrRef& out, bool* present = nullptr) {
        std::string_view s;
        bool had = false;
        if (!json_.View(v, key, s, had)) return false;
        if (had) out = d_.Add(s);
        if (present) *present = *present || had;
        return true;
    }

    bool StrList(dom::element& v, std::string_view key, std::uint32_t& first, std::uint32_t& count) {
        first = static_cast<std::uint32_t>(d_.refs.size());
        count = 0;
        bool ok = json_.Array(v, key, [&](dom::element& e) {
            std::string_view s;
            if (!json_.View(e, key, s)) return false;
            d_.refs.push_back(d_.Add(s));
            return true;
        });
        count = static_cast<std::uint32_t>(d_.refs.size()) - first;
        return ok;
    }

    bool Accessories(dom::element& v, NodeDraft& node) {
        node.accFirst = static_cast<std::uint32_t>(d_.accessories.size());
        bool ok = json_.Array(v, "accessory", [&](dom::element& e) {
            AccessoryDraft a;
            a.trigFirst = static_cast<std::uint32_t>(d_.triggers.size());
            a.attrFirst = static_cast<std::uint32_t>(d_.attributes.size());
            bool fine = json_.Object(e, "accessory", [&](std::string_view k, dom::element& list) {
                if (k == "triggers")
                    return json_.Array(list, k, [&](dom::element& t) {
                        TriggerDraft trigger;
                        bool good = json_.Object(t, k, [&](std::string_view tk, dom::element& tv) {
                            if (tk == "text") return Str(tv, tk, trigger.text);
                            if (tk == "type") return json_.Enum(tv, tk, trigger.type, 9);
                            if (tk == "eventType") return json_.Enum(tv, tk, trigger.eventType, 3);
                            return true;
                        });
                        d_.triggers.push_back(trigger);
                        return good;
                    });
                if (k == "attributes")
                    return json_.Array(list, k, [&](dom::element& t) {
                        AttributeDraft attribute;
                        bool good = json_.Object(t, k, [&](std::string_view tk, dom::element& tv) {
                            if (tk == "text") return Str(tv, tk, attribute.text);
                            if (tk == "type") return json_.Enum(tv, tk, attribute.type, 6);
                            return true;
                        });
                        d_.attributes.push_back(attribute);
                        return good;
                    });
                return true;
            });
            a.trigCount = static_cast<std::uint32_t>(d_.triggers.size()) - a.trigFirst;
            a.attrCount = static_cast<std::uint32_t>(d_.attributes.size()) - a.attrFirst;
            d_.accessories.push_back(a);
            return fine;
        });
        node.accCount = static_cast<std::uint32_t>(d_.accessories.size()) - node.accFirst;
        return ok;
    }

    bool Node(dom::element& v, std::string_view key, NodeDraft& node) {
        return json_.Object(v, key, [&](std::string_view k, dom::element& f) {
            // By length first: most keys are told apart without comparing a single character.
            switch (k.size()) {
            case 1:
                if (k[0] == 'x') return json_.Float(f, k, node.x);
                if (k[0] == 'y') return json_.Float(f, k, node.y);
                break;
            case 4:
                if (k == "type") return json_.Enum(f, k, node.type, DialogueNodeTypeCount);
                if (k == "guid") return Str(f, k, node.guid);
                if (k == "mood") return Str(f, k, node.mood);
                if (k == "time") return json_.Float(f, k, node.time);
                break;
            case 5:
                if (k == "texts") return StrList(f, k, node.textsFirst, node.textsCount);
                break;
            case 7:
                if (k == "dataStr") return Str(f, k, node.dataStr);
                if (k == "locMode") return json_.Int(f, k, node.locMode);
                if (k == "overlay") return json_.Enum(f, k, node.overlay, 5);
                if (k == "comment") return Str(f, k, node.comment);
                break;
            case 8:
                if (k == "customId") return Str(f, k, node.customId);
                break;
            case 9:
                if (k == "actorGuid") return Str(f, k, node.actorGuid);
                if (k == "accessory") return Accessories(f, node);
                break;
            case 13:
                if (k == "audioClipGuid") return Str(f, k, node.audioClipGuid);
                break;
            case 20:
                if (k == "nodeConnectionsGuids") return StrList(f, k, node.connFirst, node.connCount);
                break;
            }
            return true; // authoring keys and anything unknown
        });
    }

  private:
    Json& json_;
    DialogueDraft& d_;
};

} // namespace

bool ReadDialogue(const ProjectFiles::FileBuffer& text, std::string_view file, DialogueDraft& d,
                  Problems& problems) {
    d.Clear();
    // Unescaped strings never outgrow the text, so the buffer never moves while it fills.
    d.strings.reserve(text.text().size());
    Json json(text, file, problems);
    DialogueFile reader(json, d);
    bool sawEntry = false;
    const bool ok = json.ReadRoot([&](std::string_view k, dom::element& v) {
        if (k == "guid") return reader.Str(v, k, d.guid);
        if (k == "collectionGuid") return reader.Str(v, k, d.collectionGuid);
        if (k == "title") return reader.Str(v, k, d.title, &d.hasTitle);
        if (k == "comment") return reader.Str(v, k, d.comment, &d.hasComment);
        if (k == "entryNode") {
            sawEntry = true;
            json.context = "entryNode: ";
            bool good = reader.Node(v, k, d.entry);
            json.context.clear();
            return good;
        }
        if (k == "nodes")
            return json.Array(v, k, [&](dom::element& n) {
                json.context = fmt::format("node {}: ", d.nodes.size());
                NodeDraft& node = d.nodes.emplace_back();
                bool good = reader.Node(n, "nodes", node);
                json.context.clear();
                return good;
            });
        if (k == "markup")
            return json.Object(v, k, [&](std::string_view mk, dom::element& mv) {
                if (mk == "icoType") return json.Enum(mv, mk, d.markup.icoType, 4);
                if (mk == "icoColor") return json.Color(mv, mk, d.markup.icoColor);
                if (mk == "tileBars") return json.Bool(mv, mk, d.markup.tileBars);
                if (mk == "tileBarsColor") return json.Color(mv, mk, d.markup.tileBarsColor);
                return true;
            });
        return true;
    });
    if (!ok) return false;
    if (!sawEntry) json.Warn("no \"entryNode\"; the dialogue has no start");
    d.entry.type = DialogueNodeType::Entry;
    return true;
}

// ---- index, variables, actors, references

bool ReadIndex(const ProjectFiles::FileBuffer& text, std::string_view file, ProjectIndex& out,
               Problems& problems) {
    Json json(text, file, problems);
    auto strings = [&](dom::element& v, std::string_view key, std::vector<std::string>& list) {
        list.clear();
        return json.Array(v, key, [&](dom::element& e) { return json.Str(e, key, list.emplace_back()); });
    };
    return json.ReadRoot([&](std::string_view k, dom::element& v) {
        if (k == "projectName") return json.Str(v, k, out.projectName);
        if (k == "lastSaveTime") return json.Str(v, k, out.lastSaveTime);
        if (k == "loquentVersion") return json.Str(v, k, out.loquentVersion);
        if (k == "engineVersion") return json.Str(v, k, out.engineVersion);
        if (k == "system") return json.Str(v, k, out.system);
        if (k == "currEditorSelectedDialogueGuid") return json.Str(v, k, out.currEditorSelectedDialogueGuid);
        if (k == "filenamesPrefixedByIndex") return json.Bool(v, k, out.filenamesPrefixedByIndex);
        if (k == "localizationDirectoryName") return json.Str(v, k, out.localizationDirectoryName);
        if (k == "languages") return strings(v, k, out.languages);
        if (k == "localizationFormat") return json.Enum(v, k, out.localizationFormat, 2);
        if (k == "projectReferencesResourceId") return json.Str(v, k, out.projectReferencesResourceId);
        if (k == "choiceMode") return json.Enum(v, k, out.choiceMode, 2);
        if (k == "maxChoicesToReturn") return json.Int(v, k, out.maxChoicesToReturn);
        if (k == "randomBehaviour") return json.Enum(v, k, out.randomBehaviour, 3);
        if (k == "noteNodeBehaviour") return json.Enum(v, k, out.noteNodeBehaviour, 3);
        if (k == "noteNodeEnterCondition") return json.Enum(v, k, out.noteNodeEnterCondition, 2);
        if (k == "projectNotes") return json.Str(v, k, out.projectNotes);
        if (k == "csvOptions")
            return json.Object(v, k, [&](std::string_view ck, dom::element& cv) {
                if (ck == "addPreviousNodeColumn")
                    return json.Bool(cv, ck, out.csvOptions.addPreviousNodeColumn);
                if (ck == "addNodeTypeColumn") return json.Bool(cv, ck, out.csvOptions.addNodeTypeColumn);
                if (ck == "addCommentColumn") return json.Bool(cv, ck, out.csvOptions.addCommentColumn);
                if (ck == "addActorColumn") return json.Bool(cv, ck, out.csvOptions.addActorColumn);
                if (ck == "dontAddExtraColumnsToLanguages")
                    return strings(cv, ck, out.csvOptions.dontAddExtraColumnsToLanguages);
                return true;
            });
        if (k == "collections") {
            out.collections.clear();
            return json.Array(v, k, [&](dom::element& cv) {
                json.context = fmt::format("collection {}: ", out.collections.size());
                CollectionIndex& c = out.collections.emplace_back();
                bool good = json.Object(cv, k, [&](std::string_view ck, dom::element& f) {
                    if (ck == "systemGuid") return json.Str(f, ck, c.systemGuid);
                    if (ck == "guid") return json.Str(f, ck, c.guid);
                    if (ck == "name") return json.Str(f, ck, c.name);
                    if (ck == "type") return json.Enum(f, ck, c.type, 3);
                    if (ck == "prefix") return json.Str(f, ck, c.prefix);
                    if (ck == "color") return json.Color(f, ck, c.color);
                    if (ck == "decoration") return json.Enum(f, ck, c.decoration, 3);
                    if (ck == "decorationColor") return json.Color(f, ck, c.decorationColor);
                    if (ck == "comment") return json.Str(f, ck, c.comment);
                    if (ck == "dialogues")
                        return json.Array(f, ck, [&](dom::element& dv) {
                            DialogueIndex& d = c.dialogues.emplace_back();
                            return json.Object(dv, ck, [&](std::string_view dk, dom::element& df) {
                                if (dk == "systemGuid") return json.Str(df, dk, d.systemGuid);
                                if (dk == "guid") return json.Str(df, dk, d.guid);
                                if (dk == "name") return json.Str(df, dk, d.name);
                                if (dk == "prefix") return json.Str(df, dk, d.prefix);
                                if (dk == "areaShift") return json.Vec(df, dk, d.areaShift);
                                return true;
                            });
                        });
                    return true;
                });
                json.context.clear();
                return good;
            });
        }
        return true;
    });
}

bool ReadVars(const ProjectFiles::FileBuffer& text, std::string_view file, LoquentVars& out,
              Problems& problems) {
    Json json(text, file, problems);
    return json.ReadRoot([&](std::string_view k, dom::element& v) {
        if (k == "globalVars") {
            out.globalVars.clear();
            return json.Array(v, k, [&](dom::element& dv) {
                json.context = fmt::format("variable {}: ", out.globalVars.size());
                DialogueVar& var = out.globalVars.emplace_back();
                bool good = json.Object(dv, k, [&](std::string_view vk, dom::element& f) {
                    if (vk == "type") return json.Enum(f, vk, var.type, 8);
                    if (vk == "isGetter") return json.Bool(f, vk, var.isGetter);
                    if (vk == "guid") return json.Str(f, vk, var.guid);
                    if (vk == "id") return json.Str(f, vk, var.id);
                    if (vk == "index") return json.Int(f, vk, var.index);
                    if (vk == "comment") return json.Str(f, vk, var.comment);
                    if (vk == "editor_getterStr") return json.Str(f, vk, var.editor_getterStr);
                    return true;
                });
                json.context.clear();
                return good;
            });
        }
        if (k == "boolVals") {
            out.boolVals.clear();
            return json.Array(v, k, [&](dom::element& e) {
                bool b = false;
                bool good = json.Bool(e, k, b);
                out.boolVals.push_back(b);
                return good;
            });
        }
        if (k == "stringVals") {
            out.stringVals.clear();
            return json.Array(v, k,
                              [&](dom::element& e) { return json.Str(e, k, out.stringVals.emplace_back()); });
        }
        if (k == "intVals") {
            out.intVals.clear();
            return json.Array(v, k,
                              [&](dom::element& e) { return json.Int(e, k, out.intVals.emplace_back()); });
        }
        if (k == "floatVals") {
            out.floatVals.clear();
            return json.Array(
                v, k, [&](dom::element& e) { return json.Float(e, k, out.floatVals.emplace_back()); });
        }
        return true;
    });
}

bool ReadActors(const ProjectFiles::FileBuffer& text, std::string_view file, std::vector<Actor>& out,
                Problems& problems) {
    Json json(text, file, problems);
    out.clear();
    return json.ReadRoot([&](std::string_view k, dom::element& v) {
        if (k != "actors") return true;
        return json.Array(v, k, [&](dom::element& av) {
            json.context = fmt::format("actor {}: ", out.size());
            Actor& a = out.emplace_back();
            bool good = json.Object(av, k, [&](std::string_view ak, dom::element& f) {
                if (ak == "type") {
                    int flags = 0;
                    if (!json.Int(f, ak, flags)) return false;
                    a.type = static_cast<ActorType>(flags & 31);
                    return true;
                }
                if (ak == "guid") return json.Str(f, ak, a.guid);
                if (ak == "name") return json.Str(f, ak, a.name);
                if (ak == "editorLabel") return json.Str(f, ak, a.editorLabel);
                if (ak == "gender") return json.Enum(f, ak, a.gender, 3);
                if (ak == "portraitGuid") return json.Str(f, ak, a.portraitGuid);
                if (ak == "color") return json.Color(f, ak, a.color);
                if (ak == "secondaryColor") return json.Color(f, ak, a.secondaryColor);
                if (ak == "extraColors") {
                    a.extraColors.clear();
                    return json.Array(f, ak, [&](dom::element& c) {
                        return json.Color(c, ak, a.extraColors.emplace_back());
                    });
                }
                if (ak == "portraits")
                    return json.Array(f, ak, [&](dom::element& pv) {
                        ActorPortrait& p = a.portraits.emplace_back();
                        return json.Object(pv, ak, [&](std::string_view pk, dom::element& pf) {
                            if (pk == "guid") return json.Str(pf, pk, p.guid);
                            if (pk == "moodId") return json.Str(pf, pk, p.moodId);
                            return true; // "image" is an engine object, filled from the references
                        });
                    });
                return true; // "portrait" likewise
            });
            json.context.clear();
            return good;
        });
    });
}

bool ReadReferences(const ProjectFiles::FileBuffer& text, std::string_view file, ProjectReferences& out,
                    Problems& problems) {
    Json json(text, file, problems);
    auto entries = [&](dom::element& v, std::string_view key, std::string_view assetKey,
                       std::vector<ProjectReferences::Entry>& list) {
        list.clear();
        return json.Array(v, key, [&](dom::element& e) {
            auto& entry = list.emplace_back();
            return json.Object(e, key, [&](std::string_view ek, dom::element& f) {
                if (ek == "guid") return json.Str(f, ek, entry.guid);
                if (ek == assetKey) return json.Str(f, ek, entry.asset);
                return true;
            });
        });
    };
    return json.ReadRoot([&](std::string_view k, dom::element& v) {
        if (k == "texture2Ds") return entries(v, k, "texture", out.texture2Ds);
        if (k == "audioClips") return entries(v, k, "audioClip", out.audioClips);
        return true;
    });
}

} // namespace KX::Loquent::ProjectReader
