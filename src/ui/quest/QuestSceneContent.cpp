/*
 * Builds the quest scene within one engine build scope: the stage view with its manager comes
 * first, because the HUD and result panels are built onto it.
 */
#include "ui/quest/QuestSceneContent.h"

#include "engine/core/Engine.h"
#include "modes/QuestScene.h"
#include "ui/game/PlayStageView.h"
#include "ui/quest/QuestHud.h"
#include "ui/quest/QuestResultPanels.h"

void BuildQuestScene(engine::Scene&) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    QuestScene& scene = PlayStageView::BuildWith<QuestScene>("QuestScene");
    QuestHud::Build(scene, scene.gameObject());
    QuestResultPanels::Build(scene, scene.gameObject());
}
