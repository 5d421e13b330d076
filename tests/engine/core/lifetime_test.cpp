// Probes of node lifetime against the managers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/input.h"

using namespace eng;

using LifetimeTest = CoreFixture;

// stop_all_actions frees a call whose capture owns another node that has actions of its own.
TEST_F(LifetimeTest, StopAllFreesACaptureOwningANodeWithActions) {
    auto holder = add_node();
    auto orphan = Node::create();
    orphan->run_action(act::repeat_forever(act::rotate_by(1, 90)));
    orphan->run_action(act::delay(5));
    std::weak_ptr<Node> weak = orphan;
    holder->run_action(act::seq(act::delay(1), act::call([o = std::move(orphan)] { (void)o; })));
    holder->run_action(act::delay(3));
    holder->stop_all_actions();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(holder->running_action_count(), 0);
    engine.step_frames(3);
}

// A completed action whose capture owns a node with actions is freed after the stepping loop.
TEST_F(LifetimeTest, CompletedActionFreesACaptureOwningANodeWithActions) {
    auto holder = add_node();
    auto orphan = Node::create();
    orphan->run_action(act::delay(5));
    orphan->run_action(act::delay(6));
    std::weak_ptr<Node> weak = orphan;
    holder->run_action(act::call([o = std::move(orphan)] { (void)o; }));
    holder->run_action(act::delay(3));
    engine.step_frames(2);
    EXPECT_TRUE(weak.expired());
    engine.step_frames(3);
}

TEST_F(LifetimeTest, UnscheduleFreesACaptureOwningANodeWithTimers) {
    auto holder = add_node();
    auto orphan = Node::create();
    orphan->schedule_once([](float) {}, 1, "a");
    orphan->schedule_once([](float) {}, 2, "b");
    orphan->schedule_update();
    std::weak_ptr<Node> weak = orphan;
    holder->schedule_once([o = std::move(orphan)](float) { (void)o; }, 1, "own");
    holder->schedule_once([](float) {}, 1, "other");
    holder->unschedule("own");
    EXPECT_TRUE(weak.expired());
    engine.step_seconds(3);
}

TEST_F(LifetimeTest, OnceTimerFreesACaptureOwningANodeWithTimers) {
    auto holder = add_node();
    auto orphan = Node::create();
    orphan->schedule_once([](float) {}, 1, "a");
    orphan->schedule_once([](float) {}, 2, "b");
    std::weak_ptr<Node> weak = orphan;
    holder->schedule_once([o = std::move(orphan)](float) { (void)o; }, 0, "own");
    holder->schedule_once([](float) {}, 1, "other");
    engine.step_frames(2);
    EXPECT_TRUE(weak.expired());
    engine.step_seconds(3);
}

TEST_F(LifetimeTest, RemovingAListenerFreesACaptureOwningANodeWithListeners) {
    auto holder = add_node();
    auto orphan = Node::create();
    orphan->add_touch_listener(TouchListener{});
    orphan->add_key_listener(KeyListener{});
    std::weak_ptr<Node> weak = orphan;
    TouchListener l;
    l.on_began = [o = std::move(orphan)](const Touch&) { return o != nullptr; };
    const ListenerId id = holder->add_touch_listener(std::move(l));
    holder->add_touch_listener(TouchListener{});
    holder->remove_listener(id);
    EXPECT_TRUE(weak.expired());
    engine.tap({1, 1});
}

