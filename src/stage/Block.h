// The root of every block template: how the block joins its neighbours, the camera band over
// it, where quest items may go, its optional traps and the rails' electric look, and the block
// table id it was built from.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class GameObject;
}  // namespace engine

class CameraLimit;

class Block : public engine::Component {
  public:
    // Heights of the left and right joins; the stage stacks blocks by them.
    float m_Height_Start = 0.0f;
    float m_Height_End = 0.0f;
    engine::Ref<CameraLimit> cameraLimitTop;
    engine::Ref<CameraLimit> cameraLimitBottom;
    // Switched by a trap string, one character a trap.
    std::vector<engine::Ref<engine::GameObject>> objTraps;
    // Places where quest items may be put.
    std::vector<engine::Ref<engine::GameObject>> transQuestPoints;
    // The rails' electric look: the descendant named "Electric", found on creation.
    engine::Ref<engine::GameObject> objElectric;

    int BLOCK_ID() const { return m_nBlockId; }
    void BLOCK_ID(int id) { m_nBlockId = id; }

    void Awake() override;
    // Character i switches trap i: "0" hides it, anything else shows it; traps past the
    // string's end keep their state. A string longer than the trap list changes nothing.
    void SetTrap(std::string_view strTrap);

    // Template fields: m_Height_Start, m_Height_End, cameraLimitTop and cameraLimitBottom
    // (objects with a CameraLimit), objTraps and transQuestPoints (lists of objects).
    void Load(engine::FieldReader& fields);

  private:
    int m_nBlockId = 0;
};
