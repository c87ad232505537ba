/*
 * Plays cached sound effects on SDL_mixer channels and streams one music track at a time, each
 * playback known by an integer id. The device is opened by the first call that needs it. The main
 * thread owns the engine state; the mixer's finish hooks read only atomics and post to the
 * main-thread queue, where onInstanceFinished drops the instance, frees its channel and calls the
 * finish callback. Stopping a sound removes its instance first, so a late finish message finds
 * nothing and no callback runs.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qe {

namespace {

constexpr int kSampleRateHz = 44100;
constexpr int kOutputChannels = 2;
constexpr int kMixBufferFrames = 1024;
constexpr int kInitialMixChannels = 16;
constexpr int kMaxMixChannels = 64;
constexpr int kNoOwner = -1;
constexpr int kLoopForever = -1;
// Music has no mixer channel; this marks its instances.
constexpr int kMusicChannel = kMaxMixChannels;

// One playback, from a successful play until it finishes or is stopped. The volume kept here is
// the clamped 0 to 1 value, not the mixer's integer.
struct Instance {
    std::string path;
    int channel = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    AudioEngine::FinishCallback onFinish;
};

// Failed is remembered so that later calls return at once instead of trying the device again;
// end() resets it to Closed.
enum class DeviceState { Closed, Open, Failed };

struct Engine {
    DeviceState device = DeviceState::Closed;
    std::unordered_map<std::string, Mix_Chunk*> cache;
    Mix_Music* music = nullptr;  // the track streaming now, if any
    std::unordered_map<int, Instance> instances;
    // The id holding each mixer channel, or kNoOwner. This is the main thread's own record, and
    // its size follows the number of allocated channels.
    std::vector<int> channelOwner;
    // Ids start at 0 and go on counting after end(), so an old id does not come to mean a new
    // sound.
    int nextId = 0;
    AudioEngine::PathResolver resolver;
};

Engine& engine() {
    static Engine e;
    return e;
}

// Shared with the mixer's thread: which id each channel plays, written by the
// main thread before the channel starts, and the queue finished channels post to.
std::array<std::atomic<int>, kMaxMixChannels> gChannelIds;
std::atomic<MainThreadQueue*> gQueue{nullptr};
// The id of the streaming track; cleared before a halt so that SDL_mixer's
// finish hook, which also runs on a halt, reports nothing.
std::atomic<int> gMusicId{kNoOwner};

void onInstanceFinished(int id, int channel);

// Runs on the mixer's thread (or inside Mix_HaltChannel): only posts.
void onChannelFinished(int channel) {
    if (channel < 0 || channel >= kMaxMixChannels) return;
    // The id is read now and travels with the message, because the channel may belong to another
    // sound by the time the main thread runs it.
    int id = gChannelIds[channel].load();
    MainThreadQueue* queue = gQueue.load();
    if (id == kNoOwner || !queue) return;
    queue->post([id, channel] { onInstanceFinished(id, channel); });
}

// Runs on the mixer's thread (or inside Mix_HaltMusic): only posts.
void onMusicFinished() {
    // The exchange takes the id and clears it in one step, so one track is reported at most once.
    int id = gMusicId.exchange(kNoOwner);
    MainThreadQueue* queue = gQueue.load();
    if (id == kNoOwner || !queue) return;
    queue->post([id] { onInstanceFinished(id, kMusicChannel); });
}

void freeMusic() {
    Engine& e = engine();
    // Must come before Mix_FreeMusic: the halt inside it runs the finish hook, which would
    // otherwise report the track as finished.
    gMusicId.store(kNoOwner);
    if (e.music) Mix_FreeMusic(e.music);  // halts it first
    e.music = nullptr;
}

void releaseChannel(int channel) {
    Engine& e = engine();
    if (channel == kMusicChannel) {
        freeMusic();
        return;
    }
    if (channel < 0 || channel >= kMaxMixChannels) return;
    if (channel < static_cast<int>(e.channelOwner.size())) e.channelOwner[channel] = kNoOwner;
    gChannelIds[channel].store(kNoOwner);
}

void onInstanceFinished(int id, int channel) {
    Engine& e = engine();
    auto it = e.instances.find(id);
    // Stopped, or the device was closed, after the mixer posted this.
    if (it == e.instances.end() || it->second.channel != channel) return;
    // The instance is moved out and its channel released before the callback runs, so the callback
    // can start another sound on the same channel or change the instance map.
    Instance finished = std::move(it->second);
    e.instances.erase(it);
    releaseChannel(channel);
    if (finished.onFinish) finished.onFinish(id, finished.path);
}

bool openDevice() {
    Engine& e = engine();
    if (e.device != DeviceState::Closed) return e.device == DeviceState::Open;
    // Set in advance so that each early return below leaves the device marked as failed.
    e.device = DeviceState::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logDebug("audio: no audio subsystem: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRateHz, AUDIO_S16SYS, kOutputChannels, kMixBufferFrames) != 0) {
        logDebug("audio: cannot open the device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The atomics start out as 0, which is a valid id, so they are set to kNoOwner before the
    // hooks are installed.
    for (auto& id : gChannelIds) id.store(kNoOwner);
    int channels = Mix_AllocateChannels(kInitialMixChannels);
    e.channelOwner.assign(static_cast<size_t>(channels), kNoOwner);
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onMusicFinished);
    e.device = DeviceState::Open;
    return true;
}

// Through SDL's file layer, which also reads an Android package's assets.
Mix_Music* openMusic(const std::string& path) {
    Engine& e = engine();
    std::string file = e.resolver ? e.resolver(path) : path;
    SDL_RWops* rw = file.empty() ? nullptr : SDL_RWFromFile(file.c_str(), "rb");
    // The 1 hands the file to SDL_mixer, which closes it together with the music.
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) logDebug("audio: cannot open music '%s': %s", file.c_str(), file.empty() ? "not found" : Mix_GetError());
    return music;
}

Mix_Chunk* loadChunk(const std::string& path) {
    Engine& e = engine();
    // The key is the path as the caller gave it, not the resolved file, so a cached sound skips
    // the resolver. Failures are not stored, and the next call tries again.
    auto cached = e.cache.find(path);
    if (cached != e.cache.end()) return cached->second;
    std::string file = e.resolver ? e.resolver(path) : path;
    Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!chunk) {
        logDebug("audio: cannot load '%s': %s", file.c_str(), file.empty() ? "not found" : Mix_GetError());
        return nullptr;
    }
    e.cache[path] = chunk;
    return chunk;
}

int freeChannel() {
    Engine& e = engine();
    for (size_t ch = 0; ch < e.channelOwner.size(); ++ch) {
        // A channel whose sound has ended stays owned until its finish message has run, so it is
        // not handed out before then.
        if (e.channelOwner[ch] == kNoOwner && !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    }
    int have = static_cast<int>(e.channelOwner.size());
    if (have >= kMaxMixChannels) return -1;
    // Doubles the pool up to the limit: 16, 32, 64. The first new channel has the old size as its
    // index; -1 means that nothing could be added.
    int grown = Mix_AllocateChannels(std::min(have * 2, kMaxMixChannels));
    e.channelOwner.resize(static_cast<size_t>(grown), kNoOwner);
    return grown > have ? have : -1;
}

int mixVolume(float volume) {
    // Maps 0 to 1 onto 0 to MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64. Values outside the
    // range are clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Instance* find(int id) {
    auto it = engine().instances.find(id);
    return it == engine().instances.end() ? nullptr : &it->second;
}

void haltInstance(int id) {
    Instance* instance = find(id);
    if (!instance) return;
    int channel = instance->channel;
    // Erased before the halt, because the halt runs onChannelFinished, which still posts this id.
    // With the instance gone that message is ignored, so a stopped sound does not call its finish
    // callback.
    engine().instances.erase(id);
    if (channel != kMusicChannel) Mix_HaltChannel(channel);
    releaseChannel(channel);
}

void pauseInstance(Instance& instance) {
    if (instance.channel == kMusicChannel)
        Mix_PauseMusic();
    else
        Mix_Pause(instance.channel);
    instance.paused = true;
}

void resumeInstance(Instance& instance) {
    if (instance.channel == kMusicChannel)
        Mix_ResumeMusic();
    else
        Mix_Resume(instance.channel);
    instance.paused = false;
}

int addInstance(const std::string& path, int channel, bool loop, float volume) {
    Engine& e = engine();
    int id = e.nextId++;
    Instance instance;
    instance.path = path;
    instance.channel = channel;
    instance.volume = std::clamp(volume, 0.0f, 1.0f);
    instance.loop = loop;
    e.instances.emplace(id, std::move(instance));
    return id;
}

// Returns ids rather than walking the map with an action, because haltInstance erases entries and
// would invalidate the iteration.
std::vector<int> idsWhere(const std::function<bool(const Instance&)>& pick) {
    std::vector<int> ids;
    for (const auto& [id, instance] : engine().instances) {
        if (pick(instance)) ids.push_back(id);
    }
    return ids;
}

} // namespace

// The queue is not owned here. While it is null, finishes are dropped: the instance stays listed
// and keeps its channel until it is stopped.
void AudioEngine::setMainThreadQueue(MainThreadQueue* queue) { gQueue.store(queue); }

void AudioEngine::setPathResolver(PathResolver resolver) { engine().resolver = std::move(resolver); }

// Asking opens the device if it is still closed.
bool AudioEngine::isAvailable() { return openDevice(); }

void AudioEngine::preload(const std::string& path, PreloadCallback callback) {
    // Loads at once on the calling thread, so the callback runs before preload returns.
    bool ok = openDevice() && loadChunk(path) != nullptr;
    if (callback) callback(ok);
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    if (!openDevice()) return INVALID_ID;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return INVALID_ID;
    int channel = freeChannel();
    if (channel < 0) {
        logDebug("audio: no free channel for '%s'", path.c_str());
        return INVALID_ID;
    }
    Engine& e = engine();
    // This is the id addInstance will hand out below. It is stored before the channel starts so
    // that even a very short sound finishes under the right id.
    int id = e.nextId;
    e.channelOwner[channel] = id;
    gChannelIds[channel].store(id);
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? kLoopForever : 0) < 0) {
        logDebug("audio: cannot play '%s': %s", path.c_str(), Mix_GetError());
        releaseChannel(channel);
        return INVALID_ID;
    }
    return addInstance(path, channel, loop, volume);
}

void AudioEngine::preloadMusic(const std::string& path, PreloadCallback callback) {
    Mix_Music* music = openDevice() ? openMusic(path) : nullptr;
    // Nothing is kept: opening the track only tests that it can be played, and playMusic opens it
    // again.
    if (music) Mix_FreeMusic(music);
    if (callback) callback(music != nullptr);
}

int AudioEngine::playMusic(const std::string& path, bool loop, float volume) {
    if (!openDevice()) return INVALID_ID;
    Engine& e = engine();
    // The old track is stopped before the new one is opened, so it stays stopped even if opening
    // fails.
    for (int id : idsWhere([](const Instance& i) { return i.channel == kMusicChannel; })) haltInstance(id);
    Mix_Music* music = openMusic(path);
    if (!music) return INVALID_ID;
    Mix_VolumeMusic(mixVolume(volume));
    e.music = music;
    gMusicId.store(e.nextId);
    // Mix_PlayMusic counts plays while Mix_PlayChannel counts repeats, so 1 here and 0 there both
    // mean once.
    if (Mix_PlayMusic(music, loop ? kLoopForever : 1) < 0) {
        logDebug("audio: cannot play music '%s': %s", path.c_str(), Mix_GetError());
        freeMusic();
        return INVALID_ID;
    }
    return addInstance(path, kMusicChannel, loop, volume);
}

void AudioEngine::pause(int id) {
    if (Instance* instance = find(id)) pauseInstance(*instance);
}

void AudioEngine::resume(int id) {
    if (Instance* instance = find(id)) resumeInstance(*instance);
}

void AudioEngine::stop(int id) { haltInstance(id); }

void AudioEngine::pauseAll() {
    for (int id : idsWhere([](const Instance& i) { return !i.paused; })) pause(id);
}

void AudioEngine::resumeAll() {
    for (int id : idsWhere([](const Instance& i) { return i.paused; })) resume(id);
}

void AudioEngine::stopAll() {
    for (int id : idsWhere([](const Instance&) { return true; })) haltInstance(id);
}

void AudioEngine::setVolume(int id, float volume) {
    if (Instance* instance = find(id)) {
        instance->volume = std::clamp(volume, 0.0f, 1.0f);
        if (instance->channel == kMusicChannel)
            Mix_VolumeMusic(mixVolume(volume));
        else
            Mix_Volume(instance->channel, mixVolume(volume));
    }
}

float AudioEngine::getVolume(int id) {
    Instance* instance = find(id);
    return instance ? instance->volume : 0.0f;
}

bool AudioEngine::isLoop(int id) {
    Instance* instance = find(id);
    return instance && instance->loop;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    Instance* instance = find(id);
    // An id that has finished, was stopped or was never given out has no instance and reports
    // ERROR.
    if (!instance) return AudioState::ERROR;
    return instance->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

// Counts paused sounds and the music track too.
int AudioEngine::getPlayingAudioCount() { return static_cast<int>(engine().instances.size()); }

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Instance* instance = find(id)) instance->onFinish = std::move(callback);
}

void AudioEngine::uncache(const std::string& path) {
    Engine& e = engine();
    // Every playback of this path, music included, is stopped before the samples are freed, so no
    // instance is left that refers to them.
    for (int id : idsWhere([&](const Instance& i) { return i.path == path; })) haltInstance(id);
    auto it = e.cache.find(path);
    if (it == e.cache.end()) return;
    Mix_FreeChunk(it->second);
    e.cache.erase(it);
}

void AudioEngine::uncacheAll() {
    stopAll();
    Engine& e = engine();
    for (auto& entry : e.cache) Mix_FreeChunk(entry.second);
    e.cache.clear();
}

void AudioEngine::end() {
    Engine& e = engine();
    if (e.device == DeviceState::Open) {
        // Sounds are stopped and chunks freed while the mixer is still open; the hooks are removed
        // before it closes.
        uncacheAll();
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (e.device == DeviceState::Failed) {
        e.cache.clear();
    }
    e.instances.clear();
    e.channelOwner.clear();
    for (auto& id : gChannelIds) id.store(kNoOwner);
    // Closed lets the next play open the device again. The resolver and the queue stay set.
    e.device = DeviceState::Closed;
}

} // namespace qe
