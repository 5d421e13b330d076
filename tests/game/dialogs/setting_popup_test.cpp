/*
 * Drives the settings popup with simulated touches and checks what they leave behind: the volume
 * globals, the stored values, the audio service and the pause state of the screen beneath. The
 * popup hangs under a plain layer standing in for that screen, so a pause of the layer has to
 * leave the popup's own branch running. The tests advance time with run(), and whether a tap
 * counts depends on the seconds run since open().
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/widgets/slider.h"
#include "game/dialogs/setting_popup.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class SettingPopupTest : public GameFixture {
protected:
    SettingPopupTest() {
        bare_engine();
        scene()->add_child(screen);
    }
    // The local shared pointer ends here, so the returned raw pointer is valid only while the
    // popup stays on the screen. After a close, ask shown() instead, which gives null once the
    // popup is gone.
    SettingPopup* open() {
        auto popup = SettingPopup::create();
        screen->add_child(popup, 100);
        return popup.get();
    }
    // A drag on the slider from its left end to `fraction` of its track, ending there.
    void drag(eng::Slider* slider, float fraction) {
        const eng::Size s = slider->content_size();
        engine().touch_down(1, slider->to_world_space({1, s.height / 2}));
        engine().touch_move(1, slider->to_world_space({s.width * fraction / 2, s.height / 2}));
        engine().touch_up(1, slider->to_world_space({s.width * fraction, s.height / 2}));
    }
    [[nodiscard]] SettingPopup* shown() { return dynamic_cast<SettingPopup*>(screen->child_by_name("SettingPopup")); }

    std::shared_ptr<eng::Layer> screen = eng::Layer::create();
};

TEST_F(SettingPopupTest, SlidersSetVolumesAndStoreThemAndReopenTruncated) {
    SettingPopup* popup = open();
    EXPECT_EQ(popup->SoundSlider()->percent(), 100) << "first install: both at 100";
    EXPECT_EQ(popup->MusicSlider()->percent(), 100);
    run(1.5);

    struct Case {
        float fraction;
        float volume;
    };
    // The order matters: 0.53 comes last and is the sound volume that the later checks and the
    // reopened popup expect.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.53f, 0.53f}}) {
        drag(popup->SoundSlider(), c.fraction);
        EXPECT_FLOAT_EQ(SoundVolume, c.volume);
        EXPECT_FLOAT_EQ(getUDfloat("SoundVolume"), c.volume);
        EXPECT_FLOAT_EQ(audio_->effects_volume(), c.volume);
        EXPECT_FLOAT_EQ(MusicVolume, 1.0f) << "the music is not touched";
    }
    {
        eng::LogCapture log;
        drag(popup->MusicSlider(), 0.25f);
        EXPECT_TRUE(log.contains("MusicVolume===0.250000"));
    }
    EXPECT_FLOAT_EQ(MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(getUDfloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(audio_->music_volume(), 0.25f);
    EXPECT_FLOAT_EQ(SoundVolume, 0.53f);

    popup->remove_from_parent();
    SettingPopup* again = open();
    // The percent is cut, not rounded: about 52.999997 becomes 52, while 0.25 is exact in binary
    // and gives 25.
    EXPECT_EQ(again->SoundSlider()->percent(), 52) << "0.53 in single precision times 100 is below 53";
    EXPECT_EQ(again->MusicSlider()->percent(), 25);
}

TEST_F(SettingPopupTest, EntranceThenPauseOfTheScreenBeneathAt1Point2Seconds) {
    open();
    EXPECT_EQ(effects("pop up open.mp3"), 1);
    run(1.1);
    EXPECT_FALSE(screen->paused());
    run(0.2);
    EXPECT_TRUE(screen->paused());
    EXPECT_TRUE(audio_->effects_paused());
    EXPECT_FALSE(shown()->paused());
    EXPECT_FALSE(shown()->SoundSlider()->paused()) << "the sliders, a level deeper, keep working";
}

TEST_F(SettingPopupTest, CloseResumesTheScreenAndRemovesThePopup0Point4SecondsLater) {
    SettingPopup* popup = open();
    run(1.5);
    tap_node(*popup->CloseButton());
    // The two runs bracket the removal at 0.4 s: still there after 0.3 s, gone after 0.5 s.
    run(0.3);
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(shown()->IsTouchLocked());
    run(0.2);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(screen->paused());
    EXPECT_FALSE(audio_->effects_paused());
    EXPECT_EQ(calls("RateGame"), 0);
}

TEST_F(SettingPopupTest, RateBeforeThePauseAsksForTheRatingPageAndStillResumes) {
    SettingPopup* popup = open();
    run(1.1);  // the rate button has popped in; the screen beneath is not paused yet
    tap_node(*popup->RateButton());
    run(0.5);
    EXPECT_EQ(calls("RateGame"), 1);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(screen->paused()) << "the pause at 1.2 s was undone by the rate step";
}

TEST_F(SettingPopupTest, ButtonsStillPoppingInTakeNoTaps) {
    SettingPopup* popup = open();
    run(1.0);  // the close button pops in from 1.2 s
    tap_node(*popup->CloseButton());
    run(0.3);  // 1.3 s: on show, still growing
    // Makes sure the second tap meets a button already well grown, or its being ignored would
    // prove little.
    ASSERT_GT(popup->CloseButton()->scale_x(), 0.5f);
    tap_node(*popup->CloseButton());
    run(0.15);  // 1.45 s: at rest
    EXPECT_NE(shown(), nullptr);
    // Only 0.15 s after the second tap, a closing popup would still be on screen, so its presence
    // proves nothing about that tap. The lock that a close sets would give it away.
    EXPECT_FALSE(popup->IsTouchLocked());
    tap_node(*popup->CloseButton());
    EXPECT_EQ(effects("tap_sound.mp3"), 1) << "only the tap that passed sounds";
    run(0.5);
    EXPECT_EQ(shown(), nullptr);
}

}  // namespace
