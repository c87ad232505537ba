// Every effect and both music loops decode with SDL_mixer, are audible, and
// the loops are long enough and meet themselves without a jump.

#include "tests/assets/AssetReaders.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace assettest;

namespace {

const std::string kRoot = QB_ASSETS_DIR;
constexpr double kMinMusicSeconds = 30.0;
constexpr int kAudiblePeak = 3000;  // of 32767
constexpr int kSeamWindow = 64;     // samples compared at each end of a loop

const char* const kEffects[] = {
    "sound_break_brick", "sound_btnDown",     "sound_checkpoints", "sound_coin",    "sound_collectprop",
    "sound_fail",        "sound_getLife",     "sound_getstar",     "sound_getTime", "sound_hitbybullet",
    "sound_hitwall",     "sound_jump",        "sound_jumphigh",    "sound_losthp",  "sound_shoot",
    "sound_spring",      "sound_treat",       "sound_use_prop",    "sound_upgrade", "sound_diamond"};

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_Init(SDL_INIT_AUDIO);
        Mix_Init(MIX_INIT_MP3);
        opened = Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
    }
    static void TearDownTestSuite() {
        if (opened) Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static bool opened;

    // Decoded samples of a file, converted by SDL_mixer to the device format.
    static std::vector<int16_t> decode(const std::string& path) {
        std::vector<int16_t> out;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return out;
        const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
        out.assign(s, s + c->alen / 2);
        Mix_FreeChunk(c);
        return out;
    }
};
bool Sounds::opened = false;

int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

} // namespace

TEST_F(Sounds, EffectsDecodeAndAreAudibleUnderBothNames) {
    ASSERT_TRUE(opened) << Mix_GetError();
    for (const char* e : kEffects) {
        // The preload uses the bare name through the "sounds" search path,
        // playback uses "sounds/...": both must reach the same file.
        const std::string bare = resolve(kRoot, std::string(e) + ".mp3");
        const std::string full = resolve(kRoot, std::string("sounds/") + e + ".mp3");
        ASSERT_FALSE(bare.empty()) << e;
        EXPECT_EQ(bare, full) << e;
        const auto samples = decode(bare);
        ASSERT_FALSE(samples.empty()) << e << ": " << Mix_GetError();
        EXPECT_GT(peak(samples, 0, samples.size()), kAudiblePeak) << e << " is silent";
    }
}

TEST_F(Sounds, MusicLoopsAreLongAndSeamless) {
    ASSERT_TRUE(opened) << Mix_GetError();
    for (const char* m : {"game_music", "title_music"}) {
        const std::string path = resolve(kRoot, std::string(m) + ".mp3");
        ASSERT_FALSE(path.empty()) << m;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << m << ": " << Mix_GetError();
        EXPECT_GE(Mix_MusicDuration(music), kMinMusicSeconds) << m;
        Mix_FreeMusic(music);
        const auto s = decode(path);
        ASSERT_GT(s.size(), 44100u * 30) << m;
        const int loud = peak(s, 0, s.size());
        EXPECT_GT(loud, kAudiblePeak) << m;
        // A click at the seam is a jump between the last and the first samples.
        EXPECT_LT(peak(s, 0, kSeamWindow), loud / 4) << m << " starts with a jump";
        EXPECT_LT(peak(s, s.size() - kSeamWindow, s.size()), loud / 4) << m << " ends with a jump";
    }
}
