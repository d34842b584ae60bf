// The kinds of quest objective and the reasons a quest run fails. The numbers are the ones
// stored in the quest tables, so they never change.
#pragma once

#include <optional>
#include <string_view>

enum class QuestType {
    None = 0,
    Success = 11,
    Alphabet = 12,
    Success_Chain = 13,
    Speed_Over = 21,
    Speed_JustMax = 22,
    Speed_Limit = 23,
    Coin = 31,
    Coin_Just = 32,
    FastRun = 42,
    CollisionMin = 43,
    Rope_Over = 44,
    Rope_Limit = 45,
    Jump_Long = 51,
    Jump_High = 52,
    Jump_Ring = 53,
    Size = 54,
};

enum class eQuestFail { Dead = 0, TimeOut = 1, Fail = 2 };

// The objective kind stored as nValue; nothing for None, Size and unknown numbers, which no
// quest can be played with.
std::optional<QuestType> QuestTypeOf(int nValue);

// The member's name, as logs show it ("Speed_Over"); "None" for unknown values.
std::string_view QuestTypeName(QuestType eType);
