// Lays its children out in cells, first cell at the grid's own place: rows left to right
// going down (horizontal), or columns top to bottom going right (vertical), with at most
// a given number of cells per line.
#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class UIGridArrangement { Horizontal, Vertical };

class UIGrid : public Component {
  public:
    UIGridArrangement Arrangement() const { return m_eArrangement; }
    void Arrangement(UIGridArrangement arrangement) { m_eArrangement = arrangement; }
    float CellWidth() const { return m_fCellWidth; }
    void CellWidth(float width) { m_fCellWidth = width; }
    float CellHeight() const { return m_fCellHeight; }
    void CellHeight(float height) { m_fCellHeight = height; }
    // 0: one line without end.
    int MaxPerLine() const { return m_nMaxPerLine; }
    void MaxPerLine(int count) { m_nMaxPerLine = count > 0 ? count : 0; }
    // Inactive children take no cell (the default), or keep theirs.
    bool HideInactive() const { return m_bHideInactive; }
    void HideInactive(bool hide) { m_bHideInactive = hide; }

    // Places the children now, in their order; z is kept.
    void Reposition();

    void Start() override;

  private:
    UIGridArrangement m_eArrangement = UIGridArrangement::Horizontal;
    float m_fCellWidth = 200.0f;
    float m_fCellHeight = 200.0f;
    int m_nMaxPerLine = 0;
    bool m_bHideInactive = true;
};

}  // namespace engine
