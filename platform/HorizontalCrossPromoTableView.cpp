/*
 * Builds a modal panel with a sideways scrolling row of apps, each with a download button, and
 * adds it to the running scene. init() makes the container and the menu before createBannerApps()
 * fills them, and calls fitIntoWindow() once everything is placed. The scale found there is kept
 * in fittedScale, because onEnter() overwrites the node's scale for the opening animation and
 * needs a value to end on. A download button carries its app's bundle id as its node name, from
 * which the touch handler learns what to open.
 */
#include "platform/HorizontalCrossPromoTableView.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "platform/CrossPromoDataMgr.h"
#include "platform/Native.h"
#include "toolkit/ModalPopUp.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kBackgroundFile = "promo/promo_bg.png";
const char* const kCloseFile = "promo/btn_close.png";
const char* const kTabFile = "promo/tab_bg.png";
const char* const kDownloadFile = "promo/btn_download.png";
const char* const kNameFont = "promo/promo_font.fnt";
const char* const kOpenAppEvent = "promoOpenApp";
const char* const kPackageNameKey = "packageName";
constexpr float kPressedScale = 1.1f;
// In window sizes. The layer is a child and shrinks with the panel; at the opening scale of 0.1 it
// is still as large as one window.
constexpr float kDimSpan = 10.f;
constexpr float kOpenFromScale = 0.1f, kOvershootScale = 1.1f;
constexpr float kOvershootSeconds = 0.15f, kSettleSeconds = 0.1f;

float px(float pixels) { return UiMetrics::px(pixels); }

// A picture button whose pressed look is the same picture, grey and larger.
qe::MenuItemSprite* pictureButton(const char* file, const qe::MenuItem::Callback& callback) {
    qe::Sprite* normal = qe::Sprite::create(file);
    qe::Sprite* pressed = qe::Sprite::create(file);
    if (!normal || !pressed) return nullptr;
    pressed->setColor(qe::Color3B::GRAY);
    pressed->setScale(kPressedScale);
    // Grown about its middle, not its corner.
    const qe::Size size = normal->getContentSize();
    // Half the growth, taken off each way: a picture 100 wide grows to 110 and moves by 100 * -0.1
    // * 0.5 = -5.
    pressed->setPosition(size.width * (1.f - kPressedScale) * 0.5f, size.height * (1.f - kPressedScale) * 0.5f);
    return qe::MenuItemSprite::create(normal, pressed, callback);
}
} // namespace

HorizontalCrossPromoTableView* HorizontalCrossPromoTableView::create() {
    auto* panel = new HorizontalCrossPromoTableView();
    return qe::createWith(panel, panel->init());
}

// Null when no scene is running or init() fails.
HorizontalCrossPromoTableView* HorizontalCrossPromoTableView::show() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    HorizontalCrossPromoTableView* panel = create();
    if (panel) scene->addChild(panel, kShowZOrder);
    return panel;
}

bool HorizontalCrossPromoTableView::init() {
    if (!Node::init()) return false;
    const qe::Size win = qe::Director::getInstance()->getWinSize();
    setContentSize(win);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    setPosition(win.width * 0.5f, win.height * 0.5f);
    // Nothing beneath reacts while the panel is open.
    ModalPopUp::swallowTouches(this);

    dimmingLayer = qe::LayerColor::create(qe::Color4B(0, 0, 0, kDimOpacity), win.width * kDimSpan, win.height * kDimSpan);
    background = qe::Sprite::create(kBackgroundFile);
    closeButton = pictureButton(kCloseFile, [this](qe::Ref* sender) { onBtnCloseTouched(sender); });
    // The panel cannot do without these three. A missing picture further down costs only one app
    // or its button.
    if (!dimmingLayer || !background || !closeButton) return false;
    dimmingLayer->setPosition(-win.width * kDimSpan * 0.5f, -win.height * kDimSpan * 0.5f);
    addChild(dimmingLayer);
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background);

    const qe::Size view(px(kViewWidthPx), px(kViewHeightPx));
    container = qe::Node::create();
    container->setContentSize(view);
    scrollView = qe::ScrollView::create(view, container);
    scrollView->setDirection(qe::ScrollView::Direction::HORIZONTAL);
    scrollView->setTouchEnabled(true);
    // The scroll view and the close button are placed from the background's box, so they keep
    // their place on the picture whatever the window size.
    const qe::Rect box = background->getBoundingBox();
    scrollView->setPosition(box.getMinX() + px(kViewOffsetXPx), box.getMinY() + px(kViewOffsetYPx));
    addChild(scrollView);
    // One menu inside the container holds the download buttons, so they scroll with the apps and
    // can be switched off together on closing.
    downloadMenu = qe::Menu::create();
    downloadMenu->setPosition(0.f, 0.f);
    container->addChild(downloadMenu);

    closeButton->setBackItem(true);
    closeButton->setPosition(box.getMaxX() + px(kCloseOffsetXPx), box.getMaxY() + px(kCloseOffsetYPx));
    qe::Menu* closeMenu = qe::Menu::create(closeButton, nullptr);
    closeMenu->setPosition(0.f, 0.f);
    addChild(closeMenu);

    createBannerApps();
    fitIntoWindow();
    return true;
}

