/*
 * Draws the game's immediate-mode GUI with a private ImGui context, which supplies only a font
 * atlas and a draw list; no ImGui widgets are used. BeginFrame opens a frame and takes the list,
 * the On... handlers append shapes and text to it, and EndFrame hands the result to SDL as
 * textured triangles. Handlers receive rectangles relative to the innermost group, window or
 * scroll view, and stack_ holds the origin and clip that drawing and hit tests both use. Input is
 * handled in whichever pass delivers it, while most drawing waits for the repaint pass. Outside a
 * frame list_ is null and the drawing code returns early. Measuring and drawing share layout_ and
 * metrics_, so sizes agree with what appears.
 */
#include "engine/sdl/SdlGui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImages.h"

namespace Engine::Sdl {
namespace {

constexpr float kFontBakeSize = 28; // the atlas size; smaller and larger texts scale from it
// Line height as a multiple of the font size, whichever font is loaded: size 20 gives 23.4.
constexpr float kLineFactor = 1.17f;
constexpr float kTitleStrip = 20; // window title bar height when the style's top padding is less

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Built-in styles draw a plain panel when the skin gives them no image, so a console with a
// missing texture is still readable; custom styles without an image draw no background.
bool DrawsDefaultPanel(const GuiStyle& s) {
    // The match is on the exact style name, so a renamed copy of a built-in style gets no default
    // panel.
    static const char* kNames[] = {"box",
                                   "button",
                                   "toggle",
                                   "window",
                                   "textfield",
                                   "textarea",
                                   "horizontalscrollbar",
                                   "verticalscrollbar",
                                   "horizontalscrollbarthumb",
                                   "verticalscrollbarthumb"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return s.name == n; });
}

ImVec2 V(float x, float y) {
    return ImVec2(x, y);
}

} // namespace

// Measures with the same ImGui fonts that DrawTextIn renders with; a different font in either
// place would make wrapping and centring disagree with the glyphs on screen.
class SdlGui::Metrics final : public TextMetrics {
  public:
    Metrics(ImFont* regular, ImFont* bold) : regular_(regular), bold_(bold) {}
    float Advance(char32_t c, float size, FontStyle style) const override {
        // Bold is the low bit of the style, so Bold (1) and BoldAndItalic (3) take the bold font,
        // while Italic (2) measures as regular. Without a bold file everything falls back to
        // regular.
        ImFont* f = (static_cast<int>(style) & 1) && bold_ ? bold_ : regular_;
        // Characters above 0xFFFF advance by half the font size. DrawTextIn skips them under the
        // same limit, so they leave a gap rather than being cut down to some other character by
        // the cast.
        if (!f || c > 0xFFFF) return size * 0.5f;
        // The font's advances are for its baked size and scale linearly: 14 at bake size 28
        // becomes 10 at size 20.
        return f->GetCharAdvance(static_cast<ImWchar>(c)) * size / f->FontSize;
    }
    float LineHeight(float size) const override { return size * kLineFactor; }
    ImFont* Font(bool bold) const { return bold && bold_ ? bold_ : regular_; }

  private:
    ImFont* regular_;
    ImFont* bold_;
};

