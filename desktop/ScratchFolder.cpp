#include "desktop/ScratchFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace desktop {

namespace {

namespace fs = std::filesystem;

// A folder without its lock file is a run caught between making the folder
// and locking it, unless it is older than this.
constexpr auto kUnlockedGrace = std::chrono::minutes(1);

bool isStale(const fs::path& folder) {
    struct stat info = {};
    // Only our own real folders: never a link, never someone else's.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
    const int lock = open((folder / ScratchFolder::kLockFile).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) {
        if (errno != ENOENT) return false;
        const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(info.st_mtime);
        return age > kUnlockedGrace;
    }
    const bool ownerGone = flock(lock, LOCK_EX | LOCK_NB) == 0;
    close(lock);
    return ownerGone;
}

} // namespace

bool ScratchFolder::make(std::string& error, const std::string& parent) {
    remove();
    std::error_code failed;
    fs::path base = parent.empty() ? fs::temp_directory_path(failed) : fs::path(parent);
    if (failed) {
        error = "no temporary folder: " + failed.message();
        return false;
    }
    clearStale(base.string());
    std::string pattern = (base / (std::string(kPrefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Unique and private (0700) at once: no name another user can guess first.
    if (!mkdtemp(name.data())) {
        error = "cannot make a save folder in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    _path = name.data();
    _lock = open((fs::path(_path) / kLockFile).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (_lock < 0 || flock(_lock, LOCK_EX) != 0) {
        error = "cannot lock the save folder " + _path + ": " + std::strerror(errno);
        remove();
        return false;
    }
    return true;
}

void ScratchFolder::remove() {
    std::error_code ignored;
    // Removed while still locked: no other run sees it unowned.
    if (!_path.empty()) fs::remove_all(_path, ignored);
    if (_lock >= 0) close(_lock);
    _path.clear();
    _lock = -1;
}

int ScratchFolder::clearStale(const std::string& parent) {
    std::error_code failed;
    fs::directory_iterator it(parent, failed), end;
    std::vector<fs::path> stale;
    for (; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, std::strlen(kPrefix), kPrefix) == 0 && isStale(it->path())) stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& folder : stale) {
        std::error_code ignored;
        if (fs::remove_all(folder, ignored) > 0) ++removed;
    }
    return removed;
}

} // namespace desktop
