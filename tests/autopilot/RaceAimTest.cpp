// The autopilot on a quest race: it goes out of its way for what the objective asks, gives up
// a map that cannot serve it, never extends a plan that broke the objective, and does not
// settle for a win that leaves letters on the map while a little more search would take them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "autopilot/AutoPilot.h"

namespace {

// A stage that counts rope holds, as in the autopilot's own tests: a shot held between 15
// and 30 frames carries the creature forward by its length, any other kills it. A shot held
// as long as one of the pickup holds takes a coin (nPickups at most) or that hold's letter.
// The objective is judged as the quest scene judges it.
class ObjectiveStage : public StageTrial {
  public:
    ObjectiveStage(QuestType eType, int nTarget, int nPickups)
        : m_eType(eType), m_nTarget(nTarget), m_nPickups(nPickups) {}

    TrialResult Run(const RopePlan& plan, int nStopFrame) override {
        TrialResult result;
        QuestProgress& quest = result.quest = Start();
        quest.nCoinsOnMap = m_eType == QuestType::Alphabet ? 0 : m_nPickups;
        quest.nLettersOnMap = m_eType == QuestType::Alphabet ? m_nPickups : 0;
        int nPickups = 0;
        std::vector<int> letters;
        for (const RopeShot& shot : plan.Shots()) {
            const int nHold = shot.nRelease - shot.nPress;
            if (nHold < 15 || nHold > 30) {
                result.bDead = true;
                return result;
            }
            const bool bPickup =
                std::find(m_pickupHolds.begin(), m_pickupHolds.end(), nHold) != m_pickupHolds.end();
            const bool bKnown = std::find(letters.begin(), letters.end(), nHold) != letters.end();
            if (bPickup && !bKnown) letters.push_back(nHold);
            if (bPickup && nPickups < m_nPickups) ++nPickups;
            ++quest.nRopeShots;
            quest.fTopSpeed = std::max(quest.fTopSpeed, static_cast<float>(nHold) / 2.0f);
            result.fX += static_cast<float>(nHold);
            if (result.fX >= kGoalX) {
                result.bFinished = true;
                result.nFrames = shot.nRelease;
                break;
            }
        }
        quest.nCoins = nPickups;
        quest.nLetters = static_cast<int>(letters.size());
        Judge(result);
        if (!result.bFinished) result.nFrames = nStopFrame;
        result.fTime = static_cast<float>(result.nFrames) / 50.0f;
        return result;
    }
    float GoalX() const override { return kGoalX; }
    int FrameLimit() const override { return 3000; }
    RaceAim Aim() const override { return RaceAim(Start(), kGoalX); }

    static constexpr float kGoalX = 100.0f;
    std::vector<int> m_pickupHolds = {20};

  private:
    QuestProgress Start() const {
        QuestProgress quest;
        quest.nStep = 1;
        quest.eType = m_eType;
        quest.nTarget = m_nTarget;
        return quest;
    }
    void Judge(TrialResult& result) const {
        QuestProgress& quest = result.quest;
        const int nSpeed = static_cast<int>(quest.fTopSpeed);
        if (m_eType == QuestType::Speed_JustMax && nSpeed > m_nTarget) {
            quest.eStatus = QuestStatus::Fail;
        }
        if (!result.bFinished) return;
        const bool bLetters = m_eType == QuestType::Alphabet;
        bool bMet = true;
        if (bLetters) bMet = quest.nLetters >= m_nTarget;
        if (m_eType == QuestType::Coin) bMet = quest.nCoins >= m_nTarget;
        if (m_eType == QuestType::Speed_JustMax) bMet = nSpeed == m_nTarget;
        quest.bComplete = bMet;
        quest.bMissed = !bMet && !bLetters;
        if (quest.bMissed) quest.eStatus = QuestStatus::Fail;
    }

    QuestType m_eType;
    int m_nTarget;
    int m_nPickups;
};

int HoldsOf(const RopePlan& plan, int nHold) {
    return static_cast<int>(
        std::count_if(plan.Shots().begin(), plan.Shots().end(),
                      [&](const RopeShot& s) { return s.nRelease - s.nPress == nHold; }));
}

TEST(RaceAimTest, TheSearchGoesOutOfItsWayForTheCoinsItNeeds) {
    // The coins lie on the short swings, which progress alone ranks last; with a beam of one
    // and nothing in reserve, what the score ranks first is all the search goes on with.
    ObjectiveStage stage(QuestType::Coin, 3, 3);
    stage.m_pickupHolds = {17};
    AutoPilotSettings settings;
    settings.holds.push_back(17);
    settings.nBeamWidth = 1;
    settings.nSpareWidth = 0;
    const AutoPilotResult found = AutoPilot(settings).Solve(stage);
    ASSERT_TRUE(found.bFinished);
    EXPECT_TRUE(found.result.quest.bComplete);
    EXPECT_GE(HoldsOf(found.plan, 17), 3) << found.plan.ToInputText();
}

TEST(RaceAimTest, AMapWithTooFewCoinsIsGivenUpAtOnce) {
    ObjectiveStage stage(QuestType::Coin, 4, 3);
    const AutoPilotResult found = AutoPilot().Solve(stage);
    EXPECT_FALSE(found.bFinished);
    EXPECT_EQ(found.nTrials, 1);
}

TEST(RaceAimTest, APlanThatBrokeTheObjectiveIsNeverExtended) {
    // Here the top speed is half the longest hold: a single 28-frame swing (14) breaks an
    // exact speed of 10 for good, which a plan of 20-frame swings alone keeps.
    ObjectiveStage stage(QuestType::Speed_JustMax, 10, 0);
    const AutoPilotResult found = AutoPilot().Solve(stage);
    ASSERT_TRUE(found.bFinished);
    EXPECT_TRUE(found.result.quest.bComplete);
    EXPECT_EQ(HoldsOf(found.plan, 20), static_cast<int>(found.plan.Shots().size()))
        << found.plan.ToInputText();
}

TEST(RaceAimTest, AWinIsBetteredUntilItHasEveryLetterTheMapOffers) {
    struct Case {
        int nPatience;
        int nLetters;
    };
    // Letters are kept from race to race: a race that reaches the goal with one of them goes on
    // to the next, but one that also takes the other is the better. Four shots can take one
    // of them on the way to the goal (28, 28, 28, 20); both take five.
    for (const Case& c : {Case{4, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.nPatience);
        ObjectiveStage stage(QuestType::Alphabet, 6, 2);
        stage.m_pickupHolds = {20, 17};
        AutoPilotSettings settings;
        settings.nPatience = c.nPatience;
        settings.holds.push_back(17);
        const AutoPilotResult found = AutoPilot(settings).Solve(stage);
        ASSERT_TRUE(found.bFinished);
        EXPECT_FALSE(found.result.quest.bComplete);
        EXPECT_EQ(found.result.quest.nLetters, c.nLetters) << found.plan.ToInputText();
    }
}

}  // namespace
