// The console's images and style sets.
//
//   ImgDB   the 38 console images ("debug_console/<id>" under assets/images, drawn by
//           tools/gen_art.py), each loaded at most once: a missing one stays missing and the
//           styles then draw without it
//   Style   the style sets of every console element, built for the current GUI scale and
//           the big-fonts choice; only the message-bearing labels follow big fonts
//   style setters (Background, Padding, ...) that the sets are written with
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gui/GuiTypes.h"

namespace Engine {
class ImmediateGui;
}

namespace DebugConsole {

// The log kinds of the platform's log; the store keeps Error, Warning and Log.
enum class LogType : std::uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// ---- images

enum class Img : std::uint8_t {
    WhiteSquare,
    WhiteSquareCurved,
    WhiteSquareEmptyCurved2Px,
    ScrollbarBg,
    ScrollbarThumb,
    ToolbarBg,
    ToolbarToggleOn,
    ToolbarToggleOnHover,
    ToolbarToggleOff,
    ToolbarToggleOffHover,
    ToolbarCloseButton,
    ToolbarCloseButtonHover,
    ToolbarPauseButton,
    ToolbarPauseButtonHover,
    ToolbarPlayButton,
    ToolbarPlayButtonHover,
    ToolbarDeleteButton,
    ToolbarDeleteButtonHover,
    LogCopyButton,
    LogCopyButtonHover,
    LogMailButton,
    LogMailButtonHover,
    LogBg,
    LogSelectedBorder,
    LogSelectedBorderHD,
    PopupButton,
    PopupButtonHover,
    IcoLog,
    IcoWarning,
    IcoError,
    IcoTime,
    IcoFontUpscale,
    IcoScene,
    IcoUpFast,
    IcoDownFast,
    IcoOk,
    IcoCancel,
    IcoMailTo,
    Count
};
inline constexpr std::size_t kImageCount = static_cast<std::size_t>(Img::Count);

class ImgDB {
  public:
    static constexpr std::string_view _ResourcePath = "debug_console/";
    // The image's id ("Square_white") and its resource id ("debug_console/square_white").
    static std::string_view Id(Img img);
    static std::string ResourceId(Img img);

    // Loads every image not tried yet; an image is tried once only.
    void Load(Engine::ImmediateGui& gui);
    // The texture, or an empty one (missing, or not loaded yet).
    const Engine::GuiTexture& operator[](Img img) const { return textures_[static_cast<std::size_t>(img)]; }
    int LoadsTried() const { return loadsTried_; }
    // The image's size, or the size it is drawn at by tools/gen_art.py while it is missing, for
    // the images whose size sets a button's (popup buttons, Copy and Mail).
    Engine::Vec2 SizeOf(Img img) const;
    static Img GetLogTypeIcon(LogType type);

  private:
    std::array<Engine::GuiTexture, kImageCount> textures_{};
    std::array<bool, kImageCount> tried_{};
    int loadsTried_ = 0;
};

// ---- style setters (each returns the style it changed)

enum class Format : std::uint8_t { RichText = 0, WordWrap = 1, NoRichText = 2, NoWordWrap = 3 };

Engine::GuiStyle& Add(Engine::GuiStyle& s, Format f);
Engine::GuiStyle& Background(Engine::GuiStyle& s, const Engine::GuiTexture& background,
                             const Engine::GuiTexture& hover = {}, const Engine::GuiTexture& press = {});
Engine::GuiStyle& Border(Engine::GuiStyle& s, int all);
Engine::GuiStyle& Padding(Engine::GuiStyle& s, int left, int right, int top, int bottom);
Engine::GuiStyle& Padding(Engine::GuiStyle& s, int all);

// ---- style sets

class Style {
  public:
    static constexpr float kBigFontsFactor = 1.25f;
    bool useBigFonts = false;
    float _fontSizeMultiplier = 1;

    struct GlobalSet {
        Engine::GuiStyle vScrollbar, hScrollbar, vScrollbarThumb, hScrollbarThumb, vScrollbarBt;
    } Global;
    struct ToolbarSet {
        Engine::GuiStyle bg, logToggleOn, logToggleOff, btClose, btPause, btResume, btDelete, versionLabel;
    } Toolbar;
    struct LogSet {
        Engine::GuiStyle bg, logLabel, timeLabel, frameLabel, sceneLabel, rowEvidence;
    } Log;
    struct LogEvidenceSet {
        Engine::GuiStyle bg, logLabel, stackLabel, btCopy, btMail;
    } LogEvidence;
    struct PopupSet {
        Engine::GuiStyle contentLabel, bt;
    } Popup;
    struct CopyPopupSet {
        Engine::GuiStyle headerLabel, contentLabel, bt;
    } CopyPopup;

    // Rebuilds every set for the current scale and font choice, loading images not tried yet.
    void Init(Engine::ImmediateGui& gui, ImgDB& images);
    int Builds() const { return builds_; }

  private:
    int builds_ = 0;
};

} // namespace DebugConsole
