#pragma once
// A launched game on test services: an in-memory or file store, the in-process host, the
// recording audio player, a temporary writable directory and seeded random sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/key_value_store.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/services.h"
#include "game/shell/game_app.h"

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Services on `store` (a fresh MemoryStore when null); the app is made, not loaded.
    void make_app(std::shared_ptr<eng::KeyValueStore> store = nullptr);
    // make_app, host entry, surface of w x h pixels, one frame.
    void launch(int w = 1080, int h = 2340, std::shared_ptr<eng::KeyValueStore> store = nullptr);
    // Drops the app (the process ends) and resets the globals, as a new process starts.
    void end_process();

    std::filesystem::path dir_;
    std::shared_ptr<eng::KeyValueStore> store_;
    std::shared_ptr<eng::InProcessHost> host_;
    std::shared_ptr<eng::RecordingAudio> audio_;
    std::shared_ptr<eng::FileSystem> files_;
    std::unique_ptr<GameApp> app_;
};
