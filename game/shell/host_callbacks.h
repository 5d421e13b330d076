#pragma once
// What the host's native callbacks do, on the engine thread. The app object (game_app.h)
// receives them on whatever thread the host calls from and posts them here; nothing in this
// file may be called from another thread.
#include <string>
#include <string_view>

// The reward keys a rewarded video can pay. The host's reward callbacks set only these: any
// other key would let the host's text set an arbitrary stored flag (an item owned, a category
// open, the first-install flag) to true.
[[nodiscard]] bool IsRewardKey(std::string_view key);

namespace AdActivity {
void RewardPurchased(const std::string& key);              // reward key := true
void RewardInterstitialPurchased(const std::string& key);  // the same, for a rewarded interstitial
void Pause();                                              // the engine's timers, actions and updates stand still
void Resume();
void RectCallback(bool loaded);  // "IsRectLoaded"
}  // namespace AdActivity

namespace AppActivity {
void InternetCallback(bool connected);       // "IsInterNetConnection"
void ImagePicker(const std::string& path);   // "FatchedPhotoName", "IsPhotoFatched"
}  // namespace AppActivity

// The host alert class's answer: the waiting callback runs, then the banner shows again.
void AlertDidDismiss(const std::string& alertId, int which);
