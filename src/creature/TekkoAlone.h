// The creature's single-player role: it sets the creature up as the equipped character
// and passes its reports on to the play scene of the mode (the quest scene in Quest mode,
// the level scene otherwise), which also pauses it through here.
#pragma once

#include "creature/ITekko.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Tekko;

class TekkoAlone : public engine::Component, public ITekko {
  public:
    // The role's own pause flag: false while paused.
    bool IS_ACTIVE = false;

    Tekko* GetTekko() const { return m_Tekko.Get(); }

    void iSetTekko(Tekko& tekko) override;
    void iUpdateSpeed(float fSpeedX) override;
    void iStartFly() override;
    void iStopFly() override;
    bool iDead() override;
    void iGoalPass() override;
    void iMultiGrapplingOn(engine::Vector2 vPoint) override;
    void iMultiGrapplingOff() override;

    // Called by the scene.
    void StartRace();
    // Deaf to presses while paused (the scene's stopped clock holds its bodies still); flies
    // on as it was when resumed.
    void Pause(bool bPause);

  private:
    engine::Ref<Tekko> m_Tekko;
};
