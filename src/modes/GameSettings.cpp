#include "modes/GameSettings.h"

void GameSettings::InitGameSettings() {
    m_nStageNo = 1;
    BET_GRADE = 0;
    m_eGameMode = GameMode::Level;
}
