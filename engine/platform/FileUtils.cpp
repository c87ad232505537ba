/*
 * Turns the names the game uses into full paths and reads, writes and lists files. Search entries
 * are expanded into folders ahead of time, tried in order with the resource root last, and hits
 * are cached until the search settings or the files change through this class. Reads resolve a
 * name, load it through SDL and, for binary data, pass it to a hook. Writes go to a temporary that
 * is synced and then renamed over the target. One mutex guards the shared settings and is released
 * before file contents are read or written.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qe {

namespace {

// Ends in a slash because `getWritablePath` cuts the last character off before making the folder.
constexpr const char* kAppFolder = "quimbarra/";
constexpr const char* kTempSuffix = ".tmp";
constexpr mode_t kDirectoryMode = 0755;
constexpr mode_t kFileMode = 0644;
constexpr size_t kReadChunk = 64 * 1024;  // bytes per read

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file the resource reads can open: a regular file, or on Android an asset
// packed in the APK, which has no path in the file system and which SDL's
// file layer opens by its relative name.
bool isResourceFile(const std::string& path) {
#if defined(__ANDROID__)
    // A relative name is taken for a packed asset, and the only test for one is to open it.
    if (!path.empty() && path[0] != '/') {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (rw) SDL_RWclose(rw);
        return rw != nullptr;
    }
#endif
    return isRegularFile(path);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string dir) {
    // An empty name stays empty: a slash would turn the APK's asset root into the root of the file
    // system.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string currentDirectory() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? withSlash(buf) : std::string("./");
}

// Android: "" names the APK's assets (relative names, read through SDL).
std::string defaultResourceRoot() {
#if defined(__ANDROID__)
    return "";
#else
    return currentDirectory();
#endif
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives ".".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string defaultWritablePath() {
#if defined(__ANDROID__)
    // The app's private files folder, /data/data/<package>/files.
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return withSlash(internal);
#endif
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, here and for $HOME, since it would make the folder depend
    // on where the program was started.
    if (xdg && xdg[0] == '/') return withSlash(xdg) + kAppFolder;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        // Without a usable $HOME the user database is asked. A home of "/home/u" gives
        // "/home/u/.local/share/quimbarra/".
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && home[0] == '/') return withSlash(home) + ".local/share/" + kAppFolder;
    return std::string("/tmp/") + kAppFolder;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    // Starts at 1 to skip the leading slash: "/a/b/c" makes "/a" and "/a/b" here and "/a/b/c"
    // after the loop.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), kDirectoryMode) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), kDirectoryMode) != 0 && errno != EEXIST) return false;
    // EEXIST is also given when a plain file has the name, so success needs this last look.
    return isDirectory(path);
}

bool removeTree(const std::string& path) {
    struct stat st;
    // lstat does not follow a link, so a link to a folder is unlinked below and the folder it
    // points to keeps its contents.
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // The call stands before `ok` so that one failure does not stop the other entries from
        // being removed.
        ok = removeTree(withSlash(path) + entry->d_name) && ok;
    }
    ::closedir(dir);
    return ::rmdir(path.c_str()) == 0 && ok;
}

} // namespace

// --- FileWriter: the real POSIX steps ----------------------------------------

int FileWriter::open(const std::string& path) {
    int fd;
    do {
        // O_TRUNC reuses a temporary left by an earlier run instead of failing on it.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool FileWriter::write(int fd, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop goes on with the rest. With size 0
        // nothing is written and the result is true, which leaves an empty file.
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FileWriter::flush(int fd) { return ::fsync(fd) == 0; }

bool FileWriter::close(int fd) { return ::close(fd) == 0; }

bool FileWriter::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileWriter::syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Syncing the folder is what makes a rename in it last through a power loss; syncing the file
    // does not cover its name.
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// --- FileUtils ------------------------------------------------------------------

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : _resourceRoot(defaultResourceRoot()), _writer(std::make_shared<FileWriter>()) {
    // Puts the resource root in the list, so names can be found before any search path is set.
    rebuildSearchDirectories();
}

void FileUtils::setResourceRoot(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (directory.empty()) {
        _resourceRoot = defaultResourceRoot();
    } else {
        // A relative folder is tied to the current directory of this moment, so a later change of
        // directory does not move the root.
        _resourceRoot = withSlash(directory[0] == '/' ? directory : currentDirectory() + directory);
    }
    // Relative search entries were expanded with the old root and have to be worked out again.
    rebuildSearchDirectories();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    rebuildSearchDirectories();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), path);
    rebuildSearchDirectories();
}

std::string FileUtils::directoryFor(const std::string& entry) const {
    if (entry.empty()) return _resourceRoot;
    // With the root "/app/", the entry "hd" becomes "/app/hd/", while "/data/hd" just gains its
    // slash. `fullPathForFilename` relies on that slash when it appends a name.
    return withSlash(entry[0] == '/' ? entry : _resourceRoot + entry);
}

// Called with the lock held.
void FileUtils::rebuildSearchDirectories() {
    _searchDirectories.clear();
    for (const std::string& entry : _searchPaths) _searchDirectories.push_back(directoryFor(entry));
    _searchDirectories.push_back(_resourceRoot);
    // A cached hit may now be hidden by a file in a folder that comes earlier, so the cache cannot
    // outlive the list.
    _fullPathCache.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // Absolute names skip both the search folders and the cache, and are looked up on disk each
    // time.
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : "";
    std::lock_guard<std::mutex> lock(_mutex);
    auto cached = _fullPathCache.find(name);
    // A cached path is returned without checking that the file is still there. This is why the
    // methods that write, remove or rename files purge the cache.
    if (cached != _fullPathCache.end()) return cached->second;
    // Only hits are remembered: a file that appears later must still be found.
    for (const std::string& dir : _searchDirectories) {
        std::string candidate = dir + name;
        if (isResourceFile(candidate)) {
            _fullPathCache.emplace(name, candidate);
            return candidate;
        }
    }
    return "";
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _fullPathCache.clear();
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::resolveDirectory(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return isDirectory(name) ? withSlash(name) : "";
    std::lock_guard<std::mutex> lock(_mutex);
    // The first match wins, as for files, but folders are not cached.
    for (const std::string& dir : _searchDirectories) {
        std::string candidate = dir + name;
        if (isDirectory(candidate)) return withSlash(candidate);
    }
    return "";
}

bool FileUtils::isDirectoryExist(const std::string& name) const { return !resolveDirectory(name).empty(); }

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(_mutex);
    // An empty path, also after `setWritablePath("")`, selects the platform's default.
    if (_writablePath.empty()) _writablePath = defaultWritablePath();
    if (!_writablePathCreated) {
        // Tried again on each call until it succeeds. The path is returned even when the folder
        // could not be made, so a caller learns of that from its first write.
        _writablePathCreated = makeDirectories(_writablePath.substr(0, _writablePath.size() - 1));
        if (!_writablePathCreated) logDebug("FileUtils: cannot create writable folder %s", _writablePath.c_str());
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(directory);
    _writablePathCreated = false;
}

// Through SDL's file layer, which on Android reads the APK's assets as well.
bool FileUtils::readWholeFile(const std::string& path, std::vector<unsigned char>& out, size_t maxBytes,
                              bool* tooLarge) const {
    if (tooLarge) *tooLarge = false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    // Only a hint: the file is read to its end, however long that is now.
    const Sint64 size = SDL_RWsize(rw);
    // Read straight into the result, one byte past the hint so that a file
    // of the size told ends in the first read's short count.
    const size_t hint = std::min(size > 0 ? static_cast<size_t>(size) : 0, maxBytes);
    // A 100-byte file gets 101 bytes of room: the first read gives 100, the second gives 0, and
    // the buffer never has to grow.
    out.resize(hint + 1);
    size_t filled = 0;
    // SDL_RWread gives 0 at the end and on an error alike; only an error names itself.
    SDL_ClearError();
    bool failed = false;
    for (;;) {
        // Grows by at most one chunk and no further than one byte past the limit. If `maxBytes` is
        // the largest size_t, `maxBytes + 1` wraps to 0, but subtracting `filled` wraps back to a
        // huge number and the chunk size applies.
        if (filled == out.size()) out.resize(filled + std::min(kReadChunk, maxBytes + 1 - filled));
        const size_t n = SDL_RWread(rw, out.data() + filled, 1, out.size() - filled);
        if (n == 0) {
            // Works only because the error was cleared before the loop; an older message would
            // make a normal end look like a failure.
            failed = SDL_GetError()[0] != '\0';
            break;
        }
        filled += n;
        // One byte too many is proof enough: with a limit of 10, a 50-byte file stops after 11
        // bytes.
        if (filled > maxBytes) break;
    }
    out.resize(filled);
    SDL_RWclose(rw);
    // `out` may hold part of the file here, so callers must not use it after false. `tooLarge`
    // stays false for a read error.
    if (failed) return false;
    if (out.size() > maxBytes) {
        if (tooLarge) *tooLarge = true;
        out.clear();
        return false;
    }
    return true;
}

Data FileUtils::getDataFromFile(const std::string& name, size_t maxBytes, bool* tooLarge) const {
    // Cleared here as well, because an unresolved name returns before `readWholeFile` could do it.
    if (tooLarge) *tooLarge = false;
    std::string path = fullPathForFilename(name);
    std::vector<unsigned char> bytes;
    if (path.empty() || !readWholeFile(path, bytes, maxBytes, tooLarge)) return Data();
    Data data(std::move(bytes));
    DataReadHook hook;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The hook is copied under the lock, so replacing it meanwhile does not disturb the call
        // below, which passes the name as asked for and not the resolved path.
        hook = _dataReadHook;
    }
    // Called unlocked: the password layer resolves paths from inside the hook.
    if (hook) hook(name, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name, size_t maxBytes, bool* tooLarge) const {
    if (tooLarge) *tooLarge = false;
    std::string path = fullPathForFilename(name);
    std::vector<unsigned char> bytes;
    // An empty file, a missing one and a failed read all give "". `tooLarge` singles out only the
    // file over the limit. The data hook is not run for text.
    if (path.empty() || !readWholeFile(path, bytes, maxBytes, tooLarge)) return "";
    return std::string(bytes.begin(), bytes.end());
}

void FileUtils::setDataReadHook(DataReadHook hook) {
    std::lock_guard<std::mutex> lock(_mutex);
    _dataReadHook = std::move(hook);
}

std::shared_ptr<FileWriter> FileUtils::currentWriter() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The shared pointer keeps the writer alive through a whole write even if `setFileWriter`
    // replaces it halfway.
    return _writer;
}

void FileUtils::setFileWriter(std::shared_ptr<FileWriter> writer) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Null brings back the standard writer, so `_writer` is never null and is used without a
    // check.
    _writer = writer ? std::move(writer) : std::make_shared<FileWriter>();
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    return writeDataToFile(data.getBytes(), data.getSize(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeDataToFile(text.data(), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const void* bytes, size_t size, const std::string& fullPath) {
    if (fullPath.empty()) return false;
    std::shared_ptr<FileWriter> writer = currentWriter();
    // Next to the target, so the rename stays in one file system and replaces the old file in one
    // step.
    const std::string temp = fullPath + kTempSuffix;
    const char* failedStep = nullptr;
    int fd = writer->open(temp);
    if (fd < 0) {
        failedStep = "open";
    } else {
        if (!writer->write(fd, bytes, size)) failedStep = "write";
        else if (!writer->flush(fd)) failedStep = "flush";
        // Close even after a failed step so the descriptor is not leaked.
        if (!writer->close(fd) && !failedStep) failedStep = "close";
        // Comes after write, flush and close have all succeeded; until then the old file is
        // untouched.
        if (!failedStep && !writer->rename(temp, fullPath)) failedStep = "rename";
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        logDebug("FileUtils: writing %s failed at %s; old file kept", fullPath.c_str(), failedStep);
        return false;
    }
    // The new file may now be the first match for a name cached with another folder. The purge
    // precedes the sync because the rename stands even if the sync fails.
    purgeCachedEntries();
    // False here does not mean the old content is still there: the new file is in place, but its
    // name may not survive a crash.
    if (!writer->syncDirectory(parentDirectory(fullPath))) {
        logDebug("FileUtils: %s written but its folder could not be synced", fullPath.c_str());
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path) {
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return makeDirectories(dir);
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // With the slashes gone, a link to a folder passes this test, and `removeTree` then removes
    // just the link.
    if (!isDirectory(dir)) return false;
    bool ok = removeTree(dir);
    // Purged even after a failure, since part of the tree may be gone already.
    purgeCachedEntries();
    return ok;
}

bool FileUtils::removeFile(const std::string& path) {
    bool ok = ::unlink(path.c_str()) == 0;
    purgeCachedEntries();
    return ok;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    bool ok = ::rename(oldPath.c_str(), newPath.c_str()) == 0;
    purgeCachedEntries();
    return ok;
}

std::vector<std::string> FileUtils::listFiles(const std::string& directory) const {
    std::vector<std::string> entries;
    std::string dir = resolveDirectory(directory);
    // An unknown folder and one that cannot be opened both give an empty list, the same as a
    // folder without entries.
    if (dir.empty()) return entries;
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) return entries;
    while (const dirent* entry = ::readdir(handle)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        std::string full = dir + entry->d_name;
        // Folders are marked by a trailing slash; a link to a folder counts as one, as
        // `isDirectory` follows links.
        entries.push_back(isDirectory(full) ? full + '/' : full);
    }
    ::closedir(handle);
    // readdir promises no order, so sorting keeps the result the same from one system to the next.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace qe
