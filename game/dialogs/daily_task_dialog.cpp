// The daily-task dialog: the daily reset and draw, the three rows, claims and the countdown.
#include <cstdio>
#include <random>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/dialogs/daily_task.h"
#include "game/progress/diamond_gain.h"
#include "game/progress/owed_rewards.h"
#include "game/shell/currency.h"
#include "game/shell/game_services.h"
#include "game/shell/local_time.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Vec2 kDiamondCounter{375, 968};
constexpr eng::Color4 kShadow{0, 0, 0, 255};

// The claim keys count rows from 0 and the task keys from 1: row 0 uses "IsDCClaimed0" and
// "Task1". Changing either offset would lose what is already stored.
std::string row_claimed_key(int row) { return StoreKey("IsDCClaimed%d", row); }
std::string row_task_key(int row) { return StoreKey("Task%d", row + 1); }

eng::EntropySource& entropy() { return GameRandom().entropy(); }

// A label in a box that shrinks its text to fit, centred.
std::shared_ptr<eng::Label> boxed_label(eng::Node* parent, const std::string& text, eng::Vec2 at, float size,
                                        eng::Color3 colour, eng::Size box) {
    auto label = createLabel(parent, text, kFont, at.x, at.y, size, colour, 1);
    label->set_dimensions(box);
    label->set_horizontal_alignment(eng::TextHAlign::center);
    label->set_vertical_alignment(eng::TextVAlign::center);
    return label;
}

// Two ints of up to 11 characters, the slash and the terminator need 24 bytes, so the buffer holds
// any pair.
std::string progress_text(int count, int target) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", count, target);
    return text;
}

// Guards ids read from the store before they index kTasks.
bool valid_task(int id) { return id >= 0 && id < DailyTask::kTaskCount; }

}  // namespace

// The order matters: ResetAndPick fills tasks_, buildRows uses those ids to index the task table,
// and CheckTaskClaimedorNot then changes the labels and tags of the rows just built.
bool DailyTask::init() {
    if (!TouchLockLayer::init()) return false;
    {
        StoreGroup reset;  // a new day's counters, tasks and day in one write
        ResetAndPick();
    }

    createSprite(this, "Transparent.png", {320, 568}, 1);
    popup_ = createSprite(this, "Setting_Popup.png", {320, 568}, 1);
    eng::Node* popup = popup_.get();
    const eng::Size size = popup_->content_size();
    close_ = createSprite(popup, "Popup_Close.png", {550, 515}, 5);
    auto light = createSprite(popup, "Setting_PopupLight1.png", {size.width / 2, size.height / 2}, 1);
    light->run_action(act::repeat_forever(act::animate({"Setting_PopupLight1.png", "Setting_PopupLight2.png"}, 0.5)));
    createSprite(popup, "DC_PopupTxt.png", {297, 555}, 1);
    auto time_panel = createSprite(popup, "DC_TimePanel.png", {298, 476}, 1);
    createSprite(time_panel.get(), "DC_TimeClock.png", {57, 37}, 1);
    // Shows "24:00:00" until the first update() puts in the real time left.
    countdown_ = boxed_label(time_panel.get(), Countdown(0, 0, 0), {152, 31}, 50, {255, 255, 255}, {140, 35});
    buildRows();

    CheckTaskClaimedorNot();
    PlaySound("pop up open.mp3", false);
    schedule_update();
    ListenTouches(true, "DailyTask - ");
    return true;
}

