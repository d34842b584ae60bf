// Fires objects while a creature is in free flight: after a start delay, then once every
// period. A shot is a spread of pushed objects (Force), one object pushed straight along the
// catapult's aim (Linear), a lift put on the roof rail (Lift), or nothing (None).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class GameObject;
}  // namespace engine

class Catapult : public engine::Component {
  public:
    enum class Type { Force = 0, Linear = 1, Lift = 2, None = 3 };

    std::string m_prefabClone;
    float m_StartDelay = 0.0f;
    // Both 1: a fired object keeps its own scale.
    float m_ScaleMin = 1.0f;
    float m_ScaleMax = 1.0f;
    float m_FirePeriod = 2.0f;
    int m_FireCounts = 1;  // objects a shot, Force only
    Type m_eType = Type::Force;
    float m_fAngleRange = 60.0f;  // degrees either side of the aim, Force only
    int m_ForceMin = 250;         // Force only; the maximum is never drawn
    int m_ForceMax = 600;
    int m_Force = 1500;  // Linear only
    int m_Speed = 50;    // given to a fired lift

    // Found on creation: the children "Pos1" and "Pos2" (ends of the segment objects start
    // from) and the scene object "Clones".
    engine::Ref<engine::GameObject> m_transPos1;
    engine::Ref<engine::GameObject> m_transPos2;
    engine::Ref<engine::GameObject> m_transClones;
    // Seconds to the next shot.
    float m_fPeriod = 0.0f;
    // Rotation at the first frame; Force shots aim around it.
    engine::Vector3 m_vEulerAngles;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Template fields: the public ones above but the found objects; m_eType by name (Force,
    // Linear, Lift, None) or number.
    void Load(engine::FieldReader& fields);

  private:
    void Fire();
    // A point along Pos1-Pos2, or the catapult's own place without both.
    engine::Vector3 SpawnPoint() const;
    void ApplyScale(engine::GameObject& object) const;
    engine::GameObject* Create(engine::Vector3 position, float rotation) const;
};
