/*
 * Turns what the main camera and the UI would draw into plain records that can be searched by
 * shown text or object name. Capture gathers the draw list into a scratch buffer, copies each
 * entry into a record and adds the image or text its draw kind calls for. The two Find methods
 * scan the records of the latest Capture, so they find nothing before the first one, and a pointer
 * they return holds only until the next.
 */
#include "engine/headless/FrameRecorder.h"

#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace Engine::Headless {
namespace {

// Writes one code point as one to four bytes, with six bits in each byte after the first. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void FillText(RecordedItem& item, const Text& text) {
    item.text = text.text();
    const auto& chars = text.textInfo().characters();
    // The limit is tested against each character's own index, so a limit of 3 keeps those with
    // index 0 to 2.
    for (const auto& c : chars)
        if (c.index < text.maxVisibleCharacters()) AppendUtf8(item.shownText, c.character);
}

} // namespace

void FrameRecorder::Capture() {
    frame_ = Time::frameCount();
    blackAndWhite_ = BlackAndWhiteEffect::CurrentWeight();
    CollectDrawList(Camera::main(), scratch_);
    items_.clear();
    for (const DrawItem& d : scratch_) {
        RecordedItem item;
        item.kind = d.kind;
        item.object = d.component->gameObject().name();
        item.color = d.color;
        item.worldBounds = d.worldBounds;
        item.screenRect = d.screenRect;
        item.sortKey = d.sortKey;
        // The kind alone decides the cast, so it must agree with the component's real type. Meshes
        // carry neither image nor text.
        switch (d.kind) {
        case DrawKind::Sprite:
            item.image = static_cast<SpriteRenderer*>(d.component)->sprite;
            break;
        case DrawKind::UIImage:
            item.image = static_cast<UIImage*>(d.component)->sprite;
            break;
        case DrawKind::WorldText:
            FillText(item, *static_cast<WorldText*>(d.component));
            break;
        case DrawKind::UIText:
            FillText(item, *static_cast<UIText*>(d.component));
            break;
        case DrawKind::Mesh:
            break;
        }
        items_.push_back(std::move(item));
    }
}

// An empty `part` matches the first text item, even one that shows nothing.
const RecordedItem* FrameRecorder::FindShownText(std::string_view part) const {
    for (const auto& i : items_)
        if ((i.kind == DrawKind::WorldText || i.kind == DrawKind::UIText) &&
            i.shownText.find(part) != std::string::npos)
            return &i;
    return nullptr;
}

const RecordedItem* FrameRecorder::FindObject(std::string_view name) const {
    for (const auto& i : items_)
        if (i.object == name) return &i;
    return nullptr;
}

} // namespace Engine::Headless
