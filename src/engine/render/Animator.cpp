/*
 * Keeps a list of named poses and writes the current one onto the transforms when a state is
 * entered or the component is enabled; nothing is blended in between. SetTrigger resolves a
 * trigger to a state name and hands it to Play, which shares ApplyPose with OnEnable. Update only
 * advances the time spent in the state.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::AddState(AnimatorState state) {
    const bool first = m_states.empty();
    m_states.push_back(std::move(state));
    // The first state becomes current without its pose being applied; that waits for OnEnable or
    // Play.
    if (first) m_strState = m_states.front().name;
}

void Animator::AddTransition(AnimatorTransition transition) {
    m_transitions.push_back(std::move(transition));
}

const AnimatorState* Animator::Find(const std::string& name) const {
    for (const AnimatorState& s : m_states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void Animator::Play(const std::string& state) {
    if (Find(state) == nullptr) return;
    m_strState = state;
    m_fStateTime = 0.0f;
    // While disabled, only the name and time change; OnEnable applies the pose later.
    if (IsActiveAndEnabled()) ApplyPose();
}

void Animator::SetTrigger(const std::string& trigger) {
    for (const AnimatorTransition& t : m_transitions) {
        if (t.trigger == trigger && (t.from.empty() || t.from == m_strState)) {
            Play(t.to);
            // Stops at the first match: Play has changed the current state, so going on could
            // follow a second transition of the same trigger.
            return;
        }
    }
}

float Animator::CurrentStateLength() const {
    const AnimatorState* state = Find(m_strState);
    return state != nullptr ? state->length : 0.0f;
}

void Animator::OnEnable() {
    ApplyPose();
}

void Animator::Update() {
    m_fStateTime += Time::DeltaTime();
}

void Animator::ApplyPose() {
    const AnimatorState* state = Find(m_strState);
    if (state == nullptr) return;
    for (const PoseKey& key : state->pose) {
        GameObject* target = key.path.empty() ? &gameObject() : gameObject().Find(key.path);
        if (target == nullptr) continue;
        target->transform().LocalPosition(key.localPosition);
        target->transform().LocalRotation(key.localRotation);
        target->transform().LocalScale(key.localScale);
    }
}

}  // namespace engine
