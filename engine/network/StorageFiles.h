#pragma once
// File access inside the content-update folders that never follows a
// symbolic link: every folder below a root is opened one name at a time
// with O_NOFOLLOW, and a file is written to a fresh temporary (O_EXCL)
// that replaces its name only once complete and synced. A link planted in
// the storage can then neither lead a write outside nor feed a read from
// outside. POSIX; engine-internal.

#include <cstddef>
#include <functional>
#include <string>

namespace qe {

// An owned file descriptor; -1 when none.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : _fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : _fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return _fd; }
    explicit operator bool() const { return _fd >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int _fd = -1;
};

// The folder at `path`, refused when its last name is a link; made first
// (with its parents) when `create` and missing.
UniqueFd openStorageFolder(const std::string& path, bool create);

// Streams one file to a temporary beside `relative` (a safeAssetPath name)
// below `root`; commit() syncs it and renames it over the name. A writer
// destroyed uncommitted removes its temporary. A temporary that already
// exists is an error, not reused: the name may belong to another file.
class StorageFileWriter {
public:
    StorageFileWriter() = default;
    StorageFileWriter(const StorageFileWriter&) = delete;
    StorageFileWriter& operator=(const StorageFileWriter&) = delete;
    ~StorageFileWriter();

    // False with a reason when a folder on the way is a link or not a
    // folder, or the temporary cannot be made.
    bool open(int root, const std::string& relative, std::string& error);
    [[nodiscard]] bool write(const char* data, size_t size);
    bool commit(std::string& error);

private:
    UniqueFd _folder;
    UniqueFd _file;
    std::string _relative;
    std::string _leaf;
    std::string _temp;
};

enum class StorageRead {
    Read,
    Missing,  // no such name, or a folder on the way is missing
    Refused,  // a link on the way or at the end, not a regular file, a read error, or the sink refused
};

// Feeds the bytes of the regular file `relative` below `root` to `sink`.
[[nodiscard]] StorageRead readStorageFile(int root, const std::string& relative, const std::function<bool(const char*, size_t)>& sink);

// Writes a whole file with StorageFileWriter.
[[nodiscard]] bool writeStorageFile(int root, const std::string& relative, const std::string& data, std::string& error);

// Flushes a folder's entries (new names, renames) to disk.
bool syncFolder(int fd);

// Puts the complete folder `next` in the place of `current` (both in one
// parent folder) as one step where the system can exchange two names, and
// removes what `current` held. Without that exchange, `current` is first
// moved to `old`: a crash between the two renames leaves no `current`,
// which recoverStorageFolders mends. `exchange` false takes that way always.
bool switchStorageFolders(const std::string& current, const std::string& next, const std::string& old,
                          std::string& error, bool exchange = true);

// After a crash: when `current` is missing, `next` takes its place if
// `complete(next)`, else `old` comes back. Then `next` and `old` go.
void recoverStorageFolders(const std::string& current, const std::string& next, const std::string& old,
                           const std::function<bool(const std::string& folder)>& complete);

} // namespace qe
