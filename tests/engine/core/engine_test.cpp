/*
 * Steps the engine by hand to show when a scene change takes effect and what is held back
 * meanwhile. replace_scene only records a request, and a later frame carries it out. With a fade
 * time the new scene runs from that frame, while the transition keeps the old scene alive and
 * input off until the time has passed. Tests drop their own shared_ptr and watch a weak_ptr, so
 * expiry shows the engine has let go.
 */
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
    // With the fixture's reference gone the engine is the scene's owner, so the weak_ptr expires
    // only if the swap really releases it.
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
    // The node is not in a running scene yet, so the action waits; the flag can turn true only
    // once the new scene has been entered and stepped.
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
    // A default-constructed id stands for no thread. The join has finished the post by now, so
    // this shows that posting alone does not run the job.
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
    // One second is ten times the delay, so a flag still false means paused time is not fed to
    // actions.
    engine.step_seconds(1);
    EXPECT_FALSE(done);
    engine.tap({0, 0});
    EXPECT_TRUE(tapped);
    engine.resume();
    engine.step_seconds(0.1);
    EXPECT_TRUE(done);
}

TEST_F(EngineTest, ReplacingDuringAFadeReleasesEveryOutgoingScene) {
    auto a = Scene::create(), b = Scene::create(), c = Scene::create();
    std::weak_ptr<Scene> first = scene, wa = a, wb = b;
    scene.reset();
    engine.replace_scene(a, 0.2);
    // The first frame starts the fade to a, and four frames leave it unfinished, so the next
    // requests interrupt it.
    engine.step_frames(4);
    engine.replace_scene(b, 0.2);
    engine.replace_scene(c, 0.2);  // the last request before the frame wins
    a.reset();
    b.reset();
    engine.frame();
    EXPECT_EQ(engine.running_scene(), c.get());
    EXPECT_TRUE(first.expired()) << "the interrupted fade hands its outgoing scene over";
    EXPECT_TRUE(wb.expired()) << "a request that lost never ran";
    engine.step_seconds(0.2);
    EXPECT_EQ(engine.transition(), nullptr);
    // Scene a became the outgoing scene of the fade to c, so it has to last until that second fade
    // ends.
    EXPECT_TRUE(wa.expired());
}

TEST_F(EngineTest, KeysAreOffDuringTheFadeAndEnginePauseHoldsIt) {
    auto next = Scene::create();
    int keys = 0;
    auto n = Node::create();
    next->add_child(n);
    n->add_key_listener(KeyListener{[&](int) { ++keys; }, nullptr});
    engine.replace_scene(next, 0.2);
    engine.frame();
    engine.back_key();
    EXPECT_EQ(keys, 0);
    engine.pause();
    // Five times the fade's length passes here, yet the transition must survive because the pause
    // holds its clock too.
    engine.step_seconds(1);
    EXPECT_NE(engine.transition(), nullptr);
    engine.resume();
    engine.step_seconds(0.2);
    EXPECT_EQ(engine.transition(), nullptr);
    engine.back_key();
    EXPECT_EQ(keys, 1);
}

TEST_F(EngineTest, AStoppedLoopHoldsAPendingReplacement) {
    auto next = Scene::create();
    engine.replace_scene(next);
    engine.stop_loop();
    engine.step_frames(3);
    EXPECT_EQ(engine.running_scene(), scene.get());
    engine.start_loop();
    engine.frame();
    EXPECT_EQ(engine.running_scene(), next.get());
}

TEST_F(EngineTest, ASceneThatMovesOnAsItEntersKeepsItsOwnFade) {
    struct Redirect : Scene {
        std::shared_ptr<Scene> next;
        void on_enter() override {
            Scene::on_enter();
            // This request arrives while the engine is still carrying out the one that entered
            // this scene. It has to wait for the next frame and must not overwrite the fade being
            // set up.
            Engine::current()->replace_scene(next);
        }
    };
    auto redirect = std::make_shared<Redirect>();
    // make_shared bypasses Scene::create, so init has to be called by hand before the scene is
    // used.
    ASSERT_TRUE(redirect->init());
    redirect->next = Scene::create();
    engine.replace_scene(redirect, 0.2);
    engine.frame();
    ASSERT_NE(engine.transition(), nullptr) << "the fade into the redirecting scene runs";
    engine.frame();
    EXPECT_EQ(engine.running_scene(), redirect->next.get());
    EXPECT_EQ(engine.transition(), nullptr) << "the redirect itself has no fade";
}
