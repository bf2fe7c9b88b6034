/*
 * Turns the console's pictures and a few scaled numbers into ready GUI styles. Style::Init has
 * ImgDB load its textures, then fills the style sets one after another with the setters, which
 * return the style they changed so that calls can be nested. Scale and font choice are worked into
 * the numbers, so a change of either shows only after another Init. Some styles start as copies of
 * earlier ones, which makes the order of the assignments matter.
 */
#include "debug_console/Styles.h"

#include <cctype>

#include "debug_console/GUIScale.h"
#include "engine/gui/ImmediateGui.h"

namespace DebugConsole {
namespace {

using Engine::Color;
using Engine::GuiStyle;
using Engine::TextAnchor;

// Indexed by the value of Img, so the order must match the enum: Img::ScrollbarBg is 3 and finds
// "Scrollbar_Bg". An entry left out still compiles; it shifts the later ids and leaves the last
// one empty.
constexpr std::array<std::string_view, kImageCount> kIds{
    "Square_white",
    "Square_white_curved",
    "Square_white_emptyCurved_2px",
    "Scrollbar_Bg",
    "Scrollbar_Thumb",
    "Toolbar_Bg",
    "Toolbar_Toggle_on",
    "Toolbar_Toggle_on_hover",
    "Toolbar_Toggle_off",
    "Toolbar_Toggle_off_hover",
    "Toolbar_Button_Close",
    "Toolbar_Button_Close_hover",
    "Toolbar_Button_Pause",
    "Toolbar_Button_Pause_hover",
    "Toolbar_Button_Play",
    "Toolbar_Button_Play_hover",
    "Toolbar_Button_Delete",
    "Toolbar_Button_Delete_hover",
    "Log_Button_Copy",
    "Log_Button_Copy_hover",
    "Log_Button_Mail",
    "Log_Button_Mail_hover",
    "Log_Bg",
    "Log_Selected_Border",
    "Log_Selected_Border_HD",
    "Popup_Button",
    "Popup_Button_hover",
    "Ico_Log",
    "Ico_Warning",
    "Ico_Error",
    "Ico_Time",
    "Ico_Font_Upscale",
    "Ico_Scene",
    "Ico_Up_Fast",
    "Ico_Down_Fast",
    "Ico_Ok",
    "Ico_Cancel",
    "Ico_MailTo",
};

GuiStyle Named(std::string name) {
    GuiStyle s;
    s.name = std::move(name);
    return s;
}

Color Grey(float g) {
    return {g, g, g, 1};
}

} // namespace

// ---- images

std::string_view ImgDB::Id(Img img) {
    // Img::Count is not a valid argument, as the index is not checked.
    return kIds[static_cast<std::size_t>(img)];
}

std::string ImgDB::ResourceId(Img img) {
    // Picture ids are lower case (tools/art); the image ids keep their own spelling.
    std::string out(_ResourcePath);
    // Img::ToolbarToggleOnHover becomes "debug_console/toolbar_toggle_on_hover". The cast to
    // unsigned char is needed because std::tolower is undefined for negative values other than
    // EOF.
    for (char c : Id(img))
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void ImgDB::Load(Engine::ImmediateGui& gui) {
    for (std::size_t i = 0; i < kImageCount; ++i) {
        if (tried_[i]) continue;
        // Marked before the load and whatever its result, so a missing picture is not looked for
        // again at each style rebuild.
        tried_[i] = true;
        ++loadsTried_;
        textures_[i] = gui.LoadTexture(ResourceId(static_cast<Img>(i)));
    }
}

Engine::Vec2 ImgDB::SizeOf(Img img) const {
    if (const Engine::GuiTexture& t = (*this)[img])
        return {static_cast<float>(t.width), static_cast<float>(t.height)};
    // Reached only without a texture. A missing Copy picture still gives a 140 by 56 button, while
    // an image with no case of its own, such as IcoOk, counts as 64 by 64.
    switch (img) {
    case Img::PopupButton:
    case Img::PopupButtonHover:
        return {128, 128};
    case Img::LogCopyButton:
    case Img::LogCopyButtonHover:
    case Img::LogMailButton:
    case Img::LogMailButtonHover:
        return {140, 56};
    default:
        return {64, 64};
    }
}

Img ImgDB::GetLogTypeIcon(LogType type) {
    switch (type) {
    case LogType::Warning:
        return Img::IcoWarning;
    case LogType::Log:
        return Img::IcoLog;
    // Error, Assert and Exception share the error icon.
    default:
        return Img::IcoError;
    }
}

// ---- setters

GuiStyle& Add(GuiStyle& s, Format f) {
    switch (f) {
    case Format::RichText:
        s.richText = true;
        break;
    case Format::WordWrap:
        s.wordWrap = true;
        break;
    case Format::NoRichText:
        s.richText = false;
        break;
    case Format::NoWordWrap:
        s.wordWrap = false;
        break;
    }
    return s;
}

GuiStyle& Background(GuiStyle& s, const Engine::GuiTexture& background, const Engine::GuiTexture& hover,
                     const Engine::GuiTexture& press) {
    s.normal.background = s.onNormal.background = s.focused.background = s.onFocused.background = background;
    // An empty hover or press texture falls back to the normal one, whether the caller left it out
    // or the picture is missing. The toolbar buttons pass no press texture, so while pressed they
    // show the normal picture, not the hover one.
    s.hover.background = s.onHover.background = hover ? hover : background;
    s.active.background = s.onActive.background = press ? press : background;
    return s;
}

GuiStyle& Border(GuiStyle& s, int all) {
    // Callers give the width as a plain number, not through ScaledInt as they do for padding.
    s.border = {all, all, all, all};
    return s;
}

GuiStyle& Padding(GuiStyle& s, int left, int right, int top, int bottom) {
    s.padding = {left, right, top, bottom};
    return s;
}

GuiStyle& Padding(GuiStyle& s, int all) {
    return Padding(s, all, all, all, all);
}

// ---- style sets

void Style::Init(Engine::ImmediateGui& gui, ImgDB& images) {
    ++builds_;
    _fontSizeMultiplier = useBigFonts ? kBigFontsFactor : 1;
    const float m = _fontSizeMultiplier;
    // Must come before the first Background call, or the first build would take empty textures.
    images.Load(gui);
    const auto& img = images;
    auto s = [](float n) { return ScaledInt(n); };

    // Global: the drag-scrolling areas' bars and jump buttons.
    GlobalSet& g = Global;
    // Every style below starts from Named or from a copy of one built in this same call, so
    // nothing is left over from an earlier build.
    g.vScrollbar = Named("Global.vScrollbar");
    g.vScrollbar.fixedWidth = static_cast<float>(s(30));
    Border(Background(g.vScrollbar, img[Img::ScrollbarBg]), 6);
    Padding(g.vScrollbar, 0, 0, s(30), s(30));
    // The padding keeps the thumb out of the top and bottom 30 units, and the negative overflow
    // pulls the bar's background in by the same amount. Each end then has room for a square
    // vScrollbarBt, whose sides equal the bar's width. The horizontal bar has no such buttons and
    // needs neither.
    g.vScrollbar.overflow = {0, 0, -s(30), -s(30)}; // room for the jump buttons
    g.hScrollbar = Named("Global.hScrollbar");
    g.hScrollbar.fixedHeight = static_cast<float>(s(30));
    Border(Background(g.hScrollbar, img[Img::ScrollbarBg]), 6);
    g.vScrollbarThumb = Named("Global.vScrollbarThumb");
    g.vScrollbarThumb.fixedWidth = g.vScrollbar.fixedWidth;
    Border(Background(g.vScrollbarThumb, img[Img::ScrollbarThumb]), 6);
    g.hScrollbarThumb = Named("Global.hScrollbarThumb");
    g.hScrollbarThumb.fixedHeight = g.hScrollbar.fixedHeight;
    Border(Background(g.hScrollbarThumb, img[Img::ScrollbarThumb]), 6);
    g.vScrollbarBt = Named("Global.vScrollbarBt");
    g.vScrollbarBt.fixedWidth = g.vScrollbarBt.fixedHeight = g.vScrollbar.fixedWidth;
    Border(Background(g.vScrollbarBt, img[Img::ScrollbarThumb]), 6);

    // Toolbar.
    ToolbarSet& t = Toolbar;
    t.bg = Named("Toolbar.bg");
    Background(t.bg, img[Img::ToolbarBg]);
    t.logToggleOn = Named("Toolbar.logToggleOn");
    t.logToggleOn.SetTextColor(Color::White());
    t.logToggleOn.fontSize = s(10);
    t.logToggleOn.alignment = TextAnchor::LowerCenter;
    Border(Background(t.logToggleOn, img[Img::ToolbarToggleOn], img[Img::ToolbarToggleOnHover]), 6);
    Padding(t.logToggleOn, s(4), s(4), 0, s(4));
    // The copy keeps text, border and padding; Background then replaces the picture in each state
    // the "on" style had set.
    t.logToggleOff = t.logToggleOn;
    t.logToggleOff.name = "Toolbar.logToggleOff";
    Background(t.logToggleOff, img[Img::ToolbarToggleOff], img[Img::ToolbarToggleOffHover]);
    const auto button = [&](const char* name, Img normal, Img hover) {
        GuiStyle b = Named(name);
        Background(b, img[normal], img[hover]);
        return b;
    };
    t.btClose = button("Toolbar.btClose", Img::ToolbarCloseButton, Img::ToolbarCloseButtonHover);
    t.btPause = button("Toolbar.btPause", Img::ToolbarPauseButton, Img::ToolbarPauseButtonHover);
    t.btResume = button("Toolbar.btResume", Img::ToolbarPlayButton, Img::ToolbarPlayButtonHover);
    t.btDelete = button("Toolbar.btDelete", Img::ToolbarDeleteButton, Img::ToolbarDeleteButtonHover);
    t.versionLabel = Named("Toolbar.versionLabel");
    t.versionLabel.fontSize = s(11);
    t.versionLabel.SetTextColor(Grey(0.3f));
    t.versionLabel.alignment = TextAnchor::LowerRight;
    Add(Add(t.versionLabel, Format::NoRichText), Format::NoWordWrap);
    t.versionLabel.padding.bottom = s(3);

    // Log list rows.
    LogSet& l = Log;
    l.bg = Named("Log.bg");
    Border(Background(l.bg, img[Img::LogBg]), 2);
    l.logLabel = Named("Log.logLabel");
    l.logLabel.fontSize = ScaledInt(m * 12);
    l.logLabel.alignment = TextAnchor::UpperLeft;
    l.logLabel.SetTextColor(Color::White());
    l.logLabel.clipping = Engine::TextClipping::Clip;
    // The top padding shrinks as the font grows, which keeps the first line's centre in place.
    // Normal: 7 + 12 / 2 = 13. Big fonts: 7 / 1.25 + 15 / 2 = 13.1. Both are before the GUI scale.
    Padding(l.logLabel, 0, 1, ScaledInt(7 / m), s(1));
    l.timeLabel = Named("Log.timeLabel");
    l.timeLabel.fontSize = s(10);
    l.timeLabel.alignment = TextAnchor::MiddleCenter;
    l.timeLabel.SetTextColor(Grey(0.8f));
    l.timeLabel.clipping = Engine::TextClipping::Clip;
    Border(Background(l.timeLabel, img[Img::WhiteSquareCurved]), 6);
    l.timeLabel.contentOffset = {2, 0};
    l.frameLabel = l.timeLabel;
    l.frameLabel.name = "Log.frameLabel";
    l.frameLabel.contentOffset = {1, 0};
    // Copied from frameLabel, itself a copy of timeLabel, so a change to the time label's colour,
    // clipping or background reaches all three.
    l.sceneLabel = l.frameLabel;
    l.sceneLabel.name = "Log.sceneLabel";
    l.sceneLabel.fontSize = s(11);
    l.sceneLabel.alignment = TextAnchor::MiddleLeft;
    Padding(l.sceneLabel, s(4), s(4), 0, 0);
    l.rowEvidence = Named("Log.rowEvidence");
    // The HD border picture goes with a slice of twice the width, 16 for 8. A scale of 1.5 still
    // uses the smaller pair.
    if (guiScale >= 2)
        Border(Background(l.rowEvidence, img[Img::LogSelectedBorderHD]), 16);
    else
        Border(Background(l.rowEvidence, img[Img::LogSelectedBorder]), 8);

    // Details pane.
    LogEvidenceSet& e = LogEvidence;
    e.bg = Named("LogEvidence.bg");
    Border(Background(e.bg, img[Img::LogBg]), 2);
    e.logLabel = Named("LogEvidence.logLabel");
    e.logLabel.fontSize = ScaledInt(m * 12);
    e.logLabel.alignment = TextAnchor::UpperLeft;
    e.logLabel.SetTextColor(Color::White());
    Add(Add(e.logLabel, Format::WordWrap), Format::RichText);
    Padding(e.logLabel, s(6), s(36), s(8), s(6));
    // Follows big fonts through the copied font size. With no top padding, the stack starts close
    // under the message.
    e.stackLabel = e.logLabel;
    e.stackLabel.name = "LogEvidence.stackLabel";
    e.stackLabel.SetTextColor(Grey(0.75f));
    e.stackLabel.padding.top = 0;
    e.btCopy = button("LogEvidence.btCopy", Img::LogCopyButton, Img::LogCopyButtonHover);
    e.btMail = button("LogEvidence.btMail", Img::LogMailButton, Img::LogMailButtonHover);

    // Popups.
    PopupSet& p = Popup;
    p.contentLabel = Named("Popup.contentLabel");
    p.contentLabel.fontSize = ScaledInt(m * 14);
    p.contentLabel.SetTextColor(Color::White());
    p.contentLabel.alignment = TextAnchor::MiddleCenter;
    Add(Add(p.contentLabel, Format::WordWrap), Format::RichText);
    Padding(p.contentLabel, s(20), s(20), s(20), s(24));
    p.bt = button("Popup.bt", Img::PopupButton, Img::PopupButtonHover);
    CopyPopupSet& c = CopyPopup;
    c.headerLabel = Named("CopyPopup.headerLabel");
    c.headerLabel.fontSize = s(15);
    c.headerLabel.SetTextColor(Color::White());
    c.headerLabel.alignment = TextAnchor::MiddleCenter;
    Add(Add(c.headerLabel, Format::WordWrap), Format::RichText);
    Padding(c.headerLabel, s(10));
    c.contentLabel = Named("CopyPopup.contentLabel");
    c.contentLabel.fontSize = ScaledInt(m * 12);
    c.contentLabel.SetTextColor(Grey(0.9f));
    c.contentLabel.alignment = TextAnchor::UpperLeft;
    // Rich text is off so that tags within the text are shown as written.
    Add(Add(c.contentLabel, Format::WordWrap), Format::NoRichText);
    Padding(c.contentLabel, s(10));
    // Needs p.bt to be finished, as later changes to it would not reach this copy.
    c.bt = p.bt;
    c.bt.name = "CopyPopup.bt";
}

} // namespace DebugConsole
