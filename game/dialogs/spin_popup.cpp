/*
 * Runs the wheel from tap to payout, with the result settled before the wheel moves. A tap on the
 * free button or the video poll in update() leads to Spin(), which fixes the landing, stores what
 * it pays as owed and starts the turn. A timer then reaches Pay() through getSpinReward(), or
 * on_exit() calls it early if the dialog goes first. The spinning_ flag lets just one of the two
 * pay, and both derive the landing from landing_rotation_.
 */
#include "game/dialogs/spin_popup.h"

#include <array>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/progress/diamond_gain.h"
#include "game/progress/owed_rewards.h"
#include "game/shell/currency.h"
#include "game/shell/demo_class.h"
#include "game/shell/game_services.h"
#include "game/shell/local_time.h"
#include "game/shell/store.h"
#include "game/shell/top_panel.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr const char* kRewardKey = "rewardAdSpin";
constexpr eng::Vec2 kDiamondCounter{375, 968};
constexpr double kButtonDelay = 0.2;
// Longer than the 0.2 s button delay plus the 10 s turn, so the lock covers the whole spin up to
// its payout.
constexpr float kSpinLock = 12.0f;

// Captions by segment index, drawn only; the payout is looked up by angle in kPayouts and never
// reads this text.
constexpr std::array<const char*, SpinPopup::kSegments> kSegmentLabels = {"10", "oops", "5",    "+1 spin",
                                                                           "2",  "oops", "100", "+1 spin"};

// Landing ranges by rising b; each row holds up to and including `last`.
struct Range {
    int last;
    SpinPopup::Reward reward;
};
constexpr std::array<Range, 9> kPayouts = {{
    {44, {SpinPopup::Payout::nothing, 0}},
    {59, {SpinPopup::Payout::diamonds, 5}},
    {89, {SpinPopup::Payout::diamonds, 2}},
    {135, {SpinPopup::Payout::extra_spin, 0}},
    {179, {SpinPopup::Payout::diamonds, 5}},
    {225, {SpinPopup::Payout::nothing, 0}},
    {269, {SpinPopup::Payout::diamonds, 10}},
    {316, {SpinPopup::Payout::extra_spin, 0}},
    {359, {SpinPopup::Payout::diamonds, 100}},
}};

}  // namespace

SpinPopup::Reward SpinPopup::RewardFor(int landing) {
    // The first row whose end is not below the landing wins, so the rows must stay in rising
    // order: 60 passes 44 and 59, stops at 89 and pays 2 diamonds. A value above 359 falls through
    // to the default, which pays nothing.
    for (const Range& r : kPayouts)
        if (landing <= r.last) return r.reward;
    return {};
}

SpinPopup::~SpinPopup() = default;

bool SpinPopup::init() {
    if (!TouchLockLayer::init()) return false;
    if (auto top = TopPanel::create()) {
        add_child(top, 100);
        top->setDiamondPanel();
        top->DisableShopBtn();
    }
    buildWheel();
    // Switches the buttons' visibility, so it has to follow buildWheel(), which creates them.
    checkFreeSpin();
    Start_Effect();
    ListenTouches(true, "SpinPopup - ");
    return true;
}

