#include "engine/services/sqlite_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>
#include <map>
#include <type_traits>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr const char* kTag = "store";

// Stored kinds; floats are kept as their 32 bits in an integer column so they read back exact.
// The kind is the value's index in StoreValue.
enum Kind : int { kind_bool = 0, kind_int = 1, kind_float = 2, kind_text = 3 };
static_assert(std::is_same_v<std::variant_alternative_t<kind_bool, StoreValue>, bool> &&
              std::is_same_v<std::variant_alternative_t<kind_int, StoreValue>, std::int32_t> &&
              std::is_same_v<std::variant_alternative_t<kind_float, StoreValue>, float> &&
              std::is_same_v<std::variant_alternative_t<kind_text, StoreValue>, std::string>);

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// What went wrong at open, by what it says about the file.
enum class Fault {
    none,
    damaged,    // corrupt, not a database, or unopenable though present: moved aside
    foreign,    // a database whose `entries` has another shape: moved aside, rows carried over
    read_only,  // readable but not writable: used read-only
    other,      // busy, out of memory, no location: says nothing about the file; left alone
};

struct OpenError {
    Fault fault = Fault::none;
    int code = SQLITE_OK;
    std::string message;
    [[nodiscard]] bool ok() const { return fault == Fault::none; }
};

// A row's value as this code writes it, or a reason why it is not.
std::variant<StoreValue, const char*> decode_row(sqlite3_stmt* stmt, int kind_col, int value_col) {
    const int type = sqlite3_column_type(stmt, value_col);
    if (sqlite3_column_type(stmt, kind_col) != SQLITE_INTEGER) return "its kind is not a number";
    const sqlite3_int64 kind = sqlite3_column_int64(stmt, kind_col);
    if (kind == kind_text) {
        if (type != SQLITE_TEXT) return "a text row holds no text";
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, value_col));
        return StoreValue(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, value_col))));
    }
    if (kind != kind_bool && kind != kind_int && kind != kind_float) return "its kind is unknown";
    if (type != SQLITE_INTEGER) return "its value is not an integer";
    const sqlite3_int64 v = sqlite3_column_int64(stmt, value_col);
    switch (kind) {
        case kind_bool:
            if (v != 0 && v != 1) return "a bool is neither 0 nor 1";
            return StoreValue(v != 0);
        case kind_int:
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return "the integer does not fit 32 bits";
            return StoreValue(static_cast<std::int32_t>(v));
        default:
            if (v < 0 || v > std::numeric_limits<std::uint32_t>::max()) return "the float's bits do not fit 32 bits";
            return StoreValue(std::bit_cast<float>(static_cast<std::uint32_t>(v)));
    }
}

std::string dated_aside_name(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return file.string() + ".broken-" + stamp;
}

// Renames the file (and its WAL file) to a free dated name.
// Returns the new name, or nothing when the rename failed.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file) {
    const std::string base = dated_aside_name(file);
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path target = n == 0 ? base : base + "-" + std::to_string(n);
        if (std::filesystem::exists(target, ec) || std::filesystem::exists(target.string() + "-wal", ec)) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return std::nullopt;
        // A WAL file holding frames goes with the file; an empty one (the open's check may
        // have made it) and the shared-memory index hold nothing and are removed.
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path companion = file.string() + suffix;
            if (!std::filesystem::exists(companion, ec)) continue;
            if (suffix[1] == 'w' && std::filesystem::file_size(companion, ec) > 0 && !ec)
                std::filesystem::rename(companion, target.string() + suffix, ec);
            else
                std::filesystem::remove(companion, ec);
        }
        return target;
    }
    return std::nullopt;
}

