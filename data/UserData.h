#pragma once
// Everything the player keeps between runs (gems, stage stars, upgrade
// levels, volumes, the gift time, flags, the control layout), held in one
// tree of generic values and written as JSON to two files in the writable
// directory on every change: the legacy file (AES, Cryptor) and the second
// file (masked by FilePasswordManager under its bare name).
//
// Writes never leave a half-written file: each file is replaced atomically
// and its previous copy is kept as "<name>.bak". Loading tries the second
// file, the legacy file, then their backups; when none reads, the files
// found are kept as "<name>.corrupt-N" (the newest three of each name) and
// progress starts anew. A file over kMaxSaveFileBytes counts as unreadable
// and is not read at all.
//
// Saves are written by a writer thread: save() hands it the serialised tree
// and returns; saves queued while one is written collapse into the newest.
//
// Main thread only. Readers check the kind of the entry they read and fall
// back to a default; setters leave the tree alone when the entry is missing
// or of another kind, unless said otherwise.

#include "engine/base/Value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qe {
class Node;
}
class ControlButtonLayout;

class UserData {
public:
    static constexpr const char* kLegacyFileName = "quimbarra_usrdata.dat";
    static constexpr const char* kSecondFileName = "quimbarra_usrdata_v2.dat";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kCorruptSuffix = ".corrupt-";
    // How many "<name>.corrupt-N" files are kept per name: the newest.
    static constexpr unsigned kKeptCorruptFiles = 3;
    // A save file larger than this is unreadable (a real save is a few KiB).
    static constexpr size_t kMaxSaveFileBytes = 1024 * 1024;

    // Payload: a map {"d7": old count, "d8": new count} (integers; qe::payloadMap reads it).
    static constexpr const char* EVENT_UPDATE_DIAMOND = "EVENT_CUSTOM_USERDATA_UPDATE_DIAMOND";
    // No user data.
    static constexpr const char* EVENT_UPDATE_CONTROL_LAYOUT = "EVENT_CUSTOM_USERDATA_UPDATE_CONTROL_LAYOUT";

    // Upgrade tables: the value of each level (index = level), then the cost
    // in gems of reaching each level.
    static constexpr unsigned BOOMERANG_UPGRADE_TABLE[] = {3, 5, 7, 9, 11, 0, 1500, 3000, 4500, 6000};
    static constexpr unsigned LIFE_UPGRADE_TABLE[] = {3, 4, 5, 6, 7, 8, 0, 1500, 3000, 5000, 7000, 9500};
    static constexpr unsigned SHIELD_UPGRADE_TABLE[] = {5000, 7000, 9000, 11000, 13000, 15000,
                                                        0,    1200, 2400, 3600,  4800,  6000};
    static constexpr unsigned MAGNET_UPGRADE_TABLE[] = {5000, 6000, 7000, 8000, 9000, 10000,
                                                        0,    1200, 1800, 2400, 3000, 3600};
    static constexpr unsigned MOVE_SPEED_UPGRADE_TABLE[] = {5000, 8000, 12000, 18000, 0, 500, 1000, 1500};
    static constexpr unsigned JUMP_HIGH_UPGRADE_TABLE[] = {5000, 10000, 15000, 20000, 0, 600, 1000, 1500};

    // Loads the save files on first use.
    static UserData* getInstance();
    // Tests only: forgets the tree and loads again from the writable directory.
    static void reloadForTesting();

    // Loads (with fallbacks), then repairs missing entries; true.
    [[nodiscard]] virtual bool init();
    virtual ~UserData();

    // Hands the tree to the writer thread, which writes both files; when a
    // write fails, the old copy of that file is still in place.
    void save();
    // Waits until every save handed over is written (at exit, when the
    // application goes to the background, before reading the files); false
    // when either write of the newest save failed.
    static bool flushSaves();

    // Called with one line naming the files and the cause when a save fails
    // after the last one succeeded (or at the first save): once per run of
    // failures, on the main thread, through the scheduler's main-thread
    // queue. The game itself never reports; the desktop program prints it.
    // Empty for none.
    using SaveFailureHook = std::function<void(const std::string& message)>;
    static void setSaveFailureHook(SaveFailureHook hook);

    // The whole tree, for diagnostics and tests.
    const qe::ValueMap& getData() const { return _data; }

    // --- Gems ----------------------------------------------------------------
    unsigned getPlayerDiamonds() const;
    // Both dispatch EVENT_UPDATE_DIAMOND first and store after it, so during
    // the dispatch getPlayerDiamonds() still returns the old count. Save.
    void setPlayerDiamond(unsigned count);
    void addDiamond(unsigned count);
    // A bought gem pack: credits `gems` and remembers the purchase token in
    // the same change of the tree and the same save, so the gems and the
    // token are written together or not at all. False, and nothing changed,
    // for an empty token or one credited before (in this run or any earlier).
    bool creditPurchase(const std::string& purchaseToken, unsigned gems);
    bool isPurchaseCredited(const std::string& purchaseToken) const;
    // Calls back with the event's current target and the two counts, for
    // as long as the node lives. Nothing for a null node.
    void registerEventUserDataChangeDiamond(qe::Node* node,
                                            const std::function<void(qe::Node*, int oldCount, int newCount)>& callback);

