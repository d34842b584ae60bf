// Position, rotation about z and scale of an object, local to its parent. The world placement
// is worked out once and kept until the object, or one above it, moves or changes parent.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine map: world = M * local + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
    float tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    Vector3 LocalPosition() const { return m_localPosition; }
    void LocalPosition(Vector3 p) {
        const bool bSame = p == m_localPosition;
        m_localPosition = p;
        if (!bSame) Moved();
    }
    float LocalRotation() const { return m_localRotation; }  // degrees about z
    void LocalRotation(float degrees) {
        const bool bSame = degrees == m_localRotation;
        m_localRotation = degrees;
        if (!bSame) Moved();
    }
    Vector2 LocalScale() const { return m_localScale; }
    void LocalScale(Vector2 s) {
        const bool bSame = s == m_localScale;
        m_localScale = s;
        if (!bSame) Moved();
    }

    Vector3 Position() const;
    void Position(Vector3 world);
    float Rotation() const;
    void Rotation(float worldDegrees);
    Vector2 LossyScale() const;

    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const {
        return LocalToWorld().Inverse().Apply(world);
    }
    Vector2 TransformDirection(Vector2 local) const;
    Vector2 Right() const { return TransformDirection({1, 0}); }
    Vector2 Up() const { return TransformDirection({0, 1}); }

    Affine2 LocalMatrix() const;
    Affine2 LocalToWorld() const;

    GameObject& Owner() const { return m_owner; }

    // The object moved or was put under another parent: what is kept is out of date. Setting
    // a value to what it already is moves nothing.
    void Moved();
    // A number that changes whenever this object or one above it moves, turns, scales or
    // changes parent after it was asked for, so that a watcher can tell with one comparison
    // that nothing in the chain changed since it last looked.
    std::uint64_t Revision() const {
        if (!m_bRevisionAsked) Ask();
        return m_nRevision;
    }

  private:
    // The world placement, from the parent's kept one.
    void Place() const;
    // From now on a move here or above bumps the revision.
    void Ask() const;

    GameObject& m_owner;
    Vector3 m_localPosition;
    float m_localRotation = 0.0f;
    Vector2 m_localScale{1.0f, 1.0f};
    // Kept only while valid: a valid object's parent is valid too, so a move stops going
    // down at the first object already out of date (and with no revision asked for).
    mutable bool m_bPlaced = false;
    mutable Affine2 m_world;
    mutable float m_fWorldZ = 0.0f;
    mutable float m_fWorldRotation = 0.0f;
    // Bumped only when a change comes after someone asked for it. An asked object's parent
    // is asked too, so a move goes down to every object whose revision someone keeps.
    mutable bool m_bRevisionAsked = false;
    std::uint64_t m_nRevision = 0;
};

}  // namespace engine
