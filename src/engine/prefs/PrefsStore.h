// A key-value store of ints, floats and strings kept in one SQLite file. Each write outside
// a batch is committed on its own before the call returns. The file runs in WAL mode: a
// write that returned survives the process being killed, and the file stays whole through
// a power loss (which may take back the last writes unless every commit is synced). A
// failed write is logged and leaves the previous value in place.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefsType { Int = 0, Float = 1, String = 2 };

// "int", "float" or "string".
std::string_view PrefsTypeName(PrefsType type);
std::optional<PrefsType> PrefsTypeFromName(std::string_view name);

using PrefsValue = std::variant<int, float, std::string>;
// A value to be written, in the order of PrefsType.
using PrefsWriteValue = std::variant<int, float, std::string_view>;

// One key's value in a write of several keys together.
struct PrefsWrite {
    std::string_view key;
    PrefsWriteValue value;
};

struct PrefsEntry {
    std::string key;
    PrefsValue value;

    PrefsType Type() const { return static_cast<PrefsType>(value.index()); }
};

// Chooses which of the rows read back from a damaged store its replacement starts with; the
// rows it leaves out are named in the open's report.
using PrefsSalvageFilter = std::function<std::vector<PrefsEntry>(std::vector<PrefsEntry> rows)>;

struct PrefsOpenOptions {
    // Never writes the file and never creates it; for looking at a store from outside. A
    // damaged store opens as a read-only copy of the rows that can still be read.
    bool readOnly = false;
    // A damaged or foreign file is renamed out of the way and a fresh store is created in its
    // place, so that the game can start; otherwise it is only reported. The fresh store
    // starts with every row of a damaged store that can still be read (and that
    // salvageFilter keeps).
    bool setAsideDamaged = false;
    PrefsSalvageFilter salvageFilter;
    // Upper bound of the file size in database pages (0 = none).
    std::int64_t maxPageCount = 0;
    // Flush every commit to the disk before returning, so that it survives a power loss as
    // well; this costs one disk flush per write (several times the price of the write).
    bool syncEveryCommit = false;
};

class PrefsStore;

// What was read back from a damaged store.
struct PrefsSalvageReport {
    int nRead = 0;                     // rows that could still be read
    std::vector<std::string> leftOut;  // keys of rows read but not kept (by the filter)
    std::string unreadable;            // why some rows could not be read; empty if none
};

struct PrefsOpenResult {
    std::unique_ptr<PrefsStore> store;          // null when no usable store could be opened
    std::string error;                          // why not, or what was wrong with a damaged file
    std::string setAsidePath;                   // where a damaged file was moved, if it was
    std::optional<PrefsSalvageReport> salvage;  // set when the store was rebuilt from a damaged one
};

class PrefsStore {
  public:
    // The version of the file layout written by this build; older files are migrated on open.
    static constexpr int kSchemaVersion = 1;
    // Marks a SQLite file as one of our stores ("Tekk").
    static constexpr std::int32_t kApplicationId = 0x54656B6B;

    static PrefsOpenResult Open(const std::string& path, const PrefsOpenOptions& options = {});
    // A store that lives only as long as the object; for when no file can be used.
    static std::unique_ptr<PrefsStore> OpenInMemory();
    // The file a damaged store's replacement is built in before it takes the store's place.
    static std::string SalvagePath(const std::string& path) { return path + ".salvage"; }

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::string& Path() const { return m_strPath; }

    // Writes answer false (after logging why) when nothing was stored.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // A few values that belong together (a value and what vouches for it), stored in one
    // statement: all of them or, on failure, none. Cheaper than a batch of single writes.
    bool SetTogether(std::span<const PrefsWrite> writes);

    // Empty when the key is absent or holds a value of another type.
    std::optional<int> GetInt(std::string_view key);
    std::optional<float> GetFloat(std::string_view key);
    std::optional<std::string> GetString(std::string_view key);
    std::optional<PrefsEntry> Get(std::string_view key);

    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every entry, ordered by key.
    std::vector<PrefsEntry> Entries();

    // Groups the writes made while it is open into one commit: all of them are stored or,
    // when one fails or the batch is dropped without Commit, none. Batches may nest; only
    // the outermost one commits.
    class Batch {
      public:
        explicit Batch(PrefsStore* store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool Commit();

      private:
        PrefsStore* m_pStore;
        bool m_bDone = false;
    };

  private:
    struct Attempt;

    PrefsStore(sqlite3* db, std::string path);
    static Attempt TryOpen(const std::string& path, const PrefsOpenOptions& options);
    static Attempt TryOpenSnapshot(const std::string& path, const PrefsOpenOptions& options);
    static PrefsOpenResult SetAsideAndRebuild(const std::string& path,
                                              const PrefsOpenOptions& options, Attempt damaged);
    static std::unique_ptr<PrefsStore> InMemoryWith(const std::vector<PrefsEntry>& entries,
                                                    bool readOnly);
    bool WriteEntry(const PrefsEntry& entry);
    bool Prepare();
    bool Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool Write(std::string_view key, const PrefsWriteValue& value);
    // The statement that writes that many rows; prepared on first use.
    sqlite3_stmt* UpsertRows(std::size_t nRows);
    bool Step(sqlite3_stmt* statement);  // runs a statement without results
    bool BeginBatch();
    bool EndBatch(bool commit);
    void LogFailure(std::string_view what, std::string_view key) const;

    sqlite3* m_db = nullptr;
    std::string m_strPath;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_selectAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    std::map<std::size_t, sqlite3_stmt*> m_upsertRows;
    int m_nBatchDepth = 0;
    bool m_bBatchFailed = false;
};

}  // namespace engine
