// dressup-desktop: the game in an SDL2 window at a phone's frame size. The engine draws each
// frame in software at the window's size; the window shows it by copying it into the window's
// own surface (SDL's framebuffer acceleration off: no GL context, no texture upload, and none
// of a software GL's start-up time and memory). The mouse is the
// finger, Escape and Backspace are the back key (while an edit box edits, the keyboard is its
// keyboard: keyboard.h), losing the focus sends the app to the background. The phone host's services are simulated on screen (hosts/common/sim_host.h).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/bitmap.h"
#include "hosts/common/frame.h"
#include "engine/services/file_system.h"
#include "game/shell/game_app.h"
#include "hosts/common/options.h"
#include "hosts/common/session.h"
#include "hosts/common/overlay.h"
#include "hosts/desktop/keyboard.h"
#include "hosts/headless/runner.h"
#ifdef DRESSUP_HAVE_SDL_AUDIO
#include "engine/services/sdl_audio.h"
#endif

namespace fs = std::filesystem;

namespace {

const auto kStarted = std::chrono::steady_clock::now();  // as the program starts, before main

constexpr const char* kUsage =
    "usage: dressup-desktop [options]\n"
    "  --zoom fit|FACTOR   window size: fit the screen (default) or device pixels times FACTOR\n"
    "  --frames N          run N frames, then quit (with --shot: write the window first)\n"
    "  --shot FILE         PNG of what the window shows after --frames\n"
    "  --mute              no sound\n"
    "  --script FILE       play the commands in FILE (the headless runner's), every frame shown;\n"
    "                      it runs as fast as frames draw, then the window closes\n"
    "  --shots DIR         where the relative files the script writes go (default: .); its\n"
    "                      shots are what the window shows\n";

int usage_error(const std::string& message) {
    std::fprintf(stderr, "dressup-desktop: %s\n%s%s", message.c_str(), kUsage, hosts::kSessionOptionsHelp);
    return 2;
}

struct DesktopOptions {
    hosts::SessionOptions session;
    double zoom = 0;  // 0: fit the screen
    int frames = -1;  // -1: run until the window closes
    std::string shot;
    bool mute = false;
    std::string script;  // empty: played by hand
    fs::path shots = ".";
};

double fit_zoom(const hosts::DeviceSize& device, hosts::BannerPlace banner) {
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // Room for the window's title bar and frame, and for the banner strip below the frame.
    const double tall = hosts::screen_height(device.width, device.height, banner);
    const double zx = 0.95 * usable.w / device.width, zy = 0.90 * usable.h / tall;
    return std::min(1.0, std::min(zx, zy));
}

// What the window shows now, as a picture (opaque).
eng::Bitmap read_window(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return {};
    eng::Bitmap shot(surface->w, surface->h);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, shot.data(), shot.stride()) != 0)
        return {};
    for (int i = 0, n = shot.width() * shot.height(); i < n; ++i) shot.data()[i] |= 0xff000000u;
    return shot;
}

// Our pixels are ARGB32 words, which is how SDL names ARGB8888; a window surface of 32-bit
// words that ignores alpha (XRGB8888) takes them as they are, any other layout is converted.
bool same_layout(const SDL_Surface& s) {
    return s.format->format == SDL_PIXELFORMAT_ARGB8888 || s.format->format == SDL_PIXELFORMAT_RGB888;
}

class Window {
public:
    Window(hosts::Session& session, double zoom)
        : session_(session), zoom_(zoom), banner_(session.options().banner), keyboard_(session) {}
    ~Window() {
        if (window_) SDL_DestroyWindow(window_);
    }

    bool open() {
        const auto& d = session_.options().device;
        width_ = std::max(1, static_cast<int>(std::lround(d.width * zoom_)));
        height_ = std::max(1, static_cast<int>(std::lround(d.height * zoom_)));
        // Asked before the window exists: SDL decides how a window surface is backed once.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("Dress-up", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                   hosts::screen_height(width_, height_, banner_), 0);
        return window_ != nullptr && SDL_GetWindowSurface(window_) != nullptr;
    }

