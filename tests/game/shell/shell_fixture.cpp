/*
 * Builds and tears down a game on test services and records what it writes to its store. make_app
 * puts the recording store, host, files and audio into the app, and launch then takes it through
 * load, surface and first frame. end_process drops the app and the recorder but keeps memory_, so
 * a later launch on the default store reads back what an earlier one saved.
 */
#include "tests/game/shell/shell_fixture.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "engine/services/memory_store.h"
#include "engine/services/standard_services.h"
#include "game/shell/globals.h"
#include "tests/support/temp_dir.h"

namespace {
std::filesystem::path fresh_dir() { return eng::testing::fresh_temp_dir("game_shell_tests"); }
}  // namespace

void RecordingStore::commit(std::span<const eng::StoreWrite> writes) {
    std::lock_guard lock(mutex_);
    // A budget of 2 lets two commits through and drops the third whole, neither recorded nor
    // passed on; a negative budget is never counted down.
    if (write_budget == 0) return;
    if (write_budget > 0) --write_budget;
    ++commits_;
    for (const eng::StoreWrite& w : writes) writes_.push_back({std::string(w.key), w.value, std::this_thread::get_id(), commits_});
    inner_->commit(writes);
}

std::vector<RecordingStore::Write> RecordingStore::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<std::string> RecordingStore::written_keys() const {
    std::vector<std::string> keys;
    // Works on the copy that writes() returns; taking mutex_ here as well would lock it twice on
    // one thread.
    for (const Write& w : writes()) keys.push_back(w.key);
    return keys;
}

void RecordingStore::clear_writes() {
    std::lock_guard lock(mutex_);
    writes_.clear();
}

ShellTest::ShellTest() : dir_(fresh_dir()), memory_(std::make_shared<eng::MemoryStore>()) { ResetGlobalsForTest(); }

ShellTest::~ShellTest() {
    // The app goes first, while the globals and the directory it was started on are still there.
    app_.reset();
    ResetGlobalsForTest();
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ShellTest::make_app(std::shared_ptr<eng::KeyValueStore> backing) {
    store_ = std::make_shared<RecordingStore>(backing ? std::move(backing) : memory_);
    host_ = std::make_shared<eng::InProcessHost>();
    files_ = std::make_shared<eng::FileSystem>(dir_ / "data");
    audio_ = std::make_shared<eng::RecordingAudio>();
    eng::Services chosen;
    chosen.store = store_;
    chosen.files = files_;
    chosen.audio = audio_;
    chosen.host = host_;
    app_ = std::make_unique<GameApp>(eng::complete_services(std::move(chosen), {.seed = 7u}));
}

void ShellTest::launch(int w, int h, std::shared_ptr<eng::KeyValueStore> backing) {
    make_app(std::move(backing));
    app_->on_load();
    app_->on_surface_created(w, h);
    app_->on_frame();
}

void ShellTest::end_process() {
    app_.reset();
    store_.reset();  // closes a file store, so the next process can open it
    ResetGlobalsForTest();
}
