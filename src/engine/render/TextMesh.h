// A line of text drawn in the world at its object's place, for labels that belong to the
// scene rather than the screen (a "+5" over a picked-up coin).
#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextMesh : public Renderer {
  public:
    const std::string& Text() const { return m_strText; }
    void Text(std::string text);
    const engine::Color& Color() const { return m_color; }
    void Color(const engine::Color& color) { m_color = color; }
    // Height of the text in world units (before the object's scale).
    float CharacterSize() const { return m_fCharacterSize; }
    void CharacterSize(float size) { m_fCharacterSize = size > 0.0f ? size : 0.0f; }

    void Render(FrameContext& frame) override;
    void OnDestroy() override;

  private:
    void ReleaseTexture();

    std::string m_strText;
    engine::Color m_color;
    float m_fCharacterSize = 0.5f;
    TextureHandle m_texture;
    bool m_bTextureDirty = true;
    int m_nFontSize = 0;  // the size the texture was made at
};

}  // namespace engine
