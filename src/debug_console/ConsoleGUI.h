// The console window: a toolbar along the top of the safe area, the list of the records that
// pass the filters under it (only the rows in view are laid out and drawn), and, with a record
// selected, the details pane with its message, its formatted stack and the Copy and Mail
// buttons. It slides down from above the screen when it opens and back up when it closes.
//
// Behaviour here; where everything goes is in ConsoleGUILayout.cpp (pure functions of the
// screen, so tests read the layout without drawing). Owned by the console (RuntimeConsole),
// which calls Draw for every GUI event of a frame but the layout pass.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "debug_console/GUIKit.h"
#include "debug_console/LogData.h"

namespace DebugConsole {

class RuntimeConsole;

// ---- layout (ConsoleGUILayout.cpp)

struct WindowLayout {
    Engine::Rect safe, toolbar, list, details;
};
// `rows` visible records, slide value `v` (0 hidden, 1 in place).
WindowLayout LayoutWindow(Engine::Rect safeArea, std::size_t rows, float v);

struct ToolbarLayout {
    Engine::Rect background, close, pause, del, bigFonts, time, scene, version;
    std::array<Engine::Rect, 3> kinds; // [0] normal, [1] warning, [2] error; width 0 when untracked
    bool showVersion = false;
};
ToolbarLayout LayoutToolbar(Engine::Rect toolbar, Engine::Rect safe, const std::array<bool, 3>& tracked);

struct RowLayout {
    Engine::Rect row, icon, time, frame, scene, message;
};
// Row `i` of a list `width` wide; `sceneTextWidth` is what the scene name needs in its style.
RowLayout LayoutRow(float width, std::size_t i, bool timeLabels, bool sceneLabel, float sceneTextWidth);

struct EvidenceBarLayout {
    Engine::Rect line, fill, icon, time, frame, scene, copy, mail;
};
EvidenceBarLayout LayoutEvidenceBar(Engine::Rect bar, float sceneTextWidth, Engine::Vec2 copyImage,
                                    Engine::Vec2 mailImage);

// ---- the window

class ConsoleGUI {
  public:
    static constexpr Engine::Color EvidenceColor{0.11f, 0.38f, 0.52f, 1};
    static constexpr Engine::Color _TimeColor{0.11f, 0.38f, 0.52f, 1};
    static constexpr Engine::Color _FrameColor{0.41f, 0.30f, 0.12f, 1};
    static constexpr Engine::Color _SceneColor{0.44f, 0.22f, 0.45f, 1};
    static constexpr int _ToolbarH = 40, _ToolbarToggleW = 44, _ToolbarSecondaryToggleW = 32, _LogRowH = 28;
    static constexpr float _MaxClickInterval = 0.45f;
    // A row shows its message up to its first line break, and at most this much of it.
    static constexpr std::size_t kRowTextLimit = 1024;

    ConsoleGUI(RuntimeConsole& console, DebugGUI& kit);
    ~ConsoleGUI();
    ConsoleGUI(const ConsoleGUI&) = delete;
    ConsoleGUI& operator=(const ConsoleGUI&) = delete;

    void Open();
    void Close();
    bool closeComplete() const { return closeComplete_; }

    // One drawing pass: layout, toolbar, list and (with a selection) the details pane.
    void BeginGUI(Engine::ImmediateGui& gui);
    void Draw_Toolbar(Engine::ImmediateGui& gui);
    void Draw_LogsList(Engine::ImmediateGui& gui);

    // ---- what tests read
    const WindowLayout& layout() const { return layout_; }
    bool hasLogEvidence() const { return currLogEvidence_.has_value(); }
    const std::optional<LogData>& currLogEvidence() const { return currLogEvidence_; }
    bool waitingToCheckLogClick() const { return pressedLog_.has_value(); }
    const ScrollDragArea& logsScrollView() const { return _logsScrollView; }
    float slide() const { return _openTween.value; }
    // Rows laid out in the last pass.
    std::size_t rowsDrawn() const { return rowsDrawn_; }

  private:
    void Draw_LogEvidence(Engine::ImmediateGui& gui);
    void Draw_LogEvidenceToolbar(Engine::ImmediateGui& gui, Engine::Rect bar);
    bool ImageToggle(Engine::ImmediateGui& gui, Engine::Rect r, bool on, Img icon);
    void KindToggle(Engine::ImmediateGui& gui, Engine::Rect r, int slot);
    void Select(const LogData& log, float rowTop);
    void ClearSelection();
    void Labels(Engine::ImmediateGui& gui, const LogData& log, Engine::Rect time, Engine::Rect frame,
                Engine::Rect scene);

    RuntimeConsole& _console;
    DebugGUI& kit_;
    bool closeComplete_ = true;
    WindowLayout layout_{};
    ScrollDragArea _logsScrollView, _logEvidenceScrollView;
    std::optional<LogData> currLogEvidence_;
    std::optional<std::string> _currLogEvidenceStackTrace;
    float _currLogEvidenceScrollY = 0;
    std::optional<int> pressedLog_; // the id under a pending tap
    Engine::Micros _pressTime = 0;
    Engine::Vec2 _pressMouseP{};
    std::string _versionStr;
    TweenUnit _openTween;
    int newLogSubscription_ = 0;
    std::size_t rowsDrawn_ = 0;
};

} // namespace DebugConsole