void HorizontalCrossPromoTableView::createBannerApps() {
    const std::vector<PromoData>& apps = CrossPromoDataMgr::getInstance()->getData();
    if (apps.empty()) return;
    const std::string& own = Native::Device::getInstance()->bundle_id;
    qe::FileUtils* files = qe::FileUtils::getInstance();
    float right = 0.f;  // the last shown app's box max-x; none shown yet
    bool any = false;
    for (const PromoData& app : apps) {
        // Leaves out apps whose icon is not on disk, this app itself and those already installed.
        // Skipped apps leave no hole in the row, as right moves only for shown ones.
        if (!files->isFileExist(app.iconPath) || app.bundleId == own || Native::Device::isInstalledApp(app.bundleId))
            continue;
        qe::Node* node = createApp(app);
        if (!node) continue;
        // With a gap of 20 and tabs 100 wide, the first app runs from 20 to 120 with its centre at
        // 70, the second from 140 to 240. The container then becomes 260 wide, one gap past the
        // last app.
        const float left = (any ? right : 0.f) + px(kAppGapPx);
        node->setPosition(left + node->getContentSize().width * 0.5f, scrollView->getViewSize().height * 0.5f);
        container->addChild(node);
        const qe::Rect appBox = node->getBoundingBox();
        createBtnDownload(app.bundleId, appBox);
        right = appBox.getMaxX();
        any = true;
    }
    container->setContentSize(qe::Size(right + px(kAppGapPx), container->getContentSize().height));
}

qe::Node* HorizontalCrossPromoTableView::createApp(const PromoData& app) {
    qe::Sprite* tab = qe::Sprite::create(kTabFile);
    qe::Sprite* icon = qe::Sprite::create(app.iconPath);
    // front() needs at least one name; parseFromJsonString() lets no entry in without one.
    qe::Label* name = qe::Label::createWithBMFont(kNameFont, app.appNames.front(), qe::TextHAlignment::CENTER);
    if (!tab || !icon || !name || icon->getContentSize().height <= 0.f) return nullptr;
    qe::Node* node = qe::Node::create();
    node->setContentSize(tab->getContentSize());
    node->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    tab->setPosition(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f);
    const qe::Rect tabBox = tab->getBoundingBox();
    name->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    name->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    name->setPosition(tabBox.getMidX(), tabBox.getMinY() + px(kNameAboveTabBottomPx));
    // One factor for both axes keeps the icon's shape: a picture 120 high that should be 60 is
    // scaled by 0.5. The height test above keeps this from dividing by zero.
    icon->setScale(px(kIconHeightPx) / icon->getContentSize().height);
    icon->setPosition(tabBox.getMidX(), tabBox.getMinY() + px(kIconAboveTabBottomPx));
    node->addChild(tab);
    node->addChild(icon);
    node->addChild(name);
    return node;
}

// appBox is in the container's coordinates. They serve for the button as well because downloadMenu
// sits at the container's origin.
void HorizontalCrossPromoTableView::createBtnDownload(const std::string& bundleId, const qe::Rect& appBox) {
    qe::MenuItemSprite* button = pictureButton(kDownloadFile, [this](qe::Ref* sender) { onBtnDownloadTouched(sender); });
    if (!button) return;
    button->setName(bundleId);
    button->setPosition(appBox.getMidX(), appBox.getMinY() - px(kDownloadBelowAppPx));
    downloadMenu->addChild(button);
}

// Shrinks the panel step by step until the close button lies below the top margin and the
// background's position above the bottom one. Scaling about the centre draws the button inwards.
// The limit is tested before each step, so the loop ends even if the button never fits, and the
// last step may end slightly under kMinFitScale. The panel has no parent yet, so these world
// positions contain only its own placement and scale.
void HorizontalCrossPromoTableView::fitIntoWindow() {
    const float top = qe::Director::getInstance()->getWinSize().height - px(kFitMarginPx);
    const float bottom = px(kFitMarginPx);
    auto worldY = [](const qe::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition()).y;
    };
    while (getScale() > kMinFitScale && (worldY(closeButton) >= top || worldY(background) <= bottom))
        setScale(getScale() - kFitStep);
    fittedScale = getScale();
}

// Grows from 0.1 to 1.1 and settles at the fitted scale, 0.25 seconds in all. The overshoot is a
// fixed scale, not a multiple of fittedScale.
void HorizontalCrossPromoTableView::onEnter() {
    Node::onEnter();
    setScale(kOpenFromScale);
    runAction(qe::Sequence::create(qe::ScaleTo::create(kOvershootSeconds, kOvershootScale),
                                   qe::ScaleTo::create(kSettleSeconds, fittedScale), nullptr));
}

// The buttons go off first, so none reacts while the panel is being taken away. Removal comes
// last, as the parent may hold the last reference to the panel.
void HorizontalCrossPromoTableView::onBtnCloseTouched(qe::Ref*) {
    downloadMenu->setEnabled(false);
    removeFromParent();
}

void HorizontalCrossPromoTableView::onBtnDownloadTouched(qe::Ref* sender) {
    auto* button = dynamic_cast<qe::Node*>(sender);
    if (!button || button->getName().empty()) return;
    const std::string package = button->getName();
    // Reported before the other app is opened, since that may put this one in the background.
    Native::FirebaseAnalytics::reportEvent(kOpenAppEvent, {{kPackageNameKey, package}});
    Native::openApp(package);
}