    // Handles one event; false when the window was closed.
    bool handle(const SDL_Event& e, bool follow_focus) {
        hosts::SimulatedHost& host = session_.host();
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_TEXTINPUT:
                if (!host.card() && host.pending_alerts().empty()) (void)keyboard_.handle(e);
                break;
            case SDL_KEYDOWN:
                // An edit box's keys first (a held Backspace repeats); the game gets no input
                // while an ad or an alert shows.
                if (!host.card() && host.pending_alerts().empty() && keyboard_.handle(e)) break;
                if (e.key.repeat) break;
                if (host.card() && host.card()->kind == hosts::SimulatedHost::CardKind::reward) {
                    host.close_card();  // any key closes a rewarded video unpaid
                } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                           e.key.keysym.sym == SDLK_AC_BACK) {
                    if (!host.card() && host.pending_alerts().empty()) session_.back();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: mouse(e); break;
            case SDL_WINDOWEVENT:
                // The window system may have lost what the window showed: show it again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    repaint_ = true;
                if (!follow_focus) break;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    session_.background();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    session_.foreground();
                break;
            default: break;
        }
        return true;
    }

    // The game keeps the device's frame size (its screen fit and touches are the device's);
    // the picture is drawn at the window's size, which costs a fraction of a full-size frame
    // scaled down afterwards.
    // Only a frame that changed (the game's picture, the overlays, or the window's) is drawn
    // and shown; an unchanged one costs a flag test and a look at the overlays.
    void present() {
        bool drawn = false;
        if (eng::Engine* engine = session_.engine(); engine && !session_.in_background())
            drawn = hosts::render_frame_changes(*engine, width_, height_, frame_).drawn();
        if (frame_.empty()) return;
        const hosts::SimulatedHost& host = session_.host();
        const OverlayState overlays = overlay_state(host);
        if (!drawn && !repaint_ && first_shown_ && overlays == overlays_) return;
        repaint_ = false;
        overlays_ = overlays;
        // The overlays go on a copy: in the background the game's last frame is shown again.
        const eng::Bitmap* shown = &frame_;
        buttons_.clear();
        const bool banner_over = banner_ == hosts::BannerPlace::overlay && host.banner_shown();
        if (banner_over || host.card() || !host.pending_alerts().empty()) {
            shown_ = frame_;  // same size: the copy reuses the pixels
            buttons_ = hosts::draw_overlays(shown_, host, banner_);
            shown = &shown_;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);  // may be new after a window change
        if (!surface) return;
        copy_to(*shown, *surface, 0);
        if (banner_ == hosts::BannerPlace::below) {
            const int strip = hosts::banner_strip_height(width_);
            if (strip_.width() != width_ || strip_.height() != strip) strip_.resize(width_, strip);
            hosts::draw_banner_below(strip_, 0, host);
            copy_to(strip_, *surface, height_);
        }
        SDL_UpdateWindowSurface(window_);
        if (!first_shown_) {
            first_shown_ = true;
            // Wall time and this process's processor time: on a busy machine they differ a lot.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStarted);
            std::printf("dressup-desktop: first frame shown %lld ms after start (%ld ms of processor time)\n",
                        static_cast<long long>(ms.count()), static_cast<long>(std::clock() * 1000 / CLOCKS_PER_SEC));
            std::fflush(stdout);
        }
    }

    // After each frame of the game: SDL's text input follows the game's edit box.
    void follow_game() { keyboard_.follow_focus(); }

    [[nodiscard]] SDL_Window* window() const { return window_; }

