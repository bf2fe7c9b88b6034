// Value types of the immediate-mode GUI: textures, contents, styles, skins and GUI events.
// Coordinates are GUI pixels: origin at the top left of the window, y downwards.
#pragma once

#include "engine/FontStyle.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// Font size a style with fontSize 0 gets.
inline constexpr int kDefaultGuiFontSize = 14;

// A texture as the GUI sees it. A back end puts its own handle in `handle`; headless handles
// carry sizes only. A texture that failed to load has no size and reads false.
struct GuiTexture {
    std::uint64_t handle = 0;
    int width = 0;
    int height = 0;
    std::string name;
    explicit operator bool() const { return width > 0 && height > 0; }
    friend bool operator==(const GuiTexture&, const GuiTexture&) = default;
};

struct GuiContent {
    std::string text;
    GuiTexture image;
    std::string tooltip;
    GuiContent() = default;
    GuiContent(std::string t) : text(std::move(t)) {}
    GuiContent(const char* t) : text(t ? t : "") {}
    GuiContent(std::string_view t) : text(t) {}
    GuiContent(GuiTexture i) : image(std::move(i)) {}
    GuiContent(std::string t, GuiTexture i) : text(std::move(t)), image(std::move(i)) {}
};

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class TextClipping : std::uint8_t { Overflow, Clip };
// FontStyle lives in engine/FontStyle.h.
enum class ScaleMode : std::uint8_t { StretchToFill, ScaleAndCrop, ScaleToFit };

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// What a style shows in one state: background (drawn as a 9-slice with the style's border) and text colour.
struct GuiStyleState {
    GuiTexture background;
    Color textColor = Color::Black();
    friend bool operator==(const GuiStyleState&, const GuiStyleState&) = default;
};

struct GuiStyle {
    std::string name;
    // The "on" states are those of a toggle that is on.
    GuiStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    RectOffset border, padding, margin, overflow;
    Vec2 contentOffset{};
    float fixedWidth = 0, fixedHeight = 0; // 0: not fixed
    bool stretchWidth = true, stretchHeight = false;
    int fontSize = 0; // 0: kDefaultGuiFontSize
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextClipping clipping = TextClipping::Overflow;
    bool wordWrap = false;
    bool richText = true;

    int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultGuiFontSize; }
    // Sets the text colour of every state.
    void SetTextColor(Color c);
    // Sets the background of the normal/focused states and of the hover states.
    void SetBackground(const GuiTexture& normalAndFocused, const GuiTexture& hoverStates);
};

// The styles controls use when none is given, plus named custom styles.
struct GuiSkin {
    GuiStyle box, label, button, toggle, window, textField, textArea;
    GuiStyle horizontalScrollbar, horizontalScrollbarThumb, verticalScrollbar, verticalScrollbarThumb;
    GuiStyle scrollView;
    std::vector<GuiStyle> customStyles;

    // A custom style by name, else one of the built-in ones by its name ("box", "label", ...), else null.
    const GuiStyle* FindStyle(std::string_view name) const;
    // Plain styles with the built-in names and light-on-dark text; no images.
    static GuiSkin Default();
};

enum class GuiEventType : std::uint8_t { Layout, Repaint, MouseDown, MouseUp, MouseDrag, MouseMove, Used };
std::string_view GuiEventTypeName(GuiEventType type);

// The event a GUI pass handles. One frame runs a Layout pass, a pass per pointer event of the
// frame in order, then a Repaint pass.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    Vec2 mousePosition{};
    Vec2 delta{}; // pointer motion since the previous pointer event (drags and moves)
    int button = 0;
};

} // namespace Engine
