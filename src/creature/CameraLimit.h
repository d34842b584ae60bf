// One line bounding the play camera over a block, made of anchor points in drawing order.
// Blocks carry a top and a bottom one; once a stage is built the stage reads their anchors'
// positions, block by block, and the play scenes keep the camera between the two.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace engine {
class FieldReader;
}

class CameraPoint;

class CameraLimit : public engine::Component {
  public:
    struct EditorLine {
        engine::Vector3 from;
        engine::Vector3 to;
        engine::Color color;
    };

    // The anchors in drawing order.
    std::vector<engine::Ref<CameraPoint>> points;
    engine::Color drawColor = engine::Color::White();
    // The anchors changed since the line was last taken as it is.
    bool dirty = true;

    // The anchor at index; nullptr outside 0 .. pointCount() - 1.
    CameraPoint* Item(int index) const;
    int pointCount() const { return static_cast<int>(points.size()); }
    void AddPoint(CameraPoint* point);
    void RemovePoint(CameraPoint* point);
    // A copy the caller may keep.
    std::vector<engine::Ref<CameraPoint>> GetAnchorPoints() const { return points; }
    // -1 when the anchor is not on this line.
    int GetPointIndex(const CameraPoint* point) const;
    void SetDirty() { dirty = true; }
    // The last anchor joins the first.
    bool bClose() const { return _close; }
    void bClose(bool close);

    // What the level editor draws of the line: each anchor to the next, and the last to the
    // first when closed; nothing for fewer than two anchors.
    std::vector<EditorLine> EditorLines() const;

    // Template fields: drawColor, bClose. Anchors join the line through their curve field, in
    // the order of the template.
    void Load(engine::FieldReader& fields);

  private:
    bool _close = false;
};
