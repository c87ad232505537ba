#pragma once
// Where the game's files are and how they are read and written: search paths
// over the resource root, the writable directory, whole-file reads (with one
// hook for the file password layer) and writes that never leave a
// half-written file behind.

#include "engine/base/Data.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qe {

// The low-level steps of a file write, replaceable so tests can make any step
// fail. Every step returns false (or -1 from open) on failure.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Creates or truncates the file for writing; returns a descriptor or -1.
    virtual int open(const std::string& path);
    // Writes all `size` bytes.
    [[nodiscard]] virtual bool write(int fd, const void* bytes, size_t size);
    // Forces the written bytes to the storage device (fsync).
    virtual bool flush(int fd);
    virtual bool close(int fd);
    // Replaces `to` by `from` atomically.
    virtual bool rename(const std::string& from, const std::string& to);
    // Makes a rename inside the directory durable (fsync of the directory).
    virtual bool syncDirectory(const std::string& directory);
};

class FileUtils {
public:
    using DataReadHook = std::function<void(const std::string& name, Data& data)>;

    static FileUtils* getInstance();

    // --- Resolution ---------------------------------------------------------
    // The folder relative search paths are resolved against; tried itself
    // after every search path. Empty means the working directory.
    void setResourceRoot(const std::string& directory);
    std::string getResourceRoot() const;
    // Entries as given: absolute ones are used as they are, relative ones
    // are taken inside the resource root.
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    // Content updates add their download folder to the front.
    void addSearchPath(const std::string& path, bool front = false);
    // The first existing file among search paths then root; an absolute name
    // is returned as it is when it exists. "" when the file is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    // Forgets remembered resolutions (done automatically when paths change
    // or a file is written, renamed or removed through this class).
    void purgeCachedEntries();
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // --- Writable directory -------------------------------------------------
    // Always ends with '/'; created on first request. Desktop default:
    // $XDG_DATA_HOME/quimbarra/, else ~/.local/share/quimbarra/.
    std::string getWritablePath();
    // An empty directory restores the default.
    void setWritablePath(const std::string& directory);

    // --- Reading --------------------------------------------------------------
    // Reads take a file to its end, whatever size it had when it was
    // opened: one that grows or shrinks meanwhile gives what was read. A
    // bounded read takes at most `maxBytes` + 1 bytes and refuses a file
    // found longer than `maxBytes` (then `tooLarge` is set, when given).
    static constexpr size_t kNoLimit = static_cast<size_t>(-1) - 1;

    // The one whole-file byte read. After a successful read the hook is called
    // with the name as asked for; null Data when the file cannot be read.
    Data getDataFromFile(const std::string& name) const { return getDataFromFile(name, kNoLimit); }
    Data getDataFromFile(const std::string& name, size_t maxBytes, bool* tooLarge = nullptr) const;
    // Whole file as text, not seen by the hook; "" when it cannot be read.
    std::string getStringFromFile(const std::string& name) const { return getStringFromFile(name, kNoLimit); }
    std::string getStringFromFile(const std::string& name, size_t maxBytes, bool* tooLarge = nullptr) const;
    void setDataReadHook(DataReadHook hook);

    // --- Writing ----------------------------------------------------------------
    // Writes to a temporary file beside `fullPath`, syncs it and renames it
    // over the old file: on any failure the old file is left as it was and
    // the temporary file is removed. A failure of the final directory sync is
    // reported (false) although the new file is then already in place.
    [[nodiscard]] bool writeDataToFile(const Data& data, const std::string& fullPath);
    [[nodiscard]] bool writeDataToFile(const void* bytes, size_t size, const std::string& fullPath);
    [[nodiscard]] bool writeStringToFile(const std::string& text, const std::string& fullPath);
    // Null restores the real POSIX writer.
    void setFileWriter(std::shared_ptr<FileWriter> writer);

    // --- Directories and files --------------------------------------------------
    // Creates every missing folder on the way; true if the folder exists after.
    bool createDirectory(const std::string& path);
    // Removes the folder and everything in it.
    bool removeDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    // Full paths of the entries of a folder, sorted; folders end with '/'.
    std::vector<std::string> listFiles(const std::string& directory) const;

    // We never pop anything up; kept so start-up can switch the notice off.
    void setPopupNotify(bool notify) { _popupNotify = notify; }
    bool isPopupNotify() const { return _popupNotify; }

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils();
    void rebuildSearchDirectories();
    std::string directoryFor(const std::string& entry) const;
    std::string resolveDirectory(const std::string& name) const;
    [[nodiscard]] bool readWholeFile(const std::string& name, std::vector<unsigned char>& out, size_t maxBytes,
                                     bool* tooLarge) const;
    std::shared_ptr<FileWriter> currentWriter() const;

    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    // Resolved folders, each ending with '/', in lookup order (root last).
    std::vector<std::string> _searchDirectories;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    std::string _writablePath;
    bool _writablePathCreated = false;
    DataReadHook _dataReadHook;
    std::shared_ptr<FileWriter> _writer;
    bool _popupNotify = true;
};

} // namespace qe
