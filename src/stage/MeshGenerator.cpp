/*
 * Fills a flat outline with triangles, can surround it with a rim, and derives colliders and lines
 * from the same vertices. Setup decides whether a build is needed and BuildMesh does it:
 * EarClipping fills the outline, then GenerateRimMesh appends its vertices behind the outline's.
 * numOfPolygonPointsOnLastMesh marks where the two meet, and ColliderPoints relies on it.
 * Colliders therefore need a build first, SetRail needs a polygon collider, and
 * UserCopyElectricPos copies the line SetRail has filled; OnTemplateBuilt keeps to that order.
 */
#include "stage/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Looking down the z axis from the front, so that a left turn is negative.
constexpr Vector3 kBack{0.0f, 0.0f, -1.0f};

}  // namespace

void MeshGenerator::OnEnable() {
    Setup();
}

// Repeated calls are cheap: once a mesh is there and the link state is unchanged, nothing is
// built. A rebuild is forced when the mesh filter had to be added or when fewer than three points
// were replaced by the default triangle.
bool MeshGenerator::Setup() {
    bool built = false;
    if (!meshFilter) {
        meshFilter = GetComponent<engine::MeshFilter>();
        if (!meshFilter) {
            meshFilter = gameObject().AddComponent<engine::MeshFilter>();
            built = true;
        }
    }
    if (points.size() <= 2) {
        points = {{3.0f, 0.0f}, {0.0f, 3.0f}, {-3.0f, 0.0f}};
        numOfPolygonPointsOnLastMesh = 3;
        built = true;
    }
    // With the default flags (not linked now, linked before) the first call skips this branch and
    // builds a mesh of its own below; that clears wasLinkedToClones, so the second call comes in
    // here, finds the mesh and returns false.
    if (linkedToClones || !wasLinkedToClones) {
        if (meshFilter->GetMesh() != nullptr) {
            if (!built) return false;
            BuildMesh();
            return true;
        }
        wasLinkedToClones = linkedToClones;
        meshFilter->SetMesh(std::make_shared<engine::Mesh>());
        BuildMesh();
        return true;
    }
    // Linked before and not any more: the shape gets a mesh of its own.
    wasLinkedToClones = false;
    meshFilter->SetMesh(std::make_shared<engine::Mesh>());
    BuildMesh();
    return true;
}

// Rebuilds all arrays from points. The fill has to come before the rim, because EarClipping takes
// every vertex it is given as part of the outline, while the rim appends to both vertices and
// tris.
void MeshGenerator::BuildMesh() {
    if (!meshFilter) GetMeshFilter();
    vertices.clear();
    rimUV.clear();
    for (const Vector2& p : points) {
        vertices.emplace_back(p.x, p.y, 0.0f);
        rimUV.emplace_back(0.0f, 0.0f);
    }
    tris = EarClipping(vertices);
    if (generateRim) GenerateRimMesh();

    // Sized after the rim is added, so that normals and both sets of texture coordinates have one
    // entry for each vertex.
    std::vector<Vector3> normals(vertices.size(), kBack);
    std::vector<Vector2> uv;
    uv.reserve(vertices.size());
    // The texture coordinates are the local position, so a texture keeps its scale whatever the
    // size of the shape.
    for (const Vector3& v : vertices) uv.emplace_back(v.x, v.y);

    // An unlinked shape gets a new mesh at each build, which leaves other holders of the old one
    // untouched; a linked shape refills the mesh in place, so that its duplicates change with it.
    if (!linkedToClones || meshFilter->GetMesh() == nullptr) {
        meshFilter->SetMesh(std::make_shared<engine::Mesh>());
    }
    numOfPolygonPointsOnLastMesh = static_cast<int>(points.size());

    engine::Mesh& mesh = *meshFilter->GetMesh();
    mesh.Clear();
    // Copied rather than moved: the colliders read vertices after the build.
    mesh.vertices = vertices;
    mesh.triangles = tris;
    mesh.uv = std::move(uv);
    mesh.normals = std::move(normals);
    mesh.uv2 = rimUV;
    mesh.Changed();
}

