/*
 * Pins down the timing and end values of actions run on nodes, by stepping the fixture's engine
 * through frames or seconds and reading the node back. The tests cover when an action first steps,
 * in which frame a sequence moves on, and what pausing, stopping or removing the node does to it.
 * End values are compared exactly, so an action has to land on its target and not merely near it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"

using namespace eng;

using ActionsTest = CoreFixture;

TEST_F(ActionsTest, BusyCountCoversAttachCompleteStopAndPause) {
    auto n = add_node();
    n->run_action(act::delay(0.05));
    EXPECT_EQ(n->running_action_count(), 1) << "counted from attachment, before the first step";
    n->pause();
    // Ten frames are about 0.17 s, well past the 0.05 s delay, so a pause that let time through
    // would finish the action here.
    engine.step_frames(10);
    EXPECT_EQ(n->running_action_count(), 1) << "a paused action keeps counting and keeps its progress";
    n->resume();
    // Two frames give 0.033 s, still short of 0.05 s; the third completes it only if the pause
    // neither added nor lost progress.
    engine.step_frames(2);
    EXPECT_EQ(n->running_action_count(), 1);
    engine.step_frames(1);  // 3 frames of 1/60 s reach 0.05 s
    EXPECT_EQ(n->running_action_count(), 0) << "dropped in the step where it completes";

    // A practically endless action and a pending sequence, so stopping has to clear both kinds at
    // once.
    n->run_action(act::repeat(act::delay(12), 4294967295u));
    n->run_action(act::seq(act::delay(1), act::call([] {})));
    EXPECT_TRUE(n->busy());
    n->stop_all_actions();
    EXPECT_EQ(n->running_action_count(), 0);
}

TEST_F(ActionsTest, FirstStepIsOnTheNextFrameAndCountsItsDt) {
    auto n = add_node();
    n->run_action(act::move_to(0.0, {10, 20}));
    EXPECT_EQ(n->position(), (Vec2{0, 0})) << "a 0 s move takes effect on the next frame";
    engine.frame();
    EXPECT_EQ(n->position(), (Vec2{10, 20}));

    // Started inside a frame (from a call action): waits for the frame after.
    bool called = false;
    // The outer call runs in the first frame and adds the inner one during that step. Running the
    // inner one in the same frame would let self-restarting actions loop without end.
    n->run_action(act::call([&] { n->run_action(act::call([&] { called = true; })); }));
    engine.frame();
    EXPECT_FALSE(called);
    engine.frame();
    EXPECT_TRUE(called);

    // A move of exactly one frame is complete after one frame.
    n->run_action(act::move_by(engine.frame_interval(), {5, 0}));
    engine.frame();
    // The move is relative: x goes from 10 to 15 and y stays at 20.
    EXPECT_EQ(n->position(), (Vec2{15, 20}));
    EXPECT_FALSE(n->busy());
}

// Back and elastic curves leave the 0 to 1 range on the way, and float sums drift, so exact
// equality holds only if the last step lands on the true end value. The start values are
// deliberately not round.
TEST_F(ActionsTest, EndValuesAreExactWhateverTheEasing) {
    struct Case {
        const char* name;
        std::function<IntervalPtr(IntervalPtr)> wrap;
    };
    const std::vector<Case> cases = {
        {"plain", [](IntervalPtr a) { return a; }},
        {"back_out", [](IntervalPtr a) { return act::ease_back_out(std::move(a)); }},
        {"back_in", [](IntervalPtr a) { return act::ease_back_in(std::move(a)); }},
        {"elastic_in", [](IntervalPtr a) { return act::ease_elastic_in(std::move(a), 0.3); }},
        {"quintic_out", [](IntervalPtr a) { return act::ease_quintic_out(std::move(a)); }},
    };
    for (const auto& c : cases) {
        auto n = add_node();
        n->set_rotation(33.3f);
        n->set_position(1.1f, 2.2f);
        // The scale lasts 0.2 s inside a 0.37 s group, so a part that ends early must also keep
        // its exact end. The 0.5 s step runs past both.
        n->run_action(c.wrap(act::together(act::rotate_by(0.37, 123.456f), act::move_to(0.37, {7.7f, -3.3f}),
                                           act::scale_to(0.2, 0.3f, 1.7f))));
        engine.step_seconds(0.5);
        EXPECT_EQ(n->rotation(), 33.3f + 123.456f) << c.name;
        EXPECT_EQ(n->position(), (Vec2{7.7f, -3.3f})) << c.name;
        EXPECT_EQ(n->scale_x(), 0.3f) << c.name;
        EXPECT_EQ(n->scale_y(), 1.7f) << c.name;
    }
}

TEST_F(ActionsTest, EasedSequenceReturnsToItsStartScale) {
    // The tap pulse: a whole sequence inside one back-out ease.
    auto n = add_node();
    n->set_scale(0.8f, 0.6f);
    // The ease spans the whole 0.4 s sequence, not each half. At 0.2 s it is still busy; at 0.45 s
    // it is over and the scale is back at 0.8 by 0.6.
    n->run_action(act::ease_back_out(act::seq(act::scale_to(0.2, 0.88f, 0.66f), act::scale_to(0.2, 0.8f, 0.6f))));
    engine.step_seconds(0.2);
    EXPECT_TRUE(n->busy());
    engine.step_seconds(0.25);
    EXPECT_FALSE(n->busy());
    EXPECT_EQ(n->scale_x(), 0.8f);
    EXPECT_EQ(n->scale_y(), 0.6f);
}

TEST_F(ActionsTest, SequenceRunsInstantsInTheStepWherePreviousEnds) {
    auto n = add_node();
    std::vector<std::uint64_t> frames;
    n->run_action(act::seq(act::delay(0.1), act::call([&] { frames.push_back(engine.frame_index()); }),
                           act::call([&] { frames.push_back(engine.frame_index()); }), act::delay(0.1),
                           act::call([&] { frames.push_back(engine.frame_index()); })));
    const auto start = engine.frame_index();
    engine.step_seconds(0.3);
    ASSERT_EQ(frames.size(), 3u);
    // At 1/60 s a frame, 0.1 s is 6 frames. Both calls share that frame as they take no time, and
    // the second delay counts from there, giving frame 12.
    EXPECT_EQ(frames[0], start + 6);
    EXPECT_EQ(frames[1], start + 6);
    EXPECT_EQ(frames[2], start + 12);
}

TEST_F(ActionsTest, SeveralActionsOnOneNodeCompleteInStartOrder) {
    auto n = add_node();
    std::vector<int> order;
    // The index is captured by value because the calls run after the loop has ended.
    for (int i = 0; i < 3; ++i) n->run_action(act::seq(act::delay(0.1), act::call([&order, i] { order.push_back(i); })));
    engine.step_seconds(0.2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(ActionsTest, HugeRepeatCountsMeanForeverWithoutOverflow) {
    auto n = add_node();
    // Converts to 4294967295, the largest 32-bit count. The total duration must be computed in
    // floating point, as 12 times that number does not fit in 32 bits.
    const auto forever = static_cast<std::uint32_t>(-1);
    const ActionHandle lock = n->run_action(act::repeat(act::delay(12), forever));
    ASSERT_NE(n->find_action(lock), nullptr);
    EXPECT_DOUBLE_EQ(n->find_action(lock)->duration(), 12.0 * 4294967295.0);
    // Passes eight full rounds of 12 s, so the repeat has restarted several times and is still
    // running.
    engine.step_seconds(100);
    EXPECT_TRUE(n->busy());
    int ticks = 0;
    n->run_action(act::repeat_forever(act::seq(act::delay(0.5), act::call([&] { ++ticks; }))));
    // Ticks fall at 0.5, 1.0, 1.5 and 2.0 s. The extra 0.01 s keeps rounding from pushing the
    // fourth past the end, and the fifth is not due until 2.5 s.
    engine.step_seconds(2.01);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ActionsTest, RemovingItselfEndsTheChainAndFreesTheNodeAfterTheFrame) {
    auto n = add_node();
    std::weak_ptr<Node> weak = n;
    bool after = false;
    n->run_action(act::seq(act::delay(0.1), act::remove_self(), act::call([&] { after = true; })));
    // Drops the test's own reference, so that the weak pointer expires once the engine and scene
    // let go of the node.
    n.reset();
    engine.step_seconds(0.2);
    EXPECT_FALSE(after) << "the rest of the chain does not run";
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(ActionsTest, StopAllFromInsideItsOwnSequence) {
    auto n = add_node();
    int after = 0;
    bool other = false;
    // The first call stops the very sequence that is running it, so the step must survive its
    // action being cancelled and must not go on to the second call.
    n->run_action(act::seq(act::call([&] { n->stop_all_actions(); }), act::call([&] { ++after; })));
    n->run_action(act::seq(act::delay(1), act::call([&] { other = true; })));
    engine.step_seconds(1.5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(other) << "stopping all actions also cancels delayed calls run as actions on the node";
    EXPECT_EQ(n->running_action_count(), 0);
}

TEST_F(ActionsTest, ActionsOnANodeOutsideTheSceneStartWhenItEnters) {
    auto n = Node::create();
    n->run_action(act::move_by(0.1, {10, 0}));
    EXPECT_TRUE(n->busy());
    // Ten times the move's length passes without effect, since the node is not in the scene. The
    // action still counts as running and loses no time.
    engine.step_seconds(1);
    EXPECT_EQ(n->position().x, 0);
    scene->add_child(n);
    engine.step_seconds(0.2);
    EXPECT_EQ(n->position().x, 10);
}

TEST_F(ActionsTest, FadesJumpsAndBeziersReachTheirEnds) {
    auto n = add_node();
    n->set_opacity(40);
    n->run_action(act::seq(act::fade_in(0.1), act::fade_to(0.1, 7)));
    // Runs beside the fades. The jump takes 0.2 s and the curve 0.1 s, so all is done by 0.35 s,
    // and the absolute end (5, 6) holds wherever the jump landed.
    n->run_action(act::seq(act::jump_by(0.2, {30, 0}, 50, 2), act::bezier_to(0.1, {0, 100}, {100, 100}, {5, 6})));
    engine.step_seconds(0.1);
    // Checked right at the boundary between the fades: the first has reached 255 and the second
    // has not yet lowered it.
    EXPECT_EQ(n->opacity(), 255);
    engine.step_seconds(0.25);
    EXPECT_EQ(n->opacity(), 7);
    EXPECT_EQ(n->position(), (Vec2{5, 6}));
}

TEST_F(ActionsTest, EaseBelowZeroLeavesAZeroLengthStepUnbegun) {
    // back-in hands the sequence times below 0 at first: its 0 s first move has not begun yet.
    auto n = add_node();
    n->run_action(act::ease_back_in(act::seq(act::move_to(0, {5, 5}), act::move_by(1, {10, 0}))));
    // Three frames are 0.05 of the 1 s ease, where the back-in curve is still below zero. Starting
    // the first move now would already show (5, 5).
    engine.step_frames(3);
    EXPECT_EQ(n->position(), (Vec2{0, 0}));
    engine.step_seconds(1);
    // The instant move sets (5, 5), then the relative one adds 10 to x.
    EXPECT_EQ(n->position(), (Vec2{15, 5}));
}

TEST_F(ActionsTest, AShorterPartOfASpawnStopsWritingOnceItEnds) {
    auto n = add_node();
    // The 1 s delay keeps the group alive after the fade and move end at 0.1 s. Values set from
    // outside at 0.2 s must then survive later steps of the same group.
    n->run_action(act::together(act::fade_to(0.1, 0), act::move_by(0.1, {10, 0}), act::delay(1)));
    engine.step_seconds(0.2);
    EXPECT_EQ(n->opacity(), 0);
    n->set_opacity(200);
    n->set_position(3, 4);
    engine.step_seconds(0.2);
    EXPECT_EQ(n->opacity(), 200);
    EXPECT_EQ(n->position(), (Vec2{3, 4}));
    EXPECT_TRUE(n->busy());
}
