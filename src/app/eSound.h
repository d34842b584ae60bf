// Ids of the game's sound effects: each value indexes SoundManager's clip list. 6 and 7 are
// unused slots.
#pragma once

enum class eSound {
    UI_CLICK = 0,
    UI_SUCCESS = 1,
    UI_CONTINUE = 2,
    UI_READY = 3,
    UI_START = 4,
    UI_MULTI_RESULT = 5,
    QUEST_SUCCESS = 8,
    QUEST_FAIL = 9,
    ACQUIRE = 10,
    DEAD = 11,
    GRAP = 12,
    EXPLODE = 13,
    BOUNCE = 14,  // a bounce pad throwing the creature back
    LAND = 15,    // the creature hitting the ground or a wall hard
    RECORD = 16,  // a new best time
};
