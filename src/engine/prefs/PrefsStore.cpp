#include "engine/prefs/PrefsStore.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsReadBack.h"
#include "engine/prefs/PrefsRow.h"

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

int ExecRc(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool Exec(sqlite3* db, const char* sql) {
    return ExecRc(db, sql) == SQLITE_OK;
}

// A whole-file consistency check; the store is small, so it is cheap enough at every open.
// rc is SQLite's code when the check could not run at all.
Verdict QuickCheck(sqlite3* db, std::string& why, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            rc = SQLITE_OK;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            std::string result = text != nullptr ? text : "";
            sqlite3_finalize(statement);
            if (result == "ok") return Verdict::Usable;
            std::replace(result.begin(), result.end(), '\n', ' ');
            why = "consistency check: " + result;
            return Verdict::Damaged;
        }
    }
    why = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable;
}

// A reader cannot finish what a writer cut off (a hot rollback journal, a WAL without its
// index); a writable copy can.
bool NeedsWriterToRecover(int rc) {
    return rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY ||
           rc == SQLITE_READONLY_CANTINIT || rc == SQLITE_READONLY_CANTLOCK;
}

// Whether the file's header says it keeps a write-ahead journal.
bool IsInWalMode(const std::string& path) {
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char header[20] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    return in && std::string_view(header, kMagic.size()) == kMagic && header[18] == 2;
}

// Brings a store written by an earlier release up to kSchemaVersion, inside the open's
// transaction. Version 1 is the first layout, so there is nothing to do yet; a later
// release adds a step per version here.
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

void RemoveStoreFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

// Moves a damaged store's whole replacement into the store's place once that is free: right
// after the damaged file was set aside, or at the next open when a crash came in between.
bool MoveInReplacement(const std::string& path, const std::string& salvage) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || !std::filesystem::exists(salvage, ec)) return false;
    if (std::filesystem::exists(salvage + "-wal", ec)) {
        std::filesystem::rename(salvage + "-wal", path + "-wal", ec);
    }
    std::filesystem::rename(salvage, path, ec);
    return !ec;
}

// Keeps what a damaged file holds under a new name, its journal with it, so that nothing in
// it is lost for good. The journal goes first: a crash between the two renames must not
// leave an old journal beside whatever store comes next under the name.
bool SetAside(const std::string& path, const std::string& aside, std::string& error) {
    std::error_code ec;
    if (std::filesystem::exists(path + "-wal", ec)) {
        std::filesystem::rename(path + "-wal", aside + "-wal", ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        std::filesystem::rename(aside + "-wal", path + "-wal", ec);
        error = ec.message();
        return false;
    }
    std::filesystem::remove(path + "-shm", ec);
    return true;
}

std::vector<std::string> KeysLeftOut(const std::vector<PrefsEntry>& read,
                                     const std::vector<PrefsEntry>& kept) {
    std::set<std::string_view> keptKeys;
    for (const PrefsEntry& entry : kept) keptKeys.insert(entry.key);
    std::vector<std::string> leftOut;
    for (const PrefsEntry& entry : read) {
        if (!keptKeys.contains(entry.key)) leftOut.push_back(entry.key);
    }
    return leftOut;
}

}  // namespace

struct PrefsStore::Attempt {
    std::unique_ptr<PrefsStore> store;
    Verdict verdict = Verdict::Unusable;
    std::string why;
    // For a damaged store of ours: the rows that could still be read.
    std::optional<PrefsReadBack> readBack;
    // A read-only look that only a writable copy can take without touching the file.
    bool bNeedsCopy = false;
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
    // Unless a game has it open, a reader of a file in WAL mode would make the journal and
    // its index beside it.
    if (options.readOnly && IsInWalMode(path) && !std::filesystem::exists(path + "-shm", ec)) {
        attempt.bNeedsCopy = true;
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
        Exec(db, "ROLLBACK");
        // Whatever the file and its journal hold stays as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
        attempt.verdict = verdict;
        attempt.why = std::move(why);
        return std::move(attempt);
    };
    sqlite3_extended_result_codes(db, 1);
    // Another process (the command line beside the game) may hold the file briefly.
    sqlite3_busy_timeout(db, 1000);

