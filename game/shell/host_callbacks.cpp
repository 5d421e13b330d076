#include "game/shell/host_callbacks.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/shell/demo_class.h"
#include "game/shell/native_alert.h"
#include "game/shell/store.h"

namespace {

constexpr std::array<std::string_view, 6> kRewardKeys = {"OneDayVideo", "DiamonsShop", "Complete500Video",
                                                         "ChestAgain",  "rewardAdSpin", "ChangeTheme"};

void set_reward(const char* callback, const std::string& key) {
    if (!IsRewardKey(key)) {
        ENG_WARN("AdActivity", "%s: \"%s\" is not a reward key: ignored", callback, key.c_str());
        return;
    }
    ENG_LOG("AdActivity", "%s: %s", callback, key.c_str());
    setUDbool(key, true);
}

}  // namespace

bool IsRewardKey(std::string_view key) {
    for (std::string_view k : kRewardKeys)
        if (k == key) return true;
    return false;
}

void AdActivity::RewardPurchased(const std::string& key) { set_reward("RewardPurchased", key); }
void AdActivity::RewardInterstitialPurchased(const std::string& key) { set_reward("RewardInterstitialPurchased", key); }

void AdActivity::Pause() {
    if (eng::Engine* engine = eng::Engine::current()) engine->pause();
}
void AdActivity::Resume() {
    if (eng::Engine* engine = eng::Engine::current()) engine->resume();
}

void AdActivity::RectCallback(bool loaded) { setUDbool("IsRectLoaded", loaded); }
void AppActivity::InternetCallback(bool connected) { setUDbool("IsInterNetConnection", connected); }

void AppActivity::ImagePicker(const std::string& path) {
    ENG_LOG("AppActivity", "onActivityResult2==%s", path.c_str());
    setUDstring("FatchedPhotoName", path);
    setUDbool("IsPhotoFatched", true);
}

void AlertDidDismiss(const std::string& alertId, int which) {
    NativeAlert::alertDidDismiss(alertId, which);
    demoClass::ShowBannerAd();
}
