#include <algorithm>
#include <thread>

#include "engine/core/engine.h"
#include "engine/services/sqlite_store.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

// Stands for a screen that waits for a reward: every frame it polls the key, and on the first
// frame the key is true it stores it false and grants.
struct RewardPoller : eng::Node {
    explicit RewardPoller(const char* key) : key_(key) {}
    void update(float) override {
        if (!demoClass::checkReward(key_)) return;
        setUDbool(key_, false);
        ++grants;
    }
    const char* key_;
    int grants = 0;
};

std::shared_ptr<RewardPoller> start_polling(eng::Engine& engine, const char* key) {
    auto poller = std::make_shared<RewardPoller>(key);
    engine.running_scene()->add_child(poller);
    poller->schedule_update();
    return poller;
}

}  // namespace

// A screen asks for a video; the host pays on its own thread while the video covers the game
// (the app in the background, no frame) and the process ends. The first screen that polls the
// key in the next process grants it, once; a third process grants nothing.
TEST_F(ShellTest, ARewardLeftTrueIsGrantedAfterARestartOnce) {
    const auto db = dir_ / "store.db";
    launch(1080, 2340, eng::SqliteStore::open(db));
    demoClass::ShowRewardVideo("OneDayVideo");
    const auto calls = host_->calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const eng::HostCall& c) {
        return c.method == "ShowRewardAd" && c.args == std::vector<std::string>{"OneDayVideo"};
    }));
    auto asker = start_polling(app_->engine(), "OneDayVideo");
    for (int i = 0; i < 10; ++i) app_->on_frame();
    EXPECT_EQ(asker->grants, 0) << "no answer: it waits";
    app_->on_background();
    std::thread([&] { app_->on_reward_purchased("OneDayVideo"); }).join();
    asker.reset();
    end_process();

    launch(1080, 2340, eng::SqliteStore::open(db));
    auto next = start_polling(app_->engine(), "OneDayVideo");
    for (int i = 0; i < 10; ++i) app_->on_frame();
    EXPECT_EQ(next->grants, 1);
    next.reset();
    end_process();

    launch(1080, 2340, eng::SqliteStore::open(db));
    auto third = start_polling(app_->engine(), "OneDayVideo");
    for (int i = 0; i < 10; ++i) app_->on_frame();
    EXPECT_EQ(third->grants, 0);
}
