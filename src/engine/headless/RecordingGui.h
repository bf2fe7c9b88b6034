// The headless immediate-mode GUI: records every call with its pass and state, measures text
// with the fixed headless metrics (glyph 0.5 x font size wide, line 1.2 x font size high), and
// answers input from the frame's scripted pointer events or from clicks a test asks for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/ImmediateGui.h"

namespace Engine::Headless {

struct GuiCall {
    GuiEventType event = GuiEventType::Repaint; // the pass's event type at the call
    std::string op;      // "Box", "Label", "Button", "Toggle", "TextArea", "DrawTexture", "Window",
                         // "BeginScrollView", "EndScrollView", "BeginGroup", "EndGroup", "LoadTexture"
    Rect rect;           // as passed
    Rect screenRect;     // in screen coordinates, after enclosing groups, windows and scroll views
    std::string text;    // content text; texture or resource name for DrawTexture and LoadTexture
    std::string image;   // content image name
    std::string style;   // style name
    bool value = false;  // Toggle: the value passed in
    bool result = false; // Button: clicked; Toggle: the value returned
    Vec2 scroll{};       // BeginScrollView: the position passed in
    Color color, backgroundColor, contentColor;
    bool enabled = true;
};

class RecordingGui : public ImmediateGui {
  public:
    Vec2 ScreenSize() const override { return screen_; }
    Rect SafeArea() const override;
    float Dpi() const override { return dpi_; }
    void SetScreenSize(Vec2 size) { screen_ = size; }
    // Until set, the safe area is the whole screen.
    void SetSafeArea(Rect area);
    void SetDpi(float dpi) { dpi_ = dpi; }

    const std::vector<GuiCall>& Calls() const { return calls_; }
    // Calls made in Repaint passes: what was drawn.
    std::vector<GuiCall> Drawn() const;
    // Whether something was drawn with this op whose text, image or style is `name`.
    bool DrewNamed(std::string_view op, std::string_view name) const;
    void ClearCalls() { calls_.clear(); }

    // The next `times` Button or Toggle calls whose text, tooltip, image name or style name is
    // `name` answer as clicked, whatever the pointer does (layout passes are skipped).
    void ClickNext(std::string name, int times = 1);
    // What LoadTexture answers for a resource id; unknown ids come back empty.
    void SetTexture(std::string resourceId, int width, int height);

  protected:
    void OnBeginPass(const GuiEvent&) override;
    void OnBox(Rect, const GuiContent&, const GuiStyle&) override;
    void OnLabel(Rect, const GuiContent&, const GuiStyle&) override;
    bool OnButton(Rect, const GuiContent&, const GuiStyle&) override;
    bool OnToggle(Rect, bool value, const GuiContent&, const GuiStyle&) override;
    std::string OnTextArea(Rect, std::string_view text, const GuiStyle&) override;
    void OnDrawTexture(Rect, const GuiTexture&, ScaleMode) override;
    Rect OnWindow(int id, Rect, const std::function<void(int)>& body, const GuiContent& title,
                  const GuiStyle&) override;
    Vec2 OnBeginScrollView(Rect position, Vec2 scroll, Rect view, bool alwaysHorizontal, bool alwaysVertical,
                           const GuiStyle& horizontalBar, const GuiStyle& verticalBar) override;
    void OnEndScrollView() override;
    void OnBeginGroup(Rect) override;
    void OnEndGroup() override;
    Vec2 OnCalcSize(const GuiStyle&, const GuiContent&) const override;
    float OnCalcHeight(const GuiStyle&, const GuiContent&, float width) const override;
    GuiTexture OnLoadTexture(std::string_view resourceId) override;

  private:
    struct Frame {
        Vec2 origin; // screen position of local (0, 0)
        Rect clip;   // screen rectangle input is limited to
        bool scroll = false;
    };
    GuiCall& Record(std::string op, Rect r, const GuiContent& c, const GuiStyle& s);
    Rect ToScreen(Rect r) const;
    // Press-and-release hit test for the current event; true on the release that clicks.
    bool Clicked(Rect screenRect);
    bool TakeScripted(const GuiContent& c, const GuiStyle& s);
    void Push(Rect screenRect, Vec2 origin, bool scroll);
    void Pop(bool scroll, const char* op);

    Vec2 screen_{1280, 720};
    std::optional<Rect> safe_;
    float dpi_ = 96;
    std::vector<GuiCall> calls_;
    std::vector<Frame> stack_;
    std::map<std::string, int, std::less<>> scripted_;
    std::map<std::string, GuiTexture, std::less<>> textures_;
};

} // namespace Engine::Headless
