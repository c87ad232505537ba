/*
 * Hands one queue pointer and one path resolver to all the services that need them.
 */
#include "engine/platform/EngineServices.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/audio/AudioEngine.h"
#include "engine/network/AssetsManager.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"

namespace qe {

void installEngineServices() {
    MainThreadQueue* queue = Director::getInstance()->getScheduler()->getMainThreadQueue();
    // Holds no state and asks `FileUtils` at each call, so search paths changed later take effect.
    auto resolve = [](const std::string& name) { return FileUtils::getInstance()->fullPathForFilename(name); };
    AudioEngine::setMainThreadQueue(queue);
    AudioEngine::setPathResolver(resolve);
    HttpClient::getInstance()->setMainThreadQueue(queue);
    AssetsManager::Config config;
    config.queue = queue;
    config.resolvePath = resolve;
    // `true` puts the folder in front, so its files win over files of the same name elsewhere.
    config.prependSearchPath = [](const std::string& dir) { FileUtils::getInstance()->addSearchPath(dir, true); };
    AssetsManager::setConfig(config);
}

} // namespace qe
