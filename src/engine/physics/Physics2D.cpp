/*
 * Passes static calls on to the current engine's physics world. Each call looks the world up anew,
 * so nothing is kept between engines. With no engine running an error is logged, setters do
 * nothing and getters return a neutral value: no hit, zero gravity or false.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Callers must test for null. The check comes before Get, which goes straight to the current
// engine.
PhysicsWorld* World() {
    if (!Engine::HasCurrent()) {
        Log::Error("# physics used with no engine running");
        return nullptr;
    }
    return &PhysicsWorld::Get();
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    PhysicsWorld* world = World();
    return world != nullptr ? world->Raycast(origin, direction, distance, layerMask)
                            : RaycastHit2D{};
}

Vector2 Physics2D::Gravity() {
    PhysicsWorld* world = World();
    return world != nullptr ? world->Gravity() : Vector2{};
}

void Physics2D::Gravity(Vector2 gravity) {
    if (PhysicsWorld* world = World()) world->Gravity(gravity);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = World()) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = World();
    // With no world a layer pair counts as not ignored, the same answer the world gives for a
    // layer outside 0 to 31.
    return world != nullptr && world->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics2D::QueriesHitTriggers() {
    PhysicsWorld* world = World();
    return world != nullptr && world->QueriesHitTriggers();
}

void Physics2D::QueriesHitTriggers(bool hit) {
    if (PhysicsWorld* world = World()) world->QueriesHitTriggers(hit);
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* world = World()) world->SyncTransforms();
}

}  // namespace engine
