#include <algorithm>

#include "engine/services/sqlite_store.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "tests/game/shell/shell_fixture.h"

// A screen asks for a video and polls; the host pays after the screen (and the process) is
// gone; the next screen that polls the key after a restart grants it once.
TEST_F(ShellTest, ARewardLeftTrueIsGrantedAfterARestartOnce) {
    const auto db = dir_ / "store.db";
    launch(1080, 2340, eng::SqliteStore::open(db));
    demoClass::ShowRewardVideo("OneDayVideo");
    const auto calls = host_->calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const eng::HostCall& c) {
        return c.method == "ShowRewardAd" && c.args == std::vector<std::string>{"OneDayVideo"};
    }));
    for (int i = 0; i < 10; ++i) {
        app_->on_frame();
        EXPECT_FALSE(demoClass::checkReward("OneDayVideo"));  // no answer: it waits
    }
    app_->on_reward_purchased("OneDayVideo");
    app_->on_frame();
    end_process();

    launch(1080, 2340, eng::SqliteStore::open(db));
    ASSERT_TRUE(demoClass::checkReward("OneDayVideo"));
    EXPECT_TRUE(demoClass::checkReward("OneDayVideo"));  // polling changes nothing
    setUDbool("OneDayVideo", false);                      // the screen grants
    EXPECT_FALSE(demoClass::checkReward("OneDayVideo"));
    end_process();

    launch(1080, 2340, eng::SqliteStore::open(db));
    EXPECT_FALSE(demoClass::checkReward("OneDayVideo"));
}
