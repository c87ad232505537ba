/*
 * Plays generated sounds through AudioEngine on SDL's disk driver and checks both what the engine
 * reports and the samples it mixed. The helpers write WAV or MP3 input, the fixture points SDL at
 * a raw file named after the test, and pumpUntil runs the queue through which finish callbacks
 * arrive. The engine is static, so its device, queue pointer, path resolver and the environment
 * variables outlive a test unless they are reset. A raw file is read only after
 * AudioEngine::end(), which flushes and closes it.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <lame/lame.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

using namespace qe;
namespace fs = std::filesystem;

namespace {

constexpr int kWavRateHz = 44100; // the device rate: no resampling, so samples stay exact
// An upper bound that a passing test does not use up: pumpUntil returns as soon as its condition
// holds.
constexpr double kPumpTimeoutSeconds = 5.0;

// Shifts the low byte out first, so the file is little-endian on every host. 44100 is 0xAC44 and
// goes out in four bytes as 44 AC 00 00.
void putLE(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Mono 16-bit PCM.
std::string writeWav(const std::string& name, const std::vector<int16_t>& samples) {
    // An ofstream creates the file but not its folder, so the folder has to exist before the open.
    fs::create_directories(QB_TEST_OUTPUT);
    std::string path = std::string(QB_TEST_OUTPUT) + "/" + name;
    std::ofstream out(path, std::ios::binary);
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after itself: 4 bytes for WAVE, 24 for the fmt chunk with
    // its header, 8 for the data header, then the samples. 441 samples make 882 data bytes and a
    // size of 918.
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);
    putLE(out, 1, 2);               // PCM
    putLE(out, 1, 2);               // mono
    putLE(out, kWavRateHz, 4);
    putLE(out, kWavRateHz * 2, 4);  // bytes per second
    putLE(out, 2, 2);               // block align
    putLE(out, 16, 2);              // bits
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    // Negative samples go out in two's complement: -2 is written as FE FF.
    for (int16_t s : samples) putLE(out, static_cast<uint16_t>(s), 2);
    return path;
}

// MP3 through LAME, as the game's sounds are shipped.
std::string writeMp3(const std::string& name, std::vector<int16_t> samples) {
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kWavRateHz);
    lame_set_mode(lame, MONO);
    lame_init_params(lame);
    // LAME's worst case for one encode call is 1.25 bytes per sample plus 7200, and the flush may
    // need another 7200. 6615 samples give 8268 + 14400 = 22668 bytes.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 7200);
    // Mono input uses the left buffer alone, so the right one may be null. The result is the
    // number of bytes written, which is where the flush continues.
    int n = lame_encode_buffer(lame, samples.data(), nullptr, static_cast<int>(samples.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    // The encoder holds samples back until it has whole frames; without the flush the end of the
    // sound would be lost.
    int tail = lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    lame_close(lame);
    std::string path = std::string(QB_TEST_OUTPUT) + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), n + tail);
    return path;
}

// The length is cut to whole samples: 0.05 seconds give 2205. The amplitude is the peak sample
// value, so it also bounds how loud the output can be expected to be.
std::vector<int16_t> sine(double seconds, double hz, int16_t amplitude) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * kWavRateHz));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kWavRateHz));
    return s;
}

// Runs the main-thread queue until done() or the timeout.
bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done, double seconds = kPumpTimeoutSeconds) {
    // The steady clock keeps the wait right when the system time is changed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The queue runs before the check, so a callback delivered in this round ends the wait at
        // once. Callers that pass a condition that is always false use the function as a fixed
        // wait that keeps delivering callbacks.
        queue.runPending();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Covers a condition that came true during the last sleep; the queue is not run again here.
    return done();
}

// Takes the bytes as 16-bit samples in the host's byte order. A missing file gives an empty
// vector, and an odd last byte is dropped.
std::vector<int16_t> readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// What the disk driver wrote reached full loudness somewhere.
void expectLoudOutput(const std::string& diskFile) {
    std::vector<int16_t> out = readRaw(diskFile);
    int peak = 0;
    // The magnitude is taken as an int because that of -32768 is 32768, which int16_t cannot hold.
    for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The callers write tones with an amplitude of 12000, so half of that leaves room for MP3
    // loss. An empty or silent file leaves the peak at 0 and fails.
    EXPECT_GT(peak, 6000) << out.size() << " samples read";
}

// Every test gets a fresh device on SDL's disk driver, so the mixed output can be read back.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A device left open by an earlier test would keep its old driver and file, so it is
        // closed before the variables below are set.
        AudioEngine::end();
        fs::create_directories(QB_TEST_OUTPUT);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised names
        diskFile = std::string(QB_TEST_OUTPUT) + "/" + name + ".raw";
        // Removes the output of an earlier run, which could otherwise be mistaken for this one's.
        fs::remove(diskFile);
        // SDL reads these variables when it opens the audio device, so all three must be set
        // before the isAvailable() call below.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1); // ms per buffer: faster than real time
        AudioEngine::setMainThreadQueue(&queue);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on an
        // open device.
        ASSERT_TRUE(AudioEngine::isAvailable());
    }
    // The engine holds a plain pointer to the fixture's queue, so it is shut down and the pointer
    // cleared before the queue is destroyed. The dummy driver then keeps later tests in this
    // process from writing to the disk file.
    void TearDown() override {
        AudioEngine::end();
        AudioEngine::setMainThreadQueue(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    MainThreadQueue queue;
    std::string diskFile;
};

} // namespace

// The parameter picks the file format. It is a C string, so the tests wrap it in std::string to
// compare the text and not the pointers.
class AudioFormatTest : public AudioEngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AudioFormatTest, GeneratedSoundReachesTheDeviceAndFiresItsFinishCallbackOnceOnTheMainThread) {
    std::vector<int16_t> tone = sine(0.15, 440.0, 12000);
    std::string wav = std::string(GetParam()) == "mp3" ? writeMp3("tone.mp3", tone) : writeWav("tone.wav", tone);
    int calls = 0;
    int finishedId = AudioEngine::INVALID_ID;
    std::string finishedPath;
    std::thread::id callbackThread;
    int id = AudioEngine::play2d(wav);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    // Set before the queue is first pumped. The callback only records what it saw in locals, which
    // the test compares after the wait.
    AudioEngine::setFinishCallback(id, [&](int fid, const std::string& path) {
        ++calls;
        finishedId = fid;
        finishedPath = path;
        callbackThread = std::this_thread::get_id();
    });
    // Fatal, because the recorded id, path and thread mean nothing if the callback never ran.
    ASSERT_TRUE(pumpUntil(queue, [&] { return calls > 0; }));
    pumpUntil(queue, [] { return false; }, 0.2); // a second delivery would land here
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finishedId, id);
    EXPECT_EQ(finishedPath, wav);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // A finished id is forgotten: ERROR is also the answer for an id that was never handed out.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);

    AudioEngine::end(); // flushes and closes the disk file
    expectLoudOutput(diskFile);
}

// gtest appends /0 for wav and /1 for mp3 to the test names; SetUp turns that slash into an
// underscore, so each format gets its own raw file.
INSTANTIATE_TEST_SUITE_P(Formats, AudioFormatTest, ::testing::Values("wav", "mp3"));

TEST_F(AudioEngineTest, LoopRepeatsWithoutAGapAndNeverFinishes) {
    // A constant level: any gap between repetitions shows up as a zero sample.
    std::string wav = writeWav("level.wav", std::vector<int16_t>(441, 5000));
    bool finished = false;
    int id = AudioEngine::play2d(wav, true);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // The file lasts 10 ms, so this wait gives the loop time for many repetitions.
    pumpUntil(queue, [] { return false; }, 0.4);
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    AudioEngine::stop(id);
    // Gives a callback queued by stop() the chance to run before the flag is checked again.
    pumpUntil(queue, [] { return false; }, 0.05);
    EXPECT_FALSE(finished) << "stop must not fire the finish callback";
    AudioEngine::end();

    std::vector<int16_t> out = readRaw(diskFile);
    // The device may write silence before the sound starts and after it stops, so only the span
    // from the first to the last nonzero sample is examined. base() turns the reverse iterator
    // into a position just past that last sample.
    auto first = std::find_if(out.begin(), out.end(), [](int16_t s) { return s != 0; });
    auto last = std::find_if(out.rbegin(), out.rend(), [](int16_t s) { return s != 0; }).base();
    // With nothing but silence, first is the end and last is the beginning, so this stops the test
    // before the span is used.
    ASSERT_LT(first, last);
    // Each mono sample comes out once per stereo channel, so ten repetitions are 441 * 2 * 10 =
    // 8820 values.
    EXPECT_GT(last - first, 441 * 2 * 10) << "fewer than ten repetitions mixed";
    EXPECT_EQ(std::count(first, last, int16_t{0}), 0);
}

class MusicFormatTest : public AudioEngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MusicFormatTest, StreamedMusicReachesTheDeviceAndFiresItsFinishCallbackOnce) {
    std::vector<int16_t> tone = sine(0.3, 330.0, 12000);
    std::string file = std::string(GetParam()) == "mp3" ? writeMp3("track.mp3", tone) : writeWav("track.wav", tone);
    bool preloaded = false;
    AudioEngine::preloadMusic(file, [&](bool ok) { preloaded = ok; });
    // Checked without pumping the queue, so preloadMusic has to report before it returns.
    EXPECT_TRUE(preloaded);
    int calls = 0;
    std::thread::id callbackThread;
    int id = AudioEngine::playMusic(file, false);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    AudioEngine::setFinishCallback(id, [&](int fid, const std::string& path) {
        ++calls;
        EXPECT_EQ(fid, id);
        EXPECT_EQ(path, file);
        callbackThread = std::this_thread::get_id();
    });
    ASSERT_TRUE(pumpUntil(queue, [&] { return calls > 0; }));
    pumpUntil(queue, [] { return false; }, 0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    AudioEngine::end();
    expectLoudOutput(diskFile);
}

INSTANTIATE_TEST_SUITE_P(Formats, MusicFormatTest, ::testing::Values("wav", "mp3"));

TEST_F(AudioEngineTest, MusicLoopsBesideEffectsAndANewTrackReplacesTheOldSilently) {
    // At 10 ms this track restarts many times during the 0.3 second wait below, which makes the
    // check for a stray finish callback meaningful.
    std::string level = writeWav("music_level.wav", std::vector<int16_t>(441, 5000));
    std::string other = writeWav("music_other.wav", sine(2.0, 220.0, 8000));
    std::string effect = writeWav("music_effect.wav", sine(2.0, 880.0, 4000));
    int finished = 0;
    int music = AudioEngine::playMusic(level, true, 0.5f);
    ASSERT_NE(music, AudioEngine::INVALID_ID);
    AudioEngine::setFinishCallback(music, [&](int, const std::string&) { ++finished; });
    int sfx = AudioEngine::play2d(effect, true);
    ASSERT_NE(sfx, AudioEngine::INVALID_ID);
    EXPECT_NE(music, sfx);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
    EXPECT_TRUE(AudioEngine::isLoop(music));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.5f);
    pumpUntil(queue, [] { return false; }, 0.3);
    EXPECT_EQ(finished, 0) << "a looped track never finishes";

    AudioEngine::pause(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::PAUSED);
    EXPECT_EQ(AudioEngine::getState(sfx), AudioEngine::AudioState::PLAYING);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::PLAYING);
    // Volumes above 1 are clamped, so 2.0 reads back as 1.0.
    AudioEngine::setVolume(music, 2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 1.0f);

    int next = AudioEngine::playMusic(other);
    ASSERT_NE(next, AudioEngine::INVALID_ID);
    // Read before the queue is pumped again: the old track has to be gone by the time playMusic
    // returns.
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(sfx), AudioEngine::AudioState::PLAYING) << "effects play on";
    AudioEngine::stop(next);
    EXPECT_EQ(AudioEngine::getState(next), AudioEngine::AudioState::ERROR);
    pumpUntil(queue, [] { return false; }, 0.1);
    EXPECT_EQ(finished, 0) << "replacing or stopping a track fires no finish callback";
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    // The looping effect is the one sound left, and dropping its file from the cache must stop it
    // too.
    AudioEngine::uncache(effect);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(AudioEngineTest, InstancesOverlapAndAreControlledById) {
    std::string wav = writeWav("long.wav", sine(2.0, 220.0, 8000));
    int a = AudioEngine::play2d(wav, false, 0.5f);
    int b = AudioEngine::play2d(wav, true);
    ASSERT_NE(a, AudioEngine::INVALID_ID);
    ASSERT_NE(b, AudioEngine::INVALID_ID);
    EXPECT_NE(a, b);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 0.5f);
    EXPECT_TRUE(AudioEngine::isLoop(b));

    AudioEngine::setVolume(b, 1.7f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(b), 1.0f);
    AudioEngine::pause(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::AudioState::PAUSED);
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::AudioState::PLAYING);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::AudioState::PAUSED);
    // Resumes a as well, although it was paused on its own before pauseAll: pauses do not nest.
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::AudioState::PLAYING);

    AudioEngine::stop(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    AudioEngine::uncache(wav); // stops what still plays the file
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    // Unknown ids are ignored.
    AudioEngine::pause(12345);
    AudioEngine::stop(AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::getState(12345), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, ManyShortSoundsAtOnceGetChannelsUntilTheLimit) {
    std::string wav = writeWav("click.wav", sine(1.0, 880.0, 4000));
    std::vector<int> ids;
    // One file played 64 times: each call must get its own instance and channel instead of
    // restarting the previous one.
    for (int i = 0; i < 64; ++i) ids.push_back(AudioEngine::play2d(wav));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), AudioEngine::INVALID_ID), 0);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 64);
    // The 65th call is refused; it does not take a channel from a sound that is playing.
    EXPECT_EQ(AudioEngine::play2d(wav), AudioEngine::INVALID_ID) << "past the channel limit";
    // The queue is not pumped before the next play2d, so stop() has to free the channel right
    // away.
    AudioEngine::stop(ids[10]);
    EXPECT_NE(AudioEngine::play2d(wav), AudioEngine::INVALID_ID) << "a stopped instance frees its channel";
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(AudioEngineTest, MissingOrUndecodableFileIsRefusedAndNamed) {
    std::string log;
    // The sink refers to the local log, so it must be removed before the test returns. The loop
    // therefore uses non-fatal EXPECT checks, which cannot leave the function early.
    setLogSink([&](const std::string& line) { log += line + "\n"; });
    std::string missing = std::string(QB_TEST_OUTPUT) + "/no_such_sound.mp3";
    std::string garbage = std::string(QB_TEST_OUTPUT) + "/garbage.wav";
    std::ofstream(garbage) << "not a sound at all";
    for (const std::string& path : {missing, garbage}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_ID);
        // Starts at -1 to tell a callback that never ran from one that reported false, which
        // stores 0.
        int result = -1;
        AudioEngine::preload(path, [&](bool ok) { result = ok; });
        EXPECT_EQ(result, 0);
        EXPECT_NE(log.find(path), std::string::npos);
        // Cleared so that the music calls must name the path themselves and cannot pass on the
        // message of the effect calls.
        log.clear();
        EXPECT_EQ(AudioEngine::playMusic(path), AudioEngine::INVALID_ID);
        result = -1;
        AudioEngine::preloadMusic(path, [&](bool ok) { result = ok; });
        EXPECT_EQ(result, 0);
        EXPECT_NE(log.find(path), std::string::npos);
        EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    }
    setLogSink(nullptr);
}

TEST_F(AudioEngineTest, PreloadReportsSuccessAndResolverMapsTheName) {
    std::string wav = writeWav("resolved.wav", sine(0.05, 440.0, 8000));
    // Unknown names resolve to an empty path, which play2d must refuse. The resolver refers to the
    // local wav and is static state, so it is cleared at the end of the test.
    AudioEngine::setPathResolver([&](const std::string& name) { return name == "sfx" ? wav : std::string(); });
    bool ok = false;
    AudioEngine::preload("sfx", [&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_NE(AudioEngine::play2d("sfx"), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::play2d("other"), AudioEngine::INVALID_ID);
    AudioEngine::setPathResolver(nullptr);
}

// Does not use the fixture, whose SetUp requires a working device.
TEST(AudioEngineNoDevice, EveryCallIsHarmlessWhenTheDeviceCannotOpen) {
    // An open device would stay in use whatever the driver variable says, so it is closed first.
    AudioEngine::end();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string wav = writeWav("nodevice.wav", sine(0.05, 440.0, 8000));
    EXPECT_FALSE(AudioEngine::isAvailable());
    EXPECT_EQ(AudioEngine::play2d(wav), AudioEngine::INVALID_ID);
    // Starts as true, so the check passes only if the callback runs and reports false.
    bool ok = true;
    AudioEngine::preload(wav, [&](bool r) { ok = r; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(AudioEngine::playMusic(wav), AudioEngine::INVALID_ID);
    ok = true;
    AudioEngine::preloadMusic(wav, [&](bool r) { ok = r; });
    EXPECT_FALSE(ok);
    AudioEngine::pause(0);
    AudioEngine::resume(0);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    AudioEngine::setVolume(0, 0.5f);
    AudioEngine::uncache(wav);
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(0), AudioEngine::AudioState::ERROR);
    AudioEngine::end();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(AudioEngine::isAvailable()) << "end() lets the next call try the device again";
    AudioEngine::end();
}
