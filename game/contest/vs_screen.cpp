/*
 * Plays the versus splash as independent action sequences that share one clock, all started in
 * init. The halves close by 0.3 s, the avatars meet at 0.5 s and reach their corners at 0.7 s,
 * just as the sign is fully grown and the fires start outwards. The fires stop at 1.0 s, and the
 * picture then rests until the timer calls ChangeView.
 */
#include "game/contest/vs_screen.h"

#include "engine/core/actions.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "game/contest/avatar_name.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {
namespace act = eng::act;
constexpr eng::Vec2 kCentre{318, 568};
}  // namespace

bool VSScreen::init() {
    if (!TouchLockLayer::init()) return false;

    first_half_ = createSprite(this, "VSSBg_1.png", {-mrXGap, 1136 - mrXGap}, 1);
    first_half_->set_anchor({0, 0});
    // The two halves are anchored at opposite corners, so their end points are simply the opposite
    // corners of the 640 x 1136 layout.
    second_half_ = createSprite(this, "VSSBg_2.png", {640 + mrXGap, -mrXGap}, 1);
    second_half_->set_anchor({1, 1});
    first_half_->run_action(act::move_to(0.3, {0, 0}));
    second_half_->run_action(act::move_to(0.3, {640, 1136}));

    // The fires are held only by the step that starts them; they stay after they finish.
    auto fire1 = AddParticle(this, "VSScreenFirePrtcle.plist", kCentre, true, false, 1);
    auto fire2 = AddParticle(this, "VSScreenFirePrtcle.plist", kCentre, true, false, 1);
    if (fire2) fire2->set_rotation(180);
    run_action(act::seq(act::delay(0.7), act::call([fire1, fire2] {
        const eng::Vec2 ends[2] = {{-mrXGap, -mrYGap}, {640 + mrXGap, 1136 + mrYGap}};
        eng::ParticleSystem* fires[2] = {fire1.get(), fire2.get()};
        for (int i = 0; i < 2; ++i) {
            if (!fires[i]) continue;
            fires[i]->reset_system();
            eng::ParticleSystem* fire = fires[i];
            // The raw pointer is enough here because the action runs on the very fire it stops.
            fire->run_action(act::seq(act::move_to(0.3, ends[i]), act::call([fire] { fire->stop_system(); })));
        }
    })));

    vs_sign_ = createSprite(this, "VSSBg_VS.png", kCentre, 1);
    vs_sign_->set_scale(0);
    vs_sign_->run_action(act::seq(act::delay(0.5), act::scale_to(0.2, 1.0f)));

    player_ = createSprite(this, AvatarIconFile(getUDint("UDPlayerAvtar")), {-500, 568}, 1);
    AddAvatarName(player_.get(), getUDstring("UDPlayerName"));
    opponent_ = createSprite(this, OpponentAvatarFile(getUDint("OpponentAvtar")), {1500, 568}, 1);
    AddAvatarName(opponent_.get(), getUDstring("OpponentCharacterName"));
    // The avatars start 820 and 1180 units from the meeting point but both take 0.2 s, so they
    // arrive together; changing one duration breaks the meeting.
    player_->run_action(act::seq(act::delay(0.3), act::move_to(0.2, {320, 568}), act::move_to(0.2, {153, 840})));
    opponent_->run_action(act::seq(act::delay(0.3), act::move_to(0.2, {320, 568}), act::move_to(0.2, {489, 224})));

    schedule_once([this](float) { ChangeView(); }, kSwitchDelay, "VSScreen.ChangeView");
    ListenTouches(true, "VSScreen - ");
    return true;
}

// RunningView is read when the timer fires, not when the splash is created.
void VSScreen::ChangeView() { LoadingScreen::RedirectView(RunningView, true); }
