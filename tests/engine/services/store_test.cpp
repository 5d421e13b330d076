/*
 * Holds a key-value store to one typed contract whether it lives in memory or in an SQLite file,
 * then tests what only the file-backed one can do: reopen, recover from a bad file, and share
 * itself between threads. The parameterised cases go through the KeyValueStore interface on a new
 * store per test, so what they assert binds both implementations. The later cases open SqliteStore
 * directly and compare its answers with the captured log and the files left in a temporary folder.
 * Two orders matter: a LogCapture is created before the call whose lines it counts, and a store is
 * destroyed before its file is reopened, because a second open of a file in use falls back to
 * memory.
 */
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/memory_store.h"
#include "engine/services/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing::TempDir;

// The typed semantics hold for every store; each case runs on both.
class StoreSemantics : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            store_ = SqliteStore::open(dir_ / "store.db");
        else
            store_ = std::make_unique<MemoryStore>();
    }
    // Declared before store_, so it is destroyed after it: the store goes first, while the folder
    // object holding its file still exists.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreSemantics, NeverWrittenKeysReadAsTheCallersDefaultAndReadsWriteNothing) {
    EXPECT_FALSE(store_->get_bool("IsInstallFirst"));
    EXPECT_EQ(store_->get_int("UDDiamond"), 0);
    EXPECT_EQ(store_->get_float("MusicVolume"), 0.0f);
    EXPECT_EQ(store_->get_string("UDPlayerName"), "");
    EXPECT_EQ(store_->get_int("UDDiamond", 7), 7);
    // A read that stored its default, such as the 7 above, would show up here as an entry.
    EXPECT_TRUE(store_->entries().empty());
}

TEST_P(StoreSemantics, EachTypeRoundTripsAndAWrongTypeReadsAsTheDefault) {
    store_->set_bool("b", true);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit in an int.
    store_->set_int("i", -2147483647 - 1);
    store_->set_float("f", 0.53f);
    // The explicit length carries the text past its inner zero byte: 11 + 4 + 5 + 1 + 3 = 24
    // bytes, and the 25th is the literal's own closing zero. A store that treated the value as a C
    // string would cut it after "with".
    store_->set_string("s", std::string("Player8862 \xF0\x9F\x91\x97 with\0nul", 25));

    EXPECT_TRUE(store_->get_bool("b"));
    EXPECT_EQ(store_->get_int("i"), -2147483647 - 1);
    // Compares bit patterns, so a value that came back merely close to 0.53f would fail.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->get_float("f")), std::bit_cast<std::uint32_t>(0.53f));
    EXPECT_EQ(store_->get_string("s"), std::string("Player8862 \xF0\x9F\x91\x97 with\0nul", 25));

    // Every key read as every other type gives that type's default.
    EXPECT_FALSE(store_->get_bool("i"));
    // The stored true is not converted to 1; the caller's 9 comes back.
    EXPECT_EQ(store_->get_int("b", 9), 9);
    EXPECT_EQ(store_->get_int("f"), 0);
    EXPECT_EQ(store_->get_float("i", 2.5f), 2.5f);
    EXPECT_EQ(store_->get_string("b"), "");
    EXPECT_FALSE(store_->get_bool("s"));
}

TEST_P(StoreSemantics, KeysAreCaseSensitiveAndFormattedPatternsAreIndependent) {
    store_->set_int("LockPrice_4_2_7", 40);
    store_->set_int("LockPrice_1_2_7", 10);
    store_->set_int("lockprice_4_2_7", 99);
    EXPECT_EQ(store_->get_int("LockPrice_4_2_7"), 40);
    EXPECT_EQ(store_->get_int("LockPrice_1_2_7"), 10);
    store_->set_string("LockPrice_4_2_7", "now text");  // a later set of another type replaces it
    EXPECT_EQ(store_->get_int("LockPrice_4_2_7"), 0);
    EXPECT_EQ(store_->get_string("LockPrice_4_2_7"), "now text");
}

