#pragma once
// The cross-promotion panel: the maker's apps that are not installed yet,
// side by side in a horizontally scrolling strip, each with a download
// button that opens its store page. Created fresh on every opening; the
// close button removes it.

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"

#include <string>

namespace qe {
class LayerColor;
class Menu;
class MenuItem;
class ScrollView;
class Sprite;
} // namespace qe
struct PromoData;

class HorizontalCrossPromoTableView : public qe::Node {
public:
    static constexpr int kShowZOrder = 999999999;
    static constexpr uint8_t kDimOpacity = 100;
    // Design points, each used as px.
    static constexpr float kViewWidthPx = 960.f, kViewHeightPx = 385.f;
    static constexpr float kViewOffsetXPx = 15.f, kViewOffsetYPx = 9.f;
    static constexpr float kCloseOffsetXPx = -47.f, kCloseOffsetYPx = -37.f;
    static constexpr float kIconHeightPx = 124.f;
    static constexpr float kIconAboveTabBottomPx = 82.f;
    static constexpr float kNameAboveTabBottomPx = 180.f;
    static constexpr float kDownloadBelowAppPx = 35.f;
    static constexpr float kAppGapPx = 55.f;
    // Fitting the panel into the window.
    static constexpr float kFitMarginPx = 101.f;
    static constexpr float kFitStep = 0.01f;
    static constexpr float kMinFitScale = 0.3f;

    // Null when a picture or the font is missing.
    static HorizontalCrossPromoTableView* create();
    // Created and added to the running scene; null when no scene runs.
    static HorizontalCrossPromoTableView* show();

    void onEnter() override;

    void onBtnCloseTouched(qe::Ref* sender);
    // Opens the store page of the app the sender is named after.
    void onBtnDownloadTouched(qe::Ref* sender);

    qe::ScrollView* getScrollView() const { return scrollView; }
    qe::Node* getContainer() const { return container; }
    qe::Sprite* getBackground() const { return background; }
    qe::Menu* getDownloadMenu() const { return downloadMenu; }
    qe::MenuItem* getCloseButton() const { return closeButton; }
    // The scale the panel settles at.
    float getFittedScale() const { return fittedScale; }

protected:
    HorizontalCrossPromoTableView() = default;
    [[nodiscard]] bool init() override;
    // One tab per app that is shown, left to right; sizes the strip.
    void createBannerApps();
    // The tab of one app; null (nothing shown) when its icon or a picture is missing.
    qe::Node* createApp(const PromoData& app);
    void createBtnDownload(const std::string& bundleId, const qe::Rect& appBox);
    void fitIntoWindow();

    qe::LayerColor* dimmingLayer = nullptr;
    qe::Node* container = nullptr;
    qe::ScrollView* scrollView = nullptr;
    qe::Sprite* background = nullptr;
    qe::Menu* downloadMenu = nullptr;
    qe::MenuItem* closeButton = nullptr;
    float fittedScale = 1.f;
};
