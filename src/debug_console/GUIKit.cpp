/*
 * Holds the working state behind the console's drawing: scale and styles, timed slides and
 * drag-scrolled areas. BeginGUI opens a pass by advancing the registered slides, then refreshes
 * the scale and rebuilds the styles if the screen or gui changed. Slides enter the kit's list when
 * built and leave it when destroyed, so the kit must outlive them. A scroll area keeps its offset
 * between passes, and content is drawn between its Begin and End calls.
 */
#include "debug_console/GUIKit.h"

#include <algorithm>
#include <utility>

#include "engine/gui/ImmediateGui.h"

namespace DebugConsole {

using Engine::GuiEventType;
using Engine::Rect;
using Engine::Vec2;

// ---- kit

void DebugGUI::DoRefreshGUIScale(const Engine::ImmediateGui* gui, bool full) {
    const Vec2 size = gui ? gui->ScreenSize() : Vec2{};
    const float dpi = ConsoleUtils::GetDPI(gui);
    // The DPI is compared too: a window moved to a denser screen keeps its size but not its scale.
    if (size.x == currScreenW_ && size.y == currScreenH_ && dpi == currDpi_) return;
    guiScale = ScaleForDpi(dpi);
    // A partial refresh updates the scale but does not record the screen, so the next full one
    // still sees the difference and BeginGUI rebuilds the styles.
    if (!full) return;
    currScreenW_ = size.x;
    currScreenH_ = size.y;
    currDpi_ = dpi;
}

void DebugGUI::BeginGUI(Engine::ImmediateGui& gui) {
    // Walks a copy, and looks each pointer up in the live list before using it. A slide added
    // meanwhile waits for the next pass.
    for (TweenUnit* t : std::vector<TweenUnit*>(tweens_)) // a slide's action may make or drop slides
        if (std::ranges::find(tweens_, t) != tweens_.end()) t->Update();
    const bool sameGui = lastGui_ == &gui;
    lastGui_ = &gui;
    // Saved before the refresh overwrites them; comparing old with new is how a change is noticed.
    // A different gui forces a rebuild even at the same size.
    const float w = currScreenW_, h = currScreenH_, dpi = currDpi_;
    DoRefreshGUIScale(&gui, true);
    if (!sameGui || w != currScreenW_ || h != currScreenH_ || dpi != currDpi_) RebuildStyles(gui);
}

void Fill(Engine::ImmediateGui& gui, const DebugGUI& kit, Rect rect, Engine::Color color) {
    Icon(gui, kit, rect, Img::WhiteSquare, color);
}

// The tint is the gui's content colour, restored afterwards. The white square is stretched to
// cover the whole rectangle, while other images keep their proportions.
void Icon(Engine::ImmediateGui& gui, const DebugGUI& kit, Rect rect, Img image, Engine::Color color) {
    const Engine::Color before = gui.contentColor();
    gui.SetContentColor(color);
    gui.DrawTexture(rect, kit.images[image],
                    image == Img::WhiteSquare ? Engine::ScaleMode::StretchToFill
                                              : Engine::ScaleMode::ScaleToFit);
    gui.SetContentColor(before);
}

Engine::Micros RealTimeMicros() {
    return Engine::MainClock().Unscaled();
}

// ---- slides

TweenUnit::TweenUnit(float duration, DebugGUI* kit) : kit_(kit), duration_(duration) {
    // The kit stores this address, so the slide has to stay where it was built. Without a kit
    // nothing here advances it, and its owner must call Update.
    if (kit_) kit_->tweens_.push_back(this);
}

TweenUnit::~TweenUnit() {
    if (kit_) std::erase(kit_->tweens_, this);
}

// Leaves the elapsed time alone, so turning round halfway continues from the current position.
// Passing no action clears an earlier one for that direction.
void TweenUnit::Play(bool backwards, std::function<void()> onComplete) {
    playing_ = true;
    backwards_ = backwards;
    (backwards ? onBackwards_ : onForward_) = std::move(onComplete);
    time_ = RealTimeMicros();
}

void TweenUnit::PlayForward(std::function<void()> onComplete) {
    Play(false, std::move(onComplete));
}

void TweenUnit::PlayBackwards(std::function<void()> onComplete) {
    Play(true, std::move(onComplete));
}

// Stops without running the completion action.
void TweenUnit::Rewind() {
    playing_ = false;
    value = 0;
    elapsed_ = 0;
}

void TweenUnit::Update() {
    if (!playing_) return;
    const Engine::Micros now = RealTimeMicros();
    const Engine::Micros step = now - time_;
    time_ = now;
    const Engine::Micros duration = Engine::SecondsToMicros(duration_);
    // Playing backwards counts the elapsed time down. The clamp absorbs a late pass: 120000 plus a
    // step of 50000 stops at a duration of 160000.
    elapsed_ = std::clamp(elapsed_ + (backwards_ ? -step : step), Engine::Micros{0}, duration);
    // A duration of 0 counts as finished, which also avoids dividing by zero.
    const float t = duration > 0 ? static_cast<float>(elapsed_) / static_cast<float>(duration) : 1;
    // Starts fast and slows towards 1: half the time gives 0.75. Both directions read the same
    // curve, so a reversal causes no jump.
    value = t * (2 - t);
    const bool atEnd = backwards_ ? elapsed_ <= 0 : elapsed_ >= duration;
    if (!atEnd) return;
    playing_ = false;
    // Sets the exact end value. This matters for a zero duration played backwards, where the curve
    // has just given 1.
    value = backwards_ ? 0 : 1;
    elapsed_ = backwards_ ? 0 : duration;
    // Taken out before the call, so the action may start this slide again with a new action. No
    // member is touched afterwards, so it may even destroy the slide.
    std::function<void()> action = std::exchange(backwards_ ? onBackwards_ : onForward_, {});
    if (action) action();
}

// ---- drag-scrolling areas

ScrollDragArea::ScrollDragArea(DebugGUI& kit, bool dragVertically, bool dragHorizontally)
    : kit_(kit), dragVertically_(dragVertically), dragHorizontally_(dragHorizontally) {}

// Content 500 high in a view of 200 allows offsets from 0 to 300; content that fits allows only 0.
void ScrollDragArea::Clamp() {
    const float maxX = std::max(0.0f, fullViewRect_.width - position_.width);
    const float maxY = std::max(0.0f, fullViewRect_.height - position_.height);
    scroll_.x = std::clamp(scroll_.x, 0.0f, maxX);
    scroll_.y = std::clamp(scroll_.y, 0.0f, maxY);
}

// Limited by the sizes of the last BeginScrollView, so an offset for content that has grown since
// may be cut short.
void ScrollDragArea::SendTo(Vec2 p) {
    scroll_ = p;
    Clamp();
}
void ScrollDragArea::SendToX(float x) {
    scroll_.x = x;
    Clamp();
}
void ScrollDragArea::SendToY(float y) {
    scroll_.y = y;
    Clamp();
}

Rect ScrollDragArea::BeginScrollView(Engine::ImmediateGui& gui, Rect position, Rect fullViewRect) {
    const Style::GlobalSet& g = kit_.style.Global;
    position_ = position;
    fullViewRect_ = fullViewRect;
    // A request for the bottom waits until here because the offset depends on this pass's content
    // height.
    if (sendToBottomRequested_) {
        sendToBottomRequested_ = false;
        scroll_.y = fullViewRect.height - position.height;
    }
    Clamp();
    const bool needV = dragVertically_ && fullViewRect.height > position.height;
    const bool needH = dragHorizontally_ && fullViewRect.width > position.width;
    Rect content{0, 0, fullViewRect.width, fullViewRect.height};
    const float barW = g.vScrollbar.fixedWidth, barH = g.hScrollbar.fixedHeight;
    // Content that cannot scroll sideways must fit beside the bar, with 1 to spare; otherwise it
    // keeps its full width.
    if (needV && !dragHorizontally_) content.width -= barW + 1;
    if (needH && !dragVertically_) content.height -= barH + 1;
    // Leaves out the bar, so a press there does not also start a content drag in EndScrollView.
    viewport_ = {position.x, position.y, position.width - (needV ? barW : 0),
                 position.height - (needH ? barH : 0)};

    if (needV) {
        const float maxY = fullViewRect.height - position.height;
        const Rect track{position.x + position.width - barW, position.y, barW, position.height};
        const float padTop = static_cast<float>(g.vScrollbar.padding.top);
        const float padBottom = static_cast<float>(g.vScrollbar.padding.bottom);
        const Rect bg{track.x - static_cast<float>(g.vScrollbar.overflow.left),
                      track.y - static_cast<float>(g.vScrollbar.overflow.top), track.width,
                      track.height + static_cast<float>(g.vScrollbar.overflow.Vertical())};
        gui.Box(bg, {}, g.vScrollbar);
        const float range = std::max(0.0f, track.height - padTop - padBottom);
        // The thumb's share of the track is the view's share of the content: 200 of 500 on a range
        // of 200 gives 80. It is at least as long as the bar is wide, as far as the range allows.
        const float thumbH = std::max(std::min(barW, range), range * position.height / fullViewRect.height);
        thumbTravel_ = std::max(0.0f, range - thumbH);
        const Rect thumb{track.x, track.y + padTop + (maxY > 0 ? thumbTravel_ * scroll_.y / maxY : 0), barW,
                         thumbH};
        const Engine::GuiEvent& e = gui.CurrentEvent();
        if (gui.enabled() && e.button == 0) {
            if (e.type == GuiEventType::MouseDown && Engine::InsideRect(thumb, e.mousePosition)) {
                thumbDragging_ = true;
                currDragMouseP_ = e.mousePosition;
                gui.UseEvent();
            } else if (thumbDragging_ && e.type == GuiEventType::MouseDrag) {
                // The inverse of the thumb's placement: with travel 120 and maxY 300, moving the
                // pointer by 12 scrolls by 30. A thumb that fills its range has no travel to
                // divide by.
                if (thumbTravel_ > 0)
                    scroll_.y += (e.mousePosition.y - currDragMouseP_.y) * maxY / thumbTravel_;
                // Each drag event is measured from the previous one, so this must move along or
                // earlier movement would be counted again.
                currDragMouseP_ = e.mousePosition;
                Clamp();
                gui.UseEvent();
            } else if (thumbDragging_ && e.type == GuiEventType::MouseUp) {
                thumbDragging_ = false;
                gui.UseEvent();
            }
        }
        gui.Box(thumb, {}, g.vScrollbarThumb);
        const float side = static_cast<float>(static_cast<int>(g.vScrollbarBt.fixedWidth));
        const float inset = static_cast<float>(ScaledInt(10));
        // Needs no Clamp, because both targets, 0 and maxY, are ends of the valid range.
        const auto jump = [&](Rect r, Img icon, float to) {
            if (gui.Button(r, {}, g.vScrollbarBt)) scroll_.y = to;
            gui.DrawTexture({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset},
                            kit_.images[icon], Engine::ScaleMode::ScaleToFit);
        };
        jump({track.x + barW - side, position.y, side, side}, Img::IcoUpFast, 0);
        jump({track.x + barW - side, position.y + position.height - side, side, side}, Img::IcoDownFast,
             maxY);
    }
    // The outer group limits drawing to the viewport and the inner one shifts by the offset, so
    // callers draw in content coordinates from 0, 0. Opened after the bar's input, they already
    // use this pass's new offset.
    gui.BeginGroup(viewport_);
    gui.BeginGroup({-scroll_.x, -scroll_.y, content.width, content.height});
    return content;
}

void ScrollDragArea::EndScrollView(Engine::ImmediateGui& gui) {
    // Both groups are closed before the event is read, so the pointer is compared with `viewport_`
    // in the coordinates that rectangle was given in.
    gui.EndGroup();
    gui.EndGroup();
    const Engine::GuiEvent& e = gui.CurrentEvent();
    if (!dragging_) {
        if (e.type == GuiEventType::MouseDown && e.button == 0 && gui.enabled() &&
            Engine::InsideRect(viewport_, e.mousePosition)) {
            dragging_ = true;
            currDragMouseP_ = e.mousePosition;
        }
        return;
    }
    // Any button's release ends the drag, even while input is disabled, so it cannot stay stuck.
    if (e.type == GuiEventType::MouseUp) {
        dragging_ = false;
    } else if (e.type == GuiEventType::MouseDrag) {
        const Vec2 d{e.mousePosition.x - currDragMouseP_.x, e.mousePosition.y - currDragMouseP_.y};
        currDragMouseP_ = e.mousePosition;
        // Subtracted, so the content follows the pointer; dragging the thumb moves the offset the
        // other way.
        if (dragHorizontally_) scroll_.x -= d.x;
        if (dragVertically_) scroll_.y -= d.y;
        Clamp();
    }
}

} // namespace DebugConsole
