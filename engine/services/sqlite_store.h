#pragma once
// The store backed by one SQLite database file.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL, and every commit (one value
// or several) is one committed transaction. It has reached the operating system (the WAL file)
// when commit() returns, so it survives a kill or crash of the process, whole. What it does not survive is a power
// loss or kernel crash before the next WAL sync (at a checkpoint): then the most recent sets
// may be rolled back, but the file stays consistent and every older value is intact.
// A full sync per write would cost about ten times as much. A commit of several values costs
// little more than a commit of one (see bench_store).
//
// Reads are answered from memory: the store holds every value it has read at open or been
// given since, and is the file's only writer (see the lock below), so the file never holds
// anything the memory does not. A read costs a map lookup, not a query; the values of a
// player's store take well under a megabyte.
//
// The process holds the file's lock exclusively while the store is open: a second process
// (a second copy of the game) finds it busy, logs that, and keeps its values in memory
// without touching the file.
//
// Open checks, made before anything is written to the file, so that a file set aside is the
// file as it was found:
//  - the full integrity check (it also sees keys out of order, which the quick check does not;
//    the whole open of a 3000-key store takes about 2 ms, see bench_store);
//  - the shape of the table `entries`: columns key TEXT (primary key, not null), kind INTEGER
//    (not null) and value, nothing else.
// A file that is corrupt or not a database is moved aside under a dated name (never
// overwritten, never deleted) with one log line, and the store starts empty. A database whose
// `entries` table has another shape is moved aside the same way, and the rows it holds in our
// three columns (key, kind, value) are carried into the new file, so neither the file nor the
// player's values are lost and new values are saved again.
// A file that can be read but not written (a read-only file or folder, or a newer format that
// SQLite reads but will not write; the open tries a write and rolls it back) is opened read-only:
// its values are used, new values are kept in memory for this run, and the log says so once.
// When no file can be used at all the store keeps its values in memory and says so in the log.
// A commit that cannot be written (a full disk) is logged and kept in memory, so this run still
// reads it; it is written, in one transaction with the next commit, when that succeeds, or
// when the store closes. Either way its values reach the file together.
// A database of another program (tables of its own, with or without our `entries`) is used as
// it is, with one log line at each open: our table is made beside its tables, which are left
// untouched.
//
// Rows are read back only as this code writes them: an int or float row whose stored integer
// does not fit 32 bits, a row whose value has the wrong storage type, or a row of an unknown
// kind reads as absent (the caller's default), with one log line per key when it is read.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>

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
    void commit(std::span<const StoreWrite> writes) override;
    [[nodiscard]] std::vector<std::pair<std::string, StoreValue>> entries() const override;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    // How the values are kept: in the file; read from a file that cannot be written (new
    // values live in memory); or in memory only, because no file could be used.
    enum class Backing { file, read_only_file, memory };
    [[nodiscard]] Backing backing() const { return backing_; }
    // True when new values reach the file.
    [[nodiscard]] bool persistent() const { return backing_ == Backing::file; }

private:
    struct Connection;
    SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection, Backing backing);
    // With mutex_ held: one log line per key whose row cannot be read.
    void report_unreadable(std::string_view key, const char* why) const;

    // Reads every row of the file into memory.
    void load();
    // All with mutex_ held. write_all writes the unsaved values and `writes` in one transaction.
    [[nodiscard]] bool write(std::string_view key, const StoreValue& value);
    [[nodiscard]] bool write_all(std::span<const StoreWrite> writes);
    void write_unsaved();

    std::filesystem::path file_;
    Backing backing_;
    mutable std::mutex mutex_;  // guards every use of the connection and the members below
    std::unique_ptr<Connection> db_;
    std::map<std::string, StoreValue, std::less<>> values_;        // every readable value
    std::map<std::string, const char*, std::less<>> unreadable_;   // keys whose row cannot be read, and why
    std::set<std::string, std::less<>> unsaved_;                   // keys whose value is not yet in the file
    mutable std::set<std::string, std::less<>> reported_;          // keys whose bad row was logged
};

}  // namespace eng
