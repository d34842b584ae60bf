#include "multi/MultiScene.h"

float MultiScene::GoalPass() {
    m_eState = GameState::Stop;
    return 0.0f;
}

bool MultiScene::Dead() {
    m_eState = GameState::Stop;
    return true;
}

void MultiScene::OnClickExit() {}
