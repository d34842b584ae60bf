#include "engine/prefs/PrefsStore.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value"
    ") WITHOUT ROWID";

enum class Verdict { Usable, Damaged, Unusable };

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A one-value query (a pragma or a count); false with rc set on failure.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& value, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_ROW;
    if (ok) {
        value = sqlite3_column_int64(statement, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return ok;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A whole-file consistency check; the store is small, so it is cheap enough at every open.
Verdict QuickCheck(sqlite3* db, std::string& why) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const std::string result = text != nullptr ? text : "";
            sqlite3_finalize(statement);
            if (result == "ok") return Verdict::Usable;
            why = "consistency check: " + result;
            return Verdict::Damaged;
        }
    }
    why = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable;
}

// Brings a store written by an earlier release up to kSchemaVersion, inside one transaction.
// Version 1 is the first layout, so there is nothing to do yet; a later release adds a step
// per version here.
bool Migrate(sqlite3* /*db*/, std::int64_t /*fromVersion*/) {
    return true;
}

std::string FreeAsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    }
}

}  // namespace

struct PrefsStore::Attempt {
    std::unique_ptr<PrefsStore> store;
    Verdict verdict = Verdict::Unusable;
    std::string why;
};

std::string_view PrefsTypeName(PrefsType type) {
    switch (type) {
        case PrefsType::Int:
            return "int";
        case PrefsType::Float:
            return "float";
        case PrefsType::String:
            return "string";
    }
    return "?";
}

std::optional<PrefsType> PrefsTypeFromName(std::string_view name) {
    for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String}) {
        if (name == PrefsTypeName(type)) return type;
    }
    return std::nullopt;
}

// Opens and classifies one file without touching anything beside it.
PrefsStore::Attempt PrefsStore::TryOpen(const std::string& path, const PrefsOpenOptions& options) {
    Attempt attempt;
    std::error_code ec;
    if (options.readOnly && !std::filesystem::exists(path, ec)) {
        attempt.why = "no such file";
        return attempt;
    }
    sqlite3* db = nullptr;
    const int flags =
        options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        attempt.why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        attempt.verdict = IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable;
        sqlite3_close_v2(db);
        return attempt;
    }
    auto fail = [&](Verdict verdict, std::string why) {
        sqlite3_close_v2(db);
        attempt.verdict = verdict;
        attempt.why = std::move(why);
        return std::move(attempt);
    };
    sqlite3_extended_result_codes(db, 1);
    // Another process (the game, or the command line beside it) may hold the file briefly.
    sqlite3_busy_timeout(db, 1000);

    if (Verdict v = QuickCheck(db, attempt.why); v != Verdict::Usable) return fail(v, attempt.why);

    std::int64_t appId = 0, version = 0, objects = 0;
    if (!QueryInt(db, "PRAGMA application_id", appId, rc) ||
        !QueryInt(db, "PRAGMA user_version", version, rc) ||
        !QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, rc)) {
        return fail(IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db));
    }

    if (appId == 0 && objects == 0) {
        if (options.readOnly) return fail(Verdict::Unusable, "no preferences store in it");
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                                   "; COMMIT";
        if (!Exec(db, create.c_str())) {
            std::string why = std::string("cannot create the store: ") + sqlite3_errmsg(db);
            return fail(Verdict::Unusable, why);
        }
    } else if (appId != kApplicationId || version <= 0) {
        return fail(Verdict::Damaged, "not a preferences store");
    } else if (version > PrefsStore::kSchemaVersion) {
        // Left exactly as it is, for the newer release that wrote it.
        return fail(Verdict::Unusable,
                    "written by a newer release (layout " + std::to_string(version) + ")");
    } else if (version < PrefsStore::kSchemaVersion) {
        if (options.readOnly) return fail(Verdict::Unusable, "needs an upgrade by the game first");
        const std::string setVersion =
            "PRAGMA user_version = " + std::to_string(PrefsStore::kSchemaVersion);
        if (!Exec(db, "BEGIN IMMEDIATE") || !Migrate(db, version) ||
            !Exec(db, setVersion.c_str()) || !Exec(db, "COMMIT")) {
            std::string why = std::string("cannot upgrade the store: ") + sqlite3_errmsg(db);
            Exec(db, "ROLLBACK");
            return fail(Verdict::Unusable, why);
        }
    }

    if (!options.readOnly) {
        std::int64_t ignored = 0;
        sqlite3_stmt* mode = nullptr;
        bool wal = false;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
            wal = text != nullptr && std::string_view(text) == "wal";
        }
        sqlite3_finalize(mode);
        if (!wal) Log::Warning("preferences store {}: no WAL journal, using the default", path);
        // In WAL mode NORMAL syncs only at checkpoints: a commit is in the file (through the
        // system's cache) when it returns, and a crash never leaves the file damaged.
        Exec(db,
             options.syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        if (options.maxPageCount > 0) {
            const std::string cap =
                "PRAGMA max_page_count = " + std::to_string(options.maxPageCount);
            QueryInt(db, cap.c_str(), ignored, rc);
        }
    }

    attempt.store.reset(new PrefsStore(db, path));
    if (!attempt.store->Prepare()) {
        attempt.store.reset();  // closes db
        attempt.verdict = Verdict::Damaged;
        attempt.why = "unexpected table layout";
        return attempt;
    }
    attempt.verdict = Verdict::Usable;
    return attempt;
}

