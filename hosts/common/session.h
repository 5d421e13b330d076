#pragma once
// One run of the game inside a desktop-side host: the services wired up (store, files, audio,
// random sources, clock, host bridge), the game's HostApp, and the simulated phone host. The
// desktop window and the headless runner both drive the game through this, and this drives it
// only through the HostApp surface; the engine is read (tree, scene, frame size), not driven.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/services/key_value_store.h"
#include "engine/host/host_app.h"
#include "engine/services/local_clock.h"
#include "engine/core/services.h"
#include "hosts/common/overlay.h"
#include "hosts/common/sim_host.h"

namespace eng {
class Engine;
class FileSystem;
class FixedClock;
class InProcessHost;
}  // namespace eng

namespace hosts {

struct DeviceSize {
    int width = 1080;
    int height = 2340;
};
// "1080x2340"; nothing for anything else (each side 1..16384).
[[nodiscard]] std::optional<DeviceSize> parse_device(std::string_view text);

struct SessionOptions {
    DeviceSize device;
    std::filesystem::path data_dir;             // the writable directory; holds the store
    std::vector<std::filesystem::path> assets;  // searched first, in this order
    std::optional<std::uint32_t> seed;          // every random source; none: the device's entropy
    std::optional<eng::LocalTime> time;         // the local time at the start; none: the system clock
    // Makes the audio player on the session's file system; none: a recording player.
    std::function<std::shared_ptr<eng::AudioPlayer>(std::shared_ptr<const eng::FileSystem>)> make_audio;
    SimulatedHost::Say say;                     // where the simulated host's lines go
    BannerPlace banner = BannerPlace::below;    // where window and shots show the banner
    // The store; none: "store.db" in the data folder.
    std::shared_ptr<eng::KeyValueStore> store;
    // Sees every write to the store as it happens, with the value the key held before (none
    // when it was never written); the soak's reward ledger reads the game's causes from them.
    std::function<void(std::string_view key, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after)>
        watch_store;
};

// Builds the game on the services it is given.
using AppFactory = std::function<std::unique_ptr<eng::HostApp>(const eng::Services&)>;

class Session {
public:
    Session(SessionOptions options, const AppFactory& make_app);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The host entry and the surface, as a phone host does on start.
    void start();
    // One frame: host time and the local clock move by one frame interval, then on_frame.
    // In the background no frame is drawn (as on a phone), but host time still passes.
    void frame();
    void frames(int n);
    // Whole frames until at least `seconds` have passed.
    void wait(double seconds);
    // Called after every frame() (also in the background): a window that plays a script shows
    // each frame the script runs. None by default.
    void set_frame_observer(std::function<void()> observer) { frame_observer_ = std::move(observer); }

    void touch(eng::HostTouchPhase phase, int id, eng::Vec2 design_point);
    void back();
    // The keyboard: text typed into the field being edited, and its editing keys.
    void type(const std::string& utf8);
    void text_key(eng::HostTextKey key);
    // Sets the local time the game sees from now on (it goes on moving with the frames); false
    // when the session runs on the system clock, which cannot be set.
    [[nodiscard]] bool set_time(const eng::LocalTime& time);
    void background();
    void foreground();
    [[nodiscard]] bool in_background() const { return background_; }

    // Design points (y up) to view pixels (y down) of this device.
    [[nodiscard]] eng::Vec2 design_to_view(eng::Vec2 design) const;

    [[nodiscard]] eng::HostApp& app() { return *app_; }
    [[nodiscard]] SimulatedHost& host() { return *host_; }
    [[nodiscard]] eng::InProcessHost& bridge() { return *bridge_; }
    [[nodiscard]] const eng::Services& services() const { return services_; }
    // The game's engine, once started.
    [[nodiscard]] eng::Engine* engine() const { return engine_; }
    [[nodiscard]] const SessionOptions& options() const { return options_; }
    [[nodiscard]] double host_time() const { return host_time_; }
    [[nodiscard]] double frame_interval() const;

private:
    void pass_time(double seconds);

    SessionOptions options_;
    eng::Services services_;
    std::shared_ptr<eng::InProcessHost> bridge_;
    std::shared_ptr<eng::FixedClock> fixed_clock_;  // when the time is fixed
    std::unique_ptr<eng::HostApp> app_;
    std::unique_ptr<SimulatedHost> host_;
    eng::Engine* engine_ = nullptr;
    double host_time_ = 0;
    double clock_carry_ = 0;  // part of a second not yet on the fixed clock
    bool background_ = false;
    std::function<void()> frame_observer_;
};

// The gallery folder beside a data folder: ".../data" -> ".../gallery".
[[nodiscard]] std::filesystem::path gallery_beside(const std::filesystem::path& data_dir);

}  // namespace hosts
