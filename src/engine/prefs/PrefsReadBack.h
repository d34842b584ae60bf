// The rows of a damaged store that can still be read. A scan in key order stops at the first
// page it cannot read, so a second scan comes from the other end: one bad page costs the
// rows on it, not the whole store.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace engine {

struct PrefsReadBack {
    std::vector<PrefsEntry> entries;  // ordered by key, each key once
    std::string unreadable;           // why some rows could not be read; empty when all were

    static PrefsReadBack From(sqlite3* db);
};

}  // namespace engine