// Decides whether today's rows must be drawn, loads the stored ids, and draws new ones when the
// day has changed or the stored ids are unusable. On return tasks_ holds three different valid
// ids, which the rest of the dialog relies on without checking again.
void DailyTask::ResetAndPick() {
    const eng::LocalTime now = LocalNow();
    const int stored_day = getUDint("CurrentDay");
    ENG_LOG("DailyTask", "getUDint(CurrentDay)==%d", stored_day);
    ENG_LOG("DailyTask", "timeinfo->tm_mday==%d", now.day);
    bool pick = false;
    // Any difference counts as a new day, so a clock set back to an earlier date also resets the
    // counters and draws again.
    if (stored_day != now.day) {
        setUDint("CurrentDay", now.day);
        // All counters are cleared, not just those of the rows on show, because any task may be
        // drawn next.
        for (int id = 0; id < kTaskCount; ++id) NULLDailyC(id);
        pick = true;
    }
    for (int r = 0; r < kRows; ++r) tasks_[r] = getUDint(row_task_key(r));
    // Each id must be in range and no two may be equal: 2, 5, 2 fails on the first and third, and
    // 0, 3, 7 fails because the ids end at 6.
    const bool stored_ok = valid_task(tasks_[0]) && valid_task(tasks_[1]) && valid_task(tasks_[2]) &&
                           tasks_[0] != tasks_[1] && tasks_[0] != tasks_[2] && tasks_[1] != tasks_[2];
    if (!pick && !stored_ok) {
        // A damaged store must not index the task table: today's rows are drawn again, the
        // counters kept.
        ENG_WARN("DailyTask", "stored tasks %d, %d, %d are not three tasks 0..6; drawing today's again", tasks_[0],
                 tasks_[1], tasks_[2]);
        pick = true;
    }
    if (!pick) return;

    // Starting from every id once and only shuffling keeps the list free of duplicates, so its
    // first three entries are always different tasks. A result of 4, 1, 6, 0, 2, 5, 3 stores 4, 1
    // and 6 as Task1 to Task3.
    std::array<int, kTaskCount> list{};
    for (int id = 0; id < kTaskCount; ++id) list[id] = id;
    // The generator takes one number from the entropy source as its seed; the second shuffle draws
    // from that source directly and reorders the result of the first.
    std::mt19937 twister(entropy().next());
    eng::shuffle(list, twister);
    eng::shuffle(list, entropy());
    for (int r = 0; r < kRows; ++r) {
        tasks_[r] = list[r];
        setUDint(row_task_key(r), list[r]);
        // A new day's rows start unclaimed.
        setUDbool(row_claimed_key(r), false);
    }
}

void DailyTask::buildRows() {
    for (int r = 0; r < kRows; ++r) {
        const DailyTaskRecord& task = kTasks[tasks_[r]];
        Row& row = rows_[r];
        // The rows stand 140 apart, at y 370, 230 and 90.
        row.panel = createSprite(popup_.get(), "DC_TaskPanel.png", {302, 370.0f - 140.0f * r}, 1);
        row.text = boxed_label(row.panel.get(), task.text, {120, 60}, 30, {143, 0, 185}, {220, 100});
        row.progress_box = createSprite(row.panel.get(), "DC_RewardBox.png", {280, 64}, 1);
        const eng::Size pb = row.progress_box->content_size();
        // Shows the raw count, which may exceed the target; CheckTaskClaimedorNot replaces it with
        // the target for a finished row, so 7 of 5 reads "5/5".
        row.progress_label = boxed_label(row.progress_box.get(), progress_text(Count(tasks_[r]), task.target),
                                         {pb.width / 2, pb.height / 2}, 25, {255, 255, 255}, {95, 30});
        row.progress_label->set_anchor({0.5f, 0.5f});
        row.progress_label->enable_shadow(kShadow, {2, -2}, 0);
        row.reward_box = createSprite(row.panel.get(), "DC_RewardBox.png", {393, 64}, 1);
        createSprite(row.reward_box.get(), "DC_Diamond.png", {54, 57}, 1);
        row.reward_label =
            boxed_label(row.reward_box.get(), std::to_string(task.reward), {50, 15}, 30, {255, 255, 255}, {80, 30});
        row.reward_label->set_anchor({0.5f, 0.5f});
        row.reward_label->enable_shadow(kShadow, {2, -2}, 0);
    }
}

