// The desktop window's keyboard as the edit box's keyboard, on a real X display (run under
// xvfb-run): text input follows the box's editing, typed text and Return, Escape and Backspace
// reach the box through the game's host surface, and the keys are the window's otherwise.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/widgets/edit_box.h"
#include "game/shell/game_app.h"
#include "hosts/common/session.h"
#include "hosts/desktop/keyboard.h"
#include "tests/hosts/game_session.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;

// Both callbacks write to one list, so a comparison checks their order as well as their arguments.
struct Recorder : eng::EditBoxDelegate {
    std::vector<std::string> calls;
    void editing_ended_with_action(eng::EditBox*, int action) override { calls.push_back("ended " + std::to_string(action)); }
    void returned(eng::EditBox* box) override { calls.push_back("returned " + box->text()); }
};

SDL_Event text_event(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and at most size - 1 bytes are copied, so the text always ends in a
    // null; longer text is cut.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

SDL_Event key_event(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

class DesktopKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("keyboard", 0, 0, 64, 64, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        dir_ = hosts::testing::fresh_test_dir("desktop_keyboard");
        session_ = hosts::testing::make_game_session(hosts::testing::game_session_options(dir_));
        session_->start();
        session_->frames(2);
        // The keyboard is made on a running session and refers to it, so it comes last here and
        // goes first in TearDown.
        keyboard_ = std::make_unique<hosts::DesktopKeyboard>(*session_);
    }
    void TearDown() override {
        keyboard_.reset();
        session_.reset();
        // SetUp may stop before there is a window, and TearDown still runs then.
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        fs::remove_all(dir_);
    }
    // Pushes the events through SDL's queue, then hands every keyboard event the queue gives
    // back to the keyboard, as the window's loop does; what it took, one flag per event.
    std::vector<bool> deliver(const std::vector<SDL_Event>& events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        std::vector<bool> taken;
        SDL_Event e;
        // A real display puts its own window events in the queue too. They are drained here but
        // get no flag, so the result lines up with the keyboard events that were pushed.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_TEXTINPUT || e.type == SDL_KEYDOWN) taken.push_back(keyboard_->handle(e));
        return taken;
    }
    void frame() {
        session_->frame();
        // SDL's text input is matched to the box after the session's frame, so a test runs a frame
        // after a tap or Return before it checks whether text input is active.
        keyboard_->follow_focus();
    }
    void tap(eng::Vec2 at) {
        session_->touch(eng::HostTouchPhase::down, 0, at);
        session_->touch(eng::HostTouchPhase::up, 0, at);
    }

    SDL_Window* window_ = nullptr;
    fs::path dir_;
    std::unique_ptr<hosts::Session> session_;
    std::unique_ptr<hosts::DesktopKeyboard> keyboard_;
};

TEST_F(DesktopKeyboardTest, TypesIntoTheEditedBoxAndLeavesTheKeysToTheWindowOtherwise) {
    auto box = eng::EditBox::create({300, 40});
    box->set_input_mode(eng::EditInputMode::single_line);
    // This flag is why the lower-case text typed below reads back with capitals.
    box->set_input_flag(eng::EditInputFlag::capitalise_words);
    Recorder recorder;
    box->set_delegate(&recorder);
    box->set_position({320, 600});
    session_->engine()->running_scene()->add_child(box, 1000);

    frame();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no box edits: SDL's text input is off";
    EXPECT_EQ(deliver({key_event(SDLK_ESCAPE), key_event(SDLK_BACKSPACE)}), (std::vector<bool>{false, false}))
        << "the window's back key";

    tap({320, 600});
    frame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The entry grows as "Anna", "Ann" after Backspace, then "Anne L\xC3\xA9", where the last two
    // bytes are one letter in UTF-8. The letter key is refused and changes nothing; Return ends
    // the editing.
    EXPECT_EQ(deliver({text_event("anna"), key_event(SDLK_BACKSPACE), text_event("e l\xC3\xA9"), key_event(SDLK_a),
                       key_event(SDLK_RETURN)}),
              (std::vector<bool>{true, true, true, false, true}))
        << "a letter key comes as text, not as a key";
    EXPECT_EQ(box->text(), "Anne L\xC3\xA9");
    // Return gives two calls in this order: the end of editing with action 1, then the return with
    // the finished text.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ended 1", "returned Anne L\xC3\xA9"}));
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive());

    recorder.calls.clear();
    tap({320, 600});
    frame();
    // Backspace really shortens the entry first, so getting the old text back shows that Escape
    // undid the change. Giving up reports action 0 and no return.
    EXPECT_EQ(deliver({key_event(SDLK_BACKSPACE), key_event(SDLK_ESCAPE)}), (std::vector<bool>{true, true}));
    EXPECT_EQ(box->text(), "Anne L\xC3\xA9") << "Escape gives the entry up: the text it began with";
    EXPECT_FALSE(box->editing());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ended 0"}));
    // The box holds a plain pointer to the recorder, which is declared later and so destroyed
    // before the box; the running scene keeps the box as well.
    box->set_delegate(nullptr);
}

}  // namespace
