#pragma once
// A launched game on test services: an in-memory or file store, the in-process host, the
// recording audio player, a temporary writable directory and seeded random sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/key_value_store.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/core/services.h"
#include "game/shell/game_app.h"

// A store over another one that records every write (key, value, thread, and the commit it was
// part of) and can stand for a process killed after `write_budget` commits: later ones are
// dropped.
class RecordingStore final : public eng::KeyValueStore {
public:
    struct Write {
        std::string key;
        eng::StoreValue value;
        std::thread::id thread;
        int commit = 0;  // 1 for the first commit seen, ...
    };
    explicit RecordingStore(std::shared_ptr<eng::KeyValueStore> inner) : inner_(std::move(inner)) {}

    [[nodiscard]] std::optional<eng::StoreValue> get(std::string_view key) const override { return inner_->get(key); }
    void commit(std::span<const eng::StoreWrite> writes) override;
    [[nodiscard]] std::vector<std::pair<std::string, eng::StoreValue>> entries() const override {
        return inner_->entries();
    }

    [[nodiscard]] std::vector<Write> writes() const;
    [[nodiscard]] std::vector<std::string> written_keys() const;
    void clear_writes();
    int write_budget = -1;  // -1: no limit

private:
    std::shared_ptr<eng::KeyValueStore> inner_;
    mutable std::mutex mutex_;
    std::vector<Write> writes_;
    int commits_ = 0;
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Services on `backing` (the MemoryStore `memory_` when null), seen through `store_`; the
    // app is made, not loaded.
    void make_app(std::shared_ptr<eng::KeyValueStore> backing = nullptr);
    // make_app, host entry, surface of w x h pixels, one frame.
    void launch(int w = 1080, int h = 2340, std::shared_ptr<eng::KeyValueStore> backing = nullptr);
    // Drops the app (the process ends) and resets the globals, as a new process starts.
    void end_process();

    std::filesystem::path dir_;
    std::shared_ptr<eng::KeyValueStore> memory_;  // outlives end_process(), like a file
    std::shared_ptr<RecordingStore> store_;
    std::shared_ptr<eng::InProcessHost> host_;
    std::shared_ptr<eng::RecordingAudio> audio_;
    std::shared_ptr<eng::FileSystem> files_;
    std::unique_ptr<GameApp> app_;
};
