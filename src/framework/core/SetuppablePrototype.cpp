/*
 * Recycles clones of a template object through a pool held by the original. MakeClone links a
 * clone to its original, ReturnToPool follows that link to AddToPool, and TakeFromPool hands out
 * the latest return first.
 */
#include "framework/core/SetuppablePrototype.h"

namespace BW {

void SetuppablePrototype::Start() {
    if (isOriginalPrototype()) gameObject().SetActive(false);
}

void SetuppablePrototype::OnDestroy() {
    if (!isOriginalPrototype()) return;
    // Clones still handed out are not in the pool, so this loop leaves them alone.
    for (auto& pooled : _instancePool)
        if (pooled) Engine::GameObject::Destroy(pooled.Get());
    _instancePool.clear();
}

SetuppablePrototype* SetuppablePrototype::TakeFromPool() {
    while (!_instancePool.empty()) {
        Engine::Ref<SetuppablePrototype> last = _instancePool.back();
        _instancePool.pop_back();
        if (last) return last.Get(); // an instance destroyed while pooled is simply dropped
    }
    return nullptr;
}

SetuppablePrototype* SetuppablePrototype::MakeClone() {
    Engine::GameObject& source = gameObject();
    // Instantiate keeps the local values and the rectangle layout of the source.
    Engine::GameObject* copy = Engine::GameObject::Instantiate(source, source.Parent());
    auto* prototype = copy->GetComponent<SetuppablePrototype>();
    if (!prototype) return nullptr;
    // The copy constructor leaves this link empty; without it the clone would count as an
    // original, so ReturnToPool would destroy it instead of pooling it.
    prototype->OriginalSetuppablePrototype = this;
    return prototype;
}

void SetuppablePrototype::AddToPool(SetuppablePrototype* instance) {
    if (!instance) return;
    if (!isOriginalPrototype())
        Engine::Log::Error("Adding " + instance->gameObject().name() + " to prototype pool of " +
                           gameObject().name() + " but this appears to be an instance itself?");
    instance->gameObject().SetActive(false);
    _instancePool.emplace_back(instance);
    // Raised last, so subscribers find the instance already deactivated and in the pool.
    if (instance->OnReturnToPool.Count() > 0) instance->OnReturnToPool.Raise();
}

void SetuppablePrototype::ReturnToPool() {
    if (SetuppablePrototype* original = OriginalSetuppablePrototype.Get()) {
        original->AddToPool(this);
        return;
    }
    Engine::Log::Error(
        "Can't return to pool because the original prototype doesn't exist. Is this prototype the original?");
    Engine::GameObject::Destroy(&gameObject());
}

} // namespace BW
