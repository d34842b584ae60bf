// The one objective of a quest race: the trackers it watches, the progress line the player
// sees, the rules that flag it met or broken as soon as that is known, and the decision at
// the goal. It keeps no store and draws nothing; the quest scene feeds it the race's reports
// and shows what it says.
#pragma once

#include <array>
#include <string>

#include "modes/QuestType.h"

enum class QuestStatus { Normal = 0, Success = 1, Fail = 2 };

class QuestObjective {
  public:
    static constexpr int MAX_ALPHABET = 6;
    // Speeds in the first seconds of a race do not count against a speed limit.
    static constexpr double SPEED_LIMIT_GRACE = 2.0;
    // Two collisions closer than this count once.
    static constexpr double COLLISION_SPACING = 1.0;
    // Where a long jump is measured from.
    static constexpr float JUMP_LONG_START_X = 35.0f;

    using Letters = std::array<bool, MAX_ALPHABET>;

    struct Quest {
        QuestType eType = QuestType::None;
        int nValue = 0;         // the target
        std::string strName;    // shown at the head of the line
        int nSuccess = 0;       // > 0 a target to exceed, < 0 one to stay under
        int nStoredStreak = 0;  // goals in a row before this race
        Letters storedLetters{};
    };

    // Before every race.
    void Reset(const Quest& quest);

    // The creature's speed, with the seconds since the race started.
    void Speed(float fSpeed, double fSecondsRaced);
    // A touch counted only once the spacing since the last counted one has passed; true
    // when it was counted. now: wall-clock seconds.
    bool Collision(double now);
    void RopeShot();
    void Coin();
    // True when the letter was not held yet.
    bool Alphabet(int nIndex);
    // A timed race's seconds left, every frame.
    void Clock(float fRemain);
    // The creature's x, every frame of a long-jump race.
    void Distance(float fCreatureX);

    // At the goal. nStreak: goals in a row with this one; bPass / bFail: a jump quest's ring
    // or bar was passed / an obstacle or pole was touched. bFailed is set when the quest is
    // lost (rather than only not finished yet).
    bool TryComplete(int nStreak, bool bPass, bool bTouched, bool& bFailed);

    QuestStatus Status() const { return m_eStatus; }
    const std::string& Line() const { return m_strLine; }
    const Letters& HeldLetters() const { return m_bAlphabets; }
    int LetterCount() const;
    bool IsAlphabetSuccess() const { return LetterCount() >= m_Quest.nValue; }

    float MaxSpeed() const { return m_fMaxSpeed; }
    float MinSpeed() const { return m_fMinSpeed; }
    int Coins() const { return m_nAcquireCoin; }
    int Collisions() const { return m_nCollisionCnt; }
    int RopeShots() const { return m_nGrapCnt; }
    float JumpDistance() const { return m_fJumpDist; }
    float Remaining() const { return m_fRemain; }
    // "+" for a target to exceed, "-" for one to stay under, "" for an exact one.
    std::string GetPM() const;

  private:
    void Flag(QuestStatus eStatus) { m_eStatus = eStatus; }
    bool Is(QuestType eType) const { return m_Quest.eType == eType; }
    // The progress line of the quest's type, as things stand.
    void UpdateLine(bool bLowestSpeed = false);

    Quest m_Quest;
    QuestStatus m_eStatus = QuestStatus::Normal;
    std::string m_strLine;
    float m_fMaxSpeed = 0.0f;
    float m_fMinSpeed = 999.0f;
    int m_nAcquireCoin = 0;
    int m_nCollisionCnt = 0;
    int m_nGrapCnt = 0;
    float m_fJumpDist = 0.0f;
    float m_fRemain = 0.0f;
    int m_nStreak = 0;
    double m_dtCollision = 0.0;
    Letters m_bAlphabets{};
};
