// One row of a store file as the game's value: the layout keeps a type number beside a
// SQLite value, and a row edited outside the game may hold anything.
#pragma once

#include <sqlite3.h>

#include <optional>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The value of the row under statement s whose type is in column typeCol and value in the
// next; nothing when the row holds what this layout does not (an unknown type, a text under
// an int).
std::optional<PrefsValue> ReadPrefsValue(sqlite3_stmt* s, int typeCol);

}  // namespace engine
