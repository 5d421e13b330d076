// Store files: any bytes found as the store file open (used, moved aside or kept in memory),
// read, take a write, and open again.
#include "engine/services/sqlite_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_logs();
    const auto dir = fuzz::fresh_scratch_subdir("store");
    fuzz::write_file(dir / "store.db", fuzz::as_text(data, size));
    {
        auto store = eng::SqliteStore::open(dir / "store.db");
        for (const auto& [key, value] : store->entries()) (void)store->get(key);
        (void)store->get_int("UDDiamond");
        store->set_int("UDDiamond", 2000);
        if (store->get_int("UDDiamond") != 2000) __builtin_trap();
    }
    auto again = eng::SqliteStore::open(dir / "store.db");
    if (again->persistent() && again->get_int("UDDiamond") != 2000) __builtin_trap();
    return 0;
}
