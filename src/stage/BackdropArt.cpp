/*
 * Paints one layer of a theme's scenery into an image, pixel by pixel. Paint wraps the image in a
 * Canvas, looks up the theme's palette, seeds a Dice and calls the painter for the layer. Painters
 * draw from back to front, since Canvas blends each shape over what is already there. All drawing
 * ends in Blend, which wraps columns round the sides and drops rows outside the image. Random
 * draws come from one sequence, so their number and order are part of the picture.
 */
#include "stage/BackdropArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using engine::Color;
using engine::Image;

namespace {

constexpr float kTau = 6.2831853f;

// Its own draws, so that painting leaves the game's random sequence as it was.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : m_gen(seed) {}
    // The remainder is 0 to 9999, so a value runs from 0 to 0.9999 and never reaches 1. Each call
    // moves the sequence on: an added or removed draw changes what is painted after it in the
    // layer.
    float Value() { return static_cast<float>(m_gen() % 10000u) / 10000.0f; }

  private:
    std::mt19937 m_gen;
};

// Drawing on an image in its own pixels (y down), blending over what is there.
class Canvas {
  public:
    explicit Canvas(Image& image) : m_image(image) {}
    int W() const { return m_image.width; }
    int H() const { return m_image.height; }

    // Callers may pass a raw edge distance as coverage, since it is clamped here. Column -3 in a
    // width of 1152 becomes 1149: C++ gives a negative remainder for a negative x, so the width is
    // added before the second remainder.
    void Blend(int x, int y, const Color& c, float coverage = 1.0f) {
        x = ((x % W()) + W()) % W();  // shapes wrap round the seam
        if (y < 0 || y >= H()) return;
        const float a = c.a * std::clamp(coverage, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        const std::uint32_t old = m_image.At(x, y);
        const Color o{(old & 0xFF) / 255.0f, ((old >> 8) & 0xFF) / 255.0f,
                      ((old >> 16) & 0xFF) / 255.0f, ((old >> 24) & 0xFF) / 255.0f};
        // Half cover over a half opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75. Dividing by this in
        // mix lets paint on an empty pixel keep its own colour, without a dark edge.
        const float outA = a + o.a * (1.0f - a);
        const auto mix = [&](float cc, float oc) {
            return outA > 0.0f ? (cc * a + oc * o.a * (1.0f - a)) / outA : 0.0f;
        };
        m_image.At(x, y) = Image::Pack({mix(c.r, o.r), mix(c.g, o.g), mix(c.b, o.b), outA});
    }

    // Fills every column below its height, top(x) in pixels from the top, edge smoothed.
    void FillBelow(const std::function<float(float)>& top, const Color& c) {
        // With t = 10.3 the first row is 10 at coverage 0.7, and row 11 gets 1.7, clamped to full.
        // A top above the image starts at row 0; one below it leaves the column empty.
        for (int x = 0; x < W(); ++x) {
            const float t = top(static_cast<float>(x));
            for (int y = std::max(0, static_cast<int>(t)); y < H(); ++y) {
                Blend(x, y, c, static_cast<float>(y) + 1.0f - t);
            }
        }
    }
    // Edges are cut to whole pixels, so a thin shape can vanish: x0 = 3.2 with w = 0.5 covers no
    // column, x0 = 3.8 covers column 3.
    void Rect(float x0, float y0, float w, float h, const Color& c) {
        for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) Blend(x, y, c);
        }
    }
    void Ellipse(float cx, float cy, float rx, float ry, const Color& c) {
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
                // Roughly the distance in pixels from the outline, negative inside. For a circle
                // of radius 10, a pixel centre 10.2 out gives 0.2 and so coverage 0.3. Both radii
                // must be above 0.
                const float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
                Blend(x, y, c, 0.5f - d);
            }
        }
    }
    // A triangle standing on its base from (cx - half, base) to (cx + half, base).
    void Peak(float cx, float base, float half, float height, const Color& c) {
        for (int y = static_cast<int>(base - height); y < static_cast<int>(base); ++y) {
            // Half the width at this row, 0 at the tip and growing evenly: half 20 and height 100
            // give 10 midway down. The slanting sides are smoothed, the base is cut at a whole
            // row.
            const float w = half * (static_cast<float>(y) - (base - height)) / height;
            for (int x = static_cast<int>(cx - w) - 1; x <= static_cast<int>(cx + w) + 1; ++x) {
                Blend(x, y, c, 0.5f + w - std::fabs(x + 0.5f - cx));
            }
        }
    }

  private:
    Image& m_image;
};

