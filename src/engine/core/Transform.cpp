/*
 * Works out world placement from local values and the chain of parents, and caches it. Place fills
 * the cached matrix, z and rotation, ancestors first, and m_bPlaced marks them valid; Moved clears
 * that mark down the subtree. A revision number also lets callers notice movement, and it rises
 * only if it was asked for since the last change.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// The product applies o first, then this one. A point (x, y) maps to (a*x + c*y + tx, b*x + d*y +
// ty).
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    // A scale of 0 on either axis makes the determinant 0 and leaves nothing to invert; a default
    // Affine2 is returned then.
    if (std::fabs(det) < 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 Transform::LocalMatrix() const {
    const float r = m_localRotation * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scales first, then rotates, then moves. With 90 degrees and scale (2, 1), the point (1, 0)
    // goes to (0, 2) before the move.
    return {cs * m_localScale.x, sn * m_localScale.x, -sn * m_localScale.y,
            cs * m_localScale.y, m_localPosition.x,   m_localPosition.y};
}

void Transform::Moved() {
    // Place never leaves a placed transform under an unplaced parent, so one that is neither
    // placed nor asked about can end the walk here.
    if (!m_bPlaced && !m_bRevisionAsked) return;
    m_bPlaced = false;
    if (m_bRevisionAsked) {
        // Counts once per ask: ten moves between two asks raise the number by 1.
        ++m_nRevision;
        m_bRevisionAsked = false;
    }
    for (std::size_t i = 0; i < m_owner.ChildCount(); ++i) m_owner.Child(i)->transform().Moved();
}

void Transform::Ask() const {
    // Moved gets here only through the parent and turns back at one that is neither placed nor
    // asked about, hence this call before the mark is set.
    if (const GameObject* parent = m_owner.Parent()) parent->transform().Revision();
    m_bRevisionAsked = true;
}

void Transform::Place() const {
    const GameObject* parent = m_owner.Parent();
    if (parent == nullptr) {
        m_world = LocalMatrix();
        m_fWorldZ = m_localPosition.z;
        m_fWorldRotation = m_localRotation;
    } else {
        const Transform& up = parent->transform();
        if (!up.m_bPlaced) up.Place();
        m_world = up.m_world * LocalMatrix();
        m_fWorldZ = up.m_fWorldZ + m_localPosition.z;
        // Angles are summed and not wrapped: 350 under 20 gives 370. z is summed too, untouched by
        // the parent's scale.
        m_fWorldRotation = up.m_fWorldRotation + m_localRotation;
    }
    m_bPlaced = true;
}

Affine2 Transform::LocalToWorld() const {
    if (!m_bPlaced) Place();
    return m_world;
}

Vector3 Transform::Position() const {
    const GameObject* parent = m_owner.Parent();
    if (parent == nullptr) return m_localPosition;
    const Transform& up = parent->transform();
    if (!up.m_bPlaced) up.Place();
    // Only the parent's matrix is needed, so reading a position does not fill this transform's own
    // cache.
    const Vector2 p = up.m_world.Apply(m_localPosition.XY());
    return {p.x, p.y, up.m_fWorldZ + m_localPosition.z};
}

void Transform::Position(Vector3 world) {
    const GameObject* parent = m_owner.Parent();
    if (parent == nullptr) {
        LocalPosition(world);
        return;
    }
    const Transform& up = parent->transform();
    const Vector2 p = up.InverseTransformPoint(world.XY());
    // Undoes what the getter adds: a world z of 7 under a parent at z 5 is stored as 2.
    LocalPosition({p.x, p.y, world.z - up.Position().z});
}

float Transform::Rotation() const {
    const GameObject* parent = m_owner.Parent();
    if (parent == nullptr) return m_localRotation;
    const Transform& up = parent->transform();
    if (!up.m_bPlaced) up.Place();
    return up.m_fWorldRotation + m_localRotation;
}

void Transform::Rotation(float worldDegrees) {
    const GameObject* parent = m_owner.Parent();
    LocalRotation(parent != nullptr ? worldDegrees - parent->transform().Rotation() : worldDegrees);
}

// Multiplies the scales up the chain axis by axis and leaves rotation out, so under a rotated,
// unevenly scaled parent it is only an approximation. Nothing is cached; each call walks to the
// root.
Vector2 Transform::LossyScale() const {
    const GameObject* parent = m_owner.Parent();
    if (parent == nullptr) return m_localScale;
    const Vector2 s = parent->transform().LossyScale();
    return {s.x * m_localScale.x, s.y * m_localScale.y};
}

// Applies rotation alone, without scale or position, so the length is kept: at 90 degrees (1, 0)
// becomes (0, 1).
Vector2 Transform::TransformDirection(Vector2 local) const {
    const float r = Rotation() * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

}  // namespace engine