private:
    // What the overlays show, as far as it changes their pixels. A card counts down, so a
    // frame with a card is always shown.
    struct OverlayState {
        bool banner = false;
        bool card = false;
        std::size_t alerts = 0;
        std::string top_alert;
        std::uint64_t frame = 0;  // while a card shows: the frame (every one differs)
        bool operator==(const OverlayState&) const = default;
    };
    OverlayState overlay_state(const hosts::SimulatedHost& host) {
        OverlayState s;
        s.banner = host.banner_shown();
        s.card = host.card().has_value();
        s.alerts = host.pending_alerts().size();
        if (s.alerts) s.top_alert = host.pending_alerts().front().id;
        if (s.card) s.frame = ++card_frames_;
        return s;
    }

    // The picture into the surface's rows from `top` on.
    static void copy_to(const eng::Bitmap& picture, SDL_Surface& surface, int top) {
        const int w = std::min(picture.width(), surface.w), h = std::min(picture.height(), surface.h - top);
        if (h <= 0) return;
        auto* dst = static_cast<unsigned char*>(surface.pixels) + static_cast<std::size_t>(top) * static_cast<std::size_t>(surface.pitch);
        if (!same_layout(surface)) {
            (void)SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, picture.data(), picture.stride(),
                                    surface.format->format, dst, surface.pitch);
            return;
        }
        if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return;
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.pitch),
                        picture.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()),
                        static_cast<std::size_t>(w) * 4);
        if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    }

    void mouse(const SDL_Event& e) {
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return;
        const int wx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        const int wy = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        const eng::Vec2 window_px{static_cast<float>(wx), static_cast<float>(wy)};
        const eng::Vec2 px{static_cast<float>(wx / zoom_), static_cast<float>(wy / zoom_)};  // device pixels
        hosts::SimulatedHost& host = session_.host();
        if (host.card()) return;  // an ad covers the game
        if (e.type == SDL_MOUSEBUTTONDOWN && wy >= height_) return;  // the banner strip is no part of the game
        if (!host.pending_alerts().empty()) {  // the alert is modal
            if (e.type != SDL_MOUSEBUTTONUP) return;
            for (const auto& b : buttons_)
                if (b.rect.contains(window_px)) {
                    host.answer_alert(b.alert_id, b.which);
                    break;
                }
            return;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            pressed_ = true;
            session_.app().on_touch(eng::HostTouchPhase::down, 0, px.x, px.y);
        } else if (e.type == SDL_MOUSEMOTION && pressed_) {
            session_.app().on_touch(eng::HostTouchPhase::move, 0, px.x, px.y);
        } else if (e.type == SDL_MOUSEBUTTONUP && pressed_) {
            pressed_ = false;
            session_.app().on_touch(eng::HostTouchPhase::up, 0, px.x, px.y);
        }
    }

    hosts::Session& session_;
    double zoom_;
    hosts::BannerPlace banner_;
    SDL_Window* window_ = nullptr;
    int width_ = 0, height_ = 0;  // of the game's frame in the window, in pixels (the strip is below it)
    eng::Bitmap frame_;  // the game's last frame (kept while in the background)
    eng::Bitmap shown_;  // the frame with the host's overlays
    eng::Bitmap strip_;  // the banner strip below the frame
    std::vector<hosts::AlertButton> buttons_;
    hosts::DesktopKeyboard keyboard_;
    bool pressed_ = false;
    bool first_shown_ = false;
    bool repaint_ = false;
    OverlayState overlays_;
    std::uint64_t card_frames_ = 0;
};

