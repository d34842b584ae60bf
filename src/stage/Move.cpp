/*
 * Awake takes both ends' local positions once and puts the part on the first; FixedUpdate then
 * steps it towards vPos[m_nDir]. Moving the end objects later does not change the path.
 */
#include "stage/Move.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Move::Awake() {
    engine::GameObject* body = transBody.Get();
    m_bReady = transPos1 && transPos2 && body != nullptr;
    if (!m_bReady) return;
    vPos = {transPos1->transform().LocalPosition(), transPos2->transform().LocalPosition()};
    body->transform().LocalPosition(vPos[0]);
}

void Move::FixedUpdate() {
    if (m_bDead || !m_bReady) return;
    engine::GameObject* body = transBody.Get();
    if (body == nullptr) return;
    const engine::Vector3 at = body->transform().LocalPosition();
    // m_nDir starts at 0 with the part already there, so the first step flips it to 1. MoveTowards
    // does not overshoot, so the part comes within the turning distance.
    if ((vPos[m_nDir] - at).Magnitude() < TURN_DISTANCE) m_nDir = 1 - m_nDir;
    body->transform().LocalPosition(
        engine::Vector3::MoveTowards(at, vPos[m_nDir], Speed * engine::Time::DeltaTime() / 10.0f));
}

void Move::Load(engine::FieldReader& fields) {
    for (auto [name, field] :
         {std::pair{"transPos1", &transPos1}, std::pair{"transPos2", &transPos2},
          std::pair{"transBody", &transBody}}) {
        fields.Reference(name, [target = field](engine::GameObject& object) { *target = &object; });
    }
    Speed = fields.Float("Speed", Speed);
    m_bDead = fields.Bool("m_bDead", m_bDead);
}
