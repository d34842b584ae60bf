/*
 * Walks object trees and works out directions and visibility without keeping any state. The tree
 * walks call themselves for each child, so their depth is that of the hierarchy. ContAngle takes
 * its turning side from AngleDir.
 */
#include "app/GameUtil.h"

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"

engine::GameObject* GameUtil::SearchHierarchy(engine::GameObject* node, std::string_view name) {
    if (node == nullptr) return nullptr;
    if (node->Name() == name) return node;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        // With duplicate names, a match deep under the first child wins over the second child
        // itself.
        if (engine::GameObject* found = SearchHierarchy(node->Child(i), name)) return found;
    }
    return nullptr;
}

float GameUtil::AngleDir(const engine::Vector3& fwd, const engine::Vector3& target,
                         const engine::Vector3& up) {
    const float dir = engine::Vector3::Dot(engine::Vector3::Cross(fwd, target), up);
    if (dir > 0.0f) return 1.0f;
    if (dir < 0.0f) return -1.0f;
    return 0.0f;
}

float GameUtil::ContAngle(const engine::Vector3& fwd, const engine::Vector3& target) {
    float angle = engine::Vector3::Angle(fwd, target);
    // The plain angle has no side, so a target 90 degrees off on the negative side becomes 270.
    // Exactly opposite directions give a side of 0 and stay at 180.
    if (AngleDir(fwd, target, engine::Vector3::Up()) == -1.0f) {
        angle = 360.0f - angle;
        if (angle > 359.9999f) angle -= 360.0f;
    }
    return angle;
}

bool GameUtil::InfiniteCameraCanSeePoint(const engine::Camera& camera,
                                         const engine::Vector3& point) {
    const engine::Vector3 v = camera.WorldToViewportPoint(point);
    // The upper edges are excluded: x = 0 is inside the view, x = 1 is not.
    return v.z > camera.NearClipPlane() && v.z < camera.FarClipPlane() && v.x >= 0.0f &&
           v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f;
}

void GameUtil::ChangeLayersRecursively(engine::GameObject& node, int layer) {
    node.Layer(layer);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        ChangeLayersRecursively(*node.Child(i), layer);
    }
}

void GameUtil::ChangeLayersRecursively(engine::GameObject& node, std::string_view layerName) {
    // The name is resolved once, before the walk.
    const int layer = engine::Layers::NameToLayer(layerName);
    if (layer >= 0) ChangeLayersRecursively(node, layer);
}
