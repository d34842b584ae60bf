// The shared record of what is being played: mode, stage and bet grade.
#pragma once

#include "app/SceneSingleton.h"

enum class GameMode { Level = 0, Quest = 1, Weekly = 2, Multi = 3 };
enum class eLobbyPanel { Home = 0, Level = 1, MUlti = 2, Weekly = 3 };
enum class Item { Revival = 0, Timer = 1 };

class GameSettings : public SceneSingleton<GameSettings> {
public:
    static constexpr int MAX_LEVEL = 96;
    static inline int BET_GRADE = 0;

    // Stage 1, bet grade 0, mode Level.
    void InitGameSettings();
    void SetMode(GameMode eMode) { m_eGameMode = eMode; }

    GameMode GAME_MODE() const { return m_eGameMode; }
    int STAGE_NO() const { return m_nStageNo; }

private:
    GameMode m_eGameMode = GameMode::Level;
    int m_nStageNo = 0;
};