    // --- Stages (1 to 100) --------------------------------------------------------
    bool isStageUnlocked(unsigned stage) const;
    bool isStagePassed(unsigned stage) const;
    // 0 to 3; -1 for a locked stage; 0 when the stage has no record.
    int getStageStar(unsigned stage) const;
    // Sets the stars to 0 whatever they were.
    void unlockedStage(unsigned stage, bool save = true);
    void setStageStar(unsigned stage, int stars, bool save = true);
    // The highest unlocked stage; 1 when none above 1 is.
    unsigned getLastStageUnlocked() const;

    // --- Upgrades -----------------------------------------------------------------
    unsigned bulletUpgradedLevel() const;
    unsigned lifeUpgradedLevel() const;
    unsigned shieldUpgradedLevel() const;
    unsigned magnetUpgradedLevel() const;
    unsigned levelUpgradedForPlayerMoveSpeed() const;
    unsigned levelUpgradedForPlayerJumpHigh() const;

    // The table value at the current level; the level-0 value for a level
    // beyond the table.
    unsigned playerBulletForCurrentLevel() const;
    unsigned playerLifeForCurrentLevel() const;
    // Durations in milliseconds.
    unsigned playerShieldForCurrentLevel() const;
    unsigned playerMagnetForCurrentLevel() const;
    unsigned playerMoveSpeedForCurrentLevel() const;
    unsigned playerJumpHighForCurrentLevel() const;

    // Level counts: levels run from 0 to the count minus one.
    static unsigned maxLevelOfBulletCanUpgrade() { return 5; }
    static unsigned maxLevelOfLifeCanUpgrade() { return 6; }
    static unsigned maxLevelOfShieldCanUpgrade() { return 6; }
    static unsigned maxLevelOfMagnetCanUpgrade() { return 6; }
    static unsigned maxLevelOfMoveSpeedCanUpgrade() { return 4; }
    static unsigned maxLevelOfJumpHighCanUpgrade() { return 4; }

    bool isBulletUpgradedMaxLevel() const;
    bool isLifeUpgradedMaxLevel() const;
    bool isShieldUpgradedMaxLevel() const;
    bool isMagnetUpgradedMaxLevel() const;
    bool isMoveSpeedUpgradedMaxLevel() const;
    bool isJumpHighUpgradedMaxLevel() const;

    // One level up, unless at the top level or the record is missing. Gems
    // are not touched: the shop debits them.
    void upgradeBoomerangLevel(bool save = true);
    void upgradeLifeLevel(bool save = true);
    void upgradeShieldLevel(bool save = true);
    void upgradeMagnetLevel(bool save = true);
    void upgradeMoveSpeedLevel(bool save = true);
    void upgradeJumpHighLevel(bool save = true);

    // The upgrade records: a copy (null when missing), or a view (empty map
    // when missing).
    qe::Value getBoostValue() const;
    const qe::ValueMap& getBoostValueMap() const;

    // --- Sound (0 to 1) ---------------------------------------------------------------
    float getMusicVolume() const;
    float getSoundVolume() const;
    void setMusicVolume(float volume, bool save = true);
    void setSoundVolume(float volume, bool save = true);

    // --- Free gift: seconds since the epoch from which it may be collected -------------
    // A stored moment more than one period (12 hours) ahead of now, as a
    // clock moved back leaves it, is brought to now + 12 hours and saved, so
    // that a clock change never holds the gift back for longer than a period.
    double getGiftDuration();
    void setGiftDuration(double seconds, bool save = true);
    // Now + 12 hours. Save.
    void setNext12HourForGiftDuration();
    static constexpr int kGiftPeriodSeconds = 12 * 60 * 60;

    // --- Flags ----------------------------------------------------------------------------
    bool isUserAlreadyRateAndReviewApp() const;
    void setUserAlreadyRateAndReviewApp();
    bool isFirstTimeOpenApp() const;
    void setFirstTimeOpenApp(bool value, bool save = true);
    bool isSendFirstTimeOpenAppToServer() const;
    void setIsSendFirstTimeOpenAppToServer(bool value, bool save = true);

    // --- First install: milliseconds since the epoch, as text ------------------------------
    std::string getFirstTimeInstallApp() const;
    // Stores now. Save.
    void setupFirstTimeInstallApp();
    // Base64 of the install time joined to a fixed word, XOR-ed with it.
    std::string getUserIdKey() const;

    // --- Control layout ----------------------------------------------------------------------
    // A new autoreleased layout from the stored one; the default one (stored
    // at once) when the stored one is missing or does not parse.
    ControlButtonLayout* getControlButtonLayout();
    // Stores it, dispatches EVENT_UPDATE_CONTROL_LAYOUT, saves.
    void setControlButtonLayout(ControlButtonLayout* layout);
    // Stores the default layout. Save.
    void setupDefaultButtonControlLayout();

    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

private:
    UserData() = default;
    // The single instance, loaded or not.
    static UserData& storage();

    [[nodiscard]] bool loadSaveFiles();
    void firstInitUserData();
    void repairEntries();
    void upgradeDataVersion();
    void changeDiamonds(int oldCount, qe::Value newCount);
    unsigned upgradeLevel(const char* record) const;
    void upgrade(const char* record, const char* valueKey, const unsigned* table, unsigned levelCount, bool save);
    const qe::ValueMap* stageRecord(unsigned stage) const;
    qe::ValueMap* stageRecord(unsigned stage);

    qe::ValueMap _data;
    bool _initialised = false;
};
