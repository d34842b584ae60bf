/*
 * Puts new objects under a parent the caller passes, usually what Find returns, and takes them
 * away again. Remove first gathers riders among the object's descendants and detaches them, since
 * destroying a parent takes its children along.
 */
#include "stage/StageClones.h"

#include <vector>

#include "engine/core/Engine.h"

namespace {

bool HoldsPlayer(const engine::GameObject& object) {
    if (object.CompareTag("Player")) return true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (HoldsPlayer(*object.Child(i))) return true;
    }
    return false;
}

void CollectRiders(engine::GameObject& object, std::vector<engine::GameObject*>& riders) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        engine::GameObject* child = object.Child(i);
        if (HoldsPlayer(*child)) {
            // The child is taken whole and not searched further, so a creature made of several
            // "Player" parts moves once, in one piece.
            riders.push_back(child);
        } else {
            CollectRiders(*child, riders);
        }
    }
}

}  // namespace

engine::GameObject* StageClones::Find() {
    return engine::Find("Clones");
}

engine::GameObject* StageClones::Create(const std::string& name, engine::GameObject* clones,
                                        engine::Vector3 position, float rotation) {
    engine::GameObject* object = engine::Instantiate(name, clones);
    if (object == nullptr) return nullptr;
    object->transform().Position(position);
    object->transform().Rotation(rotation);
    return object;
}

void StageClones::Remove(engine::GameObject& object) {
    // A second call in the same frame does nothing.
    if (object.DestroyPending()) return;
    std::vector<engine::GameObject*> riders;
    CollectRiders(object, riders);
    for (engine::GameObject* rider : riders) rider->SetParent(nullptr, true);
    engine::Destroy(&object);
}
