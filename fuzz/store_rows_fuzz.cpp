// Store rows this code never wrote: each input is a list of rows (key, kind, value of any
// storage type) put into the store's table behind its back; reading them gives values of the
// right type or nothing.
#include <sqlite3.h>

#include "engine/services/sqlite_store.h"
#include "fuzz/fuzz_support.h"

namespace {

// Consumes one byte-counted field; empty when the input has run out.
std::string_view take(std::string_view& in) {
    if (in.empty()) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(in[0]), in.size() - 1);
    const std::string_view field = in.substr(1, n);
    in.remove_prefix(1 + n);
    return field;
}

void bind_value(sqlite3_stmt* stmt, int index, char type, std::string_view bytes) {
    std::int64_t number = 0;
    for (const char c : bytes.substr(0, 8)) number = (number << 8) | static_cast<unsigned char>(c);
    switch (type % 5) {
        case 0: sqlite3_bind_int64(stmt, index, number); break;
        case 1: sqlite3_bind_double(stmt, index, static_cast<double>(number) / 7.0); break;
        case 2: sqlite3_bind_text(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(stmt, index); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_logs();
    const auto dir = fuzz::fresh_scratch_subdir("rows");
    const auto file = dir / "store.db";
    (void)eng::SqliteStore::open(file);  // our table, empty

    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
        std::string_view in = fuzz::as_text(data, size);
        while (insert && in.size() >= 2) {
            const char kind_type = in[0], value_type = in[1];
            in.remove_prefix(2);
            const std::string_view key = take(in), kind = take(in), value = take(in);
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            bind_value(insert, 2, kind_type, kind);
            bind_value(insert, 3, value_type, value);
            (void)sqlite3_step(insert);
            sqlite3_reset(insert);
            keys.emplace_back(key);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);

    auto store = eng::SqliteStore::open(file);
    for (const auto& key : keys) {
        (void)store->get_bool(key);
        (void)store->get_int(key);
        (void)store->get_float(key);
        (void)store->get_string(key);
    }
    for (const auto& [key, value] : store->entries())
        if (store->get(key) != value && !std::holds_alternative<float>(value)) __builtin_trap();  // NaN != NaN
    return 0;
}