// A wave of whole periods across the width, so that the ends meet.
float Wave(float x, float width, int periods, float phase) {
    // periods is a whole number, so x = width lies that many full turns past x = 0 and gives the
    // same height. A fractional count would break the join between copies.
    return std::sin(kTau * periods * x / width + phase);
}

Color Shade(const Color& c, float towardsBlack) {
    return Color::Lerp(c, Color::Black().WithAlpha(c.a), towardsBlack);
}

void Sky(Canvas& g, const ThemePalette& p) {
    for (int y = 0; y < g.H(); ++y) {
        // 0 on the top row and 1 on the bottom one; the image must be at least 2 rows high.
        const Color c = Color::Lerp(p.sky, p.skyHorizon, static_cast<float>(y) / (g.H() - 1));
        for (int x = 0; x < g.W(); ++x) g.Blend(x, y, c);
    }
}

void Meadow(Canvas& g, BackdropArt::eLayer layer, const ThemePalette& p, Dice& rnd) {
    const float w = static_cast<float>(g.W()), h = static_cast<float>(g.H());
    if (layer == BackdropArt::eLayer::Far) {
        g.FillBelow(
            [&](float x) {
                return h * (0.4f + 0.12f * Wave(x, w, 2, 0.5f) + 0.05f * Wave(x, w, 5, 1.3f));
            },
            Color::Lerp(p.hills, p.skyHorizon, 0.45f));
        return;
    }
    const auto top = [&](float x) {
        return h * (0.62f + 0.07f * Wave(x, w, 3, 2.0f) + 0.03f * Wave(x, w, 7, 0.4f));
    };
    const Color trunk = Shade(p.hills, 0.55f), crown = Shade(p.hills, 0.2f);
    for (int i = 0; i < 14; ++i) {
        const float x = w * (i + 0.2f + 0.6f * rnd.Value()) / 14.0f;
        const float s = h * (0.09f + 0.05f * rnd.Value());
        // The foot goes 4 pixels below the ridge line. The hill is filled last and covers it, so
        // trunks on a slope show no gap beneath them.
        const float ground = top(x) + 4.0f;
        g.Rect(x - s * 0.12f, ground - s * 1.6f, s * 0.24f, s * 1.6f, trunk);
        g.Ellipse(x, ground - s * 1.7f, s * 0.8f, s * 0.9f, crown);
        g.Ellipse(x - s * 0.25f, ground - s * 1.95f, s * 0.35f, s * 0.3f,
                  Color::Lerp(crown, p.groundRim, 0.35f));
    }
    g.FillBelow(top, p.hills);
}

