/*
 * Plays the phone's side of the game's host calls. Calls through the bridge change plain state (a
 * banner flag, at most one ad card, a list of alerts) or just report a line, and whatever the game
 * must hear back goes into one first-in, first-out queue. Ad time runs down in advance(), which
 * then empties that queue into the app, so an ad that runs out is reported in the same step. The
 * handlers must be installed before the game can reach them.
 */
#include "hosts/common/sim_host.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/host/host_app.h"
#include "engine/host/in_process_host.h"
#include "engine/host/java_names.h"
#include "engine/services/file_system.h"

namespace hosts {
namespace fs = std::filesystem;

namespace {
constexpr const char* kVoid = "()V";
constexpr const char* kString = "(Ljava/lang/String;)V";
// Five strings in, one out: the only method here that hands its caller a value, the alert's id.
constexpr const char* kAlert =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

std::string arg(const std::vector<std::string>& args, std::size_t i) { return i < args.size() ? args[i] : std::string(); }
}  // namespace

SimulatedHost::SimulatedHost(eng::HostApp& app, fs::path writable_dir, fs::path gallery_dir, Say say)
    : app_(app), writable_dir_(std::move(writable_dir)), gallery_dir_(std::move(gallery_dir)), say_(std::move(say)) {
    // Later code calls say_ unchecked, and an empty std::function throws when called, so a default
    // must be in place.
    if (!say_) say_ = [](const std::string& line) { std::printf("host: %s\n", line.c_str()); std::fflush(stdout); };
}

void SimulatedHost::install(eng::InProcessHost& bridge) {
    using Args = const std::vector<std::string>&;
    struct Method {
        const char* cls;
        const char* name;
        const char* signature;
        eng::InProcessHost::Handler handler;
    };
    // Adapts an action without a result to the bridge's handler type; the empty optional stands
    // for Java's void.
    auto done = [](auto fn) {
        return [fn](Args a) -> std::optional<std::string> {
            fn(a);
            return std::nullopt;
        };
    };
    const Method methods[] = {
        {"AdActivity", "ShowRewardAd", kString, done([this](Args a) { show_reward(arg(a, 0)); })},
        {"AdActivity", "ShowBanner", kVoid, done([this](Args) { banner_ = true; })},
        {"AdActivity", "HideBanner", kVoid, done([this](Args) { banner_ = false; })},
        {"AdActivity", "ShowFullScreenAd", kVoid, done([this](Args) { show_interstitial(); })},
        {"AdActivity", "LoadBannerAndInterstitialInit", kVoid, done([this](Args) { say_("ads loaded (banner and interstitial)"); })},
        {"AppActivity", "SaveToGallery", kString, done([this](Args a) { save_to_gallery(arg(a, 0)); })},
        {"AppActivity", "ShareDialog1", kString, done([this](Args a) { say_("would open the share dialog for \"" + arg(a, 0) + "\""); })},
        {"AppActivity", "RateGame", kVoid, done([this](Args) { say_("would open the store page to rate the game"); })},
        {"AppActivity", "showInappRating", kVoid, done([this](Args) { say_("would show the in-app rating prompt"); })},
        {"AppActivity", "inAppUpdate", kVoid, done([this](Args) { say_("would check the store for an update"); })},
        {"AppActivity", "showKeyboard", kString, done([this](Args a) { say_("keyboard shown for \"" + arg(a, 0) + "\""); })},
        {"AppActivity", "hideKeyboard", kVoid, done([this](Args) { say_("keyboard hidden"); })},
    };
    // The handlers hold this, so the object must stay in place and outlive the last call through
    // the bridge.
    for (const Method& m : methods) bridge.register_method(eng::java_class_path(m.cls), m.name, m.signature, m.handler);
    bridge.register_method(eng::java_class_path(eng::java_alert_class), "showNativeAlert", kAlert,
                           [this](Args a) -> std::optional<std::string> { return show_alert(a); });
}

void SimulatedHost::show_reward(const std::string& key) {
    // A second ad is dropped, not queued, and the game gets no callback for it.
    if (card_) {
        say_("rewarded video \"" + key + "\" refused: an ad is showing");
        return;
    }
    card_ = Card{CardKind::reward, key, kAdSeconds};
    say_("rewarded video \"" + key + "\" playing" + (pay_rewards_ ? "" : " (reward mode never: it will not pay)"));
}

void SimulatedHost::show_interstitial() {
    if (card_) {
        say_("interstitial refused: an ad is showing");
        return;
    }
    card_ = Card{CardKind::interstitial, {}, kAdSeconds};
    say_("interstitial showing");
    // Pause enters the queue ahead of this ad's resume, so an interstitial closed before the next
    // advance() still delivers both in order.
    due_.push_back([](eng::HostApp& app) { app.on_ad_pause(); });
}

std::string SimulatedHost::show_alert(const std::vector<std::string>& args) {
    // The game hands the texts as (title, message, other, confirm, cancel).
    Alert alert{"alert-" + std::to_string(next_alert_++), arg(args, 0), arg(args, 1), arg(args, 2), arg(args, 3),
                arg(args, 4)};
    say_("alert " + alert.id + " \"" + alert.title + "\": \"" + alert.message + "\" buttons confirm=\"" +
         alert.confirm + "\" cancel=\"" + alert.cancel + "\" other=\"" + alert.other + "\" (answer: host alert " +
         alert.id + " -1|-2|-3)");
    alerts_.push_back(alert);
    return alert.id;
}

void SimulatedHost::answer_alert(const std::string& id, int which) {
    // An unknown id removes nothing, yet its dismissal is still queued; answering one alert twice
    // sends two callbacks.
    std::erase_if(alerts_, [&](const Alert& a) { return a.id == id; });
    say_("alert " + id + " answered with " + std::to_string(which));
    due_.push_back([id, which](eng::HostApp& app) { app.on_alert_did_dismiss(id, which); });
}

void SimulatedHost::close_card() {
    if (!card_) return;
    if (card_->kind == CardKind::reward) {
        say_("rewarded video \"" + card_->key + "\" closed unpaid");
    } else {
        say_("interstitial closed");
        // The app was told to pause when the ad began, so cutting it short must still resume it. A
        // closed reward queues nothing.
        due_.push_back([](eng::HostApp& app) { app.on_ad_resume(); });
    }
    card_.reset();
}

void SimulatedHost::post(std::function<void(eng::HostApp&)> callback) { due_.push_back(std::move(callback)); }

void SimulatedHost::advance(double seconds) {
    if (card_) {
        // With 2.0 seconds left and steps of 0.5, the fourth call reaches 0 and ends the ad.
        card_->remaining -= seconds;
        if (card_->remaining <= 0) {
            // Copied because the kind and key are still needed after the reset.
            const Card card = *card_;
            card_.reset();
            if (card.kind == CardKind::interstitial) {
                say_("interstitial finished");
                due_.push_back([](eng::HostApp& app) { app.on_ad_resume(); });
            } else if (pay_rewards_) {
                // pay_rewards_ is read when the video ends, so a change made while it plays
                // decides the outcome.
                say_("rewarded video \"" + card.key + "\" paid");
                due_.push_back([key = card.key](eng::HostApp& app) { app.on_reward_purchased(key); });
            } else {
                say_("rewarded video \"" + card.key + "\" ended unpaid");
            }
        }
    }
    // Callbacks may make host calls that queue further answers; those wait for the next advance.
    auto now = std::move(due_);
    // A moved-from deque has no guaranteed contents, so it is emptied explicitly. Looping over the
    // local keeps iteration valid while callbacks push onto due_.
    due_.clear();
    for (auto& callback : now) callback(app_);
}

void SimulatedHost::save_to_gallery(const std::string& given) {
    // The game names a picture it wrote to its writable directory, by file name or full path.
    // Nothing outside that directory is taken, so a host call can never copy other files.
    std::string file = given;
    // Compares path text only: with a writable directory of /d, /d/a.png becomes a.png, while
    // /d/sub/a.png goes whole to the name check.
    if (const fs::path p(given); p.is_absolute() && p.parent_path() == writable_dir_) file = p.filename().string();
    if (!eng::FileSystem::is_plain_name(file)) {
        say_("gallery save of \"" + given + "\" refused: not a plain file name");
        return;
    }
    std::error_code ec;
    // copy_file sets ec afresh, so a folder that could not be made shows up as a failed copy.
    fs::create_directories(gallery_dir_, ec);
    const fs::path target = gallery_dir_ / file;
    fs::copy_file(writable_dir_ / file, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        say_("gallery save of \"" + file + "\" failed: " + ec.message());
        return;
    }
    say_("saved \"" + file + "\" to the gallery: " + target.string());
}

std::vector<fs::path> SimulatedHost::gallery() const {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder gives an end iterator, hence an empty list.
    for (const auto& entry : fs::directory_iterator(gallery_dir_, ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace hosts
