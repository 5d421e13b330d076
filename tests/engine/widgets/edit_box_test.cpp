/*
 * Types into an edit box through the engine's keyboard and checks what the box stores, what its
 * labels show and which calls its delegate gets. The keyboard has at most one focused box, so a
 * test opens the box, types, and ends the session by return, by dismissal or by opening another
 * box. These endings differ in the text that is kept and in the calls that are made. A recorder
 * writes the delegate calls into one list, which makes their order testable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/widgets/edit_box.h"
#include "widget_fixture.h"

using namespace eng;

std::string repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

struct Recorder : EditBoxDelegate {
    std::vector<std::string> calls;
    void editing_began(EditBox*) override { calls.push_back("began"); }
    void editing_ended(EditBox*) override { calls.push_back("ended"); }
    // The action is kept in the entry because it tells the endings apart: the tests see 1 after a
    // return and 0 after a dismissal or when another box takes over.
    void editing_ended_with_action(EditBox*, int action) override {
        calls.push_back("ended with " + std::to_string(action));
    }
    void text_changed(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void returned(EditBox*) override { calls.push_back("returned"); }
};

// A 300 x 40 box centred at (320, 600), as the profile's name box.
struct EditBoxTest : WidgetFixture {
    std::shared_ptr<EditBox> box = EditBox::create({300, 40});
    EditKeyboard& keyboard = EditKeyboard::of(engine);
    Recorder recorder;

    EditBoxTest() {
        box->set_position({320, 600});
        box->set_delegate(&recorder);
        scene->add_child(box);
    }
    // Text typed in chunks into a fresh editing session, then returned.
    std::string typed(const std::vector<std::string>& chunks) {
        // A session edits the text already in the box, so what the last case left must go first.
        box->set_text("");
        box->open_keyboard();
        for (const auto& c : chunks) keyboard.type(c);
        keyboard.press_return();
        return box->text();
    }
};

TEST_F(EditBoxTest, MaxLengthCountsCodePoints) {
    struct Case {
        int max;
        std::vector<std::string> chunks;
        std::string text;
    };
    // The limit spans chunks: after "ab" a limit of 4 has room for two of the three emoji. A limit
    // of 23 counted in bytes would end inside the twelfth two-byte é. A limit of 0 means none.
    const std::vector<Case> cases = {
        {5, {"héllo wörld"}, "héllo"},
        {3, {"日本語テキスト"}, "日本語"},
        {4, {"ab", "😀😀😀"}, "ab😀😀"},
        {23, {repeat("é", 30)}, repeat("é", 23)},
        {0, {"no limit at all"}, "no limit at all"},
    };
    for (const auto& c : cases) {
        box->set_max_length(c.max);
        EXPECT_EQ(typed(c.chunks), c.text) << c.max;
    }
    box->set_max_length(3);
    box->set_text("ñandú");
    EXPECT_EQ(box->text(), "ñan") << "set text is cut too";
}

TEST_F(EditBoxTest, DelegateHearsBeganChangesAndTheReturnInOrder) {
    box->set_placeholder("Player8862");
    EXPECT_TRUE(box->placeholder_label()->visible());
    engine.tap({320, 600});
    EXPECT_EQ(keyboard.focused(), box.get());
    keyboard.type("ab");
    EXPECT_FALSE(box->placeholder_label()->visible());
    EXPECT_EQ(box->text_label()->text(), "ab");
    keyboard.backspace();
    // An empty chunk is no change: the list below has nothing between "changed a" and "ended".
    keyboard.type("");
    keyboard.press_return();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "changed ab", "changed a", "ended", "ended with 1",
                                                         "returned"}));
    EXPECT_EQ(keyboard.focused(), nullptr);
    EXPECT_FALSE(keyboard.type("x")) << "no box edits";
    EXPECT_EQ(box->text(), "a");

    // Opening another box ends this one first, without a return.
    recorder.calls.clear();
    auto other = EditBox::create({100, 40});
    scene->add_child(other);
    box->open_keyboard();
    // The other box has no delegate here, so the list holds the first box's calls alone.
    other->open_keyboard();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "ended", "ended with 0"}));
    EXPECT_EQ(keyboard.focused(), other.get());
    other->remove_from_parent();
    EXPECT_EQ(keyboard.focused(), nullptr) << "a box leaving the scene gives the focus up";
}

TEST_F(EditBoxTest, AnEntryGivenUpShowsTheTextItBeganWithAndOneEndedByAnotherBoxKeepsItsText) {
    box->set_text("Zoe");
    box->open_keyboard();
    keyboard.type("x");
    keyboard.backspace();
    keyboard.backspace();
    EXPECT_EQ(box->text_label()->text(), "Zo");
    // Drops the calls made while typing, so the list below shows the dismissal alone, which puts
    // "Zoe" back in place of "Zo".
    recorder.calls.clear();
    keyboard.dismiss();
    EXPECT_EQ(box->text(), "Zoe");
    EXPECT_EQ(box->text_label()->text(), "Zoe");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ended", "ended with 0"})) << "no text change is reported";

    box->set_text("");
    box->set_placeholder("Player8862");
    box->open_keyboard();
    keyboard.type("ann");
    keyboard.dismiss();
    EXPECT_EQ(box->text(), "");
    EXPECT_TRUE(box->placeholder_label()->visible()) << "an empty box shows its placeholder again";

    box->open_keyboard();
    keyboard.type("bo");
    auto other = EditBox::create({100, 40});
    scene->add_child(other);
    other->open_keyboard();
    EXPECT_EQ(box->text(), "bo") << "another box taking the keyboard gives nothing up";
}

// A word starts at the beginning of the text or after a space. The n of "o'neil" therefore stays
// small after the apostrophe, and in "2nd" the digit takes the first place, so no letter is
// raised.
TEST_F(EditBoxTest, CapitalisesTheFirstLetterOfEveryWord) {
    box->set_input_flag(EditInputFlag::capitalise_words);
    EXPECT_EQ(typed({"hello world"}), "Hello World");
    EXPECT_EQ(typed({"john", " smith"}), "John Smith") << "word starts across chunks";
    EXPECT_EQ(typed({"élan vital"}), "Élan Vital");
    EXPECT_EQ(typed({"mcDonald o'neil 2nd"}), "McDonald O'neil 2nd") << "only the first letter of a word";
    box->set_input_flag(EditInputFlag::none);
    EXPECT_EQ(typed({"hello world"}), "hello world");
}

TEST_F(EditBoxTest, SingleLineDropsLineBreaksAndMalformedTextIsReplaced) {
    box->set_input_mode(EditInputMode::single_line);
    EXPECT_EQ(typed({"a\nb\tc"}), "abc");
    box->set_input_mode(EditInputMode::any);
    EXPECT_EQ(typed({"a\nb"}), "a\nb");
    // Must exist before the typing to catch the message. The byte FF can occur in no UTF-8 text
    // and comes back as U+FFFD, the bytes EF BF BD.
    LogCapture log;
    EXPECT_EQ(typed({"a\xff"}), "a\xEF\xBF\xBD");
    EXPECT_TRUE(log.contains("malformed UTF-8"));
}