void Canyon(Canvas& g, BackdropArt::eLayer layer, const ThemePalette& p, Dice& rnd) {
    const float w = static_cast<float>(g.W()), h = static_cast<float>(g.H());
    if (layer == BackdropArt::eLayer::Far) {
        // Mesas: flat tops with steep sides over a low plain.
        const int count = 5;
        std::vector<std::pair<float, float>> mesas;  // centre, half width
        for (int i = 0; i < count; ++i) {
            mesas.push_back({w * (i + 0.5f) / count + w * 0.05f * (rnd.Value() - 0.5f),
                             w * (0.04f + 0.04f * rnd.Value())});
        }
        std::vector<float> tops;
        for (int i = 0; i < count; ++i) tops.push_back(h * (0.28f + 0.18f * rnd.Value()));
        const Color far = Color::Lerp(p.hills, p.skyHorizon, 0.45f);
        g.FillBelow(
            [&](float x) {
                float y = h * (0.72f + 0.03f * Wave(x, w, 4, 0.0f));
                for (int i = 0; i < count; ++i) {
                    // Distance beyond the edge of the flat top, negative on it. The side falls
                    // away over 0.015 of the width; halfway along, rise is 0.5 and y lies midway
                    // between mesa top and plain.
                    const float d = std::fabs(x - mesas[i].first) - mesas[i].second;
                    const float rise = std::clamp(1.0f - d / (w * 0.015f), 0.0f, 1.0f);
                    // Mesas can overlap; the smaller y wins, so a low one never cuts into a taller
                    // neighbour.
                    y = std::min(y, tops[i] + (y - tops[i]) * (1.0f - rise));
                }
                return y;
            },
            far);
        for (int i = 0; i < count; ++i) {  // a lighter band of rock under each top
            g.Rect(mesas[i].first - mesas[i].second, tops[i] + h * 0.05f, 2.0f * mesas[i].second,
                   h * 0.03f, Color::Lerp(far, p.skyHorizon, 0.35f));
        }
        return;
    }
    // Buttes and spires, and a few cacti on the near ridge.
    const auto top = [&](float x) {
        float y = h * (0.66f + 0.05f * Wave(x, w, 3, 1.0f));
        for (int i = 0; i < 4; ++i) {
            const float cx = w * (i + 0.5f) / 4.0f;
            const float d = std::fabs(x - cx) / (w * 0.025f);
            // Flat at the full 0.35 of the height while d is below about 0.71, then curving down
            // to nothing at about 1.73. In a width of 896, d = 1 is 22.4 pixels from the centre.
            y -= h * 0.35f * std::clamp(1.2f - d * d * 0.4f, 0.0f, 1.0f);
        }
        return y;
    };
    const Color cactus = Shade(p.hills, 0.35f);
    for (int i = 0; i < 9; ++i) {
        const float x = w * (i + 0.3f + 0.4f * rnd.Value()) / 9.0f + w * 0.06f;
        const float s = h * (0.08f + 0.04f * rnd.Value());
        const float ground = top(x) + 3.0f;
        g.Rect(x - s * 0.13f, ground - s * 1.6f, s * 0.26f, s * 1.6f, cactus);
        g.Rect(x - s * 0.55f, ground - s * 1.0f, s * 0.45f, s * 0.2f, cactus);
        g.Rect(x - s * 0.55f, ground - s * 1.4f, s * 0.2f, s * 0.5f, cactus);
        g.Rect(x + s * 0.1f, ground - s * 0.8f, s * 0.4f, s * 0.2f, cactus);
        g.Rect(x + s * 0.35f, ground - s * 1.15f, s * 0.2f, s * 0.45f, cactus);
    }
    g.FillBelow(top, p.hills);
}

void Factory(Canvas& g, BackdropArt::eLayer layer, const ThemePalette& p, Dice& rnd) {
    const float w = static_cast<float>(g.W()), h = static_cast<float>(g.H());
    const Color lit = Color::Lerp(p.accent, Color::White(), 0.4f).WithAlpha(0.85f);
    if (layer == BackdropArt::eLayer::Far) {
        // A city skyline with lit windows.
        const Color body = Color::Lerp(p.hills, p.skyHorizon, 0.35f);
        float x = 0.0f;
        while (x < w) {
            const float bw = w * (0.025f + 0.035f * rnd.Value());
            const float top = h * (0.25f + 0.45f * rnd.Value());
            // Cut to the space left, or Blend would wrap the last tower round onto the first.
            g.Rect(x, top, std::min(bw, w - x), h - top, body);
            for (float wy = top + 6.0f; wy < h - 8.0f; wy += 10.0f) {
                for (float wx = x + 4.0f; wx < x + bw - 6.0f; wx += 8.0f) {
                    // Each window place takes a draw, lit or not, so the image size and window
                    // spacing also change the towers that follow.
                    if (rnd.Value() < 0.35f) g.Rect(wx, wy, 4.0f, 5.0f, lit);
                }
            }
            x += bw + w * 0.004f;
        }
        return;
    }
    // The factory: sawtooth roofs, chimneys and a pipe along them.
    const Color body = p.hills;
    const float roof = h * 0.6f;
    g.Rect(0.0f, roof, w, h - roof, body);
    const int teeth = 16;
    for (int i = 0; i < teeth; ++i) {
        const float x0 = w * i / teeth, tw = w / teeth;
        for (int y = static_cast<int>(roof - tw * 0.4f); y < static_cast<int>(roof); ++y) {
            // 0 at the roof line, near 1 at the tip. The left edge moves in by this share of the
            // tooth while the right edge stays, so a tooth slopes on its left and drops sheer on
            // its right.
            const float rise = (roof - static_cast<float>(y)) / (tw * 0.4f);
            g.Rect(x0 + tw * rise, static_cast<float>(y), tw * (1.0f - rise), 1.0f, body);
        }
        if (i % 3 == 1) g.Rect(x0 + tw * 0.2f, roof + 8.0f, tw * 0.5f, 6.0f, lit);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = w * (i + 0.3f + 0.4f * rnd.Value()) / 5.0f;
        const float top = h * (0.12f + 0.2f * rnd.Value());
        g.Rect(x, top, w * 0.014f, roof - top, body);
        g.Rect(x - 2.0f, top, w * 0.014f + 4.0f, 5.0f, Shade(body, 0.3f));
    }
    g.Rect(0.0f, roof + h * 0.12f, w, 4.0f, Shade(body, 0.35f));
}

