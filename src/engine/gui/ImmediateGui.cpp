/*
 * Implements the parts of the GUI that do not depend on a back end: pass state, click detection,
 * style helpers, the default skin and rectangle tests. BeginPass stores the event that controls
 * then read, and UseEvent changes that stored event so that later controls in the pass see it as
 * taken. A click spans two passes, press and release, so the pressed rectangle is kept across
 * passes while tints and the enabled flag are reset.
 */
#include "engine/gui/ImmediateGui.h"

#include <algorithm>

namespace Engine {

void ImmediateGui::BeginPass(const GuiEvent& event) {
    // Each pass starts from the same state, so a tint left set by one pass cannot leak into the next.
    event_ = event;
    color_ = backgroundColor_ = contentColor_ = Color::White();
    enabled_ = true;
    // Called last, so a back end's hook sees the new event and the reset state.
    OnBeginPass(event_);
}

void ImmediateGui::EndPass() {
    OnEndPass();
}

void ImmediateGui::UseEvent() {
    // Layout and Repaint keep their type, so a control that calls this cannot hide those passes
    // from the controls after it.
    if (event_.type != GuiEventType::Layout && event_.type != GuiEventType::Repaint)
        event_.type = GuiEventType::Used;
}

void GuiStyle::SetTextColor(Color c) {
    for (GuiStyleState* s : {&normal, &hover, &active, &focused, &onNormal, &onHover, &onActive, &onFocused})
        s->textColor = c;
}

// The active and onActive backgrounds are left as they were.
void GuiStyle::SetBackground(const GuiTexture& normalAndFocused, const GuiTexture& hoverStates) {
    normal.background = focused.background = onNormal.background = onFocused.background = normalAndFocused;
    hover.background = onHover.background = hoverStates;
}

// Custom styles come first, so one named "button" hides the built-in button. The match is exact
// and on the style's name, not the field's: textField is found as "textfield". The pointer refers
// into this skin and dangles if customStyles reallocates.
const GuiStyle* GuiSkin::FindStyle(std::string_view name) const {
    for (auto& s : customStyles)
        if (s.name == name) return &s;
    for (const GuiStyle* s :
         {&box, &label, &button, &toggle, &window, &textField, &textArea, &horizontalScrollbar,
          &horizontalScrollbarThumb, &verticalScrollbar, &verticalScrollbarThumb, &scrollView})
        if (s->name == name) return s;
    return nullptr;
}

GuiSkin GuiSkin::Default() {
    GuiSkin skin;
    // RectOffset lists left, right, top, bottom, so the window's {8, 8, 20, 8} means 20 pixels
    // above the content and 8 on the other sides.
    auto make = [](const char* name, Color text, RectOffset padding) {
        GuiStyle s;
        s.name = name;
        s.SetTextColor(text);
        s.padding = padding;
        return s;
    };
    const Color light{0.9f, 0.9f, 0.9f, 1};
    skin.box = make("box", light, {4, 4, 4, 4});
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.label = make("label", light, {2, 2, 2, 2});
    skin.label.wordWrap = true;
    skin.button = make("button", light, {6, 6, 3, 3});
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.toggle = make("toggle", light, {15, 0, 3, 0});
    skin.window = make("window", light, {8, 8, 20, 8});
    skin.window.alignment = TextAnchor::UpperCenter;
    skin.textField = make("textfield", light, {3, 3, 3, 3});
    skin.textArea = make("textarea", light, {3, 3, 3, 3});
    skin.textArea.wordWrap = true;
    skin.horizontalScrollbar = make("horizontalscrollbar", light, {});
    skin.horizontalScrollbar.fixedHeight = 15;
    skin.horizontalScrollbarThumb = make("horizontalscrollbarthumb", light, {});
    skin.horizontalScrollbarThumb.fixedHeight = 13;
    skin.verticalScrollbar = make("verticalscrollbar", light, {});
    skin.verticalScrollbar.fixedWidth = 15;
    skin.verticalScrollbarThumb = make("verticalscrollbarthumb", light, {});
    skin.verticalScrollbarThumb.fixedWidth = 13;
    skin.scrollView = make("scrollview", light, {});
    return skin;
}

std::string_view GuiEventTypeName(GuiEventType type) {
    switch (type) {
    case GuiEventType::Layout:
        return "Layout";
    case GuiEventType::Repaint:
        return "Repaint";
    case GuiEventType::MouseDown:
        return "MouseDown";
    case GuiEventType::MouseUp:
        return "MouseUp";
    case GuiEventType::MouseDrag:
        return "MouseDrag";
    case GuiEventType::MouseMove:
        return "MouseMove";
    case GuiEventType::Used:
        return "Used";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

// A control is recognised by its screen rectangle, so it must have the same one at press and at
// release. MouseDown inside stores it and returns false; the matching MouseUp clears it and
// returns true only if the pointer is still inside.
bool ImmediateGui::Clicked(Rect screenRect, Rect clip) {
    const GuiEvent& e = CurrentEvent();
    if (!enabled() || e.button != 0) return false;
    // Worked out against the clipped area, so the part of a control scrolled out of view cannot be
    // clicked, while pressed_ keeps the full rectangle.
    const bool over = InsideRect(IntersectRects(screenRect, clip), e.mousePosition);
    if (e.type == GuiEventType::MouseDown && over) {
        pressed_ = screenRect;
        UseEvent();
    } else if (e.type == GuiEventType::MouseUp && pressed_) {
        const bool same = *pressed_ == screenRect;
        // Cleared even when the pointer was released elsewhere, which cancels the click. Another
        // control's press is left for that control to handle.
        if (same) pressed_.reset();
        if (same && over) {
            UseEvent();
            return true;
        }
    }
    return false;
}

// Rectangles that do not meet give a size of 0, not a negative one: x spans 0 to 10 and 20 to 25
// give x0 = 20, x1 = 10 and width 0, which InsideRect then rejects.
Rect IntersectRects(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InsideRect(Rect r, Vec2 p) {
    return r.width > 0 && r.height > 0 && r.Contains(p);
}

} // namespace Engine
