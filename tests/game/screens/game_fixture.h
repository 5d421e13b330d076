#pragma once
// The game's screens on test services: a memory store that outlives "processes", the
// in-process host with its call log, the recording audio player and URL opener, seeded random
// sources, and the placeholder art pack on the search path (button sizes decide taps).
// Either launch the whole app (GameApp: launch, title screen, host callbacks), or make a bare
// engine and put screens on it by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/memory_store.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/standard_services.h"
#include "engine/services/url_opener.h"
#include "tests/support/temp_dir.h"
#include "game/shell/game_app.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/native_alert.h"

class GameFixture : public ::testing::Test {
protected:
    GameFixture() : dir_(fresh_dir()) { reset_process_state(); }
    ~GameFixture() override {
        app_.reset();
        engine_.reset();
        reset_process_state();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A new process: fresh services on the same store, the whole app launched on a design-shaped
    // screen, one frame run (the title screen is in).
    void launch(int width_px = 640, int height_px = 1136) {
        end_process();
        app_ = std::make_unique<GameApp>(make_services());
        app_->on_load();
        app_->on_surface_created(width_px, height_px);
        app_->on_frame();
    }
    // A new process without the app: an engine on fresh services and an empty running scene.
    void bare_engine() {
        end_process();
        engine_ = std::make_unique<eng::Engine>(make_services());
        engine_->make_current();
        engine_->run_with_scene(eng::Scene::create());
        engine_->frame();
    }
    void end_process() {
        app_.reset();
        engine_.reset();
        reset_process_state();
    }

    [[nodiscard]] eng::Engine& engine() { return app_ ? app_->engine() : *engine_; }
    [[nodiscard]] eng::Scene* scene() { return engine().running_scene(); }
    // The running scene's root layer (its first child).
    [[nodiscard]] eng::Node* root() {
        eng::Scene* s = scene();
        return s && !s->children().empty() ? s->children().front().get() : nullptr;
    }
    [[nodiscard]] std::string root_kind() {
        eng::Node* r = root();
        return r ? r->kind() : "";
    }
    [[nodiscard]] std::string root_name() {
        eng::Node* r = root();
        return r ? r->name() : "";
    }
    void run(double seconds) { engine().step_seconds(seconds); }
    // A tap at the centre of the node's content, in design coordinates.
    void tap_node(const eng::Node& node) {
        const eng::Size s = node.content_size();
        engine().tap(node.to_world_space({s.width / 2, s.height / 2}));
    }
    // Host calls of the method (any class) since the last clear.
    [[nodiscard]] int calls(std::string_view method) const {
        int n = 0;
        for (const auto& c : host_->calls()) n += c.method == method ? 1 : 0;
        return n;
    }
    [[nodiscard]] int effects(std::string_view file) const {
        int n = 0;
        for (const auto& p : audio_->plays()) n += p.kind == eng::AudioPlay::Kind::effect && p.file == file ? 1 : 0;
        return n;
    }

    std::filesystem::path dir_;
    std::shared_ptr<eng::MemoryStore> store_ = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::InProcessHost> host_;
    std::shared_ptr<eng::RecordingAudio> audio_;
    std::shared_ptr<eng::RecordingUrlOpener> urls_;
    std::shared_ptr<eng::FileSystem> files_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<eng::Engine> engine_;

private:
    static std::filesystem::path fresh_dir() { return eng::testing::fresh_temp_dir("game_screens_tests"); }
    static void reset_process_state() { ResetGlobalsForTest(); }
    eng::Services make_services() {
        host_ = std::make_shared<eng::InProcessHost>();
        audio_ = std::make_shared<eng::RecordingAudio>();
        urls_ = std::make_shared<eng::RecordingUrlOpener>();
        files_ = std::make_shared<eng::FileSystem>(dir_ / "data");
        files_->append_search_path(TEST_BINARY_DIR "/assets");
        eng::Services chosen;
        chosen.store = store_;
        chosen.files = files_;
        chosen.audio = audio_;
        chosen.urls = urls_;
        chosen.host = host_;
        return eng::complete_services(std::move(chosen), {.seed = 11u});
    }
};
