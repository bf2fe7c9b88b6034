// Object identity and weak handles. Every scene object and component has an id made of a slot
// and a generation; a `Ref<T>` resolves through the slot and reads as absent once the object is
// destroyed, even while its memory waits for the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Engine {

struct ObjectId {
    std::uint32_t index = 0; // 0 is never a live slot
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
  public:
    Object();
    // A copy is a new object with an id of its own (used when cloning a subtree).
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId InstanceId() const { return id_; }
    // False once the object was destroyed (at once, not at the end of the frame).
    bool IsAlive() const;

  private:
    friend void RetireObject(Object&);
    ObjectId id_;
};

// Resolves an id to its object, or null when it is gone.
Object* ResolveObject(ObjectId id);
// Makes every handle to the object read as absent from now on.
void RetireObject(Object& object);
// Number of objects alive, for tests and leak checks.
std::size_t LiveObjectCount();

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->InstanceId() : ObjectId{}) {}
    template <class U> Ref(const Ref<U>& other) : id_(other.Id()) { static_assert(std::is_base_of_v<T, U>); }

    T* Get() const { return static_cast<T*>(ResolveObject(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  private:
    ObjectId id_;
};

} // namespace Engine

template <> struct std::hash<Engine::ObjectId> {
    std::size_t operator()(Engine::ObjectId id) const noexcept {
        return (static_cast<std::size_t>(id.index) << 32) ^ id.generation;
    }
};
