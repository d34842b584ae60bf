#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// The font size whose lines are pixels high, measured on a large size.
int FontSizeForLine(TextRenderer& text, float pixels) {
    constexpr int kProbe = 100;
    const float lineSkip = text.Measure("", kProbe).y;
    if (lineSkip <= 0.0f) return kProbe;
    return std::clamp(static_cast<int>(std::lround(pixels * kProbe / lineSkip)), 6, 256);
}
}  // namespace

void TextMesh::Text(std::string text) {
    if (text == m_strText) return;
    m_strText = std::move(text);
    m_bTextureDirty = true;
}

void TextMesh::Render(FrameContext& frame) {
    // Glyphs are made at the size the text shows in the window, so that they stay sharp at
    // every window size; the object's scale is left out, as a label's is.
    RenderWorld& world = RenderWorld::Get();
    const int nFontSize = FontSizeForLine(world.Text(), m_fCharacterSize * frame.WorldScale());
    if (m_bTextureDirty || nFontSize != m_nFontSize) {
        ReleaseTexture();
        m_bTextureDirty = false;
        m_nFontSize = nFontSize;
        if (!m_strText.empty()) m_texture = world.Upload(world.Text().Render(m_strText, nFontSize));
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