// Cuts off one corner at a time until a triangle is left, so n points give n - 2 triangles. The
// square (0,0), (1,0), (1,1), (0,1) loses corner 0 first, giving 1, 0, 3, and the remaining three
// points give 3, 2, 1.
std::vector<int> MeshGenerator::EarClipping(const std::vector<Vector3>& pts) {
    std::vector<ClippingElem> elems;
    elems.reserve(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) elems.push_back({pts[i], static_cast<int>(i)});
    std::vector<int> result;
    if (pts.size() >= 3) result.reserve((pts.size() - 2) * 3);

    while (elems.size() >= 3) {
        const std::size_t count = elems.size();
        if (count == 3) {
            result.insert(result.end(), {elems[2].ind, elems[1].ind, elems[0].ind});
            return result;
        }
        bool clipped = false;
        for (std::size_t i = 0; i < count && !clipped; ++i) {
            const std::size_t prev = i == 0 ? count - 1 : i - 1;
            const std::size_t next = (i + 1) % count;
            const Vector2 P = elems[prev].pt.XY();
            const Vector2 C = elems[i].pt.XY();
            const Vector2 N = elems[next].pt.XY();
            // Only a strict left turn can be an ear; straight on or right never is.
            if (!(SignedAngleBetween(C - P, N - C, kBack) < 0.0f)) continue;
            bool ear = true;
            // A corner is an ear only if no other remaining point lies in its triangle; otherwise
            // the cut would cover ground outside the outline.
            for (std::size_t j = 0; j < count && ear; ++j) {
                if (j == prev || j == i || j == next) continue;
                if (PointInTri2(P, C, N, elems[j].pt.XY())) ear = false;
            }
            if (!ear) continue;
            // Written from next to previous, which turns the counter-clockwise outline into a
            // clockwise triangle. The index is the one in pts, as positions in elems shift with
            // each cut.
            result.insert(result.end(), {elems[next].ind, elems[i].ind, elems[prev].ind});
            elems.erase(elems.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // No ear left: a clockwise, self-intersecting or degenerate outline stays part-filled.
        if (!clipped) return result;
    }
    return result;
}

// Walks the corners in order and lays a strip outside the outline, each corner joining on to the
// last vertex added before it. Corners that point outwards, such as a square's with +90 degrees,
// get three vertices; notches, with a negative angle, get one. A square thus has 4 outline and 12
// rim vertices.
void MeshGenerator::GenerateRimMesh() {
    const int n = static_cast<int>(points.size());
    if (n < 3 || static_cast<int>(vertices.size()) < n) return;
    const int before = static_cast<int>(vertices.size());
    for (int c = 0; c < n; ++c) {
        const int prevInd = c == 0 ? n - 1 : c - 1;
        const int next = (c + 1) % n;
        const Vector2 cur = vertices[c].XY();
        const Vector2 toPrev = vertices[prevInd].XY() - cur;
        const Vector2 toNext = vertices[next].XY() - cur;
        const float angle = SignedAngleBetween(toPrev, toNext, kBack);
        // The sides lie on one line, so the corner adds no rim vertex.
        if (angle == 0.0f || angle == 180.0f) continue;
        if (angle < 0.0f) {
            GenerateRimAtInteriorAngle(prevInd, c, cur, toPrev, toNext, angle);
        } else if (angle > 0.0f) {
            GenerateRimAtExteriorAngle(prevInd, c, cur, toPrev, toNext);
        }
    }
    // The strip's last piece, from the last corner back to the first; only when there is a
    // rim at all, or the triangle would name a vertex that does not exist.
    const int last = static_cast<int>(vertices.size()) - 1;
    if (last >= before) tris.insert(tris.end(), {n - 1, n, last});
}

// Handles a notch, where the two rim edges meet in a single vertex on the bisector. At -90 degrees
// and a rimWidth of 0.7 the distance is 0.7 / sin(45 degrees), about 0.99.
void MeshGenerator::GenerateRimAtInteriorAngle(int prevInd, int curInd, Vector2 cur, Vector2 toPrev,
                                               Vector2 toNext, float angle) {
    const int V = static_cast<int>(vertices.size());
    const Vector2 bisector = (toPrev.Normalized() + toNext.Normalized()).Normalized();
    // Far enough out that both rim edges next to the corner lie rimWidth from the outline.
    const float distance = rimWidth / std::sin(-angle * engine::math::kPi / 360.0f);
    // V is the vertex added just below and V - 1 the end of the strip so far. For corner 0 V - 1
    // is still the last outline point, so the first triangle is flat, and GenerateRimMesh closes
    // that piece at the end.
    tris.insert(tris.end(), {V - 1, prevInd, curInd, V, V - 1, curInd});
    vertices.emplace_back(cur + bisector * distance);
    rimUV.emplace_back(rimFadeModifier, 0.0f);
}

// Bevels a corner that points outwards with three vertices at rimWidth from it. For corner (0,0)
// between (0,1) and (1,0) and a width of 0.7 they are (-0.7, 0), about (-0.49, -0.49), and (0,
// -0.7).
void MeshGenerator::GenerateRimAtExteriorAngle(int prevInd, int curInd, Vector2 cur, Vector2 toPrev,
                                               Vector2 toNext) {
    const int V = static_cast<int>(vertices.size());
    // For a counter-clockwise outline both point outwards.
    const Vector2 nPrev = Vector3::Cross(Vector3(toPrev), kBack).XY().Normalized();
    const Vector2 nNext = Vector3::Cross(kBack, Vector3(toNext)).XY().Normalized();
    tris.insert(tris.end(), {V - 1, prevInd, curInd, curInd, V, V - 1});
    vertices.emplace_back(cur + nPrev * rimWidth);
    // V + 1 and V + 2 are named before they are added, so the three vertices must be appended in
    // exactly this order.
    tris.insert(tris.end(), {V + 1, V, curInd});
    vertices.emplace_back(cur + (nPrev + nNext).Normalized() * rimWidth);
    tris.insert(tris.end(), {curInd, V + 2, V + 1});
    vertices.emplace_back(cur + nNext * rimWidth);
    for (int i = 0; i < 3; ++i) rimUV.emplace_back(rimFadeModifier, 0.0f);
}

// The z parts are dropped first. When both directions lie on one line the cross product is zero
// and the angle stays positive, 0 or 180.
float MeshGenerator::SignedAngleBetween(const Vector3& a, const Vector3& b, const Vector3& n) {
    const Vector3 flatA(a.x, a.y, 0.0f);
    const Vector3 flatB(b.x, b.y, 0.0f);
    const float angle = Vector3::Angle(flatA, flatB);
    const float side = Vector3::Dot(n, Vector3::Cross(flatA, flatB));
    return side < 0.0f ? -angle : angle;
}

bool MeshGenerator::PointInTri2(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    // In double: for the thin triangles of a finely drawn outline, dss dtt - dst^2 cancels
    // to noise in float, points inside are taken for outside, and the clipping goes wrong.
    const double sx = double(C.x) - A.x, sy = double(C.y) - A.y;
    const double tx = double(B.x) - A.x, ty = double(B.y) - A.y;
    const double wx = double(P.x) - A.x, wy = double(P.y) - A.y;
    const double dss = sx * sx + sy * sy;
    const double dst = sx * tx + sy * ty;
    const double dsw = sx * wx + sy * wy;
    const double dtt = tx * tx + ty * ty;
    const double dtw = tx * wx + ty * wy;
    const double inv = 1.0 / (dss * dtt - dst * dst);
    // P is A + u (C - A) + v (B - A). For A (0,1), B (0,0), C (1,0) and P (1,1), u is 1 and v is
    // -1, so P is outside.
    const double u = inv * (dtt * dsw - dst * dtw);
    const double v = inv * (dss * dtw - dst * dsw);
    return u >= 0.0 && v >= 0.0 && u + v < 1.0;
}

// Emptying points makes Setup put in the default triangle, which also forces the build.
void MeshGenerator::Reset() {
    points.clear();
    linkedToClones = false;
    generateRim = false;
    rimWidth = 0.7f;
    rimFadeModifier = 1.5f;
    Setup();
}

void MeshGenerator::UserRebuildMesh() {
    if (Setup()) return;
    BuildMesh();
    AddPolygonCollider();
    SetRail();
}

// An object carries either 2D or 3D colliders; GenerateMeshCollider holds to the same rule from
// the other side.
bool MeshGenerator::CanAdd2DCollider() const {
    if (GetComponent<engine::MeshCollider>() != nullptr) {
        engine::Log::Error(
            "MeshGenerator : {} already has a 3D collider, so a 2D collider cannot "
            "be added",
            gameObject().Name());
        return false;
    }
    if (vertices.empty() || points.size() < 3) {
        engine::Log::Error("MeshGenerator needs at least 3 points to build mesh");
        return false;
    }
    return true;
}

std::vector<Vector2> MeshGenerator::ColliderPoints() const {
    // A rim exists when the last build added vertices past the outline. (Counting vertices
    // against twice the outline would take an outline with many straight-on points, whose
    // rim is short, for one without a rim.)
    const std::size_t outline = static_cast<std::size_t>(std::max(numOfPolygonPointsOnLastMesh, 0));
    // The count comes from the last build, as points may have been edited since. A square with a
    // rim has 16 vertices and starts at 4; without one it has 4, not more than the outline, and
    // starts at 0.
    const std::size_t first = vertices.size() > outline && outline > 0 ? outline : 0;
    std::vector<Vector2> result;
    result.reserve(vertices.size() - first);
    for (std::size_t i = first; i < vertices.size(); ++i) result.push_back(vertices[i].XY());
    return result;
}

void MeshGenerator::AddPolygonCollider() {
    if (!CanAdd2DCollider()) return;
    auto* collider = GetComponent<engine::PolygonCollider2D>();
    if (collider == nullptr) collider = gameObject().AddComponent<engine::PolygonCollider2D>();
    collider->Points(ColliderPoints());
}

void MeshGenerator::AddEdgeCollider(int /*startInd*/, int /*endInd*/) {
    if (!CanAdd2DCollider()) return;
    gameObject().AddComponent<engine::EdgeCollider2D>()->Points(ColliderPoints());
}

void MeshGenerator::GenerateMeshCollider() {
    if (GetComponent<engine::Collider2D>() != nullptr) {
        engine::Log::Error(
            "MeshGenerator : {} already has a 2D collider, so a mesh collider "
            "cannot be added",
            gameObject().Name());
        return;
    }
    auto* collider = GetComponent<engine::MeshCollider>();
    if (collider == nullptr) collider = gameObject().AddComponent<engine::MeshCollider>();
    collider->SharedMesh(GetMeshFilter()->SharedMesh());
}

// Adds whatever is lacking, so that callers get a filter that holds a mesh, though that mesh may
// still be empty.
engine::MeshFilter* MeshGenerator::GetMeshFilter() {
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = gameObject().AddComponent<engine::MeshFilter>();
    if (meshFilter->GetMesh() == nullptr) meshFilter->SetMesh(std::make_shared<engine::Mesh>());
    return meshFilter.Get();
}

void MeshGenerator::SetRail() {
    auto* line = GetComponent<engine::LineRenderer>();
    const auto* collider = GetComponent<engine::PolygonCollider2D>();
    if (line == nullptr || collider == nullptr || collider->Points().empty()) return;
    std::vector<Vector3> rail;
    rail.reserve(collider->Points().size() + 1);
    for (const Vector2& p : collider->Points()) rail.emplace_back(p);
    // The collider's outline closes by itself but the line does not: repeating the first point
    // turns 4 points into 5 positions.
    rail.push_back(rail.front());
    line->SetPositions(std::move(rail));
}

void MeshGenerator::UserCopyElectricPos() {
    const auto* line = GetComponent<engine::LineRenderer>();
    engine::GameObject* electric = gameObject().Find("Electric");
    auto* electricLine =
        electric != nullptr ? electric->GetComponent<engine::LineRenderer>() : nullptr;
    if (line == nullptr || electricLine == nullptr) return;
    electricLine->SetPositions(line->Positions());
}

// Only records what the template asks for; colliders and lines are made later in OnTemplateBuilt.
void MeshGenerator::Load(engine::FieldReader& fields) {
    points = fields.Points("points");
    fields.ComponentReference("meshFilter", meshFilter, "MeshFilter");
    m_nRailStart = fields.Int("m_nRailStart", m_nRailStart);
    m_nRailEnd = fields.Int("m_nRailEnd", m_nRailEnd);
    linkedToClones = fields.Bool("linkedToClones", linkedToClones);
    generateRim = fields.Bool("generateRim", generateRim);
    rimWidth = fields.Float("rimWidth", rimWidth);
    rimFadeModifier = fields.Float("rimFadeModifier", rimFadeModifier);
    UseSnap = fields.Bool("UseSnap", UseSnap);

    const std::string collider = fields.String("collider", "none");
    if (collider == "none") {
        m_eCollider = eCollider::None;
    } else if (collider == "polygon") {
        m_eCollider = eCollider::Polygon;
    } else if (collider == "edge") {
        m_eCollider = eCollider::Edge;
    } else if (collider == "mesh") {
        m_eCollider = eCollider::Mesh;
    } else {
        // An unknown word is reported and m_eCollider keeps its value.
        fields.Error("collider = \"" + collider + "\" is not none, polygon, edge or mesh");
    }
    m_bRail = fields.Bool("rail", m_bRail);
    m_bElectric = fields.Bool("electric", m_bElectric);
}

void MeshGenerator::OnTemplateBuilt() {
    // With nothing to fit to the shape, the mesh is left for OnEnable to build.
    if (m_eCollider == eCollider::None && !m_bRail && !m_bElectric) return;
    Setup();
    switch (m_eCollider) {
        case eCollider::Polygon:
            AddPolygonCollider();
            break;
        case eCollider::Edge:
            AddEdgeCollider(m_nRailStart, m_nRailEnd);
            break;
        case eCollider::Mesh:
            GenerateMeshCollider();
            break;
        case eCollider::None:
            break;
    }
    if (m_bRail) SetRail();
    if (m_bElectric) UserCopyElectricPos();
}