// A file path as the path part of an SQLite URI.
std::string uri_path(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

struct SqliteStore::Connection {
    enum class Mode { read_write, read_only, memory };

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select_all = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // The tables of another program found in a file without our table ("" when none).
    std::string foreign_tables;

    ~Connection() {
        for (sqlite3_stmt* stmt : {upsert, select_all, begin, commit, rollback}) sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }

    // Runs a prepared statement that returns no rows.
    [[nodiscard]] static bool run(sqlite3_stmt* stmt) {
        if (!stmt) return false;
        const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        return ok;
    }

    [[nodiscard]] OpenError fail(Fault fault) const {
        return {fault, db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM, db ? sqlite3_errmsg(db) : "out of memory"};
    }

    // A failure while the file is only read: damage when SQLite says the content is bad; busy
    // when another process holds it; otherwise the companion files cannot be made (a
    // read-only folder), and a read-only open is tried.
    [[nodiscard]] OpenError read_fail() const {
        OpenError e = fail(Fault::read_only);
        const int primary = e.code & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) e.fault = Fault::damaged;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM) e.fault = Fault::other;
        return e;
    }

    // A failure while the file is first written: the file was read and checked, so this is
    // about the location (read-only file or folder) unless another process holds it.
    [[nodiscard]] OpenError write_fail() const {
        OpenError e = fail(Fault::read_only);
        const int primary = e.code & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM) e.fault = Fault::other;
        return e;
    }

    [[nodiscard]] OpenError exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return write_fail();
        return {};
    }

    // Runs a statement whose single text result must equal `expected`; `mismatch` is the fault
    // of another result.
    [[nodiscard]] OpenError expect(const char* sql, std::string_view expected, Fault mismatch, bool reads_only) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return reads_only ? read_fail() : write_fail();
        int rc = sqlite3_step(stmt);
        std::string got = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                              : "";
        OpenError error = rc == SQLITE_ROW || rc == SQLITE_DONE ? OpenError{} : reads_only ? read_fail() : write_fail();
        sqlite3_finalize(stmt);
        if (error.ok() && got != expected) error = {mismatch, SQLITE_CORRUPT, std::string(sql) + " gave \"" + got + "\""};
        return error;
    }

    // The table is absent (a new file) or has exactly the columns this code creates.
    [[nodiscard]] OpenError check_shape() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('entries') ORDER BY cid",
                               -1, &stmt, nullptr) != SQLITE_OK)
            return read_fail();
        std::string columns;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                columns += t ? t : "";
                columns += c == 3 ? ';' : ',';
            }
        }
        OpenError error = rc == SQLITE_DONE ? OpenError{} : read_fail();
        sqlite3_finalize(stmt);
        constexpr std::string_view ours = "key,TEXT,1,1;kind,INTEGER,1,0;value,,0,0;";
        if (error.ok() && !columns.empty() && columns != ours)
            error = {Fault::foreign, SQLITE_MISMATCH, "table entries has columns " + columns};
        return error;
    }

    [[nodiscard]] OpenError prepare(const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return write_fail();
        return {};
    }

    // `immutable` (read-only only): read the database file without its companion files,
    // which is how a WAL database in a read-only folder can be read at all.
    [[nodiscard]] OpenError open(const std::string& name, Mode mode, bool immutable = false) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        std::string target = name;
        if (mode == Mode::read_only) {
            flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            target = "file:" + uri_path(name) + (immutable ? "?immutable=1" : "");
        }
        if (sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            OpenError e = fail(Fault::other);
            // Present but unopenable (a folder, no read permission): damage to move aside.
            std::error_code ec;
            if ((e.code & 0xff) == SQLITE_CANTOPEN && std::filesystem::exists(name, ec)) e.fault = Fault::damaged;
            return e;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // A connection closed before the open is complete must not fold a WAL file into the
        // database: a file moved aside keeps the bytes it was found with.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (mode == Mode::read_write && sqlite3_db_readonly(db, "main") == 1)
            return {Fault::read_only, SQLITE_READONLY, "the file is read-only"};

        // Each step runs only when every step before it succeeded.
        OpenError e;
        auto step = [&e](auto&& run) {
            if (e.ok()) e = run();
        };
        // One process owns the file: the exclusive lock keeps the WAL index in private memory
        // (no shared-memory file, no lock calls per transaction), which halves the cost of a
        // set. It is held from the first read on, so a second process finds the file busy at
        // open rather than at some later write.
        step([&] { return expect("PRAGMA locking_mode=EXCLUSIVE", "exclusive", Fault::other, true); });
        // The checks only read.
        step([&] { return expect("PRAGMA integrity_check", "ok", Fault::damaged, true); });
        step([&] { return check_shape(); });
        if (e.ok()) foreign_tables = other_tables();
        if (mode != Mode::read_only) {
            // Small pages keep the WAL frames each commit writes small (new files only).
            step([&] { return exec("PRAGMA page_size=1024"); });
            if (mode == Mode::read_write) step([&] { return expect("PRAGMA journal_mode=WAL", "wal", Fault::read_only, false); });
            step([&] { return exec("PRAGMA synchronous=NORMAL"); });
            step([&] { return exec("BEGIN EXCLUSIVE; COMMIT"); });
            step([&] { return exec(kCreateTable); });
            // A write that is rolled back: SQLite reads some files it will not write (a newer
            // format's write version in the header), which nothing before this has tried.
            step([&] { return exec("SAVEPOINT probe; CREATE TABLE probe(x); ROLLBACK TO probe; RELEASE probe"); });
        }
        // A read-only file without the table (never written) simply holds no values.
        if (e.ok() && (mode != Mode::read_only || has_table())) {
            step([&] { return prepare("INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)", &upsert); });
            step([&] { return prepare("SELECT key, kind, value FROM entries ORDER BY key", &select_all); });
            step([&] { return prepare("BEGIN", &begin); });
            step([&] { return prepare("COMMIT", &commit); });
            step([&] { return prepare("ROLLBACK", &rollback); });
        }
        if (e.ok()) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return e;
    }

    [[nodiscard]] bool has_table() {
        sqlite3_stmt* stmt = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'entries'", -1, &stmt,
                               nullptr) == SQLITE_OK)
            found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }

    // The names of the tables in the file other than ours, "a, b" (SQLite's own left out).
    [[nodiscard]] std::string other_tables() {
        sqlite3_stmt* stmt = nullptr;
        std::string names;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name <> 'entries' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                if (!names.empty()) names += ", ";
                names += name ? name : "";
            }
        }
        sqlite3_finalize(stmt);
        return names;
    }

    // The rows of a foreign-shaped `entries` that this code can read (key, kind, value columns).
    [[nodiscard]] std::vector<std::pair<std::string, StoreValue>> salvage() {
        std::vector<std::pair<std::string, StoreValue>> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK) return rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            auto value = decode_row(stmt, 1, 2);
            if (auto* v = std::get_if<StoreValue>(&value)) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                rows.emplace_back(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))), std::move(*v));
            }
        }
        sqlite3_finalize(stmt);
        return rows;
    }
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    using Mode = Connection::Mode;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto make = [&file](std::unique_ptr<Connection> c, Backing b) {
        if (!c->foreign_tables.empty())
            logf(LogLevel::error, kTag, "store file %s is a database of another program (tables %s): they are left as they are, and this game's values are kept in a table of their own beside them",
                 file.c_str(), c->foreign_tables.c_str());
        auto store = std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(c), b));
        store->load();
        return store;
    };

    auto connection = std::make_unique<Connection>();
    OpenError error = connection->open(file.string(), Mode::read_write);
    if (error.ok()) return make(std::move(connection), Backing::file);

    std::vector<std::pair<std::string, StoreValue>> carried;
    if (error.fault == Fault::foreign) carried = connection->salvage();
    connection.reset();

    if (error.fault == Fault::damaged || error.fault == Fault::foreign) {
        if (auto aside = move_aside(file)) {
            connection = std::make_unique<Connection>();
            const OpenError fresh = connection->open(file.string(), Mode::read_write);
            if (fresh.ok()) {
                auto store = make(std::move(connection), Backing::file);
                if (error.fault == Fault::damaged) {
                    logf(LogLevel::error, kTag, "store file %s is unusable (%s); moved it to %s and starting empty",
                         file.c_str(), error.message.c_str(), aside->c_str());
                } else {
                    (void)sqlite3_exec(store->db_->db, "BEGIN", nullptr, nullptr, nullptr);
                    std::size_t written = 0;
                    for (const auto& [key, value] : carried) written += store->write(key, value) ? 1 : 0;
                    (void)sqlite3_exec(store->db_->db, "COMMIT", nullptr, nullptr, nullptr);
                    store->load();
                    logf(LogLevel::error, kTag, "store file %s is not of this game's shape (%s); moved it to %s and carried over %zu of its values",
                         file.c_str(), error.message.c_str(), aside->c_str(), written);
                }
                return store;
            }
            error = fresh;
            connection.reset();
        }
    } else if (error.fault == Fault::read_only) {
        // A plain read-only open also reads a WAL file left by a killed run, where the
        // folder allows that; otherwise the database file alone.
        OpenError read;
        for (const bool immutable : {false, true}) {
            connection = std::make_unique<Connection>();
            read = connection->open(file.string(), Mode::read_only, immutable);
            if (read.ok() || read.fault != Fault::read_only) break;
        }
        if (read.ok()) {
            logf(LogLevel::error, kTag, "store file %s cannot be written (%s); using its values, new values are kept in memory this run",
                 file.c_str(), error.message.c_str());
            return make(std::move(connection), Backing::read_only_file);
        }
        connection.reset();
        error.message += std::string("; read-only: ") + read.message;
    }
    logf(LogLevel::error, kTag, "cannot use store file %s (%s); values are kept in memory only this run",
         file.c_str(), error.message.c_str());
    connection = std::make_unique<Connection>();
    (void)connection->open(":memory:", Mode::memory);
    return make(std::move(connection), Backing::memory);
}

