// A chair that runs leftwards along the stage's roof rail at a tenth of its speed in units a
// second, and is removed at the end of its rail section or 80 units short of the section's
// right end.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class Rigidbody2D;
}  // namespace engine

class Lift : public engine::Component {
  public:
    // Move through the rigid body (pushing what it carries) instead of the transform.
    bool UseRigid = false;
    engine::Ref<engine::Rigidbody2D> m_rigidChair;
    float m_fSpeed = 0.0f;
    // The stage's rail points, taken at the first frame; (0, 0) marks a gap.
    std::vector<engine::Vector2> m_LiftRailList;
    // The rail point it heads for; below 0 it stands still.
    int m_nIndex = -1;
    float m_fFinishPosX = 0.0f;

    // Called by the catapult that fires the lift.
    void SetSpeed(float fSpeed);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Template fields: UseRigid, m_fSpeed.
    void Load(engine::FieldReader& fields);

  private:
    static bool IsGap(engine::Vector2 point) { return point.x == 0.0f && point.y == 0.0f; }
    // The right end of the rail section the lift starts in.
    int SectionEnd(float x) const;
};