void Reef(Canvas& g, BackdropArt::eLayer layer, const ThemePalette& p, Dice& rnd) {
    const float w = static_cast<float>(g.W()), h = static_cast<float>(g.H());
    if (layer == BackdropArt::eLayer::Far) {
        g.FillBelow(
            [&](float x) {
                return h * (0.5f + 0.1f * Wave(x, w, 3, 0.3f) + 0.05f * Wave(x, w, 11, 2.0f) +
                            0.025f * Wave(x, w, 23, 1.0f));
            },
            Color::Lerp(p.hills, p.skyHorizon, 0.3f));
        return;
    }
    const auto top = [&](float x) {
        return h * (0.7f + 0.06f * Wave(x, w, 4, 1.7f) + 0.03f * Wave(x, w, 13, 0.2f));
    };
    const Color kelp = Color::Lerp(p.hills, Color::Rgb(0x2F8F5B), 0.6f);
    for (int i = 0; i < 22; ++i) {  // kelp strands swaying up from the floor
        const float x0 = w * (i + rnd.Value()) / 22.0f;
        const float tall = h * (0.3f + 0.35f * rnd.Value());
        const float phase = kTau * rnd.Value();
        // One flat blob for each pixel of height, overlapping into a strand. top is read at x0,
        // not at the swaying x, so that the strand rises evenly from one point of the floor.
        for (float t = 0.0f; t < tall; t += 1.0f) {
            const float x = x0 + 5.0f * std::sin(phase + t * 0.06f);
            g.Ellipse(x, top(x0) - t + 4.0f, 2.6f, 1.2f, kelp);
        }
    }
    const Color coral[3] = {Color::Rgb(0xE2707E), Color::Rgb(0xF29E6B), Color::Rgb(0xB27BD6)};
    for (int i = 0; i < 12; ++i) {  // coral heads
        const float x = w * (i + rnd.Value()) / 12.0f;
        const float s = h * (0.04f + 0.04f * rnd.Value());
        const Color c = Color::Lerp(coral[i % 3], p.hills, 0.45f);
        for (int k = 0; k < 4; ++k) {
            g.Ellipse(x + (k - 1.5f) * s * 0.6f, top(x) - s * (0.5f + 0.4f * (k % 2)), s * 0.5f,
                      s * 0.6f, c);
        }
    }
    g.FillBelow(top, p.hills);
}

void Snowfield(Canvas& g, BackdropArt::eLayer layer, const ThemePalette& p, Dice& rnd) {
    const float w = static_cast<float>(g.W()), h = static_cast<float>(g.H());
    if (layer == BackdropArt::eLayer::Far) {
        // Jagged peaks with snow on their tops.
        const Color rock = Color::Lerp(Color::Rgb(0x6F86A0), p.skyHorizon, 0.25f);
        const int count = 7;
        for (int i = 0; i < count; ++i) {
            const float cx = w * (i + 0.5f) / count, half = w * (0.07f + 0.04f * rnd.Value());
            const float tall = h * (0.45f + 0.35f * rnd.Value());
            for (float dx : {-w, 0.0f, w}) {  // drawn again across the seam
                g.Peak(cx + dx, h, half, tall, rock);
                g.Peak(cx + dx, h - tall * 0.7f, half * 0.3f, tall * 0.3f, p.ground);
            }
        }
        return;
    }
    const auto top = [&](float x) { return h * (0.7f + 0.05f * Wave(x, w, 3, 0.9f)); };
    const Color pine = Color::Rgb(0x3F6B5C);
    for (int i = 0; i < 18; ++i) {
        const float x = w * (i + rnd.Value()) / 18.0f;
        const float s = h * (0.1f + 0.06f * rnd.Value());
        const float ground = top(x) + 4.0f;
        g.Rect(x - s * 0.07f, ground - s * 0.5f, s * 0.14f, s * 0.5f, Shade(pine, 0.4f));
        for (int k = 0; k < 3; ++k) {
            // Tiers start 0.45 s apart but are 0.7 s tall, so each overlaps the one below. The
            // snow starts 0.45 s up and is 0.25 s tall, which puts its tip on the tier's.
            const float base = ground - s * (0.35f + 0.45f * k);
            g.Peak(x, base, s * (0.55f - 0.12f * k), s * 0.7f, pine);
            g.Peak(x, base - s * 0.45f, s * (0.2f - 0.04f * k), s * 0.25f, p.ground);
        }
    }
    g.FillBelow(top, p.hills);
}

