/*
 * Sets the local positions of a grid's children, once at Start and again on each call of
 * Reposition.
 */
#include "engine/ui/UIGrid.h"

#include "engine/core/GameObject.h"

namespace engine {

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Reposition() {
    const GameObject& self = gameObject();
    int cell = 0;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject& child = *self.Child(i);
        if (m_bHideInactive && !child.ActiveSelf()) continue;
        // With 3 per line, cell 5 gives along 2 and across 1; arranged horizontally at the default
        // cell size it lands at (400, -200).
        const int along = m_nMaxPerLine > 0 ? cell % m_nMaxPerLine : cell;
        const int across = m_nMaxPerLine > 0 ? cell / m_nMaxPerLine : 0;
        const int column = m_eArrangement == UIGridArrangement::Horizontal ? along : across;
        const int row = m_eArrangement == UIGridArrangement::Horizontal ? across : along;
        Transform& t = child.transform();
        t.LocalPosition({column * m_fCellWidth, -row * m_fCellHeight, t.LocalPosition().z});
        ++cell;
    }
}

}  // namespace engine
