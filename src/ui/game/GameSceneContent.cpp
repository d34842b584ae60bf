/*
 * Puts the level scene together in order: an engine build scope held open throughout, then the
 * cameras and manager, then the HUD and result panels under the manager's object.
 */
#include "ui/game/GameSceneContent.h"

#include "engine/core/Engine.h"
#include "modes/GameScene.h"
#include "ui/game/GameHud.h"
#include "ui/game/GameResultPanels.h"
#include "ui/game/GameTutorial.h"
#include "ui/game/PlayStageView.h"

void BuildGameScene(engine::Scene&) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    GameScene& scene = PlayStageView::BuildWith<GameScene>("GameScene");
    scene.pfTutorial = GameTutorial::TEMPLATE_NAME;
    GameHud::Build(scene, scene.gameObject());
    GameResultPanels::Build(scene, scene.gameObject());
}
