// The daily attendance reward: on the first start of a calendar day the lobby opens a
// wheel of ten gold amounts; one spin turns it five times and on, and pays the amount that
// stops under the pointer.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class TweenRotation;
class UILabel;
}  // namespace engine

class Attend : public engine::Component {
  public:
    static constexpr int SEGMENTS = 10;
    // In wheel order: a turn of -36 x i degrees brings segment i under the pointer.
    static constexpr std::array<int, SEGMENTS> AttendGold = {60,  120, 200, 1200, 100,
                                                             160, 400, 140, 50,   900};
    static constexpr float SEGMENT_DEGREES = 360.0f / SEGMENTS;
    static constexpr float SPIN_DEGREES = 1800.0f;
    static constexpr float SPIN_SECONDS = 4.0f;

    engine::Ref<engine::GameObject> objRoot;  // the wheel's window
    std::array<engine::Ref<engine::UILabel>, SEGMENTS> labelGolds;
    engine::Ref<engine::GameObject> objSpinBtn;
    engine::Ref<engine::TweenRotation> twRotate;
    engine::Ref<engine::UILabel> labelRewardGold;
    engine::Ref<engine::GameObject> objCloseBtn;
    int m_nRewardIndex = 0;

    // The wheel's window below parent (hidden), drawn at that panel depth, and the Attend
    // on parent that knows it.
    static Attend* Build(engine::GameObject& parent, int nDepth);
    // The wheel's rotation that stops segment nIndex under the pointer.
    static float SpinTarget(int nIndex);

    void Awake() override;

    // Opens the wheel, unless the day's first start was already taken.
    void tryAttendance();
    void OnClickAttendSpin();
    void OnFinishSpin();
    void OnClickAttendClose();

    bool IsOpen() const;

  private:
    // The won amount with its coin, beside the wheel.
    void ShowReward(bool bShow);
};
