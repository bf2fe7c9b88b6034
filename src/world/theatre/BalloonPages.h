// Splitting a line into the pages of a balloon: the line is laid out once at the balloon's text
// width with the metrics in use (the headless fixed metrics, or the window's real font), and cut
// after every `linesPerPage` lines, at the line breaks the layout chose. Markup stays balanced on
// every page: a <color>, <size>, <b>, <i>, <mark> or <m> still open at a cut is closed at the end
// of its page and opened again at the start of the next one, so each page types on its own.
//
// One layout per split, into a buffer the caller may keep (BalloonPager), so a balloon that refits
// while it types allocates nothing once it has seen its longest line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextLayout.h"

namespace SF {

class BalloonPager {
  public:
    // The pages of `text` (at least one; an empty text gives one empty page). Leading and trailing
    // white space of each page is dropped. `linesPerPage` below 1 counts as 1.
    // The pages stay valid until the next split.
    std::span<const std::string> Split(std::string_view text, const Engine::TextLayoutSettings& settings,
                                       int linesPerPage,
                                       const Engine::TextMetrics& metrics = Engine::CurrentTextMetrics());

    // The layout of the last split (its line count, for the callers that fit a body to it).
    const Engine::TextLayout& Layout() const { return layout_; }

  private:
    struct OpenTag {
        std::size_t at = 0, length = 0; // the opening tag in the source
        int kind = 0;
    };
    void AddPage(std::string_view text, std::size_t from, std::size_t to);

    Engine::TextLayout layout_;
    std::vector<std::string> pages_; // never shrinks: the first count_ are the last split's
    std::size_t count_ = 0;
    std::vector<OpenTag> open_;    // tags open where the scan stands
    std::vector<OpenTag> carried_; // tags open at the start of the page being built
};

} // namespace SF
