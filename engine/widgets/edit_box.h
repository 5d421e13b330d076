#pragma once
// A one-box text field and the keyboard that feeds it.
//
// Look: the box has a size, a background name and anchor centre. The background is a nine-slice
// picture by name only: nothing is drawn for it (the game's boxes use an empty one). The text,
// or the placeholder while the text is empty, shows in a label that fills the box (content =
// box, shrink-to-fit), vertically centred and aligned horizontally as set (left by default);
// the label wraps in the `any` mode and keeps one line in `single_line`.
//
// Text: UTF-8. `max_length` counts code points (0 = no limit); text beyond it is cut, both when
// typed and when set. Malformed UTF-8 becomes U+FFFD, with a log line. `set_text` does not call
// the delegate.
//
// Editing: a tap on the box (Widget::hit_test at both ends of the touch, own swallowing
// listener) or `open_keyboard()` begins editing, which focuses the box on the context's
// EditKeyboard and tells the delegate `editing_began`. At most one box edits at a time: opening
// another first ends this one. While editing, the keyboard feeds it:
//   type(utf8)    appends; control characters are dropped (a line break too in single-line
//                 mode); with capitalise_words a letter at the start of the text or after a
//                 space is upper-cased (ASCII and Latin-1 letters); stops at max_length;
//                 `text_changed(new text)` when anything was added
//   backspace()   removes the last code point; `text_changed`
//   press_return() ends editing: editing_ended, editing_ended_with_action(returned), returned
//   dismiss()     gives the entry up: the text goes back to what it was when editing began
//                 (shown again, no text_changed), then editing_ended,
//                 editing_ended_with_action(unknown)
// Editing that ends because another box begins keeps its text (editing_ended and
// editing_ended_with_action(unknown) all the same).
// There is no native keyboard headless; the desktop host and tests drive EditKeyboard. A box
// that leaves the running scene while editing loses the focus without delegate calls (its
// delegate may already be gone).
//
// The delegate is not owned; it must outlive the box or be cleared first.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/graphics/label.h"
#include "engine/widgets/widget.h"

namespace eng {

class EditBox;

enum class EditInputMode { any, single_line };
enum class EditReturnKey { default_key, done };
enum class EditInputFlag { none, capitalise_words };
enum class EditEndAction : int { unknown = 0, returned = 1 };

// Callbacks of an edit box, all no-ops unless overridden.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editing_began(EditBox* /*box*/) {}
    virtual void editing_ended(EditBox* /*box*/) {}
    virtual void editing_ended_with_action(EditBox* /*box*/, int /*action: EditEndAction*/) {}
    virtual void text_changed(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void returned(EditBox* /*box*/) {}
};

class EditBox : public Widget {
public:
    static constexpr const char* kDefaultFont = "arial.ttf";
    static constexpr float kDefaultFontSize = 20.0f;

    [[nodiscard]] static std::shared_ptr<EditBox> create(Size size, std::string background = {});
    EditBox(Size size, std::string background) : initial_size_(size), background_(std::move(background)) {}
    bool init() override;
    void on_exit() override;

    [[nodiscard]] const std::string& background_file() const { return background_; }

    void set_text(const std::string& utf8);
    [[nodiscard]] const std::string& text() const { return text_; }
    void set_placeholder(const std::string& utf8);
    [[nodiscard]] const std::string& placeholder() const { return placeholder_; }

    void set_font(const std::string& file, float size);
    void set_font_color(Color3 c);
    void set_placeholder_font(const std::string& file, float size);
    void set_placeholder_font_color(Color3 c);
    void set_text_alignment(TextHAlign a);
    [[nodiscard]] Label* text_label() const { return text_label_.get(); }
    [[nodiscard]] Label* placeholder_label() const { return placeholder_label_.get(); }

    void set_max_length(int code_points);
    [[nodiscard]] int max_length() const { return max_length_; }
    void set_input_mode(EditInputMode m);
    [[nodiscard]] EditInputMode input_mode() const { return mode_; }
    void set_return_key(EditReturnKey k) { return_key_ = k; }
    [[nodiscard]] EditReturnKey return_key() const { return return_key_; }
    void set_input_flag(EditInputFlag f) { flag_ = f; }
    [[nodiscard]] EditInputFlag input_flag() const { return flag_; }

    void set_delegate(EditBoxDelegate* d) { delegate_ = d; }
    [[nodiscard]] EditBoxDelegate* delegate() const { return delegate_; }

    // Begins editing (a no-op while editing).
    void open_keyboard();
    [[nodiscard]] bool editing() const { return editing_; }

    [[nodiscard]] const char* kind() const override { return "EditBox"; }
    [[nodiscard]] std::string describe() const override { return text_.empty() ? placeholder_ : text_; }

private:
    friend class EditKeyboard;
    struct LabelStyle {
        std::string font = kDefaultFont;
        float size = kDefaultFontSize;
        Color3 color;
    };

    void insert(std::string_view utf8);
    void delete_backward();
    void end_editing(EditEndAction action, bool give_up = false);
    void rebuild(std::shared_ptr<Label>& label, const LabelStyle& style, const std::string& text);
    void show_text();

    Size initial_size_;
    std::string background_;
    std::string text_, placeholder_;
    std::string text_at_begin_;  // what a given-up entry goes back to
    LabelStyle text_style_, placeholder_style_;
    TextHAlign align_ = TextHAlign::left;
    std::shared_ptr<Label> text_label_, placeholder_label_;
    int max_length_ = 0;
    EditInputMode mode_ = EditInputMode::any;
    EditReturnKey return_key_ = EditReturnKey::default_key;
    EditInputFlag flag_ = EditInputFlag::none;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
    bool pressed_ = false;
    int touch_id_ = 0;
};

// The keyboard of an engine context: which box edits, and the keys that reach it. Each call
// returns false (and does nothing) when no box is editing.
class EditKeyboard : public EngineModule {
public:
    explicit EditKeyboard(Engine&) {}
    [[nodiscard]] static EditKeyboard& of(Engine& engine) { return engine.module<EditKeyboard>(); }

    [[nodiscard]] EditBox* focused() const { return focused_.get(); }
    bool type(std::string_view utf8);
    bool backspace();
    bool press_return();
    bool dismiss();

private:
    friend class EditBox;
    void focus(EditBox* box);
    void release(EditBox* box);

    NodeRef<EditBox> focused_;
};

}  // namespace eng
