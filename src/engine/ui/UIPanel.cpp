/*
 * Maps the local clip through the object's transform; rotation widens it to a bounding box.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/GameObject.h"

namespace engine {

std::optional<UIRect> UIPanel::ReferenceClip() const {
    if (!m_clip) return std::nullopt;
    return m_clip->Transformed(transform().LocalToWorld());
}

}  // namespace engine
