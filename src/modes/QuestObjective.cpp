/*
 * Turns race reports into trackers, a progress line and a status. Reset must come before each
 * race, as it copies the quest and clears what the last race counted. Reports may flag a result
 * early, but that flag is provisional: one coin too many turns a Success into a Fail. At the goal
 * TryComplete judges the trackers afresh, whatever was flagged before.
 */
#include "modes/QuestObjective.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

int Whole(float f) {
    return static_cast<int>(std::floor(f));
}

}  // namespace

void QuestObjective::Reset(const Quest& quest) {
    m_Quest = quest;
    m_eStatus = QuestStatus::Normal;
    m_fMaxSpeed = 0.0f;
    // Starts high so that the first speed reported after the grace period becomes the minimum.
    m_fMinSpeed = 999.0f;
    m_nAcquireCoin = 0;
    m_nCollisionCnt = 0;
    m_nGrapCnt = 0;
    m_fJumpDist = 0.0f;
    m_fRemain = 0.0f;
    m_nStreak = quest.nStoredStreak;
    m_dtCollision = 0.0;
    m_bAlphabets = quest.storedLetters;
    UpdateLine();
    // Letters carried over from earlier races may already be enough, so the quest can be met
    // before the race starts.
    if (Is(QuestType::Alphabet) && IsAlphabetSuccess()) Flag(QuestStatus::Success);
}

int QuestObjective::LetterCount() const {
    return static_cast<int>(std::count(m_bAlphabets.begin(), m_bAlphabets.end(), true));
}

std::string QuestObjective::GetPM() const {
    return m_Quest.nSuccess > 0 ? "+" : m_Quest.nSuccess < 0 ? "-" : "";
}

void QuestObjective::UpdateLine(bool bLowestSpeed) {
    const std::string& name = m_Quest.strName;
    const int target = m_Quest.nValue;
    switch (m_Quest.eType) {
        case QuestType::Success:
        case QuestType::Success_Chain:
            // Counts the race under way: after two goals in a row with a target of 5, the line
            // shows 3/5.
            m_strLine = fmt::format("{0} ({1}/{2})", name, m_nStreak + 1, target);
            break;
        case QuestType::Alphabet:
            m_strLine = fmt::format("{0} ({1}/{2}+)", name, LetterCount(), target);
            break;
        case QuestType::Speed_Over:
        case QuestType::Speed_JustMax:
        case QuestType::Speed_Limit:
            m_strLine =
                fmt::format("{0} ({1}/{2}km{3})", name,
                            Whole(bLowestSpeed ? m_fMinSpeed : m_fMaxSpeed), target, GetPM());
            break;
        case QuestType::Coin:
        case QuestType::Coin_Just:
            m_strLine = fmt::format("{0} ({1}/{2}{3})", name, m_nAcquireCoin, target, GetPM());
            break;
        case QuestType::FastRun:
            // Shows whole seconds, cut down, and never below zero: 4.9 left reads 4.
            m_strLine = fmt::format("{0} ({1}/{2}sec+)", name,
                                    static_cast<int>(std::max(m_fRemain, 0.0f)), target);
            break;
        case QuestType::CollisionMin:
            m_strLine = fmt::format("{0} ({1}/{2}-)", name, m_nCollisionCnt, target);
            break;
        case QuestType::Rope_Over:
        case QuestType::Rope_Limit:
            m_strLine = fmt::format("{0} ({1}/{2}{3})", name, m_nGrapCnt, target, GetPM());
            break;
        case QuestType::Jump_Long:
            // Rounds down to a tenth, so that a jump of 11.96 m reads 11.9 and not 12.0 against a
            // target of 12.
            m_strLine =
                fmt::format("{0} ({1:.1f}/{2:.1f}m+)", name,
                            std::floor(m_fJumpDist * 10.0f) / 10.0f, static_cast<float>(target));
            break;
        case QuestType::Jump_High:
            m_strLine = fmt::format("{0} ({1}m)", name, target);
            break;
        case QuestType::Jump_Ring:
            m_strLine = fmt::format("{0} (Lv {1})", name, target);
            break;
        default:
            m_strLine = name;
            break;
    }
}

void QuestObjective::Speed(float fSpeed, double fSecondsRaced) {
    // A negative speed counts as standing still.
    const float s = std::max(fSpeed, 0.0f);
    const int target = m_Quest.nValue;
    // Only a new top speed can change the result of the two top-speed quests, so slower reports
    // skip the work.
    if (s > m_fMaxSpeed) {
        m_fMaxSpeed = s;
        if (Is(QuestType::Speed_Over)) {
            UpdateLine();
            if (s > static_cast<float>(target)) Flag(QuestStatus::Success);
        } else if (Is(QuestType::Speed_JustMax)) {
            UpdateLine();
            // Only the whole part counts: 20.9 is exactly 20.
            if (Whole(m_fMaxSpeed) == target) Flag(QuestStatus::Success);
            // The top speed never falls, so overshooting is final: with a target of 20, reaching
            // 20.9 flags Success and 21.0 then flags Fail.
            if (Whole(m_fMaxSpeed) > target) Flag(QuestStatus::Fail);
        }
    }
    if (Is(QuestType::Speed_Limit) && fSecondsRaced > SPEED_LIMIT_GRACE) {
        if (s < static_cast<float>(target)) Flag(QuestStatus::Fail);
        if (s < m_fMinSpeed) {
            m_fMinSpeed = s;
            // This quest is judged by its lowest speed, so the line must show that instead of the
            // top speed.
            UpdateLine(true);
        }
    }
}

