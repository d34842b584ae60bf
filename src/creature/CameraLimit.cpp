/*
 * Keeps the ordered anchors of one line and a dirty flag that tells when its shape changed.
 * CameraPoint::curve calls AddPoint and RemovePoint, so an anchor's own reference and this list
 * stay in step.
 */
#include "creature/CameraLimit.h"

#include <algorithm>

#include "creature/CameraPoint.h"
#include "engine/core/FieldReader.h"

CameraPoint* CameraLimit::Item(int index) const {
    if (index < 0 || index >= pointCount()) return nullptr;
    return points[static_cast<std::size_t>(index)].Get();
}

void CameraLimit::AddPoint(CameraPoint* point) {
    if (point == nullptr) return;
    points.emplace_back(point);
    dirty = true;
}

void CameraLimit::RemovePoint(CameraPoint* point) {
    const auto it = std::find_if(points.begin(), points.end(),
                                 [point](const engine::Ref<CameraPoint>& p) { return p == point; });
    // Later anchors move down one place, so an index taken earlier from GetPointIndex no longer
    // holds.
    if (it != points.end()) points.erase(it);
    dirty = false;
}

int CameraLimit::GetPointIndex(const CameraPoint* point) const {
    if (point == nullptr) return -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].Get() == point) return static_cast<int>(i);
    }
    return -1;
}

void CameraLimit::bClose(bool close) {
    if (close != _close) dirty = true;
    _close = close;
}

std::vector<CameraLimit::EditorLine> CameraLimit::EditorLines() const {
    std::vector<EditorLine> lines;
    // Empty references are skipped, so the anchors on either side of one are joined directly.
    std::vector<engine::Vector3> anchors;
    for (const auto& point : points) {
        if (point) anchors.push_back(point->position());
    }
    if (anchors.size() < 2) return lines;
    // Three anchors give two lines, and a closed line adds a third from the last back to the
    // first.
    for (std::size_t i = 0; i + 1 < anchors.size(); ++i) {
        lines.push_back({anchors[i], anchors[i + 1], drawColor});
    }
    if (_close) lines.push_back({anchors.back(), anchors.front(), drawColor});
    return lines;
}

void CameraLimit::Load(engine::FieldReader& fields) {
    if (const auto rgba = fields.Rgba("drawColor")) {
        drawColor = {(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]};
    }
    // The current value is the fallback, and bClose raises dirty only on a real change.
    bClose(fields.Bool("bClose", _close));
}
