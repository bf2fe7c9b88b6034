// The immediate-mode GUI in the window. Dear ImGui is only the painter here (its draw lists, its
// font atlas, our own SDL_RenderGeometry pass over the draw data); the controls, their hit tests,
// styles with per-state 9-slice images, windows that drag by their title, scroll views that drag
// by their content, groups and clipping are ours, with the semantics of the headless recording
// GUI (a press and a release on the same control click it; a used event reaches no later control).
// Texts lay out with the engine's rich-text layout measured by the GUI font.
//
// TextArea shows its text but does not edit it: nothing in the game types into the GUI.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/ImmediateGui.h"
#include "engine/render/TextLayout.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace Engine::Sdl {

class ImageLibrary;
struct FontFiles;

class SdlGui final : public ImmediateGui {
  public:
    SdlGui(SDL_Renderer* renderer, ImageLibrary& images, const FontFiles& fonts);
    ~SdlGui() override;

    Vec2 ScreenSize() const override { return screen_; }
    Rect SafeArea() const override { return {0, 0, screen_.x, screen_.y}; }
    float Dpi() const override { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }

    // Around the frame's DrawGuiOverlays: the frame size in output pixels and the wheel motion
    // of the frame (window wheel clicks, y up positive).
    void BeginFrame(Vec2 screen, float deltaSeconds, Vec2 wheel);
    // Paints what the overlays drew into the renderer's current viewport.
    void EndFrame();
    int LastVertexCount() const { return lastVertices_; }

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

  public:
    // Text measurement with the GUI font (public for FontMetrics-style use by the layout).
    class Metrics;

  private:
    enum class State { Normal, Hover, Active };
    struct Frame {
        Vec2 origin;
        Rect clip;
        bool scroll = false;
    };
    bool Repainting() const { return CurrentEvent().type == GuiEventType::Repaint; }
    Rect ToScreen(Rect r) const;
    Rect Clip() const;
    void Push(Rect screenRect, Vec2 origin, bool scroll);
    void Pop(bool scroll, const char* op);
    bool Clicked(Rect screenRect);
    State StateOf(Rect screenRect) const;
    const GuiStyleState& Pick(const GuiStyle& s, State state, bool on) const;
    void Background(Rect screen, const GuiStyle& s, const GuiStyleState& st);
    void Content(Rect screen, const GuiContent& c, const GuiStyle& s, const GuiStyleState& st);
    void DrawTextIn(Rect inner, std::string_view text, const GuiStyle& s, Color color);
    void Image(Rect screen, const GuiTexture& t, ScaleMode mode, Color tint);
    void NineSlice(Rect screen, const GuiTexture& t, const RectOffset& border, Color tint);
    Vec2 Measure(const GuiStyle& s, const GuiContent& c, float wrapWidth) const;
    unsigned ToImColor(Color c) const;

    SDL_Renderer* renderer_;
    ImageLibrary& images_;
    ImGuiContext* context_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    SDL_Texture* fontTexture_ = nullptr;
    std::unique_ptr<Metrics> metrics_;
    mutable TextLayout layout_;
    ImDrawList* list_ = nullptr;
    Vec2 screen_{1280, 720};
    float dpi_ = 96;
    Vec2 wheel_{};
    bool inFrame_ = false;
    std::vector<Frame> stack_;
    std::optional<int> draggingWindow_;  // window dragged by its title
    std::optional<Rect> draggingScroll_; // scroll view dragged by its content (screen rect)
    int lastVertices_ = 0;
};

} // namespace Engine::Sdl
