/*
 * Shows the player's profile as a popup whose parts hang off one panel sprite, and lets the name
 * be edited in place. init reads the stored values while it builds the parts, then starts the
 * entrance and only then listens for touches, so neither works on a part that is not there yet.
 * Finished touches go to the close, avatar or name icon. Typing comes back through the edit box's
 * delegate calls, and of these only a return with text writes to the store.
 */
#include "game/screens/profile_screen.h"

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/utf8.h"
#include "game/contest/avatar_name.h"
#include "game/screens/avtar_screen.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Color3 kValueColour{159, 255, 255};
constexpr const char* kDefaultName = "Player8862";
constexpr float kNameBoxHeight = 40;

void Shadow(eng::Label* label) {
    if (label) label->enable_shadow({0, 0, 0, 255}, {0, -2}, 10);
}

}  // namespace

// The cut is made on decoded code points, so the limit counts code points and not bytes: thirty
// two-byte letters decode to 30 elements, are cut to 23 and encode to 46 bytes. Shorter names keep
// their length, and empty input gives an empty name.
std::string PlayerNameFromEntry(std::string_view typed) {
    std::u32string name = eng::decode_utf8(typed);
    if (name.size() > static_cast<std::size_t>(kMaxPlayerName)) name.resize(static_cast<std::size_t>(kMaxPlayerName));
    return eng::encode_utf8(name);
}

// The box is null when init gave up before buildNamePanel, hence the check.
ProfileScreen::~ProfileScreen() {
    // The box may outlive this layer by a frame (released after the frame); it must not call
    // back into a profile that is gone.
    if (name_box_) name_box_->set_delegate(nullptr);
}

