/*
 * Checks the audio players and URL openers against what they leave behind, with no sound or
 * browser involved. The recording player resolves names through a FileSystem over a temporary
 * directory and keeps a list of plays; the null player shares its volume rules but plays nothing.
 * The phone's player and opener are run against an in-process host, whose call log shows exactly
 * which texts would cross to Java.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/host_audio.h"
#include "engine/services/null_audio.h"
#include "engine/services/recording_audio.h"
#include "engine/services/url_opener.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// The order of the members matters: the file system is built from the directory, and the player
// from the file system and the clock value, so each must be declared before what uses it.
class RecordingAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir_ / "sounds");
        // One byte is enough, as the files only have to exist for their names to resolve.
        for (const char* f : {"BgMusic.mp3", "pop up open.mp3"}) std::ofstream(dir_ / "sounds" / f) << "x";
        files_->append_search_path(dir_ / "sounds");
    }
    testing::TempDir dir_;
    std::shared_ptr<FileSystem> files_ = std::make_shared<FileSystem>(dir_ / "w");
    double now_ = 0.0;
    // The player asks this lambda for the time, so a test moves the clock just by assigning now_.
    RecordingAudio audio_{files_, [this] { return now_; }};
};

TEST_F(RecordingAudioTest, RecordsWhatWhenAndAtWhichVolume) {
    audio_.play_music("BgMusic.mp3", true);
    now_ = 2.5;
    // Set before the effect starts, because a play records the effects volume in force at that
    // moment: 0.25 below.
    audio_.set_effects_volume(0.25f);
    const EffectId id = audio_.play_effect("pop up open.mp3", false, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(audio_.plays().size(), 2u);
    const AudioPlay& music = audio_.plays()[0];
    EXPECT_EQ(music.kind, AudioPlay::Kind::music);
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.time, 0.0);
    const AudioPlay& effect = audio_.plays()[1];
    EXPECT_EQ(effect.file, "pop up open.mp3");
    EXPECT_EQ(effect.time, 2.5);
    EXPECT_EQ(effect.volume, 0.25f);
    // Id 0 means that nothing was played, so a real effect must get another one.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(effect.id, id);
    ASSERT_TRUE(audio_.current_music());
    EXPECT_EQ(audio_.current_music()->file, "BgMusic.mp3");
}

TEST_F(RecordingAudioTest, AMissingFilePlaysNothingButIsRecorded) {
    LogCapture log;
    EXPECT_EQ(audio_.play_effect("absent.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    // The file exists under that plain name, but a name with a path in it does not resolve and
    // counts as missing too.
    audio_.play_music("../BgMusic.mp3", true);
    ASSERT_EQ(audio_.plays().size(), 2u);
    EXPECT_TRUE(audio_.plays()[0].missing);
    EXPECT_TRUE(audio_.plays()[1].missing);
    // A failed music request is recorded among the plays but does not become the current music.
    EXPECT_FALSE(audio_.current_music());
    EXPECT_EQ(audio_.live_effects(), 0u);
    EXPECT_TRUE(log.contains("absent.mp3"));
}

TEST_F(RecordingAudioTest, VolumesKeepTinyValuesClampTheRangeAndRefuseNaN) {
    NullAudio silent;
    // Both players must keep the same rules: 1e-8 is stored as it is and not rounded to silence, 3
    // is clamped to 1 and -1 to 0.
    for (AudioPlayer* player : {static_cast<AudioPlayer*>(&audio_), static_cast<AudioPlayer*>(&silent)}) {
        player->set_music_volume(1e-8f);
        EXPECT_EQ(player->music_volume(), 1e-8f);
        player->set_music_volume(3.0f);
        EXPECT_EQ(player->music_volume(), 1.0f);
        player->set_effects_volume(-1.0f);
        EXPECT_EQ(player->effects_volume(), 0.0f);
        LogCapture log;
        // A clamp by comparisons alone can let NaN through, since each comparison with it is
        // false. It is refused with one log line and the earlier volume, here 0, stays.
        player->set_effects_volume(std::nanf(""));
        EXPECT_EQ(player->effects_volume(), 0.0f);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(silent.play_effect("pop up open.mp3", false, 1.0f, 0.0f, 1.0f), 0u) << "the null player plays nothing";
}

TEST_F(RecordingAudioTest, PauseResumeAndStopAreSeenByLaterPlays) {
    audio_.play_effect("pop up open.mp3", true, 1.0f, 0.0f, 1.0f);
    audio_.pause_all_effects();
    EXPECT_TRUE(audio_.effects_paused());
    // A play made during the pause is still accepted and counted as live; it only carries the
    // paused flag in its record.
    audio_.play_effect("pop up open.mp3", false, 1.0f, -1.0f, 0.5f);
    EXPECT_TRUE(audio_.plays().back().effects_paused);
    EXPECT_EQ(audio_.plays().back().pan, -1.0f);
    audio_.resume_all_effects();
    EXPECT_FALSE(audio_.effects_paused());
    // Resuming starts nothing anew: the two are the looping effect and the one played during the
    // pause. The recorder keeps even the one that does not loop until it is stopped.
    EXPECT_EQ(audio_.live_effects(), 2u);
    audio_.stop_all_effects();
    EXPECT_EQ(audio_.live_effects(), 0u);
}

TEST(UrlOpeners, TheRecordingOneKeepsAddressesAndTheDesktopOneLogs) {
    RecordingUrlOpener recording;
    recording.open_url("https://privacy.example.org/policy");
    EXPECT_EQ(recording.opened(), std::vector<std::string>{"https://privacy.example.org/policy"});
    LogCapture log;
    // The percent signs show that the address is logged as data; used as a printf format it would
    // be garbled or worse.
    LoggingUrlOpener().open_url("https://privacy.example.org/%s%n");
    EXPECT_TRUE(log.contains("https://privacy.example.org/%s%n"));
}

TEST(UrlOpeners, ThePhoneOneAsksTheHostAndAHostWithoutTheMethodOpensNothing) {
    auto host = std::make_shared<InProcessHost>();
    HostUrlOpener opener(host, "org/example/dressup/AppActivity");
    opener.open_url("https://privacy.example.org/p/blog-page.html");  // not registered yet: missing
    std::vector<std::string> opened;
    host->register_method("org/example/dressup/AppActivity", "openURL", "(Ljava/lang/String;)V",
                          [&](const std::vector<std::string>& args) {
                              opened.push_back(args.at(0));
                              return std::nullopt;
                          });
    opener.open_url("https://privacy.example.org/p/blog-page.html");
    EXPECT_EQ(opened, std::vector<std::string>{"https://privacy.example.org/p/blog-page.html"});
    ASSERT_EQ(host->calls().size(), 2u);
    // The first call was made before the method was registered, and its entry is not changed by
    // the later registration.
    EXPECT_FALSE(host->calls()[0].found);
    EXPECT_EQ(host->calls()[1].signature, "(Ljava/lang/String;)V");
}

// The phone's player: each call reaches the host as text with the file's full path; a file not
// on the search path and a NaN volume reach it not at all; volumes read back as kept.
TEST_F(RecordingAudioTest, ThePhonePlayerHandsEveryCallToTheHostAsText) {
    // No method is registered, so each call that gets through is logged as missing, which is why
    // the helper below fills in false.
    auto host = std::make_shared<InProcessHost>();
    HostAudio audio(host, files_, "p/AppActivity");
    const std::string music = (dir_ / "sounds" / "BgMusic.mp3").string();
    const std::string pop = (dir_ / "sounds" / "pop up open.mp3").string();
    audio.play_music("BgMusic.mp3", true);
    audio.set_music_volume(1e-8f);
    // Sends nothing: the expected list goes straight from the music volume 1e-08 to the effects
    // volume.
    audio.set_music_volume(NAN);
    // Clamped before it is sent, so the host receives "1" and not "1.5".
    audio.set_effects_volume(1.5f);
    const EffectId first = audio.play_effect("pop up open.mp3", false, 1.0f, -0.5f, 0.25f);
    const EffectId second = audio.play_effect("pop up open.mp3", true, 1.5f, 0.0f, 1.0f);
    EXPECT_EQ(audio.play_effect("missing.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    audio.play_music("missing.mp3", false);
    audio.pause_all_effects();
    audio.resume_all_effects();
    audio.stop_all_effects();
    audio.stop_music();
    // The Java method returns void, so the ids have to be made on this side, nonzero and distinct
    // even when the same file plays twice.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.music_volume(), 1e-8f);
    EXPECT_EQ(audio.effects_volume(), 1.0f);

    const std::string s = "Ljava/lang/String;";
    auto call = [](std::string method, std::string signature, std::vector<std::string> args = {}) {
        return HostCall{"p/AppActivity", std::move(method), std::move(signature), std::move(args), false};
    };
    // Nine entries for twelve calls: the NaN volume and the two requests for missing.mp3 stop
    // before the host.
    const std::vector<HostCall> expected = {
        call("playMusic", "(" + s + s + ")V", {music, "true"}),
        call("setMusicVolume", "(" + s + ")V", {"1e-08"}),
        call("setEffectsVolume", "(" + s + ")V", {"1"}),
        call("playEffect", "(" + s + s + s + s + s + ")V", {pop, "false", "1", "-0.5", "0.25"}),
        call("playEffect", "(" + s + s + s + s + s + ")V", {pop, "true", "1.5", "0", "1"}),
        call("pauseAllEffects", "()V"),
        call("resumeAllEffects", "()V"),
        call("stopAllEffects", "()V"),
        call("stopMusic", "()V"),
    };
    EXPECT_EQ(host->calls(), expected);
    // What a Java host's Float.parseFloat reads back is the float that was sent.
    for (float f : {1e-8f, 0.1f, 0.333333343f, 1.0f}) EXPECT_EQ(std::stof(host_number(f)), f);
}

}  // namespace
}  // namespace eng
