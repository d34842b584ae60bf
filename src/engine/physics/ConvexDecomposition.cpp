/*
 * Cuts an outline, convex or not, into convex polygons small enough for the physics engine. Split
 * cleans the points, refuses outlines without area or with crossing edges, and makes the rest
 * counter-clockwise, which the later steps rely on. EarClip then cuts triangles, Merge joins
 * neighbours back into larger convex pieces, and Hull puts each one through the engine's own kind
 * of polygon set-up. Between those steps the pieces are lists of indices into the cleaned points,
 * so that shared edges can be matched exactly.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

namespace engine {

// Merge and Hull both limit pieces by this constant, so a Box2D built with another limit must stop
// the compile.
static_assert(ConvexDecomposition::kMaxVertices == b2_maxPolygonVertices);

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn at a, zero on a line. For
// (0,0), (1,0), (0,1) it is 1. Widening to double before subtracting limits rounding between close
// points.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double DistanceSquared(Vector2 a, Vector2 b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. A
// counter-clockwise unit square gives 1.
double SignedArea(std::span<const Vector2> p) {
    double twice = 0.0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice * 0.5;
}

// A turn of less than this (as the sine of the angle between the edges) is a straight line.
constexpr double kStraight = 1e-6;

bool IsStraight(Vector2 prev, Vector2 at, Vector2 next) {
    // The cross product equals both lengths times the sine, so scaling by the lengths makes the
    // test independent of size. A zero-length edge gives 0 <= 0 and counts as straight.
    const double lengths = std::sqrt(DistanceSquared(prev, at) * DistanceSquared(at, next));
    return std::fabs(Cross(prev, at, next)) <= kStraight * lengths;
}

// Drops repeated points and points on a straight line (or a zero-width spike).
std::vector<Vector2> Clean(std::span<const Vector2> outline, float minEdge) {
    const double minSq = static_cast<double>(minEdge) * minEdge;
    std::vector<Vector2> p;
    for (const Vector2 v : outline) {
        if (p.empty() || DistanceSquared(p.back(), v) >= minSq) p.push_back(v);
    }
    while (p.size() > 1 && DistanceSquared(p.front(), p.back()) < minSq) p.pop_back();
    bool changed = true;
    // Removing a point changes its neighbours' angles, so passes repeat until one removes nothing.
    // Fewer than three points may be left; Split checks for that.
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const std::size_t n = p.size();
            const Vector2 prev = p[(i + n - 1) % n], next = p[(i + 1) % n];
            // The second test catches the tip of a spike, whose two neighbours nearly coincide.
            if (IsStraight(prev, p[i], next) || DistanceSquared(prev, next) < minSq) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Stays on this index, where the next point has moved in. At 0 the unsigned value
                // wraps, and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return p;
}

// Two edges that cross each other properly (touching at a point does not count); the edges
// are given by their first point's index.
bool FindCrossing(const std::vector<Vector2>& p, std::size_t& first, std::size_t& second) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % n];
        // Starts two edges on, because adjacent edges share a point.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours across the closing edge
            const Vector2 c = p[j], d = p[(j + 1) % n];
            const double o1 = Cross(a, b, c), o2 = Cross(a, b, d);
            const double o3 = Cross(c, d, a), o4 = Cross(c, d, b);
            // Each edge must have the other's ends strictly on opposite sides. A zero means an end
            // lies on the other edge's line, which is a touch and is allowed.
            if (((o1 < 0 && o2 > 0) || (o1 > 0 && o2 < 0)) &&
                ((o3 < 0 && o4 > 0) || (o3 > 0 && o4 < 0))) {
                first = i;
                second = j;
                return true;
            }
        }
    }
    return false;
}

bool SamePoint(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// Triangles of a counter-clockwise outline as index triples; false when it got stuck
// (an outline crossing itself), with the triangles found so far.
bool EarClip(const std::vector<Vector2>& p, std::vector<std::vector<int>>& triangles) {
    const int n = static_cast<int>(p.size());
    // The remaining outline is a linked ring of indices. Cutting a corner only relinks its
    // neighbours, so indices already stored in triangles stay valid.
    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto isEar = [&](int i) {
        const int a = prev[i], c = next[i];
        if (Cross(p[a], p[i], p[c]) <= 0.0) return false;
        // Walks only the corners still in the ring, outside the candidate triangle's own three.
        for (int j = next[c]; j != a; j = next[j]) {
            const Vector2 q = p[j];
            // Where the outline touches itself, a different index can have a corner's exact
            // position. InTriangle counts the border as inside, so such a point would block the
            // ear.
            if (SamePoint(q, p[a]) || SamePoint(q, p[i]) || SamePoint(q, p[c])) continue;
            if (InTriangle(q, p[a], p[i], p[c])) return false;
        }
        return true;
    };
    int remaining = n;
    int at = 0;
    int sinceLastEar = 0;
    while (remaining > 3) {
        // The whole ring has been tried since the last cut without finding an ear, so going on
        // would loop forever.
        if (sinceLastEar > remaining) return false;
        // A corner of no area (left where the outline touches itself) goes without a triangle.
        if (IsStraight(p[prev[at]], p[at], p[next[at]])) {
            next[prev[at]] = next[at];
            prev[next[at]] = prev[at];
            --remaining;
            sinceLastEar = 0;
            at = prev[at];
            continue;
        }
        if (isEar(at)) {
            triangles.push_back({prev[at], at, next[at]});
            next[prev[at]] = next[at];
            prev[next[at]] = prev[at];
            --remaining;
            sinceLastEar = 0;
            // Steps back because the cut changed the angle at the previous corner, which may now
            // be an ear.
            at = prev[at];
        } else {
            at = next[at];
            ++sinceLastEar;
        }
    }
    // The last three corners are left out when they are flat.
    if (Cross(p[prev[at]], p[at], p[next[at]]) > 0.0) {
        triangles.push_back({prev[at], at, next[at]});
    }
    return true;
}

bool StrictlyConvex(const std::vector<int>& poly, const std::vector<Vector2>& p) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = p[poly[(i + n - 1) % n]], b = p[poly[i]], c = p[poly[(i + 1) % n]];
        // Straight corners fail too, so a merge is refused if it would leave a corner in the
        // middle of an edge.
        if (Cross(a, b, c) <= 0.0 || IsStraight(a, b, c)) return false;
    }
    return true;
}

// Joins P (holding edge a->b) and Q (holding b->a) across that shared edge.
std::vector<int> Join(const std::vector<int>& P, const std::vector<int>& Q, int a, int b) {
    // Takes P from b round to a, then Q's corners strictly between a and b. With P = {0,1,2}, Q =
    // {0,2,3}, a = 2 and b = 0, that is 0, 1, 2 and then 3.
    std::vector<int> joined;
    const auto ib = std::find(P.begin(), P.end(), b) - P.begin();
    const std::size_t np = P.size(), nq = Q.size();
    for (std::size_t k = 0; k < np; ++k) {
        joined.push_back(P[(ib + k) % np]);
        if (P[(ib + k) % np] == a) break;
    }
    const auto ia = std::find(Q.begin(), Q.end(), a) - Q.begin();
    for (std::size_t k = 1; k < nq; ++k) {
        const int v = Q[(ia + k) % nq];
        if (v == b) break;
        joined.push_back(v);
    }
    return joined;
}

// Merges neighbouring pieces while the union stays convex and small enough.
void Merge(std::vector<std::vector<int>>& pieces, const std::vector<Vector2>& p) {
    // Counter-clockwise neighbours run along their shared edge in opposite directions, so looking
    // up {b, a} finds the piece across a->b.
    std::map<std::pair<int, int>, int> owner;  // directed edge -> piece
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        const auto& poly = pieces[i];
        for (std::size_t k = 0; k < poly.size(); ++k) {
            owner[{poly[k], poly[(k + 1) % poly.size()]}] = i;
        }
    }
    std::vector<bool> alive(pieces.size(), true);
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        bool merged = true;
        // After a merge, the larger piece is scanned again from its first edge, since it has
        // gained new neighbours.
        while (merged && alive[i]) {
            merged = false;
            const std::vector<int> poly = pieces[i];
            for (std::size_t k = 0; k < poly.size() && !merged; ++k) {
                const int a = poly[k], b = poly[(k + 1) % poly.size()];
                const auto it = owner.find({b, a});
                if (it == owner.end() || it->second == i || !alive[it->second]) continue;
                const int j = it->second;
                // The shared edge's two ends are in both pieces. Two pieces of 5 make 8 corners,
                // not 10.
                if (poly.size() + pieces[j].size() - 2 > ConvexDecomposition::kMaxVertices) {
                    continue;
                }
                std::vector<int> joined = Join(poly, pieces[j], a, b);
                if (!StrictlyConvex(joined, p)) continue;
                // The shared edge is now inside the piece. The rest of j's edges pass to i, so
                // that later lookups find a living piece.
                owner.erase({a, b});
                owner.erase({b, a});
                for (std::size_t e = 0; e < pieces[j].size(); ++e) {
                    const auto key =
                        std::make_pair(pieces[j][e], pieces[j][(e + 1) % pieces[j].size()]);
                    if (const auto o = owner.find(key); o != owner.end() && o->second == j) {
                        o->second = i;
                    }
                }
                pieces[i] = std::move(joined);
                alive[j] = false;
                merged = true;
            }
        }
    }
    std::vector<std::vector<int>> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (alive[i]) kept.push_back(std::move(pieces[i]));
    }
    pieces = std::move(kept);
}

}  // namespace

std::vector<Vector2> ConvexDecomposition::Hull(std::span<const Vector2> points) {
    // The same welding and gift wrapping as the physics engine's polygon set-up, so that what
    // passes here never trips its checks.
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(kMaxVertices)) return {};
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vector2> ps;
    for (const Vector2 v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
        bool unique = true;
        for (const Vector2 q : ps) {
            const float dx = v.x - q.x, dy = v.y - q.y;
            if (dx * dx + dy * dy < weld * weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps.push_back(v);
    }
    const int n = static_cast<int>(ps.size());
    if (n < 3) return {};
    // Starts from the rightmost point, the lowest one on a tie, which is certain to be a corner of
    // the hull.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<int> hull;
    int ih = i0;
    for (;;) {
        // Ends the walk if rounding keeps it from coming back to its start.
        if (static_cast<int>(hull.size()) >= kMaxVertices) return {};
        hull.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const float rx = ps[ie].x - ps[ih].x, ry = ps[ie].y - ps[ih].y;
            const float vx = ps[j].x - ps[ih].x, vy = ps[j].y - ps[ih].y;
            const float c = rx * vy - ry * vx;
            // A negative value puts j to the right of the current candidate, so j replaces it, and
            // the walk runs counter-clockwise. On a tie the farther point wins, which drops points
            // in the middle of an edge.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && vx * vx + vy * vy > rx * rx + ry * ry) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    if (hull.size() < 3) return {};
    std::vector<Vector2> out;
    for (const int i : hull) out.push_back(ps[i]);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Vector2 e = out[(i + 1) % out.size()] - out[i];
        if (e.x * e.x + e.y * e.y <= b2_epsilon * b2_epsilon) return {};
    }
    // The engine asserts on an area at or below its epsilon; keep well clear of it.
    if (SignedArea(out) <= 10.0 * b2_epsilon) return {};
    return out;
}

ConvexPieces ConvexDecomposition::Split(std::span<const Vector2> outline, float minEdge) {
    ConvexPieces result;
    // Checked first, because NaN fails the comparisons that the steps below depend on.
    for (const Vector2 v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            result.error = "a point is not a finite number";
            return result;
        }
    }
    std::vector<Vector2> p = Clean(outline, minEdge);
    if (p.size() < 3) {
        result.error = fmt::format("{} distinct points do not make an area", p.size());
        return result;
    }
    const double area = SignedArea(p);
    if (std::fabs(area) <= 10.0 * b2_epsilon) {
        result.error = "the outline has no area";
        return result;
    }
    if (std::size_t i = 0, j = 0; FindCrossing(p, i, j)) {
        result.error = fmt::format("the outline crosses itself (edges from ({}, {}) and ({}, {}))",
                                   p[i].x, p[i].y, p[j].x, p[j].y);
        return result;
    }
    // EarClip accepts only left turns as ears, so a clockwise outline would yield none.
    if (area < 0.0) std::reverse(p.begin(), p.end());

    std::vector<std::vector<int>> pieces;
    if (!EarClip(p, pieces)) {
        // Not a return: the triangles found so far are still used, so a result can hold both
        // pieces and an error.
        result.error = "the outline folds onto itself; part of it is left out";
    }
    Merge(pieces, p);
    for (const auto& poly : pieces) {
        std::vector<Vector2> points;
        for (const int i : poly) points.push_back(p[i]);
        std::vector<Vector2> hull = Hull(points);
        // A piece too thin or small for the engine is counted and skipped, and the others are
        // kept.
        if (hull.empty()) {
            ++result.dropped;
        } else {
            result.pieces.push_back(std::move(hull));
        }
    }
    return result;
}

}  // namespace engine
