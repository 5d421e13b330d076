// Store faults that need a process of their own.
// Durability against a kill of the process: a child process writes a numbered sequence of
// keys and reports each number through a pipe once set() has returned (every fourth number is a
// commit of two keys); the parent kills it with SIGKILL at a random point, reopens the file and
// checks every reported write, and that no commit of two reached the file halved.
// A full disk: a child whose file size limit is lowered in the middle of its writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/log.h"
#include "engine/services/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

std::string key_of(int round, int n) { return "r" + std::to_string(round) + "_" + std::to_string(n); }

std::string twin_of(int round, int n) { return "t" + key_of(round, n); }
bool is_pair(int n) { return n % 4 == 3; }

// Mixed types so every value kind goes through a kill; the value is a function of n.
void write_number(KeyValueStore& store, int round, int n) {
    const std::string key = key_of(round, n);
    if (is_pair(n)) {
        const std::string twin = twin_of(round, n);
        const StoreWrite both[] = {{key, StoreValue(std::string(300, 'p'))}, {twin, StoreValue(n)}};
        store.commit(both);
        return;
    }
    switch (n % 3) {
        case 0: store.set_int(key, n); break;
        case 1: store.set_float(key, static_cast<float>(n) + 0.53f); break;
        default: store.set_string(key, "value " + std::to_string(n)); break;
    }
}

bool holds_number(const KeyValueStore& store, int round, int n) {
    const std::string key = key_of(round, n);
    if (is_pair(n)) return store.get_string(key).size() == 300 && store.get_int(twin_of(round, n), -1) == n;
    switch (n % 3) {
        case 0: return store.get_int(key, -1) == n;
        case 1: return store.get_float(key) == static_cast<float>(n) + 0.53f;
        default: return store.get_string(key) == "value " + std::to_string(n);
    }
}

[[noreturn]] void child_writes(const std::filesystem::path& file, int round, int pipe_out) {
    auto store = SqliteStore::open(file);
    for (int n = 0; n < 1000000; ++n) {
        write_number(*store, round, n);
        if (write(pipe_out, &n, sizeof n) != sizeof n) break;
    }
    _exit(0);
}

TEST(SqliteStoreDurability, EveryAcknowledgedWriteSurvivesSigkill) {
    testing::TempDir dir;
    const auto file = dir / "store.db";
    std::mt19937 rng(20261227);
    constexpr int rounds = 40;
    std::vector<int> acknowledged(rounds, -1);  // highest number the child reported, per round

    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            child_writes(file, round, fds[1]);
        }
        close(fds[1]);
        // Wait for a random number of acknowledgements (-1 kills it while it may still be
        // opening the file), then let a random short while pass before the kill.
        const int wait_for = std::uniform_int_distribution<int>(-1, 300)(rng);
        int n = -1;
        while (acknowledged[static_cast<std::size_t>(round)] < wait_for && read(fds[0], &n, sizeof n) == sizeof n)
            acknowledged[static_cast<std::size_t>(round)] = n;
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own";
        while (read(fds[0], &n, sizeof n) == sizeof n) acknowledged[static_cast<std::size_t>(round)] = n;
        close(fds[0]);

        LogCapture log;  // an intact file opens without a word
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store->persistent());
        ASSERT_TRUE(log.lines().empty()) << log.lines().front();
        for (int r = 0; r <= round; ++r)
            for (int k = 0; k <= acknowledged[static_cast<std::size_t>(r)]; ++k)
                ASSERT_TRUE(holds_number(*store, r, k)) << "round " << r << " lost write " << k;
        // Past the last acknowledgement a commit of two is there whole or not at all.
        for (int k = acknowledged[static_cast<std::size_t>(round)] + 1; k < acknowledged[static_cast<std::size_t>(round)] + 400; ++k)
            if (is_pair(k)) {
                ASSERT_EQ(store->get(key_of(round, k)).has_value(), store->get(twin_of(round, k)).has_value())
                    << "round " << round << ": commit " << k << " reached the file halved";
            }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();
}

// A child process whose files may not grow past a limit stands for a full disk.
int child_fills_the_disk(const std::filesystem::path& file) {
    signal(SIGXFSZ, SIG_IGN);
    auto store = SqliteStore::open(file);
    store->set_int("before", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);

    LogCapture log;
    std::string failed_key;
    for (int n = 0; n < 200 && failed_key.empty(); ++n) {
        store->set_string("photo_" + std::to_string(n), std::string(2000, 'a' + n % 26));
        if (!log.lines().empty()) failed_key = "photo_" + std::to_string(n);
    }
    if (failed_key.empty()) return 10;                              // the limit never bit
    if (store->get_string(failed_key).size() != 2000) return 11;    // this run still reads it
    if (!log.contains("keeping them in memory")) return 12;
    // A commit that cannot be written either is kept whole, and reaches the file whole.
    const StoreWrite pair[] = {{"pair_a", StoreValue(std::string(3000, 'x'))}, {"pair_b", StoreValue(7)}};
    store->commit(pair);
    if (store->get_int("pair_b") != 7) return 15;

    setrlimit(RLIMIT_FSIZE, &saved);
    store->set_int("after", 2);
    store.reset();
    store = SqliteStore::open(file);
    if (store->get_string(failed_key).size() != 2000) return 13;    // written with the next set
    if (store->get_string("pair_a").size() != 3000 || store->get_int("pair_b") != 7) return 16;
    return store->get_int("before") == 1 && store->get_int("after") == 2 ? 0 : 14;
}

TEST(SqliteStoreFullDisk, ASetThatCannotBeWrittenIsKeptAndWrittenWithTheNextOne) {
    testing::TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(child_fills_the_disk(dir / "store.db"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see child_fills_the_disk for the step that failed";
}

}  // namespace
}  // namespace eng
