/*
 * Checks the node tree: child order and lookup, refused additions, boxes and coordinate
 * conversion, and what does or does not pass from parent to child. Refused additions are logged
 * and leave the node unchanged, so those tests read the captured log as well as the tree. Removal
 * cancels a subtree's work at once, but the nodes themselves are released only after the frame.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/log.h"

using namespace eng;

using NodeTest = CoreFixture;

TEST_F(NodeTest, ChildrenKeepStackingOrderAndReZCountsAsNewest) {
    auto a = add_node(nullptr, 1), b = add_node(nullptr, 0), c = add_node(nullptr, 1), d = add_node(nullptr, -1);
    // A reference to the live list, so the re-sort below shows through it. Sorting by z with ties
    // in order of adding gives d, b, a, c; moving b to z 1 puts it behind c.
    const auto& kids = scene->children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0], d);
    EXPECT_EQ(kids[1], b);
    EXPECT_EQ(kids[2], a);
    EXPECT_EQ(kids[3], c);
    b->set_local_z(1);
    EXPECT_EQ(kids[3], b) << "re-sorted as the newest of its z";
}

TEST_F(NodeTest, LookupByTagAndExactName) {
    auto parent = add_node();
    parent->add_child(Node::create(), 0, "ignore");
    parent->add_child(Node::create(), 0, 42);
    EXPECT_NE(parent->child_by_name("ignore"), nullptr);
    EXPECT_EQ(parent->child_by_name("Ignore"), nullptr);
    EXPECT_NE(parent->child_by_tag(42), nullptr);
    // The unset tag is matched like an ordinary value, so this lookup returns the child that was
    // added by name only.
    EXPECT_EQ(parent->child_by_tag(Node::kNoTag)->name(), "ignore") << "unset tags are -1";
    parent->remove_child_by_tag(42);
    EXPECT_EQ(parent->child_by_tag(42), nullptr);
}

TEST_F(NodeTest, ASecondParentIsRefusedAndRenamesNothing) {
    auto first = add_node(), second = add_node();
    auto n = Node::create();
    first->add_child(n, 0, "hat");
    // Must exist before the refused calls, or their messages would be missed.
    LogCapture log;
    second->add_child(n, 0, "shoe");
    second->add_child(n, 0, 7);
    EXPECT_EQ(n->parent(), first.get());
    EXPECT_EQ(n->name(), "hat");
    EXPECT_EQ(n->tag(), Node::kNoTag);
    EXPECT_TRUE(second->children().empty());
    EXPECT_TRUE(log.contains("already has a parent"));

    // Re-adding a removed node under one of its own descendants would make it own itself.
    auto grandchild = Node::create();
    n->add_child(grandchild);
    n->remove_from_parent();
    // n has no parent at this point, so the check for a second parent cannot catch this; the
    // ancestors of the new parent have to be examined.
    grandchild->add_child(n, 0, "loop");
    n->add_child(n);
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(n->name(), "hat");
    EXPECT_TRUE(grandchild->children().empty());
    EXPECT_TRUE(log.contains("added under itself"));
}

TEST_F(NodeTest, BoundingBoxEdgesIncludedAndScaleZeroEmpty) {
    auto n = add_node();
    n->set_content_size({100, 50});
    n->set_position(200, 300);
    n->set_scale(2.0f, 1.0f);
    // The node is anchored at its centre: width 100 at scale 2 spans 200 around x 200, giving 100
    // to 300, and height 50 around y 300 gives 275 to 325.
    const Rect box = n->bounding_box();
    EXPECT_FLOAT_EQ(box.min_x(), 100);
    EXPECT_FLOAT_EQ(box.max_x(), 300);
    EXPECT_FLOAT_EQ(box.min_y(), 275);
    EXPECT_TRUE(box.contains({300, 325})) << "edges count";
    n->set_scale(0);
    // Even the node's own position is outside, although edges normally count, because an empty box
    // contains nothing.
    EXPECT_FALSE(n->bounding_box().contains({200, 300}));
    n->set_scale(-1.0f, 1.0f);
    // The box now runs from x 150 to 250, so 160 is inside; a negative width would have excluded
    // it.
    EXPECT_TRUE(n->bounding_box().contains({160, 300})) << "a mirrored node keeps its box";
}

TEST_F(NodeTest, LayerPlacedByLowerLeftScalesAboutItsCentre) {
    auto layer = Layer::create();
    scene->add_child(layer);
    layer->set_scale(1.0f, 0.8192f);
    // The centre stays put; the top edge moves down by half the lost height.
    EXPECT_NEAR(layer->to_world_space({320, 568}).y, 568, 1e-3);
    // The height shrinks from 1136 to about 930.6, so the top edge comes down by about 102.7 to
    // 1033.3.
    EXPECT_NEAR(layer->to_world_space({0, 1136}).y, 568 + 568 * 0.8192, 1e-3);
    auto child = add_node(layer.get());
    child->set_position(100, 100);
    child->set_rotation(90);  // clockwise: local +x points down the screen
    const Vec2 w = child->to_world_space({10, 0});
    // The way back has to undo the child's rotation and the layer's uneven scale in reverse order
    // to return to (10, 0).
    const Vec2 back = child->to_node_space(w);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    EXPECT_LT(w.y, child->to_world_space({0, 0}).y);
}

TEST_F(NodeTest, OpacityAndPauseDoNotCascade) {
    auto holder = add_node();
    auto child = add_node(holder.get());
    holder->set_opacity(0);
    holder->pause();
    EXPECT_EQ(child->opacity(), 255);
    EXPECT_FALSE(child->paused());
    holder->set_visible(false);
    // Unlike opacity and pause, hiding does reach the child, since this query takes the ancestors
    // into account.
    EXPECT_FALSE(child->visible_in_tree());
}

TEST_F(NodeTest, RemovalCleansTheSubtreeAndRefsGoStale) {
    auto parent = add_node();
    auto child = add_node(parent.get());
    // Does not keep the node alive, so it can show the moment of release once the shared pointers
    // are dropped.
    NodeRef<Node> ref(child.get());
    bool timer = false;
    child->run_action(act::delay(5));
    child->schedule_once([&](float) { timer = true; }, 0.1f, "t");
    child.reset();
    parent->remove_from_parent();
    parent.reset();
    EXPECT_NE(ref.get(), nullptr) << "released after the frame, not inside the caller";
    engine.step_seconds(0.5);
    // Half a second is well past the 0.1 delay, so the timer was cancelled by removing the parent,
    // not just still waiting.
    EXPECT_FALSE(timer);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(NodeTest, CreateYieldsNothingWhenInitFails) {
    struct Failing : Node {
        bool init() override { return false; }
    };
    EXPECT_EQ(Node::make<Failing>(), nullptr);
}

TEST_F(NodeTest, RotatedBoxTurnsClockwiseAndOneAxisAtZeroIsEmpty) {
    auto n = add_node();
    n->set_content_size({10, 20});
    n->set_anchor({0, 0});
    n->set_position(100, 100);
    n->set_rotation(90);  // width now runs down the screen, height to the right
    // With the anchor at the lower-left corner the box turns about (100, 100): height 20 reaches
    // right to x 120, and width 10 reaches down to y 90.
    const Rect box = n->bounding_box();
    EXPECT_NEAR(box.min_x(), 100, 1e-4);
    EXPECT_NEAR(box.max_x(), 120, 1e-4);
    EXPECT_NEAR(box.min_y(), 90, 1e-4);
    EXPECT_NEAR(box.max_y(), 100, 1e-4);
    // Each axis is zeroed in turn, because a box that keeps its length in one direction must still
    // count as empty.
    for (const Vec2 s : {Vec2{0, 1}, Vec2{1, 0}}) {
        n->set_scale(s.x, s.y);
        EXPECT_TRUE(n->bounding_box().empty());
        EXPECT_FALSE(n->bounding_box().contains({100, 100}));
    }
}
