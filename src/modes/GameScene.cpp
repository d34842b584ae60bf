#include "modes/GameScene.h"

// The attempt flow lands with the level play scene; until then the creature's reports end
// here and every killing contact is accepted.
void GameScene::StartRace() {}

void GameScene::UpdateSpeed(float) {}

bool GameScene::Fail(bool) { return true; }

void GameScene::GoalPass() {}
