// The tables the game ships with.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "app/Global.h"
#include "engine/core/Log.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"
#include "tables/TableManager.h"
#include "tables/tbQuestType.h"
#include "tables/tbStage.h"

// The capture is in place before the tables load, so it sees their messages. The three listed
// errors are allowed but not required; any other error fails the test with its text.
TEST(ShippedTables, LoadWithoutAFault) {
    testing_support::HeadlessGame game;
    engine::LogCapture capture;
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    for (const engine::LogLine& line : capture.Lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        // The stage, block and chain tables come with the stage content.
        const bool expected = line.text == "Load Fail : tb_stage" ||
                              line.text == "Load Fail : tb_block" ||
                              line.text == "Load Fail : tb_block_chain";
        EXPECT_TRUE(expected) << line.text;
    }
}

// Distinctness is checked by counting: a character that repeats another's feel or image adds
// nothing to the set, which then ends up smaller than the list.
TEST(ShippedTables, CharactersFeelDifferentAndTheFirstIsFree) {
    testing_support::HeadlessGame game;
    engine::LogCapture quiet;
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    const auto chars = tables.GetTbChars();
    ASSERT_GE(chars.size(), 8u);
    const auto first = tables.GetTbChar(1);
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nPrice, 0);
    EXPECT_TRUE(first->bSell);
    std::set<std::tuple<int, int, float>> feels;
    std::set<std::string> images;
    for (const auto& ch : chars) {
        EXPECT_GE(ch->nPrice, 0) << ch->nId;
        EXPECT_GT(ch->nForce, 0) << ch->nId;
        EXPECT_GT(ch->nAngle, 0) << ch->nId;
        EXPECT_LT(ch->nAngle, 90) << ch->nId;
        EXPECT_FALSE(ch->szName.empty()) << ch->nId;
        // Two characters feel the same only if force, angle and height all agree; sharing one or
        // two of them is allowed.
        feels.insert({ch->nForce, ch->nAngle, ch->fHeight});
        images.insert(ch->szImage);
    }
    EXPECT_EQ(feels.size(), chars.size());
    EXPECT_EQ(images.size(), chars.size());
}

// Each language gets a game of its own and a fresh load of the tables, and a failure names the
// language and the quest kind.
TEST(ShippedTables, EveryQuestKindIsNamedInEveryLanguage) {
    for (const std::string& lang : Global::LANGUAGE_CODES) {
        testing_support::HeadlessGame game;
        engine::LogCapture quiet;
        // Has to be set before LoadDataAll, so that the load runs under the language being
        // checked.
        Global::LANG_CODE = lang;
        TableManager& tables = *TableManager::instance();
        tables.LoadDataAll();
        // Walks the plain numbers up to and including Size; those for which QuestTypeOf gives no
        // kind are skipped.
        for (int n = 0; n <= static_cast<int>(QuestType::Size); ++n) {
            const auto eType = QuestTypeOf(n);
            if (!eType) continue;
            EXPECT_FALSE(tables.GetTbQuestTypeName(*eType).empty())
                << lang << " " << QuestTypeName(*eType);
        }
        // The exact number of rows, to be changed together with the table.
        EXPECT_EQ(tables.GetTbQuestTypes().size(), 15u);
    }
}

// Each step is compared with the one before: grades 0, 0, 1 pass, while 0, 1, 0 fail at the third
// step. The checks at the end pin the first step to grade 0 and the last to grade 4.
TEST(ShippedTables, TheLadderHas79StepsRisingThroughTheGrades) {
    testing_support::HeadlessGame game;
    engine::LogCapture quiet;
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    // Stops on a wrong count, because the loop looks up every step from 1 to 79.
    ASSERT_EQ(tables.GetTbQuests().size(), 79u);
    int nGrade = 0;
    for (int nStep = 1; nStep <= 79; ++nStep) {
        const auto quest = tables.GetTbQuest(nStep);
        ASSERT_TRUE(quest) << nStep;
        EXPECT_GE(quest->nGrade, nGrade) << nStep;
        EXPECT_LE(quest->nGrade, 4) << nStep;
        EXPECT_GT(quest->nValue, 0) << nStep;
        // Carried over as the lowest grade the next step may have.
        nGrade = quest->nGrade;
    }
    EXPECT_EQ(tables.GetTbQuest(1)->nGrade, 0);
    EXPECT_EQ(tables.GetTbQuest(79)->nGrade, 4);
}

// Follows each of the three jump kinds from its type row to its map number and on to the stage of
// that number.
TEST(ShippedTables, EachJumpQuestHasAFixedMapOfItsOwnOutsideTheLevels) {
    testing_support::HeadlessGame game;
    engine::LogCapture quiet;
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    std::set<int> maps;
    for (const QuestType eType :
         {QuestType::Jump_Long, QuestType::Jump_High, QuestType::Jump_Ring}) {
        const auto type = tables.GetTbQuestType(eType);
        ASSERT_TRUE(type) << QuestTypeName(eType);
        const int nMapNo = type->nMapNo;
        // insert reports false when an earlier kind in the loop already has this map.
        EXPECT_TRUE(maps.insert(nMapNo).second) << QuestTypeName(eType);
        const auto stage = tables.GetTbStage(nMapNo);
        ASSERT_TRUE(stage) << nMapNo;
        // Not a level nor a weekly stage, and no leaderboard of its own.
        EXPECT_GT(nMapNo, GameSettings::MAX_LEVEL);
        // The weekly range includes its first number and excludes its end: WEEKLY_RANKNO_OFFSET
        // itself is weekly, and adding WEEKLY_STAGE_COUNT gives the first number past it.
        EXPECT_FALSE(nMapNo >= GameSettings::WEEKLY_RANKNO_OFFSET &&
                     nMapNo <
                         GameSettings::WEEKLY_RANKNO_OFFSET + GameSettings::WEEKLY_STAGE_COUNT);
        EXPECT_EQ(stage->nRankNo, 0) << nMapNo;
    }
}
