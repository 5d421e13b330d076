/*
 * Keeps a field's text as UTF-8 and edits it as code points, showing either the text or the
 * placeholder through two labels. A tap leads to open_keyboard, which takes the focus on
 * EditKeyboard; from then on the keyboard's calls reach insert, delete_backward and end_editing of
 * the focused box. The box's editing_ flag and the keyboard's focused_ change together, so focus,
 * release and end_editing call each other in a fixed order. Changes to the strings become visible
 * through show_text.
 */
#include "engine/widgets/edit_box.h"

#include "engine/core/log.h"
#include "engine/graphics/font.h"

namespace eng {

namespace {

// Decodes, logging when malformed bytes had to be replaced.
std::u32string decode_checked(std::string_view utf8) {
    const std::string bytes(utf8);
    std::u32string text = decode_utf8(bytes);
    // A byte 0xFF decodes to U+FFFD and encodes again as three bytes, so the strings differ and
    // the line is logged. A U+FFFD properly encoded in the input compares equal and is not logged.
    if (encode_utf8(text) != bytes) ENG_WARN("widgets", "edit box: malformed UTF-8 replaced by U+FFFD");
    return text;
}

// Lower-case ASCII and Latin-1 letters to their capitals; anything else as it is.
char32_t capital(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // Latin-1 capitals lie 0x20 below their small letters: 0xE9 (é) gives 0xC9 (É). 0xF7 is the
    // division sign, not a letter, and 0xFF (ÿ) is left out because its capital lies outside
    // Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

}  // namespace

std::shared_ptr<EditBox> EditBox::create(Size size, std::string background) {
    return make<EditBox>(size, std::move(background));
}

bool EditBox::init() {
    // The size comes first because rebuild takes each label's dimensions and position from it.
    set_content_size(initial_size_);
    rebuild(text_label_, text_style_, text_);
    rebuild(placeholder_label_, placeholder_style_, placeholder_);
    show_text();

    TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const Touch& t) {
        if (pressed_ && t.id == touch_id_) pressed_ = false;  // its end went unheard (paused)
        if (pressed_ || !hit_test(t.location)) return false;
        pressed_ = true;
        touch_id_ = t.id;
        return true;
    };
    listener.on_ended = [this](const Touch& t) {
        if (!pressed_ || t.id != touch_id_) return;
        pressed_ = false;
        if (hit_test(t.location)) open_keyboard();
    };
    listener.on_cancelled = [this](const Touch& t) {
        if (t.id == touch_id_) pressed_ = false;
    };
    add_touch_listener(std::move(listener));
    return true;
}

void EditBox::on_exit() {
    if (editing_)
        if (Engine* e = Engine::current()) EditKeyboard::of(*e).release(this);
    editing_ = false;
    Widget::on_exit();
}

// ---- text and look ----

void EditBox::set_text(const std::string& utf8) {
    std::u32string text = decode_checked(utf8);
    // Cutting code points rather than bytes never splits a character: with a limit of 3, "été!"
    // becomes "été", which is five bytes.
    if (max_length_ > 0 && text.size() > static_cast<std::size_t>(max_length_)) text.resize(static_cast<std::size_t>(max_length_));
    text_ = encode_utf8(text);
    show_text();
}

void EditBox::set_placeholder(const std::string& utf8) {
    placeholder_ = encode_utf8(decode_checked(utf8));
    show_text();
}

void EditBox::set_max_length(int code_points) {
    max_length_ = code_points > 0 ? code_points : 0;
    // Cuts the present text to the new limit. Passing text_ itself is fine, as set_text decodes it
    // in full before assigning.
    set_text(text_);
}

void EditBox::set_font(const std::string& file, float size) {
    text_style_.font = file;
    text_style_.size = size;
    rebuild(text_label_, text_style_, text_);
    // The label is new, so show_text must settle again which of the two is visible.
    show_text();
}

void EditBox::set_placeholder_font(const std::string& file, float size) {
    placeholder_style_.font = file;
    placeholder_style_.size = size;
    rebuild(placeholder_label_, placeholder_style_, placeholder_);
    show_text();
}

void EditBox::set_font_color(Color3 c) {
    // Kept in the style as well, so that a later set_font, which builds a new label, keeps the
    // colour.
    text_style_.color = c;
    text_label_->set_text_color({c.r, c.g, c.b, 255});
}

void EditBox::set_placeholder_font_color(Color3 c) {
    placeholder_style_.color = c;
    placeholder_label_->set_text_color({c.r, c.g, c.b, 255});
}

void EditBox::set_text_alignment(TextHAlign a) {
    align_ = a;
    text_label_->set_horizontal_alignment(a);
    placeholder_label_->set_horizontal_alignment(a);
}

// Changes the wrapping only: line breaks already in the text stay, since the mode filters just
// what insert adds.
void EditBox::set_input_mode(EditInputMode m) {
    mode_ = m;
    text_label_->set_wrap(mode_ == EditInputMode::any);
    placeholder_label_->set_wrap(mode_ == EditInputMode::any);
}

// Replaces the label held by the caller's member, so a pointer taken earlier from text_label() or
// placeholder_label() no longer names the one shown.
void EditBox::rebuild(std::shared_ptr<Label>& label, const LabelStyle& style, const std::string& text) {
    if (label) label->remove_from_parent();
    label = Label::create(text, style.font, style.size);
    label->set_wrap(mode_ == EditInputMode::any);
    label->set_dimensions(content_size());
    label->set_horizontal_alignment(align_);
    label->set_vertical_alignment(TextVAlign::center);
    label->set_text_color({style.color.r, style.color.g, style.color.b, 255});
    label->set_position({content_size().width * 0.5f, content_size().height * 0.5f});
    add_child(label);
}

void EditBox::show_text() {
    // Until both labels exist the strings are only stored; init shows them.
    if (!text_label_ || !placeholder_label_) return;
    text_label_->set_text(text_);
    placeholder_label_->set_text(placeholder_);
    text_label_->set_visible(!text_.empty());
    placeholder_label_->set_visible(text_.empty());
}

// ---- editing ----

void EditBox::open_keyboard() {
    if (editing_) return;
    Engine* e = Engine::current();
    if (!e) return;
    auto keep = shared();  // the delegate may remove the box
    // Ends the other box's editing first, delegate calls included. The text to go back to is taken
    // after that, so it includes anything those calls set here.
    EditKeyboard::of(*e).focus(this);
    editing_ = true;
    text_at_begin_ = text_;
    if (delegate_) delegate_->editing_began(this);
}

void EditBox::end_editing(EditEndAction action, bool give_up) {
    if (!editing_) return;
    auto keep = shared();
    // Cleared before any delegate call, so ending the editing again from inside a callback does
    // nothing.
    editing_ = false;
    if (give_up && text_ != text_at_begin_) {
        text_ = text_at_begin_;
        show_text();
    }
    // The focus is free before the delegate hears of the end, so a callback may open a box, even
    // this one.
    if (Engine* e = Engine::current()) EditKeyboard::of(*e).release(this);
    if (!delegate_) return;
    delegate_->editing_ended(this);
    // Checked again before each call, because the previous callback may have cleared or replaced
    // the delegate.
    if (delegate_) delegate_->editing_ended_with_action(this, static_cast<int>(action));
    if (delegate_ && action == EditEndAction::returned) delegate_->returned(this);
}

void EditBox::insert(std::string_view utf8) {
    std::u32string text = decode_utf8(text_);
    const std::size_t before = text.size();
    for (char32_t c : decode_checked(utf8)) {
        // With a limit of 5, typing "xyz" after "abcd" adds the x and drops the rest.
        if (max_length_ > 0 && text.size() >= static_cast<std::size_t>(max_length_)) break;
        const bool line_break = c == U'\n';
        if ((c < 0x20 || c == 0x7F) && !(line_break && mode_ == EditInputMode::any)) continue;
        // Looks at the text built so far, so "mary ann" inserted in one call becomes "Mary Ann".
        const bool word_start = text.empty() || text.back() == U' ' || text.back() == U'\n';
        text.push_back(flag_ == EditInputFlag::capitalise_words && word_start ? capital(c) : c);
    }
    // Text is only ever appended here, so an equal length means that every character was dropped.
    if (text.size() == before) return;
    text_ = encode_utf8(text);
    show_text();
    // The delegate receives a reference to text_, so the box must stay alive until the call
    // returns.
    auto keep = shared();
    if (delegate_) delegate_->text_changed(this, text_);
}

void EditBox::delete_backward() {
    // Decoded so that a whole code point goes, not one byte of it. An accent stored as its own
    // combining code point goes alone and leaves its letter.
    std::u32string text = decode_utf8(text_);
    if (text.empty()) return;
    text.pop_back();
    text_ = encode_utf8(text);
    show_text();
    auto keep = shared();
    if (delegate_) delegate_->text_changed(this, text_);
}

// ---- keyboard ----

void EditKeyboard::focus(EditBox* box) {
    EditBox* current = focused_.get();
    if (current == box) return;
    // end_editing calls release, which empties focused_, so the new box is stored only afterwards.
    if (current) current->end_editing(EditEndAction::unknown);
    focused_ = NodeRef<EditBox>(box);
}

void EditKeyboard::release(EditBox* box) {
    // A box that no longer has the focus must not take it from the one that does.
    if (focused_.get() == box) focused_.reset();
}

bool EditKeyboard::type(std::string_view utf8) {
    EditBox* box = focused_.get();
    if (!box) return false;
    box->insert(utf8);
    return true;
}

bool EditKeyboard::backspace() {
    EditBox* box = focused_.get();
    if (!box) return false;
    box->delete_backward();
    return true;
}

bool EditKeyboard::press_return() {
    EditBox* box = focused_.get();
    if (!box) return false;
    box->end_editing(EditEndAction::returned);
    return true;
}

bool EditKeyboard::dismiss() {
    EditBox* box = focused_.get();
    if (!box) return false;
    box->end_editing(EditEndAction::unknown, true);
    return true;
}

}  // namespace eng