void Light(Canvas& g, int nThema, const ThemePalette& p, Dice& rnd) {
    const float w = static_cast<float>(g.W()), h = static_cast<float>(g.H());
    if (nThema == 3) {  // stars and a moon
        for (int i = 0; i < 70; ++i) {
            const float r = 0.8f + 1.2f * rnd.Value();
            g.Ellipse(w * rnd.Value(), h * 0.8f * rnd.Value(), r, r,
                      Color::White().WithAlpha(0.5f + 0.5f * rnd.Value()));
        }
        g.Ellipse(w * 0.7f, h * 0.2f, h * 0.09f, h * 0.09f, Color::Rgb(0xF4F1DE));
        // Blending cannot clear paint, so the crescent comes from covering most of the moon with a
        // sky-coloured disc, set to the right and slightly up.
        g.Ellipse(w * 0.7f + h * 0.04f, h * 0.18f, h * 0.08f, h * 0.08f, p.sky);
        return;
    }
    if (nThema == 4) {  // light from the surface, in slanted shafts
        for (int i = 0; i < 7; ++i) {
            const float x0 = w * (i + rnd.Value()) / 7.0f,
                        width = w * (0.02f + 0.03f * rnd.Value());
            for (int y = 0; y < g.H(); ++y) {
                // Alpha 0.16 at the surface, fading towards none at the bottom. Each row shifts
                // 0.35 pixel left, so row 100 starts 35 pixels from x0; parts left of the image
                // wrap round.
                const float fade = 0.16f * (1.0f - static_cast<float>(y) / h);
                g.Rect(x0 - y * 0.35f, static_cast<float>(y), width, 1.0f,
                       p.accent.WithAlpha(fade));
            }
        }
        return;
    }
    // Clouds: puffs in a row on a flat bottom.
    const Color cloud = Color::Lerp(p.skyHorizon, Color::White(), 0.6f).WithAlpha(0.85f);
    for (int i = 0; i < 5; ++i) {
        const float cx = w * (i + 0.5f) / 5.0f + w * 0.05f * rnd.Value();
        const float cy = h * (0.3f + 0.4f * rnd.Value()), s = h * (0.12f + 0.08f * rnd.Value());
        // Neighbouring puffs overlap, and two layers at 0.85 make 0.9775, so the cloud is denser
        // inside than at its edges.
        for (int k = -2; k <= 2; ++k) {
            g.Ellipse(cx + k * s * 0.8f, cy - s * (0.6f - 0.15f * std::abs(k)), s * 0.7f, s * 0.6f,
                      cloud);
        }
        g.Rect(cx - s * 2.0f, cy - s * 0.3f, s * 4.0f, s * 0.45f, cloud);
    }
}

}  // namespace

// Nothing clears the image first: gaps between shapes keep what the caller had there. Theme 3 with
// Near gives the seed 3 * 16 + 2 + 1 = 51; the factor 16 keeps pairs apart for up to 16 layers.
void BackdropArt::Paint(Image& image, int nThema, eLayer layer) {
    Canvas g(image);
    const ThemePalette& palette = ThemePalette::Of(nThema);
    // The same picture every time: the seed is the theme and layer.
    Dice rnd(static_cast<std::uint32_t>(nThema * 16 + static_cast<int>(layer) + 1));
    using Painter = void (*)(Canvas&, eLayer, const ThemePalette&, Dice&);
    constexpr Painter kScenery[5] = {Meadow, Canyon, Factory, Reef, Snowfield};
    switch (layer) {
        case eLayer::Sky:
            Sky(g, palette);
            break;
        case eLayer::Light:
            Light(g, nThema, palette, rnd);
            break;
        case eLayer::Far:
        case eLayer::Near:
            // The table runs in theme order, and clamping keeps the index within it: theme 0
            // paints the meadow, theme 9 the snowfield.
            kScenery[std::clamp(nThema, 1, 5) - 1](g, layer, palette, rnd);
            break;
    }
}
