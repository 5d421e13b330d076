#include "engine/services/sqlite_store.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <iterator>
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

struct OpenError {
    int code = SQLITE_OK;
    std::string message;
};

std::optional<StoreValue> read_row(sqlite3_stmt* stmt, int kind_col, int value_col) {
    switch (sqlite3_column_int(stmt, kind_col)) {
        case kind_bool: return StoreValue(sqlite3_column_int64(stmt, value_col) != 0);
        case kind_int: return StoreValue(static_cast<std::int32_t>(sqlite3_column_int64(stmt, value_col)));
        case kind_float:
            return StoreValue(std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(stmt, value_col))));
        case kind_text: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, value_col));
            return StoreValue(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, value_col))));
        }
        default: return std::nullopt;  // a row this code never wrote reads as absent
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

// Renames the file (and its WAL and shared-memory companions) to a free dated name.
// Returns the new name, or nothing when the rename failed.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file) {
    const std::string base = dated_aside_name(file);
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path target = n == 0 ? base : base + "-" + std::to_string(n);
        if (std::filesystem::exists(target, ec) || std::filesystem::exists(target.string() + "-wal", ec)) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return std::nullopt;
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path companion = file.string() + suffix;
            if (std::filesystem::exists(companion, ec))
                std::filesystem::rename(companion, target.string() + suffix, ec);
        }
        return target;
    }
    return std::nullopt;
}

}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select_one = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select_all = nullptr;

    ~Connection() {
        sqlite3_finalize(select_one);
        sqlite3_finalize(upsert);
        sqlite3_finalize(select_all);
        sqlite3_close_v2(db);
    }

    [[nodiscard]] OpenError fail() const {
        return {db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM, db ? sqlite3_errmsg(db) : "out of memory"};
    }

    [[nodiscard]] OpenError exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
        return {};
    }

    // Runs a pragma whose single text result must equal `expected`.
    [[nodiscard]] OpenError expect(const char* sql, std::string_view expected) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return fail();
        int rc = sqlite3_step(stmt);
        std::string got = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                              : "";
        OpenError error = rc == SQLITE_ROW || rc == SQLITE_DONE ? OpenError{} : fail();
        sqlite3_finalize(stmt);
        if (error.code == SQLITE_OK && got != expected)
            error = {SQLITE_CORRUPT, std::string(sql) + " gave \"" + got + "\""};
        return error;
    }

    [[nodiscard]] OpenError prepare(const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return fail();
        return {};
    }

    [[nodiscard]] OpenError open(const std::string& name, bool wal) {
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return fail();
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // Each step runs only when every step before it succeeded.
        OpenError e;
        auto step = [&e](auto&& run) {
            if (e.code == SQLITE_OK) e = run();
        };
        // Small pages keep the WAL frames each commit writes small (new files only).
        step([&] { return exec("PRAGMA page_size=1024"); });
        // One process owns the file: the exclusive lock, taken before WAL mode is entered,
        // keeps the WAL index in private memory (no shared-memory file, no lock calls per
        // transaction), which halves the cost of a set. It is taken at once, so a second
        // process finds the file busy at open rather than at some later write.
        step([&] { return expect("PRAGMA locking_mode=EXCLUSIVE", "exclusive"); });
        if (wal) step([&] { return expect("PRAGMA journal_mode=WAL", "wal"); });
        step([&] { return exec("PRAGMA synchronous=NORMAL"); });
        step([&] { return exec("BEGIN EXCLUSIVE; COMMIT"); });
        step([&] { return expect("PRAGMA quick_check", "ok"); });
        step([&] {
            return exec("CREATE TABLE IF NOT EXISTS entries("
                        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
        });
        step([&] { return prepare("SELECT kind, value FROM entries WHERE key = ?1", &select_one); });
        step([&] { return prepare("INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)", &upsert); });
        step([&] { return prepare("SELECT key, kind, value FROM entries ORDER BY key", &select_all); });
        return e;
    }
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    auto connection = std::make_unique<Connection>();
    OpenError error = connection->open(file.string(), true);
    if (error.code == SQLITE_OK)
        return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(connection), true));
    connection.reset();

    // Only a file that is there but unreadable as a database is moved aside; a busy, read-only
    // or full disk says nothing about the file's content, so it stays untouched.
    const int primary = error.code & 0xff;
    const bool bad_file = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
                          (primary == SQLITE_CANTOPEN && std::filesystem::exists(file, ec));
    if (bad_file) {
        if (auto aside = move_aside(file)) {
            logf(LogLevel::error, kTag, "store file %s is unusable (%s); moved it to %s and starting empty",
                 file.c_str(), error.message.c_str(), aside->c_str());
            connection = std::make_unique<Connection>();
            error = connection->open(file.string(), true);
            if (error.code == SQLITE_OK)
                return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(connection), true));
            connection.reset();
        }
    }
    logf(LogLevel::error, kTag, "cannot use store file %s (%s); values are kept in memory only this run",
         file.c_str(), error.message.c_str());
    connection = std::make_unique<Connection>();
    (void)connection->open(":memory:", false);
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(connection), false));
}

SqliteStore::SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection, bool persistent)
    : file_(std::move(file)), persistent_(persistent), db_(std::move(connection)) {}

SqliteStore::~SqliteStore() {
    write_unsaved();
    if (!unsaved_.empty())
        logf(LogLevel::error, kTag, "%zu value(s) could not be written to %s and are lost", unsaved_.size(), file_.c_str());
}

std::optional<StoreValue> SqliteStore::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    sqlite3_stmt* stmt = db_->select_one;
    if (!stmt) return std::nullopt;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<StoreValue> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = read_row(stmt, 0, 1);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return value;
}

bool SqliteStore::write(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* stmt = db_->upsert;
    if (!stmt) return false;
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

void SqliteStore::set(std::string_view key, StoreValue value) {
    std::lock_guard lock(mutex_);
    if (!write(key, value)) {
        logf(LogLevel::error, kTag, "could not write key \"%.*s\" (%s); keeping it in memory and trying again later",
             static_cast<int>(key.size()), key.data(), sqlite3_errmsg(db_->db));
        unsaved_.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    write_unsaved();
}

void SqliteStore::write_unsaved() {
    while (!unsaved_.empty() && write(unsaved_.begin()->first, unsaved_.begin()->second)) unsaved_.erase(unsaved_.begin());
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, StoreValue>> out;
    sqlite3_stmt* stmt = db_->select_all;
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string k(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto value = read_row(stmt, 1, 2)) out.emplace_back(std::move(k), std::move(*value));
    }
    sqlite3_reset(stmt);
    if (unsaved_.empty()) return out;
    std::map<std::string, StoreValue, std::less<>> merged(std::make_move_iterator(out.begin()),
                                                          std::make_move_iterator(out.end()));
    for (const auto& [key, value] : unsaved_) merged.insert_or_assign(key, value);
    return {merged.begin(), merged.end()};
}

}  // namespace eng
