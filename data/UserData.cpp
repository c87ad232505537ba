/*
 * Holds the player's progress as one tree of values in memory and keeps it in two save files, one
 * encrypted and one masked, each with a backup. The first getInstance call loads the best readable
 * copy or builds a fresh tree, then repairs missing entries and raises the stored version. Getters
 * check the type of what they find and fall back to a default; setters change the tree and save it
 * where asked to. A save serialises the whole tree on the calling thread and hands the text to a
 * writer thread, which replaces the files and records the outcome that flushSaves returns.
 */
#include "data/UserData.h"

#include "app/GameConfigure.h"
#include "app/GameConstants.h"
#include "data/ControlButtonLayout.h"
#include "data/Cryptor.h"
#include "data/FilePasswordManager.h"
#include "data/JsonValueCodec.h"
#include "data/SaveQueue.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventPayload.h"
#include "engine/platform/FileUtils.h"
#include "toolkit/DataTypeHelper.h"
#include "toolkit/StringUtils.h"
#include "toolkit/TimerHelper.h"

#include <mbedtls/platform_util.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using qe::Value;
using qe::ValueMap;
using Type = qe::Value::Type;

namespace {

constexpr unsigned kStageCount = 100;
constexpr unsigned kStartDiamonds = 100;
constexpr float kFullVolume = 1.f;
// Handed out by getGiftDuration when the stored entry is not a string; nothing is written in that
// case.
constexpr double kMissingGiftTime = 1.0;
// Below zero, so that a locked stage differs from an open one without stars: isStageUnlocked tests
// for 0 or more, isStagePassed for more than 0.
constexpr int kLockedStars = -1;
constexpr size_t kVersionComponents = 3;
// Part of the user id; any 8 letters do, as long as they never change.
constexpr char kUserIdWord[] = "Marbelon";
// sizeof counts the terminating zero, which must not take part in the turn: 9 - 1 = 8.
constexpr size_t kUserIdWordLength = sizeof(kUserIdWord) - 1;

// Upgrade records: key, value entry, starting value.
struct UpgradeRecord {
    const char* key;
    const char* valueKey;
    unsigned startValue;
};
// firstInitUserData makes one record at level 0 from each row. The value entry named here must be
// the one the matching upgrade call passes, or raising a level would add a second entry and leave
// the first one stale.
const UpgradeRecord kUpgradeRecords[] = {
    {KEY_D1, KEY_C9, UserData::BOOMERANG_UPGRADE_TABLE[0]}, {KEY_C10, KEY_C9, UserData::LIFE_UPGRADE_TABLE[0]},
    {KEY_C6, KEY_C8, UserData::SHIELD_UPGRADE_TABLE[0]},    {KEY_D2, KEY_C8, UserData::MAGNET_UPGRADE_TABLE[0]},
    {KEY_D6, KEY_C8, UserData::MOVE_SPEED_UPGRADE_TABLE[0]}, {KEY_D5, KEY_C8, UserData::JUMP_HIGH_UPGRADE_TABLE[0]},
};

// A missing path, a folder and a failed stat all give false, so callers treat them alike: there is
// no file to move.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// By its size alone, for a file that is not read (the legacy file beside a
// good second file must not become the backup when too large to read).
bool isOversized(const std::string& path) {
    struct stat st;
    // Strictly greater: a file of exactly the limit is still accepted.
    return ::stat(path.c_str(), &st) == 0 && st.st_size > static_cast<off_t>(UserData::kMaxSaveFileBytes);
}

// The reads themselves are bounded: a huge file, or one that grows while it
// is read, costs at most the limit in time and memory before it is refused.
constexpr size_t kSaveLimit = UserData::kMaxSaveFileBytes;

bool refusedAsOversized(const std::string& path, bool tooLarge) {
    if (tooLarge)
        qe::logDebug("UserData: %s holds more than the %zu bytes a save may hold; not read", path.c_str(), kSaveLimit);
    return tooLarge;
}

void wipe(std::string& secret) {
    // An ordinary memset before a string dies may be dropped by the optimiser; this library call
    // is made to stay. The string keeps its length and holds zero bytes afterwards.
    if (!secret.empty()) mbedtls_platform_zeroize(&secret[0], secret.size());
}

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Unlike operator[], a lookup here inserts nothing, so asking for an absent key leaves the tree,
// and with it the next save, unchanged.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

Value* find(ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Accepts null, so the result of find can be passed straight in.
bool isKind(const Value* v, Type type) { return v && v->getType() == type; }

// Unsigned entries come back from the file as integers; a negative one
// (hand-edited) reads as 0 rather than as four billion.
bool readCount(const Value* v, unsigned& out) {
    if (isKind(v, Type::UNSIGNED)) {
        out = v->asUnsignedInt();
        return true;
    }
    if (isKind(v, Type::INTEGER)) {
        out = v->asInt() < 0 ? 0u : static_cast<unsigned>(v->asInt());
        return true;
    }
    // out keeps the caller's value when the entry is missing or of another type.
    return false;
}

int clampToInt(long long n) {
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

// A level past the end, possible in an edited file, reads as the starting value: with 5 entries,
// level 4 gives table[4] and level 5 gives table[0]. The table must have at least one entry.
unsigned tableValue(const unsigned* table, unsigned levelCount, unsigned level) {
    return level < levelCount ? table[level] : table[0];
}

qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }

// --- Save files -------------------------------------------------------------------

struct SavePaths {
    std::string legacy;
    std::string second;
};

SavePaths savePaths() {
    const std::string dir = qe::FileUtils::getInstance()->getWritablePath();
    return {dir + UserData::kLegacyFileName, dir + UserData::kSecondFileName};
}

std::string backupOf(const std::string& path) { return path + UserData::kBackupSuffix; }

std::string corruptName(const std::string& path, unsigned long long n) {
    return path + UserData::kCorruptSuffix + std::to_string(n);
}

// The N of every "<path>.corrupt-N" beside the file.
std::vector<unsigned long long> corruptNumbers(const std::string& path) {
    constexpr size_t kMaxDigits = 18;  // far from overflowing N + 1
    const std::string prefix = path + UserData::kCorruptSuffix;
    std::vector<unsigned long long> numbers;
    // The folder is cut after its last slash; without a slash, npos + 1 wraps to 0 and the folder
    // is empty. Entries are compared with the whole prefix, so they match only when listed with
    // the folder in front.
    for (const std::string& entry : qe::FileUtils::getInstance()->listFiles(path.substr(0, path.rfind('/') + 1))) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = entry.substr(prefix.size());
        // stoull throws on text without digits and on numbers out of range; these tests keep both
        // away from it.
        if (digits.empty() || digits.size() > kMaxDigits ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        numbers.push_back(std::stoull(digits));
    }
    return numbers;
}

// Moves the file to "<path>.corrupt-N", N one above the newest kept so far,
// and drops all but the newest UserData::kKeptCorruptFiles.
void keepAside(const std::string& path) {
    if (!isRegularFile(path)) return;
    auto* files = qe::FileUtils::getInstance();
    const std::vector<unsigned long long> kept = corruptNumbers(path);
    unsigned long long next = 1;
    // Counts on from the highest number, not from how many there are, so a gap leads to no clash:
    // with 2 and 5 present the next is 6.
    for (unsigned long long n : kept) next = std::max(next, n + 1);
    const std::string target = corruptName(path, next);
    // The rename comes before the clean-up, so a failure here costs none of the copies kept
    // earlier.
    if (!files->renameFile(path, target)) {
        qe::logDebug("UserData: %s could not be kept aside", path.c_str());
        return;
    }
    qe::logDebug("UserData: %s kept as %s", path.c_str(), target.c_str());
    // If 3 copies were kept and next is 6, numbers up to 3 go and 4, 5 and 6 stay. Written as a
    // sum because next - 3 would wrap for a small unsigned next.
    for (unsigned long long n : kept)
        if (n + UserData::kKeptCorruptFiles <= next) files->removeFile(corruptName(path, n));
}

// Puts the new file in place through `write` (itself atomic). The old copy
// becomes the backup first, unless it is known unreadable, in which case it
// is kept aside and the older good backup stays. On failure the old copy
// returns to its place.
bool replaceKeepingBackup(const std::string& path, bool oldIsUnreadable, const std::function<bool()>& write) {
    auto* files = qe::FileUtils::getInstance();
    bool movedToBackup = false;
    if (oldIsUnreadable) keepAside(path);
    else if (isRegularFile(path)) movedToBackup = files->renameFile(path, backupOf(path));
    // From the rename above until this write ends, no file may stand at path; that is why
    // loadSaveFiles also takes a backup as the sign of a save.
    if (write()) return true;
    // Undoes only a move made by this call, and only when nothing stands at path, so a file that
    // is there is not replaced by the older copy.
    if (movedToBackup && !isRegularFile(path)) files->renameFile(backupOf(path), path);
    return false;
}

bool parseTree(const std::string& text, const std::string& path, ValueMap& out) {
    // Tested apart from the parse so that the log tells a file that gave no text from one that
    // holds something else than an object.
    if (text.empty()) {
        qe::logDebug("UserData: %s is missing, empty or unreadable", path.c_str());
        return false;
    }
    Value tree = JsonValueCodec::getValueMapFromString(text);
    if (tree.getType() != Type::MAP) {
        qe::logDebug("UserData: %s does not hold a JSON object", path.c_str());
        return false;
    }
    // Filled only on success, so the caller can try the next copy with the same, still untouched
    // map.
    out = std::move(tree.asValueMap());
    return true;
}

// The second file through the hooked read, which unmasks it.
bool readSecondFile(const std::string& path, ValueMap& out) {
    bool tooLarge = false;
    qe::Data bytes = qe::FileUtils::getInstance()->getDataFromFile(path, kSaveLimit, &tooLarge);
    if (refusedAsOversized(path, tooLarge)) return false;
    return parseTree(bytes.isNull() ? std::string() : bytes.toString(), path, out);
}

// Its backup is registered under no name: read raw, unmask as the second file.
bool readSecondBackup(const std::string& path, ValueMap& out) {
    bool tooLarge = false;
    std::string raw = qe::FileUtils::getInstance()->getStringFromFile(path, kSaveLimit, &tooLarge);
    if (refusedAsOversized(path, tooLarge)) return false;
    if (raw.empty()) return parseTree(raw, path, out);
    qe::Data bytes(raw.data(), raw.size());
    FilePasswordManager::getInstance()->handleDecryptData(UserData::kSecondFileName, &bytes);
    return parseTree(bytes.toString(), path, out);
}

bool readLegacyFile(const std::string& path, const std::string& password, ValueMap& out) {
    if (password.empty()) {
        qe::logDebug("UserData: no user-data password configured; %s not read", path.c_str());
        return false;
    }
    bool tooLarge = false;
    std::string text = Cryptor::decryptAES128FromFile(password.c_str(), path.c_str(), kSaveLimit, &tooLarge);
    if (refusedAsOversized(path, tooLarge)) return false;
    bool ok = parseTree(text, path, out);
    wipe(text);
    return ok;
}

// Has no lock. The hook is called from tasks posted to the main-thread queue, so it must be set on
// that thread too.
UserData::SaveFailureHook& saveFailureHook() {
    static UserData::SaveFailureHook hook;
    return hook;
}

// Names the files and, where the folder itself refuses writes, why.
std::string saveFailureMessage(const std::string& folder, const std::string& names) {
    std::string reason = "the write did not complete";
    if (::access(folder.c_str(), W_OK) != 0) {
        // Read at once, because building the strings below may change errno.
        const int cause = errno;
        reason = "the folder " + folder + ": " + std::strerror(cause);
    }
    return "cannot save progress to " + names + " (" + reason +
           "); an earlier save is left as it was, and the next save tries again";
}

// Which files a load found unreadable: their next save keeps them aside.
// The main thread sets them only while no save is queued (after a flush);
// the writer thread clears them.
struct Unreadable {
    bool legacy = false;
    bool second = false;
};
// Needs no mutex of its own: flush and post both take the queue's mutex, which orders the main
// thread's writes and the writer's.
Unreadable g_unreadable;

// What the writer thread learnt of its saves.
std::mutex g_outcomeMutex;
// Starts true, so flushSaves reports success while nothing has been saved yet. Shared by both
// threads under g_outcomeMutex, as is the flag below.
bool g_lastSaveWritten = true;
// The last save failed: the hook has been told.
bool g_saveFailing = false;

// One save, as the writer thread needs it: the tree already serialised.
struct SaveJob {
    SavePaths paths;
    std::string folder;
    std::string text;
    std::string password;
    qe::MainThreadQueue* mainThread = nullptr;
    // Runs when the last owner lets the job go: after its write, or unrun when a newer save takes
    // its place in the queue.
    ~SaveJob() { wipe(password); }
};

// Made after the singletons the writer uses, so that it is stopped (its
// last save written) before they go at exit.
SaveQueue& saveQueue() {
    // Function-local statics are destroyed in reverse order of construction. Without these calls
    // the queue could be built before the password manager, and its destructor would then run the
    // last job after the manager had gone.
    qe::FileUtils::getInstance();
    FilePasswordManager::getInstance();
    static SaveQueue queue;
    return queue;
}

} // namespace

// --- Lifecycle ---------------------------------------------------------------------------

UserData& UserData::storage() {
    // Gives the object without loading it, so reloadForTesting can reset it without a load running
    // first.
    static UserData instance;
    return instance;
}

UserData* UserData::getInstance() {
    UserData& instance = storage();
    if (!instance._initialised) instance.init();
    return &instance;
}

void UserData::reloadForTesting() {
    UserData& instance = storage();
    instance._data.clear();
    instance._initialised = false;
    instance.init();
}

UserData::~UserData() = default;

void UserData::setSaveFailureHook(SaveFailureHook hook) { saveFailureHook() = std::move(hook); }

// Saves still queued are written first: the load must see them, and the
// flags below are the writer's while a save is queued.
bool UserData::init() {
    flushSaves();
    _data.clear();
    {
        std::lock_guard<std::mutex> lock(g_outcomeMutex);
        // A reload starts a new run of failures: the next failed save tells the hook again.
        g_saveFailing = false;
        g_lastSaveWritten = true;
    }
    g_unreadable = Unreadable();
    if (!loadSaveFiles()) firstInitUserData();
    // Set before the two steps below, so that a getInstance call reached from them returns at once
    // and does not load again.
    _initialised = true;
    // A fresh tree needs this too: firstInitUserData leaves out KEY_D10, and the repair fills it
    // with the default layout.
    repairEntries();
    upgradeDataVersion();
    return _initialised;
}

// The legacy file (or its backup, during a save) is the sign that a save
// exists. Newest first: the second file, the legacy file (written first on
// every save), then the copies of the save before.
bool UserData::loadSaveFiles() {
    const SavePaths paths = savePaths();
    // The second file alone does not count: with neither legacy copy present this returns false,
    // and firstInitUserData keeps the second file aside.
    if (!isRegularFile(paths.legacy) && !isRegularFile(backupOf(paths.legacy))) return false;
    ValueMap tree;
    bool loaded = readSecondFile(paths.second, tree);
    // Set only for a file that is there but could not be read. Its next save then moves it aside,
    // where renaming it to the backup would replace a good older copy with a bad one.
    g_unreadable.second = !loaded && isRegularFile(paths.second);
    std::string password = GameConfigure::getInstance()->getUserDataPassword();
    if (!loaded) {
        loaded = readLegacyFile(paths.legacy, password, tree);
        g_unreadable.legacy = !loaded && isRegularFile(paths.legacy);
    } else {
        // Not read now, but one too large to read must not become the backup.
        g_unreadable.legacy = isOversized(paths.legacy);
    }
    // The backups are tried once both current files have failed, so loading from one means going
    // back to an earlier save.
    if (!loaded) loaded = readSecondBackup(backupOf(paths.second), tree);
    if (!loaded) loaded = readLegacyFile(backupOf(paths.legacy), password, tree);
    wipe(password);
    if (loaded) _data = std::move(tree);
    return loaded;
}

// Nothing readable: whatever is there is kept aside, never deleted.
void UserData::firstInitUserData() {
    const SavePaths paths = savePaths();
    for (const std::string& path : {paths.legacy, paths.second, backupOf(paths.legacy), backupOf(paths.second)})
        keepAside(path);
    // The loop has already tried to move both files away, so the save below treats whatever still
    // stands there as an ordinary old copy. This must come before save, which hands the flags to
    // the writer thread.
    g_unreadable = Unreadable();
    _data.clear();
    _data[KEY_B10] = Value(GameConfigure::kVersion);
    // Kept as text because of the codec: a whole number past 32 bits reads back as null, and one
    // with a fraction as a float, which would lose the low digits of a large time.
    _data[KEY_D9] = Value(format("%.0lf", TimerHelper::getTimeMilliSeconds()));
    _data[KEY_C1] = Value(false);
    _data[KEY_A6] = Value(kStartDiamonds);
    _data[KEY_B8] = Value(kFullVolume);
    _data[KEY_B7] = Value(kFullVolume);
    _data[KEY_E1] = Value(true);
    _data[KEY_E2] = Value(false);
    // Text for the same reason; getGiftDuration turns it back into a double.
    _data[KEY_B9] = Value(format("%lf", static_cast<double>(TimerHelper::getTimeInSecond()) + kGiftPeriodSeconds));

    ValueMap upgrades;
    for (const UpgradeRecord& r : kUpgradeRecords)
        upgrades[r.key] = Value(ValueMap{{KEY_C7, Value(0u)}, {r.valueKey, Value(r.startValue)}});
    _data[KEY_C5] = Value(std::move(upgrades));

    ValueMap stages;
    for (unsigned n = 1; n <= kStageCount; ++n) {
        // Stage 1 starts open without stars, stages 2 to 100 start locked.
        int stars = n == 1 ? 0 : kLockedStars;
        // The key is the stage number as text, since JSON object keys are strings; stageRecord
        // builds the same text to find it. A stage without a record here stays unknown, because
        // the setters add none.
        stages[std::to_string(n)] = Value(ValueMap{{KEY_A8, Value(static_cast<int>(n))}, {KEY_A9, Value(stars)}});
    }
    _data[KEY_A7] = Value(std::move(stages));
    save();
}

void UserData::repairEntries() {
    // These defaults are the reverse of the ones in firstInitUserData: a tree that lacks the flags
    // comes from an existing save, so it must not count as a first opening that still has to be
    // sent.
    if (!isKind(find(_data, KEY_E2), Type::BOOLEAN)) _data[KEY_E2] = Value(true);
    if (!isKind(find(_data, KEY_E1), Type::BOOLEAN)) _data[KEY_E1] = Value(false);
    const Value* installed = find(_data, KEY_D9);
    // This step and the next save on their own; a flag repaired above is kept in memory until some
    // save carries it along.
    if (!isKind(installed, Type::STRING) || installed->asString().empty()) setupFirstTimeInstallApp();
    if (!isKind(find(_data, KEY_D10), Type::MAP)) setupDefaultButtonControlLayout();
}

// Moves the stored version up to ours when any of our first three
// components is greater than the stored one (in memory only).
void UserData::upgradeDataVersion() {
    Value* stored = find(_data, KEY_B10);
    if (!isKind(stored, Type::STRING) || stored->asString() == GameConfigure::kVersion) return;
    std::vector<int> ours, theirs;
    diff::StringUtils::split(GameConfigure::kVersion, ".", ours);
    diff::StringUtils::split(stored->asString(), ".", theirs);
    while (ours.size() < kVersionComponents) ours.push_back(0);
    while (theirs.size() < kVersionComponents) theirs.push_back(0);
    if (ours.size() != theirs.size()) return;
    for (size_t i = 0; i < kVersionComponents; ++i) {
        if (ours[i] > theirs[i]) {
            *stored = Value(GameConfigure::kVersion);
            return;
        }
    }
}

namespace {

// Runs on the writer thread; the tree is the one of the newest save.
void writeSaveFiles(const SaveJob& job) {
    // One file is finished before the other is begun, so an interruption catches at most one of
    // them between its old and its new content.
    bool legacyOk = replaceKeepingBackup(job.paths.legacy, g_unreadable.legacy, [&] {
        return Cryptor::encryptAES128ToFile(job.password.c_str(), job.text.c_str(), job.paths.legacy.c_str());
    });
    // A good copy stands there now and may become the backup at the next save. After a failure the
    // flag stays set, so the older good backup is still spared.
    if (legacyOk) g_unreadable.legacy = false;

    qe::Data masked(job.text.data(), job.text.size());
    FilePasswordManager::getInstance()->handleDecryptData(UserData::kSecondFileName, &masked);
    bool secondOk = replaceKeepingBackup(job.paths.second, g_unreadable.second, [&] {
        return qe::FileUtils::getInstance()->writeDataToFile(masked, job.paths.second);
    });
    if (secondOk) g_unreadable.second = false;

    std::string names;
    if (!legacyOk) names = job.paths.legacy;
    if (!secondOk) names += (names.empty() ? "" : " and ") + job.paths.second;
    // Stays empty when the save succeeded or when the hook was already told of this run of
    // failures; the post below depends on that.
    std::string message;
    {
        std::lock_guard<std::mutex> lock(g_outcomeMutex);
        g_lastSaveWritten = names.empty();
        // Once per run of failed saves: the player learns that progress is not
        // being kept, without a line for every coin. Each later save tries again.
        if (!names.empty() && !g_saveFailing) message = saveFailureMessage(job.folder, names);
        // Updated after the test above; the other way round, the first failure would count as
        // already reported.
        g_saveFailing = !names.empty();
    }
    if (!names.empty()) qe::logDebug("UserData: save incomplete: %s", names.c_str());
    if (!message.empty() && job.mainThread) {
        // The task runs after this function has returned, so it holds its own copy of the message.
        // The hook is looked up only then, on the main thread, and may have been changed or
        // removed meanwhile.
        job.mainThread->post([message] {
            if (saveFailureHook()) saveFailureHook()(message);
        });
    }
}

} // namespace

void UserData::save() {
    // Everything the writer needs is gathered here, on the calling thread. The text is a snapshot:
    // later changes to _data do not reach this job, and the writer never reads the tree.
    const std::string folder = qe::FileUtils::getInstance()->getWritablePath();
    // A std::function must be copyable; sharing the job lets it be copied without multiplying the
    // password, so one wipe in the destructor clears the job's only copy.
    auto job = std::make_shared<SaveJob>();
    job->paths = {folder + kLegacyFileName, folder + kSecondFileName};
    job->folder = folder;
    job->text = JsonValueCodec::getStringFromValueMap(_data);
    job->password = GameConfigure::getInstance()->getUserDataPassword();
    job->mainThread = qe::Director::getInstance()->getScheduler()->getMainThreadQueue();
    saveQueue().post([job] { writeSaveFiles(*job); });
}

bool UserData::flushSaves() {
    // The flush must come before the lock: a running job takes the same mutex to record its
    // outcome, so waiting for it with the mutex held would deadlock.
    saveQueue().flush();
    std::lock_guard<std::mutex> lock(g_outcomeMutex);
    return g_lastSaveWritten;
}

// --- Gems --------------------------------------------------------------------------------

unsigned UserData::getPlayerDiamonds() const {
    unsigned count = 0;
    return readCount(find(_data, KEY_A6), count) ? count : 0;
}

// Listeners learn the new count from the payload: the tree changes only
// after the dispatch.
void UserData::changeDiamonds(int oldCount, Value newCount) {
    // setPlayerDiamond passes an unsigned value, addDiamond a signed one, and listeners get plain
    // ints. A count of 3000000000 is therefore reported as 2147483647 while the tree keeps the
    // full number.
    int reported = newCount.getType() == Type::UNSIGNED ? clampToInt(newCount.asUnsignedInt()) : newCount.asInt();
    qe::dispatchMapEvent(dispatcher(), EVENT_UPDATE_DIAMOND, {{KEY_D7, Value(oldCount)}, {KEY_D8, Value(reported)}});
    // Overwrites whatever a listener stored during the dispatch, so a listener must not change the
    // count itself.
    _data[KEY_A6] = std::move(newCount);
    save();
}

void UserData::setPlayerDiamond(unsigned count) {
    int old = clampToInt(getPlayerDiamonds());
    changeDiamonds(old, Value(count));
}

void UserData::addDiamond(unsigned count) {
    int old = clampToInt(getPlayerDiamonds());
    // Added in 64 bits and then clamped: 2147483000 plus 1000 gives 2147484000, which is stored as
    // 2147483647 and does not wrap to a negative count.
    changeDiamonds(old, Value(clampToInt(static_cast<long long>(old) + count)));
}

bool UserData::isPurchaseCredited(const std::string& purchaseToken) const {
    const Value* tokens = find(_data, KEY_E3);
    // An empty token matches nothing here, and creditPurchase refuses it as well, so none is ever
    // added by it.
    if (purchaseToken.empty() || !isKind(tokens, Type::VECTOR)) return false;
    for (const Value& token : tokens->asValueVector())
        if (token.getType() == Type::STRING && token.asString() == purchaseToken) return true;
    return false;
}

bool UserData::creditPurchase(const std::string& purchaseToken, unsigned gems) {
    // Makes the call repeatable: a second one with the same token adds no gems, saves nothing and
    // returns false.
    if (purchaseToken.empty() || isPurchaseCredited(purchaseToken)) return false;
    Value* tokens = find(_data, KEY_E3);
    if (!isKind(tokens, Type::VECTOR)) {
        _data[KEY_E3] = Value(qe::ValueVector{});
        // For an absent entry the first find gave null, so the pointer is fetched again once the
        // entry exists.
        tokens = find(_data, KEY_E3);
    }
    // The token goes in before the gems, because addDiamond is the call that saves.
    tokens->asValueVector().push_back(Value(purchaseToken));
    // One save of the tree carries the token and the new count together.
    addDiamond(gems);
    return true;
}

void UserData::registerEventUserDataChangeDiamond(qe::Node* node,
                                                  const std::function<void(qe::Node*, int, int)>& callback) {
    if (!node || !callback) return;
    // The listener holds its own copy of the callback, since events arrive after this method has
    // returned.
    auto* listener = qe::EventListenerCustom::create(EVENT_UPDATE_DIAMOND, [callback](qe::EventCustom* event) {
        const ValueMap* payload = qe::payloadMap(event);
        if (!payload) return;
        const Value* oldCount = find(*payload, KEY_D7);
        const Value* newCount = find(*payload, KEY_D8);
        // A payload lacking either count is ignored. changeDiamonds puts both in as clamped ints,
        // which asInt reads here.
        if (oldCount && newCount) callback(event->getCurrentTarget(), oldCount->asInt(), newCount->asInt());
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// --- Stages ------------------------------------------------------------------------------

const ValueMap* UserData::stageRecord(unsigned stage) const {
    const Value* stages = find(_data, KEY_A7);
    if (!isKind(stages, Type::MAP)) return nullptr;
    const Value* record = find(stages->asValueMap(), std::to_string(stage).c_str());
    if (!isKind(record, Type::MAP)) return nullptr;
    return &record->asValueMap();
}

ValueMap* UserData::stageRecord(unsigned stage) {
    // Casting const away is allowed because this overload runs on a non-const object, so the
    // record it finds is not const either.
    return const_cast<ValueMap*>(static_cast<const UserData*>(this)->stageRecord(stage));
}

int UserData::getStageStar(unsigned stage) const {
    const ValueMap* record = stageRecord(stage);
    const Value* stars = record ? find(*record, KEY_A9) : nullptr;
    // A locked stage gives its stored -1, while a stage without a usable record gives 0;
    // isStageUnlocked tells the two apart.
    return isKind(stars, Type::INTEGER) ? stars->asInt() : 0;
}

bool UserData::isStageUnlocked(unsigned stage) const {
    const ValueMap* record = stageRecord(stage);
    const Value* stars = record ? find(*record, KEY_A9) : nullptr;
    return isKind(stars, Type::INTEGER) && stars->asInt() >= 0;
}

bool UserData::isStagePassed(unsigned stage) const {
    const ValueMap* record = stageRecord(stage);
    const Value* stars = record ? find(*record, KEY_A9) : nullptr;
    return isKind(stars, Type::INTEGER) && stars->asInt() > 0;
}

void UserData::setStageStar(unsigned stage, int stars, bool save) {
    ValueMap* record = stageRecord(stage);
    Value* entry = record ? find(*record, KEY_A9) : nullptr;
    // An unknown stage or a damaged record is left alone and not saved. Otherwise the number is
    // stored as given, so a lower one replaces a better result; keeping the best is up to the
    // caller.
    if (!isKind(entry, Type::INTEGER)) return;
    *entry = Value(stars);
    if (save) this->save();
}

// Writes 0 whatever was there, which on a passed stage would drop the earned stars; call it for a
// locked stage only.
void UserData::unlockedStage(unsigned stage, bool save) { setStageStar(stage, 0, save); }

unsigned UserData::getLastStageUnlocked() const {
    const Value* stages = find(_data, KEY_A7);
    // Stage 1 counts as unlocked even when the map of stages is missing or of the wrong kind.
    unsigned last = 1;
    if (!isKind(stages, Type::MAP)) return last;
    // Looks for the highest number and relies neither on the order of the map nor on stages being
    // opened in turn: with 1, 2 and 5 unlocked the result is 5.
    for (const auto& entry : stages->asValueMap()) {
        int stage = DataTypeHelper::intFromString(entry.first);
        // Numbers of 1 or less cannot raise the result, and dropping them here keeps a negative
        // one from turning huge in the cast below.
        if (stage <= 1 || entry.second.getType() != Type::MAP) continue;
        const Value* stars = find(entry.second.asValueMap(), KEY_A9);
        if (isKind(stars, Type::INTEGER) && stars->asInt() >= 0 && static_cast<unsigned>(stage) > last)
            last = static_cast<unsigned>(stage);
    }
    return last;
}

// --- Upgrades ----------------------------------------------------------------------------

unsigned UserData::upgradeLevel(const char* recordKey) const {
    const Value* upgrades = find(_data, KEY_C5);
    if (!isKind(upgrades, Type::MAP)) return 0;
    const Value* record = find(upgrades->asValueMap(), recordKey);
    if (!isKind(record, Type::MAP)) return 0;
    unsigned level = 0;
    // A level is unsigned when just set and an integer after a load, so it goes through readCount;
    // anything else reads as level 0.
    return readCount(find(record->asValueMap(), KEY_C7), level) ? level : 0;
}

void UserData::upgrade(const char* recordKey, const char* valueKey, const unsigned* table, unsigned levelCount,
                       bool save) {
    // Levels run from 0 to levelCount - 1: with 5 entries, level 3 moves to 4 and takes table[4],
    // and level 4 stays where it is.
    unsigned level = upgradeLevel(recordKey);
    // Not level + 1: a level of UINT_MAX from a hand-edited file would wrap to 0.
    if (levelCount == 0 || level >= levelCount - 1) return;
    Value* upgrades = find(_data, KEY_C5);
    if (!isKind(upgrades, Type::MAP) || upgrades->asValueMap().empty()) return;
    Value* record = find(upgrades->asValueMap(), recordKey);
    // The checks all come before the first write, so a damaged record is neither half changed nor
    // saved.
    if (!isKind(record, Type::MAP)) return;
    ValueMap& fields = record->asValueMap();
    // Keeps the stored value in step with the level for readers of the whole upgrade map; the
    // ForCurrentLevel getters take theirs from the table.
    fields[valueKey] = Value(table[level + 1]);
    fields[KEY_C7] = Value(level + 1);
    if (save) this->save();
}

unsigned UserData::bulletUpgradedLevel() const { return upgradeLevel(KEY_D1); }
unsigned UserData::lifeUpgradedLevel() const { return upgradeLevel(KEY_C10); }
unsigned UserData::shieldUpgradedLevel() const { return upgradeLevel(KEY_C6); }
unsigned UserData::magnetUpgradedLevel() const { return upgradeLevel(KEY_D2); }
unsigned UserData::levelUpgradedForPlayerMoveSpeed() const { return upgradeLevel(KEY_D6); }
unsigned UserData::levelUpgradedForPlayerJumpHigh() const { return upgradeLevel(KEY_D5); }

unsigned UserData::playerBulletForCurrentLevel() const {
    // Derived from the level, not from the value stored beside it, so a changed table takes effect
    // on existing saves too. The five getters below do the same.
    return tableValue(BOOMERANG_UPGRADE_TABLE, maxLevelOfBulletCanUpgrade(), bulletUpgradedLevel());
}
unsigned UserData::playerLifeForCurrentLevel() const {
    return tableValue(LIFE_UPGRADE_TABLE, maxLevelOfLifeCanUpgrade(), lifeUpgradedLevel());
}
unsigned UserData::playerShieldForCurrentLevel() const {
    return tableValue(SHIELD_UPGRADE_TABLE, maxLevelOfShieldCanUpgrade(), shieldUpgradedLevel());
}
unsigned UserData::playerMagnetForCurrentLevel() const {
    return tableValue(MAGNET_UPGRADE_TABLE, maxLevelOfMagnetCanUpgrade(), magnetUpgradedLevel());
}
unsigned UserData::playerMoveSpeedForCurrentLevel() const {
    return tableValue(MOVE_SPEED_UPGRADE_TABLE, maxLevelOfMoveSpeedCanUpgrade(), levelUpgradedForPlayerMoveSpeed());
}
unsigned UserData::playerJumpHighForCurrentLevel() const {
    return tableValue(JUMP_HIGH_UPGRADE_TABLE, maxLevelOfJumpHighCanUpgrade(), levelUpgradedForPlayerJumpHigh());
}

// Despite its name, the maxLevelOf call gives the number of table entries; levels count from 0, so
// the highest is one less.
bool UserData::isBulletUpgradedMaxLevel() const { return bulletUpgradedLevel() == maxLevelOfBulletCanUpgrade() - 1; }
bool UserData::isLifeUpgradedMaxLevel() const { return lifeUpgradedLevel() == maxLevelOfLifeCanUpgrade() - 1; }
bool UserData::isShieldUpgradedMaxLevel() const { return shieldUpgradedLevel() == maxLevelOfShieldCanUpgrade() - 1; }
bool UserData::isMagnetUpgradedMaxLevel() const { return magnetUpgradedLevel() == maxLevelOfMagnetCanUpgrade() - 1; }
bool UserData::isMoveSpeedUpgradedMaxLevel() const {
    return levelUpgradedForPlayerMoveSpeed() == maxLevelOfMoveSpeedCanUpgrade() - 1;
}
bool UserData::isJumpHighUpgradedMaxLevel() const {
    return levelUpgradedForPlayerJumpHigh() == maxLevelOfJumpHighCanUpgrade() - 1;
}

void UserData::upgradeBoomerangLevel(bool save) {
    upgrade(KEY_D1, KEY_C9, BOOMERANG_UPGRADE_TABLE, maxLevelOfBulletCanUpgrade(), save);
}
void UserData::upgradeLifeLevel(bool save) { upgrade(KEY_C10, KEY_C9, LIFE_UPGRADE_TABLE, maxLevelOfLifeCanUpgrade(), save); }
void UserData::upgradeShieldLevel(bool save) {
    upgrade(KEY_C6, KEY_C8, SHIELD_UPGRADE_TABLE, maxLevelOfShieldCanUpgrade(), save);
}
void UserData::upgradeMagnetLevel(bool save) {
    upgrade(KEY_D2, KEY_C8, MAGNET_UPGRADE_TABLE, maxLevelOfMagnetCanUpgrade(), save);
}
void UserData::upgradeMoveSpeedLevel(bool save) {
    upgrade(KEY_D6, KEY_C8, MOVE_SPEED_UPGRADE_TABLE, maxLevelOfMoveSpeedCanUpgrade(), save);
}
void UserData::upgradeJumpHighLevel(bool save) {
    upgrade(KEY_D5, KEY_C8, JUMP_HIGH_UPGRADE_TABLE, maxLevelOfJumpHighCanUpgrade(), save);
}

Value UserData::getBoostValue() const {
    const Value* upgrades = find(_data, KEY_C5);
    return isKind(upgrades, Type::MAP) ? *upgrades : Value::Null;
}

const ValueMap& UserData::getBoostValueMap() const {
    // Static, so the returned reference outlives the call. A reference into the tree, by contrast,
    // must not be kept across a reload or a replacement of the upgrades.
    static const ValueMap kEmpty;
    const Value* upgrades = find(_data, KEY_C5);
    return isKind(upgrades, Type::MAP) ? upgrades->asValueMap() : kEmpty;
}

// --- Sound -------------------------------------------------------------------------------

namespace {
float readVolume(const ValueMap& data, const char* key) {
    const Value* v = find(data, key);
    // An integer counts as missing: a bare 0 in the file, without a fraction, gives full volume,
    // whereas 0.0 loads as a float and gives silence.
    return isKind(v, Type::FLOAT) ? v->asFloat() : kFullVolume;
}
} // namespace

float UserData::getMusicVolume() const { return readVolume(_data, KEY_B7); }
float UserData::getSoundVolume() const { return readVolume(_data, KEY_B8); }

void UserData::setMusicVolume(float volume, bool save) {
    Value* v = find(_data, KEY_B7);
    // An absent or mistyped entry is neither created nor replaced; the call then does nothing, not
    // even a save.
    if (!isKind(v, Type::FLOAT)) return;
    *v = Value(volume);
    if (save) this->save();
}

void UserData::setSoundVolume(float volume, bool save) {
    Value* v = find(_data, KEY_B8);
    if (!isKind(v, Type::FLOAT)) return;
    *v = Value(volume);
    if (save) this->save();
}

// --- Gift --------------------------------------------------------------------------------

double UserData::getGiftDuration() {
    const Value* v = find(_data, KEY_B9);
    if (!isKind(v, Type::STRING)) return kMissingGiftTime;
    const double moment = DataTypeHelper::doubleFromString(v->asString());
    // One period from now is the furthest moment accepted. If the period were 100 seconds, then at
    // time 1000 a stored 1050 is returned as it is, while 5000 becomes 1100 and is saved; that
    // write is why this getter is not const.
    const double latest = static_cast<double>(TimerHelper::getTimeInSecond()) + kGiftPeriodSeconds;
    // Written so that a moment that is not a number is brought back too.
    if (moment <= latest) return moment;
    setGiftDuration(latest, true);
    return latest;
}

void UserData::setGiftDuration(double seconds, bool save) {
    Value* v = find(_data, KEY_B9);
    if (!isKind(v, Type::STRING)) return;
    *v = Value(format("%lf", seconds));
    if (save) this->save();
}

void UserData::setNext12HourForGiftDuration() {
    setGiftDuration(static_cast<double>(TimerHelper::getTimeInSecond()) + kGiftPeriodSeconds, true);
}

// --- Flags -------------------------------------------------------------------------------

namespace {
bool readFlag(const ValueMap& data, const char* key) {
    const Value* v = find(data, key);
    return isKind(v, Type::BOOLEAN) && v->asBool();
}
// True when stored (the entry was already a flag).
bool storeFlag(ValueMap& data, const char* key, bool value) {
    Value* v = find(data, key);
    // The entry is not created, and the false result keeps callers from saving an unchanged tree.
    // repairEntries sees to it that KEY_E1 and KEY_E2 are flags, but does not look at KEY_C1.
    if (!isKind(v, Type::BOOLEAN)) return false;
    *v = Value(value);
    return true;
}
} // namespace

bool UserData::isUserAlreadyRateAndReviewApp() const { return readFlag(_data, KEY_C1); }
void UserData::setUserAlreadyRateAndReviewApp() {
    if (storeFlag(_data, KEY_C1, true)) save();
}

bool UserData::isFirstTimeOpenApp() const { return readFlag(_data, KEY_E1); }
void UserData::setFirstTimeOpenApp(bool value, bool save) {
    if (storeFlag(_data, KEY_E1, value) && save) this->save();
}

bool UserData::isSendFirstTimeOpenAppToServer() const { return readFlag(_data, KEY_E2); }
void UserData::setIsSendFirstTimeOpenAppToServer(bool value, bool save) {
    if (storeFlag(_data, KEY_E2, value) && save) this->save();
}

// --- First install -----------------------------------------------------------------------

std::string UserData::getFirstTimeInstallApp() const {
    const Value* v = find(_data, KEY_D9);
    return isKind(v, Type::STRING) ? v->asString() : std::string();
}

void UserData::setupFirstTimeInstallApp() {
    _data[KEY_D9] = Value(format("%.0lf", TimerHelper::getTimeMilliSeconds()));
    save();
}

std::string UserData::getUserIdKey() const {
    // Depends on the stored install time and a fixed word, so the id stays the same across loads
    // and changes when KEY_D9 is written anew.
    std::string text = getFirstTimeInstallApp() + "_" + kUserIdWord;
    // The word is repeated over the text, its own tail included: a leading '1' (0x31) with 'M'
    // (0x4D) gives 0x7C.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kUserIdWord[i % kUserIdWordLength]);
    // The XOR can yield control characters and zero bytes, so the result is encoded as printable
    // text, with its length passed explicitly.
    return qe::base64Encode(text.data(), text.size());
}

// --- Control layout ----------------------------------------------------------------------

ControlButtonLayout* UserData::getControlButtonLayout() {
    ControlButtonLayout* layout = ControlButtonLayout::create();
    const Value* stored = find(_data, KEY_D10);
    if (isKind(stored, Type::MAP) && layout->parseFromValueMap(stored->asValueMap())) {
        // The first start's default on a window of another width: this window's default instead.
        if (layout->isDefaultOfAnotherWidth()) layout->initDefault();
        // A default put in place just above is not written back, so the stored layout stays as it
        // was.
        return layout;
    }
    // A map that does not parse is handled like a missing one: the default replaces it in the tree
    // and is saved.
    setupDefaultButtonControlLayout();
    // Sets this object as well, since a failed parse may have filled part of it.
    layout->initDefault();
    return layout;
}

void UserData::setControlButtonLayout(ControlButtonLayout* layout) {
    if (!layout) return;
    ValueMap stored;
    layout->toValueMap(stored);
    _data[KEY_D10] = Value(std::move(stored));
    // Sent after the tree has changed, unlike the gem event, so a listener can already read the
    // new layout back.
    dispatcher()->dispatchCustomEvent(EVENT_UPDATE_CONTROL_LAYOUT);
    save();
}

void UserData::setupDefaultButtonControlLayout() {
    // Sends no event, unlike setControlButtonLayout, so reading the layout or repairing the tree
    // does not call listeners.
    ControlButtonLayout* layout = ControlButtonLayout::create();
    layout->initDefault();
    ValueMap stored;
    layout->toValueMap(stored);
    _data[KEY_D10] = Value(std::move(stored));
    save();
}
