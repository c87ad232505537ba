/*
 * Turns the promotion list into PromoData entries and opens the panel that shows them. The parser
 * checks the outline of the document before it touches _data, then skips unusable entries one by
 * one. loadFromLocal() does not set hasData itself, and parsing appends, so a caller that loads
 * must set the flag or the next openPanel() adds the same apps again.
 */
#include "platform/CrossPromoDataMgr.h"

#include "engine/platform/FileUtils.h"
#include "platform/HorizontalCrossPromoTableView.h"

#include <rapidjson/document.h>

#include <filesystem>

namespace {

// A missing member or one that is no array gives an empty list, and items of another kind are
// dropped: ["A", 3, "B"] gives A and B.
std::vector<std::string> strings(const rapidjson::Value& entry, const char* member) {
    std::vector<std::string> out;
    auto it = entry.FindMember(member);
    if (it == entry.MemberEnd() || !it->value.IsArray()) return out;
    for (const rapidjson::Value& item : it->value.GetArray())
        if (item.IsString()) out.emplace_back(item.GetString(), item.GetStringLength());
    return out;
}

const rapidjson::Value* stringMember(const rapidjson::Value& entry, const char* member) {
    auto it = entry.FindMember(member);
    return it != entry.MemberEnd() && it->value.IsString() ? &it->value : nullptr;
}

// The file comes from a download: an icon path may not leave the writable directory.
bool staysInside(const std::string& relative) {
    // Compared part by part, not as text: "icons/../x.png" is refused for its ".." part, while
    // "a..b.png" passes.
    const std::filesystem::path path(relative);
    if (relative.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace

CrossPromoDataMgr* CrossPromoDataMgr::getInstance() {
    static CrossPromoDataMgr instance;
    return &instance;
}

void CrossPromoDataMgr::resetForTesting() {
    _data.clear();
    hasData = false;
}

void CrossPromoDataMgr::openPanel() {
    CrossPromoDataMgr* promo = getInstance();
    // A failed load leaves the flag false, so the next press tries the file again.
    if (!promo->hasData) promo->hasData = promo->loadFromLocal();
    if (promo->hasData) HorizontalCrossPromoTableView::show();
}

bool CrossPromoDataMgr::loadFromLocal() {
    qe::FileUtils* files = qe::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kPromoFile;
    if (!files->isFileExist(path)) return false;
    const std::string text = files->getStringFromFile(path);
    return !text.empty() && parseFromJsonString(text);
}

bool CrossPromoDataMgr::parseFromJsonString(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto version = doc.FindMember("version");
    if (version == doc.MemberEnd() || !version->value.IsString()) return false;
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsArray()) return false;
    const std::string writable = qe::FileUtils::getInstance()->getWritablePath();
    for (const rapidjson::Value& entry : data->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const rapidjson::Value* bundle = stringMember(entry, "bundle_id");
        const rapidjson::Value* icon = stringMember(entry, "iconStoragePath");
        PromoData app;
        app.appNames = strings(entry, "appName");
        // The null tests come first because the path check reads through icon.
        if (!bundle || !icon || app.appNames.empty() || !staysInside(icon->GetString())) continue;
        app.bundleId = bundle->GetString();
        app.shortDescs = strings(entry, "shortDesc");
        app.iconPath = writable + icon->GetString();
        _data.push_back(std::move(app));
    }
    // True even when no entry was usable; openPanel() then shows a panel without apps.
    return true;
}