TEST_F(LifetimeTest, NodeRemovesItselfFromItsTimerUpdateAndListener) {
    struct SelfRemover : Node {
        void update(float) override { remove_from_parent(); }
    };
    auto u = std::make_shared<SelfRemover>();
    scene->add_child(u);
    u->schedule_update();
    std::weak_ptr<Node> wu = u;
    u.reset();

    auto t = add_node();
    int ticks = 0;
    t->schedule([&, raw = t.get()](float) { ++ticks; raw->remove_from_parent(); }, 0.1f, 0, 0.0f, "tick");
    t->run_action(act::delay(2));
    std::weak_ptr<Node> wt = t;
    t.reset();

    auto l = add_node(nullptr, 5);
    int ended = 0;
    TouchListener tl;
    tl.on_began = [raw = l.get()](const Touch&) {
        raw->remove_from_parent();
        return true;
    };
    tl.on_ended = [&](const Touch&) { ++ended; };
    l->add_touch_listener(std::move(tl));
    l->add_key_listener(KeyListener{[raw = l.get()](int) { raw->remove_from_parent(); }, nullptr});
    std::weak_ptr<Node> wl = l;
    l.reset();

    engine.tap({1, 1});
    engine.back_key();
    EXPECT_EQ(ended, 0) << "a removed node hears no end";
    engine.step_seconds(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(wu.expired());
    EXPECT_TRUE(wt.expired());
    EXPECT_TRUE(wl.expired());
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(LifetimeTest, KeyListenerRemovesOthersAndAddsNew) {
    std::vector<std::string> heard;
    auto a = add_node(nullptr, 3), b = add_node(nullptr, 2), c = add_node(nullptr, 1);
    a->add_key_listener(KeyListener{[&](int) {
                                        heard.push_back("a");
                                        b->remove_from_parent();
                                        auto d = add_node(nullptr, 9);
                                        d->add_key_listener(KeyListener{[&](int) { heard.push_back("d"); }, nullptr});
                                        c->remove_all_listeners();
                                    },
                                    nullptr});
    b->add_key_listener(KeyListener{[&](int) { heard.push_back("b"); }, nullptr});
    c->add_key_listener(KeyListener{[&](int) { heard.push_back("c"); }, nullptr});
    engine.key_down(kKeyBack);
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(LifetimeTest, NodesOutliveTheEngine) {
    std::shared_ptr<Node> kept;
    std::shared_ptr<Scene> kept_scene;
    {
        Engine e;
        auto s = Scene::create();
        e.run_with_scene(s);
        kept = Node::create();
        s->add_child(kept);
        kept->run_action(act::repeat_forever(act::rotate_by(1, 10)));
        kept->schedule_once([](float) {}, 1, "k");
        kept->schedule_update();
        kept->add_touch_listener(TouchListener{});
        auto child = Node::create();
        kept->add_child(child);
        child->run_action(act::call([c = kept] { (void)c; }));  // a cycle through the manager
        e.step_frames(2);
        kept_scene = s;
    }
    kept_scene.reset();
    kept->stop_all_actions();
    kept->unschedule_all();
    kept->remove_all_children();
    {
        Engine e2;
        kept.reset();
        e2.step_frames(1);
    }
}

TEST_F(LifetimeTest, ReAddedNodeKeepsActionsOnlyWithoutCleanup) {
    auto p1 = add_node(), p2 = add_node();
    auto n = add_node(p1.get());
    n->run_action(act::move_by(0.1, {10, 0}));
    n->remove_from_parent(false);
    p2->add_child(n);
    engine.step_seconds(0.2);
    EXPECT_EQ(n->position().x, 10);
    n->run_action(act::move_by(0.1, {10, 0}));
    n->remove_from_parent();
    p1->add_child(n);
    engine.step_seconds(0.2);
    EXPECT_EQ(n->position().x, 10);
    EXPECT_EQ(n->running_action_count(), 0);
    EXPECT_TRUE(n->running());
}

TEST_F(LifetimeTest, RemovedThenReAddedActionWaitsWhileOut) {
    auto n = add_node();
    n->run_action(act::move_by(0.1, {10, 0}));
    engine.step_frames(3);
    const float mid = n->position().x;
    n->remove_from_parent(false);
    engine.step_seconds(1);
    EXPECT_EQ(n->position().x, mid);
    scene->add_child(n);
    engine.step_seconds(0.1);
    EXPECT_EQ(n->position().x, 10);
}

// A child whose on_enter moves itself (or removes a sibling) must not keep others out.
TEST_F(LifetimeTest, OnEnterThatReordersSiblingsEntersThemAll) {
    struct Mover : Node {
        void on_enter() override {
            Node::on_enter();
            set_local_z(10);
        }
    };
    auto holder = Node::create();
    holder->add_child(std::make_shared<Mover>());
    auto b = Node::create(), c = Node::create();
    holder->add_child(b);
    holder->add_child(c);
    scene->add_child(holder);
    EXPECT_TRUE(b->running());
    EXPECT_TRUE(c->running());
}

TEST_F(LifetimeTest, OnExitThatRemovesASiblingLeavesNoneRunning) {
    struct Closer : Node {
        void on_exit() override {
            Node::on_exit();
            if (parent()) parent()->remove_child(parent()->children().back().get());
        }
    };
    auto holder = add_node();
    holder->add_child(std::make_shared<Closer>());
    auto b = Node::create(), c = Node::create();
    holder->add_child(b);
    holder->add_child(c);
    holder->remove_from_parent();
    EXPECT_FALSE(b->running());
    EXPECT_FALSE(c->running());
}

TEST_F(LifetimeTest, StopAllFromAnotherNodesTimer) {
    auto a = add_node(), b = add_node();
    bool ran = false;
    b->run_action(act::seq(act::delay(0.5), act::call([&] { ran = true; })));
    b->run_action(act::repeat(act::delay(12), 4294967295u));
    a->schedule_once([&](float) { b->stop_all_actions(); b->remove_from_parent(); }, 0.1f, "stop");
    engine.step_seconds(1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(b->running_action_count(), 0);
}

TEST_F(LifetimeTest, SetLocalZInsideADispatch) {
    std::vector<int> heard;
    auto a = add_node(nullptr, 1), b = add_node(nullptr, 2);
    a->add_key_listener(KeyListener{[&](int) { heard.push_back(1); }, nullptr});
    b->add_key_listener(KeyListener{[&](int) {
                                        heard.push_back(2);
                                        b->set_local_z(0);
                                        a->set_local_z(5);
                                    },
                                    nullptr});
    engine.back_key();
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
}

TEST_F(LifetimeTest, ProbeEasedSequenceWithZeroLengthStep) {
    auto n = add_node();
    n->run_action(act::ease_back_in(act::seq(act::move_to(0, {5, 5}), act::move_by(1, {10, 0}))));
    engine.step_frames(3);
    EXPECT_FALSE(std::isnan(n->position().x)) << n->position().x;
    EXPECT_FALSE(std::isinf(n->position().x)) << n->position().x;
    engine.step_seconds(1);
    EXPECT_EQ(n->position(), (Vec2{15, 5}));
}
