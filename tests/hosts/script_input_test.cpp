// Script commands that reach the game's input and clock, run in-process on the real game:
// typing into an edit box, tapping a button by its picture, setting the local time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/host/in_process_host.h"
#include "engine/services/local_clock.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_box.h"
#include "game/shell/game_app.h"
#include "hosts/common/script.h"
#include "hosts/common/session.h"
#include "hosts/headless/runner.h"
#include "tests/hosts/game_session.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;

// Keeps each delegate callback as text in the order it arrives, so one vector comparison checks
// which calls came, in what order and how often. The box's text is read while the callback runs,
// so an entry holds what the box read at that moment.
struct Recorder : eng::EditBoxDelegate {
    std::vector<std::string> calls;
    void editing_began(eng::EditBox*) override { calls.push_back("began"); }
    void editing_ended_with_action(eng::EditBox*, int action) override { calls.push_back("ended " + std::to_string(action)); }
    void returned(eng::EditBox* box) override { calls.push_back("returned " + box->text()); }
};

class ScriptInput : public testing::Test {
protected:
    // The folder comes first because the session's options are built from it. The two frames after
    // the start bring up a running scene, which show() needs as a parent.
    ScriptInput() : dir_(hosts::testing::fresh_test_dir("script_input")) {
        session_ = hosts::testing::make_game_session(hosts::testing::game_session_options(dir_));
        session_->start();
        session_->frames(2);
    }
    // The session goes before its folder; left to the member's own destruction, it would still be
    // alive while the files under it were removed.
    ~ScriptInput() override {
        session_.reset();
        fs::remove_all(dir_);
    }
    // Runs a script; the error, if any, as text.
    std::string run(const std::string& script) {
        // The whole script is parsed before any of it runs, so a parse error leaves the session
        // untouched. Parse and run errors come back in the same form, and an empty string means
        // success.
        auto parsed = hosts::parse_script(script);
        if (auto* err = std::get_if<hosts::ScriptError>(&parsed)) return err->to_string();
        // The runner is new for each call but the session is shared: a later script continues from
        // the scene, edit state and clock the earlier one left, while its line numbers start again
        // at 1.
        hosts::ScriptRunner runner(*session_, dir_);
        auto err = runner.run(std::get<std::vector<hosts::Command>>(parsed));
        return err ? err->to_string() : "";
    }
    // Puts a node over the running screen.
    void show(const std::shared_ptr<eng::Node>& node, eng::Vec2 at) {
        node->set_position(at);
        session_->engine()->running_scene()->add_child(node, 1000);
    }

    fs::path dir_;
    std::unique_ptr<hosts::Session> session_;
};

TEST_F(ScriptInput, TypedTextReachesTheEditBoxBeingEdited) {
    // The profile's name box: one line, at most 23 characters, words capitalised.
    auto box = eng::EditBox::create({300, 40});
    box->set_input_mode(eng::EditInputMode::single_line);
    box->set_input_flag(eng::EditInputFlag::capitalise_words);
    box->set_max_length(23);
    Recorder recorder;
    // The box is handed a pointer to a local. The scene still holds the box when the test body
    // ends, so the delegate is cleared on the last line, before the recorder goes.
    box->set_delegate(&recorder);
    show(box, {320, 600});
    ASSERT_EQ(run("type ignored      # no box is editing yet\n"
                  "tap 320 600\n"
                  "frames 1\n"
                  "type \"anna lee\"\n"
                  "type x\n"
                  "key backspace\n"
                  "type \"-Marie très longue\"\n"
                  "key return\n"
                  "type after\n"),
              "");
    // The x and the backspace cancel out, then the limit cuts the rest: "Anna Lee" is 8
    // characters, "-Marie" 6, " Très" 5 and " Lon" 4, 23 in all, with è counted as one character
    // although it takes two bytes in UTF-8.
    EXPECT_EQ(box->text(), "Anna Lee-Marie Très Lon");
    EXPECT_FALSE(box->editing());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "ended 1", "returned Anna Lee-Marie Très Lon"}));
    // The phone's keyboard was asked for as the box began editing, and put away after Return.
    ASSERT_EQ(run("frames 1\n"), "");
    const std::string calls = session_->bridge().dump_calls();
    const auto shown = calls.find("AppActivity.showKeyboard (Ljava/lang/String;)V [\"\"]");
    ASSERT_NE(shown, std::string::npos) << calls;
    // Searching from the show call onwards checks the order as well as the presence of the hide
    // call.
    EXPECT_NE(calls.find("AppActivity.hideKeyboard ()V", shown), std::string::npos) << calls;
    // Escape gives the entry up: the text goes back to what it was when the entry began, no
    // return.
    recorder.calls.clear();
    ASSERT_EQ(run("tap 320 600\nkey backspace\nkey escape\n"), "");
    EXPECT_EQ(box->text(), "Anna Lee-Marie Très Lon");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "ended 0"}));
    box->set_delegate(nullptr);
}

TEST_F(ScriptInput, TapImageReachesAButtonByItsPicture) {
    std::vector<eng::TouchPhase> phases;
    auto button = eng::Button::create("Popup_Close.png");
    button->set_touch_callback([&](eng::Button*, eng::TouchPhase p) { phases.push_back(p); });
    show(button, {500, 900});
    // Checked before the tap, so that a picture that failed to load is not mistaken for a tap that
    // missed.
    ASSERT_GT(button->content_size().width, 0) << "the picture is in the pack";
    ASSERT_EQ(run("tap-image Popup_Close.png\n"), "");
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::began, eng::TouchPhase::ended}));
    button->set_visible(false);
    EXPECT_EQ(run("tap-image Popup_Close.png\n"), "line 1: no visible node shows 'Popup_Close.png'");
}

TEST_F(ScriptInput, TheClockIsSetMidRunAndMovesWithTheFramesAcrossMidnight) {
    const auto now = [&] { return session_->services().clock->now(); };
    ASSERT_EQ(run("time \"2026-01-31 23:59:58.\"\n").substr(0, 8), "line 1: ") << "a bad time stops the script";
    ASSERT_EQ(run("wait 1.5\ntime \"2026-01-31 23:59:58\"\n"), "");
    EXPECT_EQ(now(), (eng::LocalTime{2026, 1, 31, 23, 59, 58}));
    ASSERT_EQ(run("wait 1.5\n"), "");
    // 58 plus 1.5 is 59.5, read as 59. Had the half second from the wait before the time command
    // been carried over, the sum would be 60 and the clock would already show midnight.
    EXPECT_EQ(now(), (eng::LocalTime{2026, 1, 31, 23, 59, 59})) << "whole seconds from the time set";
    ASSERT_EQ(run("wait 1\n"), "");
    // 2.5 seconds after the time set: 58 plus 2.5 is 60.5, which carries through minute, hour, day
    // and month.
    EXPECT_EQ(now(), (eng::LocalTime{2026, 2, 1, 0, 0, 0})) << "the next day, in the next month";
}

}  // namespace
