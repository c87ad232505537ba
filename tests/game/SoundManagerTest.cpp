/*
 * Plays a generated tone through SoundManager and checks its switches, volumes and instance counts
 * against the real AudioEngine. Each case gets its own folder, which becomes the resource root, so
 * bare file names resolve to the tone written there. The manager is one shared instance, so
 * SetUp() brings its switches and volumes back to a known state and TearDown() stops whatever
 * still plays.
 */
#include "toolkit/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

using qe::AudioEngine;

namespace {

// One second of a quiet tone as 16-bit mono WAV.
void writeTone(const std::string& path) {
    const uint32_t rate = 22050, samples = rate;
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(3000 * std::sin(i * 0.05));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts the bytes after this field: 36 of headers plus 44100 of samples make
    // 44136.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample, in this fixed order.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs every case as its own process, in parallel: one folder each.
        dir = std::string(QB_TEST_OUTPUT) + "/sound_manager/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        writeTone(dir + "/tone.wav");
        qe::FileUtils::getInstance()->setResourceRoot(dir);
        AudioEngine::setPathResolver(
            [](const std::string& p) { return qe::FileUtils::getInstance()->fullPathForFilename(p); });
        sm = SoundManager::getInstance();
        // Stopping comes before the switches, because turning music on resumes a paused instance.
        sm->stopAll();
        sm->setSoundEnable(true);
        sm->setBackgroundMusicEnable(true);
        sm->setSoundVolume(1.f);
        sm->setBackgroundMusicVolume(1.f);
        // Skipping here leaves out the test body, but TearDown() still runs, so sm has to be set
        // before this point.
        if (!AudioEngine::isAvailable()) GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    void TearDown() override { sm->stopAll(); }

    std::string dir;
    SoundManager* sm = nullptr;
};

} // namespace

TEST_F(SoundManagerTest, SoundSwitchedOffPlaysNothingAndEnablingReplaysNothing) {
    sm->setSoundEnable(false);
    EXPECT_EQ(sm->playSound("tone.wav"), SoundManager::INVALID_ID);
    sm->setSoundEnable(true);
    // The refused sound is neither queued nor counted.
    EXPECT_EQ(sm->getSoundInstanceCount(), 0u);
    EXPECT_NE(sm->playSound("tone.wav"), SoundManager::INVALID_ID);
}

TEST_F(SoundManagerTest, MusicOffPausesAndOnResumesTheSameInstance) {
    sm->playBackgroundMusic("tone.wav");
    ASSERT_TRUE(sm->isBackgroundMusicPlaying());
    sm->setBackgroundMusicEnable(false);
    EXPECT_TRUE(sm->isBackgroundMusicPlaying());  // paused still counts
    EXPECT_EQ(sm->getMusicInstanceCount(), 1u);
    sm->setBackgroundMusicEnable(true);
    // Still one: switching on resumes the paused instance and does not start a second one beside
    // it.
    EXPECT_EQ(sm->getMusicInstanceCount(), 1u);
    sm->stopBackgroundMusic();
    EXPECT_FALSE(sm->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, MusicStartedWhileOffIsNotRecordedAndTwoStartsGiveTwoInstances) {
    // Unlike music that was already playing, a start made while music is off is dropped and does
    // not come back with the switch.
    sm->setBackgroundMusicEnable(false);
    sm->playBackgroundMusic("tone.wav");
    EXPECT_FALSE(sm->isBackgroundMusicPlaying());
    sm->setBackgroundMusicEnable(true);
    sm->playBackgroundMusic("tone.wav");
    sm->playBackgroundMusic("tone.wav");
    EXPECT_EQ(sm->getMusicInstanceCount(), 2u);
}

TEST_F(SoundManagerTest, TheSetVolumeHoldsForEffectsStartedLater) {
    sm->setSoundVolume(0.25f);
    int id = sm->playSound("tone.wav");
    ASSERT_NE(id, SoundManager::INVALID_ID);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.25f);
    // Stopping goes by file name and returns the id of the instance it stopped.
    EXPECT_EQ(sm->stopSound("tone.wav"), id);
    EXPECT_EQ(sm->getSoundInstanceCount(), 0u);
}

TEST_F(SoundManagerTest, AMissingFileIsNotRecorded) {
    EXPECT_EQ(sm->playSound("absent.wav"), SoundManager::INVALID_ID);
    sm->playBackgroundMusic("absent.wav");
    EXPECT_FALSE(sm->isBackgroundMusicPlaying());
}
