// A letter pickup's index from its object name.
#include <gtest/gtest.h>

#include <string_view>

#include "stage/QuestLetters.h"

TEST(QuestLetters, TheIndexIsTheNamesLastDigit) {
    struct Case {
        std::string_view name;
        int nIndex;
    };
    for (const Case& c : {
             Case{"Alphabet_0", 0},
             Case{"Alphabet_5", 5},
             Case{"Alphabet_3(Clone)", 3},  // a suffix after the digit
             Case{"Alphabet_12", 2},        // only the last digit counts
             Case{"Alphabet_6", -1},        // no letter of the word
             Case{"Alphabet_9", -1},
             Case{"Alphabet", -1},
             Case{"", -1},
         }) {
        EXPECT_EQ(AlphabetIndexOf(c.name), c.nIndex) << c.name;
    }
}