PrefsOpenResult PrefsStore::Open(const std::string& path, const PrefsOpenOptions& options) {
    PrefsOpenResult result;
    Attempt attempt = TryOpen(path, options);
    if (attempt.verdict != Verdict::Damaged || !options.setAsideDamaged || options.readOnly) {
        result.store = std::move(attempt.store);
        result.error = std::move(attempt.why);
        return result;
    }

    // Keep the damaged file (and its journal) under a new name, so nothing in it is lost
    // for good, and start over in its place.
    result.error = attempt.why;
    const std::string aside = FreeAsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        result.error += "; it could not be set aside: " + ec.message();
        return result;
    }
    std::filesystem::rename(path + "-wal", aside + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    result.setAsidePath = aside;

    PrefsOpenOptions fresh = options;
    fresh.setAsideDamaged = false;
    attempt = TryOpen(path, fresh);
    result.store = std::move(attempt.store);
    if (!result.store) result.error += "; a fresh store could not be made: " + attempt.why;
    return result;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || !Exec(db, kCreateSchema)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(db, ":memory:"));
    if (!store->Prepare()) return nullptr;
    return store;
}

PrefsStore::PrefsStore(sqlite3* db, std::string path) : m_db(db), m_strPath(std::move(path)) {}

PrefsStore::~PrefsStore() {
    if (m_nBatchDepth > 0) Exec(m_db, "ROLLBACK");
    for (sqlite3_stmt* s :
         {m_upsert, m_select, m_delete, m_deleteAll, m_selectAll, m_begin, m_commit}) {
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(m_db);
}

bool PrefsStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
               SQLITE_OK;
    };
    return prepare(
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               m_upsert) &&
           prepare("SELECT type, value FROM prefs WHERE key = ?1", m_select) &&
           prepare("DELETE FROM prefs WHERE key = ?1", m_delete) &&
           prepare("DELETE FROM prefs", m_deleteAll) &&
           prepare("SELECT key, type, value FROM prefs ORDER BY key", m_selectAll) &&
           prepare("BEGIN IMMEDIATE", m_begin) && prepare("COMMIT", m_commit);
}

void PrefsStore::LogFailure(std::string_view what, std::string_view key) const {
    if (key.empty()) {
        Log::Error("# preferences store {}: cannot {}: {}", m_strPath, what, sqlite3_errmsg(m_db));
    } else {
        Log::Error("# preferences store {}: cannot {} '{}': {}", m_strPath, what, key,
                   sqlite3_errmsg(m_db));
    }
}

bool PrefsStore::Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) LogFailure(what, key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!ok && m_nBatchDepth > 0) m_bBatchFailed = true;
    return ok;
}

bool PrefsStore::Write(std::string_view key, PrefsType type,
                       const std::variant<int, float, std::string_view>& value) {
    // A batch that could not start or already failed stores nothing more, so that its writes
    // never land one by one.
    if (m_nBatchDepth > 0 && m_bBatchFailed) return false;
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_upsert, 2, static_cast<int>(type));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(m_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // SQLite keeps NaN as NULL; a NULL float reads back as NaN.
        if (std::isnan(*f)) {
            sqlite3_bind_null(m_upsert, 3);
        } else {
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
        }
    } else {
        const std::string_view text = std::get<std::string_view>(value);
        sqlite3_bind_text(m_upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Execute(m_upsert, "write", key);
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return Write(key, PrefsType::Int, value);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    return Write(key, PrefsType::Float, value);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, PrefsType::String, value);
}

