/*
 * Keeps a table from file names to passwords and applies the matching password's mask to byte
 * buffers. Registration stores several spellings of one file; lookup tries the name as given, then
 * the full path it resolves to. The installed read hook sends the bytes it is given through that
 * lookup. Threads share the table, so it is touched under the mutex, while path resolution runs
 * outside it.
 */
#include "data/FilePasswordManager.h"

#include "data/FileMask.h"
#include "engine/platform/FileUtils.h"

FilePasswordManager* FilePasswordManager::getInstance() {
    static FilePasswordManager instance;
    return &instance;
}

void FilePasswordManager::installReadHook() {
    qe::FileUtils::getInstance()->setDataReadHook([](const std::string& name, qe::Data& data) {
        FilePasswordManager::getInstance()->handleDecryptData(name.c_str(), &data);
    });
}

void FilePasswordManager::setPasswordForFile(const char* fileName, const char* password) {
    // An empty password would make the mask a division by zero; such a file
    // is simply not masked.
    if (!fileName || !*fileName || !password || !*password) return;
    const std::string name = fileName;
    auto* files = qe::FileUtils::getInstance();
    // Both paths are worked out before the lock is taken, so this lock is not held while the file
    // utilities take theirs.
    const std::string fullPath = files->fullPathForFilename(name);
    const std::string writablePath = files->getWritablePath() + name;
    std::lock_guard<std::mutex> lock(_mutex);
    _passwords.emplace(name, password);
    if (!fullPath.empty() && fullPath != name) _passwords.emplace(fullPath, password);
    _passwords.emplace(writablePath, password);
}

bool FilePasswordManager::findPassword(const std::string& name, std::string& password) const {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _passwords.find(name);
        if (it != _passwords.end()) {
            password = it->second;
            return true;
        }
        // With nothing registered the second search could not succeed either, so the path lookup
        // is spared.
        if (_passwords.empty()) return false;
    }
    // Resolved unlocked: the file utilities take their own lock.
    const std::string fullPath = qe::FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) return false;
    // The lock was given up in between, so this is a new search, not a continuation of the first.
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _passwords.find(fullPath);
    if (it == _passwords.end()) return false;
    password = it->second;
    return true;
}

bool FilePasswordManager::isHavePassword(const char* fileName) const {
    std::string password;
    return fileName && findPassword(fileName, password);
}

bool FilePasswordManager::handleDecryptData(const char* fileName, qe::Data* data) const {
    if (!fileName || !data || data->isNull()) return false;
    std::string password;
    if (!findPassword(fileName, password)) return false;
    // The password is a copy, so the mask runs without holding the lock.
    applyFileMask(data->getBytes(), data->getSize(), password);
    return true;
}
