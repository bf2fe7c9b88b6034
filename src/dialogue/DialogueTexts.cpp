/*
 * Switches a dialogue's texts between the file's own table and installed translations, all
 * addressed by the same index. UseFileTable comes first, since Install copies that table and
 * overwrites only the translated entries, so a text without a translation shows the file's
 * wording. Use then selects an installed language and leaves the current one in place when it
 * finds none.
 */
#include "dialogue/DialogueTexts.h"

#include <algorithm>
#include <cstring>

#include "dialogue/Dialogue.h"
#include "dialogue/LocalizationManager.h"

namespace KX::Loquent {

void DialogueTextShelf::UseFileTable(std::span<const std::string_view> fileViews) {
    file_ = fileViews;
    translations_.clear();
    current_ = file_;
}

void DialogueTextShelf::Install(std::string language, const LocaleTexts& texts,
                                std::span<const DialogueNode> nodes) {
    if (texts.empty()) {
        UseFileTexts();
        return;
    }
    auto block = std::make_unique<Block>();
    block->language = std::move(language);
    block->views.assign(file_.begin(), file_.end());
    block->strings = std::make_unique<char[]>(texts.bytes() ? texts.bytes() : 1);
    std::size_t used = 0;
    for (const LocaleTexts::Entry& e : texts.entries()) {
        // Entries for nodes or texts this dialogue doesn't have are skipped.
        if (e.node >= nodes.size()) continue;
        const DialogueNode& node = nodes[e.node];
        if (e.text >= node.textsCount) continue;
        const std::string_view value = texts.View(e);
        if (!value.empty()) std::memcpy(block->strings.get() + used, value.data(), value.size());
        block->views[node.textsFirst + e.text] = std::string_view(block->strings.get() + used, value.size());
        used += value.size();
    }
    block->stringBytes = used;
    std::erase_if(translations_, [&](const auto& b) { return b->language == block->language; });
    // Set before the move empties block. The Block stays where it is on the heap, so the views
    // remain valid when the list grows.
    current_ = block->views;
    translations_.push_back(std::move(block));
}

bool DialogueTextShelf::Use(std::string_view language) {
    for (const auto& block : translations_)
        if (block->language == language) {
            current_ = block->views;
            return true;
        }
    return false;
}

std::size_t DialogueTextShelf::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& b : translations_)
        bytes += sizeof(Block) + b->stringBytes + b->views.capacity() * sizeof(std::string_view);
    return bytes;
}

} // namespace KX::Loquent
