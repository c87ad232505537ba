#pragma once
// Identifier-based sound playback over SDL_mixer. Effects are decoded into
// memory and played on mixer channels, so any number of them overlap and
// loops are sample-exact. Music streams from its file while it plays (a
// decoded track of half a minute would hold megabytes), one track at a time.
// Both kinds answer the same calls by identifier. Main thread only; finish
// callbacks are delivered through the main-thread queue. When the audio
// device cannot be opened every call is harmless: plays return INVALID_ID.

#include <functional>
#include <string>

namespace qe {

class MainThreadQueue;

class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;

    enum class AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };

    using PreloadCallback = std::function<void(bool ok)>;
    using FinishCallback = std::function<void(int id, const std::string& path)>;
    using PathResolver = std::function<std::string(const std::string& path)>;

    // Where finish callbacks are posted (not owned; must outlive playback).
    // Without a queue sounds still play but no finish callback is delivered.
    static void setMainThreadQueue(MainThreadQueue* queue);
    // Maps the path a caller passes to the file to open; identity by default.
    static void setPathResolver(PathResolver resolver);

    // Decodes the file into the cache; the callback runs before preload returns.
    static void preload(const std::string& path, PreloadCallback callback = nullptr);
    // volume 0..1. Loads the file first when it is not cached.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

    // Checks that the file opens as music; nothing is kept decoded.
    static void preloadMusic(const std::string& path, PreloadCallback callback = nullptr);
    // Streams the file through SDL's file layer. A track already streaming is
    // stopped first, without its finish callback.
    static int playMusic(const std::string& path, bool loop = true, float volume = 1.0f);

    static void pause(int id);
    static void resume(int id);
    // Stops without firing the finish callback.
    static void stop(int id);
    static void pauseAll();
    static void resumeAll();
    static void stopAll();

    static void setVolume(int id, float volume);
    // 0 for an unknown id.
    static float getVolume(int id);
    static bool isLoop(int id);
    static AudioState getState(int id);
    static int getPlayingAudioCount();

    // Runs on the main thread once, when the sound plays to its end.
    static void setFinishCallback(int id, FinishCallback callback);

    // Stops every instance of the file and frees its samples.
    static void uncache(const std::string& path);
    static void uncacheAll();

    // Stops everything, frees the cache and closes the device; the next call
    // opens it again.
    static void end();

    // True once the device is open (opens it if needed).
    static bool isAvailable();
};

} // namespace qe
