/*
 * Builds a popup whose parts hang from one panel, plays their staggered entrance and removes
 * itself after a tap on the button. init creates every part before it starts the entrance, which
 * uses them all, and listens for touches last. The icon has no picture until ItemChange is called,
 * which needs init to have run.
 */
#include "game/room/item_unlock_popup.h"

#include "engine/core/actions.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/shell/ui_helpers.h"

namespace act = eng::act;

bool ItemUnlockPopup::init() {
    if (!TouchLockLayer::init()) return false;

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "CountryPopup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "CountryPopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    // Two pictures at 0.5 s each make the glow blink once a second for as long as the popup lives.
    glow->run_action(act::repeat_forever(act::animate({"CountryPopupLight1.png", "CountryPopupLight2.png"}, 0.5)));
    title_picture_ = createSprite(panel_.get(), "NIT_PopupTxt.png", {296, 555}, 1);
    frame_ = createSprite(panel_.get(), "MainThumb.png", {297, 410}, 1);
    const eng::Size frame = frame_->content_size();
    icon_ = eng::Sprite::create_empty();  // its picture comes with ItemChange
    // The icon is a child of the frame, so it pops in and grows with it and needs no effect of its
    // own.
    icon_->set_position(frame.width / 2, frame.height / 2);
    frame_->add_child(icon_, 1);

    title_ = createLabel(panel_.get(), "Congratulations", "Alfredo_Heavy.ttf", 295, 280, 50, {255, 255, 255}, 1);
    text_ = createLabel(panel_.get(), "Apply new item for stunning looks!", "Alfredo_Heavy.ttf", 298, 177, 30,
                        {95, 228, 251}, 1);
    if (text_) {
        text_->set_dimensions({490, 80});
        text_->set_horizontal_alignment(eng::TextHAlign::center);
    }
    button_ = createSprite(panel_.get(), "NIT_PopupBtn.png", {297, 70}, 1);

    Start_Effect();
    ListenTouches(true, "ItemUnlockPopup - ");
    return true;
}

void ItemUnlockPopup::ItemChange(const std::string& file) { icon_->set_texture(file); }

void ItemUnlockPopup::Start_Effect() {
    backdrop_->set_opacity(0);
    backdrop_->run_action(act::fade_in(1.0));
    // The first number steps by 0.2 from part to part, so the button comes last, at 1.0. The frame
    // ends at 1.2 times its size, the others at 1.
    PopupEffect(0.0f, panel_.get(), 1, 1);
    PopupEffect(0.2f, title_picture_.get(), 1, 1);
    PopupEffect(0.4f, frame_.get(), 1.2f, 1.2f);
    PopupEffect(0.6f, title_.get(), 1, 1);
    PopupEffect(0.8f, text_.get(), 1, 1);
    PopupEffect(1.0f, button_.get(), 1, 1);
    PlaySound("NewItemUnlock.mp3", false);
    PlaySound("pop up open.mp3", false);
}

void ItemUnlockPopup::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked() || !IsTapped(button_.get(), this, location)) return;
    TapEffect(button_.get(), true);
    // The wait runs on the popup itself and leaves time for the button's tap effect to be seen
    // before everything goes.
    run_action(act::seq(act::delay(kCloseDelay), act::remove_self()));
}
