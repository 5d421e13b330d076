/*
 * Runs the audio service against real SDL without needing a sound card. Each test sets
 * SDL_AUDIODRIVER before constructing SdlAudio, since SDL reads the variable when it opens the
 * device. The sound is a small WAV file written for each test and found through the file system's
 * search path.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/services/file_system.h"
#include "engine/services/sdl_audio.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// A short mono 16-bit WAV of silence.
void write_wav(const std::filesystem::path& path) {
    // At 44100 samples a second this is 0.1 s, or 8820 bytes.
    const std::uint32_t samples = 4410, data_bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Values go out in the machine's byte order, which is the one WAV uses on a little-endian
    // host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
    // data header, then the data.
    u32(36 + data_bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
    out << "data";
    u32(data_bytes);
    out << std::string(data_bytes, '\0');
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_wav(dir_ / "tap.wav");
        files_->append_search_path(dir_.path());
    }
    testing::TempDir dir_;
    std::shared_ptr<FileSystem> files_ = std::make_shared<FileSystem>(dir_ / "w");
};

TEST_F(SdlAudioTest, WithoutADeviceItIsSilentAndStillKeepsItsVolumes) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudio audio(files_);
    EXPECT_FALSE(audio.has_device());
    EXPECT_TRUE(log.contains("sounds are silent"));
    audio.play_music("tap.wav", true);
    // The id 0 means that no effect was started.
    EXPECT_EQ(audio.play_effect("tap.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    // This volume would round to 0 on SDL_mixer's scale of 0 to 128, so reading it back exactly
    // shows that the given float itself is kept.
    audio.set_music_volume(1e-8f);
    EXPECT_EQ(audio.music_volume(), 1e-8f);
    audio.pause_all_effects();
    audio.resume_all_effects();
}

TEST_F(SdlAudioTest, OnTheDummyDevicePlaysFoundFilesAndSkipsMissingOnes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(files_);
    if (!audio.has_device()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_NE(audio.play_effect("tap.wav", true, 1.0f, 0.5f, 0.5f), 0u);
    LogCapture log;
    EXPECT_EQ(audio.play_effect("absent.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(log.contains("absent.wav"));
    audio.set_effects_volume(0.5f);
    audio.pause_all_effects();
    audio.stop_all_effects();
    audio.play_music("tap.wav", false);
    audio.stop_music();
}

TEST_F(SdlAudioTest, EffectsPausedPlayOnAtTheResumeAndEffectsStartedMeanwhilePlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(files_);
    if (!audio.has_device()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    // Without looping, the 0.1 s sound could end before the counts below are taken.
    ASSERT_NE(audio.play_effect("tap.wav", true, 1.0f, 0.0f, 1.0f), 0u);  // looping: playing at the pause
    // SDL_mixer marks a paused channel with SDL's tick count, which reads 0 in the first
    // millisecond after start-up: a pause then would not hold. A window pauses much later.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    audio.pause_all_effects();
    // With -1, Mix_Paused counts the paused channels. It must stay 1 after the next effect starts,
    // as only the first one was paused.
    EXPECT_EQ(Mix_Paused(-1), 1);
    ASSERT_NE(audio.play_effect("tap.wav", true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(Mix_Paused(-1), 1) << "an effect started during the pause plays";
    audio.resume_all_effects();
    EXPECT_EQ(Mix_Paused(-1), 0) << "no channel is left paused";
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.resume_all_effects();  // a resume with nothing paused changes nothing
    EXPECT_EQ(Mix_Playing(-1), 2);
}

}  // namespace
}  // namespace eng
