// What the runner reads off the node tree: the topmost node showing an image, and the dump.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "hosts/common/dumps.h"
#include "hosts/headless/runner.h"

namespace {

// Each test gets an engine running an empty scene, so the nodes a test adds are the only ones a
// search can find.
class Dumps : public testing::Test {
protected:
    Dumps() { engine_.run_with_scene(scene_); }
    std::shared_ptr<eng::Sprite> sprite(eng::Node& parent, const std::string& file, eng::Vec2 at, int z = 0) {
        auto s = eng::Sprite::create(file);  // a file not on the search path: 0 x 0, the name kept
        s->set_position(at);
        parent.add_child(s, z);
        return s;
    }
    // Declared before the scene, so it is built first and destroyed last; the constructor body
    // then has both ready.
    eng::Engine engine_;
    std::shared_ptr<eng::Scene> scene_ = eng::Scene::create();
};

TEST_F(Dumps, TapImageFindsTheTopmostVisibleSprite) {
    auto low = sprite(*scene_, "Play.png", {100, 100}, 0);
    auto high = sprite(*scene_, "Play.png", {200, 200}, 5);
    auto layer = eng::Layer::create();
    scene_->add_child(layer, 1);
    // Its own z of 0 counts only inside the layer. Against the scene's other children the layer's
    // z of 1 decides, which puts it over low and under high.
    auto in_layer = sprite(*layer, "Play.png", {300, 300}, 0);
    EXPECT_EQ(hosts::find_image(*scene_, "Play.png"), high.get()) << "z 5 over the layer at z 1";

    high->set_visible(false);
    EXPECT_EQ(hosts::find_image(*scene_, "Play.png"), in_layer.get());
    layer->set_visible(false);
    EXPECT_EQ(hosts::find_image(*scene_, "Play.png"), low.get()) << "a hidden parent hides its children";

    high->set_visible(true);
    // Global z is compared before local z, so 1 here beats the local 5 of the other sprite.
    low->set_global_z(1);
    EXPECT_EQ(hosts::find_image(*scene_, "Play.png"), low.get()) << "a higher global z draws last";
    EXPECT_EQ(hosts::find_image(*scene_, "lay.png"), nullptr) << "whole file names only";
}

TEST_F(Dumps, TapImageFindsButtonsAndOtherWidgetsByTheirPictures) {
    auto button = eng::Button::create("Close.png", "Close_pressed.png");
    scene_->add_child(button, 2);
    auto slider = eng::Slider::create("Track.png", "Knob.png", "Fill.png");
    scene_->add_child(slider, 1);
    auto text = eng::Label::create("Close.png", "arial.ttf", 20);  // text, though it reads like a file
    // Lies above the button at z 3, so it would win the search if a label's text were taken for a
    // file name. It also stays visible when the button is hidden, and the search must still find
    // nothing.
    scene_->add_child(text, 3);
    EXPECT_EQ(hosts::find_image(*scene_, "Close.png"), button.get());
    EXPECT_EQ(hosts::find_image(*scene_, "Track.png"), slider.get());
    EXPECT_EQ(hosts::find_image(*scene_, "Knob.png"), slider->knob()) << "the knob is a sprite of its own";
    button->set_visible(false);
    EXPECT_EQ(hosts::find_image(*scene_, "Close.png"), nullptr);
    // The dump keeps the two apart as well: a label's line ends in text, where a sprite's ends in
    // image.
    EXPECT_NE(hosts::dump_tree(*scene_).find("Label name=\"\" tag=-1 z=3 pos=(0,0) scale=(1,1) rot=0 opacity=255 visible=1 text=\"Close.png\""),
              std::string::npos);
}

TEST_F(Dumps, TapTextFindsTheTopmostVisibleLabelByItsWholeText) {
    auto low = eng::Label::create("No Thanks", "arial.ttf", 20);
    scene_->add_child(low, 1);
    auto high = eng::Label::create("No Thanks", "arial.ttf", 20);
    scene_->add_child(high, 2);
    // Topmost of the three at z 3, so a search that looked at file names too would return it.
    sprite(*scene_, "No Thanks", {0, 0}, 3);  // a picture's name is no text
    EXPECT_EQ(hosts::find_text(*scene_, "No Thanks"), high.get());
    EXPECT_EQ(hosts::find_text(*scene_, "No"), nullptr) << "the whole text only";
    high->set_visible(false);
    EXPECT_EQ(hosts::find_text(*scene_, "No Thanks"), low.get());
    low->set_visible(false);
    EXPECT_EQ(hosts::find_text(*scene_, "No Thanks"), nullptr);
}

// A strip of thumbs in a scroll view 300 wide: a thumb scrolled out of the box cannot be touched.
TEST_F(Dumps, ANodeScrolledOutOfItsViewIsClippedAway) {
    // The view shows 300 of the 1000 units inside. The thumb at 100 is in sight and the one at 700
    // is not. An offset of -600 moves them to -500 and 100, which swaps the two answers.
    auto strip = eng::ScrollView::create({300, 100}, eng::ScrollDirection::horizontal);
    strip->set_position({20, 10});
    scene_->add_child(strip, 1);
    strip->set_inner_size({1000, 100});
    auto near = eng::Sprite::create("Near.png");
    near->set_position({100, 50});
    strip->add_to_content(near);
    auto far = eng::Sprite::create("Far.png");
    far->set_position({700, 50});
    strip->add_to_content(far);
    // A node's position is given in its parent's space, so the conversion goes through the parent,
    // and the node has to have one.
    const auto world = [](const eng::Node& n) { return n.parent()->to_world_space(n.position()); };
    EXPECT_EQ(hosts::clipped_by(*near, world(*near)), nullptr);
    EXPECT_EQ(hosts::clipped_by(*far, world(*far)), strip.get());
    strip->set_content_offset({-600, 0});
    EXPECT_EQ(hosts::clipped_by(*near, world(*near)), strip.get());
    EXPECT_EQ(hosts::clipped_by(*far, world(*far)), nullptr) << "scrolled into view";
    auto loose = sprite(*scene_, "Loose.png", {0, 0});
    // The point lies far off the screen, yet only an enclosing scroll view counts as clipping.
    EXPECT_EQ(hosts::clipped_by(*loose, {5000, 5000}), nullptr) << "no view clips it";
}

TEST_F(Dumps, TreeLinesCarryEveryField) {
    // The quotes in the name must come out escaped, and the numbers without padding: 320.5 keeps
    // its fraction and 568 shows none.
    auto s = sprite(*scene_, "Bg \"1\".png", {320.5f, 568}, 3);
    s->set_tag(7);
    s->set_name("bg");
    s->set_scale(0.5f, 2);
    s->set_rotation(90);
    s->set_opacity(128);
    // The searches pass over hidden nodes, but the dump still lists them, marked visible=0.
    s->set_visible(false);
    // Each level of depth adds two spaces, and each node's line, the last one included, ends in a
    // line break.
    EXPECT_EQ(hosts::dump_tree(*scene_),
              "Scene name=\"\" tag=-1 z=0 pos=(0,0) scale=(1,1) rot=0 opacity=255 visible=1\n"
              "  Sprite name=\"bg\" tag=7 z=3 pos=(320.5,568) scale=(0.5,2) rot=90 opacity=128 visible=0 "
              "image=\"Bg \\\"1\\\".png\"\n");
}

}  // namespace
