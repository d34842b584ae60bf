// A key-value store of ints, floats and strings kept in one SQLite file. Each write outside
// a batch is committed on its own before the call returns. The file runs in WAL mode: a
// write that returned survives the process being killed, and the file stays whole through
// a power loss (which may take back the last writes unless every commit is synced). A
// failed write is logged and leaves the previous value in place.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefsType { Int = 0, Float = 1, String = 2 };

// "int", "float" or "string".
std::string_view PrefsTypeName(PrefsType type);
std::optional<PrefsType> PrefsTypeFromName(std::string_view name);

struct PrefsEntry {
    std::string key;
    std::variant<int, float, std::string> value;

    PrefsType Type() const { return static_cast<PrefsType>(value.index()); }
};

struct PrefsOpenOptions {
    // Never writes and never creates the file; for looking at a store from outside.
    bool readOnly = false;
    // A damaged or foreign file is renamed out of the way and a fresh store is created in its
    // place, so that the game can start; otherwise it is only reported.
    bool setAsideDamaged = false;
    // Upper bound of the file size in database pages (0 = none).
    std::int64_t maxPageCount = 0;
    // Flush every commit to the disk before returning, so that it survives a power loss as
    // well; this costs one disk flush per write (several times the price of the write).
    bool syncEveryCommit = false;
};

class PrefsStore;

struct PrefsOpenResult {
    std::unique_ptr<PrefsStore> store;  // null when no usable store could be opened
    std::string error;                  // why not, or what was wrong with a file set aside
    std::string setAsidePath;           // where a damaged file was moved, if it was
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

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::string& Path() const { return m_strPath; }

    // Writes answer false (after logging why) when nothing was stored.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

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
    bool Prepare();
    bool Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool Write(std::string_view key, PrefsType type,
               const std::variant<int, float, std::string_view>& value);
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
    int m_nBatchDepth = 0;
    bool m_bBatchFailed = false;
};

}  // namespace engine
