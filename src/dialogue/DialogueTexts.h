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
    // One language's texts: a view per entry of the dialogue's text table (the node texts sit
    // where the nodes say; the other entries are the file's), with the translated strings.
    struct Block {
        std::string language; // "" for the dialogue file's own texts
        std::unique_ptr<char[]> strings;
        std::size_t stringBytes = 0;
        std::vector<std::string_view> views;
    };

    // `fileViews` are the dialogue file's own texts, as the dialogue's text table holds them; their
    // strings belong to the dialogue, which outlives its shelf.
    explicit DialogueTextShelf(std::vector<std::string_view> fileViews);

    // The block in use.
    const Block& Current() const { return *current_; }
    bool UsesFileTexts() const { return current_ == file_.get(); }
    // Builds the block of a translation for `language` and uses it: every node text is the
    // file's, but those `texts` give (positions outside the nodes are ignored). An empty set uses
    // the file's texts. A block of that language already on the shelf is replaced; the loader
    // only does so for a dialogue no one holds yet.
    void Install(std::string language, const LocaleTexts& texts, std::span<const DialogueNode> nodes);
    // Uses the block of `language` built before; false when there is none.
    bool Use(std::string_view language);
    void UseFileTexts() { current_ = file_.get(); }

    // Heap bytes of every block.
    std::size_t MemoryBytes() const;

private:
    std::unique_ptr<const Block> file_;
    std::vector<std::unique_ptr<const Block>> translations_;
    const Block* current_ = nullptr;
};

} // namespace KX::Loquent
