// A line or block of text in DejaVu Sans (Hangul, kana and kanji in a fallback face), with
// the inline colour and bold markup of UIMarkup, optional wrapping, and a shadow or outline
// to keep it readable over busy pictures. The widget's size is the printed size of the
// text, known without a window.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/ui/UIMarkup.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };
enum class UITextEffect { None, Shadow, Outline };

class UILabel : public UIWidget {
  public:
    UILabel() { Size(0.0f, 0.0f); }

    const std::string& Text() const { return m_strText; }
    void Text(std::string text);
    int FontSize() const { return m_nFontSize; }
    void FontSize(int size);
    // Bold for the whole text, besides "[b]" in it.
    bool Bold() const { return m_bBold; }
    void Bold(bool bold);
    // Whether tags in the text are read as markup; off, they print as typed.
    bool Markup() const { return m_bMarkup; }
    void Markup(bool markup);
    // Lines are broken between words to fit this width; 0 breaks only at "\n".
    float MaxWidth() const { return m_fMaxWidth; }
    void MaxWidth(float width);
    // How the lines of a block line up with one another.
    UITextAlignment Alignment() const { return m_eAlignment; }
    void Alignment(UITextAlignment alignment);

    UITextEffect Effect() const { return m_eEffect; }
    void Effect(UITextEffect effect) { m_eEffect = effect; }
    const engine::Color& EffectColor() const { return m_effectColor; }
    void EffectColor(const engine::Color& color) { m_effectColor = color; }
    float EffectDistance() const { return m_fEffectDistance; }
    void EffectDistance(float distance) { m_fEffectDistance = distance; }

    // The size of the text as printed, in reference pixels; (0, 0) for no text.
    Vector2 PrintedSize() const { return {Width(), Height()}; }
    // The text's texture; a new one is made only when the text, its size or style changes.
    TextureHandle Texture() const { return m_texture; }

    void Draw(UIDrawContext& context) override;
    void OnDestroy() override;

  private:
    // A stretch of one line printed in one style.
    struct Segment {
        std::string text;
        engine::Color color;
        bool bold = false;
    };
    using Line = std::vector<Segment>;

    void LayOut() override;
    std::vector<Line> BreakLines() const;
    void RenderTexture(int pixelSize);
    void ReleaseTexture();

    std::string m_strText;
    int m_nFontSize = 24;
    bool m_bBold = false;
    bool m_bMarkup = true;
    float m_fMaxWidth = 0.0f;
    UITextAlignment m_eAlignment = UITextAlignment::Center;
    UITextEffect m_eEffect = UITextEffect::None;
    engine::Color m_effectColor{0.0f, 0.0f, 0.0f, 0.6f};
    float m_fEffectDistance = 1.5f;

    std::vector<Line> m_lines;
    TextureHandle m_texture;
    TextureHandle m_mask;  // the glyphs in white, for the shadow or outline
    int m_nTexturePixelSize = 0;
    bool m_bTextureDirty = true;
};

}  // namespace engine