SdlGui::SdlGui(SDL_Renderer* renderer, ImageLibrary& images, const FontFiles& fonts)
    : renderer_(renderer), images_(images) {
    IMGUI_CHECKVERSION();
    // Another ImGui user in the process may have a current context; it is put back at the end of
    // the constructor.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the new one has to be selected
    // before its IO is touched.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Pairs of first and last character, both inclusive, ended by 0. ImGui keeps the pointer and
    // reads it when the atlas is built, so the array must outlive the AddFont calls; static
    // storage ensures that.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x0400,
                                      0x04FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF,
                                      0x25A0, 0x25FF, 0x2600, 0x26FF, 0};
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    if (fonts.Found()) {
        regular_ =
            io.Fonts->AddFontFromFileTTF(fonts.files[0].string().c_str(), kFontBakeSize, &config, kRanges);
        const auto& boldFile = fonts.files[1];
        if (!boldFile.empty())
            bold_ = io.Fonts->AddFontFromFileTTF(boldFile.string().c_str(), kFontBakeSize, &config, kRanges);
    }
    if (!regular_) regular_ = io.Fonts->AddFontDefault(); // ImGui's own bitmap font: always there
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // This call builds the atlas, so all fonts must be added before it. The pixels remain the
    // atlas's property and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // RGBA32 names a byte order, not a packed integer layout, so it matches ImGui's pixels on
    // little- and big-endian machines alike.
    fontTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (fontTexture_) {
        SDL_UpdateTexture(fontTexture_, nullptr, pixels, w * 4);
        // A new SDL texture does not blend by default; without this each glyph would be drawn as a
        // filled block.
        SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
    } else {
        Log::Error(std::string("gui: no font texture (") + SDL_GetError() + "); GUI text will not show");
    }
    // Draw commands that use the font carry this id, and EndFrame casts it back to the SDL
    // texture.
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_));
    metrics_ = std::make_unique<Metrics>(regular_, bold_);
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// The fonts that metrics_ points to go away with the context, so nothing may measure or draw text
// after that. The renderer must still exist here, because destroying it would already have freed
// its textures.
SdlGui::~SdlGui() {
    if (context_) ImGui::DestroyContext(context_);
    if (fontTexture_) SDL_DestroyTexture(fontTexture_);
}

// Starts a frame and must be paired with EndFrame before the next call. The wheel movement is
// stored until a scroll view under the mouse consumes it.
void SdlGui::BeginFrame(Vec2 screen, float deltaSeconds, Vec2 wheel) {
    ImGui::SetCurrentContext(context_);
    screen_ = screen;
    wheel_ = wheel;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = V(std::max(1.0f, screen.x), std::max(1.0f, screen.y));
    // ImGui requires a positive time step after its first frame, so a zero or negative one, such
    // as from a paused clock, becomes 1/60 s.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    // The list is emptied by NewFrame and filled again each frame, so the pointer is fetched here
    // and dropped in EndFrame.
    list_ = ImGui::GetBackgroundDrawList();
    inFrame_ = true;
}

void SdlGui::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    lastVertices_ = data ? data->TotalVtxCount : 0;
    // Cleared before the early return below, so drawing calls made between frames find no list and
    // do nothing.
    list_ = nullptr;
    if (!data || data->TotalVtxCount == 0) return;
    // Both the rectangle and the enabled flag are saved, since the rectangle alone does not tell
    // whether clipping was on.
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer_, &oldClip);
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            // ImGui stores two corners while SDL wants a position and a size: (10, 20, 110, 70)
            // becomes x 10, y 20, width 100, height 50.
            const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                                static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                                static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            // Indices count from the command's own vertex offset, so the base pointer moves there
            // and the vertex count passed below shrinks by the same amount.
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            const int stride = static_cast<int>(sizeof(ImDrawVert));
            // SDL reads position, colour and texture coordinates straight from ImGui's interleaved
            // vertices by using the vertex size as the stride. Passing the index size keeps this
            // working for 16-bit and 32-bit indices.
            SDL_RenderGeometryRaw(
                renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, pos)),
                stride,
                reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(v) +
                                                   offsetof(ImDrawVert, col)),
                stride,
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, uv)),
                stride, list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    // A null rectangle switches clipping off, which restores the state of a caller that had none.
    SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

// Applies the GUI-wide colour and the disabled look to whatever is drawn, so callers multiply in
// only the background or content colour. Channels are clamped and rounded: an opaque colour on a
// disabled control has alpha 0.5, which becomes 128.
unsigned SdlGui::ToImColor(Color c) const {
    c = Times(c, color());
    if (!enabled()) c.a *= 0.5f;
    const auto to8 = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(to8(c.r), to8(c.g), to8(c.b), to8(c.a));
}

void SdlGui::OnBeginPass(const GuiEvent&) {
    if (!stack_.empty()) {
        // Leftover entries would shift and clip everything in the new pass. Each is popped with
        // its own scroll flag, so Pop always accepts it and the loop ends.
        Log::Warning("gui: a pass began with unclosed groups or scroll views; they were closed");
        while (!stack_.empty())
            Pop(stack_.back().scroll, "BeginPass");
    }
}

