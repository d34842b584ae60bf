#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// Glyphs are made once at this size and scaled to the text's world height.
constexpr int kGlyphPixels = 48;
}  // namespace

void TextMesh::Text(std::string text) {
    if (text == m_strText) return;
    m_strText = std::move(text);
    m_bTextureDirty = true;
}

void TextMesh::Render(FrameContext& frame) {
    if (m_bTextureDirty) {
        ReleaseTexture();
        m_bTextureDirty = false;
        if (!m_strText.empty()) {
            RenderWorld& world = RenderWorld::Get();
            m_texture = world.Upload(world.Text().Render(m_strText, kGlyphPixels));
        }
    }
    if (!m_texture.Valid() || m_texture.height <= 0 || m_fCharacterSize <= 0.0f) return;
    const float height = m_fCharacterSize;
    const float width = height * static_cast<float>(m_texture.width) / m_texture.height;
    DrawQuad(frame, m_texture, {-0.5f * width, -0.5f * height}, {0.5f * width, 0.5f * height}, 0.0f,
             1.0f, m_color);
}

void TextMesh::OnDestroy() {
    ReleaseTexture();
}

void TextMesh::ReleaseTexture() {
    if (!m_texture.Valid()) return;
    RenderWorld::Get().Release(m_texture);
    m_texture = {};
}

}  // namespace engine
