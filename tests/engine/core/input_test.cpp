/*
 * Sends taps, fingers and keys through the engine and compares what listeners heard, in order,
 * with an expected log. The listeners do no hit testing, so order, claiming, swallowing and
 * pausing decide who hears a touch. A touch is offered front to back when it begins, and its later
 * phases go only to listeners that returned true from on_began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/input.h"

using namespace eng;

namespace {

// Its listeners append "name:phase" to one shared log, which makes the order across nodes
// comparable. They capture this by pointer, so the recorder must outlive any dispatch that reaches
// them.
struct Recorder {
    std::vector<std::string> log;
    TouchListener listener(const std::string& name, bool swallow, bool claim = true) {
        TouchListener l;
        l.swallow = swallow;
        // name is copied because the parameter is a reference that may be gone when the touch
        // arrives. The returned claim decides whether the later phases are heard.
        l.on_began = [this, name, claim](const Touch&) {
            log.push_back(name + ":began");
            return claim;
        };
        l.on_moved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l.on_ended = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l.on_cancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        return l;
    }
};

}  // namespace

using InputTest = CoreFixture;

TEST_F(InputTest, DeeperAndLaterFirstHigherGlobalZBeforeAllSwallowStops) {
    Recorder r;
    auto room = add_node(nullptr, 0);
    auto panel = add_node(nullptr, 100);
    auto button = add_node(panel.get(), 1);
    auto dialog = add_node(room.get(), 100);
    // Without this the dialog would sort inside room's subtree, and room at z 0 comes after panel
    // at z 100. Its local z of 100 counts only among room's children.
    dialog->set_global_z(1);
    room->add_touch_listener(r.listener("room", false));
    panel->add_touch_listener(r.listener("panel", false));
    button->add_touch_listener(r.listener("button", false, false));
    dialog->add_touch_listener(r.listener("dialog", false));
    engine.tap({10, 10});
    EXPECT_EQ(r.log, (std::vector<std::string>{"dialog:began", "button:began", "panel:began", "room:began",
                                               "dialog:ended", "panel:ended", "room:ended"}))
        << "a listener that does not claim hears no end";

    r.log.clear();
    // At z 200 this node comes before panel's 100. Because it claims and swallows, button, panel
    // and room drop out of the log.
    auto top = add_node(nullptr, 200);
    top->add_touch_listener(r.listener("top", true));
    engine.tap({10, 10});
    EXPECT_EQ(r.log, (std::vector<std::string>{"dialog:began", "top:began", "dialog:ended", "top:ended"}))
        << "global z 1 outranks z-order; a claiming swallower stops the touch";
}

TEST_F(InputTest, RemovalDuringDispatchStillServesTheRestAndNewListenersWait) {
    Recorder r;
    auto a = add_node(nullptr, 2);
    auto b = add_node(nullptr, 1);
    TouchListener closing = r.listener("popup", false);
    closing.on_ended = [&](const Touch&) {
        r.log.push_back("popup:ended");
        // The node leaves while its own callback runs and room's end is still to be delivered;
        // room must not be skipped.
        a->remove_from_parent();
        auto fresh = add_node(nullptr, 5);
        // At z 5 and swallowing, this listener would come first if it joined the running dispatch.
        // On the next tap it does, and that is why room is missing from the second log.
        fresh->add_touch_listener(r.listener("fresh", true));
    };
    a->add_touch_listener(closing);
    b->add_touch_listener(r.listener("room", false));
    engine.tap({0, 0});
    EXPECT_EQ(r.log, (std::vector<std::string>{"popup:began", "room:began", "popup:ended", "room:ended"}));
    r.log.clear();
    engine.frame();
    engine.tap({0, 0});
    EXPECT_EQ(r.log, (std::vector<std::string>{"fresh:began", "fresh:ended"}));
}

TEST_F(InputTest, PausedNodesHearNothingAndPauseDoesNotReachChildren) {
    Recorder r;
    auto parent = add_node();
    auto child = add_node(parent.get());
    parent->add_touch_listener(r.listener("parent", false));
    child->add_touch_listener(r.listener("child", false));
    int keys = 0;
    // The first slot is the press callback and the second the release; back_key sends both, so
    // filling either one is enough.
    parent->add_key_listener(KeyListener{nullptr, [&](int) { ++keys; }});
    parent->pause();
    engine.tap({0, 0});
    engine.back_key();
    EXPECT_EQ(r.log, (std::vector<std::string>{"child:began", "child:ended"}));
    EXPECT_EQ(keys, 0);
    // A child added under an already paused parent does not take over the pause either.
    auto later = add_node(parent.get());
    EXPECT_FALSE(later->paused());
}

TEST_F(InputTest, BackKeyReachesEveryKeyListenerAndIsNeverSwallowed) {
    std::vector<int> heard;
    for (int i = 0; i < 3; ++i) {
        auto n = add_node(nullptr, i);
        n->add_key_listener(KeyListener{nullptr, [&heard, i](int code) {
                                            if (code == kKeyBack) heard.push_back(i);
                                        }});
    }
    engine.back_key();
    // Keys follow the touch order, highest z first, so the node added last is heard first.
    EXPECT_EQ(heard, (std::vector<int>{2, 1, 0}));
}

TEST_F(InputTest, RemovedNodesListenersStop) {
    Recorder r;
    auto n = add_node();
    n->add_touch_listener(r.listener("n", true));
    n->remove_from_parent();
    // No frame is stepped after the removal, so the listener must fall silent at once.
    engine.tap({0, 0});
    EXPECT_TRUE(r.log.empty());
}

TEST_F(InputTest, ViewPixelsToDesignPoints) {
    engine.set_frame_size({1080, 2340});
    // View y grows downwards and design y upwards: view row 0 becomes 1136 and row 2340 becomes 0.
    // The middle of the width, 540, lands on 320.
    const Vec2 p = engine.view_to_design({540, 0});
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 1136);
    const Vec2 q = engine.view_to_design({0, 2340});
    EXPECT_FLOAT_EQ(q.y, 0);
}

TEST_F(InputTest, EachFingerReachesItsClaimantWithItsStartAndPrevious) {
    std::vector<std::string> log;
    auto n = add_node();
    auto tag = [](const char* what, const Touch& t) {
        return std::string(what) + std::to_string(t.id) + " from " + std::to_string(static_cast<int>(t.start.x)) +
               " prev " + std::to_string(static_cast<int>(t.previous.x));
    };
    TouchListener l;
    l.on_began = [&](const Touch& t) {
        log.push_back(tag("began ", t));
        return true;
    };
    l.on_moved = [&](const Touch& t) { log.push_back(tag("moved ", t)); };
    l.on_ended = [&](const Touch& t) { log.push_back(tag("ended ", t)); };
    n->add_touch_listener(l);
    engine.touch_down(1, {1, 1});
    engine.touch_down(2, {5, 5});
    engine.touch_move(1, {3, 3});
    engine.touch_up(2, {6, 6});
    engine.touch_up(1, {4, 4});
    engine.touch_up(1, {4, 4});  // a stray end is ignored
    // Start stays where the finger went down, while previous is its last reported position. Finger
    // 1 goes 1, 3, 4, so its end reports previous 3; finger 2 never moved, so its end at 6 still
    // reports 5.
    EXPECT_EQ(log, (std::vector<std::string>{"began 1 from 1 prev 1", "began 2 from 5 prev 5", "moved 1 from 1 prev 1",
                                             "ended 2 from 5 prev 5", "ended 1 from 1 prev 3"}));
}
