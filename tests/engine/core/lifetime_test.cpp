// Node lifetime against the action manager, the scheduler and the input dispatcher: nodes that
// remove themselves, are freed by a callback, move between parents or outlive their engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/input.h"

using namespace eng;

using LifetimeTest = CoreFixture;

// A callback's captures may hold the last reference to a node that has actions, timers and
// listeners of its own. Freeing that callback (stopped, completed, unscheduled, fired or
// removed) frees the node, whose clean-up goes back into the same manager.
TEST_F(LifetimeTest, FreeingACallbackThatOwnsABusyNode) {
    struct Row {
        const char* how;
        std::function<void(Node& holder, std::shared_ptr<Node> owned)> run;
    };
    const std::vector<Row> rows = {
        {"action stopped",
         [](Node& h, std::shared_ptr<Node> o) {
             h.run_action(act::seq(act::delay(1), act::call([o] {})));
             h.run_action(act::delay(3));
             h.stop_all_actions();
         }},
        {"action completed",
         [](Node& h, std::shared_ptr<Node> o) {
             h.run_action(act::call([o] {}));
             h.run_action(act::delay(3));
         }},
        {"timer unscheduled",
         [](Node& h, std::shared_ptr<Node> o) {
             h.schedule_once([o](float) {}, 1, "owner");
             h.schedule_once([](float) {}, 1, "other");
             h.unschedule("owner");
         }},
        {"timer fired",
         [](Node& h, std::shared_ptr<Node> o) {
             h.schedule_once([o](float) {}, 0, "owner");
             h.schedule_once([](float) {}, 1, "other");
         }},
        {"listener removed",
         [](Node& h, std::shared_ptr<Node> o) {
             const ListenerId id = h.add_touch_listener(TouchListener{false, [o](const Touch&) { return false; }, {}, {}, {}});
             h.add_touch_listener(TouchListener{});
             h.remove_listener(id);
         }},
    };
    for (const auto& row : rows) {
        auto holder = add_node();
        auto owned = Node::create();  // never added: its work waits, and stays registered
        owned->run_action(act::repeat_forever(act::rotate_by(1, 90)));
        owned->run_action(act::delay(5));
        owned->schedule_once([](float) {}, 1, "a");
        owned->schedule_once([](float) {}, 2, "b");
        owned->schedule_update();
        owned->add_touch_listener(TouchListener{});
        owned->add_key_listener(KeyListener{});
        std::weak_ptr<Node> weak = owned;
        row.run(*holder, std::move(owned));
        engine.step_frames(2);
        EXPECT_TRUE(weak.expired()) << row.how;
        engine.tap({1, 1});
        engine.back_key();
        engine.step_seconds(3);
        holder->remove_from_parent();
    }
}

// Each removes its node from inside its own callback; the node is freed after the frame.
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

// Listeners removed during a key broadcast hear nothing more; one added hears the next key.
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
    engine.key_up(kKeyBack);
    heard.clear();
    engine.key_down(kKeyBack);
    EXPECT_EQ(heard, (std::vector<std::string>{"d", "a"}));
}

// The engine takes its nodes' work with it; nodes kept past it (even into a newer engine)
// can still be used and freed.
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

// Removed without clean-up, a node's actions wait while it is out and go on where it is
// re-added; removed with clean-up, they are gone.
TEST_F(LifetimeTest, ReAddedNodeKeepsItsActionsOnlyWithoutCleanup) {
    auto p1 = add_node(), p2 = add_node();
    auto n = add_node(p1.get());
    n->run_action(act::move_by(0.1, {10, 0}));
    engine.step_frames(3);
    const float mid = n->position().x;
    n->remove_from_parent(false);
    engine.step_seconds(1);
    EXPECT_EQ(n->position().x, mid);
    p2->add_child(n);
    engine.step_seconds(0.1);
    EXPECT_EQ(n->position().x, 10);

    n->run_action(act::move_by(0.1, {10, 0}));
    n->schedule_once([](float) {}, 0.1f, "t");
    n->remove_from_parent();
    p1->add_child(n);
    engine.step_seconds(0.2);
    EXPECT_EQ(n->position().x, 10);
    EXPECT_FALSE(n->busy());
    EXPECT_FALSE(n->is_scheduled("t"));
    EXPECT_TRUE(n->running());
}

// A child that re-orders itself while its parent enters or leaves must not make it skip a sibling.
TEST_F(LifetimeTest, EnterAndExitReachEveryChildWhenOneReordersItself) {
    struct Mover : Node {
        void on_enter() override {
            Node::on_enter();
            set_local_z(10);
        }
        void on_exit() override {
            Node::on_exit();
            set_local_z(30);
        }
    };
    auto holder = Node::create();
    auto b = Node::create(), c = Node::create(), d = Node::create();
    holder->add_child(b, 1);
    holder->add_child(std::make_shared<Mover>(), 2);
    holder->add_child(c, 3);
    holder->add_child(d, 20);
    scene->add_child(holder);  // the mover jumps past c
    EXPECT_TRUE(b->running() && c->running() && d->running());
    holder->remove_from_parent();  // the mover jumps past d
    EXPECT_FALSE(b->running() || c->running() || d->running());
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

// The order of a broadcast is fixed when the key arrives.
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
