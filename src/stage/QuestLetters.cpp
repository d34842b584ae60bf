/*
 * Reads the letter index off a pickup's name: "Alphabet_3" gives 3, "Alphabet_7" gives -1.
 */
#include "stage/QuestLetters.h"

int AlphabetIndexOf(std::string_view name) {
    const auto last = name.find_last_of("0123456789");
    if (last == std::string_view::npos) return -1;
    const auto nIndex = static_cast<std::size_t>(name[last] - '0');
    return nIndex < QUEST_LETTERS.size() ? static_cast<int>(nIndex) : -1;
}
