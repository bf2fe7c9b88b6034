// The console's GUI kit: the scale refresh, real-time slides and drag-scrolling areas, over the
// engine's immediate-mode GUI (engine/gui). One kit belongs to one console and owns its images,
// its styles and the list of its slides, so nothing outlives the console that made it.
//
//   DebugGUI        the kit: BeginGUI at the start of each drawing pass (steps the slides,
//                   rescales and rebuilds the styles when the screen size or DPI changed)
//   TweenUnit       a 0 -> 1 value over a duration of real time, eased out, so it runs while
//                   game time is stopped
//   ScrollDragArea  a clipped area whose content is dragged with the pointer, with a vertical
//                   scrollbar (thumb and jump buttons) when the content is taller than the area
//
// Coordinates are GUI pixels (origin top left, y down). Scroll areas are opened outside any
// group, so a GUI event's pointer position is in the same space as the area.
#pragma once

#include <functional>
#include <vector>

#include "debug_console/GUIScale.h"
#include "debug_console/Styles.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace Engine {
class ImmediateGui;
}

namespace DebugConsole {

class TweenUnit;

class DebugGUI {
  public:
    DebugGUI() = default;
    DebugGUI(const DebugGUI&) = delete;
    DebugGUI& operator=(const DebugGUI&) = delete;

    ImgDB images;
    Style style;

    // The console's first use: the scale for the GUI's DPI (1 without a GUI), styles left for
    // the first drawing pass.
    void RefreshGUIScale(const Engine::ImmediateGui* gui) { DoRefreshGUIScale(gui, false); }
    // Nothing while the screen's size and DPI are those of the last full refresh; otherwise a
    // new scale and, with `full`, the size kept and the styles rebuilt.
    void DoRefreshGUIScale(const Engine::ImmediateGui* gui, bool full);
    // Start of a drawing pass: every slide steps, then the full refresh.
    void BeginGUI(Engine::ImmediateGui& gui);
    // Rebuilds the styles now (the big-fonts toggle).
    void RebuildStyles(Engine::ImmediateGui& gui) { style.Init(gui, images); }

  private:
    friend class TweenUnit;
    std::vector<TweenUnit*> tweens_;
    Engine::ImmediateGui* lastGui_ = nullptr;
    float currScreenW_ = 0, currScreenH_ = 0, currDpi_ = -1;
};

// A plain fill: the white square tinted `color` (with no image, nothing is drawn).
void Fill(Engine::ImmediateGui& gui, const DebugGUI& kit, Engine::Rect rect, Engine::Color color);
// An image fitted into `rect`, keeping its proportions, tinted `color`.
void Icon(Engine::ImmediateGui& gui, const DebugGUI& kit, Engine::Rect rect, Img image,
          Engine::Color color = Engine::Color::White());

// Real time in microseconds, the clock every slide and tap reads (the engine's unscaled clock).
Engine::Micros RealTimeMicros();

class TweenUnit {
  public:
    // With a kit, the kit's BeginGUI steps it; without one, its owner calls Update.
    explicit TweenUnit(float duration, DebugGUI* kit = nullptr);
    ~TweenUnit();
    TweenUnit(const TweenUnit&) = delete;
    TweenUnit& operator=(const TweenUnit&) = delete;

    float value = 0;
    bool isPlaying() const { return playing_; }

    void PlayForward(std::function<void()> onComplete = {});
    void PlayBackwards(std::function<void()> onComplete = {});
    void Rewind();
    // Steps by the real time since the last step; at an end it stops at exactly 1 or 0 and
    // runs that direction's action once.
    void Update();

  private:
    void Play(bool backwards, std::function<void()> onComplete);
    DebugGUI* kit_;
    float duration_;
    Engine::Micros elapsed_ = 0, time_ = 0;
    bool playing_ = false, backwards_ = false;
    std::function<void()> onForward_, onBackwards_;
};

class ScrollDragArea {
  public:
    ScrollDragArea(DebugGUI& kit, bool dragVertically, bool dragHorizontally);

    // Opens the area over `position` for content of the size of `fullViewRect`; controls drawn
    // until EndScrollView are in content coordinates and clipped to the area. Returns the content
    // rectangle, narrowed by the scrollbar's width + 1 when one is needed.
    Engine::Rect BeginScrollView(Engine::ImmediateGui& gui, Engine::Rect position, Engine::Rect fullViewRect);
    // Closes the area, then drags the content with the pointer.
    void EndScrollView(Engine::ImmediateGui& gui);

    Engine::Vec2 scrollPosition() const { return scroll_; }
    void SendToTop() { scroll_.y = 0; }
    // Applied at the next BeginScrollView, once the content's size is known.
    void SendToBottom() { sendToBottomRequested_ = true; }
    void SendTo(Engine::Vec2 p);
    void SendToX(float x);
    void SendToY(float y);
    bool isDragging() const { return dragging_; }
    // A GUI point as a point of the content of this pass's area.
    Engine::Vec2 ToContent(Engine::Vec2 p) const {
        return {p.x - position_.x + scroll_.x, p.y - position_.y + scroll_.y};
    }

  private:
    void Clamp();
    DebugGUI& kit_;
    bool dragVertically_, dragHorizontally_;
    bool sendToBottomRequested_ = false, dragging_ = false, thumbDragging_ = false;
    Engine::Vec2 scroll_{}, currDragMouseP_{};
    Engine::Rect position_{}, fullViewRect_{}, viewport_{};
    float thumbTravel_ = 0; // track length the thumb moves over (for thumb drags)
};

} // namespace DebugConsole