// Stored origins are already in screen coordinates, so only the top entry is added, not the whole
// stack.
Rect SdlGui::ToScreen(Rect r) const {
    const Vec2 o = stack_.empty() ? Vec2{} : stack_.back().origin;
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

Rect SdlGui::Clip() const {
    return stack_.empty() ? Rect{0, 0, screen_.x, screen_.y} : stack_.back().clip;
}

// Opens a nested area. Each entry has one matching clip on the draw list, which keeps both stacks
// in step as long as entries are removed through Pop.
void SdlGui::Push(Rect screenRect, Vec2 origin, bool scroll) {
    const Rect clip = IntersectRects(Clip(), screenRect);
    stack_.push_back({origin, clip, scroll});
    // The clip is already intersected with the parent's, so ImGui is told not to intersect it
    // again.
    if (list_) list_->PushClipRect(V(clip.x, clip.y), V(clip.x + clip.width, clip.y + clip.height), false);
}

void SdlGui::Pop(bool scroll, const char* op) {
    // A mismatched end leaves the stack untouched, so a stray EndGroup inside a scroll view cannot
    // close the scroll view.
    if (stack_.empty() || stack_.back().scroll != scroll) {
        Log::Warning(std::string("gui: ") + op + " without its Begin; ignored");
        return;
    }
    stack_.pop_back();
    if (list_) list_->PopClipRect();
}

bool SdlGui::Clicked(Rect screenRect) {
    return ImmediateGui::Clicked(screenRect, Clip());
}

// Disabled controls never light up, and a press wins over hovering. Hover is tested against the
// visible part only, so a control scrolled out of its view does not react to the mouse above it.
SdlGui::State SdlGui::StateOf(Rect screenRect) const {
    if (!enabled()) return State::Normal;
    if (IsPressed(screenRect)) return State::Active;
    if (InsideRect(IntersectRects(screenRect, Clip()), CurrentEvent().mousePosition)) return State::Hover;
    return State::Normal;
}

// Returns a reference into the style itself. Background recognises hover and active by comparing
// addresses, so returning or passing a copy would lose the highlight.
const GuiStyleState& SdlGui::Pick(const GuiStyle& s, State state, bool on) const {
    switch (state) {
    case State::Active:
        return on ? s.onActive : s.active;
    case State::Hover:
        return on ? s.onHover : s.hover;
    default:
        return on ? s.onNormal : s.normal;
    }
}

// Corners keep their size, edges stretch along one axis and the centre along both. Callers must
// have checked that list_ and the texture handle are set.
void SdlGui::NineSlice(Rect r, const GuiTexture& t, const RectOffset& b, Color tint) {
    auto* texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t.handle));
    const unsigned col = ToImColor(tint);
    const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    // Borders larger than the image or the rectangle shrink, so the slices never cross.
    const float l = std::min({static_cast<float>(b.left), tw / 2, r.width / 2});
    // With a border of 10 on both sides and a rectangle 12 wide, each side shrinks to 6. The
    // texture coordinates use the shrunken value too, so corners are cropped rather than squeezed.
    const float rr = std::min({static_cast<float>(b.right), tw / 2, r.width / 2});
    const float top = std::min({static_cast<float>(b.top), th / 2, r.height / 2});
    const float bot = std::min({static_cast<float>(b.bottom), th / 2, r.height / 2});
    // Without borders a single quad does the work of nine.
    if (l <= 0 && rr <= 0 && top <= 0 && bot <= 0) {
        list_->AddImage(texture, V(r.x, r.y), V(r.x + r.width, r.y + r.height), V(0, 0), V(1, 1), col);
        return;
    }
    // A 30 x 30 image with borders of 10 in a 100 x 40 rectangle at the origin gives xs 0, 10, 90,
    // 100 and ys 0, 10, 30, 40, with us and vs at 0, 1/3, 2/3, 1. Cells without area are skipped
    // below.
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + top, r.y + r.height - bot, r.y + r.height};
    const float us[4] = {0, l / tw, 1 - rr / tw, 1};
    const float vs[4] = {0, top / th, 1 - bot / th, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                list_->AddImage(texture, V(xs[i], ys[j]), V(xs[i + 1], ys[j + 1]), V(us[i], vs[j]),
                                V(us[i + 1], vs[j + 1]), col);
}

