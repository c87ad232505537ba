#pragma once
// A replay's own save folder, so that it plays on the upgrade levels of a
// fresh install and leaves the player's progress alone: made private and
// unique in the temporary folder, removed when the run ends.
//
// A run that dies before its clean-up (a crash, SIGKILL) leaves its folder
// behind; the next run removes it. Each folder holds a lock file that its
// run keeps locked while it lives, so a folder whose lock can be taken has
// lost its owner.

#include <string>

namespace desktop {

class ScratchFolder {
public:
    // Folders of earlier runs are named after this.
    static constexpr const char* kPrefix = "quimbarra-replay-";
    static constexpr const char* kLockFile = ".owner";

    ScratchFolder() = default;
    ~ScratchFolder() { remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes the folder inside `parent` (the system's temporary folder when
    // empty), first removing the stale ones there; false with the reason.
    bool make(std::string& error, const std::string& parent = "");
    const std::string& path() const { return _path; }
    // Removes the folder now; done by the destructor too.
    void remove();

    // Removes the folders in `parent` whose runs are gone; how many.
    static int clearStale(const std::string& parent);

private:
    std::string _path;
    int _lock = -1;
};

} // namespace desktop
