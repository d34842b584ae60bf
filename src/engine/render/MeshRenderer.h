// Draws its object's mesh (from the mesh filter) in a colour, optionally with a texture
// repeated once per unit of the mesh's texture coordinates.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileSplitter.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
  public:
    const engine::Color& Color() const { return m_color; }
    void Color(const engine::Color& color) { m_color = color; }
    const engine::Sprite& Texture() const { return m_texture; }
    void Texture(const engine::Sprite& texture) { m_texture = texture; }

    void Render(FrameContext& frame) override;

  private:
    Ref<MeshFilter> m_filter;  // the object's, found on the first draw that has one
    engine::Color m_color;
    engine::Sprite m_texture;
    // The mesh cut at its texture repeats, kept until the mesh changes.
    TiledMesh m_tiled;
    const void* m_pTiledMesh = nullptr;
    int m_nTiledVersion = -1;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine
