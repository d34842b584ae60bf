// An anchor of a camera limit line. It notices when it has been moved, so that its line is
// known to have changed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
}

class CameraLimit;

class CameraPoint : public engine::Component {
  public:
    // The world position at the last movement check.
    engine::Vector3 lastPosition;

    CameraLimit* curve() const { return m_curve.Get(); }
    // Leaves the previous line, if any, and joins the end of the new one.
    void curve(CameraLimit* limit);

    engine::Vector3 position() const;
    void position(const engine::Vector3& world);
    engine::Vector3 localPosition() const;
    void localPosition(const engine::Vector3& local);

    void Update() override;
    // A destroyed anchor leaves its line, so that the line never holds an empty place.
    void OnDestroy() override;

    // Template field: curve, the object holding the CameraLimit this anchor belongs to.
    void Load(engine::FieldReader& fields);

  private:
    engine::Ref<CameraLimit> m_curve;
};
