#pragma once
// The desktop and headless hosts' stand-in for the phone's Java host: it answers the game's
// calls to the ad class, the activity class and the alert class through an InProcessHost, and
// makes the callbacks a real host would make, through the HostApp surface only.
//
// Nothing is called back from inside a call: a real host answers later, on its own thread, so
// every answer waits in a queue and is delivered by advance(), between frames. Host time moves
// only by advance(), so the headless runner's virtual clock drives it too.
//
//   banner            shown / hidden state (both hosts draw its strip, below the frame by default)
//   interstitial      on_ad_pause now, on_ad_resume after kAdSeconds
//   rewarded video    pays its key through on_reward_purchased after kAdSeconds, unless the
//                     reward mode is "never" or the viewer closes it first (close_card)
//   native alert      pending until answer_alert(id, which); ids are "alert-1", "alert-2", ...
//   gallery           copies the picture from the writable directory into the gallery folder
//   share, rate, in-app rating, update, ad loading: said, nothing else
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class HostApp;
class InProcessHost;
}  // namespace eng

namespace hosts {

class SimulatedHost {
public:
    static constexpr double kAdSeconds = 2.0;
    using Say = std::function<void(const std::string&)>;

    enum class CardKind { interstitial, reward };
    struct Card {
        CardKind kind = CardKind::interstitial;
        std::string key;  // the reward key
        double remaining = kAdSeconds;
    };
    struct Alert {
        std::string id, title, message, other, confirm, cancel;
    };

    // `writable_dir`: where the game writes its pictures; `gallery_dir`: where saves go.
    // `say` prints one line of what the host does (default: standard output, "host: " first).
    SimulatedHost(eng::HostApp& app, std::filesystem::path writable_dir, std::filesystem::path gallery_dir,
                  Say say = {});

    // Registers every host method this host provides.
    void install(eng::InProcessHost& bridge);

    // Moves host time on and delivers what is due.
    void advance(double seconds);

    [[nodiscard]] bool banner_shown() const { return banner_; }
    [[nodiscard]] const std::optional<Card>& card() const { return card_; }
    // The viewer closes the showing ad: an unpaid reward, or an interstitial cut short.
    void close_card();
    void set_pay_rewards(bool pay) { pay_rewards_ = pay; }

    [[nodiscard]] const std::vector<Alert>& pending_alerts() const { return alerts_; }
    // Answers a pending alert (or any id: a real host may send stale ones) with the platform's
    // button code: -1 positive (confirm), -2 negative (cancel), -3 neutral (other).
    void answer_alert(const std::string& id, int which);

    // Host callbacks a script fires by hand; delivered on the next advance().
    void post(std::function<void(eng::HostApp&)> callback);

    [[nodiscard]] std::vector<std::filesystem::path> gallery() const;
    [[nodiscard]] const std::filesystem::path& gallery_dir() const { return gallery_dir_; }

private:
    void show_reward(const std::string& key);
    void show_interstitial();
    std::string show_alert(const std::vector<std::string>& args);
    void save_to_gallery(const std::string& file);

    eng::HostApp& app_;
    std::filesystem::path writable_dir_;
    std::filesystem::path gallery_dir_;
    Say say_;
    bool banner_ = false;
    bool pay_rewards_ = true;
    std::optional<Card> card_;
    std::vector<Alert> alerts_;
    int next_alert_ = 1;
    std::deque<std::function<void(eng::HostApp&)>> due_;
};

}  // namespace hosts
