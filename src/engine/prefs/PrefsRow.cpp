/*
 * Turns a row's type number and the SQLite value beside it into a typed value, for single lookups,
 * full listings and the read-back of damaged stores alike.
 */
#include "engine/prefs/PrefsRow.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

std::optional<PrefsValue> ReadPrefsValue(sqlite3_stmt* s, int typeCol) {
    const std::int64_t type = sqlite3_column_int64(s, typeCol);
    const int valueCol = typeCol + 1;
    // Taken before the value is read as text, since a conversion leaves sqlite3_column_type
    // undefined.
    const int storage = sqlite3_column_type(s, valueCol);
    switch (type) {
        case static_cast<int>(PrefsType::Int): {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(s, valueCol);
            // A bare cast would wrap: 4294967297 would come back as 1.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return static_cast<int>(v);
        }
        case static_cast<int>(PrefsType::Float):
            if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            // The value column has no declared type, so a 3 stored as an integer stays one; it
            // reads as 3.0.
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return static_cast<float>(sqlite3_column_double(s, valueCol));
        case static_cast<int>(PrefsType::String): {
            if (storage == SQLITE_NULL) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
            // The size is asked for after the text, so it fits a converted number (42 gives 2
            // bytes), and embedded zero bytes survive.
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, valueCol)));
        }
        default:
            return std::nullopt;
    }
}

}  // namespace engine
