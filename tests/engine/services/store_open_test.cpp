// What the store does with a file it finds damaged, of another shape, read-only, or holding
// rows it never wrote.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/services/sqlite_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace eng {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> set_aside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (const std::string name = entry.path().filename().string();
            name.starts_with("store.db.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

// Runs SQL on a file directly, as another program (or a damaged one) would have.
void run_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A store of ours with three keys, where two bytes of one key's text are changed so that the
// keys are no longer in order: the quick check passes such a file, a set then reads back as
// missing.
std::string keys_out_of_order_store(const TempDir& dir) {
    const fs::path file = dir / "source.db";
    {
        auto store = SqliteStore::open(file);
        store->set_int("UDDiamond", 777);
        store->set_int("UDKey", 3);
        store->set_int("UDUnlockLevel", 4);
    }
    std::string bytes = bytes_of(file);
    const auto at = bytes.find("UDKey");
    if (at == std::string::npos || bytes.find("UDKey", at + 1) != std::string::npos) return {};
    bytes[at + 1] = 'A';  // "UAKey" now sorts before "UDDiamond"
    bytes[at + 2] = 'A';
    return bytes;
}

TEST(SqliteStoreOpen, ADamagedFileIsMovedAsideByteForByteAndTheStoreStartsEmpty) {
    TempDir source;
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"keys out of order", keys_out_of_order_store(source)},
        {"garbage", std::string(8192, '\x5a')},
        // Sizes that are no whole number of pages: the open used to grow such a file before
        // its check failed.
        {"one byte past a page", keys_out_of_order_store(source) + "\x01"},
        {"cut inside its second page", keys_out_of_order_store(source).substr(0, 1500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.content.empty());
        TempDir dir;
        const fs::path file = dir / "store.db";
        write_bytes(file, c.content);

        LogCapture log;
        auto store = SqliteStore::open(file);
        EXPECT_EQ(store->backing(), SqliteStore::Backing::file);
        EXPECT_TRUE(store->entries().empty());
        store->set_int("UDDiamond", 2000);
        EXPECT_EQ(store->get_int("UDDiamond"), 2000);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("moved it to"));

        const auto aside = set_aside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(bytes_of(aside[0]), c.content);
    }
}

TEST(SqliteStoreOpen, AForeignTableShapeIsMovedAsideAndItsValuesAreCarriedOver) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    run_sql(file,
            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, profile INTEGER NOT NULL);"
            "INSERT INTO entries VALUES('UDDiamond', 1, 777, 1), ('UDPlayerName', 3, 'Mira', 1), ('odd', 9, 1, 1);");
    const std::string original = bytes_of(file);

    {
        LogCapture log;
        auto store = SqliteStore::open(file);
        EXPECT_EQ(store->backing(), SqliteStore::Backing::file);
        EXPECT_EQ(store->get_int("UDDiamond"), 777);
        EXPECT_EQ(store->get_string("UDPlayerName"), "Mira");
        EXPECT_FALSE(store->get("odd"));  // a kind this code never writes is not carried over
        store->set_int("UDKey", 2);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("carried over 2 of its values"));
    }
    const auto aside = set_aside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytes_of(aside[0]), original);

    LogCapture log;
    auto store = SqliteStore::open(file);  // the new file is ours: nothing more to say
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store->get_int("UDDiamond"), 777);
    EXPECT_EQ(store->get_int("UDKey"), 2);
}