SqliteStore::SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection, Backing backing)
    : file_(std::move(file)), backing_(backing), db_(std::move(connection)) {}

SqliteStore::~SqliteStore() {
    std::lock_guard lock(mutex_);
    write_unsaved();
    if (!unsaved_.empty())
        logf(LogLevel::error, kTag, "%zu value(s) could not be written to %s and are lost", unsaved_.size(), file_.c_str());
}

void SqliteStore::report_unreadable(std::string_view key, const char* why) const {
    if (reported_.emplace(key).second)
        logf(LogLevel::error, kTag, "stored key \"%.*s\" is unreadable (%s): it reads as never written",
             static_cast<int>(key.size()), key.data(), why);
}

void SqliteStore::load() {
    std::lock_guard lock(mutex_);
    values_.clear();
    unreadable_.clear();
    sqlite3_stmt* stmt = db_->select_all;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string k(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        auto decoded = decode_row(stmt, 1, 2);
        // The table is kept in key order, the map's own: each row goes at the end.
        if (auto* v = std::get_if<StoreValue>(&decoded)) values_.emplace_hint(values_.end(), std::move(k), std::move(*v));
        else unreadable_.emplace(std::move(k), std::get<const char*>(decoded));
    }
    if (stmt) sqlite3_reset(stmt);
}

