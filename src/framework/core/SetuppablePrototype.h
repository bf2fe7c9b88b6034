// A pool of clones of a hidden template object, handed out already set up.
//
//   auto* card = prototype->Instantiate<Card>();   // Card has a public Setup()
//   card->GetComponent...; later: cardsPrototype->ReturnToPool();
//
// The original hides itself in its first frame so the template is never seen; clones are active
// while handed out and inactive while pooled. Destroying the original takes the pooled clones'
// prototype components with it.
#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace BW {

template <class T>
concept HasSetup = requires(T& t) {
    t.Setup();
};

class SetuppablePrototype : public Engine::Component {
  public:
    SetuppablePrototype() = default;
    // A clone starts with an empty pool, no subscribers and no original (Instantiate sets it).
    SetuppablePrototype(const SetuppablePrototype& other) : Engine::Component(other) {}

    bool isOriginalPrototype() const { return !OriginalSetuppablePrototype; }

    // The most recently returned instance, or a new clone under the same parent with this
    // prototype's local values; its T gets Setup() and its object is activated.
    template <class T>
    requires HasSetup<T> T* Instantiate();

    template <class T> T* GetOriginal() {
        SetuppablePrototype* original = isOriginalPrototype() ? this : OriginalSetuppablePrototype.Get();
        return original ? original->gameObject().GetComponent<T>() : nullptr;
    }

    void ReturnToPool();
    void AddToPool(SetuppablePrototype* instance);

    std::size_t PoolCount() const { return _instancePool.size(); }

    Engine::Ref<SetuppablePrototype> OriginalSetuppablePrototype; // null for the original itself
    Engine::Event<> OnReturnToPool;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    SetuppablePrototype* TakeFromPool();
    SetuppablePrototype* MakeClone();

    std::vector<Engine::Ref<SetuppablePrototype>> _instancePool; // in return order; the original's only
};

template <class T>
requires HasSetup<T> T* SetuppablePrototype::Instantiate() {
    SetuppablePrototype* instance = TakeFromPool();
    if (!instance) instance = MakeClone();
    if (!instance) return nullptr;
    T* component = instance->gameObject().template GetComponent<T>();
    if (!component) {
        Engine::Log::Error("SetuppablePrototype.Instantiate: " + instance->gameObject().name() +
                           " has no component of the requested type; add it to the prototype object");
        return nullptr;
    }
    component->Setup();
    instance->gameObject().SetActive(true);
    return component;
}

} // namespace BW
