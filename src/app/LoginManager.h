// The start scene's manager: keeps the screen awake, sets the resolution, records the first
// installed build, and at its first frame brings up the shared managers and the lobby.
#pragma once

#include <optional>

#include "app/SceneSingleton.h"
#include "modes/GameSettings.h"

class LoginManager : public SceneSingleton<LoginManager> {
  public:
    // A play scene the run opens straight into instead of the lobby; nStageNo is the Level
    // stage, the weekly stage being this week's.
    struct cDirectPlay {
        GameMode eMode = GameMode::Level;
        int nStageNo = 0;  // the quest step in Quest mode (0: the stored one)
    };
    static inline std::optional<cDirectPlay> DIRECT_PLAY;

    void Awake() override;
    void Start() override;

    void SetResolution();

  private:
    // False, with an error line, when the stage cannot be played; the lobby opens instead.
    static bool StartDirectPlay(const cDirectPlay& play);
    // Quest mode at the stored step, or at nStep first when it is not 0.
    static bool StartDirectQuest(int nStep);
};
