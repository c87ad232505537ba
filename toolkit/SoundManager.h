#pragma once
// The one place the game plays effects and music through: on/off switches,
// group volumes, and the table of started instances by file name so music
// can be paused, resumed and stopped as a group.

#include <functional>
#include <map>
#include <string>

class SoundManager {
public:
    static constexpr int INVALID_ID = -1;

    static SoundManager* getInstance();
    virtual ~SoundManager();

    // A copy in the writable directory (a content update) wins over the shipped file.
    void preloadAudio(const std::string& file, const std::function<void(bool)>& callback);
    void preLoadSound(const std::string& file);
    void preLoadBackgroundMusic(const std::string& file);

    // INVALID_ID while sound is switched off.
    int playSound(const std::string& file);
    int playSound(const std::string& file, bool loop);
    // Does not stop music already playing; callers stop it first.
    void playBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);

    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // Started through the manager and not stopped (paused counts as playing).
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    // Music switched off: stops what plays. Switched on with nothing
    // playing: starts `track`, looped. Otherwise nothing.
    void followMusicSwitch(const std::string& track);

    void pauseAllSound();
    void resumeAllSound();
    int stopSound(const std::string& file);
    void stopSound(int id);
    void stopAllSound();
    void setSoundVolume(float volume);

    void pauseAll();
    void resumeAll();
    void stopAll();

    void setSoundEnable(bool enabled);
    // Switching off spares the effect instance `keep`: the click of the
    // touch that switched, asked for just before, is heard to its end.
    void setSoundEnable(bool enabled, int keep);
    void setBackgroundMusicEnable(bool enabled);
    void setVibrateEnable(bool enabled);
    bool isSoundEnabled() const { return !_soundDisabled; }
    bool isBackgroundMusicEnabled() const { return !_musicDisabled; }
    bool isVibrateEnabled() const { return !_vibrateDisabled; }
    void vibrate(float seconds);

    // An instance played to its end: forget every entry of its file.
    void finishCallback(int id, const std::string& file);

    // The switches live in memory only.
    void saveBackgroundMusicState() {}
    void saveSoundState() {}
    void saveVibrateState() {}

    size_t getMusicInstanceCount() const { return _music.size(); }
    size_t getSoundInstanceCount() const { return _effects.size(); }

protected:
    SoundManager() = default;

private:
    // Music streams from its file (one track at a time); effects play from memory.
    int start(const std::string& file, bool loop, float volume, bool music);
    void stopAllSoundBut(int keep);
    static void eraseFile(std::multimap<std::string, int>& table, const std::string& file);

    bool _musicDisabled = false;
    bool _soundDisabled = false;
    bool _vibrateDisabled = false;
    std::multimap<std::string, int> _music;
    std::multimap<std::string, int> _effects;
    float _musicVolume = 1.f;
    float _soundVolume = 1.f;
};
