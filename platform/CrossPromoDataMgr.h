#pragma once
// The maker's other apps for the cross-promotion panel, read from
// "update/promo/promo.json" in the writable directory, where the content
// update puts it. Main thread only.

#include <string>
#include <vector>

struct PromoData {
    std::string bundleId;
    std::vector<std::string> appNames;
    std::vector<std::string> shortDescs;
    // The writable directory followed by the entry's icon storage path.
    std::string iconPath;
};

class CrossPromoDataMgr {
public:
    static constexpr const char* kPromoFile = "update/promo/promo.json";

    static CrossPromoDataMgr* getInstance();

    // False when the file is missing, empty or not a promotion list.
    bool loadFromLocal();
    // Appends the list's apps (the list is not cleared first). False, with
    // nothing changed, when the text is not JSON, "version" is not a string
    // or "data" is not an array. An entry without a bundle id string, a
    // first app name or an icon path inside the writable directory is left
    // out; other members of the wrong kind read as empty.
    bool parseFromJsonString(const std::string& text);

    const std::vector<PromoData>& getData() const { return _data; }

    // The more-games buttons: loads the list while there is none yet and
    // opens the panel once there is; nothing without a list.
    static void openPanel();

    // Set by the callers once a load succeeded.
    bool hasData = false;

    // Tests: an empty list, no data.
    void resetForTesting();

    CrossPromoDataMgr(const CrossPromoDataMgr&) = delete;
    CrossPromoDataMgr& operator=(const CrossPromoDataMgr&) = delete;

private:
    CrossPromoDataMgr() = default;

    std::vector<PromoData> _data;
};