void SpinPopup::buildWheel() {
    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "Spin_Popup.png", {320, 518}, 1);
    eng::Node* panel = panel_.get();
    const eng::Size ps = panel_->content_size();
    auto glow = createSprite(panel, "Spin_Light1.png", {ps.width / 2, ps.height / 2}, 1);
    glow->run_action(act::repeat_forever(act::animate({"Spin_Light1.png", "Spin_Light2.png"}, 0.5)));
    header_ = createSprite(panel, "Spin_HeaderTxt.png", {297, 751}, 1);
    auto text = createLabel(panel, "Spin the wheel to collect your free daily gift", kFont, 300, 195, 50,
                            {255, 255, 255}, eng::Node::kNoTag);
    text->set_dimensions({515, 100});
    text->set_horizontal_alignment(eng::TextHAlign::center);
    createSprite(panel, "Spin_Stand.png", {301, 465}, 1);
    wheel_ = createSprite(panel, "Spin_ColorCircle.png", {300, 495}, 1);
    createSprite(panel, "Spin_Hammer.png", {301, 465}, 1);
    spin_ = createSprite(panel, "Spin_SpinBtn.png", {295, 111}, 1);
    // The free and video buttons share one place and only one is meant to show; the wheel opens on
    // the video button until checkFreeSpin() swaps them.
    spin_->set_visible(false);
    video_ = createSprite(panel, "Spin_VideoBtn.png", {295, 111}, 1);
    no_thanks_ = createLabel(panel, "No Thanks", kFont, 298, 42, 40, {255, 255, 255}, 1);

    const eng::Size ws = wheel_->content_size();
    for (int i = 0; i < kSegments; ++i) {
        auto holder = createSprite(wheel_.get(), "Spin_Dummy.png", {ws.width / 2, ws.height / 2}, 1);
        // The holder is a pivot: its corner sits on the wheel's centre, so its rotation swings
        // icon and caption round to their segment, 91.2 degrees for index 2.
        holder->set_anchor({0, 1});
        holder->set_rotation(static_cast<float>(i) * kSegmentStep);
        holder->set_opacity(0);
        const bool even = i % 2 == 0;
        if (even) {
            auto icon = createSprite(holder.get(), "Spin_Diamond.png", {55, 85}, 1);
            const float w = icon->content_size().width;
            // Scales the icon to 30 points wide whatever the texture's size; a zero width would
            // divide by zero.
            if (w > 0) icon->set_scale(30.0f / w);
            icon->set_rotation(115);
        }
        const eng::Vec2 at = even ? eng::Vec2{96, 65} : eng::Vec2{83, 68};
        auto label = createLabel(holder.get(), kSegmentLabels[i], kFont, at.x, at.y, 30, {255, 255, 255},
                                 eng::Node::kNoTag);
        label->set_dimensions({120, 40});
        label->set_horizontal_alignment(eng::TextHAlign::center);
        label->set_vertical_alignment(eng::TextVAlign::center);
        label->set_rotation(even ? 115.0f : 25.0f);
    }
}

void SpinPopup::Start_Effect() {
    PopInParts(backdrop_.get(), 3.1,
               {{panel_.get(), 0.0f},
                {header_.get(), 0.2f},
                {spin_.get(), 0.4f},
                {video_.get(), 0.4f},
                {no_thanks_.get(), 3.1f}});
}

// Only ever turns the free button on. On the stored day the flag decides, and without it the
// buttons stay as they were; on another day the new day is stored and the spin is offered without
// the flag. Pay() calls this again, so a date that changes during a turn is noticed when it ends.
void SpinPopup::checkFreeSpin() {
    const int today = LocalNow().day;
    const int last = getUDint("LastDate");
    ENG_LOG("SpinPopup", "timeinfo->tm_mday==%d", today);
    ENG_LOG("SpinPopup", "LastDate==%d", last);
    if (today == last) {
        if (!getUDbool("setfreespin")) return;
    } else {
        setUDint("LastDate", today);
    }
    video_->set_visible(false);
    spin_->set_visible(true);
}

void SpinPopup::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    // The visibility tests decide which button was meant, since both cover the same spot.
    if (spin_->visible() && IsTapped(spin_.get(), this, location)) {
        TapEffect(spin_.get(), true);
        free_spin_ = true;  // spent as the spin starts
        spin_->run_action(act::seq(act::delay(kButtonDelay), act::call([this] { Spin(); })));
        TouchMethod(kSpinLock);
    } else if (video_->visible() && IsTapped(video_.get(), this, location)) {
        TapEffect(video_.get(), true);
        video_->run_action(act::seq(act::delay(kButtonDelay), act::call([] {
                                        demoClass::ShowRewardVideo(kRewardKey);
                                        setUDbool(kRewardKey, true);
                                    })));
        schedule_update();
        TouchMethod(static_cast<float>(kButtonDelay));
    } else if (no_thanks_->visible() && IsTapped(no_thanks_.get(), this, location)) {
        TapEffect(no_thanks_.get(), true);
        // No unlock is timed here because the dialog removes itself after the delay.
        Disable_Touch();
        no_thanks_->run_action(act::seq(act::delay(kButtonDelay), act::call([this] { remove_from_parent(); })));
    }
}

