// What a creature tells the game: the role component on the creature's object implements
// it and passes each report on to the scene that runs the creature.
#pragma once

#include "engine/core/Math.h"

class Tekko;

class ITekko {
  public:
    virtual ~ITekko() = default;

    // The creature has been created; a single-player role also configures and places it.
    virtual void iSetTekko(Tekko& tekko) = 0;
    // After every frame, with the main body's horizontal velocity.
    virtual void iUpdateSpeed(float fSpeedX) = 0;
    // The first press of a run.
    virtual void iStartFly() = 0;
    // Asked by the scene (a time-out, say), never by the creature itself.
    virtual void iStopFly() = 0;
    // A killing contact: true, the creature dies now; false, it is spared and flies on.
    virtual bool iDead() = 0;
    // The creature reached a goal and has stopped.
    virtual void iGoalPass() = 0;
    // After each rope shot that fastened, with the fastening point.
    virtual void iMultiGrapplingOn(engine::Vector2 vPoint) = 0;
    // On each release, in online races only.
    virtual void iMultiGrapplingOff() = 0;
};
