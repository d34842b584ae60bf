// Error lines of the physics layer, naming the object (by its path) they concern.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

std::string ObjectPath(const GameObject& object);
// "# Root/Child : message"
void PhysicsError(const GameObject& object, std::string_view message);
// Logs and returns false unless the value is finite (and at least min).
bool CheckValue(const Component& owner, std::string_view what, float value, float min = -INFINITY);
bool CheckValue(const Component& owner, std::string_view what, Vector2 value);

}  // namespace engine
