#pragma once
// A push button with a normal, a pressed and a disabled image.
//
// Images: each is loaded as Widget::load_image does (file, else frame cache, else empty). An
// empty pressed name shows the normal image while pressed; an empty disabled name shows the
// normal image while disabled. The content size is the normal image's size and follows it on
// every reload. The button draws the image of its state itself, centred in its content, so
// children are drawn over it and children at a negative z behind it.
//
// Touches: the button has its own swallowing listener (served in scene-graph order). A touch
// begins on it when Widget::hit_test passes. It then reports every phase to the callback:
// began; moved for each move (the pressed image shows while the finger is over the button);
// ended when the finger lifts over the button, cancelled when it lifts elsewhere or the touch
// is cancelled. Inside a scroll view every phase is also handed to the view; once the view
// turns the touch into a drag the button reports cancelled and nothing more for that touch.
// A disabled button takes no touches. One finger at a time; when the finger that held the
// button comes down again although its touch never ended here (the button was paused), the
// old touch is reported cancelled first.
#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/widget.h"

namespace eng {

class Button : public Widget {
public:
    using TouchFn = std::function<void(Button* sender, TouchPhase phase)>;

    [[nodiscard]] static std::shared_ptr<Button> create(std::string normal, std::string pressed = {},
                                                        std::string disabled = {});
    Button(std::string normal, std::string pressed, std::string disabled);
    bool init() override;

    // Normal and pressed; the disabled image stays.
    void load_images(std::string normal, std::string pressed);
    void load_images(std::string normal, std::string pressed, std::string disabled);
    [[nodiscard]] const std::string& normal_file() const { return files_[0]; }
    [[nodiscard]] const std::string& pressed_file() const { return files_[1]; }
    [[nodiscard]] const std::string& disabled_file() const { return files_[2]; }

    void set_touch_callback(TouchFn fn) { on_touch_ = std::move(fn); }
    // A touch is on the button and has not been given up.
    [[nodiscard]] bool tracking() const { return tracking_; }
    // The pressed image shows.
    [[nodiscard]] bool highlighted() const { return tracking_ && over_; }

    void draw(DrawContext& ctx) const override;
    [[nodiscard]] Rect ink_bounds() const override;
    // The picture of the state shown, and its own changes.
    [[nodiscard]] std::uint64_t drawn_stamp() const override;
    [[nodiscard]] const char* kind() const override { return "Button"; }
    [[nodiscard]] std::string describe() const override { return files_[0]; }

protected:
    void touch_taken_by_scroll() override;

private:
    enum Slot { normal_slot, pressed_slot, disabled_slot };

    void load(Slot slot, std::string file);
    [[nodiscard]] const Sprite* image_for_state() const;
    void on_phase(const Touch& t);
    void give_up();  // reports cancelled if the touch was still reported
    void report(TouchPhase phase);

    std::string files_[3];
    std::shared_ptr<Sprite> images_[3];
    TouchFn on_touch_;
    bool claimed_ = false;   // the listener holds a touch (its phases still go to the scroll view)
    bool tracking_ = false;  // ... and reports them
    bool over_ = false;  // the finger is over the button
    int touch_id_ = 0;
};

}  // namespace eng