void SdlGui::Background(Rect r, const GuiStyle& s, const GuiStyleState& st) {
    if (!Repainting() || !list_) return;
    const Color tint = backgroundColor();
    if (st.background && st.background.handle) {
        NineSlice(r, st.background, s.border, tint);
    } else if (DrawsDefaultPanel(s)) {
        // Compares addresses, not contents, so states with equal values still count as different.
        const bool hover = &st == &s.hover || &st == &s.onHover;
        const bool active = &st == &s.active || &st == &s.onActive;
        const float v = active ? 0.32f : hover ? 0.24f : 0.16f;
        list_->AddRectFilled(V(r.x, r.y), V(r.x + r.width, r.y + r.height),
                             ToImColor(Times({v, v, v + 0.02f, 0.88f}, tint)), 3);
    }
}

// Does not check for the repaint pass; callers do that. Modes other than fit and crop stretch the
// image over the whole rectangle.
void SdlGui::Image(Rect r, const GuiTexture& t, ScaleMode mode, Color tint) {
    if (!t || !t.handle || !list_) return;
    const float iw = static_cast<float>(t.width), ih = static_cast<float>(t.height);
    Rect d = r;
    ImVec2 uv0(0, 0), uv1(1, 1);
    if (mode == ScaleMode::ScaleToFit) {
        // The smaller ratio makes the whole image fit, centred: 100 x 50 in 200 x 200 gives k = 2,
        // so 200 x 100 with 50 free above and below.
        const float k = std::min(r.width / iw, r.height / ih);
        d = {r.x + (r.width - iw * k) / 2, r.y + (r.height - ih * k) / 2, iw * k, ih * k};
    } else if (mode == ScaleMode::ScaleAndCrop) {
        // The larger ratio fills the rectangle and the excess is cut through the texture
        // coordinates: 100 x 50 in 200 x 200 gives k = 4, a 400 x 200 image, and cu = 0.25, so the
        // middle half is shown.
        const float k = std::max(r.width / iw, r.height / ih);
        const float cu = (1 - r.width / (iw * k)) / 2, cv = (1 - r.height / (ih * k)) / 2;
        uv0 = V(cu, cv);
        uv1 = V(1 - cu, 1 - cv);
    }
    list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t.handle)), V(d.x, d.y),
                    V(d.x + d.width, d.y + d.height), uv0, uv1, ToImColor(tint));
}

