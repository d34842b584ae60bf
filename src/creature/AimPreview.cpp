/*
 * Each LateUpdate asks the creature where its rope would hit and draws a two-point line to that
 * spot with a mark at its end. Line and mark are switched on after a hit and hidden together when
 * there is nothing to aim at. Start decides once whether the component runs at all.
 */
#include "creature/AimPreview.h"

#include "creature/Tekko.h"
#include "data/PrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/LineRenderer.h"

bool AimPreview::IsShown(int nChoice, GameMode eMode, int nStageNo) {
    if (nChoice != PrefsManager::AIM_LINE_AUTO) return nChoice == 1;
    // With the choice left open, level stage 10 still shows the line and stage 11 does not; other
    // modes never do.
    return eMode == GameMode::Level && nStageNo >= 1 && nStageNo <= AUTO_LEVELS;
}

void AimPreview::Start() {
    m_Tekko = GetComponent<Tekko>();
    const GameSettings* settings = GameSettings::instance();
    // Hidden before the check, because a disabled component gets no LateUpdate that could hide
    // them later.
    Hide();
    // Where it never shows, it costs the frame nothing.
    if (settings == nullptr ||
        !IsShown(PrefsManager::AIM_LINE(), settings->GAME_MODE(), settings->STAGE_NO())) {
        Enabled(false);
    }
}

void AimPreview::LateUpdate() {
    const Tekko* tekko = m_Tekko.Get();
    // Once the rope holds, the rope itself shows where it went; after the run nothing is aimed.
    if (tekko == nullptr || !tekko->m_bMyControl || !tekko->IS_ACTIVE() || tekko->IsGrappling()) {
        Hide();
        return;
    }
    const engine::RaycastHit2D hit = tekko->AimHit();
    if (!hit) {
        Hide();
        return;
    }
    const engine::Vector2 from = tekko->AimOrigin();
    if (engine::LineRenderer* line = lineAim.Get()) {
        line->SetPosition(0, {from.x, from.y, 0.0f});
        line->SetPosition(1, {hit.point.x, hit.point.y, 0.0f});
        line->Enabled(true);
    }
    if (engine::GameObject* mark = objMark.Get()) {
        mark->transform().Position({hit.point.x, hit.point.y, 0.0f});
        mark->SetActive(true);
    }
}

void AimPreview::Hide() {
    if (engine::LineRenderer* line = lineAim.Get()) line->Enabled(false);
    if (engine::GameObject* mark = objMark.Get()) mark->SetActive(false);
}
