// The one instance of a house-scene component: the first awake one takes the slot; a later one
// logs "<Name> DUPLICATED!" and destroys its object.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace SF {

// True when `self` is the instance; false for a duplicate (already being destroyed).
template <class T> bool ClaimSceneSingleton(Engine::Ref<T>& slot, T* self, const std::string& name) {
    if (slot && slot.Get() != self) {
        Engine::Log::Info(name + " DUPLICATED!");
        Engine::GameObject::Destroy(&self->gameObject());
        return false;
    }
    slot = self;
    return true;
}

} // namespace SF
