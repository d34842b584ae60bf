/*
 * Counts the shape contacts between each pair of colliders and turns the count leaving or reaching
 * zero into callbacks. Begin and End only update the pair's entry and queue its key, so no
 * component hook runs inside them. Deliver then walks the queue, sends enters before trigger
 * exits, and erases pairs that no longer touch. Colliders are held by handles that are tested
 * again around the hooks, because a hook may destroy either side.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/physics/Box2DTypes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Calls the hook on every enabled component of the collider's object, and of its body's
// object when that is another one. Components are taken as handles first: a hook may
// add, disable or destroy others.
template <class Hook>
void Notify(Collider2D& collider, Hook&& hook) {
    std::vector<Ref<Component>> receivers;
    GameObject& object = collider.gameObject();
    for (const auto& c : object.Components()) receivers.emplace_back(c.get());
    if (Rigidbody2D* body = collider.AttachedRigidbody(); body != nullptr) {
        if (GameObject& owner = body->gameObject(); &owner != &object) {
            for (const auto& c : owner.Components()) receivers.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // Tested just before each call, since an earlier hook may have disabled or destroyed this
        // component.
        if (c == nullptr || !c->Enabled() || !c->gameObject().ActiveInHierarchy()) continue;
        hook(*c);
    }
}

}  // namespace

void ContactTracker::Begin(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) return;
    // The lower id goes first, so fixtures reported as 7 and 3 or as 3 and 7 share one entry.
    const bool flip = a->m_nId > b->m_nId;
    if (flip) std::swap(a, b);
    const std::uint64_t key = Key(a->m_nId, b->m_nId);
    Pair& pair = m_pairs[key];
    if (pair.touching == 0) {
        const bool trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
        // A collider turned trigger (or back) while touching starts a new kind of contact.
        if (pair.a && trigger != pair.trigger) pair.reported = false;
        pair.a = a;
        pair.b = b;
        pair.trigger = trigger;
    }
    ++pair.touching;
    // Only the first shape contact counts as a begin. A reported pair that parts and touches again
    // before delivery keeps its flag, so it hears neither an exit nor a second enter.
    if (pair.touching == 1 && !pair.reported && !pair.began) {
        pair.began = true;
        const b2Body* bodyA = contact.GetFixtureA()->GetBody();
        const b2Body* bodyB = contact.GetFixtureB()->GetBody();
        // Swapped like the colliders, so that velocityA belongs to pair.a.
        if (flip) std::swap(bodyA, bodyB);
        pair.velocityA = FromB2(bodyA->GetLinearVelocity());
        pair.velocityB = FromB2(bodyB->GetLinearVelocity());
        pair.pointCount = 0;
        if (!pair.trigger) {
            b2WorldManifold world;
            contact.GetWorldManifold(&world);
            // The engine's normal points from its fixture A to B; keep it from a to b.
            const Vector2 normal = flip ? FromB2(-world.normal) : FromB2(world.normal);
            pair.pointCount = std::min(contact.GetManifold()->pointCount, 2);
            for (int i = 0; i < pair.pointCount; ++i) {
                pair.points[i] = {FromB2(world.points[i]), normal, world.separations[i]};
            }
        }
    }
    Queue(key, pair);
}

void ContactTracker::End(b2Contact& contact) {
    const Collider2D* a = ColliderOf(contact.GetFixtureA());
    const Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) return;
    const std::uint64_t key =
        a->m_nId < b->m_nId ? Key(a->m_nId, b->m_nId) : Key(b->m_nId, a->m_nId);
    const auto it = m_pairs.find(key);
    // An end without a counted begin is ignored, which keeps the count from going below zero.
    if (it == m_pairs.end() || it->second.touching == 0) return;
    // With two shapes of one collider touching the other, the first end takes the count from 2 to
    // 1 and queues nothing.
    if (--it->second.touching == 0) Queue(key, it->second);
}

void ContactTracker::Queue(std::uint64_t key, Pair& pair) {
    if (pair.queued) return;
    pair.queued = true;
    m_queued.push_back(key);
}

void ContactTracker::SendCollision(Pair& pair, bool toA) {
    Collider2D* self = toA ? pair.a.Get() : pair.b.Get();
    Collider2D* other = toA ? pair.b.Get() : pair.a.Get();
    if (self == nullptr || other == nullptr) return;
    Collision2D collision;
    collision.collider = other;
    collision.otherCollider = self;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = other->AttachedRigidbody();
    collision.otherRigidbody = self->AttachedRigidbody();
    // With a moving at 1 and b at 3 along x, a hears 2 and b hears -2.
    collision.relativeVelocity =
        toA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    collision.contactCount = pair.pointCount;
    for (int i = 0; i < pair.pointCount; ++i) {
        collision.contacts[i] = pair.points[i];
        // Stored from a towards b; each side sees it pointing at itself.
        if (toA) collision.contacts[i].normal = -pair.points[i].normal;
    }
    // If one hook destroys the other collider, the remaining receivers are skipped, because the
    // collision holds plain pointers to it.
    const Ref<Collider2D> otherRef = other;
    Notify(*self, [&](Component& c) {
        if (otherRef) c.OnCollisionEnter2D(collision);
    });
}

void ContactTracker::Deliver() {
    // A hook that leads back here must not start a second pass over the same pairs.
    if (m_bDelivering) return;
    m_bDelivering = true;
    // Taking the queue out lets hooks add keys while the loop runs; those wait for the next
    // delivery.
    const std::vector<std::uint64_t> queue = std::exchange(m_queued, {});
    for (const std::uint64_t key : queue) {
        const auto it = m_pairs.find(key);
        // A key can outlast its pair: a hook that ends the contact queues it again, and this pass
        // then erases the entry.
        if (it == m_pairs.end()) continue;
        // Hooks may end or begin other pairs, but nothing but this loop erases one, and the
        // map never moves its elements.
        Pair& pair = it->second;
        // Cleared before the hooks run, so that a change they cause can queue the pair again.
        pair.queued = false;
        const bool began = std::exchange(pair.began, false);
        if (began && !pair.reported && pair.a && pair.b) {
            pair.reported = true;
            if (pair.trigger) {
                const Ref<Collider2D> a = pair.a, b = pair.b;
                if (a && b)
                    Notify(*a, [&](Component& c) {
                        if (b) c.OnTriggerEnter2D(*b);
                    });
                if (a && b)
                    Notify(*b, [&](Component& c) {
                        if (a) c.OnTriggerEnter2D(*a);
                    });
            } else {
                SendCollision(pair, true);
                SendCollision(pair, false);
            }
        }
        // The entry stays while the two touch, so that the later End can find it.
        if (pair.touching > 0) continue;
        // An overlap that began and ended since the last delivery gets its enter above and its
        // exit here. Collisions have no exit callback.
        if (pair.trigger && pair.reported && pair.a && pair.b) {
            const Ref<Collider2D> a = pair.a, b = pair.b;
            Notify(*a, [&](Component& c) {
                if (b) c.OnTriggerExit2D(*b);
            });
            if (a && b)
                Notify(*b, [&](Component& c) {
                    if (a) c.OnTriggerExit2D(*a);
                });
        }
        m_pairs.erase(key);
    }
    m_bDelivering = false;
}

}  // namespace engine