std::optional<StoreValue> SqliteStore::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (auto bad = unreadable_.find(key); bad != unreadable_.end()) report_unreadable(key, bad->second);
    return std::nullopt;
}

bool SqliteStore::write(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* stmt = db_->upsert;
    if (!stmt || backing_ == Backing::read_only_file) return false;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    std::visit(
        [stmt](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                sqlite3_bind_text(stmt, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            else if constexpr (std::is_same_v<T, float>)
                sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(v));
            else
                sqlite3_bind_int64(stmt, 3, static_cast<sqlite3_int64>(v));
        },
        value);
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SqliteStore::write_all(std::span<const StoreWrite> writes) {
    if (backing_ == Backing::read_only_file) return false;
    // One value and nothing left over: its own statement is its own transaction, the cheapest.
    if (writes.size() == 1 && unsaved_.empty()) return write(writes.front().key, writes.front().value);
    if (!Connection::run(db_->begin)) return false;
    bool ok = true;
    for (const std::string& key : unsaved_) ok = ok && write(key, values_.find(key)->second);
    for (const StoreWrite& w : writes) ok = ok && write(w.key, w.value);
    if (ok && Connection::run(db_->commit)) {
        unsaved_.clear();
        return true;
    }
    (void)Connection::run(db_->rollback);  // SQLite may have rolled back already
    return false;
}

void SqliteStore::commit(std::span<const StoreWrite> writes) {
    if (writes.empty()) return;
    std::lock_guard lock(mutex_);
    for (const StoreWrite& w : writes) {
        if (auto it = values_.find(w.key); it != values_.end()) it->second = w.value;
        else values_.emplace(std::string(w.key), w.value);
        if (auto bad = unreadable_.find(w.key); bad != unreadable_.end()) unreadable_.erase(bad);
    }
    if (write_all(writes)) return;
    if (backing_ != Backing::read_only_file)  // that one is said once at open
        logf(LogLevel::error, kTag, "could not write %zu value(s), the first under key \"%.*s\" (%s); keeping them in memory and trying again later",
             writes.size(), static_cast<int>(writes.front().key.size()), writes.front().key.data(), sqlite3_errmsg(db_->db));
    for (const StoreWrite& w : writes) unsaved_.emplace(w.key);
}

void SqliteStore::write_unsaved() {
    if (!unsaved_.empty()) (void)write_all({});
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::entries() const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, why] : unreadable_) report_unreadable(key, why);
    return {values_.begin(), values_.end()};
}

}  // namespace eng