void SdlGui::DrawTextIn(Rect inner, std::string_view text, const GuiStyle& s, Color color) {
    if (text.empty() || !list_) return;
    TextLayoutSettings settings;
    settings.fontSize = static_cast<float>(s.EffectiveFontSize());
    settings.richText = s.richText;
    settings.wordWrapping = s.wordWrap;
    // Zero stands for no wrapping here, so a wrapping style in a rectangle without width still
    // asks for at least 1.
    settings.wrapWidth = s.wordWrap ? std::max(1.0f, inner.width) : 0;
    const int anchor = static_cast<int>(s.alignment);
    // Anchors run row by row from the upper left, three to a row: 5 is column 2, row 1, the right
    // end of the middle row.
    const int column = anchor % 3, row = anchor / 3;
    settings.alignment = column == 0   ? TextAlignment::Left
                         : column == 1 ? TextAlignment::Center
                                       : TextAlignment::Right;
    layout_.Run(text, settings, *metrics_);
    const Vec2 size = layout_.size();
    // Where the block's box goes: the wrap width when wrapping, else the measured block.
    const float boxW = settings.wrapWidth > 0 ? settings.wrapWidth : size.x;
    float left = inner.x;
    // A wrapped block spans the full inner width and the layout aligns its lines within that; only
    // an unwrapped block has to be moved as a whole.
    if (settings.wrapWidth <= 0) {
        if (column == 1) left = inner.x + (inner.width - boxW) / 2;
        if (column == 2) left = inner.x + inner.width - boxW;
    }
    float top = inner.y;
    if (row == 1) top = inner.y + (inner.height - size.y) / 2;
    if (row == 2) top = inner.y + inner.height - size.y;
    const bool clip = s.clipping == TextClipping::Clip;
    if (clip)
        list_->PushClipRect(V(inner.x, inner.y), V(inner.x + inner.width, inner.y + inner.height), true);
    // Layout positions are relative to the block's centre with y pointing up, while the screen has
    // y pointing down. For a block 40 high, blockTop is 20, and a character with origin.y 0 and
    // height 20 lands at 20 - 0 - 20 = 0, the top of the block.
    const float blockLeft = -boxW / 2, blockTop = size.y / 2;
    for (const TextCharInfo& c : layout_.characters()) {
        // Comes before the visibility test so that marked spaces are highlighted too, and before
        // the glyph so that the mark lies behind it.
        if (c.hasMark) {
            Color m = c.markColor.ToColor();
            const float x = left + (c.origin.x - blockLeft), y = top + (blockTop - c.origin.y - c.height);
            list_->AddRectFilled(V(x, y), V(x + c.width, y + c.height), ToImColor(Times(m, contentColor())));
        }
        if (!c.visible || c.character > 0xFFFF) continue;
        Color col = color;
        if (c.hasColor) {
            // A colour tag replaces the style's colour but still fades with the style's alpha.
            col = c.tagColor.ToColor();
            col.a *= color.a;
        }
        const float x = left + (c.origin.x - blockLeft);
        // Centres the glyph in its taller line box: a height of 23.4 at size 20 moves it down by
        // 1.7.
        const float y = top + (blockTop - c.origin.y - c.height) + (c.height - c.fontSize) * 0.5f;
        metrics_->Font(c.bold)->RenderChar(list_, c.fontSize, V(x, y), ToImColor(Times(col, contentColor())),
                                           static_cast<ImWchar>(c.character));
    }
    if (clip) list_->PopClipRect();
}

void SdlGui::Content(Rect r, const GuiContent& c, const GuiStyle& s, const GuiStyleState& st) {
    if (!Repainting() || !list_) return;
    // The content offset moves the area without shrinking it, unlike the padding.
    Rect inner{r.x + static_cast<float>(s.padding.left) + s.contentOffset.x,
               r.y + static_cast<float>(s.padding.top) + s.contentOffset.y,
               r.width - static_cast<float>(s.padding.Horizontal()),
               r.height - static_cast<float>(s.padding.Vertical())};
    if (c.image) {
        // The image sits at the content's start (left of the text, or alone, fitted).
        const float ih = std::min(inner.height, static_cast<float>(c.image.height));
        // Beside text the image is never enlarged and keeps its proportions: a 64 x 32 image in an
        // area 16 high becomes 32 x 16, and the text gets the remaining width. The max avoids a
        // division by zero for an image without height.
        const float iw =
            c.text.empty()
                ? inner.width
                : std::min(inner.width, ih * static_cast<float>(c.image.width) / std::max(1, c.image.height));
        Image({inner.x, inner.y, iw, c.text.empty() ? inner.height : ih}, c.image, ScaleMode::ScaleToFit,
              contentColor());
        if (!c.text.empty()) {
            inner.x += iw;
            inner.width -= iw;
        }
    }
    DrawTextIn(inner, c.text, s, st.textColor);
}

void SdlGui::OnBox(Rect r, const GuiContent& c, const GuiStyle& s) {
    const Rect screen = ToScreen(r);
    Background(screen, s, s.normal);
    Content(screen, c, s, s.normal);
}

void SdlGui::OnLabel(Rect r, const GuiContent& c, const GuiStyle& s) {
    const Rect screen = ToScreen(r);
    // Only an assigned image leads to a background, so a label does not pick up the default panel
    // just because its style's name is on the built-in list.
    if (s.normal.background) Background(screen, s, s.normal);
    Content(screen, c, s, s.normal);
}