void SpinPopup::update(float) {
    if (!getUDbool(kRewardKey)) return;
    video_->set_visible(false);
    unschedule_update();
    // Stays open across Spin(), so clearing the video's flag and storing the owed payout fall into
    // the same group.
    StoreGroup start;  // the video's flag taken with the spin it starts
    setUDbool(kRewardKey, false);
    // Keeps Spin() from spending a stored free spin on a turn that a video has paid for.
    free_spin_ = false;
    Spin();
    TouchMethod(kSpinLock);
}

void SpinPopup::Spin() {
    if (spinning_) return;
    spin_->set_visible(false);
    PlaySound("spinwheel.mp3", false);
    // At least 83 full turns, split 85 to 15 between the two phases. From rotation 0, a draw of
    // 30130 turns 25610.5 and then 4519.5 degrees; 30130 % 360 is 250, which pays 10 diamonds.
    spin_angle_ = static_cast<int>(eng::uniform_int(GameRandom().twister(), 30000, 30360));
    const float first = static_cast<float>(0.85 * spin_angle_);
    const float second = static_cast<float>(0.15 * spin_angle_);
    // Where the two turns leave the wheel, added as the turns add them.
    landing_rotation_ = (wheel_->rotation() + first) + second;
    spinning_ = true;
    {
        StoreGroup start;
        // Cleared before the landing is looked at: a free spin that lands on "+1 spin" sets the
        // flag again below, and the reverse order would wipe it.
        if (free_spin_) setUDbool("setfreespin", false);
        free_spin_ = false;
        const Reward reward = RewardFor(static_cast<int>(landing_rotation_) % 360);
        if (reward.payout == Payout::diamonds) OweReward(::Reward::spin, reward.diamonds);
        else if (reward.payout == Payout::extra_spin) setUDbool("setfreespin", true);
    }
    // The 3 s and 7 s phases must add up to kSpinSeconds, as the payout timer runs separately from
    // these actions.
    wheel_->run_action(act::seq(act::ease_quintic_in(act::rotate_by(3.0, first)),
                                act::ease_quintic_out(act::rotate_by(7.0, second))));
    wheel_->schedule_once([this](float) { getSpinReward(); }, static_cast<float>(kSpinSeconds), "SpinPopup.Reward");
}

void SpinPopup::getSpinReward() {
    if (!spinning_) return;
    // Snaps to the computed landing, so the wheel shows the paid angle even if the timer fires
    // slightly before the last action frame.
    wheel_->set_rotation(landing_rotation_);
    Pay(static_cast<int>(landing_rotation_) % 360, true);
}

void SpinPopup::Pay(int landing, bool on_screen) {
    // Cleared first, so a later on_exit() finds nothing left to pay.
    spinning_ = false;
    spin_angle_ = landing;
    const Reward reward = RewardFor(landing);
    ENG_LOG("SpinPopup", "landing %d", landing);
    if (reward.payout == Payout::diamonds) {
        (void)PayOwed(::Reward::spin, reward.diamonds);
        PlaySound("KeyDiamondCollect.mp3", false);
        if (on_screen) (void)AddDiamondToPanel(this, wheel_.get(), kDiamondCounter);
    } else if (reward.payout == Payout::extra_spin) {
        // The extra spin was already stored when the turn started; only the buttons are left to
        // change.
        if (on_screen) {
            video_->set_visible(false);
            spin_->set_visible(true);
        }
    }
    if (!on_screen) return;
    // After a "+1 spin" landing the free button is showing and the video button stays hidden;
    // otherwise the next spin costs a video, unless checkFreeSpin() then finds a free one.
    if (!spin_->visible()) video_->set_visible(true);
    checkFreeSpin();
}

void SpinPopup::on_exit() {
    // A spin still turning is paid now, from the landing fixed at its start.
    if (spinning_) {
        ENG_LOG("SpinPopup", "closed while spinning: paying the spin now");
        // Off screen, Pay() credits the diamonds but skips the flight and the buttons, as the
        // dialog is on its way out.
        Pay(static_cast<int>(landing_rotation_) % 360, false);
    }
    TouchLockLayer::on_exit();
}
