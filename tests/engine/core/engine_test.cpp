#include <gtest/gtest.h>

#include <thread>

#include "core_fixture.h"

using namespace eng;

using EngineTest = CoreFixture;

TEST_F(EngineTest, ReplacementWithoutFadeHappensAtTheNextFrame) {
    auto next = Scene::create();
    std::weak_ptr<Scene> old = scene;
    engine.replace_scene(next);
    EXPECT_EQ(engine.running_scene(), scene.get()) << "carried out after the call returns";
    scene.reset();
    engine.frame();
    EXPECT_EQ(engine.running_scene(), next.get());
    EXPECT_TRUE(next->running());
    EXPECT_TRUE(old.expired());
}

TEST_F(EngineTest, FadeEntersTheNewSceneAtOnceAndBlocksInputUntilDone) {
    auto next = Scene::create();
    int taps = 0;
    auto target = Node::create();
    next->add_child(target);
    target->add_touch_listener(TouchListener{true, [&](const Touch&) { return ++taps > 0; }, {}, {}, {}});
    bool started = false;
    target->run_action(act::call([&] { started = true; }));
    std::weak_ptr<Scene> old = scene;
    scene.reset();
    engine.replace_scene(next, 0.2);
    engine.frame();
    EXPECT_TRUE(started) << "the incoming scene runs when the fade starts";
    ASSERT_NE(engine.transition(), nullptr);
    EXPECT_FALSE(old.expired()) << "the outgoing scene lives until the fade ends";
    engine.tap({1, 1});
    EXPECT_EQ(taps, 0);
    engine.step_seconds(0.2);
    EXPECT_EQ(engine.transition(), nullptr);
    EXPECT_TRUE(old.expired());
    engine.tap({1, 1});
    EXPECT_EQ(taps, 1);
}

TEST_F(EngineTest, PostedJobsRunOnTheEngineThreadAtTheNextFrame) {
    const auto engine_thread = std::this_thread::get_id();
    std::thread::id ran_on;
    std::thread host([&] { engine.main_queue().post([&] { ran_on = std::this_thread::get_id(); }); });
    host.join();
    EXPECT_EQ(ran_on, std::thread::id());
    engine.frame();
    EXPECT_EQ(ran_on, engine_thread);
}

TEST_F(EngineTest, EnginePauseHoldsEveryDelayButNotInput) {
    auto n = add_node();
    bool done = false, tapped = false;
    n->run_action(act::seq(act::delay(0.1), act::call([&] { done = true; })));
    n->add_touch_listener(TouchListener{true, [&](const Touch&) { return tapped = true; }, {}, {}, {}});
    engine.pause();
    engine.step_seconds(1);
    EXPECT_FALSE(done);
    engine.tap({0, 0});
    EXPECT_TRUE(tapped);
    engine.resume();
    engine.step_seconds(0.1);
    EXPECT_TRUE(done);
}