TEST(SqliteStoreOpen, ADatabaseOfAnotherProgramIsUsedAsItIsAndSaidOnce) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    run_sql(file, "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ada', '555');");
    {
        LogCapture log;
        auto store = SqliteStore::open(file);
        EXPECT_EQ(store->backing(), SqliteStore::Backing::file);
        store->set_int("UDDiamond", 2000);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("a database of another program (tables contacts)"));
    }
    EXPECT_TRUE(set_aside(dir.path()).empty());
    LogCapture log;
    auto store = SqliteStore::open(file);
    EXPECT_EQ(store->get_int("UDDiamond"), 2000);
    EXPECT_TRUE(log.contains("another program")) << "the file is still another program's, and each launch says so";
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SqliteStoreOpen, RowsThisCodeNeverWroteReadAsAbsentWithOneLineEach) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    (void)SqliteStore::open(file);
    run_sql(file,
            "INSERT INTO entries VALUES"
            "('max', 1, 2147483647), ('min', 1, -2147483648),"
            "('above', 1, 2147483648), ('wraps', 1, 4294967291), ('below', 1, -2147483649),"
            "('float bits', 2, 4294967296), ('negative bits', 2, -1), ('bool 7', 0, 7),"
            "('int as text', 1, '12'), ('int as real', 1, 3.5), ('text as blob', 3, x'41'),"
            "('kind 9', 9, 1), ('kind text', 'x', 1), ('int null', 1, NULL);");

    LogCapture log;
    auto store = SqliteStore::open(file);
    EXPECT_EQ(store->get_int("max"), 2147483647);
    EXPECT_EQ(store->get_int("min"), -2147483647 - 1);
    const char* bad[] = {"above",       "wraps",       "below",  "float bits", "negative bits",
                         "bool 7",      "int as text", "int as real", "text as blob", "kind 9",
                         "kind text",   "int null"};
    for (const char* key : bad) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->get(key).has_value());
        EXPECT_EQ(store->get_int(key, -9), -9);
    }
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "max");
    EXPECT_EQ(log.lines().size(), std::size(bad));  // once per key, however often it is read
    store->set_int("wraps", 5);                      // a new value replaces the bad row
    EXPECT_EQ(store->get_int("wraps"), 5);
}

// A header whose write version is newer than this SQLite knows: readable, never writable.
// Every write used to fail into memory after an open that reported success.
TEST(SqliteStoreOpen, AFileSqliteWillNotWriteIsUsedReadOnly) {
    TempDir dir;
    const fs::path file = dir / "store.db";
    {
        auto store = SqliteStore::open(file);
        store->set_int("UDDiamond", 777);
    }
    std::string bytes = bytes_of(file);
    bytes[18] = 3;  // file format write version
    write_bytes(file, bytes);

    LogCapture log;
    {
        auto store = SqliteStore::open(file);
        EXPECT_EQ(store->backing(), SqliteStore::Backing::read_only_file);
        EXPECT_EQ(store->get_int("UDDiamond"), 777);
        store->set_int("UDDiamond", 800);
        EXPECT_EQ(store->get_int("UDDiamond"), 800);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot be written"));
    }
    EXPECT_EQ(bytes_of(file), bytes);
    EXPECT_TRUE(set_aside(dir.path()).empty());
}

// The folder or the file cannot be written: the values are used, new ones stay in memory, and
// the file is left as it was.
TEST(SqliteStoreOpen, AReadOnlyStoreIsUsedReadOnly) {
    struct Case {
        const char* what;
        mode_t folder, file;
    };
    const Case cases[] = {
        {"read-only folder and file", 0555, 0444},
        {"read-only folder", 0555, 0666},
        {"read-only file", 0777, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path data = dir / "data";
        fs::create_directory(data);
        const fs::path file = data / "store.db";
        {
            auto store = SqliteStore::open(file);
            store->set_int("UDDiamond", 777);
            store->set_string("UDPlayerName", "Mira");
        }
        const std::string original = bytes_of(file);
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(file.c_str(), c.file), 0);
        ASSERT_EQ(chmod(data.c_str(), c.folder), 0);

        EXPECT_TRUE(testing::run_unprivileged([&] {
            LogCapture log;
            {
                auto store = SqliteStore::open(file);
                EXPECT_EQ(store->backing(), SqliteStore::Backing::read_only_file) << log.lines().front();
                EXPECT_EQ(store->get_int("UDDiamond"), 777);
                store->set_int("UDDiamond", 800);
                store->set_int("UDKey", 1);
                EXPECT_EQ(store->get_int("UDDiamond"), 800);
                EXPECT_EQ(store->entries().size(), 3u);
                ASSERT_EQ(log.lines().size(), 1u) << log.lines().back();
                EXPECT_TRUE(log.contains("cannot be written"));
            }
            EXPECT_EQ(bytes_of(file), original);
        }));
        chmod(data.c_str(), 0777);
        EXPECT_EQ(bytes_of(file), original);
        EXPECT_TRUE(set_aside(data).empty());
    }
}

}  // namespace
}  // namespace eng
