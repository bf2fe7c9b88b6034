#include "dialogue/DialogueTexts.h"

#include <algorithm>
#include <cstring>

#include "dialogue/Dialogue.h"
#include "dialogue/LocalizationManager.h"

namespace KX::Loquent {

DialogueTextShelf::DialogueTextShelf(std::vector<std::string_view> fileViews) {
    auto file = std::make_unique<Block>();
    file->views = std::move(fileViews);
    file_ = std::move(file);
    current_ = file_.get();
}

void DialogueTextShelf::Install(std::string language, const LocaleTexts& texts, std::span<const DialogueNode> nodes) {
    if (texts.empty()) {
        UseFileTexts();
        return;
    }
    auto block = std::make_unique<Block>();
    block->language = std::move(language);
    block->views = file_->views;
    block->strings = std::make_unique<char[]>(texts.bytes() ? texts.bytes() : 1);
    std::size_t used = 0;
    for (const LocaleTexts::Entry& e : texts.entries()) {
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
    current_ = block.get();
    translations_.push_back(std::move(block));
}

bool DialogueTextShelf::Use(std::string_view language) {
    for (const auto& block : translations_)
        if (block->language == language) {
            current_ = block.get();
            return true;
        }
    return false;
}

std::size_t DialogueTextShelf::MemoryBytes() const {
    std::size_t bytes = sizeof(*this) + sizeof(Block) + file_->views.capacity() * sizeof(std::string_view);
    for (const auto& b : translations_)
        bytes += sizeof(Block) + b->stringBytes + b->views.capacity() * sizeof(std::string_view);
    return bytes;
}

} // namespace KX::Loquent
