/*
 * Walks folders by descriptor, one name at a time, so that reads and writes below a root work on
 * the folder that was opened and not on a path looked up again. A write runs through `open`,
 * `write` and `commit` in that order, the writer holding the folder, the temporary and its names
 * between the calls; `writeStorageFile` does all three. Whole folders are swapped by path instead,
 * and `recoverStorageFolders` settles what an interrupted swap left. Failures travel through
 * `errno`, so the order of calls around each check matters.
 */
#include "engine/network/StorageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qe {

namespace fs = std::filesystem;

namespace {

// The temporary sits in the folder of its target, "a/b.png" being written as "b.png.part" inside
// "a", so the final rename stays within one file system.
constexpr const char* kTempSuffix = ".part";
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
constexpr size_t kCopyChunk = 64 * 1024;

// Reads `errno` as it stands, so call it before any clean-up that may overwrite the failing call's
// value.
std::string reason() { return std::strerror(errno); }

// The folder `name` inside `parent`, never through a link; made when
// `create` and missing.
UniqueFd openFolderAt(int parent, const std::string& name, bool create) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name.c_str(), flags);
    if (fd < 0 && errno == ENOENT && create) {
        // EEXIST means somebody else made the name since the first try. The second open still
        // refuses it if it is a link or not a folder.
        if (::mkdirat(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST) return UniqueFd();
        fd = ::openat(parent, name.c_str(), flags);
    }
    return UniqueFd(fd);
}

// The folder holding `relative` below `root`, walked one name at a time;
// `leaf` gets the last name.
UniqueFd openParentOf(int root, const std::string& relative, bool create, std::string& leaf) {
    // Works on a duplicate of `root`, since each step of the walk closes the folder before it and
    // the caller's descriptor must stay open.
    UniqueFd folder(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    size_t start = 0;
    // For "a/b/c.png" this opens "a", then "b" inside it, and leaves "c.png" as the leaf. A name
    // without a slash skips the loop and stays in the root itself.
    for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        // Stops before another openat on -1 could replace `errno`, which `readStorageFile` needs
        // to tell a missing folder from a refused one.
        if (!folder) return folder;
        folder = openFolderAt(folder.get(), relative.substr(start, slash - start), create);
    }
    leaf = relative.substr(start);
    return folder;
}

bool isMissing(const std::string& path) {
    std::error_code ec;
    // Looks at the name itself, so a dangling link counts as present. An error such as a denied
    // permission gives another type than `not_found` and also counts as present.
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

bool syncParentOf(const std::string& path) {
    UniqueFd parent(::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parent && syncFolder(parent.get());
}

// Swaps two names of one file system at once; false where the system or
// the file system cannot. Not on Android: older releases' system-call
// filter ends the app on a call it does not know, instead of failing it.
bool exchangeNames(const std::string& a, const std::string& b) {
#if defined(SYS_renameat2) && !defined(__ANDROID__)
    constexpr unsigned kRenameExchange = 1u << 1;  // RENAME_EXCHANGE
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), kRenameExchange) == 0;
#else
    // Set so that `switchStorageFolders` sees an unsupported exchange and takes the way of two
    // renames.
    errno = ENOSYS;
    return false;
#endif
}

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // `release` empties `other` before `reset` closes the old descriptor, so one descriptor never
    // has two owners. Self-assignment is left out because it would lose that ownership.
    if (this != &other) reset(other.release());
    return *this;
}

int UniqueFd::release() {
    int fd = _fd;
    _fd = -1;
    return fd;
}

void UniqueFd::reset(int fd) {
    if (_fd >= 0) ::close(_fd);
    _fd = fd;
}

