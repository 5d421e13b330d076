// The placeholder sounds of the art pack: every sound file the game plays is there, under its
// own name, and SDL_mixer (the desktop's player) decodes it to audible samples of about the
// intended length; the effects are told apart and the music is the longest and quietest.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/services/file_system.h"
#include "engine/services/sdl_audio.h"

namespace {

const std::filesystem::path kPack = std::filesystem::path(TEST_BINARY_DIR) / "assets";

// Every sound file name the game plays, and about how long it lasts (seconds).
struct Named {
    const char* file;
    double seconds;
};
constexpr Named kSounds[] = {
    {"BgMusic.mp3", 16.0},
    {"tap_sound.mp3", 0.09},
    {"pop up open.mp3", 0.3},
    {"KeyDiamondCollect.mp3", 0.55},
    {"SelectedSfx.mp3", 0.4},
    {"FlipSfx.mp3", 0.15},
    {"CharacterAppearSfx.mp3", 0.8},
    {"GiftComeOut.mp3", 0.9},
    {"ItemApplySparckle.mp3", 0.45},
    {"NewItemUnlock.mp3", 1.0},
    {"scorecounter.mp3", 1.0},
    {"spinwheel.mp3", 2.5},
    {"Appriciation_amzing.mp3", 0.7},
    {"Appriciation_New_GOOD_JOB.mp3", 0.6},
    {"Appriciation_New_owsome.mp3", 0.7},
    {"Appriciation_New_Vary_Good.mp3", 0.8},
    {"Appriciation_New_perfect.mp3", 0.7},
};

class SoundPack : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no SDL audio: " << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Mix_QuerySpec(&rate_, nullptr, &channels_);
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int rate_ = 0, channels_ = 0;
};

TEST_F(SoundPack, EveryNamedSoundIsThereAndDecodesToAudibleSamples) {
    std::set<std::string> decoded;  // the samples of each, to tell them apart
    double quietest_effect_peak = 1.0, music_peak = 0.0;
    for (const Named& s : kSounds) {
        SCOPED_TRACE(s.file);
        const auto path = kPack / s.file;
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        const double seconds = static_cast<double>(count) / channels_ / rate_;
        EXPECT_GT(seconds, s.seconds * 0.9);
        EXPECT_LT(seconds, s.seconds + 0.2);  // the encoder's padding
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 1000) << "audible";
        const double relative = peak / 32768.0;
        if (std::string_view(s.file) == "BgMusic.mp3") music_peak = relative;
        else quietest_effect_peak = std::min(quietest_effect_peak, relative);
        decoded.insert(std::string(reinterpret_cast<const char*>(chunk->abuf), chunk->alen));
        Mix_FreeChunk(chunk);
    }
    EXPECT_EQ(decoded.size(), std::size(kSounds)) << "no two sounds are the same";
    EXPECT_LT(music_peak, quietest_effect_peak) << "the music stays under the effects";
    // The music is also read as music (streamed), as the player plays it.
    Mix_Music* music = Mix_LoadMUS((kPack / "BgMusic.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_NEAR(Mix_MusicDuration(music), 16.0, 0.3);
    Mix_FreeMusic(music);
}

TEST(SoundPackPlayer, TheGamesPlayerFindsAndLoadsEverySoundWithoutALogLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto files = std::make_shared<eng::FileSystem>(std::filesystem::temp_directory_path());
    files->append_search_path(kPack);
    eng::LogCapture log;
    eng::SdlAudio audio(files);
    if (!audio.has_device()) GTEST_SKIP() << "this SDL has no dummy audio driver";
    audio.play_music("BgMusic.mp3", true);
    for (const Named& s : kSounds) {
        if (std::string_view(s.file) == "BgMusic.mp3") continue;
        EXPECT_NE(audio.play_effect(s.file, false, 1.0f, 0.0f, 1.0f), 0u) << s.file;
    }
    for (const auto& line : log.lines()) ADD_FAILURE() << line;
}

}  // namespace
