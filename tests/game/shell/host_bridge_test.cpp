#include <functional>
#include <thread>

#include "engine/host/java_names.h"
#include "engine/services/sqlite_store.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

const std::string kOneString = "(Ljava/lang/String;)V";

struct CallOut {
    const char* name;
    std::function<void()> call;
    eng::HostCall expected;
};

eng::HostCall call(const char* cls, const char* method, std::string signature, std::vector<std::string> args = {}) {
    return {eng::java_class_path(cls), method, std::move(signature), std::move(args), true};
}

// Every call the game makes to its host, with what the host must receive.
std::vector<CallOut> call_outs() {
    return {
        {"ShowRewardVideo", [] { demoClass::ShowRewardVideo("ChestAgain"); },
         call("AdActivity", "ShowRewardAd", kOneString, {"ChestAgain"})},
        {"ShowBannerAd", demoClass::ShowBannerAd, call("AdActivity", "ShowBanner", "()V")},
        {"HideBannerAd", demoClass::HideBannerAd, call("AdActivity", "HideBanner", "()V")},
        {"ShowFullScreenAd", demoClass::ShowFullScreenAd, call("AdActivity", "ShowFullScreenAd", "()V")},
        {"LoadBannerAndInterstitialInit", demoClass::LoadBannerAndInterstitialInit,
         call("AdActivity", "LoadBannerAndInterstitialInit", "()V")},
        {"SaveImageToJNI", [] { demoClass::SaveImageToJNI("Image_Save3.png"); },
         call("AppActivity", "SaveToGallery", kOneString, {"Image_Save3.png"})},
        {"ShareImageToJNI", [] { demoClass::ShareImageToJNI("Image_Save4.png"); },
         call("AppActivity", "ShareDialog1", kOneString, {"Image_Save4.png"})},
        {"RateGame", demoClass::RateGame, call("AppActivity", "RateGame", "()V")},
        {"showInappRating", demoClass::showInappRating, call("AppActivity", "showInappRating", "()V")},
        {"UpdateApp", demoClass::UpdateApp, call("AppActivity", "inAppUpdate", "()V")},
    };
}

}  // namespace

TEST_F(ShellTest, EachCallOutReachesItsHostMethod) {
    launch();
    for (const CallOut& c : call_outs()) {
        SCOPED_TRACE(c.name);
        int handled = 0;
        const eng::HostCall& e = c.expected;
        host_->register_method(e.class_path, e.method, e.signature, [&handled](const std::vector<std::string>&) {
            ++handled;
            return std::nullopt;
        });
        host_->clear_calls();
        c.call();
        EXPECT_EQ(host_->calls(), std::vector<eng::HostCall>{e});
        EXPECT_EQ(handled, 1);
    }
}

TEST_F(ShellTest, ACallOutToAMissingMethodDoesNothing) {
    launch();
    eng::LogCapture log;
    for (const CallOut& c : call_outs()) {
        SCOPED_TRACE(c.name);
        host_->clear_calls();
        c.call();
        ASSERT_EQ(host_->calls().size(), 1u);
        EXPECT_FALSE(host_->calls()[0].found);
    }
    // Only the gallery save says anything, and it says it before the lookup.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("SaveToGallery Call"));
}

TEST_F(ShellTest, CallOutsWithoutTheirTextAreSkipped) {
    launch();
    host_->clear_calls();
    eng::LogCapture log;
    demoClass::ShowRewardVideo(nullptr);
    demoClass::ShareImageToJNI(nullptr);
    EXPECT_TRUE(host_->calls().empty());
    EXPECT_TRUE(log.contains("ShowRewardAd called without its text"));
    EXPECT_FALSE(demoClass::checkReward(nullptr));
}

