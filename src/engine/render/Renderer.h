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

  private:
    std::string m_strSortingLayer = "Default";
    int m_nSortingOrder = 0;
};

}  // namespace engine