UniqueFd openStorageFolder(const std::string& path, bool create) {
    // A trailing slash would make the open follow a link in the last name in spite of O_NOFOLLOW.
    // The root "/" keeps its slash.
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (create && isMissing(name)) {
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, the open below fails
        // and returns an empty descriptor.
        fs::create_directories(name, ec);
    }
    return UniqueFd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

StorageFileWriter::~StorageFileWriter() {
    // `_file` is held only between a successful `open` and `commit`. When `open` failed because
    // the temporary already existed, that file is therefore left alone.
    if (_file) {
        _file.reset();
        ::unlinkat(_folder.get(), _temp.c_str(), 0);
    }
}

bool StorageFileWriter::open(int root, const std::string& relative, std::string& error) {
    _relative = relative;
    _folder = openParentOf(root, relative, true, _leaf);
    if (!_folder) {
        error = "cannot open the folder of " + relative + " without following a link: " + reason();
        return false;
    }
    _temp = _leaf + kTempSuffix;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::openat(_folder.get(), _temp.c_str(), flags, kFileMode);
    if (fd < 0) {
        error = "cannot create " + relative + kTempSuffix + ": " + reason();
        return false;
    }
    _file.reset(fd);
    return true;
}

bool StorageFileWriter::write(const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(_file.get(), data, size);
        if (n < 0 && errno == EINTR) continue;
        // A short write goes round again with the rest; a write of 0 bytes counts as failure, as
        // it could otherwise loop for ever.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool StorageFileWriter::commit(std::string& error) {
    // The bytes are synced before the rename, so that after a crash the name does not stand for
    // contents that had not reached the disk.
    bool ok = ::fsync(_file.get()) == 0;
    // The close comes first in the expression so that it runs even after a failed sync. `release`
    // also tells the destructor that nothing is left to remove.
    ok = ::close(_file.release()) == 0 && ok;
    if (ok && ::renameat(_folder.get(), _temp.c_str(), _folder.get(), _leaf.c_str()) == 0) {
        syncFolder(_folder.get());
        return true;
    }
    error = "cannot write " + _relative + ": " + reason();
    ::unlinkat(_folder.get(), _temp.c_str(), 0);
    return false;
}

StorageRead readStorageFile(int root, const std::string& relative,
                            const std::function<bool(const char*, size_t)>& sink) {
    std::string leaf;
    UniqueFd folder = openParentOf(root, relative, false, leaf);
    // ENOENT is a plain absence; other errors, such as ELOOP for a link or ENOTDIR for a file in a
    // folder's place, count as refusal.
    if (!folder) return errno == ENOENT ? StorageRead::Missing : StorageRead::Refused;
    UniqueFd file(::openat(folder.get(), leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) return errno == ENOENT ? StorageRead::Missing : StorageRead::Refused;
    struct stat st;
    // Asks the open descriptor and not the path, so the file checked is the file read.
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return StorageRead::Refused;
    std::vector<char> chunk(kCopyChunk);
    for (;;) {
        ssize_t n = ::read(file.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return StorageRead::Refused;
        if (n == 0) return StorageRead::Read;
        // Earlier chunks have already reached the sink when a later one fails, so a caller must
        // discard them unless the result is `Read`. An empty file gives `Read` without a call to
        // the sink.
        if (!sink(chunk.data(), static_cast<size_t>(n))) return StorageRead::Refused;
    }
}

bool writeStorageFile(int root, const std::string& relative, const std::string& data, std::string& error) {
    StorageFileWriter writer;
    if (!writer.open(root, relative, error)) return false;
    if (!writer.write(data.data(), data.size())) {
        // The message is made before the return, since the writer's destructor then removes the
        // temporary and may change `errno`.
        error = "cannot write " + relative + ": " + reason();
        return false;
    }
    return writer.commit(error);
}

// EINVAL comes from file systems that cannot sync a folder; that is not counted as a failure.
bool syncFolder(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

bool switchStorageFolders(const std::string& current, const std::string& next, const std::string& old,
                          std::string& error, bool exchange) {
    std::error_code ec;
    if (isMissing(current)) {
        if (::rename(next.c_str(), current.c_str()) != 0) {
            error = "cannot move " + next + " to " + current + ": " + reason();
            return false;
        }
        syncParentOf(current);
        return true;
    }
    if (exchange && exchangeNames(next, current)) {
        syncParentOf(current);
        // After the exchange the name `next` holds what `current` held before, so this removes the
        // old content.
        fs::remove_all(next, ec);
        return true;
    }
    // These three codes mean the exchange is not available here, and the two renames follow.
    // Another error ends the switch with both folders where they were.
    if (exchange && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        error = "cannot exchange " + next + " and " + current + ": " + reason();
        return false;
    }
    // A folder cannot be renamed over one that still has entries, so a leftover `old` has to go
    // first.
    fs::remove_all(old, ec);
    if (::rename(current.c_str(), old.c_str()) != 0) {
        error = "cannot move " + current + " aside: " + reason();
        return false;
    }
    if (::rename(next.c_str(), current.c_str()) != 0) {
        // The reason is taken before the rename that puts `old` back, which could overwrite
        // `errno`.
        error = "cannot move " + next + " to " + current + ": " + reason();
        ::rename(old.c_str(), current.c_str());
        return false;
    }
    syncParentOf(current);
    fs::remove_all(old, ec);
    return true;
}

void recoverStorageFolders(const std::string& current, const std::string& next, const std::string& old,
                           const std::function<bool(const std::string& folder)>& complete) {
    // With `current` in place, `next` and `old` are leftovers and are just removed. Without it,
    // `complete` decides whether `next` may be used, because a crash can also have left it half
    // filled.
    if (isMissing(current)) {
        if (!isMissing(next) && complete(next)) ::rename(next.c_str(), current.c_str());
        else if (!isMissing(old)) ::rename(old.c_str(), current.c_str());
        syncParentOf(current);
    }
    std::error_code ec;
    fs::remove_all(next, ec);
    fs::remove_all(old, ec);
}

} // namespace qe
