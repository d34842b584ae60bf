// The letters an Alphabet quest asks for, and which of them a picked-up letter is. A letter
// pickup carries its index as the last digit of its object name ("Alphabet_3").
#pragma once

#include <string_view>

// Letter i of the word is the pickup "Alphabet_i" and the quest scene's letter i.
inline constexpr std::string_view QUEST_LETTERS = "ROPING";

// The letter index a pickup's name carries: its last decimal digit, wherever it stands, so
// that a suffix after it does no harm. -1 when the name has no digit or the digit is no
// letter of the word, so that an index from a name is always safe to use.
int AlphabetIndexOf(std::string_view name);
