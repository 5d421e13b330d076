#pragma once
// What the host's native callbacks do. The app object (game_app.h) receives them on whatever
// thread the host calls from.
//
// The callbacks that only write store flags (rewards, the rectangle ad, connectivity, the
// picked photo) write on the calling thread, into the store they are handed (the store is safe
// from any thread): each flag is durable when the host's call returns, also in the background,
// where no frame runs and a posted job would wait, maybe until the process is gone. They touch
// nothing else of the game or the engine.
//
// Ad pause and resume and the alert answer touch the engine and the screens: they run on the
// engine thread only (the app posts them to the engine's main queue).
#include <string>
#include <string_view>

namespace eng {
class KeyValueStore;
}

// The reward keys a rewarded video can pay. The host's reward callbacks set only these: any
// other key would let the host's text set an arbitrary stored flag (an item owned, a category
// open, the first-install flag) to true.
[[nodiscard]] bool IsRewardKey(std::string_view key);

namespace AdActivity {
// Any thread.
void RewardPurchased(eng::KeyValueStore& store, const std::string& key);              // reward key := true
void RewardInterstitialPurchased(eng::KeyValueStore& store, const std::string& key);  // the same, for a rewarded interstitial
void RectCallback(eng::KeyValueStore& store, bool loaded);                            // "IsRectLoaded"
// Engine thread: the engine's timers, actions and updates stand still until Resume.
void Pause();
void Resume();
}  // namespace AdActivity

namespace AppActivity {
// Any thread.
void InternetCallback(eng::KeyValueStore& store, bool connected);       // "IsInterNetConnection"
void ImagePicker(eng::KeyValueStore& store, const std::string& path);   // "FatchedPhotoName", "IsPhotoFatched"
}  // namespace AppActivity

// Engine thread. The host alert class's answer: the waiting callback runs, then the banner
// shows again.
void AlertDidDismiss(const std::string& alertId, int which);