// Leaves an unfinished row as built, dims a claimed one, and labels and tags a finished, unclaimed
// one so that onTouchEnded accepts it. It runs after building and again after each payment.
void DailyTask::CheckTaskClaimedorNot() {
    for (int r = 0; r < kRows; ++r) {
        const DailyTaskRecord& task = kTasks[tasks_[r]];
        Row& row = rows_[r];
        if (Count(tasks_[r]) < task.target) continue;
        row.progress_label->set_text(progress_text(task.target, task.target));
        if (getUDbool(row_claimed_key(r))) {
            // The dimming also blocks taps. The tag set when the row became claimable is not
            // removed here, so the opacity test in onTouchEnded is what turns a claimed row away.
            for (eng::Node* n : {static_cast<eng::Node*>(row.panel.get()), static_cast<eng::Node*>(row.text.get()),
                                 static_cast<eng::Node*>(row.progress_box.get()),
                                 static_cast<eng::Node*>(row.progress_label.get()),
                                 static_cast<eng::Node*>(row.reward_box.get()),
                                 static_cast<eng::Node*>(row.reward_label.get())})
                n->set_opacity(150);
            row.reward_label->set_text("Claimed");
        } else {
            row.reward_label->set_text("Claim");
            row.reward_box->set_tag(kClaimableTag);
        }
    }
}

// At 22:15:30 the day is 80130 seconds old, which leaves 6270: 1 hour, then 2670 / 60 = 44
// minutes, then 30 seconds, giving "01:44:30".
std::string DailyTask::Countdown(int hour, int minute, int second) {
    const int left = 86400 - (3600 * hour + 60 * minute + second);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left / 3600, left % 3600 / 60, left % 60);
    return text;
}

void DailyTask::update(float) {
    const eng::LocalTime now = LocalNow();
    const std::string text = Countdown(now.hour, now.minute, now.second);
    // This runs every frame, but the text changes once a second, so the label is left alone in
    // between.
    if (text != countdown_->text()) countdown_->set_text(text);
}

void DailyTask::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    if (location.x >= 0 && location.x <= 100 && location.y >= 0 && location.y <= 100) setUDint("CurrentDay", 0);

    if (close_->visible() && IsTapped(close_.get(), this, location)) {
        TapEffect(close_.get(), true);
        // The wait lets the tap effect show before the dialog goes. It runs on the button, which
        // belongs to this dialog, and the return keeps the same tap from also reaching a row.
        close_->run_action(act::seq(act::delay(0.2), act::call([this] { remove_from_parent(); })));
        TouchMethod(0.5f);
        return;
    }
    for (int r = 0; r < kRows; ++r) {
        eng::Sprite* box = rows_[r].reward_box.get();
        // The tag admits finished rows and full opacity excludes claimed ones; both are needed
        // because a claimed row may keep its tag.
        if (!IsTapped(box, this, location) || box->tag() != kClaimableTag || box->opacity() != 255) continue;
        TapEffect(box, true);
        // The claim is recorded before the flight begins, so that Claim has something to pay at
        // the landing and on_exit something to cancel.
        OweDailyClaim(r, kTasks[tasks_[r]].reward);
        const float flight = AddDiamondToPanel(this, box, kDiamondCounter);
        // On the box: closing the dialog before the landing cancels the claim.
        box->run_action(act::seq(act::delay(flight), act::call([this, r] { Claim(r); })));
    }
}

void DailyTask::on_exit() {
    // The loop below cancels by this dialog's row count while the claims are kept for kDailyRows
    // rows; if the two differed, some claims could be missed or a row that does not exist
    // cancelled.
    static_assert(kRows == kDailyRows);
    for (int r = 0; r < kRows; ++r) CancelDailyClaim(r);
    TouchLockLayer::on_exit();
}

// Runs when the diamonds land. It reads the mark and the counter again instead of trusting the
// tap, since either may have changed during the flight.
void DailyTask::Claim(int row) {
    const DailyTaskRecord& task = kTasks[tasks_[row]];
    const std::string mark = row_claimed_key(row);
    if (getUDbool(mark) || Count(tasks_[row]) < task.target) {
        ENG_WARN("DailyTask", "row %d: already claimed or not done; nothing paid", row);
        return;
    }
    // A false result means that no claim is owed for this row any more, so there is neither a
    // sound nor a refresh.
    if (!PayDailyClaim(row)) {
        ENG_WARN("DailyTask", "row %d: its claim is owed no more; nothing paid", row);
        return;
    }
    PlaySound("KeyDiamondCollect.mp3", false);
    // This method does not write the mark itself; the row dims here only if the mark reads true
    // after the payment.
    CheckTaskClaimedorNot();
}