// The flag callbacks write on the host's own thread and are done when the call returns: no
// frame has to run (in the background none does), and the next frame writes nothing more.
TEST_F(ShellTest, FlagCallbacksFromAnotherThreadWriteThereBeforeTheyReturn) {
    using Writes = std::vector<std::pair<std::string, eng::StoreValue>>;
    struct Effect {
        const char* name;
        std::function<void(GameApp&)> callback;
        Writes writes;              // all of them, in order: each flag written once
        const char* log = nullptr;  // a line the callback must write
    };
    const Effect effects[] = {
        {"RewardPurchased", [](GameApp& a) { a.on_reward_purchased("OneDayVideo"); }, {{"OneDayVideo", true}},
         "OneDayVideo"},
        {"RewardInterstitialPurchased", [](GameApp& a) { a.on_reward_interstitial_purchased("rewardAdSpin"); },
         {{"rewardAdSpin", true}}, "rewardAdSpin"},
        {"RectCallback", [](GameApp& a) { a.on_rect_callback(true); }, {{"IsRectLoaded", true}}},
        {"InternetCallback", [](GameApp& a) { a.on_internet_callback(false); }, {{"IsInterNetConnection", false}}},
        {"ImagePicker", [](GameApp& a) { a.on_image_picker("/sdcard/p%s.jpg"); },
         {{"FatchedPhotoName", std::string("/sdcard/p%s.jpg")}, {"IsPhotoFatched", true}},
         "onActivityResult2==/sdcard/p%s.jpg"},  // the host's text as an argument, not the format
    };
    launch();
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        store_->clear_writes();
        eng::LogCapture log;
        std::thread::id host_thread;
        std::thread host([&] {
            host_thread = std::this_thread::get_id();
            e.callback(*app_);
        });
        host.join();
        Writes writes;
        for (const auto& w : store_->writes()) {
            writes.emplace_back(w.key, w.value);
            EXPECT_EQ(w.thread, host_thread);
        }
        EXPECT_EQ(writes, e.writes);
        if (e.log) {
            EXPECT_TRUE(log.contains(e.log));
        }
        app_->on_frame();
        EXPECT_EQ(store_->writes().size(), e.writes.size()) << "nothing left for the engine thread";
    }
}

// The host pays while its video covers the game: the app is in the background, no frame runs,
// and the process ends. The next process on the same file has the flag.
TEST_F(ShellTest, ARewardPaidInTheBackgroundSurvivesTheProcessEndingBeforeAnyFrame) {
    const auto db = dir_ / "store.db";
    launch(1080, 2340, eng::SqliteStore::open(db));
    app_->on_background();
    std::thread([&] { app_->on_reward_purchased("OneDayVideo"); }).join();
    end_process();

    launch(1080, 2340, eng::SqliteStore::open(db));
    EXPECT_TRUE(demoClass::checkReward("OneDayVideo"));
}

// The reward keeps arriving on the host's thread while the engine thread plays frames and polls
// the store (a data race here is what ThreadSanitizer looks for).
TEST_F(ShellTest, FlagCallbacksRaceFramesSafely) {
    launch();
    std::thread host([&] {
        for (int i = 0; i < 200; ++i) {
            app_->on_reward_purchased("DiamonsShop");
            app_->on_internet_callback(i % 2 == 0);
            app_->on_rect_callback(i % 3 == 0);
        }
    });
    for (int i = 0; i < 200; ++i) {
        app_->on_frame();
        (void)demoClass::checkReward("DiamonsShop");
    }
    host.join();
    EXPECT_TRUE(demoClass::checkReward("DiamonsShop"));
    EXPECT_FALSE(getUDbool("IsInterNetConnection"));  // the last calls' values: 199 is odd
    EXPECT_FALSE(getUDbool("IsRectLoaded"));          // and not a multiple of 3
}

TEST_F(ShellTest, RewardCallbacksSetOnlyTheRewardKeys) {
    launch();
    for (const char* key : {"OneDayVideo", "DiamonsShop", "Complete500Video", "ChestAgain", "rewardAdSpin", "ChangeTheme"}) {
        app_->on_reward_purchased(key);
        app_->on_frame();
        EXPECT_TRUE(demoClass::checkReward(key)) << key;
    }
    setUDbool("IsInstallFirst", false);
    store_->clear_writes();
    eng::LogCapture log;
    for (const char* key : {"IsInstallFirst", "LockPrice_Unlock_1_2_3", "%s%n%d", "onedayvideo", ""}) {
        app_->on_reward_purchased(key);
        app_->on_reward_interstitial_purchased(key);
    }
    app_->on_frame();
    EXPECT_TRUE(store_->writes().empty());
    EXPECT_FALSE(getUDbool("IsInstallFirst"));
    EXPECT_TRUE(log.contains("\"%s%n%d\" is not a reward key"));  // host text is never a format
}

TEST_F(ShellTest, AdPauseHoldsTimersUntilResume) {
    launch();
    auto fired = std::make_shared<bool>(false);
    app_->engine().running_scene()->schedule_once([fired](float) { *fired = true; }, 0.1f, "switch");
    std::thread([&] { app_->on_ad_pause(); }).join();
    for (int i = 0; i < 30; ++i) app_->on_frame();
    EXPECT_TRUE(app_->engine().paused());
    EXPECT_FALSE(*fired);
    std::thread([&] { app_->on_ad_resume(); }).join();
    for (int i = 0; i < 30; ++i) app_->on_frame();
    EXPECT_FALSE(app_->engine().paused());
    EXPECT_TRUE(*fired);
}
