/*
 * Turns each request of demoClass into one static Java call through CallHost, using a constant
 * that fixes class, method and JNI signature. Requests without an argument go straight to
 * CallHost, while those with text pass through call_with_text, which stops a null. No call here
 * returns an answer: checkReward reads the store instead, where the host's reward callback leaves
 * its flag.
 */
#include "game/shell/demo_class.h"

#include "engine/core/log.h"
#include "game/shell/host_calls.h"
#include "game/shell/store.h"

namespace {

// The signature and the argument list have to agree: an entry with kNoArgs is called with an empty
// list, one with kOneString with exactly one string.
constexpr std::string_view kNoArgs = "()V";
constexpr std::string_view kOneString = "(Ljava/lang/String;)V";

constexpr HostMethod kShowRewardAd{"AdActivity", "ShowRewardAd", kOneString};
constexpr HostMethod kShowBanner{"AdActivity", "ShowBanner", kNoArgs};
constexpr HostMethod kHideBanner{"AdActivity", "HideBanner", kNoArgs};
constexpr HostMethod kShowFullScreenAd{"AdActivity", "ShowFullScreenAd", kNoArgs};
constexpr HostMethod kLoadAds{"AdActivity", "LoadBannerAndInterstitialInit", kNoArgs};
constexpr HostMethod kSaveToGallery{"AppActivity", "SaveToGallery", kOneString};
constexpr HostMethod kShareDialog{"AppActivity", "ShareDialog1", kOneString};
constexpr HostMethod kRateGame{"AppActivity", "RateGame", kNoArgs};
constexpr HostMethod kInappRating{"AppActivity", "showInappRating", kNoArgs};
constexpr HostMethod kInAppUpdate{"AppActivity", "inAppUpdate", kNoArgs};

// The null test has to come before CallHost, because building a std::string from a null pointer is
// undefined behaviour.
void call_with_text(const HostMethod& method, const char* text) {
    if (!text) {
        // A string_view promises no terminating zero, so each name is printed with its length,
        // which %.*s takes as an int.
        ENG_WARN("demoClass", "%.*s.%.*s called without its text: skipped", static_cast<int>(method.class_name.size()),
                 method.class_name.data(), static_cast<int>(method.method.size()), method.method.data());
        return;
    }
    CallHost(method, {text});
}

}  // namespace

void demoClass::ShowRewardVideo(const char* key) { call_with_text(kShowRewardAd, key); }
void demoClass::ShowBannerAd() { CallHost(kShowBanner); }
void demoClass::HideBannerAd() { CallHost(kHideBanner); }
void demoClass::ShowFullScreenAd() { CallHost(kShowFullScreenAd); }
void demoClass::LoadBannerAndInterstitialInit() { CallHost(kLoadAds); }

void demoClass::SaveImageToJNI(const char* file) {
    ENG_LOG("demoClass", "SaveToGallery Call");
    call_with_text(kSaveToGallery, file);
}

void demoClass::ShareImageToJNI(const char* file) { call_with_text(kShareDialog, file); }
void demoClass::RateGame() { CallHost(kRateGame); }
void demoClass::showInappRating() { CallHost(kInappRating); }
void demoClass::UpdateApp() { CallHost(kInAppUpdate); }

// A null key reads as false without touching the store.
bool demoClass::checkReward(const char* key) { return key && getUDbool(key); }
