// The immediate-mode GUI that development tools (the debug console) draw through. Each call
// both draws and answers input for the current event, as in any immediate-mode GUI.
// Back ends implement the protected On* operations: headless records them; the SDL back end
// draws with Dear ImGui's draw lists and does its own hit tests.
//
//   screen     ScreenSize, SafeArea, Dpi
//   event      CurrentEvent, UseEvent
//   state      color/backgroundColor/contentColor tints, enabled, skin (reset to defaults each pass
//              except the skin)
//   controls   Box, Label, Button, Toggle, TextArea, DrawTexture, Window, scroll views, groups
//   measure    CalcSize, CalcHeight; textures by resource id
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/gui/GuiTypes.h"

namespace Engine {

class ImmediateGui {
  public:
    ImmediateGui() : skin_(GuiSkin::Default()) {}
    virtual ~ImmediateGui() = default;
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    // ---- screen ------------------------------------------------------------------------
    virtual Vec2 ScreenSize() const = 0;
    // The part of the screen clear of notches and rounded corners; the whole window on desktop.
    virtual Rect SafeArea() const = 0;
    // Dots per inch of the display, 0 when the platform cannot tell.
    virtual float Dpi() const = 0;

    // ---- passes and events (the overlay runner calls Begin/EndPass) ----------------------
    void BeginPass(const GuiEvent& event);
    void EndPass();
    const GuiEvent& CurrentEvent() const { return event_; }
    // Marks a pointer event as taken, so later controls in the pass ignore it.
    void UseEvent();

