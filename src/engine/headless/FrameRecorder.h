// A headless "render": the list of what a frame would draw, kept as plain values so tests can
// check that a label exists, what part of it is shown, its colour and where it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/HeadlessBackend.h"
#include "engine/render/DrawList.h"

namespace Engine::Headless {

struct RecordedItem {
    DrawKind kind = DrawKind::Sprite;
    std::string object;    // the object's name
    std::string image;     // sprites and UI images
    std::string text;      // texts: the source string
    std::string shownText; // texts: the rendered characters within the visible limit, tags removed
    Color color = Color::White();
    Bounds worldBounds{}; // world items
    Rect screenRect{};    // UI items
    SortKey sortKey{};
};

class FrameRecorder {
  public:
    // Records what the main camera and the canvases would draw now.
    void Capture();

    const std::vector<RecordedItem>& items() const { return items_; }
    int frame() const { return frame_; }
    float blackAndWhiteWeight() const { return blackAndWhite_; }
    // The first text item whose shown text contains `part`, or null.
    const RecordedItem* FindShownText(std::string_view part) const;
    // The first item drawn for an object of that name, or null.
    const RecordedItem* FindObject(std::string_view name) const;

  private:
    std::vector<RecordedItem> items_;
    std::vector<DrawItem> scratch_;
    int frame_ = 0;
    float blackAndWhite_ = 0;
};

// The headless back end, recording every frame it renders.
class RecordingBackend : public HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    void Render() override {
        HeadlessBackend::Render();
        recorder.Capture();
    }
    FrameRecorder recorder;
};

} // namespace Engine::Headless
