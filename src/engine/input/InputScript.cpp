// Input scripts: the events, built in code or read from text or JSON. Their player is in
// InputScriptPlayer.cpp.
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenLocator.h"

namespace Engine {
namespace {

// Builds lists of timed input events and converts them to and from text. Tokenize splits a text
// line into words and JsonWords turns a JSON entry into the same words; both then go through
// ReadEvent, which reads the time and the operation and hands the rest to ReadArgs. An entry that
// fails adds an error message and is left out, while the ones after it are still read. The builder
// calls append events directly, without those checks, and ToText writes the line form that Parse
// reads.
struct OpName {
    ScriptOp op;
    std::string_view name;
};
// ParseOp searches this table by name and ScriptOpName by value, so one row serves both reading
// and writing. A new operation needs a row here, its cases in ReadArgs, JsonWords and ToText, and
// a word limit in ReadEvent if it takes more than one argument.
constexpr OpName kOps[] = {
    {ScriptOp::Press, "press"},     {ScriptOp::Hold, "hold"},           {ScriptOp::Down, "down"},
    {ScriptOp::Up, "up"},           {ScriptOp::KeyPress, "key"},        {ScriptOp::KeyDown, "keydown"},
    {ScriptOp::KeyUp, "keyup"},     {ScriptOp::PadPress, "pad"},        {ScriptOp::PadDown, "paddown"},
    {ScriptOp::PadUp, "padup"},     {ScriptOp::Axis, "axis"},           {ScriptOp::Move, "move"},
    {ScriptOp::Click, "click"},     {ScriptOp::MouseDown, "mousedown"}, {ScriptOp::MouseUp, "mouseup"},
    {ScriptOp::ClickOn, "clickon"}, {ScriptOp::Connect, "connect"},     {ScriptOp::Disconnect, "disconnect"},
};

// The match is exact and case-sensitive: "press" is found, "Press" is not.
std::optional<ScriptOp> ParseOp(std::string_view name) {
    for (auto& o : kOps)
        if (o.name == name) return o.op;
    return std::nullopt;
}

// Indexed by mouse button number in ParseMouseButton and ToText, so it needs at least
// kMouseButtonCount entries, in button order.
constexpr std::string_view kMouseNames[] = {"left", "right", "middle"};

// Takes a name or the button's digit, so "right" and "1" both give 1. The digits also let a JSON
// entry give the button as a plain number, which JsonWords passes on as text.
std::optional<int> ParseMouseButton(std::string_view s) {
    for (int i = 0; i < kMouseButtonCount; ++i)
        if (s == kMouseNames[i] || s == std::to_string(i)) return i;
    return std::nullopt;
}

// Reads the whole word or nothing. from_chars stops at the first character that doesn't fit, so
// the end check is what refuses "12x", and "1.5" when T is int. A value too large for T comes back
// as an error code and is refused too.
template <class T> std::optional<T> ParseNumber(std::string_view s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating types. Refusing them here means that callers
    // need only check the range, such as >= 0.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Writes a word so that Tokenize reads it back as one word. An empty string has to become a pair
// of quotes, or it would vanish from the line and the words after it would move up one place.
std::string Quote(std::string_view s) {
    const bool plain = !s.empty() && s.find_first_of(" \t\"#\\") == std::string_view::npos;
    if (plain) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        // Only these two characters have a meaning inside quotes, so only they get a backslash:
        // a"b is written as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Splits a line into words; double quotes group words, backslash escapes inside them, '#'
// outside quotes ends the line. Returns false on an unclosed quote.
bool Tokenize(std::string_view line, std::vector<std::string>& out) {
    // Callers may pass the same vector for line after line; words left from the previous line are
    // dropped here.
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank, so lines ending in CR LF don't leave a stray
        // character on their last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would start: in "FIRE #now" the comment begins at '#', but
        // "FIRE#now" is one word, because the bare-word loop below stops only at blanks.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // A backslash makes the next character literal, whichever it is. As the last
                // character of the line it has nothing to escape and is kept as itself; the quote
                // is then still open and the line is refused.
                if (d == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty pair of quotes also arrives here and adds an empty word, so an empty name keeps
        // its place among the arguments.
        out.push_back(std::move(word));
    }
    return true;
}

// Joins the known action names with commas for the "unknown action" message, so that the reader of
// the error sees what can be written.
std::string ActionList() {
    std::string out;
    for (InputAction a : kAllInputActions)
        out += (out.empty() ? "" : ", ") + std::string(ActionName(a));
    return out;
}

// Fills the op-specific fields of `e` from positional words (after "<when> <op>").
std::optional<std::string> ReadArgs(ScriptEvent& e, const std::vector<std::string>& w) {
    // This helper and the ones below return an error text on failure and nothing on success, so
    // "if (auto m = ...) return m;" passes on the first problem. On success they store what they
    // read straight into `e`.
    auto need = [&](std::size_t n, std::string_view usage) -> std::optional<std::string> {
        if (w.size() < n) return fmt::format("\"{}\" needs {}", ScriptOpName(e.op), usage);
        return std::nullopt;
    };
    auto action = [&](const std::string& s) -> std::optional<std::string> {
        auto a = ParseAction(s);
        if (!a) return fmt::format("unknown action \"{}\" (actions: {})", s, ActionList());
        e.action = *a;
        return std::nullopt;
    };
    auto key = [&](const std::string& s) -> std::optional<std::string> {
        auto k = ParseKey(s);
        if (!k) return fmt::format("unknown key \"{}\"", s);
        e.key = *k;
        return std::nullopt;
    };
    // The controller id is an optional last word. When it is absent, `e.pad` keeps the value a new
    // ScriptEvent starts with; `mouse` below treats the button the same way.
    auto padId = [&](std::size_t i) -> std::optional<std::string> {
        if (w.size() <= i) return std::nullopt;
        auto n = ParseNumber<int>(w[i]);
        if (!n) return fmt::format("controller id \"{}\" is not a whole number", w[i]);
        e.pad = *n;
        return std::nullopt;
    };
    auto mouse = [&](std::size_t i) -> std::optional<std::string> {
        if (w.size() <= i) return std::nullopt;
        auto b = ParseMouseButton(w[i]);
        if (!b)
            return fmt::format("unknown mouse button \"{}\" (left, right, middle or 0-2; names with spaces "
                               "go in double quotes)",
                               w[i]);
        e.mouseButton = *b;
        return std::nullopt;
    };
    // Reads w[i] and w[i + 1] without looking at the size, so a need() that covers both words must
    // come first.
    auto point = [&](std::size_t i) -> std::optional<std::string> {
        auto x = ParseNumber<float>(w[i]);
        auto y = ParseNumber<float>(w[i + 1]);
        if (!x || !y) return fmt::format("position \"{} {}\" is not two numbers", w[i], w[i + 1]);
        e.position = {*x, *y, 0};
        return std::nullopt;
    };
    // Returns the first error in list order. All the checks have already run by the time it is
    // called, so it can't guard one check with another.
    auto pick = [](std::initializer_list<std::optional<std::string>> checks) -> std::optional<std::string> {
        for (auto& c : checks)
            if (c) return c;
        return std::nullopt;
    };

    switch (e.op) {
    case ScriptOp::Press:
    case ScriptOp::Down:
    case ScriptOp::Up:
        if (auto m = need(1, "an action")) return m;
        return action(w[0]);
    case ScriptOp::Hold: {
        if (auto m = need(2, "an action and seconds")) return m;
        if (auto m = action(w[0])) return m;
        // Zero is allowed and a negative length is an error here, whereas the builder's Hold turns
        // a negative length into 0.
        auto s = ParseNumber<double>(w[1]);
        if (!s || *s < 0) return fmt::format("hold length \"{}\" is not a number of seconds >= 0", w[1]);
        e.seconds = *s;
        return std::nullopt;
    }
    case ScriptOp::KeyPress:
    case ScriptOp::KeyDown:
    case ScriptOp::KeyUp:
        if (auto m = need(1, "a key name")) return m;
        return key(w[0]);
    case ScriptOp::PadPress:
    case ScriptOp::PadDown:
    case ScriptOp::PadUp: {
        if (auto m = need(1, "a pad button")) return m;
        auto b = ParsePadButton(w[0]);
        if (!b) return fmt::format("unknown pad button \"{}\"", w[0]);
        e.button = *b;
        return padId(1);
    }
    case ScriptOp::Axis: {
        if (auto m = need(2, "an axis and a value")) return m;
        auto a = ParsePadAxis(w[0]);
        if (!a) return fmt::format("unknown pad axis \"{}\"", w[0]);
        e.axis = *a;
        auto v = ParseNumber<float>(w[1]);
        if (!v) return fmt::format("axis value \"{}\" is not a number", w[1]);
        e.value = *v;
        return padId(2);
    }
    case ScriptOp::Move:
        if (auto m = need(2, "x and y")) return m;
        return point(0);
    case ScriptOp::Click:
        if (auto m = need(2, "x and y")) return m;
        // The position is checked before the button, so "click a b foo" reports the position and
        // not the unknown button.
        return pick({point(0), mouse(2)});
    case ScriptOp::MouseDown:
    case ScriptOp::MouseUp:
        return mouse(0);
    case ScriptOp::ClickOn:
        if (auto m = need(1, "an object name")) return m;
        e.object = w[0];
        return mouse(1);
    case ScriptOp::Connect: {
        if (auto m = need(3, "an id, a name and a type")) return m;
        auto id = ParseNumber<int>(w[0]);
        if (!id) return fmt::format("controller id \"{}\" is not a whole number", w[0]);
        // The words come as id, name, type, but ControllerInfo is filled as name, id, type; hence
        // w[1] stands before the id.
        e.controller = {w[1], *id, w[2]};
        return std::nullopt;
    }
    case ScriptOp::Disconnect: {
        if (auto m = need(1, "a controller id")) return m;
        auto id = ParseNumber<int>(w[0]);
        if (!id) return fmt::format("controller id \"{}\" is not a whole number", w[0]);
        // The id goes into `controller.id`, as for Connect, and not into `pad`, which the pad
        // button and axis operations use. ToText reads it from the same place.
        e.controller.id = *id;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Turns a JSON entry into the positional words the text reader takes, so both formats share it.
std::optional<std::string> JsonWords(const nlohmann::json& j, ScriptOp op, std::vector<std::string>& w) {
    // Appends one field's value to the words. Numbers are written out as text, so "x": 10 and "x":
    // "10" give the same word and ReadArgs makes the final check of the value.
    auto text = [&](const char* name, bool required) -> std::optional<std::string> {
        auto it = j.find(name);
        if (it == j.end()) {
            if (required) return fmt::format("\"{}\" needs \"{}\"", ScriptOpName(op), name);
            return std::nullopt;
        }
        if (it->is_string())
            w.push_back(it->get<std::string>());
        else if (it->is_number())
            w.push_back(it->dump());
        else
            return fmt::format("\"{}\" must be a string or a number", name);
        return std::nullopt;
    };
    // Field names in the order ReadArgs expects its words, each with whether it is required. An
    // optional field must come last: when it is missing no word is added, and a later one would
    // slide into its place.
    std::vector<std::pair<const char*, bool>> fields;
    switch (op) {
    case ScriptOp::Press:
    case ScriptOp::Down:
    case ScriptOp::Up:
        fields = {{"action", true}};
        break;
    case ScriptOp::Hold:
        fields = {{"action", true}, {"seconds", true}};
        break;
    case ScriptOp::KeyPress:
    case ScriptOp::KeyDown:
    case ScriptOp::KeyUp:
        fields = {{"key", true}};
        break;
    case ScriptOp::PadPress:
    case ScriptOp::PadDown:
    case ScriptOp::PadUp:
        fields = {{"button", true}, {"pad", false}};
        break;
    case ScriptOp::Axis:
        fields = {{"axis", true}, {"value", true}, {"pad", false}};
        break;
    case ScriptOp::Move:
        fields = {{"x", true}, {"y", true}};
        break;
    case ScriptOp::Click:
        fields = {{"x", true}, {"y", true}, {"mouse", false}};
        break;
    case ScriptOp::MouseDown:
    case ScriptOp::MouseUp:
        fields = {{"mouse", false}};
        break;
    case ScriptOp::ClickOn:
        fields = {{"object", true}, {"mouse", false}};
        break;
    case ScriptOp::Connect:
        fields = {{"id", true}, {"name", true}, {"type", true}};
        break;
    case ScriptOp::Disconnect:
        fields = {{"id", true}};
        break;
    }
    // Stops at the first bad field. Keys not listed for the operation are never looked up, so
    // extra ones in an entry cause no error.
    for (auto& [name, required] : fields)
        if (auto m = text(name, required)) return m;
    return std::nullopt;
}

} // namespace

std::string_view ScriptOpName(ScriptOp op) {
    for (auto& o : kOps)
        if (o.op == op) return o.name;
    // Returned for a value with no row in kOps. No operation has this name, so ParseOp would
    // refuse it.
    return "?";
}

// ---- building ---------------------------------------------------------------------------

InputScript& InputScript::Add(ScriptEvent event) {
    // Events stay in the order they were added; nothing is sorted by time here. The returned
    // reference is what lets builder calls be chained.
    events_.push_back(std::move(event));
    return *this;
}

namespace {
// Sets the two fields that every event needs. The rest keep their defaults, and each builder call
// then fills only those its operation uses.
ScriptEvent Make(ScriptTime at, ScriptOp op) {
    ScriptEvent e;
    e.at = at;
    e.op = op;
    return e;
}
} // namespace

InputScript& InputScript::Press(ScriptTime at, InputAction action) {
    auto e = Make(at, ScriptOp::Press);
    e.action = action;
    return Add(e);
}
InputScript& InputScript::Hold(ScriptTime at, InputAction action, double seconds) {
    auto e = Make(at, ScriptOp::Hold);
    e.action = action;
    // A negative length becomes 0, because ReadEvent would refuse the line ToText writes for it.
    e.seconds = seconds < 0 ? 0 : seconds;
    return Add(e);
}
InputScript& InputScript::Down(ScriptTime at, InputAction action) {
    auto e = Make(at, ScriptOp::Down);
    e.action = action;
    return Add(e);
}
InputScript& InputScript::Up(ScriptTime at, InputAction action) {
    auto e = Make(at, ScriptOp::Up);
    e.action = action;
    return Add(e);
}
InputScript& InputScript::PressKey(ScriptTime at, Key key) {
    auto e = Make(at, ScriptOp::KeyPress);
    e.key = key;
    return Add(e);
}
InputScript& InputScript::KeyDown(ScriptTime at, Key key) {
    auto e = Make(at, ScriptOp::KeyDown);
    e.key = key;
    return Add(e);
}
InputScript& InputScript::KeyUp(ScriptTime at, Key key) {
    auto e = Make(at, ScriptOp::KeyUp);
    e.key = key;
    return Add(e);
}
InputScript& InputScript::PressPad(ScriptTime at, PadButton button, int pad) {
    auto e = Make(at, ScriptOp::PadPress);
    e.button = button;
    e.pad = pad;
    return Add(e);
}
InputScript& InputScript::PadDown(ScriptTime at, PadButton button, int pad) {
    auto e = Make(at, ScriptOp::PadDown);
    e.button = button;
    e.pad = pad;
    return Add(e);
}
InputScript& InputScript::PadUp(ScriptTime at, PadButton button, int pad) {
    auto e = Make(at, ScriptOp::PadUp);
    e.button = button;
    e.pad = pad;
    return Add(e);
}
InputScript& InputScript::Axis(ScriptTime at, PadAxis axis, float value, int pad) {
    auto e = Make(at, ScriptOp::Axis);
    e.axis = axis;
    e.value = value;
    e.pad = pad;
    return Add(e);
}
InputScript& InputScript::MoveTo(ScriptTime at, Vec3 position) {
    auto e = Make(at, ScriptOp::Move);
    // z is dropped because the text form holds only x and y; the event then equals what Parse
    // would read back.
    e.position = {position.x, position.y, 0};
    return Add(e);
}
InputScript& InputScript::Click(ScriptTime at, Vec3 position, int mouseButton) {
    auto e = Make(at, ScriptOp::Click);
    e.position = {position.x, position.y, 0};
    e.mouseButton = mouseButton;
    return Add(e);
}
InputScript& InputScript::MouseDown(ScriptTime at, int mouseButton) {
    auto e = Make(at, ScriptOp::MouseDown);
    e.mouseButton = mouseButton;
    return Add(e);
}
InputScript& InputScript::MouseUp(ScriptTime at, int mouseButton) {
    auto e = Make(at, ScriptOp::MouseUp);
    e.mouseButton = mouseButton;
    return Add(e);
}
InputScript& InputScript::ClickOn(ScriptTime at, std::string objectName, int mouseButton) {
    auto e = Make(at, ScriptOp::ClickOn);
    e.object = std::move(objectName);
    e.mouseButton = mouseButton;
    return Add(e);
}
InputScript& InputScript::Connect(ScriptTime at, ControllerInfo controller) {
    auto e = Make(at, ScriptOp::Connect);
    e.controller = std::move(controller);
    return Add(e);
}
InputScript& InputScript::Disconnect(ScriptTime at, int controllerId) {
    auto e = Make(at, ScriptOp::Disconnect);
    // Only the id is set; the controller's name and type play no part in this operation's text
    // form.
    e.controller.id = controllerId;
    return Add(e);
}

// ---- text -------------------------------------------------------------------------------

std::string InputScript::ToText() const {
    std::string out;
    for (const ScriptEvent& e : events_) {
        // An event is timed either by frame or by seconds, and byFrame tells which of the two is
        // written. The default fmt format gives the shortest digits that read back as the same
        // number, so 0.1 stays "0.1".
        out += e.at.byFrame ? fmt::format("frame {}", e.at.frame) : fmt::format("time {}", e.at.seconds);
        out += ' ';
        out += ScriptOpName(e.op);
        auto mouse = [&] {
            // The builder calls take any int as the button. The clamp keeps the index inside
            // kMouseNames, so a button of 7 is written as "middle".
            return std::string(kMouseNames[std::clamp(e.mouseButton, 0, kMouseButtonCount - 1)]);
        };
        switch (e.op) {
        case ScriptOp::Press:
        case ScriptOp::Down:
        case ScriptOp::Up:
            out += fmt::format(" {}", ActionName(e.action));
            break;
        case ScriptOp::Hold:
            out += fmt::format(" {} {}", ActionName(e.action), e.seconds);
            break;
        case ScriptOp::KeyPress:
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            out += " " + Quote(KeyName(e.key));
            break;
        case ScriptOp::PadPress:
        case ScriptOp::PadDown:
        case ScriptOp::PadUp:
            // The controller id is written even when it is the default, and likewise the mouse
            // button elsewhere, so the line doesn't depend on what a reader assumes for a missing
            // word.
            out += fmt::format(" {} {}", Quote(PadButtonName(e.button)), e.pad);
            break;
        case ScriptOp::Axis:
            out += fmt::format(" {} {} {}", Quote(PadAxisName(e.axis)), e.value, e.pad);
            break;
        case ScriptOp::Move:
            out += fmt::format(" {} {}", e.position.x, e.position.y);
            break;
        case ScriptOp::Click:
            out += fmt::format(" {} {} {}", e.position.x, e.position.y, mouse());
            break;
        case ScriptOp::MouseDown:
        case ScriptOp::MouseUp:
            out += " " + mouse();
            break;
        case ScriptOp::ClickOn:
            out += fmt::format(" {} {}", Quote(e.object), mouse());
            break;
        case ScriptOp::Connect:
            out +=
                fmt::format(" {} {} {}", e.controller.id, Quote(e.controller.name), Quote(e.controller.type));
            break;
        case ScriptOp::Disconnect:
            out += fmt::format(" {}", e.controller.id);
            break;
        }
        out += '\n';
    }
    return out;
}

namespace {
// "<when> <value> <op> <args...>" from words; returns an error text or the event.
std::optional<std::string> ReadEvent(const std::vector<std::string>& w, ScriptEvent& e) {
    // Besides giving a clear message, this guarantees that w[0] to w[2] exist and that w.size() -
    // 3 below can't wrap around, as the size is unsigned.
    if (w.size() < 3) return std::string("expected \"frame N\" or \"time S\", then an operation");
    if (w[0] == "frame") {
        auto n = ParseNumber<int>(w[1]);
        if (!n) return fmt::format("frame \"{}\" is not a whole number", w[1]);
        e.at = ScriptTime::Frame(*n);
    } else if (w[0] == "time") {
        auto s = ParseNumber<double>(w[1]);
        if (!s || *s < 0) return fmt::format("time \"{}\" is not a number of seconds >= 0", w[1]);
        e.at = ScriptTime::Seconds(*s);
    } else {
        return fmt::format("a line starts with \"frame\" or \"time\", not \"{}\"", w[0]);
    }
    auto op = ParseOp(w[2]);
    if (!op) return fmt::format("unknown operation \"{}\"", w[2]);
    e.op = *op;
    // The largest number of words the operation takes, optional ones included. ReadArgs checks
    // only for too few words, so without this limit surplus ones would be ignored silently.
    std::size_t most = 1;
    switch (e.op) {
    case ScriptOp::Hold:
    case ScriptOp::PadPress:
    case ScriptOp::PadDown:
    case ScriptOp::PadUp:
    case ScriptOp::Move:
    case ScriptOp::ClickOn:
        most = 2;
        break;
    case ScriptOp::Axis:
    case ScriptOp::Click:
    case ScriptOp::Connect:
        most = 3;
        break;
    default:
        break;
    }
    // w[3 + most] is the first surplus word. For "frame 5 press FIRE now" most is 1 and two words
    // follow the operation, so w[4], "now", is named in the message.
    if (w.size() - 3 > most)
        return fmt::format(
            "\"{}\" takes at most {} words after it; \"{}\" is one too many (names with spaces go in "
            "double quotes)",
            w[2], most, w[3 + most]);
    return ReadArgs(e, std::vector<std::string>(w.begin() + 3, w.end()));
}
} // namespace

InputScript::ParseResult InputScript::Parse(std::string_view text) {
    ParseResult result;
    std::vector<std::string> words;
    int lineNo = 0;
    std::size_t pos = 0;
    // The test is <= because pos may equal the size: after a final newline that gives one more,
    // empty line, which is skipped. The last line sets pos to size + 1, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any line is skipped, so blank and comment lines are included and the
        // number in a message matches the line in the text.
        ++lineNo;
        if (!Tokenize(line, words)) {
            result.errors.push_back(
                fmt::format("input script line {}: a double quote is not closed", lineNo));
            continue;
        }
        if (words.empty()) continue;
        // A new event for each line, so fields filled before an error, or by an earlier line,
        // can't leak into another event.
        ScriptEvent e;
        if (auto error = ReadEvent(words, e)) {
            result.errors.push_back(fmt::format("input script line {}: {}", lineNo, *error));
            continue;
        }
        result.script.Add(std::move(e));
    }
    return result;
}

InputScript::ParseResult InputScript::ParseJson(std::string_view text) {
    ParseResult result;
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next test reports together with valid JSON that isn't an array.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        result.errors.push_back("input script: the JSON text is not an array of events");
        return result;
    }
    int index = 0;
    for (const auto& j : doc) {
        // Raised before any check, so entries are numbered from 1 and refused ones count too.
        ++index;
        auto fail = [&](const std::string& m) {
            result.errors.push_back(fmt::format("input script entry {}: {}", index, m));
        };
        if (!j.is_object()) {
            fail("not an object");
            continue;
        }
        std::vector<std::string> w;
        // A whole "frame" wins when both keys are present. The number is read as long long and
        // checked again in ReadEvent, so 3000000000 is reported there as a bad frame instead of
        // being cut down to an int.
        if (j.contains("frame") && j["frame"].is_number_integer())
            w = {"frame", std::to_string(j["frame"].get<long long>())};
        else if (j.contains("time") && j["time"].is_number())
            w = {"time", j["time"].dump()};
        else {
            fail("needs a whole \"frame\" or a number \"time\"");
            continue;
        }
        if (!j.contains("op") || !j["op"].is_string()) {
            fail("needs an \"op\" string");
            continue;
        }
        w.push_back(j["op"].get<std::string>());
        // The operation is needed here to know which fields JsonWords should collect; ReadEvent
        // later parses the same word again for the event itself.
        auto op = ParseOp(w.back());
        if (!op) {
            fail(fmt::format("unknown operation \"{}\"", w.back()));
            continue;
        }
        if (auto m = JsonWords(j, *op, w)) {
            fail(*m);
            continue;
        }
        ScriptEvent e;
        // The words go to ReadEvent directly, without Tokenize, so names with spaces, quotes or
        // '#' need no extra quoting in JSON.
        if (auto m = ReadEvent(w, e)) {
            fail(*m);
            continue;
        }
        result.script.Add(std::move(e));
    }
    return result;
}

} // namespace Engine
