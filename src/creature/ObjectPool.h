// Copies of one template kept for reuse: a copy is free while it is inactive and in use
// while active. Once the pool holds as many copies as are ever on screen together, taking
// one creates nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class ObjectPool {
  public:
    ObjectPool() = default;
    ObjectPool(const std::string& baseObj, int nCount, engine::GameObject* parent);
    ObjectPool(const std::string& baseObj, int nCount);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) = default;
    ObjectPool& operator=(ObjectPool&&) = default;

    // Makes nCount inactive copies under parent. A missing template is an error, and the
    // pool stays empty and hands out nothing.
    void Init(const std::string& baseObj, int nCount, engine::GameObject* parent);
    // The first free copy, else a new one: the pool grows on demand and never shrinks.
    // Activated; nullptr only when the pool has no template.
    engine::GameObject* GetNextObject();
    // Back to its pool: deactivated.
    static void freeObject(engine::GameObject* obj);
    void ClearAllInstance();
    // Every copy made, in creation order; a copy destroyed by other code reads empty.
    const std::vector<engine::Ref<engine::GameObject>>& GetItemEnumerator() const {
        return _objectList;
    }
    std::size_t Count() const { return _objectList.size(); }

  private:
    engine::GameObject* MakeCopy();

    std::string _prefab;
    std::vector<engine::Ref<engine::GameObject>> _objectList;
    engine::Ref<engine::GameObject> _parent;
};
