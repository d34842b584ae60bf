/*
 * Enters the 2D physics components and the mesh collider marker in the registry under the names
 * templates use. The typed registrations name just the class, while the mesh collider comes with
 * its own function that adds the component.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/physics/TargetJoint2D.h"

namespace engine {

// The strings are the names looked up from templates, so changing one breaks the templates that
// use it.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>("Rigidbody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<EdgeCollider2D>("EdgeCollider2D");
    registry.Register<TargetJoint2D>("TargetJoint2D");
    registry.Register<FixedJoint2D>("FixedJoint2D");
    registry.Register<HingeJoint2D>("HingeJoint2D");
    registry.Register<AreaEffector2D>("AreaEffector2D");
    registry.Register<SurfaceEffector2D>("SurfaceEffector2D");
    // The mesh comes from the object's mesh filter at run time; the template only marks it.
    registry.Register("MeshCollider", [](GameObject& object, FieldReader&) -> Component* {
        // The field reader is left unread, so a fresh collider holds a null mesh until SharedMesh
        // is called.
        return object.AddComponent<MeshCollider>();
    });
}

}  // namespace engine
