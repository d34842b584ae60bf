// Base of everything drawn in the world: sorting layer and order decide who is drawn on top.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/FrameContext.h"

namespace engine {

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    const std::string& SortingLayerName() const { return m_strSortingLayer; }
    void SortingLayerName(std::string name) { m_strSortingLayer = std::move(name); }
    int SortingOrder() const { return m_nSortingOrder; }
    void SortingOrder(int order) { m_nSortingOrder = order; }

    // Draws this renderer's part of the frame.
    virtual void Render(FrameContext& frame) = 0;

  protected:
    // A textured rectangle from lo to hi in local units, u running from u0 on its left edge
    // to u1 on its right. A backend that draws no pixels gets its triangles only.
    void DrawQuad(FrameContext& frame, TextureHandle texture, Vector2 lo, Vector2 hi, float u0,
                  float u1, Color color) const;

  private:
    std::string m_strSortingLayer = "Default";
    int m_nSortingOrder = 0;
};

}  // namespace engine
