/*
 * Hands out object ids from a table of slots and turns ids back into pointers. Constructing an
 * object takes a slot; retiring or destroying it empties the slot and raises its generation, so
 * older ids stop resolving even after the slot is reused.
 */
#include "engine/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 is the null handle
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;

    ObjectId Add(Object* o) {
        std::uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = o;
        ++live;
        return {index, slots[index].generation};
    }

    // A second call with the same id does nothing, which lets the destructor run after
    // RetireObject without freeing the slot twice.
    void Remove(ObjectId id) {
        if (id.index == 0 || id.index >= slots.size()) return;
        Slot& s = slots[id.index];
        if (s.generation != id.generation || !s.object) return;
        s.object = nullptr;
        // Once slot 5 goes from generation 1 to 2, the id 5, 1 no longer matches whatever the slot
        // holds next.
        ++s.generation;
        freeList.push_back(id.index);
        --live;
    }
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

} // namespace

Object::Object() : id_(TheRegistry().Add(this)) {}
Object::Object(const Object&) : id_(TheRegistry().Add(this)) {}
Object::~Object() {
    TheRegistry().Remove(id_);
}

bool Object::IsAlive() const {
    return ResolveObject(id_) == this;
}

Object* ResolveObject(ObjectId id) {
    Registry& r = TheRegistry();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

void RetireObject(Object& object) {
    TheRegistry().Remove(object.id_);
}

std::size_t LiveObjectCount() {
    return TheRegistry().live;
}

} // namespace Engine
