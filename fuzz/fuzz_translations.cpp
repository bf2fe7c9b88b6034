// libFuzzer target: translation files through their readers. The first byte picks the format and
// whether the rest is raw file bytes (decoded first) or text; the texts found are installed on a
// small dialogue and read back, so a reader that slices out of range or hands out a bad position
// shows up here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/ProjectReader.h"
#include "engine/Log.h"

namespace {

std::unique_ptr<KX::Loquent::Dialogue> SmallDialogue() {
    using namespace KX::Loquent;
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    const std::string json =
        R"({"guid":"d1","title":"Small","entryNode":{"type":1,"guid":"e","nodeConnectionsGuids":["n1"]},
      "nodes":[{"type":3,"guid":"n1","texts":["One","Two","Three"]},{"type":2,"guid":"n2","texts":["Alpha"],"locMode":0},
               {"type":2,"guid":"n3","texts":[]},{"type":2,"guid":"n1","texts":["Shadowed"]}]})";
    ProjectFiles::FileBuffer buffer;
    buffer.Assign(json);
    DialogueDraft draft;
    ProjectReader::Problems problems;
    ProjectReader::ReadDialogue(buffer, "small", draft, problems);
    auto d = std::make_unique<Dialogue>();
    d->CopyValuesFromDraft(std::move(draft));
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace KX::Loquent;
    static std::unique_ptr<Dialogue> dialogue = SmallDialogue();
    if (size == 0) return 0;
    const auto format = (data[0] & 1) ? LocalizationFormat::CSV : LocalizationFormat::PO;
    std::string text;
    if (data[0] & 2)
        text = LocalizationManager::DecodeLocaleFile(Engine::Files::ByteView(data + 1, size - 1), format);
    else
        text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    LocaleTexts found;
    LocalizationManager::Read(format, *dialogue, text, found);
    for (const auto& e : found.entries()) {
        if (e.node >= dialogue->nodes().size() || e.text >= dialogue->nodes()[e.node].texts().size())
            __builtin_trap();
        (void)found.View(e);
    }
    dialogue->SetTranslatedTexts(found);
    std::size_t total = 0;
    for (const DialogueNode& n : dialogue->nodes())
        for (std::string_view t : n.texts())
            total += t.size();
    dialogue->SetTranslatedTexts({});
    return total == static_cast<std::size_t>(-1);
}
