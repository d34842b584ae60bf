// An axis-aligned rectangle in reference coordinates (or in an object's local space): widget
// bounds, panel clip areas and scroll view extents.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

struct UIRect {
    Vector2 min;
    Vector2 max;

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    bool operator==(const UIRect&) const = default;
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Overlaps(const UIRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    UIRect Intersect(const UIRect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    UIRect Union(const UIRect& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
    // The bounding box of this rectangle carried through a map (rotation makes it grow).
    UIRect Transformed(const Affine2& m) const {
        const Vector2 corners[4] = {m.Apply(min), m.Apply({max.x, min.y}), m.Apply(max),
                                    m.Apply({min.x, max.y})};
        UIRect r{corners[0], corners[0]};
        for (const Vector2& c : corners) {
            r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
            r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
        }
        return r;
    }
};

}  // namespace engine
