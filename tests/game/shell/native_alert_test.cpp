/*
 * Shows native dialogs through an in-process host and checks which callback an answer reaches,
 * with which button, and what happens to the banner. show() leads to the host method, which
 * returns an id; answer() sends an id back and runs a frame, on which the callback waiting under
 * that id runs and the banner is shown again.
 */
#include "game/shell/native_alert.h"

#include "engine/core/node.h"
#include "engine/host/java_names.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

const std::string kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

struct Answer {
    int tag;
    NativeAlert::ButtonType button;
    // Lets EXPECT_EQ compare whole vectors, so order, tag and button are checked at once.
    bool operator==(const Answer&) const = default;
};

class NativeAlertTest : public ShellTest {
protected:
    // Launched, then on an empty scene: the title screen would hide the banner on every frame.
    void SetUp() override {
        launch();
        app_->engine().replace_scene(eng::Scene::create());
        app_->on_frame();
        // The frame puts the empty scene in place first; only then are the launch's calls dropped,
        // so a test counts just its own.
        host_->clear_calls();
    }

    // The host's dialog: hands out the ids in `ids_` in turn and keeps what it was shown.
    void install_alert_class() {
        host_->register_method(eng::java_class_path(eng::java_alert_class), "showNativeAlert", kAlertSignature,
                               [this](const std::vector<std::string>& args) -> std::optional<std::string> {
                                   shown_.push_back(args);
                                   // The ids cycle: a1, a2, a1 and so on. ids_ must not be empty,
                                   // as the remainder would divide by zero.
                                   return ids_.at(next_id_++ % ids_.size());
                               });
    }

    void show(int tag, NativeAlert::Callback cb = nullptr) {
        if (!cb) cb = [this](int t, NativeAlert::ButtonType b) { answers_.push_back({t, b}); };
        // The button order here is cancel, confirm, other; the host receives other, confirm,
        // cancel, as the first test checks in shown_.
        NativeAlert::showWithCallback("Quit", "Leave the game?", "Keep Playing", "Exit", "Later", tag, std::move(cb));
    }

    // The host's answer, as it arrives: any thread, effective on the next frame.
    void answer(const std::string& id, int which) {
        app_->on_alert_did_dismiss(id, which);
        app_->on_frame();
    }

    [[nodiscard]] std::vector<std::string> methods_called() const {
        std::vector<std::string> out;
        for (const auto& c : host_->calls()) out.push_back(c.method);
        return out;
    }

    std::vector<std::string> ids_ = {"a1", "a2"};
    std::size_t next_id_ = 0;
    std::vector<std::vector<std::string>> shown_;
    std::vector<Answer> answers_;
};

}  // namespace

TEST_F(NativeAlertTest, ShowsTheButtonsOtherConfirmCancelAndMapsTheAnswer) {
    install_alert_class();
    const struct {
        int which;
        NativeAlert::ButtonType button;
    } cases[] = {
        {-1, NativeAlert::ButtonType::Confirm}, {-2, NativeAlert::ButtonType::Cancel},
        {-3, NativeAlert::ButtonType::Other},   {0, NativeAlert::ButtonType::Other},
        {1, NativeAlert::ButtonType::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        answers_.clear();
        host_->clear_calls();
        show(7);
        // next_id_ is already past the dialog just shown: after the third show() it is 3, and (3 -
        // 1) % 2 = 0 gives a1.
        answer(ids_[(next_id_ - 1) % ids_.size()], c.which);
        EXPECT_EQ(answers_, (std::vector<Answer>{{7, c.button}}));
        EXPECT_EQ(methods_called(), (std::vector<std::string>{"HideBanner", "showNativeAlert", "ShowBanner"}));
    }
    EXPECT_EQ(shown_[0], (std::vector<std::string>{"Quit", "Leave the game?", "Later", "Exit", "Keep Playing"}));
    EXPECT_EQ(NativeAlert::pendingCount(), 0u);
}

TEST_F(NativeAlertTest, TwoAlertsAnsweredInReverseOrderEachRunTheirOwn) {
    install_alert_class();
    show(1);
    show(2);
    EXPECT_EQ(NativeAlert::pendingCount(), 2u);
    answer("a2", -2);
    answer("a1", -1);
    EXPECT_EQ(answers_, (std::vector<Answer>{{2, NativeAlert::ButtonType::Cancel}, {1, NativeAlert::ButtonType::Confirm}}));
    answers_.clear();
    answer("a1", -1);  // answered already
    EXPECT_TRUE(answers_.empty());
}

TEST_F(NativeAlertTest, AnUnknownIdRunsNothingButShowsTheBanner) {
    install_alert_class();
    show(1);
    host_->clear_calls();
    answer("zz", -1);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(methods_called(), std::vector<std::string>{"ShowBanner"});
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);
}

TEST_F(NativeAlertTest, WithoutTheHostMethodNothingIsShownOrKeptAndTheBannerStaysHidden) {
    show(1);
    // The call is recorded even though no such method is registered. With no id there is nothing
    // an answer could name, so no callback is kept waiting.
    EXPECT_EQ(methods_called(), (std::vector<std::string>{"HideBanner", "showNativeAlert"}));
    EXPECT_EQ(NativeAlert::pendingCount(), 0u);
}

TEST_F(NativeAlertTest, ACallbackMayShowANewAlertUnderTheSameId) {
    install_alert_class();
    ids_ = {"same"};
    show(1, [this](int tag, NativeAlert::ButtonType b) {
        answers_.push_back({tag, b});
        // Runs while the first answer is still being handled. The old entry must be gone before
        // its callback runs, or the new one under the same id would be lost with it.
        show(2);
    });
    answer("same", -1);
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);  // the new one, not erased after the first ran
    answer("same", -2);
    EXPECT_EQ(answers_, (std::vector<Answer>{{1, NativeAlert::ButtonType::Confirm}, {2, NativeAlert::ButtonType::Cancel}}));
}

TEST_F(NativeAlertTest, AnAnswerForAScreenThatIsGoneDoesNotRun) {
    install_alert_class();
    auto screen = eng::Layer::create();
    app_->engine().running_scene()->add_child(screen);
    auto record = [this](int t, NativeAlert::ButtonType b) { answers_.push_back({t, b}); };
    show(1, NativeAlert::bind(screen.get(), record));
    show(2, NativeAlert::bind(screen.get(), record));
    // While the screen lives, a bound callback runs like a plain one, so the silence further down
    // comes from the screen's end.
    answer("a1", -1);
    EXPECT_EQ(answers_, (std::vector<Answer>{{1, NativeAlert::ButtonType::Confirm}}));

    screen->remove_from_parent();
    // The test's own reference must go too, or the screen would stay alive and its callback would
    // still run.
    screen.reset();
    app_->on_frame();  // released
    answer("a2", -1);
    EXPECT_EQ(answers_.size(), 1u);
    EXPECT_EQ(NativeAlert::pendingCount(), 0u);
}