bool ProfileScreen::init() {
    if (!TouchLockLayer::init()) return false;

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "ProfilePopup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto light = createSprite(panel_.get(), "ProfilePopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    light->run_action(act::repeat_forever(act::animate({"ProfilePopupLight1.png", "ProfilePopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "ProfilePopupTxt.png", {295, 756}, 1);
    close_ = createSprite(panel_.get(), "Popup_Close.png", {559, 713}, 1);
    // AvatarIconFile bounds the stored number: a damaged value shows avatar 1.
    avatar_ = createSprite(panel_.get(), AvatarIconFile(getUDint("UDPlayerAvtar")), {295, 598}, 1);
    avatar_edit_ = createSprite(avatar_.get(), "Profile_NameEditIcon.png", {133, 9}, 1);
    buildNamePanel();

    // addRow creates the value label and hands it back through its last argument; the returned row
    // is kept because Start_Effect pops it in.
    games_row_ = addRow(294, 288, "Total Games", "UDTotalGames", games_);
    wins_row_ = addRow(295, 178, "Total Wins", "UDTotalWin", wins_);
    createSprite(wins_row_.get(), "Profile_WinTrophy.png", {39, 30}, 1);
    high_score_row_ = addRow(295, 64, "High Score", "UDHighScore", high_score_);

    Start_Effect();
    ListenTouches(true, "ProfileScreen - ");
    return true;
}

// The panel sprite must exist before this runs, because the name panel is its child and the box
// takes its width from the name panel.
void ProfileScreen::buildNamePanel() {
    name_panel_ = createSprite(panel_.get(), "Profile_Panel1.png", {296, 400}, 1);
    name_edit_ = createSprite(name_panel_.get(), "Profile_NameEditIcon.png", {338, 51}, 1);
    Shadow(createLabel(name_panel_.get(), "Name", kFont, 170, 80, 32, kWhite, 1).get());

    name_box_ = eng::EditBox::create({name_panel_->content_size().width, kNameBoxHeight}, "");
    name_box_->set_anchor({0.5f, 0.5f});
    name_box_->set_position(176, 34);
    name_box_->set_text("");
    // The stored name is only the hint, so the box's text stays empty until the player types. That
    // is how returned() tells a new name from an untouched box. Text and hint share font, size and
    // colour, so the hint looks like a value.
    name_box_->set_placeholder(getUDstring("UDPlayerName"));
    name_box_->set_font(kFont, 30);
    name_box_->set_font_color(kValueColour);
    name_box_->set_placeholder_font(kFont, 30);
    name_box_->set_placeholder_font_color(kValueColour);
    name_box_->set_max_length(kMaxPlayerName);
    name_box_->set_input_mode(eng::EditInputMode::single_line);
    name_box_->set_return_key(eng::EditReturnKey::done);
    name_box_->set_input_flag(eng::EditInputFlag::capitalise_words);
    name_box_->set_text_alignment(eng::TextHAlign::center);
    // The destructor undoes this registration.
    name_box_->set_delegate(this);
    name_panel_->add_child(name_box_, 1);
}

std::shared_ptr<eng::Sprite> ProfileScreen::addRow(float x, float y, const char* title, const char* key,
                                                   std::shared_ptr<eng::Label>& value) {
    auto row = createSprite(panel_.get(), "Profile_Panel2.png", {x, y}, 1);
    Shadow(createLabel(row.get(), title, kFont, 130, 80, 36, kWhite, 1).get());
    value = createLabel(row.get(), std::to_string(getUDint(key)), kFont, 130, 28, 36, kValueColour, 1);
    return row;
}

// The numbers are start times in seconds. The close button comes last, at 1.4, just as the
// backdrop's fade ends. The other parts are children of the panel, so the panel has to lead at 0.
void ProfileScreen::Start_Effect() {
    PopInParts(backdrop_.get(), 1.4,
               {{panel_.get(), 0.0f},
                {title_.get(), 0.2f},
                {avatar_.get(), 0.4f},
                {name_panel_.get(), 0.6f},
                {games_row_.get(), 0.8f},
                {wins_row_.get(), 1.0f},
                {high_score_row_.get(), 1.2f},
                {close_.get(), 1.4f}});
}

void ProfileScreen::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    if (IsTapped(close_.get(), this, location)) {
        TapEffect(close_.get(), true);
        // Touches are shut off before the delayed removal, so a second tap during the 0.4 s cannot
        // start another close or open the avatar choice on a layer about to go.
        Disable_Touch();
        run_action(act::seq(act::delay(kCloseDelay), act::remove_self()));
    } else if (IsTapped(avatar_edit_.get(), this, location)) {
        // The lock lasts as long as the icon's delay, so further taps are ignored while the avatar
        // screen is pending.
        TouchMethod(kIconLock);
        TapEffect(avatar_edit_.get(), true);
        // On the icon, not the profile: the profile's own actions are its touch lock.
        avatar_edit_->run_action(act::seq(act::delay(kIconLock), act::call([this] { openAvtarScreen(); })));
    } else if (IsTapped(name_edit_.get(), this, location)) {
        TapEffect(name_edit_.get(), true);
        name_box_->open_keyboard();
    }
}

void ProfileScreen::openAvtarScreen() {
    if (auto screen = AvtarScreen::create()) add_child(screen, 100);
}

void ProfileScreen::editing_began(eng::EditBox* box) {
    // Clears the hint so that the old name does not show in the empty box while the player types.
    box->set_placeholder("");
    ENG_LOG("ProfileScreen", "editBox %p DidBegin !", static_cast<void*>(box));
}

void ProfileScreen::editing_ended(eng::EditBox* box) {
    ENG_LOG("ProfileScreen", "editBox %p DidEnd !", static_cast<void*>(box));
}

void ProfileScreen::editing_ended_with_action(eng::EditBox* box, int action) {
    ENG_LOG("ProfileScreen", "editBox %p DidEnd with action %d!", static_cast<void*>(box), action);
    // A return is dealt with in returned(); going on from here would wipe the text just entered.
    if (action == static_cast<int>(eng::EditEndAction::returned)) return;
    // Given up: the typed text goes, and the box shows the name that is stored.
    box->set_text("");
    box->set_placeholder(getUDstring("UDPlayerName"));
}

void ProfileScreen::text_changed(eng::EditBox* box, const std::string& text) {
    ENG_LOG("ProfileScreen", "editBox %p TextChanged, text: %s ", static_cast<void*>(box), text.c_str());
    box->set_text(text);
}

void ProfileScreen::returned(eng::EditBox* box) {
    if (!box->text().empty()) {
        // The global and the store get the same cleaned string, so the running game and the next
        // launch agree on the name.
        PlayerName = PlayerNameFromEntry(box->text());
        setUDstring("UDPlayerName", PlayerName);
    } else {
        box->set_placeholder(kDefaultName);
    }
    ENG_LOG("ProfileScreen", "Name=%s", box->text().c_str());
}
