// A loaded dialogue's node texts, kept apart from its graph. The graph (nodes, outputs, look-ups)
// never changes once loaded; the texts come in blocks, one per language loaded, each built once
// and never changed, and a language switch only picks another block. So whoever holds a dialogue
// sees the same graph throughout, and a view into a block stays good as long as the dialogue
// lives.
//
// The shelf belongs to its dialogue; the loader keeps a weak handle to it to switch its language
// (a loaded dialogue is handed out read-only, and the shelf is the one part that switches).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KX::Loquent {

class DialogueNode;
class LocaleTexts;

class DialogueTextShelf {
  public:
    // The dialogue file's own texts: its whole text table (the node texts sit where the nodes say),
    // viewed, not copied; the table and its strings belong to the dialogue, which outlives the shelf.
    // Any translation built before is dropped: it was made for other texts.
    void UseFileTable(std::span<const std::string_view> fileViews);

    // The text table in use.
    std::span<const std::string_view> Current() const { return current_; }
    bool UsesFileTexts() const { return current_.data() == file_.data(); }
    // Builds the block of a translation for `language` and uses it: every node text is the
    // file's, but those `texts` give (positions outside the nodes are ignored). An empty set uses
    // the file's texts. A block of that language already on the shelf is replaced; the loader
    // only does so for a dialogue no one holds yet.
    void Install(std::string language, const LocaleTexts& texts, std::span<const DialogueNode> nodes);
    // Uses the block of `language` built before; false when there is none.
    bool Use(std::string_view language);
    void UseFileTexts() { current_ = file_; }

    // Heap bytes of the translations' blocks.
    std::size_t MemoryBytes() const;

  private:
    // One language's texts: a view per entry of the dialogue's text table, with the translated
    // strings.
    struct Block {
        std::string language;
        std::unique_ptr<char[]> strings;
        std::size_t stringBytes = 0;
        std::vector<std::string_view> views;
    };

    std::span<const std::string_view> file_;
    std::vector<std::unique_ptr<const Block>> translations_;
    std::span<const std::string_view> current_;
};

} // namespace KX::Loquent
