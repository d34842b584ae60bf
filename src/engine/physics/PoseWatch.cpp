/*
 * Records the local transforms from an object up to, but excluding, a stop ancestor, then reports
 * what differs later. Capture stores the chain child first, and CompareLinks walks it again in
 * that order. With no object captured, everything counts as changed.
 */
#include "engine/physics/PoseWatch.h"

#include <cmath>

namespace engine {

namespace {

bool IsNaN(Vector2 v) {
    return std::isnan(v.x) || std::isnan(v.y);
}

}  // namespace

bool PoseWatch::Link::HasNaN() const {
    return IsNaN(position.XY()) || std::isnan(position.z) || std::isnan(rotation) || IsNaN(scale);
}

unsigned PoseWatch::CompareLinks(const GameObject& object, const GameObject* stop) const {
    if (m_pObject == nullptr) return kMoved | kScaled | kReparented;
    unsigned change = kNone;
    std::size_t i = 0;
    for (const GameObject* o = &object; o != nullptr && o != stop; o = o->Parent(), ++i) {
        if (i >= m_links.size() || m_links[i].object != o) {
            return kMoved | kScaled | kReparented;
        }
        const Transform& t = o->transform();
        const Link& link = m_links[i];
        if (t.LocalPosition() != link.position || t.LocalRotation() != link.rotation) {
            change |= kMoved;
        }
        if (t.LocalScale() != link.scale) change |= kScaled | kMoved;
    }
    // The chain got shorter: with three links stored and two walked, i ends at 2.
    if (i != m_links.size()) return kMoved | kScaled | kReparented;
    return change;
}

void PoseWatch::Capture(const GameObject& object, const GameObject* stop) {
    m_links.clear();
    m_pObject = &object;
    m_bRevisionTells = true;
    m_nRevision = object.transform().Revision();
    for (const GameObject* o = &object; o != nullptr && o != stop; o = o->Parent()) {
        const Transform& t = o->transform();
        const Link link{o, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        // NaN differs even from itself, so CompareLinks reports a move although nothing was
        // written; an equal revision cannot rule that out.
        if (link.HasNaN()) m_bRevisionTells = false;
        m_links.push_back(link);
    }
}

}  // namespace engine
