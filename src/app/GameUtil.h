// Scene-graph and direction helpers.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

class GameUtil {
  public:
    // Depth-first, pre-order search of node and its descendants for that exact name.
    static engine::GameObject* SearchHierarchy(engine::GameObject* node, std::string_view name);
    // Sign of dot(cross(fwd, target), up): 1, -1 or 0.
    static float AngleDir(const engine::Vector3& fwd, const engine::Vector3& target,
                          const engine::Vector3& up);
    // Angle from fwd to target in degrees, 0 up to (not including) 360, turning about the up axis.
    static float ContAngle(const engine::Vector3& fwd, const engine::Vector3& target);
    // The point lies between the camera's near and far planes and inside its view.
    static bool InfiniteCameraCanSeePoint(const engine::Camera& camera,
                                          const engine::Vector3& point);
    // Sets the layer of node and all its descendants.
    static void ChangeLayersRecursively(engine::GameObject& node, int layer);
    // The same by layer name; an unknown name changes nothing.
    static void ChangeLayersRecursively(engine::GameObject& node, std::string_view layerName);
};