// Runs in every pass: the click is reported in the pass that carries it, while Background and
// Content return at once unless this is the repaint pass.
bool SdlGui::OnButton(Rect r, const GuiContent& c, const GuiStyle& s) {
    const Rect screen = ToScreen(r);
    const bool clicked = Clicked(screen);
    const GuiStyleState& st = Pick(s, StateOf(screen), false);
    Background(screen, s, st);
    Content(screen, c, s, st);
    return clicked;
}

bool SdlGui::OnToggle(Rect r, bool value, const GuiContent& c, const GuiStyle& s) {
    const Rect screen = ToScreen(r);
    // The flipped value is used for the rest of the call, so the look picked below agrees with
    // what is returned.
    const bool result = Clicked(screen) ? !value : value;
    const GuiStyleState& st = Pick(s, StateOf(screen), result);
    if (st.background && st.background.handle) {
        Background(screen, s, st);
    } else if (Repainting() && list_) {
        // No image: a small check box in the left padding.
        const float box = std::min(12.0f, screen.height - 2);
        const float x = screen.x + 1, y = screen.y + (screen.height - box) / 2;
        list_->AddRect(V(x, y), V(x + box, y + box), ToImColor({0.85f, 0.85f, 0.85f, 1}));
        if (result)
            list_->AddRectFilled(V(x + 3, y + 3), V(x + box - 3, y + box - 3),
                                 ToImColor({0.85f, 0.85f, 0.85f, 1}));
    }
    Content(screen, c, s, st);
    return result;
}

std::string SdlGui::OnTextArea(Rect r, std::string_view text, const GuiStyle& s) {
    const Rect screen = ToScreen(r);
    Background(screen, s, s.normal);
    Content(screen, GuiContent(text), s, s.normal);
    return std::string(text);
}

void SdlGui::OnDrawTexture(Rect r, const GuiTexture& t, ScaleMode mode) {
    if (!Repainting()) return;
    Image(ToScreen(r), t, mode, contentColor());
}

// Returns the rectangle after any drag; the caller has to pass it back in next time or the window
// returns to its old place. The id identifies the dragged window, so it must differ between
// windows.
Rect SdlGui::OnWindow(int id, Rect r, const std::function<void(int)>& body, const GuiContent& title,
                      const GuiStyle& s) {
    const GuiEvent& e = CurrentEvent();
    // Dragged by its title strip.
    const Rect screen0 = ToScreen(r);
    const float strip = std::max(static_cast<float>(s.padding.top), kTitleStrip);
    const Rect titleBar{screen0.x, screen0.y, screen0.width, std::min(strip, screen0.height)};
    if (enabled() && e.button == 0) {
        if (e.type == GuiEventType::MouseDown &&
            InsideRect(IntersectRects(titleBar, Clip()), e.mousePosition)) {
            // The press is used up before the body runs, so controls placed under the title strip
            // do not receive it as well.
            draggingWindow_ = id;
            UseEvent();
        } else if (e.type == GuiEventType::MouseDrag && draggingWindow_ == id) {
            // No position test here: once started, the drag continues even when the pointer leaves
            // the strip.
            r.x += e.delta.x;
            r.y += e.delta.y;
            UseEvent();
        } else if (e.type == GuiEventType::MouseUp && draggingWindow_ == id) {
            draggingWindow_.reset();
            UseEvent();
        }
    }
    // Computed again because the drag may just have moved r; the frame and the body then move
    // together.
    const Rect screen = ToScreen(r);
    Background(screen, s, s.normal);
    if (Repainting() && !title.text.empty()) {
        GuiStyle titleStyle = s;
        titleStyle.padding = {s.padding.left, s.padding.right, 2, 0};
        titleStyle.alignment = TextAnchor::UpperCenter;
        titleStyle.wordWrap = false;
        DrawTextIn({screen.x + static_cast<float>(s.padding.left), screen.y + 2,
                    screen.width - static_cast<float>(s.padding.Horizontal()), strip},
                   title.text, titleStyle, s.normal.textColor);
    }
    // Body coordinates start at the window's top left corner, so the title strip is part of the
    // body's area.
    Push(screen, {screen.x, screen.y}, false);
    // Remembers the depth with the window's own entry included. Whatever the body left open above
    // it is closed first, so the last Pop meets the window's entry.
    const std::size_t depth = stack_.size();
    if (body) body(id);
    while (stack_.size() > depth)
        Pop(stack_.back().scroll, "Window");
    Pop(false, "Window");
    return r;
}

