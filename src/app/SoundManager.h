// Sound effects and music.
#pragma once

#include "app/SceneSingleton.h"

class SoundManager : public SceneSingleton<SoundManager> {
  public:
    // Stops the background music; music arrives with the sound change.
    void StopBgm() {}
};
