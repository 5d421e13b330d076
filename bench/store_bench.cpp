// Cost of one durable write of the SQLite store: a set of one value, and a commit of two values
// as one transaction (a price paid and the item owned), which must cost less than two sets.
// The median over repetitions is the figure that matters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/services/sqlite_store.h"

namespace {

struct BenchFile {
    std::filesystem::path dir;
    BenchFile() {
        dir = std::filesystem::path(BENCH_BINARY_DIR) / ("bench-store-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
    }
    ~BenchFile() { std::filesystem::remove_all(dir); }
};

// Runs `write` once per iteration on a fresh store file, with n counting up and `key` cycling
// through a room's worth of keys of `pattern` ("..._%d_%d_%d"), so most writes replace a row.
template <class Write>
void durable_writes(benchmark::State& state, const char* pattern, Write write) {
    BenchFile file;
    auto store = eng::SqliteStore::open(file.dir / "store.db");
    char key[64];
    int n = 0;
    for (auto _ : state) {
        std::snprintf(key, sizeof key, pattern, 1 + n % 5, n / 5 % 20, n / 100 % 30);
        write(*store, key, n);
        ++n;
    }
}

void BM_DurableSetInt(benchmark::State& state) {
    durable_writes(state, "LockPrice_%d_%d_%d", [](eng::KeyValueStore& store, const char* key, int n) { store.set_int(key, n); });
}
BENCHMARK(BM_DurableSetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Two values in one commit (a price paid and the item owned), against BM_DurableTwoSets.
void BM_DurableCommitOfTwo(benchmark::State& state) {
    durable_writes(state, "LockPrice_Unlock_%d_%d_%d", [](eng::KeyValueStore& store, const char* key, int n) {
        const eng::StoreWrite writes[] = {{"UDDiamond", eng::StoreValue(n)}, {key, eng::StoreValue(true)}};
        store.commit(writes);
    });
}
BENCHMARK(BM_DurableCommitOfTwo)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The same two values as two sets, one commit each: what the commit of two replaces.
void BM_DurableTwoSets(benchmark::State& state) {
    durable_writes(state, "LockPrice_Unlock_%d_%d_%d", [](eng::KeyValueStore& store, const char* key, int n) {
        store.set_int("UDDiamond", n);
        store.set_bool(key, true);
    });
}
BENCHMARK(BM_DurableTwoSets)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_DurableSetString(benchmark::State& state) {
    BenchFile file;
    auto store = eng::SqliteStore::open(file.dir / "store.db");
    int n = 0;
    for (auto _ : state) store->set_string("FatchedPhotoName", "/storage/emulated/0/DCIM/photo_" + std::to_string(n++) + ".jpg");
}
BENCHMARK(BM_DurableSetString)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A read, as the top panel's counters make one every frame, in a store of a room's keys.
void BM_Get(benchmark::State& state) {
    BenchFile file;
    auto store = eng::SqliteStore::open(file.dir / "store.db");
    for (int n = 0; n < 3000; ++n) store->set_int("LockPrice_" + std::to_string(1 + n % 5) + "_" + std::to_string(n / 5 % 20) + "_" + std::to_string(n / 100), n);
    store->set_int("UDDiamond", 2000);
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("UDDiamond"));
}
BENCHMARK(BM_Get)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// Opening a store at launch, with its full integrity check: a player's store after every room
// has been visited holds a few thousand keys (prices, locks and purchases of each room).
void BM_OpenCheckedStore(benchmark::State& state) {
    BenchFile file;
    {
        auto store = eng::SqliteStore::open(file.dir / "store.db");
        for (int n = 0; n < state.range(0); ++n)
            store->set_int("LockPrice_" + std::to_string(1 + n % 5) + "_" + std::to_string(n / 5 % 20) + "_" +
                               std::to_string(n / 100),
                           n);
    }
    for (auto _ : state) benchmark::DoNotOptimize(eng::SqliteStore::open(file.dir / "store.db"));
}
BENCHMARK(BM_OpenCheckedStore)->Arg(3000)->Arg(20000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
