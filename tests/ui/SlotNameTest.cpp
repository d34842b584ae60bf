/*
 * Checks that a slot name is prefix, underscore and number, and that reading it back yields a
 * number only if one whole int follows the first underscore.
 */
#include "ui/SlotName.h"

#include <gtest/gtest.h>

TEST(SlotName, TheNumberAfterTheFirstUnderscore) {
    EXPECT_EQ(SlotName::Make("CharSlot", 12), "CharSlot_12");
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"CharSlot_12", 12}, {"Star_5", 5},           {"LevelSlot_096", 96}, {"Slot_-3", -3},
        {"CharSlot_", {}},   {"NoNumber", {}},        {"Star_5x", {}},       {"Cell_1_2", {}},
        {"_7", 7},           {"Big_99999999999", {}},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(SlotName::Number(name), number) << name;
}
