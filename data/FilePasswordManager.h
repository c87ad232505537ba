#pragma once
// Which files are stored masked and with which password. The mask is undone
// inside the engine's whole-file byte read, so loaders see plain bytes; the
// same call masks plain bytes before they are written.

#include "engine/base/Data.h"

#include <map>
#include <mutex>
#include <string>

class FilePasswordManager {
public:
    static FilePasswordManager* getInstance();

    // Plugs the mask into qe::FileUtils::getDataFromFile. Called once at
    // start-up, before the first masked file is read.
    static void installReadHook();

    // Registers the name as given, its full path on the search paths (when
    // it resolves to something else) and writable path + name. A key keeps
    // its first password. A null or empty name or password registers nothing.
    void setPasswordForFile(const char* fileName, const char* password);

    // The name is a key, or the full path it resolves to is.
    bool isHavePassword(const char* fileName) const;

    // XORs the bytes in place with the file's password (repeated); true when
    // it did, also for an empty buffer. False, touching nothing, when the
    // file has no password or the buffer is absent or null.
    bool handleDecryptData(const char* fileName, qe::Data* data) const;

    FilePasswordManager(const FilePasswordManager&) = delete;
    FilePasswordManager& operator=(const FilePasswordManager&) = delete;

private:
    FilePasswordManager() = default;
    // The password of the first key that matches; false when none does.
    bool findPassword(const std::string& name, std::string& password) const;

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _passwords;
};
