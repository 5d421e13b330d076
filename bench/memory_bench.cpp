// Peak memory (the largest resident set) of the host programs of this build, each run as a
// user runs it, in a process of its own so that every figure starts from nothing:
//   BM_PeakMemory/season_headless  tools/season.script in the headless runner, as bench_session
//                                  plays it (it takes no shots, so the runner draws no frame)
//   BM_PeakMemory/demo_headless    tools/demo.script in the headless runner, its shots at the
//                                  device size (1080 x 2340)
//   BM_PeakMemory/demo_window      tools/demo.script in the desktop window (--script: every
//                                  frame drawn and shown, at the fit zoom) on a virtual X
//                                  server (Xvfb) of 1280 x 1024 started for it
//   BM_PeakMemory/season_window    tools/season.script the same way: the season with every
//                                  frame drawn (a few minutes)
// The counter `peak_MB` is the child's ru_maxrss in MB (10^6 bytes); the goal is at most 150
// each with the placeholder art pack. One run each (they take seconds; the window's about
// half a minute): the figure does not vary between runs of the same build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

const fs::path kBin = fs::path(BENCH_BINARY_DIR) / "bin";
const fs::path kTools = fs::path(BENCH_SOURCE_DIR) / "tools";

// A folder of its own for one run, removed afterwards.
struct RunDir {
    fs::path path = fs::temp_directory_path() / ("bench-memory-" + std::to_string(::getpid()));
    RunDir() {
        fs::remove_all(path);
        fs::create_directories(path / "shots");
    }
    ~RunDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (auto& w : words) out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

// Starts `args` with the environment plus `extra` ("NAME=value"), its output to `log`; the
// child's id, or nothing.
// (Descriptors made without close-on-exec, such as a pipe's, are inherited as they are.)
std::optional<pid_t> start(std::vector<std::string> args, std::vector<std::string> extra, const fs::path& log) {
    for (char** e = environ; *e; ++e) extra.emplace_back(*e);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    auto argv = pointers(args);
    auto envp = pointers(extra);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    return pid;
}

struct Finished {
    int status = -1;
    long peak_kb = 0;  // ru_maxrss: KiB on Linux
};

Finished finish(pid_t pid) {
    Finished f;
    rusage usage{};
    int status = 0;
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.peak_kb = usage.ru_maxrss;
    return f;
}

// A virtual X server on a free display, stopped with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const fs::path& log) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // -displayfd: the server picks a free display and writes its number once it takes clients.
        auto pid = start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                         {}, log);
        ::close(fds[1]);
        if (!pid) {
            ::close(fds[0]);
            return;
        }
        pid_ = *pid;
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        (void)finish(pid_);
    }
    [[nodiscard]] const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

void report(benchmark::State& state, const Finished& f, const fs::path& log) {
    if (f.status != 0) {
        state.SkipWithError(("the run failed (exit status " + std::to_string(f.status) + "); see " + log.string()).c_str());
        return;
    }
    state.counters["peak_MB"] = static_cast<double>(f.peak_kb) * 1024.0 / 1e6;
}

void headless(benchmark::State& state, const char* script) {
    for (auto _ : state) {
        RunDir dir;
        // The season's store dumps go to the run's folder too; only the demo's pictures are shots.
        std::vector<std::string> args{(kBin / "dressup-headless").string(), "--script", (kTools / script).string(),
                                      "--data", (dir.path / "data").string(), "--shots", (dir.path / "shots").string()};
        const fs::path log = fs::temp_directory_path() / ("bench-memory-" + std::string(script) + ".log");
        auto pid = start(args, {}, log);
        if (!pid) {
            state.SkipWithError("cannot start dressup-headless");
            return;
        }
        report(state, finish(*pid), log);
    }
}

void BM_PeakMemory_season_headless(benchmark::State& state) { headless(state, "season.script"); }
void BM_PeakMemory_demo_headless(benchmark::State& state) { headless(state, "demo.script"); }

void window(benchmark::State& state, const char* script) {
    const fs::path desktop = kBin / "dressup-desktop";
    if (!fs::exists(desktop)) {
        state.SkipWithError("dressup-desktop is not built (SDL2 missing)");
        return;
    }
    for (auto _ : state) {
        RunDir dir;
        VirtualDisplay x(fs::temp_directory_path() / "bench-memory-xvfb.log");
        if (x.display().empty()) {
            state.SkipWithError("cannot start Xvfb (apt install xvfb)");
            return;
        }
        const fs::path log = fs::temp_directory_path() / ("bench-memory-window-" + std::string(script) + ".log");
        // The headless runner's seed and time, which the walk is written for.
        auto pid = start({desktop.string(), "--mute", "--seed", "1", "--time", "2026-01-15 12:00:00", "--script", (kTools / script).string(), "--shots",
                          (dir.path / "shots").string(), "--data", (dir.path / "data").string()},
                         {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, log);
        if (!pid) {
            state.SkipWithError("cannot start dressup-desktop");
            return;
        }
        report(state, finish(*pid), log);
    }
}

void BM_PeakMemory_demo_window(benchmark::State& state) { window(state, "demo.script"); }
void BM_PeakMemory_season_window(benchmark::State& state) { window(state, "season.script"); }

BENCHMARK(BM_PeakMemory_season_headless)->Name("BM_PeakMemory/season_headless")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory_demo_headless)->Name("BM_PeakMemory/demo_headless")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory_demo_window)->Name("BM_PeakMemory/demo_window")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory_season_window)->Name("BM_PeakMemory/season_window")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
