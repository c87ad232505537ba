// Every effect and both music loops decode with SDL_mixer, are audible, and
// the loops are long enough and meet themselves without a jump. No file
// reaches full scale, the effects are not much louder than the music, and a
// busy moment of play mixed by SDL_mixer (on SDL's disk driver) stays clear
// of clipping.

#include "tests/assets/AssetReaders.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace assettest;

namespace {

const std::string kRoot = QB_ASSETS_DIR;
constexpr double kMinMusicSeconds = 30.0;
constexpr int kAudiblePeak = 3000;  // of 32767
constexpr int kSeamWindow = 64;     // samples compared at each end of a loop
constexpr int kFullScale = 32767;
// Effects peak near -6 dBFS; -3 dBFS leaves no doubt the headroom is gone.
constexpr int kMostPeak = 23197;
// An effect's level (RMS while it sounds) may stand this far above the game music's.
constexpr double kMostAboveMusicDb = 6.0;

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

int fullScaleSamples(const std::vector<int16_t>& s) {
    int n = 0;
    for (int16_t v : s) n += (v >= kFullScale || v <= -kFullScale) ? 1 : 0;
    return n;
}

// dBFS of the RMS over the samples louder than -60 dBFS (the sounding part).
double soundingRmsDb(const std::vector<int16_t>& s) {
    double sum = 0;
    size_t n = 0;
    for (int16_t v : s)
        if (std::abs(static_cast<int>(v)) > kFullScale / 1000) {
            sum += static_cast<double>(v) * v;
            ++n;
        }
    return n == 0 ? -200.0 : 10.0 * std::log10(sum / static_cast<double>(n) / (32768.0 * 32768.0));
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

TEST_F(Sounds, NoFileReachesFullScaleAndEffectsSitNearTheMusic) {
    ASSERT_TRUE(opened) << Mix_GetError();
    const auto music = decode(resolve(kRoot, "game_music.mp3"));
    ASSERT_FALSE(music.empty()) << Mix_GetError();
    const double musicDb = soundingRmsDb(music);
    for (const char* m : {"game_music", "title_music"}) {
        const auto s = decode(resolve(kRoot, std::string(m) + ".mp3"));
        EXPECT_EQ(fullScaleSamples(s), 0) << m;
        EXPECT_LE(peak(s, 0, s.size()), kMostPeak) << m;
    }
    for (const char* e : kEffects) {
        const auto s = decode(resolve(kRoot, std::string(e) + ".mp3"));
        ASSERT_FALSE(s.empty()) << e;
        EXPECT_EQ(fullScaleSamples(s), 0) << e;
        EXPECT_LE(peak(s, 0, s.size()), kMostPeak) << e;
        EXPECT_LE(soundingRmsDb(s), musicDb + kMostAboveMusicDb) << e << " against the music at " << musicDb << " dBFS";
    }
}

namespace {

// A device on SDL's disk driver writing the mix to a file, opened as the
// game opens its own (stereo, 44.1 kHz).
class SoundMix : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(QB_TEST_OUTPUT);
        mixFile = std::string(QB_TEST_OUTPUT) + "/sound_mix_busy.raw";
        std::filesystem::remove(mixFile);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // ms per buffer: faster than real time
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        deviceOpen = true;
        Mix_AllocateChannels(16);
    }
    void TearDown() override {
        closeDevice();
        for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
        Mix_Quit();
        SDL_Quit();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // The file decoded to the device format, behind `seconds` of silence.
    Mix_Chunk* load(const std::string& name, double seconds) {
        Mix_Chunk* decoded = Mix_LoadWAV(resolve(kRoot, name).c_str());
        EXPECT_NE(decoded, nullptr) << name << ": " << Mix_GetError();
        if (!decoded) return nullptr;
        const size_t lead = static_cast<size_t>(seconds * 44100) * 4;  // stereo, 16 bits
        buffers.emplace_back(lead + decoded->alen, 0);
        std::memcpy(buffers.back().data() + lead, decoded->abuf, decoded->alen);
        Mix_FreeChunk(decoded);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffers.back().data(), static_cast<Uint32>(buffers.back().size()));
        chunks.push_back(chunk);
        return chunk;
    }

    // Ends the mix; the file then holds all of it.
    void closeDevice() {
        if (!deviceOpen) return;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        deviceOpen = false;
    }

    std::string mixFile;
    bool deviceOpen = false;
    std::vector<Mix_Chunk*> chunks;
    std::vector<std::vector<Uint8>> buffers;
};

std::vector<int16_t> readMix(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace

// The hero jumps along a row of coins and throws; the projectile breaks a
// brick and hits an enemy; the level music plays under it all.
TEST_F(SoundMix, ABusyMomentMixedBySDLMixerDoesNotClip) {
    struct Cue {
        const char* file;
        double at;  // seconds
        int loops;
    };
    // Events a few frames apart, as play brings them.
    const Cue cues[] = {{"game_music.mp3", 0, -1},
                        {"sounds/sound_jump.mp3", 0.02, 0},
                        {"sounds/sound_coin.mp3", 0.07, 0},
                        {"sounds/sound_coin.mp3", 0.17, 0},
                        {"sounds/sound_coin.mp3", 0.27, 0},
                        {"sounds/sound_shoot.mp3", 0.33, 0},
                        {"sounds/sound_break_brick.mp3", 0.5, 0},
                        {"sounds/sound_hitbybullet.mp3", 0.56, 0},
                        {"sounds/sound_jump.mp3", 0.7, 0},
                        {"sounds/sound_coin.mp3", 0.76, 0},
                        {"sounds/sound_spring.mp3", 0.9, 0}};
    std::vector<std::pair<Mix_Chunk*, int>> ready;
    for (const Cue& c : cues) {
        Mix_Chunk* chunk = load(c.file, c.at);
        ASSERT_NE(chunk, nullptr);
        ready.emplace_back(chunk, c.loops);
    }
    // All start in the same mixing pass; the lead silence places them.
    SDL_LockAudio();
    for (const auto& [chunk, loops] : ready) ASSERT_NE(Mix_PlayChannel(-1, chunk, loops), -1) << Mix_GetError();
    SDL_UnlockAudio();
    const auto needed = static_cast<std::uintmax_t>(2.0 * 44100) * 4 * 2;  // well past the last effect
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(mixFile) || std::filesystem::file_size(mixFile) < needed))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    closeDevice();
    const auto mix = readMix(mixFile);
    ASSERT_GE(mix.size() * 2, needed);
    EXPECT_GT(peak(mix, 0, mix.size()), kAudiblePeak) << "nothing was mixed";
    EXPECT_EQ(fullScaleSamples(mix), 0) << "peak " << peak(mix, 0, mix.size());
}
