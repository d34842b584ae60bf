/*
 * The file is damaged in two ways. RowPages, BreakPage and MiscountFragments work on its raw
 * bytes, following the SQLite file format, while the last two functions let SQLite write and then
 * stop it short of its usual tidying up. The raw functions read the whole file into memory, and
 * PokeHeader writes it back whole.
 */
#include "support/StoreDamage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// The store's rows live in one b-tree keyed by text; its leaves carry this page type.
constexpr unsigned char kIndexLeaf = 0x0A;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size is a big-endian 16-bit number at byte 16 of the file: 0x10 0x00 gives 4096. The value 1
// stands for 65536, which does not fit. The casts keep bytes above 127 from turning negative.
int PageSize(const std::string& bytes) {
    const int size =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

// The offset counts from the page's b-tree header, which on page 1 comes after the 100-byte file
// header. With 4096-byte pages, offset 7 on page 3 is byte 8199.
void PokeHeader(const std::string& path, int page, int offset, char value) {
    std::string bytes = Bytes(path);
    const std::size_t at =
        static_cast<std::size_t>(page - 1) * PageSize(bytes) + (page == 1 ? 100 : 0) + offset;
    ASSERT_LT(at, bytes.size());
    bytes[at] = value;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

std::vector<int> RowPages(const std::string& path) {
    const std::string bytes = Bytes(path);
    std::vector<int> pages;
    // Anything shorter than the file header has no page size to read.
    if (bytes.size() < 100) return pages;
    const int size = PageSize(bytes);
    // Starts at 2 because page 1 is the root of the schema table; a partial page at the end is not
    // looked at.
    for (int page = 2; static_cast<std::size_t>(page) * size <= bytes.size(); ++page) {
        if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(page - 1) * size]) ==
            kIndexLeaf) {
            pages.push_back(page);
        }
    }
    return pages;
}

void BreakPage(const std::string& path, int page) {
    // Byte 0 of the header is the page type, and 0x7f is none that SQLite knows.
    PokeHeader(path, page, 0, '\x7f');
}

void MiscountFragments(const std::string& path, int page) {
    PokeHeader(path, page, 7, '\x30');
}

void WriteIntoJournal(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Otherwise closing the last connection would fold the journal into the file and delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    // SQLite rebuilds this index from the journal at the next open.
    std::filesystem::remove(path + "-shm");
}

void CopyCutOffMidChange(const std::string& path, const std::string& copy) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A rollback journal, and a cache too small to hold the change, so that changed pages
    // reach the file before the commit.
    const char* change =
        "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN IMMEDIATE; "
        "UPDATE prefs SET value = value || ' changed' WHERE type = 2";
    // The change has no COMMIT, so the transaction is still open, and its rollback journal still
    // in place, while both files are copied.
    ASSERT_EQ(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::error_code ec;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::copy_file(path + "-journal", copy + "-journal",
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
    // Comes after the copies, since it undoes the change in the store's own file and ends the
    // journal.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace testing_support
