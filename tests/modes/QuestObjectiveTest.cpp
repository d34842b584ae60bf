/*
 * Drives a QuestObjective without a scene: Reset gives it a quest, the race's reports (coins,
 * speeds, ropes, collisions, time, distance, letters) change its status and its line of text, and
 * TryComplete decides at the goal. Most kinds are covered by one table, in which each case replays
 * a short race and is checked before and after the goal. Letters have a test of their own because
 * they start from stored progress and so can be met before the race begins.
 */
#include "modes/QuestObjective.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// nSuccess picks the sign that ends the line: above zero a plus, below zero a minus, zero none. A
// Coin quest for 4 reads "Q (3/4+)" by default after three coins, and one for 5 with -1 reads "Q
// (3/5-)".
QuestObjective::Quest MakeQuest(QuestType eType, int nValue, int nSuccess = 1) {
    return {.eType = eType, .nValue = nValue, .strName = "Q", .nSuccess = nSuccess};
}

// Two flags, because a goal can be neither: the second of three goals in a streak does not
// complete the quest, yet it has not failed it.
struct Goal {
    bool bComplete;
    bool bFailed;
};

}  // namespace

// What a race's reports make of each objective: its state and line on the way, and the
// decision at the goal.
TEST(QuestObjective, EachObjectiveTracksItsRaceAndDecidesAtTheGoal) {
    struct Case {
        const char* name;
        QuestObjective::Quest quest;
        std::function<void(QuestObjective&)> race;
        QuestStatus status;  // after the race, before the goal
        std::string line;
        std::optional<Goal> goal;  // nothing: the race does not reach the goal
        // These three go to TryComplete as they stand. They come last and have defaults, so only
        // the jump and streak rows need to spell them out.
        int nStreak = 1;
        bool bPass = false, bTouched = false;
    };
    // Builds the race as a function to run later. The inner lambda copies n, since the parameter
    // is gone by the time a case runs it.
    const auto coins = [](int n) {
        return [n](QuestObjective& o) {
            for (int i = 0; i < n; ++i) o.Coin();
        };
    };
    // Each pair is a speed and the race time at which it is reported; the time matters to the
    // speed limit, which ignores the first seconds.
    const auto speeds = [](std::vector<std::pair<float, double>> reports) {
        return [reports](QuestObjective& o) {
            for (const auto& [fSpeed, fAt] : reports) o.Speed(fSpeed, fAt);
        };
    };
    const auto shots = [](int n) {
        return [n](QuestObjective& o) {
            for (int i = 0; i < n; ++i) o.RopeShot();
        };
    };
    // Lines show whole speeds, cut and not rounded, and top speed keeps the best report: 9, 12.5,
    // 11 reads 12. Passing a top speed or a long jump means more than the target, so 12.0 of 12
    // and 85.0 - 35 = 50.0 of 50 both fail at the goal, while coins and "many ropes" are met by
    // equality. A limit once broken stays broken: after 2.0 under a limit of 3, a later 8.0 does
    // not mend it.
    const Case cases[] = {
        {"coins: enough", MakeQuest(QuestType::Coin, 4), coins(5), QuestStatus::Success, "Q (5/4+)",
         Goal{true, false}},
        {"coins: short", MakeQuest(QuestType::Coin, 4), coins(3), QuestStatus::Normal, "Q (3/4+)",
         Goal{false, true}},
        {"exact coins: the tenth", MakeQuest(QuestType::Coin_Just, 10, 0), coins(10),
         QuestStatus::Success, "Q (10/10)", Goal{true, false}},
        {"exact coins: the eleventh", MakeQuest(QuestType::Coin_Just, 10, 0), coins(11),
         QuestStatus::Fail, "Q (11/10)", Goal{false, true}},
        {"coins under a sign below zero", MakeQuest(QuestType::Coin, 5, -1), coins(3),
         QuestStatus::Normal, "Q (3/5-)", std::nullopt},
        {"top speed passed", MakeQuest(QuestType::Speed_Over, 12),
         speeds({{9.0f, 1.0}, {12.5f, 2.0}, {11.0f, 3.0}}), QuestStatus::Success, "Q (12/12km+)",
         Goal{true, false}},
        {"top speed only reached", MakeQuest(QuestType::Speed_Over, 12), speeds({{12.0f, 1.0}}),
         QuestStatus::Normal, "Q (12/12km+)", Goal{false, true}},
        {"running backwards is no speed", MakeQuest(QuestType::Speed_Over, 5),
         speeds({{-20.0f, 1.0}}), QuestStatus::Normal, "Q (0/5km+)", std::nullopt},
        {"exact speed: 20.9 is 20", MakeQuest(QuestType::Speed_JustMax, 20, 0),
         speeds({{20.9f, 1.0}}), QuestStatus::Success, "Q (20/20km)", Goal{true, false}},
        {"exact speed: 21 breaks it at once", MakeQuest(QuestType::Speed_JustMax, 20, 0),
         speeds({{20.5f, 1.0}, {21.0f, 2.0}}), QuestStatus::Fail, "Q (21/20km)", Goal{false, true}},
        {"speed limit: the first seconds do not count", MakeQuest(QuestType::Speed_Limit, 3),
         speeds({{0.5f, 0.5}, {1.0f, 2.0}, {6.0f, 2.5}, {4.0f, 5.0}}), QuestStatus::Normal,
         "Q (4/3km+)", Goal{true, false}},
        {"speed limit: once too slow it is broken", MakeQuest(QuestType::Speed_Limit, 3),
         speeds({{6.0f, 2.5}, {2.0f, 3.0}, {8.0f, 4.0}}), QuestStatus::Fail, "Q (2/3km+)",
         Goal{false, true}},
        {"few ropes kept", MakeQuest(QuestType::Rope_Limit, 3, -1), shots(3), QuestStatus::Normal,
         "Q (3/3-)", Goal{true, false}},
        {"few ropes broken", MakeQuest(QuestType::Rope_Limit, 3, -1), shots(4), QuestStatus::Fail,
         "Q (4/3-)", Goal{false, true}},
        {"many ropes", MakeQuest(QuestType::Rope_Over, 3), shots(3), QuestStatus::Success,
         "Q (3/3+)", Goal{true, false}},
        {"collisions: two close together count once", MakeQuest(QuestType::CollisionMin, 1, -1),
         [](QuestObjective& o) {
             EXPECT_TRUE(o.Collision(100.0));
             // The result tells whether the touch was counted. Half a second after the first it is
             // not, so the line stays at 1/1.
             EXPECT_FALSE(o.Collision(100.5));
         },
         QuestStatus::Normal, "Q (1/1-)", Goal{true, false}},
        {"collisions: one too many", MakeQuest(QuestType::CollisionMin, 1, -1),
         [](QuestObjective& o) {
             o.Collision(100.0);
             // A full second after the first is far enough apart to count, which makes it 2 of 1
             // allowed.
             o.Collision(101.0);
         },
         QuestStatus::Fail, "Q (2/1-)", Goal{false, true}},
        {"time to spare", MakeQuest(QuestType::FastRun, 5),
         [](QuestObjective& o) { o.Clock(7.8f); }, QuestStatus::Normal, "Q (7/5sec+)",
         Goal{true, false}},
        {"too little time left", MakeQuest(QuestType::FastRun, 5),
         [](QuestObjective& o) {
             o.Clock(6.0f);
             // Clock is given the seconds left, not those run, so falling from 6.0 to 4.9 breaks a
             // target of 5 before the goal is reached.
             o.Clock(4.9f);
         },
         QuestStatus::Fail, "Q (4/5sec+)", Goal{false, true}},
        {"long jump: measured from x 35", MakeQuest(QuestType::Jump_Long, 50),
         [](QuestObjective& o) { o.Distance(85.4f); }, QuestStatus::Success, "Q (50.4/50.0m+)",
         Goal{true, false}},
        {"long jump: exactly the target is not enough", MakeQuest(QuestType::Jump_Long, 50),
         [](QuestObjective& o) { o.Distance(85.0f); }, QuestStatus::Normal, "Q (50.0/50.0m+)",
         Goal{false, true}},
        {"high jump passed", MakeQuest(QuestType::Jump_High, 4, 0), [](QuestObjective&) {},
         QuestStatus::Normal, "Q (4m)", Goal{true, false}, 1, true, false},
        {"ring passed but an obstacle touched", MakeQuest(QuestType::Jump_Ring, 3, 0),
         [](QuestObjective&) {}, QuestStatus::Normal, "Q (Lv 3)", Goal{false, true}, 1, true, true},
        {"streak: a goal short of it goes on", MakeQuest(QuestType::Success, 3, 0),
         [](QuestObjective&) {}, QuestStatus::Normal, "Q (1/3)", Goal{false, false}, 2},
        {"streak: the third goal in a row", MakeQuest(QuestType::Success_Chain, 3, 0),
         [](QuestObjective&) {}, QuestStatus::Normal, "Q (1/3)", Goal{true, false}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestObjective objective;
        objective.Reset(c.quest);
        c.race(objective);
        // Limits such as Rope_Limit are still Normal here even when kept, since one more shot
        // could break them; only the goal makes them a success.
        EXPECT_EQ(objective.Status(), c.status);
        EXPECT_EQ(objective.Line(), c.line);
        if (!c.goal) continue;
        // Starts as the opposite of what is expected, so the check passes only if TryComplete
        // writes the flag, whether to true or to false.
        bool bFailed = !c.goal->bFailed;
        EXPECT_EQ(objective.TryComplete(c.nStreak, c.bPass, c.bTouched, bFailed),
                  c.goal->bComplete);
        EXPECT_EQ(bFailed, c.goal->bFailed);
        // A goal that neither completes nor fails the quest leaves the status it had before.
        const QuestStatus after = c.goal->bComplete ? QuestStatus::Success
                                  : c.goal->bFailed ? QuestStatus::Fail
                                                    : c.status;
        EXPECT_EQ(objective.Status(), after);
    }
}

TEST(QuestObjective, LettersStartFromTheStoredOnesAndCountOncePerLetter) {
    QuestObjective objective;
    QuestObjective::Quest quest = MakeQuest(QuestType::Alphabet, 3);
    // One flag per letter, by index: 0 and 4 are held, so two of the three wanted are there at the
    // start.
    quest.storedLetters = {true, false, false, false, true, false};
    objective.Reset(quest);
    EXPECT_EQ(objective.Line(), "Q (2/3+)");
    EXPECT_EQ(objective.Status(), QuestStatus::Normal);

    EXPECT_FALSE(objective.Alphabet(0));  // held already
    EXPECT_FALSE(objective.Alphabet(-1));
    // Valid indexes run from 0 to MAX_ALPHABET - 1; one outside is refused and counts nothing.
    EXPECT_FALSE(objective.Alphabet(QuestObjective::MAX_ALPHABET));
    EXPECT_TRUE(objective.Alphabet(2));
    EXPECT_EQ(objective.Line(), "Q (3/3+)");
    EXPECT_EQ(objective.Status(), QuestStatus::Success);

    // Enough stored already: met from the start.
    quest.storedLetters = {true, true, true, false, false, false};
    // The same objective is used again, so Reset must replace the letters gathered above with the
    // quest's own.
    objective.Reset(quest);
    EXPECT_EQ(objective.Status(), QuestStatus::Success);
    bool bFailed = true;
    EXPECT_TRUE(objective.TryComplete(1, false, false, bFailed));
    EXPECT_FALSE(bFailed);
}
