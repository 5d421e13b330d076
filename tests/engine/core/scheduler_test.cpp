/*
 * Steps the engine by hand and checks in which frame, and in which order within it, timers,
 * updates, actions and posted jobs run. The tests schedule callbacks that write to local
 * variables, advance with frame(), step_frames() or step_seconds(), then compare what was
 * recorded. The callbacks capture those locals by reference, so frames may only be stepped while
 * the locals are alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

using namespace eng;

namespace {

// Records which phase touched it, frame by frame.
class Probe : public Node {
public:
    std::vector<std::string>* log = nullptr;
    // Dereferences log, so log must be set before the first frame that steps this node.
    void update(float) override { log->push_back("update"); }
};

}  // namespace

using SchedulerTest = CoreFixture;

TEST_F(SchedulerTest, FrameContractOrderAndGates) {
    std::vector<std::string> log;
    auto p = std::make_shared<Probe>();
    p->log = &log;
    scene->add_child(p);
    p->schedule_update();
    // A count of 0 sets no limit: the timer fires in the first row and again in the "resumed" row.
    p->schedule([&](float) { log.push_back("timer"); }, 0, 0, 0, "every");
    p->run_action(act::repeat_forever(act::seq(act::delay(0), act::call([&] { log.push_back("action"); }))));
    engine.main_queue().post([&] { log.push_back("posted"); });

    struct Row {
        const char* what;
        std::function<void()> setup;
        std::vector<std::string> expected;
    };
    // The rows share one engine and build on each other in this order: the loop stopped in the
    // second row stays stopped until the third starts it and pauses the engine instead.
    const std::vector<Row> rows = {
        {"normal frame: queue, timers, updates, actions", [] {}, {"posted", "timer", "update", "action"}},
        {"loop stopped: only posted jobs",
         [&] {
             engine.stop_loop();
             engine.main_queue().post([&] { log.push_back("posted"); });
         },
         {"posted"}},
        {"engine paused: nothing steps", [&] { engine.start_loop(); engine.pause(); }, {}},
        {"resumed", [&] { engine.resume(); }, {"timer", "update", "action"}},
        {"node paused: its work waits", [&] { p->pause(); }, {}},
    };
    // The first frame after scheduling: everything was started between frames, so it runs.
    for (const auto& row : rows) {
        row.setup();
        log.clear();
        engine.frame();
        EXPECT_EQ(log, row.expected) << row.what;
    }
}

TEST_F(SchedulerTest, OnceTimerZeroDelayFiresNextFrameWithNominalDelay) {
    auto n = add_node();
    std::vector<float> handed;
    n->schedule_once([&](float t) { handed.push_back(t); }, 0.0f, "now");
    n->schedule_once([&](float t) { handed.push_back(t); }, 0.5f, "entry");
    EXPECT_TRUE(handed.empty());
    engine.frame();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], 0.0f);
    engine.step_seconds(0.5);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], 0.5f) << "the callback receives the nominal delay";
    EXPECT_FALSE(n->is_scheduled("entry"));
}

TEST_F(SchedulerTest, RepeatingTimerFiresExactTickCount) {
    auto n = add_node();
    std::vector<std::uint64_t> at;
    const auto start = engine.frame_index();
    // At 60 frames a second 0.1 s is 6 frames, so the four ticks land on 6, 12, 18 and 24, and the
    // rest of the 2 s shows that no fifth one follows.
    n->schedule([&](float) { at.push_back(engine.frame_index() - start); }, 0.1f, 4, 0.1f, "roulette");
    engine.step_seconds(2);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{6, 12, 18, 24})) << "every 0.1 s, the first 0.1 s later";
}

TEST_F(SchedulerTest, SameKeyReplacesCountedFromNowAndCancelByKey) {
    auto n = add_node();
    int fired = 0;
    n->schedule_once([&](float) { ++fired; }, 1.0f, "unlock");
    engine.step_seconds(0.5);
    // Replaced at 0.5 s, so the new timer is due at 1.5 s: nothing at 1.4 s, 10 at 1.6 s. The old
    // one, due at 1.0 s, would have left a 1.
    n->schedule_once([&](float) { fired += 10; }, 1.0f, "unlock");
    engine.step_seconds(0.9);
    EXPECT_EQ(fired, 0);
    engine.step_seconds(0.2);
    EXPECT_EQ(fired, 10);
    n->schedule_once([&](float) { fired += 100; }, 0.1f, "x");
    n->unschedule("x");
    engine.step_seconds(0.5);
    EXPECT_EQ(fired, 10);
}

TEST_F(SchedulerTest, PausedTimerKeepsItsRemainingTime) {
    auto n = add_node();
    bool fired = false;
    n->schedule_once([&](float) { fired = true; }, 1.0f, "t");
    engine.step_seconds(0.6);
    // 0.6 s of the 1.0 s are used up. After resuming, 0.3 s reaches 0.9 s and the next 0.15 s
    // passes the end.
    n->pause();
    engine.step_seconds(5);
    EXPECT_FALSE(fired);
    n->resume();
    engine.step_seconds(0.3);
    EXPECT_FALSE(fired);
    engine.step_seconds(0.15);
    EXPECT_TRUE(fired);
}

TEST_F(SchedulerTest, TimerTickComesBeforeAnActionEndingInTheSameFrame) {
    auto n = add_node();
    std::vector<std::string> order;
    // Started before the timer, yet it comes after the third tick at 0.3 s: the phase decides the
    // order, not who started first.
    n->run_action(act::seq(act::delay(0.3), act::call([&] { order.push_back("chain end"); })));
    n->schedule([&](float) { order.push_back("tick"); }, 0.1f, 3, 0.1f, "roulette");
    engine.step_seconds(0.4);
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "tick", "chain end"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleThemselves) {
    auto n = add_node();
    int count = 0;
    std::function<void(float)> again = [&](float) {
        // "self" adds one and "again" two: its second call sees 3 and does not reschedule.
        if (++count < 3) n->schedule_once(again, 0.0f, "again");
    };
    n->schedule_once(again, 0.0f, "again");
    n->schedule([&](float) { n->unschedule("self"); ++count; }, 0.0f, 0, 0.0f, "self");
    engine.step_frames(10);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(n->is_scheduled("self"));
}
