/*
 * Cuts a balloon text into pages that each carry balanced markup. Split lays the text out once,
 * turns the first character of every following page back into a source offset, and hands each
 * stretch to AddPage. The stack of open tags lives across those calls, so the stretches must be
 * added in text order. Page strings are reused from split to split, and the returned span covers
 * only those of the last one.
 */
#include "world/theatre/BalloonPages.h"

#include <algorithm>

#include "engine/render/RichText.h"

namespace SF {
namespace {

// The game's own mark tag, which the typewriter turns into colour markup; not a layout tag.
constexpr int kMarkTag = 100;
constexpr std::string_view kMarkOpen = "<m>", kMarkClose = "</m>";

// Every tag kind without a case of its own, kMarkTag among them, takes the game's own closing
// mark.
std::string_view Closing(int kind) {
    switch (kind) {
    case static_cast<int>(Engine::RichTagKind::Color):
        return "</color>";
    case static_cast<int>(Engine::RichTagKind::Size):
        return "</size>";
    case static_cast<int>(Engine::RichTagKind::Bold):
        return "</b>";
    case static_cast<int>(Engine::RichTagKind::Italic):
        return "</i>";
    case static_cast<int>(Engine::RichTagKind::Mark):
        return "</mark>";
    default:
        return kMarkClose;
    }
}

bool Blank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

// Builds the page for [from, to). With the bold text "one two" cut before "two", the first page
// gets a closing bold tag added, and the second starts with a copy of the opening one and keeps
// the closing tag from the source.
void BalloonPager::AddPage(std::string_view text, std::size_t from, std::size_t to) {
    // The tags open at the page's start, then the scan to its end, which leaves open_ as it is there.
    carried_ = open_;
    for (std::size_t i = from; i < to;) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (const auto tag = Engine::ScanRichTag(text, i)) {
            const int kind = static_cast<int>(tag->kind);
            if (tag->closing) {
                for (auto it = open_.rbegin(); it != open_.rend(); ++it)
                    if (it->kind == kind) {
                        // Turns the reverse iterator into the forward one of the same element.
                        // Only the innermost tag of that kind goes; a closing tag without a
                        // partner removes nothing.
                        open_.erase(std::next(it).base());
                        break;
                    }
            } else {
                open_.push_back({i, tag->length, kind});
            }
            i += std::max<std::size_t>(tag->length, 1);
        } else if (text.substr(i).starts_with(kMarkOpen)) {
            open_.push_back({i, kMarkOpen.size(), kMarkTag});
            i += kMarkOpen.size();
        } else if (text.substr(i).starts_with(kMarkClose)) {
            for (auto it = open_.rbegin(); it != open_.rend(); ++it)
                if (it->kind == kMarkTag) {
                    open_.erase(std::next(it).base());
                    break;
                }
            i += kMarkClose.size();
        } else {
            ++i;
        }
    }
    // Trimmed only after the scan, so the tag offsets still count from the start of the source
    // text.
    while (from < to && Blank(text[from]))
        ++from;
    while (to > from && Blank(text[to - 1]))
        --to;
    if (count_ == pages_.size()) pages_.emplace_back();
    std::string& page = pages_[count_++];
    page.clear();
    for (const OpenTag& t : carried_)
        page.append(text.substr(t.at, t.length));
    page.append(text.substr(from, to - from));
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        page.append(Closing(it->kind));
}

std::span<const std::string> BalloonPager::Split(std::string_view text,
                                                 const Engine::TextLayoutSettings& settings, int linesPerPage,
                                                 const Engine::TextMetrics& metrics) {
    count_ = 0;
    open_.clear();
    carried_.clear();
    // A step of zero would keep the loop below from ever ending.
    const int perPage = std::max(1, linesPerPage);
    layout_.Run(text, settings, metrics);
    const auto& lines = layout_.lines();
    const auto& chars = layout_.characters();
    std::size_t from = 0;
    for (std::size_t k = static_cast<std::size_t>(perPage); k < lines.size();
         k += static_cast<std::size_t>(perPage)) {
        const int first = lines[k].firstCharacter;
        if (first < 0 || first >= static_cast<int>(chars.size())) break;
        const auto cut = static_cast<std::size_t>(chars[static_cast<std::size_t>(first)].sourceIndex);
        // A cut that does not move forward would make an empty page.
        if (cut <= from || cut > text.size()) continue;
        AddPage(text, from, cut);
        from = cut;
    }
    AddPage(text, from, text.size());
    return {pages_.data(), count_};
}

} // namespace SF
