// The start scene's manager: keeps the screen awake, sets the resolution, records the first
// installed build, and at its first frame brings up the shared managers and the lobby.
#pragma once

#include "app/SceneSingleton.h"

class LoginManager : public SceneSingleton<LoginManager> {
  public:
    void Awake() override;
    void Start() override;

    void SetResolution();
};
