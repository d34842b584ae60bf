#include "ui/game/GameSceneContent.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "modes/GameScene.h"
#include "ui/game/GameHud.h"
#include "ui/game/GameResultPanels.h"
#include "ui/game/GameTutorial.h"
#include "ui/game/PlayStageView.h"

void BuildGameScene(engine::Scene&) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    const PlayStageView view = PlayStageView::Build();
    engine::GameObject& object = engine::NewObject("GameScene");
    auto* scene = object.AddComponent<GameScene>();
    scene->cameraMain = view.cameraMain;
    scene->cameraOverlay = view.cameraOverlay;
    scene->pfTutorial = GameTutorial::TEMPLATE_NAME;
    GameHud::Build(*scene, object);
    GameResultPanels::Build(*scene, object);
}
