/*
 * Checks the saved preferences at two levels: the static PlayerPrefs, which opens its store in the
 * running game's data folder on first use, and PrefsStore, opened directly on a path that the test
 * picks. A typical test writes through one of them, closes or kills the writer, then looks again
 * through a new open, the raw bytes of the file or SQLite itself. Bad states are made on purpose
 * by capping, cutting, damaging or relabelling the file, and a LogCapture shows what was reported.
 * Where a second process matters, a test forks; the child answers by its exit status or a pipe,
 * since expectations that fail there would not reach the parent's results.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/HeadlessGame.h"
#include "support/StoreDamage.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefsStore;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// against the expected bytes.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// open sees all the bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Goes round PrefsStore to put a file in a state that the store would not write itself.
// sqlite3_open creates a file that does not exist yet, which the foreign database case relies on.
// A failed ASSERT here leaves only this helper, not the test that called it.
void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The caller becomes the only owner, so in OpenStore(path)->SetInt(...) the store is gone again at
// the end of the statement. ASSERT cannot be used in a function that returns a value; a failed
// open is therefore recorded with its error and null is returned.
std::unique_ptr<PrefsStore> OpenStore(const std::string& path,
                                      const engine::PrefsOpenOptions& options = {}) {
    engine::PrefsOpenResult opened = PrefsStore::Open(path, options);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
}

// Builds the path without asking PlayerPrefs::FilePath(), so that the two can be compared.
std::string StoreIn(const testing_support::HeadlessGame& game) {
    return (fs::path(game.DataPath()) / PlayerPrefs::kFileName).string();
}

}  // namespace

TEST(PlayerPrefs, TypedValuesByKeyOnTheEnginesDataFolder) {
    testing_support::HeadlessGame game;
    EXPECT_EQ(PlayerPrefs::FilePath(), StoreIn(game));

    EXPECT_TRUE(PlayerPrefs::SetInt("n", -42));
    EXPECT_TRUE(PlayerPrefs::SetFloat("f", 4.5f));
    EXPECT_TRUE(PlayerPrefs::SetString("s", "Player"));
    EXPECT_EQ(PlayerPrefs::GetInt("n"), -42);
    // 4.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 4.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "Player");

    // Absent keys and keys of another type read as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 7), 7);
    // "n" holds the integer -42 here; it is converted neither to -42.0 nor, in the next line, to
    // text.
    EXPECT_EQ(PlayerPrefs::GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("n", "none"), "none");

    // A write replaces the value and its type.
    EXPECT_TRUE(PlayerPrefs::SetString("n", "text"));
    EXPECT_EQ(PlayerPrefs::GetString("n"), "text");

    EXPECT_TRUE(PlayerPrefs::HasKey("f"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("f"));
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("f"));  // deleting an absent key is no failure
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    // "n" and "s" were both still present before DeleteAll; "f" had already been deleted by key.
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));

    // Special floats survive too.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetFloat("inf", -INFINITY);
    // NaN is unequal even to itself, so only isnan can check it. SQLite stores a NaN bound as a
    // double as NULL, which is why this value needs a check of its own.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
}

TEST(PlayerPrefs, KeysAndValuesAreStoredVerbatim) {
    testing_support::HeadlessGame game;
    const std::string key = "k'); DROP TABLE prefs; --";
    // The length of 19 carries the zero byte into the string: built from the bare literal, it
    // would end after the 14 characters before it. The three bytes added at the end are one
    // character in UTF-8.
    const std::string value = std::string("quote ' \" nul \0 end", 19) + " \xED\x94\x8C";
    ASSERT_TRUE(PlayerPrefs::SetString(key, value));
    ASSERT_TRUE(PlayerPrefs::SetInt("%_*", 1));
    EXPECT_EQ(PlayerPrefs::GetString(key), value);
    // The stored key is made of SQL wildcards. If keys were looked up as LIKE patterns, "%" would
    // match it; compared as plain text, it matches nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey("%"));
    // Closing makes the next read open the store again, so the value now comes from the file.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString(key), value);
}

TEST(PlayerPrefs, EachGameStartsOnAnEmptyStoreAndNoEngineMeansNoStore) {
    {
        // The inner scope ends this game before the next one starts, as the second must not see
        // what the first one wrote.
        testing_support::HeadlessGame game;
        PlayerPrefs::SetInt("DB_GOLD", 5);
    }
    {
        testing_support::HeadlessGame game;
        EXPECT_FALSE(PlayerPrefs::HasKey("DB_GOLD"));
    }
    // Both games are gone by now. Without an engine there is no store: writes report false and
    // reads give the caller's default, here 3.
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::Store(), nullptr);
    EXPECT_FALSE(PlayerPrefs::SetInt("DB_GOLD", 5));
    EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD", 3), 3);
    EXPECT_TRUE(log.Contains("no engine is running"));
}

TEST(PlayerPrefs, AMemoryOnlyStoreIsEachForkedCopysOwnAndWritesNoFile) {
    testing_support::HeadlessGame game;
    // Closed first, because the setting takes effect when the next store is opened, not on one
    // that is already open.
    PlayerPrefs::Close();
    PlayerPrefs::MemoryOnly(true);
    ASSERT_TRUE(PlayerPrefs::SetInt("DB_GOLD", 5));
    // The child gets its own copy of the process memory, with the 5 already in it. Its write of 9
    // changes that copy alone, so the parent must still read 5 afterwards.
    const pid_t copy = ::fork();
    if (copy == 0) {
        // The result travels back as the exit status. _exit also skips the destructors and exit
        // handlers that the child inherited from the parent.
        const bool bOwn = PlayerPrefs::SetInt("DB_GOLD", 9) && PlayerPrefs::GetInt("DB_GOLD") == 9;
        ::_exit(bOwn ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 5);
    EXPECT_FALSE(fs::exists(StoreIn(game)));

    // Off again, the next store is the folder's file, which never saw those values.
    PlayerPrefs::MemoryOnly(false);
    // Drops the memory store together with its values; without this the key would still be found
    // below.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("DB_GOLD"));
    EXPECT_TRUE(PlayerPrefs::SetInt("DB_GOLD", 1));
    EXPECT_TRUE(fs::exists(StoreIn(game)));
}

TEST(PrefsStore, ReopenedFileKeepsValuesAndCarriesItsLayoutVersion) {
    testing_support::HeadlessGame game;
    const std::string path = game.DataPath() + "/store.sqlite";
    {
        // The scope closes the store, so the value read after it has come from the file.
        auto store = OpenStore(path);
        store->SetInt("DB_LEVEL", 12);
    }
    auto store = OpenStore(path);
    EXPECT_EQ(store->GetInt("DB_LEVEL"), 12);

    sqlite3* db = nullptr;
    // A plain SQLite connection reads the file here, so the check does not rest on PrefsStore's
    // own view of it.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM pragma_user_version, pragma_journal_mode", -1, &s,
                       nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), PrefsStore::kSchemaVersion);
    // The text belongs to the statement and must be compared before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(PrefsStore, WriteThatReturnedSurvivesTheProcessBeingKilled) {
    testing_support::HeadlessGame game;
    const std::string path = game.DataPath() + "/killed.sqlite";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The store is opened after the fork, inside the child, because an SQLite connection must
        // not be carried from one process into another.
        engine::PrefsOpenResult opened = PrefsStore::Open(path);
        if (!opened.store) _exit(3);
        for (int i = 1; i <= 50; ++i) opened.store->SetInt("DB_GOLD", i);
        // SIGKILL cannot be caught, so no destructor runs and nothing is closed or flushed on the
        // way out. What the parent finds is what each SetInt had already handed over when it
        // returned.
        kill(getpid(), SIGKILL);
        _exit(4);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // An orderly close of the last connection would move the journal into the main file and delete
    // it. Its presence shows that the next open really has to recover the values.
    EXPECT_TRUE(fs::exists(path + "-wal"));  // the writes live in the journal only

    auto store = OpenStore(path);
    // 50 is the last value of the loop; a smaller number would mean that a finished write was
    // lost.
    EXPECT_EQ(store->GetInt("DB_GOLD"), 50);
}

TEST(PrefsStore, FailedWritesAreLoggedAndKeepThePreviousValue) {
    testing_support::HeadlessGame game;
    const std::string path = game.DataPath() + "/full.sqlite";
    OpenStore(path)->SetInt("DB_GOLD", 100);

    {
        SCOPED_TRACE("full disk");
        engine::PrefsOpenOptions capped;
        // At SQLite's default page size of 4096 bytes, three pages hold 12,288 bytes, far too few
        // for the 65,536 bytes of "big".
        capped.maxPageCount = 3;
        auto store = OpenStore(path, capped);
        engine::LogCapture log;
        EXPECT_FALSE(store->SetString("big", std::string(64 * 1024, 'x')));
        EXPECT_TRUE(log.Contains("cannot write 'big'"));
        EXPECT_TRUE(log.Contains("full"));
        EXPECT_FALSE(store->HasKey("big"));
        EXPECT_EQ(store->GetInt("DB_GOLD"), 100);

        // Within a batch, the failure takes back the writes before it as well.
        PrefsStore::Batch batch(store.get());
        // This write fits and reports success, yet it only counts if the whole batch lands.
        EXPECT_TRUE(store->SetInt("DB_GOLD", 200));
        EXPECT_FALSE(store->SetString("big", std::string(64 * 1024, 'x')));
        // It would fit on its own, but the batch has already failed, so later writes are refused
        // and Commit reports false. The 100 from before the batch is back even while the batch
        // object still exists.
        EXPECT_FALSE(store->SetInt("DB_GOLD", 300));
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(store->GetInt("DB_GOLD"), 100);
    }
    {
        SCOPED_TRACE("read-only");
        engine::PrefsOpenOptions readOnly;
        readOnly.readOnly = true;
        auto store = OpenStore(path, readOnly);
        // Capturing starts after the open, so the two errors counted below belong to the two
        // refused writes.
        engine::LogCapture log;
        EXPECT_FALSE(store->SetInt("DB_GOLD", 5));
        EXPECT_FALSE(store->DeleteAll());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
        EXPECT_TRUE(log.Contains("readonly"));
        EXPECT_EQ(store->GetInt("DB_GOLD"), 100);
    }
    // Opened once more without limits, to show that the file itself still holds 100 and not just
    // the view of the earlier stores.
    EXPECT_EQ(OpenStore(path)->GetInt("DB_GOLD"), 100);
}

TEST(PrefsStore, ValuesWrittenTogetherLandTogetherOrNotAtAll) {
    testing_support::HeadlessGame game;
    const std::string path = game.DataPath() + "/together.sqlite";
    {
        auto store = OpenStore(path);
        // One group may mix types; each value must come back under the type it was given.
        const engine::PrefsWrite writes[] = {
            {"DB_GOLD", 100}, {"DB_GOLD_check", "a1"}, {"f", 0.5f}};
        ASSERT_TRUE(store->SetTogether(writes));
        EXPECT_EQ(store->GetInt("DB_GOLD"), 100);
        EXPECT_EQ(store->GetString("DB_GOLD_check"), "a1");
        EXPECT_EQ(store->GetFloat("f"), 0.5f);
    }
    engine::PrefsOpenOptions capped;
    capped.maxPageCount = 3;
    auto store = OpenStore(path, capped);
    engine::LogCapture log;
    const std::string big(64 * 1024, 'x');
    // The last one does not fit: the first is taken back with it.
    const engine::PrefsWrite writes[] = {{"DB_GOLD", 200}, {"DB_GOLD_check", big}};
    EXPECT_FALSE(store->SetTogether(writes));
    // The log names the first key of the group, although it is the second value that does not fit.
    EXPECT_TRUE(log.Contains("cannot write 'DB_GOLD'"));
    EXPECT_EQ(store->GetInt("DB_GOLD"), 100);
    EXPECT_EQ(store->GetString("DB_GOLD_check"), "a1");
}

TEST(PrefsStore, BatchLandsWholeOnlyWhenCommitted) {
    testing_support::HeadlessGame game;
    auto store = OpenStore(game.DataPath() + "/batch.sqlite");
    {
        // A batch points at its store and must end before it. Declared later, it is destroyed
        // first.
        PrefsStore::Batch batch(store.get());
        store->SetInt("a", 1);
        {
            // Committing an inner batch succeeds but makes nothing final; its writes still depend
            // on the outer one. That is why "b" is absent below although its own batch was
            // committed.
            PrefsStore::Batch inner(store.get());
            store->SetInt("b", 2);
            EXPECT_TRUE(inner.Commit());
        }
        store->DeleteKey("a");
        store->SetInt("c", 3);
    }  // dropped: nothing of it lands
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));

    // A dropped batch leaves the store usable: a new one can be started on it and lands as usual.
    PrefsStore::Batch batch(store.get());
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 2);
}

TEST(PlayerPrefs, DamagedStoreIsSetAsideAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        std::string (*make)(const std::string& scratch);
    };
    // Each case returns the bytes of a bad store. Those that need a real database first build it
    // in a scratch file, away from the path that PlayerPrefs will open.
    const Case cases[] = {
        {"garbage", [](const std::string&) { return std::string(4096, '\x5a'); }},
        {"header only",
         [](const std::string& scratch) {
             OpenStore(scratch)->SetInt("DB_GOLD", 1);
             // An SQLite file begins with a header of 100 bytes, so 60 bytes end in the middle of
             // it.
             return ReadBytes(scratch).substr(0, 60);
         }},
        {"truncated",
         [](const std::string& scratch) {
             {
                 auto store = OpenStore(scratch);
                 PrefsStore::Batch batch(store.get());
                 // 400 values of 40 characters come to 16,000 bytes, enough for several pages.
                 // Half of the file then keeps a complete header but lacks pages that the database
                 // needs.
                 for (int i = 0; i < 400; ++i) {
                     store->SetString("DB_USER_LEVEL_SCORE_" + std::to_string(i),
                                      std::string(40, 'v'));
                 }
                 batch.Commit();
             }
             // Read after the scope above has closed the store, so that the rows are in the main
             // file and not in the journal.
             const std::string bytes = ReadBytes(scratch);
             return bytes.substr(0, bytes.size() / 2);
         }},
        {"foreign database",
         [](const std::string& scratch) {
             // This is a sound SQLite database, only not one of ours: being readable is not enough
             // to be accepted as a store.
             RawExec(scratch, "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1)");
             return ReadBytes(scratch);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case gives an empty folder, so the number of the set-aside file
        // starts at 1 every time.
        testing_support::HeadlessGame game;
        const std::string path = StoreIn(game);
        const std::string bytes = c.make(game.DataPath() + "/scratch.sqlite");
        WriteBytes(path, bytes);

        engine::LogCapture log;
        // The first PlayerPrefs call opens the store, so the bad file had to be in place before
        // it. The default of -1 cannot be mistaken for the 1 stored by the header case.
        EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD", -1), -1);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("set aside as " + path + ".damaged-1"));
        EXPECT_EQ(ReadBytes(path + ".damaged-1"), bytes);  // kept as it was

        EXPECT_TRUE(PlayerPrefs::SetInt("DB_GOLD", 9));
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 9);
        // Still the one error from before: the fresh store was opened again without a complaint.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
}

TEST(PlayerPrefs, StoreOfANewerReleaseIsLeftAloneAndTheRunKeepsToMemory) {
    testing_support::HeadlessGame game;
    const std::string path = StoreIn(game);
    OpenStore(path)->SetInt("DB_GOLD", 70);
    // The test needs this number to be above PrefsStore::kSchemaVersion; if that constant is
    // raised to 2, this has to go up too.
    RawExec(path, "PRAGMA user_version = 2");
    const std::string before = ReadBytes(path);

    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 0);
    EXPECT_TRUE(log.Contains("newer release"));
    EXPECT_TRUE(log.Contains("memory only"));
    EXPECT_TRUE(PlayerPrefs::SetInt("DB_GOLD", 5));
    EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 5);
    // The bytes match even after a write, so the 5 went to memory only.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

namespace {

// A store of count values over several pages, closed so that all of it is in the main file.
void FillStore(const std::string& path, int count) {
    auto store = OpenStore(path);
    PrefsStore::Batch batch(store.get());
    for (int i = 0; i < count; ++i) {
        // Four digits make the order of the keys the order of the numbers. The value repeats the
        // number of its key, so a salvaged row can be checked on its own: key_0042 holds "value
        // 0042 " and 40 zeros.
        store->SetString(fmt::format("key_{:04}", i), fmt::format("value {:04} {:040}", i, 0));
    }
    ASSERT_TRUE(batch.Commit());
}

// Setting a damaged file aside and rebuilding it is asked for through this option.
engine::PrefsOpenOptions Rebuilding() {
    engine::PrefsOpenOptions options;
    options.setAsideDamaged = true;
    return options;
}

}  // namespace

TEST(PrefsStore, DamagedStoreIsRebuiltFromEveryRowThatStillReads) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path, int page);
        // True where the damage leaves all the rows readable, so that none may be lost.
        bool bAllRead;
    };
    const Case cases[] = {
        {"a page that cannot be read", testing_support::BreakPage, false},
        {"a page with a miscounted free space", testing_support::MiscountFragments, true},
    };
    constexpr int kRows = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::HeadlessGame game;
        const std::string path = game.DataPath() + "/damaged.sqlite";
        FillStore(path, kRows);
        const std::vector<int> pages = testing_support::RowPages(path);
        ASSERT_GE(pages.size(), 4u);
        // With at least four pages of rows, the middle one has others on both sides. The first and
        // last keys must therefore survive its loss.
        c.damage(path, pages[pages.size() / 2]);
        const std::string damaged = ReadBytes(path);

        engine::PrefsOpenResult opened = PrefsStore::Open(path, Rebuilding());
        ASSERT_TRUE(opened.store) << opened.error;
        ASSERT_TRUE(opened.salvage);
        // The open succeeds, and the error text still says why the old file was given up.
        EXPECT_TRUE(opened.error.starts_with("consistency check")) << opened.error;
        EXPECT_EQ(opened.setAsidePath, path + ".damaged-1");
        EXPECT_EQ(ReadBytes(opened.setAsidePath), damaged);  // kept as it was

        const std::vector<engine::PrefsEntry> rows = opened.store->Entries();
        EXPECT_EQ(static_cast<int>(rows.size()), opened.salvage->nRead);
        EXPECT_TRUE(opened.salvage->leftOut.empty());
        if (c.bAllRead) {
            EXPECT_EQ(rows.size(), static_cast<std::size_t>(kRows));
            EXPECT_EQ(opened.salvage->unreadable, "");
        } else {
            // One page of rows is lost, those before and after it are not.
            EXPECT_LT(rows.size(), static_cast<std::size_t>(kRows));
            // 600 * 3 / 4 is 450, so more than 450 rows have to be left after the loss of one
            // page.
            EXPECT_GT(rows.size(), static_cast<std::size_t>(kRows) * 3 / 4);
            EXPECT_EQ(rows.front().key, "key_0000");
            EXPECT_EQ(rows.back().key, fmt::format("key_{:04}", kRows - 1));
            EXPECT_NE(opened.salvage->unreadable, "");
        }
        for (const engine::PrefsEntry& row : rows) {
            EXPECT_EQ(std::get<std::string>(row.value),
                      fmt::format("value {} {:040}", row.key.substr(4), 0));
        }
        // The rebuilt store is a whole one of its own.
        opened.store.reset();
        // The rebuilt store was closed just before, so this count comes from a new open under the
        // default options.
        EXPECT_EQ(OpenStore(path)->Entries().size(), rows.size());
        EXPECT_FALSE(fs::exists(PrefsStore::SalvagePath(path)));
    }
}

TEST(PrefsStore, SalvageFilterDecidesWhatTheRebuiltStoreKeeps) {
    testing_support::HeadlessGame game;
    const std::string path = game.DataPath() + "/filtered.sqlite";
    FillStore(path, 300);
    // This damage leaves the rows readable, so all 300 reach the filter and any loss is the
    // filter's doing.
    testing_support::MiscountFragments(path, testing_support::RowPages(path).front());

    engine::PrefsOpenOptions options = Rebuilding();
    options.salvageFilter = [](std::vector<engine::PrefsEntry> rows) {
        // One key in ten ends in 7, from key_0007 to key_0297: 30 of the 300 are dropped and 270
        // stay. nRead counts the rows before the filter.
        std::erase_if(rows, [](const engine::PrefsEntry& e) { return e.key.ends_with("7"); });
        return rows;
    };
    engine::PrefsOpenResult opened = PrefsStore::Open(path, options);
    ASSERT_TRUE(opened.store && opened.salvage) << opened.error;
    EXPECT_EQ(opened.salvage->nRead, 300);
    ASSERT_EQ(opened.salvage->leftOut.size(), 30u);
    EXPECT_EQ(opened.salvage->leftOut.front(), "key_0007");
    EXPECT_FALSE(opened.store->HasKey("key_0007"));
    EXPECT_TRUE(opened.store->HasKey("key_0008"));
    EXPECT_EQ(opened.store->Entries().size(), 270u);
}

TEST(PrefsStore, RebuildCutOffBeforeTheReplacementMovedInIsFinishedAtTheNextOpen) {
    testing_support::HeadlessGame game;
    const std::string path = game.DataPath() + "/cut.sqlite";
    // Sets up the state of an interrupted rebuild: a finished replacement under its salvage name
    // and nothing at the real path.
    OpenStore(PrefsStore::SalvagePath(path))->SetInt("DB_GOLD", 77);
    ASSERT_FALSE(fs::exists(path));

    auto store = OpenStore(path, Rebuilding());
    EXPECT_EQ(store->GetInt("DB_GOLD"), 77);
    EXPECT_FALSE(fs::exists(PrefsStore::SalvagePath(path)));
}

TEST(PrefsStore, OpenersRacingOnAnEmptyFolderShareOneStore) {
    testing_support::HeadlessGame game;
    constexpr int kRounds = 30;
    constexpr int kOpeners = 4;
    for (int round = 0; round < kRounds; ++round) {
        // The race is about who creates the file, so each round needs a path that does not exist
        // yet.
        const std::string path = game.DataPath() + fmt::format("/race-{}.sqlite", round);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int n = 0; n < kOpeners; ++n) {
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                // A pipe reports its end only when no write end is open in any process. A child
                // that kept its own copy would wait forever.
                close(gate[1]);
                char go;
                if (read(gate[0], &go, 1) != 0) _exit(5);  // all start when the gate closes
                engine::LogCapture quiet;
                engine::PrefsOpenResult opened = PrefsStore::Open(path, Rebuilding());
                // An opener that meets a store half created by another must not take it for a
                // damaged one, so nothing may have been set aside.
                const bool ok = opened.store && opened.setAsidePath.empty() &&
                                opened.store->SetInt(fmt::format("opener_{}", n), n);
                _exit(ok ? 0 : 3);
            }
            children.push_back(child);
        }
        close(gate[0]);
        // With the parent's write end closed, all the waiting reads return 0 and the children
        // start at nearly the same moment.
        close(gate[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        // Each opener wrote a key of its own, so four entries show that they shared one file and
        // that none replaced another's.
        EXPECT_EQ(OpenStore(path)->Entries().size(), static_cast<std::size_t>(kOpeners));
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    }
}

TEST(PlayerPrefs, DataFolderHeldByAnotherGameIsLeftAloneAndTheRunKeepsToMemory) {
    testing_support::HeadlessGame game;
    const std::string path = StoreIn(game);
    OpenStore(path)->SetInt("DB_GOLD", 70);
    const std::string before = ReadBytes(path);

    // The child uses one pipe to say whether it got the folder; the parent uses the other to tell
    // it to finish.
    int held[2], done[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other = fork();
    ASSERT_NE(other, -1);
    if (other == 0) {
        std::string why;
        // The claim stays alive in this scope while the child waits, and ends with the process.
        const auto claim = engine::DataFolderLock::Claim(game.DataPath(), why);
        if (write(held[1], claim ? "1" : "0", 1) != 1) _exit(3);
        char end;
        if (read(done[0], &end, 1) < 0) _exit(4);
        _exit(0);
    }
    char answer = 0;
    // Waits for the child's answer, as the parent must not open its store before the folder is
    // taken.
    ASSERT_EQ(read(held[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');

    {
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 0);
        EXPECT_TRUE(
            log.Contains(fmt::format("the data folder {} is in use by another running "
                                     "game (process {})",
                                     game.DataPath(), other)));
        EXPECT_TRUE(log.Contains("memory only"));
        EXPECT_TRUE(PlayerPrefs::SetInt("DB_GOLD", 5));
        EXPECT_EQ(ReadBytes(path), before);
    }
    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    // The child must have exited before the store is opened again, or the folder could still be
    // held.
    ASSERT_EQ(waitpid(other, &status, 0), other);

    // Once the other game has gone, the next open has the folder and its store.
    PlayerPrefs::Close();
    // 70 is the value in the file; the 5 went with the memory store that was closed.
    EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 70);
}
