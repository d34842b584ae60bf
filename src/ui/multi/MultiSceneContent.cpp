/*
 * Assembles the online race's scene: the stage view comes first because it yields the MultiScene
 * that the HUD and panels are wired into.
 */
#include "ui/multi/MultiSceneContent.h"

#include "engine/core/Engine.h"
#include "multi/MultiScene.h"
#include "ui/game/PlayStageView.h"
#include "ui/multi/MultiHud.h"
#include "ui/multi/MultiPanels.h"

void BuildMultiScene(engine::Scene&) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    MultiScene& scene = PlayStageView::BuildWith<MultiScene>("MultiScene");
    MultiHud::Build(scene, scene.gameObject());
    MultiPanels::Build(scene, scene.gameObject());
}
