// A creature role for tests: it sets the creature up as a chosen character, writes down
// every report the creature makes, and answers a killing contact as told.
#pragma once

#include <vector>

#include "creature/ITekko.h"
#include "creature/Tekko.h"
#include "creature/TekkoTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"

class RoleProbe : public engine::Component, public ITekko {
  public:
    // The character the next probe sets its creature up as.
    static inline int s_nCharNo = 1;

    int nCharNo = s_nCharNo;
    float fStartX = 0.0f;
    bool bDeadAnswer = true;  // what iDead answers

    int nSetTekko = 0;
    int nStartFly = 0;
    int nStopFly = 0;
    int nDead = 0;
    int nGoalPass = 0;
    int nGrapOff = 0;
    std::vector<engine::Vector2> grapOn;
    float fLastSpeedX = 0.0f;
    int nSpeedReports = 0;

    void iSetTekko(Tekko& tekko) override {
        ++nSetTekko;
        tekko.InitSet(nCharNo, fStartX);
    }
    void iUpdateSpeed(float fSpeedX) override {
        fLastSpeedX = fSpeedX;
        ++nSpeedReports;
    }
    void iStartFly() override { ++nStartFly; }
    void iStopFly() override { ++nStopFly; }
    bool iDead() override {
        ++nDead;
        return bDeadAnswer;
    }
    void iGoalPass() override { ++nGoalPass; }
    void iMultiGrapplingOn(engine::Vector2 vPoint) override { grapOn.push_back(vPoint); }
    void iMultiGrapplingOff() override { ++nGrapOff; }

    // "ProbedTekko": the creature of s_nCharNo with this role instead of the level scene's.
    static void RegisterTemplate(engine::Engine& engine) {
        engine.Templates().Register("ProbedTekko", [](engine::GameObject& root) {
            BuildTekkoBody(root, s_nCharNo);
            root.AddComponent<RoleProbe>();
        });
    }
};