// Returns the scroll position limited to the valid range, for the caller to keep and pass in
// again. The view's area is pushed in every pass, so OnEndScrollView must follow each call.
Vec2 SdlGui::OnBeginScrollView(Rect position, Vec2 scroll, Rect view, bool alwaysHorizontal,
                               bool alwaysVertical, const GuiStyle& horizontalBar,
                               const GuiStyle& verticalBar) {
    const Rect screen = ToScreen(position);
    const float barH = horizontalBar.fixedHeight > 0 ? horizontalBar.fixedHeight : 15;
    const float barV = verticalBar.fixedWidth > 0 ? verticalBar.fixedWidth : 15;
    bool needV = alwaysVertical || view.height > position.height;
    // One bar takes room from the other direction and can make the second necessary: a 95 x 120
    // view in 100 x 100 needs the vertical bar, which leaves a width of 85, so the horizontal bar
    // appears too.
    bool needH = alwaysHorizontal || view.width > position.width - (needV ? barV : 0);
    if (needH && !needV) needV = view.height > position.height - barH;
    const float areaW = position.width - (needV ? barV : 0), areaH = position.height - (needH ? barH : 0);
    const Rect area{screen.x, screen.y, std::max(0.0f, areaW), std::max(0.0f, areaH)};
    // The furthest scroll is what does not fit in the visible area. It is never negative, which
    // std::clamp below relies on for its upper bound.
    const float maxX = std::max(0.0f, view.width - area.width),
                maxY = std::max(0.0f, view.height - area.height);

    const GuiEvent& e = CurrentEvent();
    const bool over = InsideRect(IntersectRects(area, Clip()), e.mousePosition);
    // The wheel is handled in the layout pass and then cleared, so one movement scrolls one view.
    // With nested views the outer call comes first and takes it.
    if (e.type == GuiEventType::Layout && over && (wheel_.x != 0 || wheel_.y != 0)) {
        scroll.x -= wheel_.x * 40;
        scroll.y -= wheel_.y * 40;
        wheel_ = {};
    }
    if (enabled() && e.button == 0) {
        // Content drag: a press that no control inside took starts it (the MouseDown reaches this
        // call before the content's controls, so the press itself is left to them).
        if (e.type == GuiEventType::MouseDown && over)
            draggingScroll_ = screen;
        else if (e.type == GuiEventType::MouseDrag && draggingScroll_ && *draggingScroll_ == screen) {
            // The content follows the pointer, so scroll changes against the movement: a delta of
            // -10 adds 10. The dragged view is recognised by its screen rectangle, which must stay
            // the same during the drag.
            scroll.x -= e.delta.x;
            scroll.y -= e.delta.y;
        } else if (e.type == GuiEventType::MouseUp && draggingScroll_ && *draggingScroll_ == screen) {
            draggingScroll_.reset();
        }
    }
    const Vec2 clamped{std::clamp(scroll.x, 0.0f, maxX), std::clamp(scroll.y, 0.0f, maxY)};

    if (Repainting() && list_) {
        const auto bar = [&](Rect track, Rect thumb, const GuiStyle& style) {
            const GuiStyleState& st = style.normal;
            if (st.background && st.background.handle)
                NineSlice(track, st.background, style.border, backgroundColor());
            else
                list_->AddRectFilled(V(track.x, track.y), V(track.x + track.width, track.y + track.height),
                                     ToImColor({0.3f, 0.3f, 0.3f, 0.6f}));
            list_->AddRectFilled(V(thumb.x, thumb.y), V(thumb.x + thumb.width, thumb.y + thumb.height),
                                 ToImColor({0.7f, 0.7f, 0.7f, 0.9f}), 3);
        };
        // A forced bar can belong to an empty view; the size test avoids dividing by zero.
        if (needV && view.height > 0) {
            const Rect track{screen.x + areaW, screen.y, barV, area.height};
            const float k = std::min(1.0f, area.height / view.height);
            // The thumb shows the visible share but stays at least 8 long. For an area of 100 and
            // a view of 400 it is 25 long; at scroll 150 of 300 it sits at (100 - 25) * 150 / 300
            // = 37.5 along the track.
            const float th = std::max(8.0f, track.height * k);
            const float ty = track.y + (maxY > 0 ? (track.height - th) * clamped.y / maxY : 0);
            bar(track, {track.x + 1, ty, barV - 2, th}, verticalBar);
        }
        if (needH && view.width > 0) {
            const Rect track{screen.x, screen.y + areaH, area.width, barH};
            const float k = std::min(1.0f, area.width / view.width);
            const float tw = std::max(8.0f, track.width * k);
            const float tx = track.x + (maxX > 0 ? (track.width - tw) * clamped.x / maxX : 0);
            bar(track, {tx, track.y + 1, tw, barH - 2}, horizontalBar);
        }
    }
    // Comes after the bars, which lie outside the area and would be clipped away. The origin
    // places the view's own corner at the area's corner, moved back by the scroll: with screen.y
    // 50, scroll 30 and view.y 0 it is 20, so a control at y 40 appears at 60.
    Push(area, {screen.x - clamped.x - view.x, screen.y - clamped.y - view.y}, true);
    return clamped;
}

