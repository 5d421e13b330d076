// Action and timer handles: a handle that outlives its work (completed, stopped, fired,
// replaced, its node gone) matches nothing, so stopping it never touches later work.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_fixture.h"

using namespace eng;

using HandleTest = CoreFixture;

// Each row leaves `old` stale on `n` in its own way; then a fresh action starts on the same node
// (its memory may well be the old one's) and stopping `old` must leave it running.
TEST_F(HandleTest, StoppingAStaleActionHandleIsANoOp) {
    struct Row {
        const char* how;
        // Gets the engine as well as the node because some rows need time to pass. The handle it
        // returns must already match nothing.
        std::function<ActionHandle(Node& n, Engine& e)> make_stale;
    };
    const std::vector<Row> rows = {
        {"completed",
         [](Node& n, Engine& e) {
             const ActionHandle h = n.run_action(act::delay(0.1));
             // 0.2 seconds is past the 0.1 delay, so the action has completed before its handle is
             // returned.
             e.step_seconds(0.2);
             return h;
         }},
        {"stopped by handle",
         [](Node& n, Engine&) {
             const ActionHandle h = n.run_action(act::delay(5));
             n.stop_action(h);
             return h;
         }},
        {"stopped with all",
         [](Node& n, Engine&) {
             const ActionHandle h = n.run_action(act::delay(5));
             n.stop_all_actions();
             return h;
         }},
        {"stopped by tag",
         [](Node& n, Engine&) {
             auto a = act::delay(5);
             // The tag is set before the move, since the pointer is given up to run_action on the
             // next line.
             a->set_tag(7);
             const ActionHandle h = n.run_action(std::move(a));
             n.stop_actions_by_tag(7);
             return h;
         }},
        {"ended itself from inside its sequence",
         [](Node& n, Engine& e) {
             // At 0.05 seconds the call stops the sequence that is being stepped at that moment.
             // The trailing five-second delay keeps the sequence from finishing by itself, so the
             // handle can only be stale because of the stop.
             const ActionHandle h = n.run_action(act::seq(act::delay(0.05), act::call([&n] { n.stop_all_actions(); }), act::delay(5)));
             e.step_seconds(0.1);
             return h;
         }},
        {"never started (no action)", [](Node& n, Engine&) { return n.run_action(nullptr); }},
        {"empty", [](Node&, Engine&) { return ActionHandle{}; }},
    };
    for (const auto& row : rows) {
        // A new node for each row, so the count of 1 below can mean only the fresh action.
        auto n = add_node();
        const ActionHandle old = row.make_stale(*n, engine);
        EXPECT_FALSE(n->action_running(old)) << row.how;
        EXPECT_EQ(n->find_action(old), nullptr) << row.how;
        // Five seconds outlast the one second stepped below, so the node stays busy unless a stale
        // stop hits this action.
        const ActionHandle fresh = n->run_action(act::delay(5));
        n->stop_action(old);
        // Stopping twice shows that a stale handle stays harmless however often it is used.
        n->stop_action(old);
        EXPECT_TRUE(n->action_running(fresh)) << row.how;
        EXPECT_EQ(n->running_action_count(), 1) << row.how;
        engine.step_seconds(1);
        EXPECT_TRUE(n->busy()) << row.how << ": the fresh action still runs";
        n->remove_from_parent();
    }
}

TEST_F(HandleTest, AnActionHandleStopsOnlyItsOwnActionOnItsOwnNode) {
    auto a = add_node();
    auto b = add_node();
    int ends = 0;
    // The two sequences add 1 and 10, so the sum names the ones that finished: 1 for the first, 10
    // for the second, 11 for both. Only the second should reach its end, giving 10.
    const ActionHandle first = a->run_action(act::seq(act::delay(0.5), act::call([&] { ends += 1; })));
    const ActionHandle second = a->run_action(act::seq(act::delay(0.5), act::call([&] { ends += 10; })));
    b->stop_action(first);  // another node's handle
    EXPECT_TRUE(a->action_running(first));
    EXPECT_FALSE(b->action_running(first));
    EXPECT_NE(first, second);
    a->stop_action(first);
    engine.step_seconds(1);
    EXPECT_EQ(ends, 10);
    EXPECT_FALSE(a->action_running(second)) << "a completed action's handle goes stale";
}

