// The physics components templates can name, with their field loaders.
#pragma once

namespace engine {

class ComponentRegistry;

// Rigidbody2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D, EdgeCollider2D,
// MeshCollider, TargetJoint2D, FixedJoint2D, HingeJoint2D, AreaEffector2D, SurfaceEffector2D.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
