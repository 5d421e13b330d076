#pragma once
// The player's profile: the hub's profile picture adds it to the hub at z 100. It shows the
// stored avatar (its edit icon opens the avatar choice), the name in an edit box, and the games,
// wins and high score; Close removes it 0.4 s after its tap. Every value is read once, when it
// opens.
//
// The name: the box starts empty with the stored name as its hint. Return with text stores the
// text under "UDPlayerName" and into PlayerName; return with an empty box stores nothing and
// shows "Player8862" as the hint. An entry given up (the keyboard's cancel: Escape, the phone's
// cancel key) stores nothing and shows the stored name again, as when the profile opened, not
// the text typed. What is stored is always whole UTF-8 of at most 23 code
// points: malformed bytes are replaced (U+FFFD), never stored as they came, and a cut never
// falls inside a letter's bytes. The name reaches log lines only as a "%s" argument.
#include <memory>
#include <string>
#include <string_view>

#include "engine/widgets/edit_box.h"
#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// The name as it is stored: valid UTF-8 (malformed bytes replaced by U+FFFD), cut to its
// first kMaxPlayerName code points.
inline constexpr int kMaxPlayerName = 23;
[[nodiscard]] std::string PlayerNameFromEntry(std::string_view typed);

class ProfileScreen : public TouchLockLayer, public eng::EditBoxDelegate {
public:
    static constexpr double kCloseDelay = 0.4;
    static constexpr float kIconLock = 0.4f;

    [[nodiscard]] static std::shared_ptr<ProfileScreen> create() { return make<ProfileScreen>(); }
    ~ProfileScreen() override;
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "ProfileScreen"; }

    // The entrance: the backdrop fades in over 1.4 s while the parts pop in at 0.2 s steps;
    // "pop up open.mp3" plays. It takes no touch lock.
    void Start_Effect();

    // The name box's events.
    void editing_began(eng::EditBox* box) override;
    void editing_ended(eng::EditBox* box) override;
    void editing_ended_with_action(eng::EditBox* box, int action) override;
    void text_changed(eng::EditBox* box, const std::string& text) override;
    void returned(eng::EditBox* box) override;

    [[nodiscard]] eng::EditBox* NameBox() const { return name_box_.get(); }
    [[nodiscard]] eng::Sprite* CloseButton() const { return close_.get(); }
    [[nodiscard]] eng::Sprite* AvtarPicture() const { return avatar_.get(); }
    [[nodiscard]] eng::Sprite* AvtarEditIcon() const { return avatar_edit_.get(); }
    [[nodiscard]] eng::Sprite* NameEditIcon() const { return name_edit_.get(); }
    // The value labels of "Total Games", "Total Wins" and "High Score".
    [[nodiscard]] eng::Label* GamesValue() const { return games_.get(); }
    [[nodiscard]] eng::Label* WinsValue() const { return wins_.get(); }
    [[nodiscard]] eng::Label* HighScoreValue() const { return high_score_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildNamePanel();
    std::shared_ptr<eng::Sprite> addRow(float x, float y, const char* title, const char* key,
                                        std::shared_ptr<eng::Label>& value);
    void openAvtarScreen();

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, close_, avatar_, avatar_edit_, name_panel_, name_edit_;
    std::shared_ptr<eng::Sprite> games_row_, wins_row_, high_score_row_;
    std::shared_ptr<eng::Label> games_, wins_, high_score_;
    std::shared_ptr<eng::EditBox> name_box_;
};