TEST_P(StoreSemantics, EntriesListEveryKeySortedWithItsValue) {
    store_->set_int("b", 2);
    store_->set_bool("a", true);
    store_->set_float("c", 1e-8f);
    // A key with quotes and SQL in it must be stored as plain data. It sorts last because 'i'
    // follows 'c'.
    store_->set_string("it's'; DROP TABLE entries;--", "x");
    auto entries = store_->entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_EQ(entries[2].first, "c");
    EXPECT_EQ(entries[3].first, "it's'; DROP TABLE entries;--");
    EXPECT_EQ(store_value_text(entries[0].second), "true");
    // 1e-8f has no exact binary form; nine significant digits are enough to tell any float from
    // its neighbours.
    EXPECT_EQ(store_value_text(entries[2].second), "9.99999994e-09");
    EXPECT_STREQ(store_type_name(entries[2].second), "float");
}

TEST_P(StoreSemantics, ACommitStoresAllItsValuesAndAKeyNamedTwiceKeepsItsLast) {
    store_->set_int("UDDiamond", 2000);
    // UDDiamond goes from 2000 to 1630 to 1600 within one commit, so the order of the array
    // decides the result, and two entries remain, not three.
    const StoreWrite purchase[] = {{"UDDiamond", StoreValue(1630)},
                                   {"LockPrice_Unlock_4_2_7", StoreValue(true)},
                                   {"UDDiamond", StoreValue(1600)}};
    store_->commit(purchase);
    // An empty commit is allowed and changes nothing.
    store_->commit({});
    EXPECT_EQ(store_->get_int("UDDiamond"), 1600);
    EXPECT_TRUE(store_->get_bool("LockPrice_Unlock_4_2_7"));
    EXPECT_EQ(store_->entries().size(), 2u);
}

TEST_P(StoreSemantics, AValueOfAnotherTypeIsLoggedOncePerKey) {
    store_->set_string("UDDiamond", "abc");
    LogCapture log;
    EXPECT_EQ(store_->get_int("UDDiamond", 7), 7);
    EXPECT_EQ(store_->get_int("UDDiamond", 7), 7);
    // A third mismatched read, now as another type, adds no line: the count goes by key, and the
    // one line names int, the type asked for first.
    EXPECT_EQ(store_->get_bool("UDDiamond"), false);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("\"UDDiamond\" holds type text, read as int"));
    EXPECT_EQ(store_->get_string("UDDiamond"), "abc");  // the value itself is left as it is
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreSemantics, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqliteStore, ValuesSurviveCloseAndReopen) {
    TempDir dir;
    {
        // The block closes this store before the file is opened again, so the values below must
        // come from the file.
        auto store = SqliteStore::open(dir / "store.db");
        store->set_int("X", 5);
        store->set_float("SoundVolume", 0.53f);
        store->set_string("UDPlayerName", "Player8862");
    }
    auto store = SqliteStore::open(dir / "store.db");
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->get_int("X"), 5);
    EXPECT_EQ(store->get_float("SoundVolume"), 0.53f);
    EXPECT_EQ(store->get_string("UDPlayerName"), "Player8862");
}

std::vector<std::filesystem::path> files_named_like(const std::filesystem::path& dir, std::string_view fragment) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(fragment) != std::string::npos) found.push_back(entry.path());
    return found;
}

TEST(SqliteStore, AnUnusableFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string content;  // empty: a directory stands where the file should be
    };
    // The length of 20 keeps the zero bytes inside the truncated header: 16 bytes of signature and
    // 4 more, where a full SQLite header has 100.
    const Case cases[] = {
        {"garbage", std::string(8192, '\x5a')},
        {"truncated header", std::string("SQLite format 3\0\x10\0\x02\x02", 20)},
        {"directory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "store.db";
        if (c.content.empty())
            std::filesystem::create_directory(file);
        else
            std::ofstream(file, std::ios::binary) << c.content;

        LogCapture log;
        auto store = SqliteStore::open(file);
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->entries().empty());
        store->set_int("UDDiamond", 2000);
        EXPECT_EQ(store->get_int("UDDiamond"), 2000);

        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("moved it to"));
        auto aside = files_named_like(dir.path(), "store.db.broken-");
        ASSERT_EQ(aside.size(), 1u);
        // The directory case has no bytes to compare; for it, the single entry moved aside is the
        // whole check.
        if (!c.content.empty()) {
            std::ifstream in(aside[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
        }
    }
}

