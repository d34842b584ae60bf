#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::Render(FrameContext& frame) {
    // Looked up once: a cast through the object's components for every mesh in every frame
    // was a good part of a headless frame.
    if (!m_filter) m_filter = GetComponent<MeshFilter>();
    const MeshFilter* filter = m_filter.Get();
    const Mesh* mesh = filter != nullptr ? filter->GetMesh() : nullptr;
    if (mesh == nullptr || mesh->triangles.empty()) return;
    if (mesh != m_pTiledMesh || mesh->version != m_nTiledVersion) {
        m_tiled = TileSplitter::Split(*mesh);
        m_pTiledMesh = mesh;
        m_nTiledVersion = mesh->version;
    }
    if (!frame.backend.DrawsPixels()) {
        frame.backend.DrawGeometry(m_texture.texture, {}, m_tiled.indices);
        return;
    }
    const Affine2 toWorld = transform().LocalToWorld();
    m_vertices.resize(m_tiled.positions.size());
    for (std::size_t i = 0; i < m_tiled.positions.size(); ++i) {
        m_vertices[i] = {frame.WorldToWindow(toWorld.Apply(m_tiled.positions[i])),
                         m_tiled.colors[i] * m_color, m_tiled.uv[i]};
    }
    frame.backend.DrawGeometry(m_texture.texture, m_vertices, m_tiled.indices);
}

}  // namespace engine
