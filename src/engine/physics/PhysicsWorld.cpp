/*
 * Runs the Box2D world behind the physics components. Components only register themselves; Flush
 * later builds what is new or marked dirty, in the order bodies, colliders, masses, joints. Step
 * first takes over transforms the game has moved, then applies effectors, joint updates and
 * requested moves, steps Box2D, writes the results back to the transforms and last delivers
 * contacts. Each component's remembered pose is what tells a move by the game from one written
 * here, so it is captured after every placement. Ray casts synchronise first as well, so they see
 * objects where their transforms are.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Box2DTypes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLog.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A rigid placement (no scale) as a matrix.
Affine2 Placement(Vector2 position, float degrees) {
    // The first two pairs are the turned x and y axes: at 90 degrees they are (0, 1) and (-1, 0).
    const float r = degrees * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, position.x, position.y};
}

// Puts objects at world places and rotations, keeping their depth. Bodies come parent
// first; among bodies of one depth a parent's placement cannot change, so it is worked out
// once for all its children (a ragdoll's parts share one).
class Placer {
  public:
    // Box2D works in world space while transforms store local values, so a child's result is
    // carried through its parent's inverse. Callers must already have placed the parent, or the
    // child is set against its old place.
    void Place(GameObject& object, int depth, const b2Vec2& position, float radians) {
        Transform& t = object.transform();
        const float z = t.LocalPosition().z;
        const float degrees = radians * math::kRad2Deg;
        const GameObject* parent = object.Parent();
        if (parent == nullptr) {
            t.LocalPosition({position.x, position.y, z});
            t.LocalRotation(degrees);
            return;
        }
        // The stored inverse stays good only while the parent stands still, which holds within one
        // depth level when bodies come sorted by depth.
        if (parent != m_pParent || depth != m_nDepth) {
            m_pParent = parent;
            m_nDepth = depth;
            m_toParent = parent->transform().LocalToWorld().Inverse();
            m_fParentRotation = parent->transform().Rotation();
        }
        const Vector2 local = m_toParent.Apply(FromB2(position));
        t.LocalPosition({local.x, local.y, z});
        // A body at 50 degrees under a parent at 30 gets a local rotation of 20.
        t.LocalRotation(degrees - m_fParentRotation);
    }

  private:
    const GameObject* m_pParent = nullptr;
    int m_nDepth = -1;
    Affine2 m_toParent;
    float m_fParentRotation = 0.0f;
};

// A root object has depth 0, its children 1.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.Parent(); o != nullptr; o = o->Parent()) ++depth;
    return depth;
}

// Drops points of a polyline closer than the engine's tolerance to the one before.
std::vector<b2Vec2> CleanChain(const std::vector<Vector2>& points) {
    std::vector<b2Vec2> out;
    for (const Vector2 p : points) {
        const b2Vec2 v = ToB2(p);
        // Measured from the last point kept, not the last one read, so a run of tiny steps still
        // advances. With a tolerance of 0.005, points at 0, 0.004 and 0.008 leave 0 and 0.008.
        if (!out.empty() && b2DistanceSquared(out.back(), v) <= b2_linearSlop * b2_linearSlop) {
            continue;
        }
        out.push_back(v);
    }
    return out;
}

// Collects the closest fixture that passes the layer mask and the trigger setting. Box2D reports
// fixtures in no particular order, so the return value does the narrowing.
class NearestHit final : public b2RayCastCallback {
  public:
    NearestHit(int mask, bool triggers) : m_nMask(mask), m_bTriggers(triggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        // Returning -1 tells Box2D to ignore this fixture and go on with the ray at its present
        // length.
        if (collider == nullptr || (fixture->IsSensor() && !m_bTriggers)) return -1.0f;
        if (!LayerMask::Contains(m_nMask, collider->Layer())) return -1.0f;
        hit.collider = collider;
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        // Cuts the ray off at this hit, so anything reported later is nearer and may overwrite it.
        return fraction;
    }

    RaycastHit2D hit;

  private:
    int m_nMask;
    bool m_bTriggers;
};

}  // namespace

// The physics engine's hooks: contacts go to the tracker, pairs are filtered by the layer
// matrix, and joints it removes with their bodies are forgotten.
class PhysicsWorld::Callbacks final : public b2ContactListener,
                                      public b2ContactFilter,
                                      public b2DestructionListener {
  public:
    explicit Callbacks(PhysicsWorld& world) : m_world(world) {}

    // Box2D calls these in the middle of a step, when its world is locked, and also when a
    // touching fixture is destroyed. Step calls the tracker's Deliver after the world is unlocked
    // again.
    void BeginContact(b2Contact* contact) override { m_world.m_contacts.Begin(*contact); }
    void EndContact(b2Contact* contact) override { m_world.m_contacts.End(*contact); }

    // Replaces Box2D's own category and mask filter. Looking up one direction is enough because
    // IgnoreLayerCollision writes both halves of the matrix.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (ca == nullptr || cb == nullptr) return true;
        // Keeps the index and the shift below within 0 to 31.
        const unsigned la = static_cast<unsigned>(ca->Layer()) & 31u;
        const unsigned lb = static_cast<unsigned>(cb->Layer()) & 31u;
        return ((m_world.m_collisionMasks[la] >> lb) & 1u) != 0;
    }

    // Box2D calls this for joints that die along with one of their bodies, not for DestroyJoint.
    // The joint is marked dirty so that a later Flush can build it again once the body is back.
    void SayGoodbye(b2Joint* joint) override {
        auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
        if (owner != nullptr && owner->m_pJoint == joint) {
            owner->m_pJoint = nullptr;
            owner->m_bDirty = true;
        }
    }
    // Called for fixtures that go down with their body; dropping the pointer keeps the collider
    // from destroying it a second time.
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* owner = ColliderOf(fixture)) std::erase(owner->m_fixtures, fixture);
    }

  private:
    PhysicsWorld& m_world;
};

// Hooks are set before any fixture exists, so no contact or pair escapes them. Gravity starts at
// 9.81 downwards.
PhysicsWorld::PhysicsWorld()
    : m_world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      m_callbacks(std::make_unique<Callbacks>(*this)) {
    // All bits set: every layer collides with every other until told otherwise.
    m_collisionMasks.fill(~0u);
    m_world->SetContactListener(m_callbacks.get());
    m_world->SetContactFilter(m_callbacks.get());
    m_world->SetDestructionListener(m_callbacks.get());
    b2BodyDef ground;
    // A default body definition is static at the origin. Joints without a connected body are tied
    // to this one.
    m_ground = m_world->CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before the engine's services go; anything still here only
    // forgets the world.
    for (Rigidbody2D* body : m_bodies) {
        body->m_pWorld = nullptr;
        body->m_pBody = nullptr;
        body->m_colliders.clear();
    }
    for (Collider2D* collider : m_colliders) {
        collider->m_pWorld = nullptr;
        collider->m_pBody = nullptr;
        collider->m_pStaticBody = nullptr;
        collider->m_fixtures.clear();
    }
    for (Joint2D* joint : m_joints) {
        joint->m_pWorld = nullptr;
        joint->m_pJoint = nullptr;
    }
    for (Effector2D* effector : m_effectors) effector->m_pWorld = nullptr;
    // Unhooked before the Box2D world goes, so its teardown reports nothing to objects that have
    // just been cut loose.
    m_world->SetContactListener(nullptr);
    m_world->SetDestructionListener(nullptr);
    m_world.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().Service<PhysicsWorld>();
}

Vector2 PhysicsWorld::Gravity() const {
    return FromB2(m_world->GetGravity());
}

void PhysicsWorld::Gravity(Vector2 gravity) {
    // A bad gravity would spread into the velocity and place of every body it acts on, so the old
    // one is kept.
    if (!Finite(gravity)) {
        Log::Error("# gravity ({}, {}) is not a finite vector", gravity.x, gravity.y);
        return;
    }
    m_world->SetGravity(ToB2(gravity));
}

void PhysicsWorld::VelocityIterations(int iterations) {
    // Below one the solver would do no work at all, so smaller values become 1.
    m_nVelocityIterations = std::max(1, iterations);
}

void PhysicsWorld::PositionIterations(int iterations) {
    m_nPositionIterations = std::max(1, iterations);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("# no such layer pair : {} {}", layerA, layerB);
        return;
    }
    const auto a = static_cast<unsigned>(layerA), b = static_cast<unsigned>(layerB);
    // The matrix is kept symmetric: ignoring layers 8 and 9 clears bit 9 in row 8 and bit 8 in row
    // 9. With equal layers both lines change the same bit.
    if (ignore) {
        m_collisionMasks[a] &= ~(1u << b);
        m_collisionMasks[b] &= ~(1u << a);
    } else {
        m_collisionMasks[a] |= 1u << b;
        m_collisionMasks[b] |= 1u << a;
    }
    // Box2D asks the filter when a pair forms, so existing pairs must be flagged to be asked
    // again.
    Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // Numbers outside the matrix are answered without an error, unlike in the setter.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return ((m_collisionMasks[static_cast<unsigned>(layerA)] >> layerB) & 1u) == 0;
}

void PhysicsWorld::Refilter() {
    for (Collider2D* collider : m_colliders) {
        for (b2Fixture* fixture : collider->m_fixtures) fixture->Refilter();
    }
}

// Registration -----------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody2D& body) {
    // Adding twice is harmless. The list holds plain pointers, so a component must be removed
    // before it is destroyed.
    if (body.m_pWorld != nullptr) return;
    body.m_pWorld = this;
    m_bodies.push_back(&body);
    m_bOrderDirty = true;
    m_bPending = true;
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
    if (body.m_pWorld != this) return;
    // Comes first so that its colliders are released and marked. They are attached again in a
    // later Flush, when the cleared world pointer makes FindBody pass this body over.
    DestroyBody(body);
    std::erase(m_bodies, &body);
    body.m_pWorld = nullptr;
    body.m_pose.Forget();
}

void PhysicsWorld::Add(Collider2D& collider) {
    if (collider.m_pWorld != nullptr) return;
    collider.m_pWorld = this;
    // A fresh id each time, so that pairs of an earlier stay in the world never mix in.
    collider.m_nId = m_nNextColliderId++;
    collider.m_bAttachDirty = true;
    m_colliders.push_back(&collider);
    m_bPending = true;
}

void PhysicsWorld::Remove(Collider2D& collider) {
    if (collider.m_pWorld != this) return;
    // Ends the collider's contacts and frees its fixtures while it is still registered.
    ClearCollider(collider);
    std::erase(m_colliders, &collider);
    collider.m_pWorld = nullptr;
    collider.m_pose.Forget();
}

void PhysicsWorld::Add(Joint2D& joint) {
    if (joint.m_pWorld != nullptr) return;
    joint.m_pWorld = this;
    joint.m_bDirty = true;
    m_joints.push_back(&joint);
    m_bPending = true;
}

void PhysicsWorld::Remove(Joint2D& joint) {
    if (joint.m_pWorld != this) return;
    ClearJoint(joint);
    std::erase(m_joints, &joint);
    joint.m_pWorld = nullptr;
}

void PhysicsWorld::Add(Effector2D& effector) {
    if (effector.m_pWorld != nullptr) return;
    effector.m_pWorld = this;
    m_effectors.push_back(&effector);
}

void PhysicsWorld::Remove(Effector2D& effector) {
    if (effector.m_pWorld != this) return;
    // Called while the effector still belongs to the world, so it can undo what it did to the
    // bodies.
    effector.Release();
    std::erase(m_effectors, &effector);
    effector.m_pWorld = nullptr;
}

// Finds the nearest body, starting on the object itself and going up. Bodies outside the world are
// passed over, so when a child's body is disabled its colliders go to the next body above.
Rigidbody2D* PhysicsWorld::FindBody(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(component.get());
            if (body != nullptr && body->m_pWorld != nullptr) return body;
        }
    }
    return nullptr;
}

// Building -----------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    // Box2D cannot create or destroy anything while locked. The pending flag then stays set, and
    // the work is done by a later call.
    if (!m_bPending || m_world->IsLocked()) return;
    // Cleared before the work, so that a request raised while building leads to another pass
    // later.
    m_bPending = false;
    // Bodies go first because colliders and joints need them. Walking by index keeps the loop
    // valid if the list grows on the way.
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        if (m_bodies[i]->m_pBody == nullptr) CreateBody(*m_bodies[i]);
    }
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        Collider2D& collider = *m_colliders[i];
        if (collider.m_bAttachDirty || collider.ShapeDirty()) BuildCollider(collider);
    }
    // Masses wait until the colliders are built, since creating a fixture makes Box2D recompute
    // its body's mass.
    for (Rigidbody2D* body : m_bodies) {
        if (body->m_bMassDirty) body->ApplyMass();
    }
    // Joints come last: a sprung fixed joint works out its stiffness from the inertia that has
    // just been settled.
    for (Joint2D* joint : m_joints) {
        if (joint->m_bDirty) BuildJoint(*joint);
    }
}

// Makes the Box2D body from the component's stored settings and the object's present world pose,
// then wakes interest in it among the colliders and joints that may depend on it.
void PhysicsWorld::CreateBody(Rigidbody2D& body) {
    GameObject& object = body.gameObject();
    const Vector2 position = object.transform().Position().XY();
    const float rotation = object.transform().Rotation();
    if (!Finite(position) || !std::isfinite(rotation)) {
        // Logged once until the place is good again, because Flush retries every body without a
        // Box2D body whenever it has work.
        if (!body.m_bBadPoseLogged) {
            PhysicsError(object,
                         "the body's place is not a finite number; it waits outside the "
                         "physics world");
            body.m_bBadPoseLogged = true;
        }
        return;
    }
    body.m_bBadPoseLogged = false;
    b2BodyDef def;
    def.type = ToB2(body.m_eType);
    def.position = ToB2(position);
    def.angle = rotation * math::kDeg2Rad;
    // DestroyBody stores the velocities back in the component, so a body that is taken out and put
    // back moves on as before.
    def.linearVelocity = ToB2(body.m_vVelocity);
    def.angularVelocity = body.m_fAngularVelocity * math::kDeg2Rad;
    def.linearDamping = body.m_fDrag;
    def.angularDamping = body.m_fAngularDrag;
    def.gravityScale = body.m_fGravityScale;
    def.fixedRotation = body.m_bFreezeRotation;
    def.enabled = body.m_bSimulated;
    def.awake = !body.m_bStartAsleep;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    b2Body* b = m_world->CreateBody(&def);
    body.m_pBody = b;
    // Remembers the starting pose, so the next takeover does not mistake it for a move.
    body.m_pose.Capture(object);
    body.m_bMassDirty = true;
    body.m_bStartAsleep = false;
    // Forces and impulses asked for before the body existed are applied now. They have an effect
    // on simulated dynamic bodies only.
    if (body.m_bSimulated && def.type == b2_dynamicBody) {
        if (body.m_vPendingForce != Vector2{})
            b->ApplyForceToCenter(ToB2(body.m_vPendingForce), true);
        if (body.m_fPendingTorque != 0.0f) b->ApplyTorque(body.m_fPendingTorque, true);
        if (body.m_vPendingImpulse != Vector2{}) {
            b->ApplyLinearImpulseToCenter(ToB2(body.m_vPendingImpulse), true);
        }
        if (body.m_fPendingAngularImpulse != 0.0f) {
            b->ApplyAngularImpulse(body.m_fPendingAngularImpulse, true);
        }
    }
    // Cleared even when they were not applied, so they cannot act on a later build of the body.
    body.m_vPendingForce = body.m_vPendingImpulse = {};
    body.m_fPendingTorque = body.m_fPendingAngularImpulse = 0.0f;
    // The colliders below may belong to this body from now on, and its joints can be made.
    for (Collider2D* collider : object.GetComponentsInChildren<Collider2D>(true)) {
        if (collider->m_pWorld == this) collider->m_bAttachDirty = true;
    }
    // Joints on other objects that wait for this body need no marking: BuildJoint leaves them
    // dirty until it is there.
    for (Joint2D* joint : object.GetComponents<Joint2D>()) {
        if (joint->m_pWorld == this && joint->m_pJoint == nullptr) joint->m_bDirty = true;
    }
    m_bOrderDirty = true;
}

// Releases the colliders, saves the motion and removes the Box2D body, leaving the component
// registered. The colliders are walked through a copy because ClearCollider takes each one out of
// the body's own list.
void PhysicsWorld::DestroyBody(Rigidbody2D& body) {
    if (body.m_pBody == nullptr) return;
    // Its colliders find another body, or become scenery, before the next step.
    const std::vector<Collider2D*> colliders = body.m_colliders;
    for (Collider2D* collider : colliders) {
        ClearCollider(*collider);
        collider->m_bAttachDirty = true;
    }
    body.m_colliders.clear();
    body.m_vVelocity = FromB2(body.m_pBody->GetLinearVelocity());
    body.m_fAngularVelocity = body.m_pBody->GetAngularVelocity() * math::kRad2Deg;
    // Box2D destroys the joints attached to the body as well and reports each through SayGoodbye,
    // which clears our pointers to them.
    m_world->DestroyBody(body.m_pBody);
    body.m_pBody = nullptr;
    m_bPending = true;
}

// Undoes BuildCollider: the fixtures, the link to the owning body and the collider's own static
// body if it had one. The collider stays registered, and calling this on one that is not built
// changes nothing.
void PhysicsWorld::ClearCollider(Collider2D& collider) {
    if (collider.m_pBody != nullptr) {
        std::erase(collider.m_pBody->m_colliders, &collider);
        // The body loses this shape's share of its mass, so the mass is worked out again in the
        // next Flush.
        collider.m_pBody->m_bMassDirty = true;
        m_bPending = true;
    }
    // Removing a shape ends its contacts now; the tracker hears of it.
    const std::vector<b2Fixture*> fixtures = std::move(collider.m_fixtures);
    // The list is empty before Box2D is called, so nothing reached from its contact callbacks
    // finds a fixture that is going away.
    collider.m_fixtures.clear();
    for (b2Fixture* fixture : fixtures) fixture->GetBody()->DestroyFixture(fixture);
    // A collider without a Rigidbody2D above it has a static body to itself, which has no further
    // use.
    if (collider.m_pStaticBody != nullptr) {
        m_world->DestroyBody(collider.m_pStaticBody);
        collider.m_pStaticBody = nullptr;
    }
    collider.m_pBody = nullptr;
}

// Makes the fixtures anew from the object's present pose and shape. They go on the nearest
// Rigidbody2D's body, or on a static body made for this collider alone when there is none.
void PhysicsWorld::BuildCollider(Collider2D& collider) {
    ClearCollider(collider);
    // Both marks are cleared up front; the early returns below set the attach mark again when the
    // collider has to wait.
    collider.m_bAttachDirty = false;
    collider.ShapeBuilt();
    GameObject& object = collider.gameObject();
    Rigidbody2D* owner = FindBody(object);
    if (owner != nullptr && owner->m_pBody == nullptr) {
        // Its body is not in the world yet; the collider waits for it.
        collider.m_bAttachDirty = true;
        return;
    }
    const Affine2 objectToWorld = object.transform().LocalToWorld();
    b2Body* body = nullptr;
    const GameObject* stop = nullptr;
    Affine2 toBody;
    if (owner != nullptr) {
        const GameObject& bodyObject = owner->gameObject();
        // The placement has no scale, so scale stays in the shape's points. With collider and body
        // on one object scaled by 2, position and rotation cancel out and a point at (0.5, 0)
        // becomes (1, 0).
        toBody =
            Placement(bodyObject.transform().Position().XY(), bodyObject.transform().Rotation())
                .Inverse() *
            objectToWorld;
        body = owner->m_pBody;
        // The pose is watched only up to the body's object, so the body's own movement does not
        // count as a move of the collider.
        stop = &bodyObject;
    } else {
        const Vector2 position = object.transform().Position().XY();
        const float rotation = object.transform().Rotation();
        if (!Finite(position) || !std::isfinite(rotation)) {
            // Reported once while the place stays bad; a completed build resets the flag.
            if (!collider.m_bErrorLogged) {
                PhysicsError(object, "the collider's place is not a finite number");
                collider.m_bErrorLogged = true;
            }
            collider.m_bAttachDirty = true;
            return;
        }
        b2BodyDef def;
        def.position = ToB2(position);
        def.angle = rotation * math::kDeg2Rad;
        collider.m_pStaticBody = m_world->CreateBody(&def);
        body = collider.m_pStaticBody;
        // Position and rotation live in the static body, so moving the object later only needs
        // SetTransform and no new fixtures.
        toBody = Placement(position, rotation).Inverse() * objectToWorld;
    }
    collider.m_pose.Capture(object, stop);

    ColliderShape shape;
    collider.Describe(toBody, shape);
    // Problems are gathered and not fatal: a bad part is left out while the collider's other parts
    // are still built.
    std::vector<std::string> problems;
    if (!shape.error.empty()) problems.push_back(shape.error);

    b2FixtureDef def;
    def.density = collider.m_fDensity;
    def.friction = collider.m_fFriction;
    def.restitution = collider.m_fBounciness;
    def.isSensor = collider.IsTrigger();
    // The way back from a fixture to its collider, which the contact filter and ray casts depend
    // on.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    auto add = [&](const b2Shape& s) {
        // Pointing at a local shape is enough because CreateFixture makes its own copy.
        def.shape = &s;
        collider.m_fixtures.push_back(body->CreateFixture(&def));
    };
    for (const ColliderShape::Circle& circle : shape.circles) {
        // Written as a negated comparison so that a NaN radius is rejected too.
        if (!Finite(circle.center) || !(circle.radius > 0.0f) || !std::isfinite(circle.radius)) {
            problems.push_back(fmt::format("circle of radius {} has no area", circle.radius));
            continue;
        }
        b2CircleShape s;
        s.m_p = ToB2(circle.center);
        s.m_radius = circle.radius;
        add(s);
    }
    // A Box2D polygon must be convex and has at most eight corners, so an outline may become
    // several fixtures, all leading back to this collider.
    for (const std::vector<Vector2>& outline : shape.outlines) {
        const ConvexPieces split = ConvexDecomposition::Split(outline, b2_linearSlop);
        if (!split.error.empty()) problems.push_back("outline: " + split.error);
        if (split.dropped > 0) {
            Log::Debug("> {} : {} sliver(s) of the outline left out", ObjectPath(object),
                       split.dropped);
        }
        for (const std::vector<Vector2>& piece : split.pieces) {
            std::vector<b2Vec2> points;
            for (const Vector2 p : piece) points.push_back(ToB2(p));
            b2PolygonShape s;
            s.Set(points.data(), static_cast<int32>(points.size()));
            add(s);
        }
    }
    for (const std::vector<Vector2>& chain : shape.chains) {
        if (!std::all_of(chain.begin(), chain.end(), Finite)) {
            problems.push_back("edge: a point is not a finite number");
            continue;
        }
        // Cleaned after the finite check, since comparing distances means nothing with NaN.
        const std::vector<b2Vec2> points = CleanChain(chain);
        if (points.size() < 2) {
            problems.push_back(
                fmt::format("edge of {} distinct point(s) has no segment", points.size()));
            continue;
        }
        // Each neighbouring pair becomes a fixture of its own, so four points give three edges.
        // Two-sided edges collide from either side.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            b2EdgeShape s;
            s.SetTwoSided(points[i], points[i + 1]);
            add(s);
        }
    }
    for (const std::string& problem : problems) PhysicsError(object, problem);
    collider.m_bErrorLogged = false;

    if (owner != nullptr) {
        // Linked last, once the fixtures exist. The mass is left to the end of Flush, so a body
        // with many colliders is worked out once.
        collider.m_pBody = owner;
        owner->m_colliders.push_back(&collider);
        owner->m_bMassDirty = true;
    }
}

void PhysicsWorld::ClearJoint(Joint2D& joint) {
    if (joint.m_pJoint != nullptr) {
        // An explicit DestroyJoint does not call SayGoodbye, so the pointer is cleared by hand.
        m_world->DestroyJoint(joint.m_pJoint);
        joint.m_pJoint = nullptr;
    }
}

void PhysicsWorld::BuildJoint(Joint2D& joint) {
    ClearJoint(joint);
    // Cleared first, so a joint that cannot be built is reported once and not in every Flush. A
    // Rigidbody2D added later marks it dirty again in CreateBody.
    joint.m_bDirty = false;
    Rigidbody2D* self = joint.AttachedRigidbody();
    if (self == nullptr) {
        PhysicsError(joint.gameObject(), "a joint needs a Rigidbody2D on its own object");
        return;
    }
    if (self->m_pBody == nullptr) {
        joint.m_bDirty = true;  // made once its body is in the world
        return;
    }
    b2Body* other = m_ground;
    // With no connected body, or a kind of joint that uses none, the other side stays the fixed
    // ground.
    if (joint.UsesConnectedBody() && joint.m_bConnectedSet) {
        Rigidbody2D* connected = joint.m_connected.Get();
        if (connected == nullptr) return;  // destroyed: the joint stays out
        if (connected->m_pBody == nullptr) {
            joint.m_bDirty = true;
            return;
        }
        other = connected->m_pBody;
    }
    // Box2D does not allow a joint whose two bodies are the same.
    if (other == self->m_pBody) {
        PhysicsError(joint.gameObject(), "a joint cannot connect a body to itself");
        return;
    }
    joint.m_pJoint = joint.Create(*m_world, *self->m_pBody, *other);
    if (joint.m_pJoint != nullptr) {
        // Lets SayGoodbye find the component when Box2D destroys the joint itself.
        joint.m_pJoint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&joint);
    }
}

// Stepping ---------------------------------------------------------------------------------

void PhysicsWorld::SortBodies() {
    // Depths are refreshed for all bodies and kept, since WriteTransforms passes them to the
    // placer. The stable sort leaves bodies of equal depth in their earlier order.
    for (Rigidbody2D* body : m_bodies) body->m_nDepth = Depth(body->gameObject());
    std::stable_sort(
        m_bodies.begin(), m_bodies.end(),
        [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->m_nDepth < b->m_nDepth; });
    m_bOrderDirty = false;
}

// Brings poses changed by the game into Box2D. Only objects whose pose differs from the remembered
// one are touched; setting every body each step would also wake those at rest.
void PhysicsWorld::TakeOverTransforms() {
    for (Rigidbody2D* body : m_bodies) {
        b2Body* b = body->m_pBody;
        if (b == nullptr) continue;
        GameObject& object = body->gameObject();
        const unsigned change = body->m_pose.Compare(object);
        if (change == PoseWatch::kNone) continue;
        const Vector2 position = object.transform().Position().XY();
        const float rotation = object.transform().Rotation();
        if (!Finite(position) || !std::isfinite(rotation)) {
            if (!body->m_bBadPoseLogged) {
                PhysicsError(object,
                             "moved to a place that is not a finite number; the body "
                             "stays where it was");
                body->m_bBadPoseLogged = true;
            }
            continue;
        }
        body->m_bBadPoseLogged = false;
        // A jump, not a motion: the velocity is kept and nothing between the old and new place is
        // hit.
        b->SetTransform(ToB2(position), rotation * math::kDeg2Rad);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
        // Scale is built into the fixtures' points, and a new parent may change it, so the shapes
        // must be made again.
        if (change & (PoseWatch::kScaled | PoseWatch::kReparented)) {
            for (Collider2D* collider : body->m_colliders) collider->m_bAttachDirty = true;
            m_bPending = true;
        }
        if (change & PoseWatch::kReparented) m_bOrderDirty = true;
        body->m_pose.Capture(object);
    }
    for (Collider2D* collider : m_colliders) {
        // Neither fixtures nor a static body means it is not built yet, so there is nothing to
        // move.
        if (collider->m_fixtures.empty() && collider->m_pStaticBody == nullptr) continue;
        GameObject& object = collider->gameObject();
        if (collider->m_pBody != nullptr) {
            // Shapes on a child object follow it when it moves under its body.
            const GameObject* bodyObject = &collider->m_pBody->gameObject();
            // On the body's own object the collider moves with the body, which the loop above has
            // dealt with.
            if (bodyObject == &object) continue;
            if (collider->m_pose.Compare(object, bodyObject) != PoseWatch::kNone) {
                collider->m_bAttachDirty = true;
                m_bPending = true;
            }
            continue;
        }
        const unsigned change = collider->m_pose.Compare(object);
        if (change == PoseWatch::kNone) continue;
        // A plain move or turn goes on to shift the static body; these two changes need new
        // fixtures, whose build also captures the pose.
        if (change & (PoseWatch::kScaled | PoseWatch::kReparented)) {
            collider->m_bAttachDirty = true;
            m_bPending = true;
            continue;
        }
        const Vector2 position = object.transform().Position().XY();
        const float rotation = object.transform().Rotation();
        if (!Finite(position) || !std::isfinite(rotation)) continue;
        collider->m_pStaticBody->SetTransform(ToB2(position), rotation * math::kDeg2Rad);
        collider->m_pose.Capture(object);
    }
}

// The first Flush makes new bodies and colliders, so that the takeover can see them. The takeover
// may mark shapes for rebuilding, which the second Flush does.
void PhysicsWorld::SyncTransforms() {
    if (m_world->IsLocked()) return;
    Flush();
    if (m_bOrderDirty) SortBodies();
    TakeOverTransforms();
    Flush();
}

// Writes the poses of moving bodies to their objects, parents first, and returns how many bodies
// had to be taken out of the simulation.
int PhysicsWorld::WriteTransforms() {
    if (m_bOrderDirty) SortBodies();
    Placer placer;
    int nLost = 0;
    for (Rigidbody2D* body : m_bodies) {
        b2Body* b = body->m_pBody;
        body->m_bWritten = false;
        if (b == nullptr || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        // A body that fell asleep in this step still moved in it.
        const bool awake = b->IsAwake();
        // A body that slept before and after this step has not moved and is skipped. One that has
        // just fallen asleep is written a last time.
        if (!awake && !body->m_bWasAwake) continue;
        body->m_bWasAwake = awake;
        if (!Finite(FromB2(b->GetPosition())) || !std::isfinite(b->GetAngle())) {
            Lose(*body);
            ++nLost;
            continue;
        }
        placer.Place(body->gameObject(), body->m_nDepth, b->GetPosition(), b->GetAngle());
        body->m_bWritten = true;
    }
    // Captured once all objects are placed, so the next takeover sees these moves as known and
    // does not send them back to Box2D.
    for (Rigidbody2D* body : m_bodies) {
        if (body->m_bWritten) body->m_pose.Capture(body->gameObject());
    }
    return nLost;
}

void PhysicsWorld::Lose(Rigidbody2D& body) {
    // Box2D spends long on such a body in every step and makes everything overlap it; back
    // where its transform last was, out of the simulation, it does no harm.
    PhysicsError(body.gameObject(),
                 "the step sent the body to a place that is not a finite number; it leaves "
                 "the simulation");
    b2Body* b = body.m_pBody;
    const Transform& t = body.gameObject().transform();
    // Disabling takes its fixtures out of collision detection and ends its contacts before it is
    // moved back.
    b->SetEnabled(false);
    b->SetTransform(ToB2(t.Position().XY()), t.Rotation() * math::kDeg2Rad);
    // The velocities may be broken as well, and DestroyBody would carry them over into the next
    // build.
    b->SetLinearVelocity(b2Vec2_zero);
    b->SetAngularVelocity(0.0f);
    // Keeps the body out of the simulation even if it is built again.
    body.m_bSimulated = false;
}

void PhysicsWorld::Step(float dt) {
    // A nested call from an effector or joint update returns at once. The negated comparison also
    // turns away a NaN step.
    if (m_bStepping || !(dt > 0.0f) || !std::isfinite(dt)) return;
    m_bStepping = true;
    SyncTransforms();
    // By index, so that an Apply which adds an effector does not invalidate the loop.
    for (std::size_t i = 0; i < m_effectors.size(); ++i) m_effectors[i]->Apply();
    for (Joint2D* joint : m_joints) {
        if (joint->m_pJoint != nullptr) joint->PreStep();
    }
    for (Rigidbody2D* body : m_bodies) {
        b2Body* b = body->m_pBody;
        if (b == nullptr || !(body->m_bMovePending || body->m_bTurnPending)) continue;
        // The part that was not asked for aims at its present value, which gives it zero velocity
        // for this step.
        const b2Vec2 target = body->m_bMovePending ? ToB2(body->m_vMoveTarget) : b->GetPosition();
        const float angle =
            body->m_bTurnPending ? body->m_fTurnTarget * math::kDeg2Rad : b->GetAngle();
        // Velocity does not move a static body, so body and object are set at the target directly.
        // The new Placer holds no parent from before, which makes the depth passed to it
        // unimportant.
        if (b->GetType() == b2_staticBody) {
            b->SetTransform(target, angle);
            Placer().Place(body->gameObject(), 0, target, angle);
            body->m_pose.Capture(body->gameObject());
            body->m_bMovePending = body->m_bTurnPending = false;
            continue;
        }
        body->m_vVelocityBeforeMove = FromB2(b->GetLinearVelocity());
        body->m_fSpinBeforeMove = b->GetAngularVelocity();
        // Reaches the target by speed, so the body meets things on its way. Covering 0.1 in a step
        // of 0.02 takes a velocity of 5.
        b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
        b->SetAngularVelocity((angle - b->GetAngle()) / dt);
        b->SetAwake(true);
    }

    m_world->Step(dt, m_nVelocityIterations, m_nPositionIterations);

    for (Rigidbody2D* body : m_bodies) {
        if (!(body->m_bMovePending || body->m_bTurnPending)) continue;
        body->m_bMovePending = body->m_bTurnPending = false;
        if (b2Body* b = body->m_pBody) {
            // The velocity set for the move was for one step only; the body goes on with the one
            // it had before.
            b->SetLinearVelocity(ToB2(body->m_vVelocityBeforeMove));
            b->SetAngularVelocity(body->m_fSpinBeforeMove);
        }
    }
    const int nLost = WriteTransforms();
    // Cleared before anyone is told, and after all transforms are written, so handlers see the
    // finished step.
    m_bStepping = false;
    if (nLost > 0) ActionBodiesLost();
    m_contacts.Deliver();
}

// Does the work of TakeOverTransforms for one body's position and rotation, without waiting for
// the next step. A place that is not finite is passed over silently and left for the next full
// takeover to report.
void PhysicsWorld::TakeOver(Rigidbody2D& body) {
    Flush();
    b2Body* b = body.m_pBody;
    if (b == nullptr) return;
    GameObject& object = body.gameObject();
    if (body.m_pose.Compare(object) == PoseWatch::kNone) return;
    const Vector2 position = object.transform().Position().XY();
    const float rotation = object.transform().Rotation();
    if (!Finite(position) || !std::isfinite(rotation)) return;
    b->SetTransform(ToB2(position), rotation * math::kDeg2Rad);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    body.m_pose.Capture(object);
}

// Queries ------------------------------------------------------------------------------------

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                   int layerMask) {
    // An infinite distance is allowed, because it is cut to the maximum below; NaN is not.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Error("# ray cast from ({}, {}) along ({}, {}) for {} : not finite numbers", origin.x,
                   origin.y, direction.x, direction.y, distance);
        return {};
    }
    const float length = direction.Magnitude();
    // Too short a direction cannot be scaled to the wanted length, and a length that overflowed to
    // NaN fails as well.
    if (!(length > 1e-6f)) {
        Log::Error("# ray cast from ({}, {}) has no direction", origin.x, origin.y);
        return {};
    }
    distance = std::min(distance, kMaxRayDistance);
    // Zero, tiny and negative distances simply hit nothing, with no error.
    if (!(distance > 1e-6f)) return {};
    // Lets the ray see objects moved or added since the last step.
    SyncTransforms();
    const b2Vec2 p1 = ToB2(origin);
    // The direction's own length does not matter: (3, 4) with distance 10 is scaled by 10 / 5 and
    // ends 6 right and 8 up from the origin.
    const b2Vec2 p2 = ToB2(origin + direction * (distance / length));
    NearestHit callback(layerMask, m_bQueriesHitTriggers);
    m_world->RayCast(&callback, p1, p2);
    RaycastHit2D hit = callback.hit;
    if (hit) {
        // The fraction runs along the shortened ray, so 0.25 of a distance of 10 is 2.5.
        hit.distance = hit.fraction * distance;
        hit.rigidbody = hit.collider->AttachedRigidbody();
    }
    return hit;
}

}  // namespace engine