// The script drives the game; the window shows every frame it runs. The window's own input is
// not the game's meanwhile (closing it stops the showing; the rest of the script runs unseen).
int play_script(hosts::Session& session, Window& window, const std::vector<hosts::Command>& commands,
                const fs::path& shots) {
    std::error_code ec;
    fs::create_directories(shots, ec);
    bool closed = false;
    session.set_frame_observer([&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) closed = closed || e.type == SDL_QUIT;
        if (closed) return;
        window.follow_game();
        window.present();
    });
    hosts::ScriptRunner runner(session, shots);
    runner.set_shot_writer([&](const fs::path& file) {
        if (!closed) window.present();
        return read_window(window.window()).write_png(file, false);
    });
    const auto error = runner.run(commands);
    session.set_frame_observer(nullptr);
    if (error) {
        std::fprintf(stderr, "%s\n", error->to_string().c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions opt;
    const std::vector<hosts::OwnOption> own{
        {"--mute", false, [&](std::string_view) -> std::optional<std::string> {
             opt.mute = true;
             return std::nullopt;
         }},
        {"--zoom", true, [&](std::string_view v) -> std::optional<std::string> {
             if (v == "fit") {
                 opt.zoom = 0;
                 return std::nullopt;
             }
             const std::string text(v);
             char* end = nullptr;
             opt.zoom = std::strtod(text.c_str(), &end);
             if (*end || !(opt.zoom > 0.05 && opt.zoom <= 4)) return "--zoom takes fit or a factor from 0.05 to 4";
             return std::nullopt;
         }},
        {"--frames", true, [&](std::string_view v) -> std::optional<std::string> {
             const auto n = hosts::parse_u32(v);
             if (!n || *n > 10'000'000) return "--frames takes a count";
             opt.frames = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--shot", true, [&](std::string_view v) -> std::optional<std::string> {
             opt.shot = std::string(v);
             return std::nullopt;
         }},
        {"--script", true, [&](std::string_view v) -> std::optional<std::string> {
             opt.script = std::string(v);
             return std::nullopt;
         }},
        {"--shots", true, [&](std::string_view v) -> std::optional<std::string> {
             opt.shots = std::string(v);
             return std::nullopt;
         }},
    };
    bool help = false;
    if (auto error = hosts::parse_command_line(argc, argv, opt.session, own, help)) return usage_error(*error);
    if (help) {
        std::printf("%s%s", kUsage, hosts::kSessionOptionsHelp);
        return 0;
    }
    if (!opt.shot.empty() && opt.frames < 0) return usage_error("--shot needs --frames N");
    if (!opt.script.empty() && opt.frames >= 0) return usage_error("--script and --frames do not go together");
    // The whole script is checked before the window opens.
    std::vector<hosts::Command> commands;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script, std::ios::binary);
        if (!in) return usage_error("cannot read script " + opt.script);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        auto parsed = hosts::parse_script(text);
        if (auto* err = std::get_if<hosts::ScriptError>(&parsed)) {
            std::fprintf(stderr, "%s\n", err->to_string().c_str());
            return 2;
        }
        commands = std::move(std::get<std::vector<hosts::Command>>(parsed));
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "dressup-desktop: cannot open a display: %s\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to an invisible driver; an interactive run would then
    // play on where nobody can see it.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (opt.frames < 0 && opt.script.empty() && (driver == "offscreen" || driver == "dummy")) {
        std::fprintf(stderr,
                     "dressup-desktop: no display (video driver \"%s\"); run it in a desktop session, "
                     "or use ./dev demo for screenshots\n",
                     std::string(driver).c_str());
        SDL_Quit();
        return 1;
    }
    auto& so = opt.session;
    // The default data lives in the per-user folder, with the gallery beside it.
    if (so.data_dir.empty()) so.data_dir = eng::FileSystem::default_writable_dir() / "data";
    std::error_code ec;
    fs::create_directories(so.data_dir, ec);
    so.assets.push_back(hosts::default_assets_dir());
#ifdef DRESSUP_HAVE_SDL_AUDIO
    if (!opt.mute)
        so.make_audio = [](std::shared_ptr<const eng::FileSystem> files) { return std::make_shared<eng::SdlAudio>(files); };
#endif
    const double zoom = opt.zoom > 0 ? opt.zoom : fit_zoom(so.device, so.banner);
    int status = 0;
    {
        hosts::Session session(so, [](const eng::Services& s) { return std::make_unique<GameApp>(s); });
        Window window(session, zoom);
        if (!window.open()) {
            std::fprintf(stderr, "dressup-desktop: cannot open the window: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        std::printf("dressup-desktop: data in %s, gallery in %s\n", so.data_dir.c_str(),
                    session.host().gallery_dir().c_str());
        session.start();
        window.follow_game();  // SDL starts with text input on; no box edits yet
        const bool by_script = !opt.script.empty();
        if (by_script) status = play_script(session, window, commands, opt.shots);
        const bool scripted = opt.frames >= 0;  // a fixed run ignores the focus, which a test cannot steer
        const Uint64 tick = SDL_GetPerformanceFrequency() / 60;
        Uint64 next = SDL_GetPerformanceCounter();
        for (int n = 0; !by_script && (!scripted || n < opt.frames); ++n) {
            SDL_Event e;
            bool open = true;
            while (SDL_PollEvent(&e)) open = open && window.handle(e, !scripted);
            if (!open) break;
            session.frame();
            if (session.engine() && session.engine()->quit_requested()) break;
            window.follow_game();
            window.present();
            if (scripted) continue;
            next += tick;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
            else next = now;  // late: do not rush to catch up
        }
        if (!opt.shot.empty()) {
            window.present();
            if (!read_window(window.window()).write_png(opt.shot, false)) status = 1;
        }
    }
    SDL_Quit();
    return status;
}
