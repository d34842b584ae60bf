/*
 * Ties an anchor to its line from both ends: curve keeps the reference here and the entry in the
 * line's list together, and OnDestroy undoes both. Update marks the line dirty when the anchor has
 * moved.
 */
#include "creature/CameraPoint.h"

#include "creature/CameraLimit.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void CameraPoint::curve(CameraLimit* limit) {
    // Leaving comes first, so joining the same line again moves the anchor to its end instead of
    // listing it twice.
    if (CameraLimit* previous = m_curve.Get()) previous->RemovePoint(this);
    m_curve = limit;
    if (limit != nullptr) limit->AddPoint(this);
}

engine::Vector3 CameraPoint::position() const {
    return transform().Position();
}
void CameraPoint::position(const engine::Vector3& world) {
    transform().Position(world);
}
engine::Vector3 CameraPoint::localPosition() const {
    return transform().LocalPosition();
}
void CameraPoint::localPosition(const engine::Vector3& local) {
    transform().LocalPosition(local);
}

void CameraPoint::Update() {
    CameraLimit* limit = m_curve.Get();
    // lastPosition is not refreshed while the line is already dirty; the next comparison is made
    // against the older position.
    if (limit == nullptr || limit->dirty) return;
    const engine::Vector3 now = position();
    if (now != lastPosition) {
        limit->dirty = true;
        lastPosition = now;
    }
}

void CameraPoint::OnDestroy() {
    if (CameraLimit* limit = m_curve.Get()) limit->RemovePoint(this);
    m_curve.Reset();
}

void CameraPoint::Load(engine::FieldReader& fields) {
    const std::string where = fields.Where();
    fields.Reference("curve", [this, where](engine::GameObject& object) {
        if (auto* limit = object.GetComponent<CameraLimit>()) {
            curve(limit);
        } else {
            engine::Log::Error("# template {} : curve names {}, which has no CameraLimit", where,
                               object.Name());
        }
    });
}
