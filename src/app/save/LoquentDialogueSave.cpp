/*
 * Adapts the dialogue engine's static save manager to the interface PersistenceManager saves and
 * restores through, turning its results into exceptions or status flags.
 */
#include "app/save/LoquentDialogueSave.h"

#include <memory>
#include <stdexcept>

#include "app/root/AppLifetime.h"

#include "dialogue/save/LoquentSaveManager.h"

namespace SF {

namespace {

class LoquentDialogueSave final : public DialogueSaveSource {
  public:
    Engine::Files::Bytes SaveBytes() override {
        // The game passes no dialogue position and always keeps the per-dialogue data.
        auto bytes = KX::Loquent::LoquentSaveManager::SaveToBytes({}, {}, true);
        // SaveTwoFiles calls this before opening its batch, so a throw here leaves both files
        // unwritten.
        if (!bytes)
            throw std::runtime_error("the dialogue engine has no project open, so there is nothing to save");
        return std::move(*bytes);
    }
    Restored RestoreFromBytes(Engine::Files::ByteView bytes) override {
        const KX::Loquent::LoquentLoadResult r = KX::Loquent::LoquentSaveManager::LoadFromBytes(bytes, true);
        // The malformed flag decides the pair's fate in RestoreState: true sets both files aside,
        // false leaves them in place.
        return {r.ok(), r.status == KX::Loquent::LoquentLoadStatus::Malformed, r.error};
    }
};

} // namespace

bool UseLoquentSaveFile() {
    // Must run before the first save or restore; both refuse while no source is registered.
    TheApp().Services.DialogueSave = std::make_shared<LoquentDialogueSave>();
    return true;
}

} // namespace SF
