#include "engine/physics/PoseWatch.h"

#include "engine/core/GameObject.h"

namespace engine {

unsigned PoseWatch::Compare(const GameObject& object, const GameObject* stop) const {
    if (!m_bCaptured) return kMoved | kScaled | kReparented;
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
    if (i != m_links.size()) return kMoved | kScaled | kReparented;
    return change;
}

void PoseWatch::Capture(const GameObject& object, const GameObject* stop) {
    m_links.clear();
    m_bCaptured = true;
    for (const GameObject* o = &object; o != nullptr && o != stop; o = o->Parent()) {
        const Transform& t = o->transform();
        m_links.push_back({o, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
    }
}

}  // namespace engine