TEST(SqliteStore, ASecondBadFileOnTheSameSecondGetsItsOwnName) {
    TempDir dir;
    const auto file = dir / "store.db";
    // Each round's store is dropped at once, so the next round can overwrite the new file with
    // garbage. If both rounds fall in the same second and the names collided, fewer than two files
    // would be left.
    for (int round = 0; round < 2; ++round) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database, round " << round
                                                               << std::string(4096, '#');
        LogCapture log;
        (void)SqliteStore::open(file);
    }
    EXPECT_EQ(files_named_like(dir.path(), "store.db.broken-").size(), 2u);
}

TEST(SqliteStore, WithNoUsableLocationValuesLiveInMemoryAndNothingIsTouched) {
    TempDir dir;
    std::ofstream(dir / "plain-file") << "I am a file, not a directory";
    LogCapture log;
    // The parent of this path is a plain file, so nothing can be created below it, whatever rights
    // the user running the test has.
    auto store = SqliteStore::open(dir / "plain-file" / "store.db");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(log.contains("in memory only"));
    store->set_bool("IsInstallFirst", true);
    EXPECT_TRUE(store->get_bool("IsInstallFirst"));
    std::ifstream in(dir / "plain-file");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "I am a file, not a directory");
}

TEST(SqliteStore, ASecondOpenOfAFileInUseKeepsItsValuesInMemoryAndLeavesTheFileAlone) {
    TempDir dir;
    auto owner = SqliteStore::open(dir / "store.db");
    owner->set_int("UDDiamond", 2000);
    LogCapture log;
    auto second = SqliteStore::open(dir / "store.db");
    EXPECT_FALSE(second->persistent());
    EXPECT_TRUE(log.contains("in memory only"));
    // A file in use must not be mistaken for a damaged one, or the owner would lose it while
    // writing.
    EXPECT_FALSE(log.contains("moved it to"));
    owner->set_int("UDDiamond", 2100);
    EXPECT_EQ(owner->get_int("UDDiamond"), 2100);
}

TEST(SqliteStore, WritesFromAnotherThreadAreSeenByTheReader) {
    TempDir dir;
    auto store = SqliteStore::open(dir / "store.db");
    std::thread host([&] {
        for (int i = 0; i < 200; ++i) store->set_bool("reward_" + std::to_string(i), true);
    });
    int seen = 0;
    // Moves on only once the current key reads true; a key not yet written reads as false and is
    // asked for again.
    while (seen < 200) {
        if (store->get_bool("reward_" + std::to_string(seen))) ++seen;
    }
    host.join();
    EXPECT_EQ(store->entries().size(), 200u);
}

// A reader on another thread sees a commit whole or not at all: the balance and the item bought
// with it never disagree in one look at the store.
TEST(SqliteStore, AnotherThreadNeverSeesHalfACommit) {
    TempDir dir;
    auto store = SqliteStore::open(dir / "store.db");
    std::thread game([&] {
        for (int n = 1; n <= 300; ++n) {
            const StoreWrite purchase[] = {{"UDDiamond", StoreValue(2000 - n)}, {"Bought", StoreValue(n)}};
            store->commit(purchase);
        }
    });
    int bought = 0;
    while (bought < 300) {
        // These starting values satisfy the check below for a look taken before the first commit.
        int diamonds = 2000;
        bought = 0;
        // Both values come from a single entries() call. Two separate gets could fall on either
        // side of a commit and disagree although each commit was whole.
        for (const auto& [key, value] : store->entries()) {
            if (key == "Bought") bought = std::get<std::int32_t>(value);
            if (key == "UDDiamond") diamonds = std::get<std::int32_t>(value);
        }
        ASSERT_EQ(diamonds, 2000 - bought);
    }
    game.join();
}

}  // namespace
}  // namespace eng