TEST_F(HandleTest, AStoppedNodesHandleDoesNotReachANodeInItsPlace) {
    auto n = add_node();
    const ActionHandle old = n->run_action(act::delay(5));
    const TimerHandle old_timer = n->schedule_once([](float) {}, 5, "t");
    n->remove_from_parent();
    n.reset();
    engine.frame();  // the node is freed; a new one may take its memory
    // If m lands at the freed node's address, a handle matched by address alone would wrongly fit
    // it.
    auto m = add_node();
    m->run_action(act::delay(5));
    int fired = 0;
    // Same key as the old timer, so unscheduling by the old handle must not fall back to comparing
    // keys.
    m->schedule_once([&](float) { ++fired; }, 0.5f, "t");
    m->stop_action(old);
    m->unschedule(old_timer);
    EXPECT_TRUE(m->busy());
    engine.step_seconds(1);
    EXPECT_EQ(fired, 1);
}

// Each row leaves `old` stale; a fresh timer under the same key must survive unschedule(old).
TEST_F(HandleTest, UnschedulingAStaleTimerHandleLeavesALaterTimerUnderTheSameKey) {
    struct Row {
        const char* how;
        std::function<TimerHandle(Node& n, Engine& e)> make_stale;
    };
    const std::vector<Row> rows = {
        {"fired", [](Node& n, Engine& e) {
             const TimerHandle h = n.schedule_once([](float) {}, 0.1f, "step");
             e.step_seconds(0.2);
             return h;
         }},
        {"last tick of a repeating timer", [](Node& n, Engine& e) {
             // With a count of 3 and both times at 0.1, ticks fall near 0.1, 0.2 and 0.3. At 0.25
             // one is still due, and at 0.35 the timer has ended and its handle is stale.
             const TimerHandle h = n.schedule([](float) {}, 0.1f, 3, 0.1f, "step");
             e.step_seconds(0.25);
             EXPECT_TRUE(n.is_scheduled(h)) << "pending until its last tick";
             e.step_seconds(0.1);
             return h;
         }},
        {"unscheduled by key", [](Node& n, Engine&) {
             const TimerHandle h = n.schedule_once([](float) {}, 1, "step");
             n.unschedule("step");
             return h;
         }},
        {"unscheduled with all", [](Node& n, Engine&) {
             const TimerHandle h = n.schedule_once([](float) {}, 1, "step");
             n.unschedule_all();
             return h;
         }},
        {"empty", [](Node&, Engine&) { return TimerHandle{}; }},
    };
    for (const auto& row : rows) {
        auto n = add_node();
        const TimerHandle old = row.make_stale(*n, engine);
        EXPECT_FALSE(n->is_scheduled(old)) << row.how;
        int fired = 0;
        // Reuses the key of the rows above, so the key alone cannot tell this timer from the old
        // one; the handle has to.
        const TimerHandle fresh = n->schedule_once([&](float) { ++fired; }, 0.5f, "step");
        n->unschedule(old);
        EXPECT_TRUE(n->is_scheduled(fresh)) << row.how;
        engine.step_seconds(1);
        // One second covers the 0.5 delay: 0 would mean the stale handle cancelled the fresh
        // timer.
        EXPECT_EQ(fired, 1) << row.how;
        n->remove_from_parent();
    }
}

TEST_F(HandleTest, AReplacedTimersHandleIsStaleWhileItsReplacementWaits) {
    auto n = add_node();
    int fired = 0;
    const TimerHandle first = n->schedule_once([&](float) { fired += 1; }, 1, "unlock");
    // Scheduling again under the same key replaces the waiting timer, so the first callback never
    // adds its 1.
    const TimerHandle second = n->schedule_once([&](float) { fired += 10; }, 1, "unlock");
    EXPECT_FALSE(n->is_scheduled(first));
    // The replacement is still waiting under the same key here, which is when a match by key would
    // do damage.
    n->unschedule(first);
    engine.step_seconds(1.1);
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(n->is_scheduled(second));

    const TimerHandle other = n->schedule_once([&](float) { fired += 100; }, 0.5f, "other");
    n->schedule_once([&](float) { fired += 1000; }, 0.5f, "kept");
    n->unschedule(other);
    engine.step_seconds(1);
    // 1010 is 10 from the replacement plus 1000 from "kept". The missing 1 belongs to the replaced
    // timer and the missing 100 to the one unscheduled by handle.
    EXPECT_EQ(fired, 1010) << "unschedule by handle stops that timer only";
}
