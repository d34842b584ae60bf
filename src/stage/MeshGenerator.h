// Turns a block shape's outline into a filled mesh by ear clipping, optionally with a rim strip
// around it whose vertices carry the fade modifier in their second texture coordinate, and fits
// the shape's collider and rail line to the result. In play it only rebuilds on enable; the
// other operations run when templates are built (see resources/Prefabs/README.md).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateBuildHook.h"

namespace engine {
class FieldReader;
class MeshFilter;
}  // namespace engine

class MeshGenerator : public engine::Component, public engine::TemplateBuildHook {
  public:
    struct ClippingElem {
        engine::Vector3 pt;
        int ind = 0;
    };

    // What a template asks for once it is built, after the mesh: the collider fitted to the
    // shape and the rail lines copied from it.
    enum class eCollider { None, Polygon, Edge, Mesh };

    // The outline, counter-clockwise (x right, y up) for the triangulation to fill it.
    std::vector<engine::Vector2> points;
    engine::Ref<engine::MeshFilter> meshFilter;
    int m_nRailStart = 0;
    int m_nRailEnd = 0;
    // The mesh is shared with duplicates of the object rather than replaced by a private copy.
    bool linkedToClones = false;
    bool wasLinkedToClones = true;
    bool generateRim = false;
    float rimWidth = 0.7f;
    float rimFadeModifier = 1.5f;
    bool UseSnap = true;
    // Working data of the last build; vertices from numOfPolygonPointsOnLastMesh on are the
    // rim's.
    std::vector<engine::Vector3> vertices;
    std::vector<int> tris;
    std::vector<engine::Vector2> rimUV;
    int numOfPolygonPointsOnLastMesh = 0;

    void OnEnable() override;

    // Makes sure there is a mesh holder, an outline and a mesh, and builds when needed;
    // true when it built.
    bool Setup();
    void BuildMesh();
    // Triangle indices (three a triangle, clockwise) of a polygon given counter-clockwise.
    static std::vector<int> EarClipping(const std::vector<engine::Vector3>& pts);
    void GenerateRimMesh();
    void GenerateRimAtInteriorAngle(int prevInd, int curInd, engine::Vector2 cur,
                                    engine::Vector2 toPrev, engine::Vector2 toNext, float angle);
    void GenerateRimAtExteriorAngle(int prevInd, int curInd, engine::Vector2 cur,
                                    engine::Vector2 toPrev, engine::Vector2 toNext);
    // Degrees from a to b in the xy-plane, negative for a turn against the axis n.
    static float SignedAngleBetween(const engine::Vector3& a, const engine::Vector3& b,
                                    const engine::Vector3& n);
    // Points on the edges A-B and A-C count as inside, points on B-C do not.
    static bool PointInTri2(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                            engine::Vector2 P);

    // Authoring operations.
    void Reset();
    void UserRebuildMesh();
    void AddPolygonCollider();
    // The arguments are kept for the authoring tools; the collider follows the whole shape.
    void AddEdgeCollider(int startInd, int endInd);
    void GenerateMeshCollider();
    engine::MeshFilter* GetMeshFilter();
    void SetRail();
    void UserCopyElectricPos();

    // Template fields: the ones above under their own names, plus collider ("none",
    // "polygon", "edge", "mesh"), rail and electric (copy the rail into the line, then into
    // the child "Electric"'s line).
    void Load(engine::FieldReader& fields);
    void OnTemplateBuilt() override;

  private:
    // The points a collider takes: the rim's outer outline when the last build has a rim,
    // else the outline.
    std::vector<engine::Vector2> ColliderPoints() const;
    bool CanAdd2DCollider() const;

    eCollider m_eCollider = eCollider::None;
    bool m_bRail = false;
    bool m_bElectric = false;
};
