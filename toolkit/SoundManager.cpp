/*
 * Plays effects and music through AudioEngine and remembers the running instances in two tables,
 * _effects and _music, from file name to instance id. Pausing, stopping and volume changes walk
 * these tables, so they reach only what was started here. Entries leave when an instance is
 * stopped or when the engine reports its end. The enable switches differ: turning effects off
 * stops them, while turning music off only pauses it, so it can go on later.
 */
#include "toolkit/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

using qe::AudioEngine;

SoundManager* SoundManager::getInstance() {
    // Created at the first call and kept until the program ends, which the finish callbacks rely
    // on when they capture `this`.
    static SoundManager instance;
    return &instance;
}

SoundManager::~SoundManager() = default;

namespace {

// Content delivered by an update, in the writable folder, takes precedence.
std::string preloadPath(const std::string& file) {
    qe::FileUtils* files = qe::FileUtils::getInstance();
    std::string updated = files->getWritablePath() + file;
    return files->isFileExist(updated) ? updated : file;
}

} // namespace

void SoundManager::preloadAudio(const std::string& file, const std::function<void(bool)>& callback) {
    AudioEngine::preload(preloadPath(file), [callback](bool ok) {
        // An empty std::function throws when called, and preLoadSound passes none.
        if (callback) callback(ok);
    });
}

void SoundManager::preLoadSound(const std::string& file) { preloadAudio(file, nullptr); }
// Music streams while it plays, so its preload only checks that it opens.
void SoundManager::preLoadBackgroundMusic(const std::string& file) { AudioEngine::preloadMusic(preloadPath(file)); }

int SoundManager::start(const std::string& file, bool loop, float volume, bool music) {
    int id = music ? AudioEngine::playMusic(file, loop, volume) : AudioEngine::play2d(file, loop, volume);
    if (id != AudioEngine::INVALID_ID) {
        // Finished instances leave the tables, so they do not grow over a session.
        AudioEngine::setFinishCallback(id, [this](int finished, const std::string& path) {
            finishCallback(finished, path);
        });
    }
    return id;
}

int SoundManager::playSound(const std::string& file) { return playSound(file, false); }

int SoundManager::playSound(const std::string& file, bool loop) {
    // Nothing is started or remembered, so turning sound on later does not bring this effect back.
    if (_soundDisabled) return INVALID_ID;
    // New instances take the volume last set, so the player's setting holds
    // for every effect, not just the ones playing when it was changed.
    int id = start(file, loop, _soundVolume, false);
    // A multimap, so the same file can be playing several times, each with its own id.
    if (id != AudioEngine::INVALID_ID) _effects.emplace(file, id);
    return id;
}

void SoundManager::playBackgroundMusic(const std::string& file) { playBackgroundMusic(file, true); }

void SoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    // A track refused here is not remembered; followMusicSwitch has to be given it again once
    // music is enabled.
    if (_musicDisabled) return;
    // Music already running is not stopped, so a caller changing tracks stops the old one first.
    int id = start(file, loop, _musicVolume, true);
    if (id != AudioEngine::INVALID_ID) _music.emplace(file, id);
}

void SoundManager::followMusicSwitch(const std::string& track) {
    if (_musicDisabled) {
        // Here a disabled switch stops the music and empties the table, so enabling it later
        // starts the given track from the beginning.
        if (isBackgroundMusicPlaying()) stopBackgroundMusic();
    } else if (!isBackgroundMusicPlaying()) {
        playBackgroundMusic(track, true);
    }
}

void SoundManager::pauseBackgroundMusic() {
    for (const auto& kv : _music) AudioEngine::pause(kv.second);
}

void SoundManager::resumeBackgroundMusic() {
    // Keeps resumeAll from undoing the pause made by setBackgroundMusicEnable(false).
    if (_musicDisabled) return;
    for (const auto& kv : _music) AudioEngine::resume(kv.second);
}

void SoundManager::stopBackgroundMusic() {
    for (const auto& kv : _music) AudioEngine::stop(kv.second);
    _music.clear();
}

// Paused music still has its entry and counts as playing.
bool SoundManager::isBackgroundMusicPlaying() const { return !_music.empty(); }

void SoundManager::setBackgroundMusicVolume(float volume) {
    _musicVolume = volume;
    for (const auto& kv : _music) AudioEngine::setVolume(kv.second, volume);
}

void SoundManager::pauseAllSound() {
    for (const auto& kv : _effects) AudioEngine::pause(kv.second);
}

void SoundManager::resumeAllSound() {
    if (_soundDisabled) return;
    for (const auto& kv : _effects) AudioEngine::resume(kv.second);
}

int SoundManager::stopSound(const std::string& file) {
    if (_soundDisabled) return INVALID_ID;
    // Finds one entry only; with several instances of the file playing, one is stopped and its id
    // returned.
    auto it = _effects.find(file);
    if (it == _effects.end()) return INVALID_ID;
    int id = it->second;
    AudioEngine::stop(id);
    _effects.erase(it);
    return id;
}

void SoundManager::stopSound(int id) {
    // The table is keyed by file name, so an id has to be searched for.
    for (auto it = _effects.begin(); it != _effects.end(); ++it) {
        if (it->second != id) continue;
        AudioEngine::stop(id);
        eraseFile(_effects, it->first);
        // Leaves at once, because the erase has made the iterator invalid.
        return;
    }
}

// No entry holds INVALID_ID, as playSound stores valid ids only, so nothing is spared.
void SoundManager::stopAllSound() { stopAllSoundBut(INVALID_ID); }

void SoundManager::stopAllSoundBut(int keep) {
    for (auto it = _effects.begin(); it != _effects.end();) {
        if (it->second == keep) {
            ++it;
            continue;
        }
        AudioEngine::stop(it->second);
        // erase returns the next entry, so the iterator is advanced by hand only for the one that
        // is kept.
        it = _effects.erase(it);
    }
}

void SoundManager::setSoundVolume(float volume) {
    _soundVolume = volume;
    for (const auto& kv : _effects) AudioEngine::setVolume(kv.second, volume);
}

void SoundManager::pauseAll() {
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll() {
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll() {
    stopAllSound();
    stopBackgroundMusic();
}

void SoundManager::setSoundEnable(bool enabled) { setSoundEnable(enabled, INVALID_ID); }

void SoundManager::setSoundEnable(bool enabled, int keep) {
    _soundDisabled = !enabled;
    // `keep` is an id from playSound that may play to its end although new effects are now
    // refused.
    if (!enabled) stopAllSoundBut(keep);
}

void SoundManager::setBackgroundMusicEnable(bool enabled) {
    // Set before the resume below, which would return early if the flag still said disabled.
    _musicDisabled = !enabled;
    if (enabled)
        resumeBackgroundMusic();
    else if (!_music.empty())
        pauseBackgroundMusic();
}

void SoundManager::setVibrateEnable(bool enabled) { _vibrateDisabled = !enabled; }

void SoundManager::vibrate(float seconds) {
    if (!_vibrateDisabled) qe::Device::vibrate(seconds);
}

void SoundManager::finishCallback(int, const std::string& file) {
    // Music and effects share one finish callback, so both tables are tried; a name that is absent
    // erases nothing.
    eraseFile(_music, file);
    eraseFile(_effects, file);
}

void SoundManager::eraseFile(std::multimap<std::string, int>& table, const std::string& file) {
    // Copy: `file` may be the key of an entry being erased.
    const std::string key = file;
    table.erase(key);
}
