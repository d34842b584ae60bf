#include "engine/prefs/PrefsReadBack.h"

#include <algorithm>
#include <iterator>

#include "engine/prefs/PrefsRow.h"

namespace engine {

namespace {

// A damaged page may chain back into the tree; far more rows than any store holds means the
// scan is walking in circles.
constexpr std::size_t kMaxRows = 100000;

struct Scan {
    std::vector<PrefsEntry> entries;
    std::string error;  // empty when the scan reached its end
};

// Rows in key order (or in reverse), until the end or the first row that cannot be read;
// rows that read but hold what the layout does not are skipped.
Scan ScanRows(sqlite3* db, bool bDescending) {
    Scan scan;
    sqlite3_stmt* s = nullptr;
    const char* sql = bDescending ? "SELECT key, type, value FROM prefs ORDER BY key DESC"
                                  : "SELECT key, type, value FROM prefs ORDER BY key";
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (scan.entries.size() >= kMaxRows) {
            scan.error = "more rows than a store holds";
            break;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        auto value = ReadPrefsValue(s, 1);
        if (key != nullptr && value) scan.entries.push_back({key, std::move(*value)});
        rc = SQLITE_OK;
    }
    if (scan.error.empty() && rc != SQLITE_DONE) scan.error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return scan;
}

}  // namespace

PrefsReadBack PrefsReadBack::From(sqlite3* db) {
    PrefsReadBack back;
    Scan forward = ScanRows(db, false);
    back.entries = std::move(forward.entries);
    if (forward.error.empty()) return back;
    back.unreadable = std::move(forward.error);

    // From the other end, as far as the rows the first scan did not reach.
    Scan backward = ScanRows(db, true);
    const std::string last = back.entries.empty() ? std::string() : back.entries.back().key;
    auto reached =
        std::find_if(backward.entries.begin(), backward.entries.end(),
                     [&](const PrefsEntry& e) { return !back.entries.empty() && e.key <= last; });
    std::move(std::make_reverse_iterator(reached), backward.entries.rend(),
              std::back_inserter(back.entries));
    return back;
}

}  // namespace engine