    // What the file is, and making an empty one a store, are decided in one transaction: a
    // second opener never sees a half-made store, so it neither makes one again nor takes
    // a new store for a foreign file.
    rc = ExecRc(db, options.readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        return fail(IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db));
    }
    std::string checked;
    const Verdict verdict = QuickCheck(db, checked, rc);
    if (options.readOnly && NeedsWriterToRecover(rc)) attempt.bNeedsCopy = true;
    std::int64_t appId = 0, version = 0, objects = 0;
    const bool bRead = verdict != Verdict::Unusable &&
                       QueryInt(db, "PRAGMA application_id", appId, rc) &&
                       QueryInt(db, "PRAGMA user_version", version, rc) &&
                       QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, rc);
    if (verdict == Verdict::Damaged) {
        if (bRead && appId == kApplicationId) attempt.readBack = PrefsReadBack::From(db);
        return fail(Verdict::Damaged, checked);
    }
    if (verdict == Verdict::Unusable) return fail(Verdict::Unusable, checked);
    if (!bRead) {
        return fail(IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db));
    }

    if (appId == 0 && objects == 0) {
        if (options.readOnly) {
            // Not a store yet; the game would start it empty.
            Attempt empty = fail(Verdict::Usable, {});
            empty.store = InMemoryWith({}, true);
            return empty;
        }
        const std::string create = std::string(kCreateSchema) +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (!Exec(db, create.c_str())) {
            return fail(Verdict::Unusable,
                        std::string("cannot create the store: ") + sqlite3_errmsg(db));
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
        if (!Migrate(db, version) || !Exec(db, setVersion.c_str())) {
            return fail(Verdict::Unusable,
                        std::string("cannot upgrade the store: ") + sqlite3_errmsg(db));
        }
    }
    if (!Exec(db, "COMMIT")) {
        return fail(Verdict::Unusable, std::string("cannot open the store: ") + sqlite3_errmsg(db));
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

// Copies the file with its journals into a scratch folder and opens the copy writable, so
// that SQLite can finish what a cut-off writer left; the original is not touched. What the
// copy holds is kept in memory, read-only.
PrefsStore::Attempt PrefsStore::TryOpenSnapshot(const std::string& path,
                                                const PrefsOpenOptions& options) {
    namespace fs = std::filesystem;
    Attempt attempt;
    std::string folder = (fs::temp_directory_path() / "tekko-prefs-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        attempt.why = std::string("cannot make a scratch copy: ") + std::strerror(errno);
        return attempt;
    }
    const std::string copy = folder + "/prefs.sqlite";
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal"}) {
        if (fs::exists(path + suffix, ec)) fs::copy_file(path + suffix, copy + suffix, ec);
        if (ec) break;
    }
    if (ec) {
        attempt.why = "cannot make a scratch copy: " + ec.message();
    } else {
        PrefsOpenOptions writable = options;
        writable.readOnly = false;
        writable.setAsideDamaged = false;
        attempt = TryOpen(copy, writable);
        if (attempt.store) attempt.store = InMemoryWith(attempt.store->Entries(), true);
    }
    fs::remove_all(folder, ec);
    return attempt;
}

PrefsOpenResult PrefsStore::Open(const std::string& path, const PrefsOpenOptions& options) {
    const bool bRebuild = options.setAsideDamaged && !options.readOnly;
    if (bRebuild && MoveInReplacement(path, SalvagePath(path))) {
        Log::Warning("preferences store {}: moved in the store rebuilt before a crash", path);
    }
    Attempt attempt = TryOpen(path, options);
    if (attempt.bNeedsCopy) attempt = TryOpenSnapshot(path, options);

    PrefsOpenResult result;
    if (attempt.verdict == Verdict::Damaged && bRebuild) {
        return SetAsideAndRebuild(path, options, std::move(attempt));
    }
    result.error = std::move(attempt.why);
    result.store = std::move(attempt.store);
    if (attempt.verdict == Verdict::Damaged && options.readOnly && attempt.readBack) {
        // A look from outside gets every row that can still be read.
        result.salvage =
            PrefsSalvageReport{.nRead = static_cast<int>(attempt.readBack->entries.size()),
                               .leftOut = {},
                               .unreadable = attempt.readBack->unreadable};
        result.store = InMemoryWith(attempt.readBack->entries, true);
    }
    return result;
}

// The replacement is made whole beside the store before the damaged file moves, so that a
// crash at any point leaves either the damaged store, to be read back again at the next
// start, or its replacement.
PrefsOpenResult PrefsStore::SetAsideAndRebuild(const std::string& path,
                                               const PrefsOpenOptions& options, Attempt damaged) {
    PrefsOpenResult result;
    result.error = std::move(damaged.why);
    std::vector<PrefsEntry> read;
    PrefsSalvageReport report;
    if (damaged.readBack) {
        read = std::move(damaged.readBack->entries);
        report.unreadable = std::move(damaged.readBack->unreadable);
    }
    report.nRead = static_cast<int>(read.size());
    std::vector<PrefsEntry> kept = options.salvageFilter ? options.salvageFilter(read) : read;
    report.leftOut = KeysLeftOut(read, kept);

    PrefsOpenOptions fresh = options;
    fresh.setAsideDamaged = false;
    const std::string salvage = SalvagePath(path);
    RemoveStoreFiles(salvage);
    {
        Attempt made = TryOpen(salvage, fresh);
        bool bMade = made.store != nullptr;
        if (bMade) {
            Batch batch(made.store.get());
            for (const PrefsEntry& entry : kept) made.store->WriteEntry(entry);
            bMade = batch.Commit();
        }
        if (!bMade) {
            made.store.reset();
            RemoveStoreFiles(salvage);
            result.error +=
                "; a fresh store could not be made: " +
                (made.why.empty() ? std::string("its rows could not be written") : made.why);
            return result;
        }
    }  // closed: the replacement is one whole file

    const std::string aside = FreeAsideName(path);
    std::string why;
    if (!SetAside(path, aside, why)) {
        RemoveStoreFiles(salvage);
        result.error += "; it could not be set aside: " + why;
        return result;
    }
    result.setAsidePath = aside;
    MoveInReplacement(path, salvage);
    Attempt attempt = TryOpen(path, fresh);
    result.store = std::move(attempt.store);
    if (!result.store) result.error += "; a fresh store could not be made: " + attempt.why;
    if (damaged.readBack) result.salvage = std::move(report);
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

std::unique_ptr<PrefsStore> PrefsStore::InMemoryWith(const std::vector<PrefsEntry>& entries,
                                                     bool readOnly) {
    std::unique_ptr<PrefsStore> store = OpenInMemory();
    if (!store) return nullptr;
    Batch batch(store.get());
    for (const PrefsEntry& entry : entries) store->WriteEntry(entry);
    if (!batch.Commit()) return nullptr;
    if (readOnly) Exec(store->m_db, "PRAGMA query_only = 1");
    return store;
}

PrefsStore::PrefsStore(sqlite3* db, std::string path) : m_db(db), m_strPath(std::move(path)) {}

PrefsStore::~PrefsStore() {
    if (m_nBatchDepth > 0) Exec(m_db, "ROLLBACK");
    for (sqlite3_stmt* s :
         {m_upsert, m_select, m_delete, m_deleteAll, m_selectAll, m_begin, m_commit}) {
        sqlite3_finalize(s);
    }
    for (const auto& [nRows, statement] : m_upsertRows) sqlite3_finalize(statement);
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

namespace {

// Binds a value's type and value at index and the one after it.
void BindTypedValue(sqlite3_stmt* statement, int index, const PrefsWriteValue& value) {
    sqlite3_bind_int(statement, index, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, index + 1, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // SQLite keeps NaN as NULL; a NULL float reads back as NaN.
        if (std::isnan(*f)) {
            sqlite3_bind_null(statement, index + 1);
        } else {
            sqlite3_bind_double(statement, index + 1, static_cast<double>(*f));
        }
    } else {
        const std::string_view text = std::get<std::string_view>(value);
        sqlite3_bind_text(statement, index + 1, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
}

void BindKey(sqlite3_stmt* statement, int index, std::string_view key) {
    sqlite3_bind_text(statement, index, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

bool PrefsStore::Write(std::string_view key, const PrefsWriteValue& value) {
    // A batch that could not start or already failed stores nothing more, so that its writes
    // never land one by one.
    if (m_nBatchDepth > 0 && m_bBatchFailed) return false;
    BindKey(m_upsert, 1, key);
    BindTypedValue(m_upsert, 2, value);
    return Execute(m_upsert, "write", key);
}

sqlite3_stmt* PrefsStore::UpsertRows(std::size_t nRows) {
    sqlite3_stmt*& statement = m_upsertRows[nRows];
    if (statement != nullptr) return statement;
    std::string sql = "INSERT INTO prefs (key, type, value) VALUES (?, ?, ?)";
    for (std::size_t i = 1; i < nRows; ++i) sql += ", (?, ?, ?)";
    sql += " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
        m_upsertRows.erase(nRows);
    }
    return statement;
}

bool PrefsStore::SetTogether(std::span<const PrefsWrite> writes) {
    if (writes.empty()) return true;
    if (m_nBatchDepth > 0 && m_bBatchFailed) return false;
    sqlite3_stmt* statement = UpsertRows(writes.size());
    if (statement == nullptr) {
        LogFailure("write", writes.front().key);
        if (m_nBatchDepth > 0) m_bBatchFailed = true;
        return false;
    }
    int index = 1;
    for (const PrefsWrite& write : writes) {
        BindKey(statement, index, write.key);
        BindTypedValue(statement, index + 1, write.value);
        index += 3;
    }
    return Execute(statement, "write", writes.front().key);
}

bool PrefsStore::WriteEntry(const PrefsEntry& entry) {
    return std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) return SetInt(entry.key, value);
            if constexpr (std::is_same_v<T, float>) return SetFloat(entry.key, value);
            if constexpr (std::is_same_v<T, std::string>) return SetString(entry.key, value);
        },
        entry.value);
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return Write(key, value);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    return Write(key, value);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, value);
}

std::optional<PrefsEntry> PrefsStore::Get(std::string_view key) {
    BindKey(m_select, 1, key);
    std::optional<PrefsEntry> entry;
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW) {
        if (auto value = ReadPrefsValue(m_select, 0)) entry = PrefsEntry{std::string(key), *value};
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
    BindKey(m_select, 1, key);
    const int rc = sqlite3_step(m_select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return rc == SQLITE_ROW;
}

bool PrefsStore::DeleteKey(std::string_view key) {
    if (m_nBatchDepth > 0 && m_bBatchFailed) return false;
    BindKey(m_delete, 1, key);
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
        if (auto value = ReadPrefsValue(m_selectAll, 1))
            entries.push_back({key, std::move(*value)});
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
