// Follows which colliders touch or overlap, as the physics engine reports contacts beginning
// and ending (during a step, or at once when a shape is removed), and delivers the enters
// and exits after the step to the components of both objects: one enter per begin, one exit
// per end of an overlap, none to an object that no longer exists.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"

class b2Contact;

namespace engine {

class Collider2D;

class ContactTracker {
  public:
    void Begin(b2Contact& contact);
    void End(b2Contact& contact);
    // Calls OnCollisionEnter2D, OnTriggerEnter2D and OnTriggerExit2D for what changed since
    // the last delivery.
    void Deliver();
    // Collider pairs touching or overlapping, or waiting for their exit, for tests.
    std::size_t PairCount() const { return m_pairs.size(); }

  private:
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower id
        int touching = 0;      // shape contacts between the two
        bool trigger = false;
        bool reported = false;  // the enter has been delivered
        bool began = false;     // began since the last delivery while not reported
        bool queued = false;
        // Captured when the touch began, from a towards b.
        Vector2 velocityA, velocityB;
        std::array<ContactPoint2D, 2> points{};
        int pointCount = 0;
    };

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }
    void Queue(std::uint64_t key, Pair& pair);
    void SendCollision(Pair& pair, bool toA);

    std::unordered_map<std::uint64_t, Pair> m_pairs;
    std::vector<std::uint64_t> m_queued;
    bool m_bDelivering = false;
};

}  // namespace engine
