/*
 * Turns a sprite, its border and its fill settings into triangles for one widget. Draw picks the
 * path: whole, sliced and bar-filled pictures go through DrawSliced, which lays a three by three
 * grid over the rectangle and clips it to the part shown, while a partial radial fill goes through
 * DrawRadial, which builds a fan around the centre. Both end in one Triangles call with the
 * context's colour.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/RenderWorld.h"

namespace engine {

namespace {

constexpr int kShapePixels = 64;

Vector2 LerpIn(const UIRect& r, Vector2 t) {
    return {r.min.x + (r.max.x - r.min.x) * t.x, r.min.y + (r.max.y - r.min.y) * t.y};
}

}  // namespace

void UISprite::SpriteName(const std::string& path) {
    m_strSpriteName = path;
    m_sprite = RenderWorld::Get().LoadSprite(path);
}

// A rounded box makes even a Filled sprite Sliced, so a rounded bar needs Type(Filled) set after
// this call. Its border comes to 64 * 0.25 = 16 pixels a side.
void UISprite::Shape(ShapeKind kind) {
    m_strSpriteName.clear();
    m_sprite = RenderWorld::Get().Shape(kind, kShapePixels, kShapePixels);
    if (kind == ShapeKind::RoundedBox) {
        // The shape's corner radius is a quarter of its side.
        const float corner = kShapePixels * 0.25f;
        m_eType = UISpriteType::Sliced;
        m_border = {corner, corner, corner, corner};
    } else if (m_eType == UISpriteType::Sliced) {
        m_eType = UISpriteType::Simple;
    }
}

void UISprite::MakePixelPerfect() {
    if (m_sprite.Valid()) Size(m_sprite.PixelSize().x, m_sprite.PixelSize().y);
}

void UISprite::Draw(UIDrawContext& context) {
    const UIRect rect = LocalRect();
    if (rect.Empty()) return;
    // A Simple sprite ignores any border set on it: with zero borders the grid's outer cells
    // collapse and the middle one covers the rectangle.
    const UISliceBorder border = m_eType == UISpriteType::Simple ? UISliceBorder{} : m_border;
    // A full fill, radial included, takes the sliced path, so DrawRadial only gets amounts between
    // 0 and 1.
    if (m_eType != UISpriteType::Filled || m_fFillAmount >= 1.0f) {
        DrawSliced(context, rect, border, rect);
        return;
    }
    if (m_fFillAmount <= 0.0f) return;
    if (m_eFillDirection == UIFillDirection::Radial360) {
        DrawRadial(context, rect);
        return;
    }
    // With x from -50 to 50 and a fill of 0.25, the part shown is -50 to -25, or 25 to 50 when
    // inverted.
    UIRect shown = rect;
    const float f = m_fFillAmount;
    if (m_eFillDirection == UIFillDirection::Horizontal) {
        if (m_bInvert)
            shown.min.x = rect.max.x - rect.Width() * f;
        else
            shown.max.x = rect.min.x + rect.Width() * f;
    } else {
        if (m_bInvert)
            shown.min.y = rect.max.y - rect.Height() * f;
        else
            shown.max.y = rect.min.y + rect.Height() * f;
    }
    // The grid is still laid over the whole rect and only cut to the part shown, so filling
    // uncovers the picture rather than squeezing it.
    DrawSliced(context, rect, border, shown);
}

void UISprite::DrawSliced(UIDrawContext& context, const UIRect& rect, const UISliceBorder& border,
                          const UIRect& shown) const {
    const Vector2 pixels = m_sprite.Valid() ? m_sprite.PixelSize() : Vector2{1.0f, 1.0f};
    // Borders wider or taller than the widget shrink, all alike so that round corners stay
    // round, until the corners meet.
    const float fit = std::min({1.0f, rect.Width() / std::max(1e-3f, border.left + border.right),
                                rect.Height() / std::max(1e-3f, border.bottom + border.top)});
    // Borders of 16 + 16 on a widget 20 wide and tall give 20 / 32 = 0.625, so each corner is
    // drawn 10 wide and they meet in the middle.
    const float fitX = fit, fitY = fit;
    const float xs[4] = {rect.min.x, rect.min.x + border.left * fitX,
                         rect.max.x - border.right * fitX, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + border.bottom * fitY,
                         rect.max.y - border.top * fitY, rect.max.y};
    // Taken from the unshrunk borders, so a corner that was shrunk still shows its whole piece of
    // the picture: 16 of 64 pixels is 0.25.
    const float us[4] = {0.0f, border.left / pixels.x, 1.0f - border.right / pixels.x, 1.0f};
    const float vs[4] = {0.0f, border.bottom / pixels.y, 1.0f - border.top / pixels.y, 1.0f};
    // At most nine cells of four corners and two triangles: on the stack, as most widgets
    // are drawn this way every frame.
    std::array<Vector2, 9 * 4> points, uvs;
    std::array<int, 9 * 6> indices;
    int nPoints = 0, nIndices = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const UIRect cell{{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}};
            const UIRect part = cell.Intersect(shown);
            // Cells without width or height, as a zero border gives, must drop out here because
            // uvAt divides by the cell's size.
            if (part.Empty()) continue;
            // The texture coordinates of the part, in proportion within the cell.
            auto uvAt = [&](Vector2 p) {
                const Vector2 t{(p.x - cell.min.x) / cell.Width(),
                                (p.y - cell.min.y) / cell.Height()};
                return Vector2{us[x] + (us[x + 1] - us[x]) * t.x,
                               vs[y] + (vs[y + 1] - vs[y]) * t.y};
            };
            const int first = nPoints;
            for (const Vector2 p : {part.min, Vector2{part.max.x, part.min.y}, part.max,
                                    Vector2{part.min.x, part.max.y}}) {
                points[nPoints] = p;
                uvs[nPoints] = uvAt(p);
                ++nPoints;
            }
            // Two triangles sharing the diagonal from part.min to part.max; skipped cells add no
            // points, so indices count from first.
            for (const int i : {first, first + 1, first + 2, first, first + 2, first + 3}) {
                indices[nIndices++] = i;
            }
        }
    }
    // Only the filled front of each array is passed on; the indices past it were never set.
    context.Triangles(m_sprite.texture, std::span(points).first(nPoints),
                      std::span(uvs).first(nPoints), std::span(indices).first(nIndices),
                      context.color);
}

void UISprite::DrawRadial(UIDrawContext& context, const UIRect& rect) const {
    // Clockwise from twelve o'clock (counter-clockwise when inverted), worked out on the
    // square -1..1 and stretched over the rectangle.
    const float sweep = m_fFillAmount * 2.0f * math::kPi;
    const float sign = m_bInvert ? -1.0f : 1.0f;
    auto edgePoint = [sign](float angle) {
        // Dividing by the larger component pushes the direction out to the square's edge: at 45
        // degrees (0.71, 0.71) becomes (1, 1).
        const Vector2 d{sign * std::sin(angle), std::cos(angle)};
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    std::vector<Vector2> square{{0.0f, 0.0f}, edgePoint(0.0f)};
    // Adds the corners the sweep has passed, at 45, 135, 225 and 315 degrees. A fill of 0.5 sweeps
    // 180 degrees and takes the first two, giving five points and three triangles.
    for (int corner = 0; corner < 4; ++corner) {
        const float angle = (corner * 2 + 1) * math::kPi * 0.25f;
        if (angle < sweep) square.push_back(edgePoint(angle));
    }
    square.push_back(edgePoint(sweep));
    std::vector<Vector2> points, uvs;
    std::vector<int> indices;
    for (const Vector2& p : square) {
        // The same 0..1 place serves as position and texture coordinate, so the picture stays put
        // as the fill grows; borders play no part.
        const Vector2 t{(p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f};
        points.push_back(LerpIn(rect, t));
        uvs.push_back(t);
    }
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    context.Triangles(m_sprite.texture, points, uvs, indices, context.color);
}

}  // namespace engine
