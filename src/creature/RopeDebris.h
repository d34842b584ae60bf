// The piece of rope left behind on release: a chain of links hanging from the fastening
// point for a moment, then falling loose, gone after a second.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
class HingeJoint2D;
class LineRenderer;
class UIGrid;
}  // namespace engine

class RopeDebris : public engine::Component {
  public:
    static constexpr float HOLD_TIME = 0.5f;  // hanging from the fastening point
    static constexpr float FALL_TIME = 0.5f;  // falling loose before it goes
    // Nine links, so that eight gaps of an eighth span the rope from the hold to the hand.
    static constexpr int LINK_COUNT = 9;
    static constexpr float LINK_SPACING = 0.125f;
    static constexpr float LINK_MASS = 0.04f;
    static constexpr float LINK_DRAG = 0.8f;

    // Configured by the template.
    std::vector<engine::Ref<engine::GameObject>> transJoints;  // from the fastening point on
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::UIGrid> gridJoint;  // lays the links along its local x axis
    engine::Ref<engine::HingeJoint2D> hingeBroken;

    // Once, right after creation: the fastening point, the hand and the rope's colour.
    void Set(const engine::Vector3& vTarget, const engine::Vector3& vPlayer,
             const engine::Color& color);

    void LateUpdate() override;

  private:
    engine::Coroutine coLiveDelay();
};
