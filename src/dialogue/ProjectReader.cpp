/*
 * Turns the project's JSON files into drafts and project structures, one entry function for each
 * kind of file. Each entry function builds a reader over the caller's buffer, has it parse the
 * whole text, and passes a handler that matches the root keys and stores their values through
 * typed getters. A value of the wrong kind costs a warning and leaves the target as it was, while
 * a false result travels back up through the nested handlers and ends the read with the error set.
 * The parser is shared by the reads on one thread, so a walk must be finished before another file
 * is parsed there. Index entries are stricter: one without a usable GUID or name is left out with
 * an error.
 */
#include "dialogue/ProjectReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <simdjson.h>

#include "dialogue/JsonTape.h"
#include "dialogue/JsonText.h"
#include "dialogue/Text.h"

namespace KX::Loquent::ProjectReader {
namespace {

namespace dom = simdjson::dom;
using simdjson::error_code;
using Element = JsonTape::Value;
using JsonTape::Kind;

// The document model of the library dispatches to the machine's vector instructions at run time,
// which the header-compiled streaming reader cannot do without machine-specific build flags. Its
// document is then read from the parser's tape (JsonTape.h).
dom::parser& Parser() {
    // Each parse reuses this parser's document, so elements from an earlier parse on the same
    // thread are no longer valid. Whatever must outlive the walk has to be copied out during it.
    thread_local dom::parser parser; // the loader reads files on several threads at once
    return parser;
}

// Kinds of error that leave the file readable: the value is of another kind than the key wants.
bool IsValueError(error_code e) {
    // Any other code is treated as damage to the file: Value() turns it into a failure instead of
    // a warning.
    return e == simdjson::INCORRECT_TYPE || e == simdjson::NUMBER_OUT_OF_RANGE;
}

// A key against a literal of known length: no call, a few word compares (the readers test every
// key of every node against a dozen names, so this is most of what reading a node costs).
template <std::size_t N> inline bool Is(std::string_view key, const char (&name)[N]) {
    // N counts the literal's closing zero, so "guid" has N = 5 and four bytes are compared. The
    // size test comes first and keeps memcmp from reading past a shorter key.
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Words for a value of the wrong kind, to finish a message such as: its "guid" is null. A string
// is quoted in part, cut by Excerpt with a limit of 40, so a long text cannot flood the message.
std::string KindOf(const Element& v) {
    switch (v.kind()) {
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    case Kind::String: {
        std::string_view s;
        // A nonzero code means the string could not be read; it is then shown as empty instead of
        // leaving s to whatever the call left in it.
        if (v.GetString(s)) s = {};
        return fmt::format("a string (\"{}\")", Text::Excerpt(s, 40));
    }
    case Kind::True:
    case Kind::False:
        return "true or false";
    case Kind::Null:
        return "null";
    // The kinds not named above are taken to be the numeric ones, which need no telling apart in a
    // message.
    default:
        return "a number";
    }
}

// One file being read. Every reader returns false only when the file cannot go on being read.
class Json {
  public:
    // The text and the file name are held as views and the problems by reference, so all three
    // must outlive this object.
    Json(const ProjectFiles::FileBuffer& text, std::string_view file, Problems& problems)
        : text_(text.text()), padding_(text.padding()), file_(file), problems_(problems) {}

    // Where in the file the reader is, for messages ("node 3: "); kept as parts and written out
    // only when a message needs it.
    void At(std::string_view what) { at_ = what, indexed_ = false; }
    // `what` is kept as a view, not copied; the callers here pass literals. An index is usually
    // the size of the target list before the new element is added, which makes it the position of
    // that element.
    void At(std::string_view what, std::size_t index) { at_ = what, index_ = index, indexed_ = true; }
    void Nowhere() { at_ = {}; }
    // At("node", 3) gives "node 3: ", At("entryNode") gives "entryNode: ", and after Nowhere() the
    // result is empty, so the text can be put in front of any message as it is.
    std::string Where() const {
        if (at_.empty()) return {};
        return indexed_ ? fmt::format("{} {}: ", at_, index_) : fmt::format("{}: ", at_);
    }

    // Parses the text and hands each field of the root object to perField. It returns false with
    // the error set when the text is empty, is not JSON or has another kind of root, and also when
    // a handler returns false.
    template <class F> bool ReadRoot(F&& perField) {
        if (text_.empty()) return Fail("the file is empty");
        // The parser reads past the end of the text in whole blocks, and the parse below is told
        // not to make a padded copy. The caller's buffer must therefore have that many readable
        // bytes after the text.
        if (padding_ < simdjson::SIMDJSON_PADDING) return Fail("internal: the read buffer has no padding");
        dom::element root;
        error_code e = Parser().parse(text_.data(), text_.size(), false).get(root);
        // Only an error inside a string is worth a second attempt, since that is how a lone
        // surrogate escape shows up. The caller's buffer is left alone and the mending is done in
        // a copy.
        if (e == simdjson::STRING_ERROR) {
            // One broken escape must not cost the whole file: mend lone surrogates and try again.
            mendedText_.assign(text_);
            // The copy needs padding of its own. From here on its size is larger than the text,
            // which is why the calls below pass text_.size().
            mendedText_.append(simdjson::SIMDJSON_PADDING, '\0');
            mended_ = JsonText::MendLoneSurrogates(mendedText_.data(), text_.size());
            // With nothing mended the second parse would fail in the same way, so it is skipped
            // and the first error stands. Otherwise e now holds the result of the second parse.
            if (!mended_.empty()) e = Parser().parse(mendedText_.data(), text_.size(), false).get(root);
        }
        if (e) return Fail(NotJson(e));
        const Element top = JsonTape::Root(Parser().doc);
        if (!top.IsObject()) return Fail("the file must hold one JSON object ({ ... })");
        return Fields(top, perField);
    }

    // The lone surrogates mended while parsing; `nodeName` names a node of the "nodes" list.
    template <class F> void ReportMended(F&& nodeName) {
        // Called after the walk, so that nodeName can look up nodes already read. A node number of
        // 0 or more is a position in "nodes", -2 stands for the entry node, and other values add
        // no place in front of the path. The list is empty unless the first parse failed on a
        // string.
        for (const JsonText::Mended& m : mended_) {
            std::string where;
            if (m.node >= 0) where = nodeName(static_cast<std::size_t>(m.node)) + ", ";
            if (m.node == -2) where = "entryNode, ";
            problems_.warnings.push_back(fmt::format(
                "{}: {}{} (line {}, column {}): {} is half of a character without its other half; it is read "
                "as U+FFFD",
                file_, where, m.path, m.where.line, m.where.column, m.escape));
        }
    }

    template <class F> bool Fields(const Element& object, F&& perField) {
        return object.ForEachField(
            [&](std::string_view key, Element& value) { return perField(key, value); });
    }

    // When the value is not an object, perField is not called and the result is still true: the
    // target keeps what it had and the file goes on being read. Array() below works in the same
    // way.
    template <class F> bool Object(Element& v, std::string_view key, F&& perField) {
        if (!v.IsObject()) return Value(simdjson::INCORRECT_TYPE, key, "an object");
        return Fields(v, perField);
    }

    template <class F> bool Array(Element& v, std::string_view key, F&& perElement) {
        if (v.kind() != Kind::Array) return Value(simdjson::INCORRECT_TYPE, key, "an array");
        return v.ForEachElement([&](Element& element) { return perElement(element); });
    }

    // For callers that do not need to tell a null from an empty string, such as StrList(), which
    // stores an entry for each element either way.
    bool View(Element& v, std::string_view key, std::string_view& out) {
        bool seen = false;
        return View(v, key, out, seen);
    }

    // As View, telling whether a string was there (null keeps the default).
    [[gnu::always_inline]] bool View(Element& v, std::string_view key, std::string_view& out, bool& seen) {
        // Null passes without a warning; another kind goes through Value(), which warns. Both
        // leave `seen` untouched and return true, so a caller that cares whether there was a
        // string must look at `seen` and not at the result.
        if (auto e = v.GetString(out)) return v.IsNull() ? true : Value(e, key, "a string");
        seen = true;
        return true;
    }

    bool Str(Element& v, std::string_view key, std::string& out) {
        std::string_view s;
        bool seen = false;
        if (!View(v, key, s, seen)) return false;
        // Without this test a null or a value of the wrong kind would wipe the default that `out`
        // came with.
        if (seen) out.assign(s);
        return true;
    }

    // Tries a whole number first, then a floating one without a fraction. `out` is written only on
    // success, and Enum() depends on that to keep its default.
    bool Int(Element& v, std::string_view key, int& out) {
        std::int64_t i = 0;
        error_code e = v.GetInt64(i);
        if (e == simdjson::SUCCESS) {
            // Checked before the cast, which would otherwise change the number silently:
            // 3000000000 fits in 64 bits but not in an int, so it gives a warning and `out` stays
            // as it was.
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                return Value(simdjson::NUMBER_OUT_OF_RANGE, key, "a 32-bit whole number");
            out = static_cast<int>(i);
            return true;
        }
        double d = 0; // 2.0 written by a tool that keeps every number as a float
        // 2.0 is stored as 2, while 2.5 differs from its floor and ends in the warning below. The
        // bounds must be tested before the cast, because converting a double outside the range of
        // int is undefined behaviour.
        if (v.GetDouble(d) == simdjson::SUCCESS && std::floor(d) == d && d >= -2147483648.0 &&
            d <= 2147483647.0) {
            out = static_cast<int>(d);
            return true;
        }
        return Value(e, key, "a whole number");
    }

    // `count` is the number of valid values, so 0 to count - 1 are accepted: with a count of 3, a
    // 3 is warned about as outside 0..2. It has to be raised here at the call when the enum gains
    // a value, or the new value is refused.
    template <class E> bool Enum(Element& v, std::string_view key, E& out, int count) {
        // Starts from the present value, because Int() also returns true when it has kept the
        // default; the code below then writes the same value back.
        int i = static_cast<int>(out);
        if (!Int(v, key, i)) return false;
        if (i < 0 || i >= count) {
            Warn(fmt::format("\"{}\" is {}, outside 0..{}; the default is kept", key, i, count - 1));
            return true;
        }
        out = static_cast<E>(i);
        return true;
    }

    bool Float(Element& v, std::string_view key, float& out) {
        double d = 0;
        if (auto e = v.GetDouble(d)) return Value(e, key, "a number");
        out = static_cast<float>(d);
        return true;
    }

    bool Bool(Element& v, std::string_view key, bool& out) {
        bool b = false;
        if (auto e = v.GetBool(b)) return Value(e, key, "true or false");
        out = b;
        return true;
    }

    // Components are stored one by one, so one that is missing or of the wrong kind keeps the
    // value the colour already had, and other keys are ignored.
    bool Color(Element& v, std::string_view key, Engine::Color& out) {
        return Object(v, key, [&](std::string_view k, Element& c) {
            if (k == "r") return Float(c, k, out.r);
            if (k == "g") return Float(c, k, out.g);
            if (k == "b") return Float(c, k, out.b);
            if (k == "a") return Float(c, k, out.a);
            return true;
        });
    }

    bool Vec(Element& v, std::string_view key, Engine::Vec2& out) {
        return Object(v, key, [&](std::string_view k, Element& c) {
            if (k == "x") return Float(c, k, out.x);
            if (k == "y") return Float(c, k, out.y);
            return true;
        });
    }

    // A string that an entry cannot do without: `problem` says what is wrong with it, if anything.
    void Needed(Element& v, std::string_view key, std::string& out, std::string& problem) {
        // Unlike Str(), this treats null as a problem, and it adds no warning of its own: the
        // caller decides what becomes of the entry. The first problem is kept, and a later valid
        // string under a repeated key does not clear it.
        std::string_view s;
        if (v.GetString(s)) {
            if (problem.empty()) problem = fmt::format("its \"{}\" is {}", key, KindOf(v));
            return;
        }
        out.assign(s);
    }

    // The current place is added here, so messages should not name it again. Refuse() leaves it
    // out, and its callers write the position into the message themselves.
    void Warn(std::string message) {
        problems_.warnings.push_back(fmt::format("{}: {}{}", file_, Where(), message));
    }
    // An entry of the file that is left out; the rest of the file is read.
    void Refuse(std::string message) { problems_.errors.push_back(fmt::format("{}: {}", file_, message)); }
    // Returns false in every case, so that a reader can report and stop in one statement. There is
    // a single error for the file, while warnings and refused entries are collected in lists.
    bool Fail(std::string message) {
        problems_.error = fmt::format("{}: {}", file_, message);
        return false;
    }

  private:
    // The one place that decides between going on and giving up: a mismatch of kind or range
    // becomes a warning and true, anything else becomes the file's error and false.
    bool Value(error_code e, std::string_view key, std::string_view what) {
        if (!IsValueError(e))
            return Fail(fmt::format("{}\"{}\": {}", Where(), key, simdjson::error_message(e)));
        Warn(fmt::format("\"{}\" should be {}; the default is kept", key, what));
        return true;
    }

    // Why the text is not JSON, and where, as far as a strict reader can tell.
    std::string NotJson(error_code e) const {
        JsonText::Place place;
        std::string why;
        // The search must run over the text the parser saw last, or it could stop at a surrogate
        // that was already mended. The cut to text_.size() leaves the padding zeros out of it.
        const std::string_view read =
            mended_.empty() ? text_ : std::string_view(mendedText_).substr(0, text_.size());
        // If the strict reader finds nothing to object to, the library's own wording is used,
        // without a place.
        if (!JsonText::FindError(read, place, why))
            return fmt::format("not valid JSON ({})", simdjson::error_message(e));
        return fmt::format("not valid JSON at line {}, column {} (byte {}): {}", place.line, place.column,
                           place.byte, why);
    }

    std::string_view text_;
    std::size_t padding_;
    std::string_view file_;
    Problems& problems_;
    std::string_view at_;
    std::size_t index_ = 0;
    bool indexed_ = false;
    // Filled only when the first parse fails on a string. It holds the text followed by the
    // padding, so its size is not the length of the text.
    std::string mendedText_;
    std::vector<JsonText::Mended> mended_;
};

// ---- dialogue files

class DialogueFile {
  public:
    // Fills the draft's flat arrays. Nodes and accessories do not own lists; they hold a first
    // position and a count into arrays shared by the whole dialogue, so elements of one list must
    // be added without others of that array in between.
    DialogueFile(Json& json, DialogueDraft& draft) : json_(json), d_(draft) {}

    // Adds the string to the draft and stores a reference to it. A null leaves `out` as it was.
    // `present` is only ever raised, so a later null under the same key does not lower it again.
    [[gnu::always_inline]] bool Str(Element& v, std::string_view key, StrRef& out, bool* present = nullptr) {
        std::string_view s;
        bool had = false;
        if (!json_.View(v, key, s, had)) return false;
        if (had) out = d_.Add(s);
        if (present) *present = *present || had;
        return true;
    }

    // The list becomes a run in d_.refs: with 5 references already there, three texts give first =
    // 5 and count = 3. If the key comes twice, the second run replaces the first in the node and
    // the earlier references stay in the array unused.
    bool StrList(Element& v, std::string_view key, std::uint32_t& first, std::uint32_t& count) {
        first = static_cast<std::uint32_t>(d_.refs.size());
        count = 0;
        bool ok = json_.Array(v, key, [&](Element& e) {
            std::string_view s;
            if (!json_.View(e, key, s)) return false;
            // Added even for a null or an element of the wrong kind, so that the elements after it
            // keep their positions.
            d_.refs.push_back(d_.Add(s));
            return true;
        });
        count = static_cast<std::uint32_t>(d_.refs.size()) - first;
        return ok;
    }

    // Works with three shared arrays at once: the node gets a run of accessories, and each
    // accessory gets a run of triggers and one of attributes. For example, if 4 triggers exist and
    // an accessory brings 2, it gets trigFirst = 4 and trigCount = 2, and the next one starts at
    // 6.
    bool Accessories(Element& v, NodeDraft& node) {
        node.accFirst = static_cast<std::uint32_t>(d_.accessories.size());
        bool ok = json_.Array(v, "accessory", [&](Element& e) {
            AccessoryDraft a;
            a.trigFirst = static_cast<std::uint32_t>(d_.triggers.size());
            a.attrFirst = static_cast<std::uint32_t>(d_.attributes.size());
            bool fine = json_.Object(e, "accessory", [&](std::string_view k, Element& list) {
                if (k == "triggers")
                    return json_.Array(list, k, [&](Element& t) {
                        TriggerDraft trigger;
                        bool good = json_.Object(t, k, [&](std::string_view tk, Element& tv) {
                            if (tk == "text") return Str(tv, tk, trigger.text);
                            if (tk == "type") return json_.Enum(tv, tk, trigger.type, 9);
                            if (tk == "eventType") return json_.Enum(tv, tk, trigger.eventType, 3);
                            return true;
                        });
                        // Added whether or not the element was an object; a wrong one leaves a
                        // default trigger behind and the positions of the others do not shift.
                        // Attributes are handled alike.
                        d_.triggers.push_back(trigger);
                        return good;
                    });
                if (k == "attributes")
                    return json_.Array(list, k, [&](Element& t) {
                        AttributeDraft attribute;
                        bool good = json_.Object(t, k, [&](std::string_view tk, Element& tv) {
                            if (tk == "text") return Str(tv, tk, attribute.text);
                            if (tk == "type") return json_.Enum(tv, tk, attribute.type, 6);
                            return true;
                        });
                        d_.attributes.push_back(attribute);
                        return good;
                    });
                return true;
            });
            // The counts come from how far the arrays have grown, so they must be taken after the
            // whole object is read. The order of the two keys does not matter, as each has its own
            // array.
            a.trigCount = static_cast<std::uint32_t>(d_.triggers.size()) - a.trigFirst;
            a.attrCount = static_cast<std::uint32_t>(d_.attributes.size()) - a.attrFirst;
            d_.accessories.push_back(a);
            return fine;
        });
        node.accCount = static_cast<std::uint32_t>(d_.accessories.size()) - node.accFirst;
        return ok;
    }

    // Reads both the entry node and the elements of "nodes". A new key must go under the case of
    // its own length: under any other it would never match and would be skipped without a warning.
    bool Node(Element& v, std::string_view key, NodeDraft& node) {
        return json_.Object(v, key, [&](std::string_view k, Element& f) {
            // By length first: most keys are told apart without comparing a single character.
            switch (k.size()) {
            case 1:
                if (k[0] == 'x') return json_.Float(f, k, node.x);
                if (k[0] == 'y') return json_.Float(f, k, node.y);
                break;
            case 4:
                if (Is(k, "type")) return json_.Enum(f, k, node.type, DialogueNodeTypeCount);
                if (Is(k, "guid")) return Str(f, k, node.guid);
                if (Is(k, "mood")) return Str(f, k, node.mood);
                if (Is(k, "time")) return json_.Float(f, k, node.time);
                break;
            case 5:
                if (Is(k, "texts")) return StrList(f, k, node.textsFirst, node.textsCount);
                break;
            case 7:
                if (Is(k, "dataStr")) return Str(f, k, node.dataStr);
                // Read as a plain number, so unlike the enums around it no range is checked here.
                if (Is(k, "locMode")) return json_.Int(f, k, node.locMode);
                if (Is(k, "overlay")) return json_.Enum(f, k, node.overlay, 5);
                if (Is(k, "comment")) return Str(f, k, node.comment);
                break;
            case 8:
                if (Is(k, "customId")) return Str(f, k, node.customId);
                break;
            case 9:
                if (Is(k, "actorGuid")) return Str(f, k, node.actorGuid);
                if (Is(k, "accessory")) return Accessories(f, node);
                break;
            case 13:
                if (Is(k, "audioClipGuid")) return Str(f, k, node.audioClipGuid);
                break;
            case 20:
                if (Is(k, "nodeConnectionsGuids")) return StrList(f, k, node.connFirst, node.connCount);
                break;
            }
            return true; // authoring keys and anything unknown
        });
    }

  private:
    Json& json_;
    DialogueDraft& d_;
};

// ---- index entries

// What an index entry cannot do without: a GUID and a name (the loader builds the file's path from
// them). "" when it has both.
std::string MissingPart(const std::string& guid, const std::string& name) {
    // The GUID is tested first, so an entry that lacks both is reported for its GUID alone. A
    // blank text counts as missing.
    if (Text::IsBlank(guid)) return "it has no GUID";
    if (Text::IsBlank(name)) return "it has no name";
    return {};
}

// Begins with a space so that it can follow a position directly, as in: collection 3 ("Intro").
// With no name it adds nothing.
std::string Named(const std::string& name) {
    return name.empty() ? std::string() : fmt::format(" (\"{}\")", Text::Excerpt(name, 60));
}

// One collection entry and its dialogue entries. An entry that is not an object, or whose GUID or
// name is missing or not a string, is refused with an error and left out: the loader never builds
// a path from it. A refused collection takes its dialogues with it.
bool ReadCollection(Json& json, Element& cv, std::size_t position, std::vector<CollectionIndex>& out) {
    // Built up locally and moved into `out` at the end, so a refused collection leaves no trace
    // there. The result is false only when the file itself cannot be read further; a refused entry
    // still gives true.
    CollectionIndex c;
    std::string problem;
    struct Refused {
        std::size_t position;
        std::string name;
        std::string problem;
    };
    // Refused dialogues wait here until the collection is complete. Its name may come after
    // "dialogues" in the file and is needed for the messages, and if the collection itself is
    // refused these are not reported one by one.
    std::vector<Refused> refused;
    if (!cv.IsObject()) {
        problem = fmt::format("the entry is {}, not an object", KindOf(cv));
    } else {
        const bool good = json.Object(cv, "collections", [&](std::string_view ck, Element& f) {
            if (ck == "systemGuid") return json.Str(f, ck, c.systemGuid);
            // Needed() returns nothing, so the comma supplies the true that keeps the walk going;
            // what is wrong is passed on through `problem`.
            if (ck == "guid") return json.Needed(f, ck, c.guid, problem), true;
            if (ck == "name") return json.Needed(f, ck, c.name, problem), true;
            if (ck == "type") return json.Enum(f, ck, c.type, 3);
            if (ck == "prefix") return json.Str(f, ck, c.prefix);
            if (ck == "color") return json.Color(f, ck, c.color);
            if (ck == "decoration") return json.Enum(f, ck, c.decoration, 3);
            if (ck == "decorationColor") return json.Color(f, ck, c.decorationColor);
            if (ck == "comment") return json.Str(f, ck, c.comment);
            if (ck != "dialogues") return true;
            // A repeated "dialogues" key starts afresh, both for the entries and for the refusals,
            // instead of mixing two lists.
            c.dialogues.clear();
            refused.clear();
            std::size_t at = 0;
            return json.Array(f, ck, [&](Element& dv) {
                DialogueIndex d;
                std::string why;
                if (!dv.IsObject()) {
                    why = fmt::format("the entry is {}, not an object", KindOf(dv));
                } else if (!json.Object(dv, ck, [&](std::string_view dk, Element& df) {
                               if (dk == "systemGuid") return json.Str(df, dk, d.systemGuid);
                               if (dk == "guid") return json.Needed(df, dk, d.guid, why), true;
                               if (dk == "name") return json.Needed(df, dk, d.name, why), true;
                               if (dk == "prefix") return json.Str(df, dk, d.prefix);
                               if (dk == "areaShift") return json.Vec(df, dk, d.areaShift);
                               return true;
                           })) {
                    return false;
                }
                // A problem found while reading says more than "it has no GUID", so the check for
                // missing parts runs only when there is none.
                if (why.empty()) why = MissingPart(d.guid, d.name);
                if (why.empty())
                    c.dialogues.push_back(std::move(d));
                else
                    refused.push_back({at, d.name, std::move(why)});
                // Counts refused entries too, so the position in a message matches the entry's
                // place in the file and not its place in c.dialogues.
                ++at;
                return true;
            });
        });
        if (!good) return false;
    }
    // This also catches keys that are absent altogether, for which Needed() was not called.
    if (problem.empty()) problem = MissingPart(c.guid, c.name);
    if (!problem.empty()) {
        json.Refuse(fmt::format("collection {}{}: {}; the collection is left out, and its {} dialogue "
                                "entries with it",
                                position, Named(c.name), problem, c.dialogues.size()));
        return true;
    }
    for (const Refused& r : refused)
        json.Refuse(fmt::format("collection {}{}, dialogue {}{}: {}; the entry is left out", position,
                                Named(c.name), r.position, Named(r.name), r.problem));
    out.push_back(std::move(c));
    return true;
}

} // namespace

bool ReadDialogue(const ProjectFiles::FileBuffer& text, std::string_view file, DialogueDraft& d,
                  Problems& problems) {
    // The draft may be reused from an earlier file; its arrays are only appended to below, so
    // leftovers would shift every position.
    d.Clear();
    // Unescaped strings never outgrow the text, so the buffer never moves while it fills.
    d.Reserve(text.text().size());
    Json json(text, file, problems);
    DialogueFile reader(json, d);
    bool sawEntry = false;
    const bool ok = json.ReadRoot([&](std::string_view k, Element& v) {
        if (Is(k, "guid")) return reader.Str(v, k, d.guid);
        if (Is(k, "collectionGuid")) return reader.Str(v, k, d.collectionGuid);
        if (Is(k, "title")) return reader.Str(v, k, d.title, &d.hasTitle);
        if (Is(k, "comment")) return reader.Str(v, k, d.comment, &d.hasComment);
        if (Is(k, "entryNode")) {
            // Set when the key is met, whatever its value, so the warning at the end speaks of a
            // key that is absent.
            sawEntry = true;
            json.At("entryNode");
            bool good = reader.Node(v, k, d.entry);
            json.Nowhere();
            return good;
        }
        if (Is(k, "nodes"))
            return json.Array(v, k, [&](Element& n) {
                // The size is taken before the node is added, so it is the new node's index. With
                // two nodes read, the next is reported as "node 2".
                json.At("node", d.nodes.size());
                // The reference holds while the node is read because Node() adds to the other
                // arrays of the draft but not to d.nodes. An element that is not an object still
                // leaves a default node, which keeps later indexes in line with the file.
                NodeDraft& node = d.nodes.emplace_back();
                bool good = reader.Node(n, "nodes", node);
                json.Nowhere();
                return good;
            });
        if (Is(k, "markup"))
            return json.Object(v, k, [&](std::string_view mk, Element& mv) {
                if (mk == "icoType") return json.Enum(mv, mk, d.markup.icoType, 4);
                if (mk == "icoColor") return json.Color(mv, mk, d.markup.icoColor);
                if (mk == "tileBars") return json.Bool(mv, mk, d.markup.tileBars);
                if (mk == "tileBarsColor") return json.Color(mv, mk, d.markup.tileBarsColor);
                return true;
            });
        return true;
    });
    // The draft may be partly filled at this point and is of no use to the caller; the reason is
    // in problems.error.
    if (!ok) return false;
    // Must come after the walk, since the names are taken from the nodes read. The index is
    // checked against d.nodes because it comes from the scan of the text and not from the nodes
    // stored, and a node without a GUID is named by its number alone.
    json.ReportMended([&](std::size_t n) {
        const std::string_view guid = n < d.nodes.size() ? d.View(d.nodes[n].guid) : std::string_view();
        return guid.empty() ? fmt::format("node {}", n)
                            : fmt::format("node {} ({})", n, Text::Excerpt(guid, 40));
    });
    if (!sawEntry) json.Warn("no \"entryNode\"; the dialogue has no start");
    // Set last, so it overrides whatever type the file gave the entry node, and holds as well when
    // there was none.
    d.entry.type = DialogueNodeType::Entry;
    return true;
}

// ---- index, variables, actors, references

bool ReadIndex(const ProjectFiles::FileBuffer& text, std::string_view file, ProjectIndex& out,
               Problems& problems) {
    // `out` is not reset as a whole: keys that the file lacks keep the values it came with. The
    // lookup tables are not built here, so BuildLookups() has to follow before lookups by GUID or
    // name are used.
    Json json(text, file, problems);
    auto strings = [&](Element& v, std::string_view key, std::vector<std::string>& list) {
        list.clear();
        // The string is added before it is read, so a null element becomes an empty string and the
        // list keeps the length it has in the file.
        return json.Array(v, key, [&](Element& e) { return json.Str(e, key, list.emplace_back()); });
    };
    return json.ReadRoot([&](std::string_view k, Element& v) {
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
            return json.Object(v, k, [&](std::string_view ck, Element& cv) {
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
            std::size_t position = 0;
            return json.Array(v, k, [&](Element& cv) {
                json.At("collection", position);
                // The position counts refused collections as well, which out.collections.size()
                // would not; messages therefore point at the right entry in the file.
                // ReadCollection() gets the value from before the increment, the same one given to
                // At().
                const bool good = ReadCollection(json, cv, position++, out.collections);
                json.Nowhere();
                return good;
            });
        }
        return true;
    });
}

bool ReadVars(const ProjectFiles::FileBuffer& text, std::string_view file, LoquentVars& out,
              Problems& problems) {
    // The variables and the four value lists are read independently of each other, and their
    // lengths are not compared here.
    Json json(text, file, problems);
    return json.ReadRoot([&](std::string_view k, Element& v) {
        if (k == "globalVars") {
            out.globalVars.clear();
            return json.Array(v, k, [&](Element& dv) {
                json.At("variable", out.globalVars.size());
                // The reference stays good for the whole object, since nothing is added to
                // globalVars until the next element.
                DialogueVar& var = out.globalVars.emplace_back();
                bool good = json.Object(dv, k, [&](std::string_view vk, Element& f) {
                    if (vk == "type") return json.Enum(f, vk, var.type, 8);
                    if (vk == "isGetter") return json.Bool(f, vk, var.isGetter);
                    if (vk == "guid") return json.Str(f, vk, var.guid);
                    if (vk == "id") return json.Str(f, vk, var.id);
                    if (vk == "index") return json.Int(f, vk, var.index);
                    if (vk == "comment") return json.Str(f, vk, var.comment);
                    if (vk == "editor_getterStr") return json.Str(f, vk, var.editor_getterStr);
                    return true;
                });
                json.Nowhere();
                return good;
            });
        }
        if (k == "boolVals") {
            out.boolVals.clear();
            return json.Array(v, k, [&](Element& e) {
                // Appended even when the element is not a bool, in which case it takes its place
                // as false. The other value lists also add an entry for each element, so a bad one
                // does not move those after it.
                bool b = false;
                bool good = json.Bool(e, k, b);
                out.boolVals.push_back(b);
                return good;
            });
        }
        if (k == "stringVals") {
            out.stringVals.clear();
            return json.Array(v, k,
                              [&](Element& e) { return json.Str(e, k, out.stringVals.emplace_back()); });
        }
        if (k == "intVals") {
            out.intVals.clear();
            return json.Array(v, k, [&](Element& e) { return json.Int(e, k, out.intVals.emplace_back()); });
        }
        if (k == "floatVals") {
            out.floatVals.clear();
            return json.Array(v, k,
                              [&](Element& e) { return json.Float(e, k, out.floatVals.emplace_back()); });
        }
        return true;
    });
}

bool ReadActors(const ProjectFiles::FileBuffer& text, std::string_view file, std::vector<Actor>& out,
                Problems& problems) {
    Json json(text, file, problems);
    // Done before parsing, so a file that is not JSON or has no "actors" leaves the list empty and
    // not with the actors of an earlier read.
    out.clear();
    return json.ReadRoot([&](std::string_view k, Element& v) {
        if (k != "actors") return true;
        return json.Array(v, k, [&](Element& av) {
            json.At("actor", out.size());
            Actor& a = out.emplace_back();
            bool good = json.Object(av, k, [&](std::string_view ak, Element& f) {
                if (ak == "type") {
                    int flags = 0;
                    if (!json.Int(f, ak, flags)) return false;
                    // The type is a set of flags, so a range check like that of Enum() would not
                    // fit. The mask keeps the five lowest bits and drops the rest without a
                    // warning: 37 is 100101 in binary and becomes 5.
                    a.type = static_cast<ActorType>(flags & 31);
                    return true;
                }
                if (ak == "guid") return json.Str(f, ak, a.guid);
                if (ak == "name") {
                    // Str() would pass over a null in silence. The name gets a warning of its own,
                    // and both ways keep the default.
                    if (!f.IsNull()) return json.Str(f, ak, a.name);
                    json.Warn("\"name\" is null; the default (\"Actor\") is kept");
                    return true;
                }
                if (ak == "editorLabel") return json.Str(f, ak, a.editorLabel);
                if (ak == "gender") return json.Enum(f, ak, a.gender, 3);
                if (ak == "portraitGuid") return json.Str(f, ak, a.portraitGuid);
                if (ak == "color") return json.Color(f, ak, a.color);
                if (ak == "secondaryColor") return json.Color(f, ak, a.secondaryColor);
                if (ak == "extraColors") {
                    // Without this a repeated key would add its colours to those already read.
                    a.extraColors.clear();
                    return json.Array(
                        f, ak, [&](Element& c) { return json.Color(c, ak, a.extraColors.emplace_back()); });
                }
                if (ak == "portraits")
                    return json.Array(f, ak, [&](Element& pv) {
                        ActorPortrait& p = a.portraits.emplace_back();
                        return json.Object(pv, ak, [&](std::string_view pk, Element& pf) {
                            if (pk == "guid") return json.Str(pf, pk, p.guid);
                            if (pk == "moodId") return json.Str(pf, pk, p.moodId);
                            return true; // "image" is an engine object, filled from the references
                        });
                    });
                return true; // "portrait" likewise
            });
            json.Nowhere();
            return good;
        });
    });
}

bool ReadReferences(const ProjectFiles::FileBuffer& text, std::string_view file, ProjectReferences& out,
                    Problems& problems) {
    Json json(text, file, problems);
    // One reader for both lists, which differ in the key that holds the asset's name. Entries keep
    // the order of the file, on which the rule that the first match wins depends, and one without
    // a GUID or asset is kept with an empty string in its place.
    auto entries = [&](Element& v, std::string_view key, std::string_view assetKey,
                       std::vector<ProjectReferences::Entry>& list) {
        list.clear();
        return json.Array(v, key, [&](Element& e) {
            auto& entry = list.emplace_back();
            return json.Object(e, key, [&](std::string_view ek, Element& f) {
                if (ek == "guid") return json.Str(f, ek, entry.guid);
                if (ek == assetKey) return json.Str(f, ek, entry.asset);
                return true;
            });
        });
    };
    // Fills the lists only; BuildLookups() on the result has to be called afterwards, once both
    // are complete.
    return json.ReadRoot([&](std::string_view k, Element& v) {
        if (k == "texture2Ds") return entries(v, k, "texture", out.texture2Ds);
        if (k == "audioClips") return entries(v, k, "audioClip", out.audioClips);
        return true;
    });
}

} // namespace KX::Loquent::ProjectReader
