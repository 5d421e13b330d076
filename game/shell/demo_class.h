#pragma once
// The game's calls out to the host application: ads, rewarded videos, gallery, sharing,
// rating and the update check. Static functions only; nothing here waits for the host: a call
// returns at once, and an answer (a reward) comes back later through the host's callbacks
// (host_callbacks.h) as a store flag. A method the host lacks makes its call a silent no-op.
//
// Reward protocol: a screen asks with ShowRewardVideo(key) and polls checkReward(key) in its
// per-frame update; on the first frame it is true the screen stores the key false and grants.
// A key left true (the video paid after its screen closed, or before a restart) is granted by
// the next screen that polls it. Text arguments are C text; a null one is logged and the call
// skipped.
class demoClass {
public:
    demoClass() = delete;

    static void ShowRewardVideo(const char* key);          // AdActivity.ShowRewardAd(key)
    static void ShowBannerAd();                            // AdActivity.ShowBanner()
    static void HideBannerAd();                            // AdActivity.HideBanner()
    static void ShowFullScreenAd();                        // AdActivity.ShowFullScreenAd()
    static void LoadBannerAndInterstitialInit();           // AdActivity.LoadBannerAndInterstitialInit()
    static void SaveImageToJNI(const char* file);          // AppActivity.SaveToGallery(file)
    static void ShareImageToJNI(const char* file);         // AppActivity.ShareDialog1(file)
    static void RateGame();                                // AppActivity.RateGame()
    static void showInappRating();                         // AppActivity.showInappRating()
    static void UpdateApp();                               // AppActivity.inAppUpdate()

    // The stored bool of the reward key (false when never written); changes nothing.
    [[nodiscard]] static bool checkReward(const char* key);
};
