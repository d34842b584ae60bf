#include "stage/Lift.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "stage/StageClones.h"
#include "stage/StageManager.h"

void Lift::Awake() {
    m_rigidChair = GetComponent<engine::Rigidbody2D>();
}

void Lift::SetSpeed(float fSpeed) {
    m_fSpeed = fSpeed;
    if (engine::Rigidbody2D* chair = m_rigidChair.Get()) chair->AddRelativeForce({300.0f, 0.0f});
}

void Lift::Start() {
    m_LiftRailList.clear();
    if (StageManager::HasInstance()) m_LiftRailList = StageManager::instance()->m_LiftRailList;
    m_nIndex = SectionEnd(transform().Position().x);
    if (m_nIndex >= 0) m_fFinishPosX = m_LiftRailList[m_nIndex].x - 80.0f;
}

// Starting from the rail's last point would remove a lift at once whenever a later rail
// section exists: sections that begin right of the lift are passed over.
int Lift::SectionEnd(float x) const {
    int end = static_cast<int>(m_LiftRailList.size()) - 1;
    while (end >= 0) {
        if (IsGap(m_LiftRailList[end])) {
            --end;
            continue;
        }
        int start = end;
        while (start > 0 && !IsGap(m_LiftRailList[start - 1])) --start;
        if (m_LiftRailList[start].x > x) {
            end = start - 2;  // past the gap marker in front of this section
            continue;
        }
        return end;
    }
    return -1;
}

void Lift::FixedUpdate() {
    if (m_nIndex < 0) return;
    const engine::Vector3 position = transform().Position();
    if (position.x < m_fFinishPosX) {
        StageClones::Remove(gameObject());
        m_nIndex = -1;
        return;
    }
    while (m_nIndex >= 0 && position.x <= m_LiftRailList[m_nIndex].x) {
        --m_nIndex;
        if (m_nIndex >= 0 && IsGap(m_LiftRailList[m_nIndex])) {
            StageClones::Remove(gameObject());
            m_nIndex = -1;
            return;
        }
    }
    // Past the rail's first point with no gap marker before it: nothing left to follow.
    if (m_nIndex < 0) return;
    const engine::Vector2 next = engine::Vector2::MoveTowards(
        position.XY(), m_LiftRailList[m_nIndex], m_fSpeed * engine::Time::DeltaTime() / 10.0f);
    engine::Rigidbody2D* chair = m_rigidChair.Get();
    if (UseRigid && chair != nullptr) {
        chair->MovePosition(next);
    } else {
        transform().Position({next.x, next.y, 0.0f});
    }
}

void Lift::Load(engine::FieldReader& fields) {
    UseRigid = fields.Bool("UseRigid", UseRigid);
    m_fSpeed = fields.Float("m_fSpeed", m_fSpeed);
}
