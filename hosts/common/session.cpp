/*
 * Wires up the services, builds the game and the simulated phone host on them, then drives the
 * game through its host surface. start() has to run before the engine pointer is set; until then
 * the frame interval and the design size fall back to defaults. Each frame first moves host time,
 * the fixed clock if there is one, and the simulated host, and then lets the game draw unless it
 * is in the background. Waiting and running several frames both come down to that single step, so
 * time passes the same way in a window and in a script.
 */
#include "hosts/common/session.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/standard_services.h"
#include "engine/services/url_opener.h"

namespace hosts {
namespace fs = std::filesystem;

namespace {

// Web addresses the game opens are said, like the host's other services.
class SayingUrlOpener final : public eng::UrlOpener {
public:
    explicit SayingUrlOpener(SimulatedHost::Say say) : say_(std::move(say)) {}
    void open_url(std::string_view url) override {
        const std::string line = "would open " + std::string(url);
        if (say_) say_(line);
        else std::printf("host: %s\n", line.c_str());
    }

private:
    SimulatedHost::Say say_;
};

// The session's store with every write shown to the watcher first.
class WatchedStore final : public eng::KeyValueStore {
public:
    using Watch = decltype(SessionOptions::watch_store);
    WatchedStore(std::shared_ptr<eng::KeyValueStore> inner, Watch watch)
        : inner_(std::move(inner)), watch_(std::move(watch)) {}
    [[nodiscard]] std::optional<eng::StoreValue> get(std::string_view key) const override { return inner_->get(key); }
    void commit(std::span<const eng::StoreWrite> writes) override {
        // The whole batch is shown before any of it is committed, so the old value is the one from
        // before the batch. If a key holding 5 is written 6 and then 7 in one commit, the watcher
        // sees 5 to 6 and 5 to 7.
        for (const eng::StoreWrite& w : writes) watch_(w.key, inner_->get(w.key), w.value);
        inner_->commit(writes);
    }
    [[nodiscard]] std::vector<std::pair<std::string, eng::StoreValue>> entries() const override {
        return inner_->entries();
    }

private:
    std::shared_ptr<eng::KeyValueStore> inner_;
    Watch watch_;
};

std::optional<int> side(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end-pointer test refuses trailing characters such as "12a"; empty text and numbers too
    // big for an int already fail in from_chars.
    if (ec != std::errc{} || p != s.data() + s.size() || v < 1 || v > 16384) return std::nullopt;
    return v;
}

}  // namespace

std::optional<DeviceSize> parse_device(std::string_view text) {
    // Splits at the first 'x'; in "1080x2340x3" the second part is "2340x3", which side() refuses.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = side(text.substr(0, x));
    const auto h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return DeviceSize{*w, *h};
}

fs::path gallery_beside(const fs::path& data_dir) {
    fs::path dir = data_dir;
    if (!dir.has_filename()) dir = dir.parent_path();  // "data/" -> "data"
    return dir.parent_path() / "gallery";
}

Session::Session(SessionOptions options, const AppFactory& make_app) : options_(std::move(options)) {
    auto files = std::make_shared<eng::FileSystem>(options_.data_dir);
    // Each prepend goes in front of the earlier ones, so walking backwards leaves the first listed
    // folder searched first.
    for (auto it = options_.assets.rbegin(); it != options_.assets.rend(); ++it) files->prepend_search_path(*it);
    services_.files = files;
    if (options_.make_audio) {
        services_.audio = options_.make_audio(files);
    } else {
        // The engine is looked up on each call, not captured here, and the time is 0 while there
        // is no current one.
        services_.audio = std::make_shared<eng::RecordingAudio>(files, [] {
            const eng::Engine* engine = eng::Engine::current();
            return engine ? engine->time() : 0.0;
        });
    }
    if (options_.time) {
        fixed_clock_ = std::make_shared<eng::FixedClock>(*options_.time);
        services_.clock = fixed_clock_;
    }
    services_.urls = std::make_shared<SayingUrlOpener>(options_.say);
    services_.store = options_.store;
    bridge_ = std::make_shared<eng::InProcessHost>();
    services_.host = bridge_;
    // The store in the data folder, random sources from the seed (else the device's entropy),
    // the system clock unless a time was given.
    services_ = eng::complete_services(std::move(services_), {.data_dir = options_.data_dir, .seed = options_.seed});
    // Wrapped only after the services are completed, so a default store is watched too, and before
    // the game is made, so the game gets the watched store.
    if (options_.watch_store && services_.store)
        services_.store = std::make_shared<WatchedStore>(services_.store, options_.watch_store);

    app_ = make_app(services_);
    // The simulated host keeps a reference to the app, so the app must exist first. Its methods
    // are registered here, ahead of the on_load that start() sends.
    host_ = std::make_unique<SimulatedHost>(*app_, options_.data_dir, gallery_beside(options_.data_dir), options_.say);
    host_->install(*bridge_);
}

Session::~Session() {
    // The game goes first: while its engine winds down it may still call the simulated host,
    // which members destroyed in declaration order would already have taken away.
    app_.reset();
}

void Session::start() {
    app_->on_load();
    app_->on_surface_created(options_.device.width, options_.device.height);
    engine_ = eng::Engine::current();
}

double Session::frame_interval() const {
    const double dt = engine_ ? engine_->frame_interval() : 0.0;
    // A missing or zero interval must not get through: wait() divides by this value.
    return dt > 0 ? dt : eng::Engine::kDefaultFrameInterval;
}

// The fixed clock moves in whole seconds and the rest is carried: three steps of 0.4 s add up to
// 1.2, which advances it by 1 and keeps 0.2. It moves before the host delivers its callbacks, so
// they already see the new time.
void Session::pass_time(double seconds) {
    host_time_ += seconds;
    if (fixed_clock_) {
        clock_carry_ += seconds;
        const double whole = std::floor(clock_carry_);
        if (whole >= 1) {
            fixed_clock_->advance(std::chrono::seconds(static_cast<long long>(whole)));
            clock_carry_ -= whole;
        }
    }
    host_->advance(seconds);
}

void Session::frame() {
    pass_time(frame_interval());
    // Host callbacks that are due have arrived by now, so the game reacts to them in this same
    // frame.
    if (!background_) app_->on_frame();
    if (frame_observer_) frame_observer_();
}

void Session::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Session::wait(double seconds) {
    const double dt = frame_interval();
    // A hair under a whole number of frames counts as that number (0.5 s is 30 frames, not 31).
    const auto n = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    frames(n);
}

// Scales each axis by itself and flips y. On a 1080 x 2340 device with a 640 x 1136 design, (320,
// 284) becomes (540, 1755), since 284 is a quarter of the height and 585 is taken from 2340.
eng::Vec2 Session::design_to_view(eng::Vec2 design) const {
    const eng::Size d = engine_ && engine_->design_resolution_set() ? engine_->design_size() : eng::Size{640, 1136};
    const auto w = static_cast<float>(options_.device.width);
    const auto h = static_cast<float>(options_.device.height);
    return {design.x * w / d.width, h - design.y * h / d.height};
}

void Session::touch(eng::HostTouchPhase phase, int id, eng::Vec2 design_point) {
    const eng::Vec2 px = design_to_view(design_point);
    app_->on_touch(phase, id, px.x, px.y);
}

void Session::back() { app_->on_back_key(); }

void Session::type(const std::string& utf8) { app_->on_text_input(utf8); }

void Session::text_key(eng::HostTextKey key) { app_->on_text_key(key); }

bool Session::set_time(const eng::LocalTime& time) {
    if (!fixed_clock_) return false;
    fixed_clock_->set(time);
    // A carry of 0.7 left from before would make the clock tick after only 0.3 s.
    clock_carry_ = 0;  // the new time starts on a whole second
    return true;
}

void Session::background() {
    // Repeated calls do nothing, so a window that reports both a lost focus and a minimize sends
    // the game one on_background; foreground() mirrors this.
    if (background_) return;
    background_ = true;
    app_->on_background();
}

void Session::foreground() {
    if (!background_) return;
    background_ = false;
    app_->on_foreground();
}

}  // namespace hosts
