#pragma once
// The base of the touchable UI widgets (button, scroll view, slider, edit box).
//
// A widget adds to a node: an enabled flag (a disabled widget takes no touches), a second
// integer tag for the game's own use (`action_tag`, independent of the node tag), and the one
// hit test every widget uses:
//   - the point lies inside the widget's content rectangle (edges included; scale 0 hits
//     nothing),
//   - the widget and every ancestor are visible,
//   - the widget is enabled,
//   - and the point lies inside the view box of every scroll view the widget sits in, so a
//     thumb scrolled out of its strip cannot be pressed through the strip's edge.
//
// Images of widgets come from a file found on the search path; when no such file exists a
// frame of that name from the frame cache is used; when neither exists the image is an empty
// (0 x 0) picture, so missing art never crashes.
#include <memory>
#include <string>

#include "engine/core/input.h"
#include "engine/core/node.h"

namespace eng {

class ScrollView;
class Sprite;

class Widget : public Node {
public:
    virtual void set_enabled(bool on) { change(enabled_, on); }
    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_action_tag(int tag) { action_tag_ = tag; }
    [[nodiscard]] int action_tag() const { return action_tag_; }

    // See the rules at the top of this file; `world` is in design coordinates.
    [[nodiscard]] bool hit_test(Vec2 world) const;
    // The world point lies inside the content rectangle (no visibility or clip checks).
    [[nodiscard]] bool covers(Vec2 world) const;
    // True when `world` is inside the view box of every scroll view above this node.
    [[nodiscard]] bool inside_enclosing_clips(Vec2 world) const;
    // The nearest ancestor that is a scroll view (through its inner container), or nullptr.
    [[nodiscard]] ScrollView* enclosing_scroll_view() const;

protected:
    friend class ScrollView;
    // The enclosing scroll view has turned a touch this widget claimed into a drag of its
    // content: the widget gives the touch up (a button reports it as cancelled). The touch's
    // remaining moves and its end still arrive and are still handed to the scroll view.
    virtual void touch_taken_by_scroll() {}

    // File first, then the frame cache, then an empty picture; never nullptr.
    [[nodiscard]] static std::shared_ptr<Sprite> load_image(const std::string& name);

private:
    bool enabled_ = true;
    int action_tag_ = kNoTag;
};

}  // namespace eng