    // ---- state -------------------------------------------------------------------------
    Color color() const { return color_; }                     // tints everything
    Color backgroundColor() const { return backgroundColor_; } // tints backgrounds
    Color contentColor() const { return contentColor_; }       // tints text and images
    void SetColor(Color c) { color_ = c; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    void SetContentColor(Color c) { contentColor_ = c; }
    // While false, controls draw but take no input.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    const GuiSkin& skin() const { return skin_; }
    void SetSkin(GuiSkin skin) { skin_ = std::move(skin); }

    // ---- controls ----------------------------------------------------------------------
    void Box(Rect r, const GuiContent& c, const GuiStyle& s) { OnBox(r, c, s); }
    void Box(Rect r, const GuiContent& c = {}) { OnBox(r, c, skin_.box); }
    void Label(Rect r, const GuiContent& c, const GuiStyle& s) { OnLabel(r, c, s); }
    void Label(Rect r, const GuiContent& c) { OnLabel(r, c, skin_.label); }
    // True in the pass where the button was clicked (pressed and released inside it).
    bool Button(Rect r, const GuiContent& c, const GuiStyle& s) { return OnButton(r, c, s); }
    bool Button(Rect r, const GuiContent& c) { return OnButton(r, c, skin_.button); }
    // Returns the new value: flipped in the pass where it was clicked.
    bool Toggle(Rect r, bool value, const GuiContent& c, const GuiStyle& s) {
        return OnToggle(r, value, c, s);
    }
    bool Toggle(Rect r, bool value, const GuiContent& c) { return OnToggle(r, value, c, skin_.toggle); }
    // Returns the text after this pass's editing.
    std::string TextArea(Rect r, std::string_view text, const GuiStyle& s) { return OnTextArea(r, text, s); }
    std::string TextArea(Rect r, std::string_view text) { return OnTextArea(r, text, skin_.textArea); }
    void DrawTexture(Rect r, const GuiTexture& t, ScaleMode mode = ScaleMode::StretchToFill) {
        OnDrawTexture(r, t, mode);
    }
    // A window whose body draws in window coordinates; returns its (possibly moved) rectangle.
    Rect Window(int id, Rect r, const std::function<void(int)>& body, const GuiContent& title,
                const GuiStyle& s) {
        return OnWindow(id, r, body, title, s);
    }
    Rect Window(int id, Rect r, const std::function<void(int)>& body, const GuiContent& title) {
        return OnWindow(id, r, body, title, skin_.window);
    }
    // Content inside draws in `view` coordinates shifted by the scroll position and clipped to
    // `position`. Returns the scroll position after this pass.
    Vec2 BeginScrollView(Rect position, Vec2 scroll, Rect view, bool alwaysHorizontal, bool alwaysVertical,
                         const GuiStyle& horizontalBar, const GuiStyle& verticalBar) {
        return OnBeginScrollView(position, scroll, view, alwaysHorizontal, alwaysVertical, horizontalBar,
                                 verticalBar);
    }
    Vec2 BeginScrollView(Rect position, Vec2 scroll, Rect view) {
        return OnBeginScrollView(position, scroll, view, false, false, skin_.horizontalScrollbar,
                                 skin_.verticalScrollbar);
    }
    void EndScrollView() { OnEndScrollView(); }
    // Content inside draws relative to the group's corner and is clipped to it.
    void BeginGroup(Rect r) { OnBeginGroup(r); }
    void EndGroup() { OnEndGroup(); }

    // ---- measuring and textures --------------------------------------------------------
    Vec2 CalcSize(const GuiStyle& s, const GuiContent& c) const { return OnCalcSize(s, c); }
    float CalcHeight(const GuiStyle& s, const GuiContent& c, float width) const {
        return OnCalcHeight(s, c, width);
    }
    // A texture by resource id ("debug_console/Square_white"); a missing one comes back empty.
    GuiTexture LoadTexture(std::string_view resourceId) { return OnLoadTexture(resourceId); }

  protected:
    // Press and release over the same control, inside the clip: what every back end counts as a
    // click. Uses the event it decides on.
    bool Clicked(Rect screenRect, Rect clip);
    // Whether the pointer went down on this control and has not been released yet.
    bool IsPressed(Rect screenRect) const { return pressed_ && *pressed_ == screenRect; }

    virtual void OnBeginPass(const GuiEvent&) {}
    virtual void OnEndPass() {}
    virtual void OnBox(Rect, const GuiContent&, const GuiStyle&) = 0;
    virtual void OnLabel(Rect, const GuiContent&, const GuiStyle&) = 0;
    virtual bool OnButton(Rect, const GuiContent&, const GuiStyle&) = 0;
    virtual bool OnToggle(Rect, bool value, const GuiContent&, const GuiStyle&) = 0;
    virtual std::string OnTextArea(Rect, std::string_view text, const GuiStyle&) = 0;
    virtual void OnDrawTexture(Rect, const GuiTexture&, ScaleMode) = 0;
    virtual Rect OnWindow(int id, Rect, const std::function<void(int)>& body, const GuiContent& title,
                          const GuiStyle&) = 0;
    virtual Vec2 OnBeginScrollView(Rect position, Vec2 scroll, Rect view, bool alwaysHorizontal,
                                   bool alwaysVertical, const GuiStyle& horizontalBar,
                                   const GuiStyle& verticalBar) = 0;
    virtual void OnEndScrollView() = 0;
    virtual void OnBeginGroup(Rect) = 0;
    virtual void OnEndGroup() = 0;
    virtual Vec2 OnCalcSize(const GuiStyle&, const GuiContent&) const = 0;
    virtual float OnCalcHeight(const GuiStyle&, const GuiContent&, float width) const = 0;
    virtual GuiTexture OnLoadTexture(std::string_view resourceId) = 0;

  private:
    GuiEvent event_{};
    Color color_ = Color::White(), backgroundColor_ = Color::White(), contentColor_ = Color::White();
    bool enabled_ = true;
    GuiSkin skin_;
    std::optional<Rect> pressed_; // screen rectangle of the control the pointer went down on
};

// Rectangle helpers shared by the GUI back ends.
Rect IntersectRects(Rect a, Rect b);
// Inside a rectangle of positive size (a clipped-away control takes no pointer).
bool InsideRect(Rect r, Vec2 p);

} // namespace Engine
