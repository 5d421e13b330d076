#pragma once
// The store backed by one SQLite database file.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL, and every set is its own
// committed transaction. A commit has reached the operating system (the WAL file) when set()
// returns, so it survives a kill or crash of the process. What it does not survive is a power
// loss or kernel crash before the next WAL sync (at a checkpoint): then the most recent sets
// may be rolled back, but the file stays consistent and every older value is intact.
// A full sync per write would cost about ten times as much, and a theme room's first visit
// makes several hundred sets in one frame.
//
// The process holds the file's lock exclusively while the store is open: a second process
// (a second copy of the game) finds it busy, logs that, and keeps its values in memory
// without touching the file.
//
// A file that is corrupt or not a database is moved aside under a dated name (never
// overwritten, never deleted) with one log line, and the store starts empty. When no file can
// be used at all the store keeps its values in memory and says so in the log.
// A set that cannot be written (a full disk) is logged and kept in memory, so this run still
// reads it; it is written with the next set that succeeds, or when the store closes.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "engine/services/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public KeyValueStore {
public:
    // Never fails; see above for what happens to a file that cannot be used.
    [[nodiscard]] static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    [[nodiscard]] std::optional<StoreValue> get(std::string_view key) const override;
    void set(std::string_view key, StoreValue value) override;
    [[nodiscard]] std::vector<std::pair<std::string, StoreValue>> entries() const override;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    // False when the values live in memory only because no file could be used.
    [[nodiscard]] bool persistent() const { return persistent_; }

private:
    struct Connection;
    SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection, bool persistent);

    // Both with mutex_ held.
    [[nodiscard]] bool write(std::string_view key, const StoreValue& value);
    void write_unsaved();

    std::filesystem::path file_;
    bool persistent_;
    mutable std::mutex mutex_;  // guards every use of the connection
    std::unique_ptr<Connection> db_;
    std::map<std::string, StoreValue, std::less<>> unsaved_;  // sets not yet written
};

}  // namespace eng
