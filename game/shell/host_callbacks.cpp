/*
 * Carries out the host's callbacks: reward, ad, connectivity and photo results become values in
 * the store passed in, while pause, resume and alert answers act on the current engine or the
 * waiting alert. Both reward entries meet in set_reward, which checks the key against a fixed list
 * before writing. demoClass::checkReward later reads the flag under that same key.
 */
#include "game/shell/host_callbacks.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "game/shell/demo_class.h"
#include "game/shell/native_alert.h"

namespace {

constexpr std::array<std::string_view, 6> kRewardKeys = {"OneDayVideo", "DiamonsShop", "Complete500Video",
                                                         "ChestAgain",  "rewardAdSpin", "ChangeTheme"};

void set_reward(eng::KeyValueStore& store, const char* callback, const std::string& key) {
    if (!IsRewardKey(key)) {
        ENG_WARN("AdActivity", "%s: \"%s\" is not a reward key: ignored", callback, key.c_str());
        return;
    }
    ENG_LOG("AdActivity", "%s: %s", callback, key.c_str());
    store.set_bool(key, true);
}

}  // namespace

bool IsRewardKey(std::string_view key) {
    // The match is exact and case-sensitive: "ChestAgain" passes, "chestagain" does not.
    for (std::string_view k : kRewardKeys)
        if (k == key) return true;
    return false;
}

void AdActivity::RewardPurchased(eng::KeyValueStore& store, const std::string& key) {
    set_reward(store, "RewardPurchased", key);
}
void AdActivity::RewardInterstitialPurchased(eng::KeyValueStore& store, const std::string& key) {
    set_reward(store, "RewardInterstitialPurchased", key);
}

void AdActivity::Pause() {
    // The engine is looked up when the posted job runs; with none current, nothing happens.
    if (eng::Engine* engine = eng::Engine::current()) engine->pause();
}
void AdActivity::Resume() {
    if (eng::Engine* engine = eng::Engine::current()) engine->resume();
}

void AdActivity::RectCallback(eng::KeyValueStore& store, bool loaded) { store.set_bool("IsRectLoaded", loaded); }
void AppActivity::InternetCallback(eng::KeyValueStore& store, bool connected) {
    store.set_bool("IsInterNetConnection", connected);
}

void AppActivity::ImagePicker(eng::KeyValueStore& store, const std::string& path) {
    ENG_LOG("AppActivity", "onActivityResult2==%s", path.c_str());
    // The path is stored before the flag, so a reader that sees "IsPhotoFatched" turn true finds
    // the new path already there.
    store.set_string("FatchedPhotoName", path);
    store.set_bool("IsPhotoFatched", true);
}

void AlertDidDismiss(const std::string& alertId, int which) {
    NativeAlert::alertDidDismiss(alertId, which);
    // The banner is requested after the answer is handled, whatever value which has.
    demoClass::ShowBannerAd();
}
