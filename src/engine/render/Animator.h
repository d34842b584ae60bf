// Named states, each a pose of the object's children, switched by triggers. While the
// animator is disabled it leaves the transforms alone (physics may own them then).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct PoseKey {
    std::string path;  // child path from the animator's object; empty: the object itself
    Vector3 localPosition;
    float localRotation = 0.0f;
    Vector2 localScale{1, 1};
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds
    std::vector<PoseKey> pose;
};

struct AnimatorTransition {
    std::string trigger;
    std::string from;  // empty: from any state
    std::string to;
};

class Animator : public Component {
  public:
    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);

    // Enters the state at once; unknown names do nothing.
    void Play(const std::string& state);
    // Follows the first transition of that trigger from the current state.
    void SetTrigger(const std::string& trigger);

    const std::string& CurrentState() const { return m_strState; }
    float CurrentStateLength() const;
    float CurrentStateTime() const { return m_fStateTime; }

    void OnEnable() override;
    void Update() override;

  private:
    const AnimatorState* Find(const std::string& name) const;
    void ApplyPose();

    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_strState;
    float m_fStateTime = 0.0f;
};

}  // namespace engine