bool QuestObjective::Collision(double now) {
    if (now < m_dtCollision) return false;
    // Only a counted touch moves the window: after one at 10.0, touches are ignored until 11.0,
    // however many come between. The start value of 0 lets the first touch count.
    m_dtCollision = now + COLLISION_SPACING;
    ++m_nCollisionCnt;
    UpdateLine();
    if (m_nCollisionCnt > m_Quest.nValue) Flag(QuestStatus::Fail);
    return true;
}

void QuestObjective::RopeShot() {
    ++m_nGrapCnt;
    UpdateLine();
    // The two rope quests differ at the target itself: with 3, the third shot meets Rope_Over,
    // while Rope_Limit still allows it and breaks on the fourth.
    if (Is(QuestType::Rope_Over) && m_nGrapCnt >= m_Quest.nValue) Flag(QuestStatus::Success);
    if (Is(QuestType::Rope_Limit) && m_nGrapCnt > m_Quest.nValue) Flag(QuestStatus::Fail);
}

void QuestObjective::Coin() {
    ++m_nAcquireCoin;
    if (Is(QuestType::Coin)) {
        UpdateLine();
        if (m_nAcquireCoin >= m_Quest.nValue) Flag(QuestStatus::Success);
    } else if (Is(QuestType::Coin_Just)) {
        UpdateLine();
        // Success holds only until the next coin: with a target of 5, the fifth coin flags it and
        // the sixth turns it into a Fail.
        if (m_nAcquireCoin == m_Quest.nValue) Flag(QuestStatus::Success);
        if (m_nAcquireCoin > m_Quest.nValue) Flag(QuestStatus::Fail);
    }
}

// An index outside the six letters or a letter already held changes nothing, so a true answer
// marks a new letter.
bool QuestObjective::Alphabet(int nIndex) {
    if (nIndex < 0 || nIndex >= MAX_ALPHABET) return false;
    bool& held = m_bAlphabets[static_cast<std::size_t>(nIndex)];
    if (held) return false;
    held = true;
    UpdateLine();
    if (IsAlphabetSuccess()) Flag(QuestStatus::Success);
    return true;
}

void QuestObjective::Clock(float fRemain) {
    m_fRemain = fRemain;
    if (!Is(QuestType::FastRun)) return;
    UpdateLine();
    if (fRemain < static_cast<float>(m_Quest.nValue)) Flag(QuestStatus::Fail);
}

void QuestObjective::Distance(float fCreatureX) {
    // A creature at x 47.5 has jumped 12.5 m.
    m_fJumpDist = fCreatureX - JUMP_LONG_START_X;
    if (m_fJumpDist > static_cast<float>(m_Quest.nValue)) Flag(QuestStatus::Success);
    // Before the start mark the distance is negative, and the line is left alone rather than show
    // it.
    if (m_fJumpDist > 0.0f) UpdateLine();
}

// Decides from the trackers and the arguments, then sets the status to match. The caller passes
// the streak with this goal already counted, so a target of 5 is met by a fifth goal in a row.
bool QuestObjective::TryComplete(int nStreak, bool bPass, bool bTouched, bool& bFailed) {
    m_nStreak = nStreak;
    const int target = m_Quest.nValue;
    const float fTarget = static_cast<float>(target);
    bool complete = false;
    switch (m_Quest.eType) {
        case QuestType::Success:
        case QuestType::Success_Chain:
            complete = nStreak >= target;
            break;
        case QuestType::Alphabet:
            complete = IsAlphabetSuccess();
            break;
        case QuestType::Speed_Over:
            complete = m_fMaxSpeed > fTarget;
            break;
        case QuestType::Speed_JustMax:
            complete = Whole(m_fMaxSpeed) == target;
            break;
        case QuestType::Speed_Limit:
            // A race that ends within the grace period leaves the minimum at its starting 999,
            // which meets a target below that.
            complete = m_fMinSpeed > fTarget;
            break;
        case QuestType::Coin:
            complete = m_nAcquireCoin >= target;
            break;
        case QuestType::Coin_Just:
            complete = m_nAcquireCoin == target;
            break;
        case QuestType::FastRun:
            complete = m_fRemain > fTarget;
            break;
        case QuestType::CollisionMin:
            complete = m_nCollisionCnt <= target;
            break;
        case QuestType::Rope_Over:
            complete = m_nGrapCnt >= target;
            break;
        case QuestType::Rope_Limit:
            complete = m_nGrapCnt <= target;
            break;
        case QuestType::Jump_Long:
            complete = m_fJumpDist > fTarget;
            break;
        case QuestType::Jump_High:
        case QuestType::Jump_Ring:
            // Nothing is tracked here for jump quests; the scene's two flags decide alone, and one
            // touch spoils a ring or bar that was passed.
            complete = bPass && !bTouched;
            break;
        default:
            break;
    }
    // These goals build up over several races, through the stored streak or letters, so falling
    // short here is not a loss. Other quests must be met within this one race.
    const bool bStreakLike =
        Is(QuestType::Alphabet) || Is(QuestType::Success) || Is(QuestType::Success_Chain);
    if (bStreakLike) {
        // Not finished yet is not lost: another goal may finish it.
        bFailed = false;
        if (complete) Flag(QuestStatus::Success);
    } else {
        bFailed = !complete;
        Flag(complete ? QuestStatus::Success : QuestStatus::Fail);
    }
    return complete;
}
