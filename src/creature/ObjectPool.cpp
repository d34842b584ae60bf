/*
 * Hands out copies of one template and takes them back by switching them off, so the active flag
 * alone says whether a copy is free. Init must succeed before anything can be taken, and the list
 * grows through MakeCopy when no copy is free.
 */
#include "creature/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

ObjectPool::ObjectPool(const std::string& baseObj, int nCount, engine::GameObject* parent) {
    Init(baseObj, nCount, parent);
}

ObjectPool::ObjectPool(const std::string& baseObj, int nCount) {
    Init(baseObj, nCount, nullptr);
}

void ObjectPool::Init(const std::string& baseObj, int nCount, engine::GameObject* parent) {
    // Starting again only forgets the earlier copies; it does not destroy them.
    _prefab.clear();
    _objectList.clear();
    _parent = parent;
    if (baseObj.empty() || !engine::Engine::Current().Templates().Has(baseObj)) {
        engine::Log::Error("Cannot instantiate null object!");
        return;
    }
    _prefab = baseObj;
    for (int i = 0; i < nCount; ++i) {
        if (engine::GameObject* copy = MakeCopy()) copy->SetActive(false);
    }
}

engine::GameObject* ObjectPool::MakeCopy() {
    engine::GameObject* copy = engine::Instantiate(_prefab, _parent.Get());
    if (copy != nullptr) _objectList.emplace_back(copy);
    return copy;
}

engine::GameObject* ObjectPool::GetNextObject() {
    if (_prefab.empty()) return nullptr;
    // Copies destroyed by other code (a stage clear, say) are forgotten.
    std::erase_if(_objectList, [](const engine::Ref<engine::GameObject>& copy) {
        // Must run before the search below, which dereferences the entries without a test.
        return !copy || copy->DestroyPending();
    });
    for (const auto& copy : _objectList) {
        if (!copy->ActiveSelf()) {
            copy->SetActive(true);
            return copy.Get();
        }
    }
    return MakeCopy();
}

void ObjectPool::freeObject(engine::GameObject* obj) {
    if (obj != nullptr) obj->SetActive(false);
}

void ObjectPool::ClearAllInstance() {
    // freeObject ignores the null that a destroyed copy yields.
    for (const auto& copy : _objectList) freeObject(copy.Get());
}