void SdlGui::OnEndScrollView() {
    Pop(true, "EndScrollView");
}

void SdlGui::OnBeginGroup(Rect r) {
    const Rect screen = ToScreen(r);
    Push(screen, {screen.x, screen.y}, false);
}

void SdlGui::OnEndGroup() {
    Pop(false, "EndGroup");
}

// Gives the outer size of a control with padding. A wrapWidth of 0 means no wrapping. It runs the
// same layout object as DrawTextIn, so the previous layout result is overwritten.
Vec2 SdlGui::Measure(const GuiStyle& s, const GuiContent& c, float wrapWidth) const {
    float w = 0, h = 0;
    if (!c.text.empty()) {
        TextLayoutSettings settings;
        settings.fontSize = static_cast<float>(s.EffectiveFontSize());
        settings.richText = s.richText;
        settings.wordWrapping = wrapWidth > 0;
        settings.wrapWidth = wrapWidth;
        layout_.Run(c.text, settings, *metrics_);
        w = layout_.size().x;
        h = layout_.size().y;
    }
    if (c.image) {
        w += static_cast<float>(c.image.width);
        h = std::max(h, static_cast<float>(c.image.height));
    }
    w += static_cast<float>(s.padding.Horizontal());
    h += static_cast<float>(s.padding.Vertical());
    // A fixed size replaces the measured one entirely, padding included.
    if (s.fixedWidth > 0) w = s.fixedWidth;
    if (s.fixedHeight > 0) h = s.fixedHeight;
    // Rounded up so the box is never a fraction too small for its text: 40.2 becomes 41.
    return {std::ceil(w), std::ceil(h)};
}

Vec2 SdlGui::OnCalcSize(const GuiStyle& s, const GuiContent& c) const {
    return Measure(s, c, 0);
}

float SdlGui::OnCalcHeight(const GuiStyle& s, const GuiContent& c, float width) const {
    // Text is wrapped inside the padding, as Content does when drawing: a width of 100 with 10 on
    // each side wraps at 80. The lower bound of 1 keeps a narrow box from passing 0, which would
    // turn wrapping off.
    const float inner = width - static_cast<float>(s.padding.Horizontal());
    return Measure(s, c, s.wordWrap ? std::max(inner, 1.0f) : 0).y;
}

GuiTexture SdlGui::OnLoadTexture(std::string_view resourceId) {
    SDL_Texture* t = images_.Get(resourceId);
    // A missing image keeps its name but has handle 0, so Image draws nothing and Background falls
    // back to the default panel where the style has one.
    if (!t) return {0, 0, 0, std::string(resourceId)};
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    // The handle is the SDL texture pointer stored as an integer, which NineSlice and Image turn
    // back into a pointer. It does not keep the texture alive, so it is valid only as long as the
    // texture exists.
    return {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)), w, h, std::string(resourceId)};
}

} // namespace Engine::Sdl
