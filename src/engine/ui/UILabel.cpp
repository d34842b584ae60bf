/*
 * Breaks a string into styled lines, measures them, and draws them from a cached texture. LayOut
 * fills m_lines, sets the widget's size at the reference font size and marks the texture stale;
 * Draw remakes the texture at the window's pixel size when needed and lays the shadow or outline
 * quads under the glyphs. Measuring and rendering share m_lines, so the line breaks stay the same
 * at every window size. The label holds its glyph and mask textures until it remakes them or is
 * destroyed.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderWorld.h"

namespace engine {

namespace {

bool SameStyle(const UITextRun& a, const UITextRun& b) {
    return a.color == b.color && a.bold == b.bold;
}

// Adds text to a line, joining the last segment when the style is the same.
template <class Segment>
void Extend(std::vector<Segment>& line, const std::string& text, const Color& color, bool bold) {
    // Dropping empty text keeps an empty line free of segments, which flushWord relies on when it
    // asks whether a line has anything on it yet.
    if (text.empty()) return;
    if (!line.empty() && line.back().color == color && line.back().bold == bold) {
        line.back().text += text;
        return;
    }
    line.push_back({text, color, bold});
}

// A word (or the spaces before it) cut into pieces by style changes.
using Pieces = std::vector<UITextRun>;

float PiecesWidth(TextRenderer& text, const Pieces& pieces, int size) {
    float width = 0.0f;
    for (const UITextRun& p : pieces) width += text.Measure(p.text, size, p.bold).x;
    return width;
}

// Straight-alpha "over" of one pixel tinted by a colour.
std::uint32_t Over(std::uint32_t dst, std::uint32_t src, const Color& tint) {
    const float sa = ((src >> 24) & 0xFF) / 255.0f * tint.a;
    // Returning here also keeps the division by oa below from dividing by zero.
    if (sa <= 0.0f) return dst;
    const float da = ((dst >> 24) & 0xFF) / 255.0f;
    // Half-opaque white over an empty pixel gives oa 0.5 and a channel of 0.5 / 0.5 = 1, so soft
    // glyph edges keep their full colour; over opaque black it gives oa 1 and a channel of 0.5.
    const float oa = sa + da * (1.0f - sa);
    auto channel = [&](int shift, float t) {
        const float s = ((src >> shift) & 0xFF) / 255.0f * t;
        const float d = ((dst >> shift) & 0xFF) / 255.0f;
        return (s * sa + d * da * (1.0f - sa)) / oa;
    };
    return Image::Pack({channel(0, tint.r), channel(8, tint.g), channel(16, tint.b), oa});
}

void Blit(Image& dst, const Image& src, int left, int top, const Color& tint) {
    // The loop conditions cut off what passes the right and bottom edges, and the skip inside what
    // lies left of or above the image.
    for (int y = 0; y < src.height && top + y < dst.height; ++y) {
        for (int x = 0; x < src.width && left + x < dst.width; ++x) {
            if (left + x < 0 || top + y < 0) continue;
            std::uint32_t& d = dst.At(left + x, top + y);
            d = Over(d, src.At(x, y), tint);
        }
    }
}

}  // namespace

void UILabel::Text(std::string text) {
    // Setting the same text again costs no new layout, so callers may do it every frame.
    if (text == m_strText) return;
    m_strText = std::move(text);
    SizeChanged();
}

void UILabel::FontSize(int size) {
    size = std::max(size, 1);
    if (size == m_nFontSize) return;
    m_nFontSize = size;
    SizeChanged();
}

void UILabel::Bold(bool bold) {
    if (bold == m_bBold) return;
    m_bBold = bold;
    SizeChanged();
}

void UILabel::Markup(bool markup) {
    if (markup == m_bMarkup) return;
    m_bMarkup = markup;
    SizeChanged();
}

void UILabel::MaxWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == m_fMaxWidth) return;
    m_fMaxWidth = width;
    SizeChanged();
}

void UILabel::Alignment(UITextAlignment alignment) {
    if (alignment == m_eAlignment) return;
    m_eAlignment = alignment;
    // Alignment shifts lines inside the block but changes neither breaks nor size, so only the
    // texture is remade.
    m_bTextureDirty = true;
}

std::vector<UILabel::Line> UILabel::BreakLines() const {
    std::vector<UITextRun> runs =
        m_bMarkup ? UIMarkup::Parse(m_strText)
                  : std::vector<UITextRun>{{m_strText, engine::Color::White(), false}};
    // Markup can add bold to a bold label but not take it away.
    for (UITextRun& run : runs) run.bold = run.bold || m_bBold;

    // Hard lines first, each a list of runs.
    std::vector<std::vector<UITextRun>> hard(1);
    // Each newline opens another line, so "a\n\nb" gives three with an empty one between, and a
    // newline at the end leaves an empty last line.
    for (const UITextRun& run : runs) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t nl = run.text.find('\n', start);
            // Without a further newline nl is npos, the count becomes huge, and substr stops at
            // the end of the text.
            const std::string part = run.text.substr(start, nl - start);
            if (!part.empty()) hard.back().push_back({part, run.color, run.bold});
            if (nl == std::string::npos) break;
            hard.emplace_back();
            start = nl + 1;
        }
    }

    TextRenderer& text = RenderWorld::Get().Text();
    std::vector<Line> lines;
    for (const auto& hardLine : hard) {
        lines.emplace_back();
        if (m_fMaxWidth <= 0.0f) {
            for (const UITextRun& r : hardLine) Extend(lines.back(), r.text, r.color, r.bold);
            continue;
        }
        // Greedy wrapping: words (with the spaces before them) fill a line until the next
        // word would pass the width; a word wider than the width gets a line of its own.
        Pieces spaces, word;
        float width = 0.0f;
        auto flushWord = [&] {
            const float spaceWidth = PiecesWidth(text, spaces, m_nFontSize);
            const float wordWidth = PiecesWidth(text, word, m_nFontSize);
            // With a width of 100, a line at 70, a space of 5 and a word of 30 make 105, so the
            // word starts a new line and the space is dropped. An empty line takes any word,
            // however wide, and spaces without a word never cause a break.
            if (!lines.back().empty() && !word.empty() &&
                width + spaceWidth + wordWidth > m_fMaxWidth) {
                lines.emplace_back();
                width = 0.0f;
            } else {
                for (const UITextRun& p : spaces) Extend(lines.back(), p.text, p.color, p.bold);
                width += spaceWidth;
            }
            for (const UITextRun& p : word) Extend(lines.back(), p.text, p.color, p.bold);
            width += wordWidth;
            spaces.clear();
            word.clear();
        };
        for (const UITextRun& r : hardLine) {
            for (const char c : r.text) {
                // Only the plain space parts words; the bytes of a UTF-8 character never equal it,
                // so characters are not split.
                const bool space = c == ' ';
                // A space after a word closes it, so the word is placed before new spaces gather.
                if (space && !word.empty()) flushWord();
                Pieces& into = space ? spaces : word;
                // A style change starts a new piece, not a new word, so a word that is half bold
                // still wraps as one.
                if (into.empty() || !SameStyle(into.back(), r))
                    into.push_back({"", r.color, r.bold});
                into.back().text += c;
            }
        }
        // The last word, or the spaces at the end, has no space after it to place it.
        flushWord();
    }
    return lines;
}

void UILabel::LayOut() {
    // Empty text gives no lines at all rather than one empty line, which makes the size (0, 0).
    m_lines = m_strText.empty() ? std::vector<Line>{} : BreakLines();
    m_bTextureDirty = true;
    TextRenderer& text = RenderWorld::Get().Text();
    float width = 0.0f;
    for (const Line& line : m_lines) {
        float lineWidth = 0.0f;
        for (const Segment& s : line) lineWidth += text.Measure(s.text, m_nFontSize, s.bold).x;
        width = std::max(width, lineWidth);
    }
    const float lineHeight = m_lines.empty() ? 0.0f : text.Measure("", m_nFontSize).y;
    Size(width, lineHeight * static_cast<float>(m_lines.size()));
}

void UILabel::RenderTexture(int pixelSize) {
    ReleaseTexture();
    m_bTextureDirty = false;
    m_nTexturePixelSize = pixelSize;
    if (m_lines.empty()) return;
    TextRenderer& text = RenderWorld::Get().Text();
    std::vector<float> widths;
    float width = 0.0f;
    for (const Line& line : m_lines) {
        float w = 0.0f;
        for (const Segment& s : line) w += text.Measure(s.text, pixelSize, s.bold).x;
        widths.push_back(w);
        width = std::max(width, w);
    }
    const int lineHeight = static_cast<int>(text.Measure("", pixelSize).y);
    Image image, mask;
    // Rounding up keeps the last partly covered column: a width of 80.2 gives 81. The lower bound
    // of 1 avoids an image without area when the lines are empty.
    image.width = mask.width = std::max(1, static_cast<int>(std::ceil(width)));
    image.height = mask.height = std::max(1, lineHeight * static_cast<int>(m_lines.size()));
    const bool wantMask = m_eEffect != UITextEffect::None;
    RenderWorld& world = RenderWorld::Get();
    // Unseen glyphs need only their texture's size.
    const bool bPixels = world.Backend().DrawsPixels();
    if (bPixels) image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // Copied while the image is still blank, so the mask starts blank at the same size.
    if (wantMask) mask.pixels = image.pixels;
    for (std::size_t i = 0; bPixels && i < m_lines.size(); ++i) {
        float x = 0.0f;
        // In an image 101 wide, a centred line of 61 starts at x 20.
        if (m_eAlignment == UITextAlignment::Center) x = (image.width - widths[i]) * 0.5f;
        if (m_eAlignment == UITextAlignment::Right) x = image.width - widths[i];
        const int top = static_cast<int>(i) * lineHeight;
        for (const Segment& s : m_lines[i]) {
            const Image glyphs = text.Render(s.text, pixelSize, s.bold, false);
            Blit(image, glyphs, static_cast<int>(x), top, s.color);
            // The image has the markup colours baked in, while the white mask takes on whatever
            // colour Draw tints it with.
            if (wantMask) Blit(mask, glyphs, static_cast<int>(x), top, engine::Color::White());
            // The position stays fractional and is cut to a whole pixel only when blitting, so
            // rounding does not add up over the segments.
            x += text.Measure(s.text, pixelSize, s.bold).x;
        }
    }
    m_texture = world.Upload(image);
    if (wantMask) m_mask = world.Upload(mask);
}

void UILabel::ReleaseTexture() {
    if (!m_texture.Valid() && !m_mask.Valid()) return;
    RenderWorld& world = RenderWorld::Get();
    world.Release(m_texture);
    world.Release(m_mask);
    m_texture = {};
    m_mask = {};
}

void UILabel::Draw(UIDrawContext& context) {
    // m_lines and the local rectangle are read below, so the size must be settled first.
    SettleSize();
    if (m_lines.empty()) return;
    // Glyphs are made at the window's size of the text, so that they stay sharp when the
    // window is smaller or larger than the reference screen. An object's scale is left out:
    // a label popping in with a scale tween would otherwise be rendered every frame.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(m_nFontSize * context.frame.scale)));
    // Effect does not mark the texture stale, so an effect switched on later is noticed here by
    // its missing mask.
    const bool maskMissing = m_eEffect != UITextEffect::None && !m_mask.Valid();
    // A font size of 24 at a frame scale of 1.5 is rendered at 36 pixels; another window scale
    // that rounds to the same number keeps the texture.
    if (m_bTextureDirty || maskMissing || pixelSize != m_nTexturePixelSize) {
        RenderTexture(pixelSize);
    }
    // One texel a window pixel: the rect's size at the reference font size and the glyphs'
    // at the window's may differ by a pixel or two, so the glyphs keep their own size,
    // placed where the label's pivot is.
    const UIRect laidOut = LocalRect();
    // Brings texture pixels back to reference units: 180 pixels at scale 1.5 cover 120.
    const Vector2 glyphs{static_cast<float>(m_texture.width) / context.frame.scale,
                         static_cast<float>(m_texture.height) / context.frame.scale};
    const Vector2 p = Pivot();
    // For a rectangle from 0 to 100 and pivot 0.5 the anchor is 50, so glyphs 98 wide run from 1
    // to 99; with pivot 0 they would start at 0.
    const Vector2 at{laidOut.min.x + (laidOut.max.x - laidOut.min.x) * p.x,
                     laidOut.min.y + (laidOut.max.y - laidOut.min.y) * p.y};
    const UIRect rect{{at.x - glyphs.x * p.x, at.y - glyphs.y * p.y},
                      {at.x + glyphs.x * (1.0f - p.x), at.y + glyphs.y * (1.0f - p.y)}};
    const UIRect whole{{0.0f, 0.0f}, {1.0f, 1.0f}};
    if (m_eEffect != UITextEffect::None && m_mask.Valid()) {
        engine::Color shade = m_effectColor;
        // The effect fades with the label and its panels, but keeps its own colour whatever the
        // label's tint.
        shade.a *= context.color.a;
        const float d = m_fEffectDistance;
        static constexpr Vector2 kShadow[] = {{1, -1}};
        static constexpr Vector2 kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                               {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        // Local y grows upwards, so the shadow's one copy falls right and down, by (1.5, -1.5) at
        // the default distance; the outline draws eight copies around the glyphs.
        const std::span<const Vector2> offsets =
            m_eEffect == UITextEffect::Shadow ? std::span<const Vector2>(kShadow) : kOutline;
        for (const Vector2& o : offsets) {
            context.Quad(m_mask, {rect.min + o * d, rect.max + o * d}, whole, shade);
        }
    }
    // Drawn last so that the glyphs lie on top of their shadow or outline.
    context.Quad(m_texture, rect, whole, context.color);
}

void UILabel::OnDestroy() {
    ReleaseTexture();
}

}  // namespace engine
