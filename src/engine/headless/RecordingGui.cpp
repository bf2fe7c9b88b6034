/*
 * Stands in for a drawn GUI: widget calls become records with their pass, rectangles and colours,
 * and buttons and toggles are answered from queued clicks or the pointer. Windows, groups and
 * scroll views push a frame that holds a screen origin and a clip. ToScreen and Clicked read the
 * top frame, so each Begin needs its own End, innermost first. Text is measured by counting
 * characters at a fixed width, without a font.
 */
#include "engine/headless/RecordingGui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"

namespace Engine::Headless {
namespace {

constexpr float kGlyphWidth = 0.5f; // x font size
constexpr float kLineHeight = 1.2f; // x font size

// The text as shown: rich-text tags (<b>, </color>, <size=12>, ...) take no room.
std::string Visible(std::string_view text, bool rich) {
    if (!rich) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t next = text.find('<', i + 1);
            // A '<' opens a tag only if a letter or '/' follows it and a '>' comes before the next
            // '<'; otherwise it is shown as text. "<b>Hi</b>" gives "Hi", while "a < b" stays
            // whole.
            const bool tagLike =
                close != std::string_view::npos && (next == std::string_view::npos || close < next) &&
                close > i + 1 &&
                (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/');
            if (tagLike) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// "é" is the two bytes C3 A9; A9 is a continuation byte, so the count is 1.
int Glyphs(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n; // count UTF-8 lead bytes, not bytes
    return n;
}

// Lines after wrapping at `width` (no wrapping when width <= 0): greedy by words; a word wider
// than the line keeps a line to itself.
std::vector<std::string> Lines(const std::string& text, float glyph, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string para =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (width <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            // The `<=` gives a trailing space one last pass with an empty word, so the space is
            // kept. With glyphs 10 wide and a width of 80, "one two three" breaks into "one two"
            // (70) and "three", because all 13 glyphs would need 130.
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                const std::string tryLine = line.empty() ? word : line + " " + word;
                if (!line.empty() && static_cast<float>(Glyphs(tryLine)) * glyph > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tryLine;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        // Tested after the push, so text ending in a newline yields a last empty line, which
        // counts towards the height.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// An image sits beside the text: the widths add up and the larger height wins. At font size 20,
// two lines of which the longer has 7 glyphs measure 70 by 48 before padding.
Vec2 Measure(const GuiStyle& s, const GuiContent& c, float wrapWidth) {
    const float size = static_cast<float>(s.EffectiveFontSize());
    float w = 0, h = 0;
    if (!c.text.empty()) {
        const auto lines = Lines(Visible(c.text, s.richText), kGlyphWidth * size, wrapWidth);
        for (auto& l : lines)
            w = std::max(w, static_cast<float>(Glyphs(l)) * kGlyphWidth * size);
        h = static_cast<float>(lines.size()) * kLineHeight * size;
    }
    if (c.image) {
        w += static_cast<float>(c.image.width);
        h = std::max(h, static_cast<float>(c.image.height));
    }
    w += static_cast<float>(s.padding.Horizontal());
    h += static_cast<float>(s.padding.Vertical());
    // A fixed size replaces the measured one, padding included; zero leaves the measured size in
    // place.
    if (s.fixedWidth > 0) w = s.fixedWidth;
    if (s.fixedHeight > 0) h = s.fixedHeight;
    return {w, h};
}

} // namespace

Rect RecordingGui::SafeArea() const {
    // Worked out on each call, so until an area is set it follows later changes of the screen
    // size.
    return safe_ ? *safe_ : Rect{0, 0, screen_.x, screen_.y};
}
void RecordingGui::SetSafeArea(Rect area) {
    safe_ = area;
}

std::vector<GuiCall> RecordingGui::Drawn() const {
    std::vector<GuiCall> out;
    for (auto& c : calls_)
        if (c.event == GuiEventType::Repaint) out.push_back(c);
    return out;
}

bool RecordingGui::DrewNamed(std::string_view op, std::string_view name) const {
    return std::ranges::any_of(calls_, [&](const GuiCall& c) {
        return c.event == GuiEventType::Repaint && c.op == op &&
               (c.text == name || c.image == name || c.style == name);
    });
}

void RecordingGui::ClickNext(std::string name, int times) {
    if (times > 0) scripted_[std::move(name)] += times;
}

void RecordingGui::SetTexture(std::string resourceId, int width, int height) {
    // Taken before the lookup below adds an entry, so the first id gets handle 1. Setting a known
    // id again changes its size but keeps its handle.
    const auto handle = static_cast<std::uint64_t>(textures_.size() + 1);
    auto& t = textures_[resourceId];
    t = {t.handle ? t.handle : handle, width, height, resourceId};
}

void RecordingGui::OnBeginPass(const GuiEvent&) {
    // Frames left over from the last pass would shift and clip everything in this one.
    if (!stack_.empty()) {
        Log::Warning("gui: a pass began with unclosed groups or scroll views; they were closed");
        stack_.clear();
    }
}

Rect RecordingGui::ToScreen(Rect r) const {
    // The innermost frame is enough, because the origins on the stack are already in screen
    // coordinates.
    const Vec2 o = stack_.empty() ? Vec2{} : stack_.back().origin;
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

// The returned reference points into `calls_`, so use it before anything else is recorded: growth
// can move the records.
GuiCall& RecordingGui::Record(std::string op, Rect r, const GuiContent& c, const GuiStyle& s) {
    GuiCall call;
    call.event = CurrentEvent().type;
    call.op = std::move(op);
    call.rect = r;
    call.screenRect = ToScreen(r);
    call.text = c.text;
    call.image = c.image.name;
    call.style = s.name;
    call.color = color();
    call.backgroundColor = backgroundColor();
    call.contentColor = contentColor();
    call.enabled = enabled();
    calls_.push_back(std::move(call));
    return calls_.back();
}

bool RecordingGui::TakeScripted(const GuiContent& c, const GuiStyle& s) {
    // Answered in the first pass after layout, as a real click would be.
    if (CurrentEvent().type == GuiEventType::Layout) return false;
    // The keys are tried in this order and only the first match is used up, so one call spends one
    // click. A count of 2 drops to 1, and the next match erases the entry.
    for (const std::string* key : {&c.text, &c.tooltip, &c.image.name, &s.name}) {
        if (key->empty()) continue;
        auto it = scripted_.find(*key);
        if (it == scripted_.end()) continue;
        if (--it->second <= 0) scripted_.erase(it);
        return true;
    }
    return false;
}

bool RecordingGui::Clicked(Rect screenRect) {
    return ImmediateGui::Clicked(screenRect,
                                 stack_.empty() ? Rect{0, 0, screen_.x, screen_.y} : stack_.back().clip);
}

void RecordingGui::OnBox(Rect r, const GuiContent& c, const GuiStyle& s) {
    Record("Box", r, c, s);
}
void RecordingGui::OnLabel(Rect r, const GuiContent& c, const GuiStyle& s) {
    Record("Label", r, c, s);
}

bool RecordingGui::OnButton(Rect r, const GuiContent& c, const GuiStyle& s) {
    GuiCall& call = Record("Button", r, c, s);
    const Rect screen = call.screenRect;
    // A queued click comes first; the pointer is tested only when there is none.
    const bool clicked = TakeScripted(c, s) || Clicked(screen);
    calls_.back().result = clicked;
    return clicked;
}

bool RecordingGui::OnToggle(Rect r, bool value, const GuiContent& c, const GuiStyle& s) {
    GuiCall& call = Record("Toggle", r, c, s);
    call.value = value;
    const Rect screen = call.screenRect;
    const bool flipped = TakeScripted(c, s) || Clicked(screen);
    calls_.back().result = flipped ? !value : value;
    return calls_.back().result;
}

std::string RecordingGui::OnTextArea(Rect r, std::string_view text, const GuiStyle& s) {
    // No typing is simulated: the text goes back to the caller unchanged.
    Record("TextArea", r, GuiContent(text), s);
    return std::string(text);
}

void RecordingGui::OnDrawTexture(Rect r, const GuiTexture& t, ScaleMode) {
    GuiStyle none;
    Record("DrawTexture", r, GuiContent(t.name, t), none);
}

void RecordingGui::Push(Rect screenRect, Vec2 origin, bool scroll) {
    // Cutting the new clip to the enclosing one keeps input out of parts that an outer frame
    // hides.
    const Rect outer = stack_.empty() ? Rect{0, 0, screen_.x, screen_.y} : stack_.back().clip;
    stack_.push_back({origin, IntersectRects(outer, screenRect), scroll});
}

void RecordingGui::Pop(bool scroll, const char* op) {
    // The kind must match as well, so a stray EndGroup cannot close a scroll view and move the
    // widgets that follow.
    if (stack_.empty() || stack_.back().scroll != scroll) {
        Log::Warning(std::string("gui: ") + op + " without its Begin; ignored");
        return;
    }
    stack_.pop_back();
}

Rect RecordingGui::OnWindow(int id, Rect r, const std::function<void(int)>& body, const GuiContent& title,
                            const GuiStyle& s) {
    GuiCall& call = Record("Window", r, title, s);
    // Copied before the body runs, because the body's own records can move `call`.
    const Rect screen = call.screenRect;
    Push(screen, {screen.x, screen.y}, false);
    // Measured with the window's own frame already pushed, so the loop below drops only what the
    // body left open.
    const std::size_t depth = stack_.size();
    if (body) body(id);
    while (stack_.size() > depth)
        stack_.pop_back(); // a body that forgot an End must not shift the rest
    stack_.pop_back();
    return r;
}

Vec2 RecordingGui::OnBeginScrollView(Rect position, Vec2 scroll, Rect view, bool, bool, const GuiStyle&,
                                     const GuiStyle&) {
    GuiStyle none;
    none.name = "scrollview";
    GuiCall& call = Record("BeginScrollView", position, {}, none);
    call.scroll = scroll;
    const Rect screen = call.screenRect;
    // Keep the scroll inside the content, as a real scroll view would.
    const float maxX = std::max(0.0f, view.width - position.width);
    const float maxY = std::max(0.0f, view.height - position.height);
    const Vec2 clamped{std::clamp(scroll.x, 0.0f, maxX), std::clamp(scroll.y, 0.0f, maxY)};
    // Scrolling moves the content the opposite way. For a 100 high view at screen y 20 with
    // content 300 high, a scroll of 250 is clamped to 200 and the origin becomes 20 - 200 = -180,
    // so content y 200 appears at the top edge.
    Push(screen, {screen.x - clamped.x - view.x, screen.y - clamped.y - view.y}, true);
    return clamped;
}

void RecordingGui::OnEndScrollView() {
    // Recorded before the Pop, so an End that is then ignored still shows up in the calls.
    Record("EndScrollView", {}, {}, GuiStyle{});
    Pop(true, "EndScrollView");
}

void RecordingGui::OnBeginGroup(Rect r) {
    GuiCall& call = Record("BeginGroup", r, {}, GuiStyle{});
    const Rect screen = call.screenRect;
    Push(screen, {screen.x, screen.y}, false);
}

void RecordingGui::OnEndGroup() {
    Record("EndGroup", {}, {}, GuiStyle{});
    Pop(false, "EndGroup");
}

Vec2 RecordingGui::OnCalcSize(const GuiStyle& s, const GuiContent& c) const {
    return Measure(s, c, 0);
}

float RecordingGui::OnCalcHeight(const GuiStyle& s, const GuiContent& c, float width) const {
    const float inner = width - static_cast<float>(s.padding.Horizontal());
    // The floor of 1 matters because Measure takes a width of 0 as no wrapping; a box narrower
    // than its padding would otherwise come out as unwrapped text.
    return Measure(s, c, s.wordWrap ? std::max(inner, 1.0f) : 0).y;
}

GuiTexture RecordingGui::OnLoadTexture(std::string_view resourceId) {
    GuiStyle none;
    Record("LoadTexture", {}, GuiContent(resourceId), none);
    auto it = textures_.find(resourceId);
    // Handle 0 marks an unknown id, as SetTexture gives out handles from 1; the id is kept as the
    // name.
    if (it == textures_.end()) return {0, 0, 0, std::string(resourceId)};
    return it->second;
}

} // namespace Engine::Headless
