// Lays out stages from their blocks; survives scene loads from its creation on. The
// assembly itself arrives with the stage change.
#pragma once

#include "app/SceneSingleton.h"

class StageManager : public SceneSingleton<StageManager> {
  public:
    void Awake() override;
};
