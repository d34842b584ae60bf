/*
 * Builds the physics layer's error lines and checks numbers before they are stored. Setters return
 * when CheckValue is false, so a bad value is logged once per call and the old one stays.
 */
#include "engine/physics/PhysicsLog.h"

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

std::string ObjectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // Collected from the object up to its root, then joined in reverse, giving Root/Child/Arm.
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

void PhysicsError(const GameObject& object, std::string_view message) {
    Log::Error("# {} : {}", ObjectPath(object), message);
}

bool CheckValue(const Component& owner, std::string_view what, float value, float min) {
    // NaN and both infinities fail here, whatever the minimum is.
    if (std::isfinite(value) && value >= min) return true;
    // The default minimum is minus infinity, which means no lower bound, so the message leaves it
    // out. A frequency of -1 with minimum 0 is reported as not a number of at least 0.
    if (std::isfinite(min)) {
        PhysicsError(owner.gameObject(),
                     fmt::format("{} {} is not a number of at least {}", what, value, min));
    } else {
        PhysicsError(owner.gameObject(), fmt::format("{} {} is not a finite number", what, value));
    }
    return false;
}

bool CheckValue(const Component& owner, std::string_view what, Vector2 value) {
    if (std::isfinite(value.x) && std::isfinite(value.y)) return true;
    PhysicsError(owner.gameObject(),
                 fmt::format("{} ({}, {}) is not a finite point", what, value.x, value.y));
    return false;
}

}  // namespace engine