namespace {

// The value of a row, or nothing when the row was edited into something this layout does
// not hold (an unknown type, a text under an int).
std::optional<std::variant<int, float, std::string>> ReadValue(sqlite3_stmt* s, int typeCol) {
    const std::int64_t type = sqlite3_column_int64(s, typeCol);
    const int valueCol = typeCol + 1;
    const int storage = sqlite3_column_type(s, valueCol);
    switch (type) {
        case static_cast<int>(PrefsType::Int): {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(s, valueCol);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return static_cast<int>(v);
        }
        case static_cast<int>(PrefsType::Float):
            if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return static_cast<float>(sqlite3_column_double(s, valueCol));
        case static_cast<int>(PrefsType::String): {
            if (storage == SQLITE_NULL) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, valueCol)));
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<PrefsEntry> PrefsStore::Get(std::string_view key) {
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<PrefsEntry> entry;
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW) {
        if (auto value = ReadValue(m_select, 0)) entry = PrefsEntry{std::string(key), *value};
    } else if (rc != SQLITE_DONE) {
        LogFailure("read", key);
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return entry;
}

std::optional<int> PrefsStore::GetInt(std::string_view key) {
    auto entry = Get(key);
    if (!entry || entry->Type() != PrefsType::Int) return std::nullopt;
    return std::get<int>(entry->value);
}

std::optional<float> PrefsStore::GetFloat(std::string_view key) {
    auto entry = Get(key);
    if (!entry || entry->Type() != PrefsType::Float) return std::nullopt;
    return std::get<float>(entry->value);
}

std::optional<std::string> PrefsStore::GetString(std::string_view key) {
    auto entry = Get(key);
    if (!entry || entry->Type() != PrefsType::String) return std::nullopt;
    return std::move(std::get<std::string>(entry->value));
}

bool PrefsStore::HasKey(std::string_view key) {
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return rc == SQLITE_ROW;
}

bool PrefsStore::DeleteKey(std::string_view key) {
    if (m_nBatchDepth > 0 && m_bBatchFailed) return false;
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Execute(m_delete, "delete", key);
}

bool PrefsStore::DeleteAll() {
    if (m_nBatchDepth > 0 && m_bBatchFailed) return false;
    return Execute(m_deleteAll, "delete every key", {});
}

std::vector<PrefsEntry> PrefsStore::Entries() {
    std::vector<PrefsEntry> entries;
    int rc;
    while ((rc = sqlite3_step(m_selectAll)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(m_selectAll, 0));
        if (key == nullptr) continue;
        if (auto value = ReadValue(m_selectAll, 1)) entries.push_back({key, std::move(*value)});
    }
    if (rc != SQLITE_DONE) LogFailure("list the keys", {});
    sqlite3_reset(m_selectAll);
    return entries;
}

bool PrefsStore::Step(sqlite3_stmt* statement) {
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
}

bool PrefsStore::BeginBatch() {
    if (m_nBatchDepth++ > 0) return !m_bBatchFailed;
    m_bBatchFailed = !Step(m_begin);
    if (m_bBatchFailed) LogFailure("start a batch of writes", {});
    return !m_bBatchFailed;
}

bool PrefsStore::EndBatch(bool commit) {
    if (!commit) m_bBatchFailed = true;
    if (--m_nBatchDepth > 0) return !m_bBatchFailed;
    bool ok = !m_bBatchFailed;
    if (ok && !Step(m_commit)) {
        LogFailure("commit a batch of writes", {});
        ok = false;
    }
    // Some failures (a full disk among them) already rolled the transaction back.
    if (!ok && sqlite3_get_autocommit(m_db) == 0) Exec(m_db, "ROLLBACK");
    m_bBatchFailed = false;
    return ok;
}

PrefsStore::Batch::Batch(PrefsStore* store) : m_pStore(store) {
    if (m_pStore != nullptr) m_pStore->BeginBatch();
}

PrefsStore::Batch::~Batch() {
    if (m_pStore != nullptr && !m_bDone) m_pStore->EndBatch(false);
}

bool PrefsStore::Batch::Commit() {
    if (m_pStore == nullptr || m_bDone) return false;
    m_bDone = true;
    return m_pStore->EndBatch(true);
}

}  // namespace engine
