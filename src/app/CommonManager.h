// Scene changes and their history, entry into the single-player play scenes, and quitting.
#pragma once

#include <string>

#include "app/SceneSingleton.h"
#include "modes/GameSettings.h"

class CommonManager : public SceneSingleton<CommonManager> {
  public:
    std::string strScenePrev;
    std::string strSceneCur;

    bool IS_LOBBY_SCENE() const;
    bool IS_MULTI_SCENE() const;
    std::string GetSceneName() const;

    // Loads the scene (at the end of the frame) and records it in the history; an unknown
    // name is logged and changes nothing.
    void ChangeScene(const std::string& strScene);
    // Enters the play scene of a single-player mode; the stage must be set beforehand.
    void ChangeGameScene(GameMode eMode);

    // Hides the remote-settings panels (cross-promotion and notices).
    void HideRemotePanels();

    // Quits the application (at the end of the current frame).
    void Exit();

  private:
    void LoadAndRecord(const std::string& strScene);
};
