/*
 * Turns taps reported by a menu into visual feedback and a callback. The base item keeps the
 * pressed and enabled flags and the callback, while the subclasses add a zoom, a swap between
 * images or a switch over sub-items, then chain to the base. Creation goes through a static
 * create, which allocates the item and runs its init method; a false result there means the item
 * could not be built. A tap travels through selected(), unselected() and activate() in that order,
 * and the subclasses rely on it: the press effect is already being undone when the callback runs.
 */
#include "engine/ui/MenuItem.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/ActionTransform.h"

namespace qe {

// --- MenuItem -------------------------------------------------------------

MenuItem::MenuItem() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    return createWith(item, item->initWithCallback(callback));
}

// Without a callback the item still tracks presses, but activate() does nothing until
// setCallback() supplies one.
bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const Callback& callback) {
    _callback = callback;
    return true;
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::activate() {
    // The callback test is needed as well as the enabled one, because calling an empty
    // std::function throws.
    if (!_enabled || !_callback) return;
    // The callback may remove the item (a closing pop-up); keep it alive and
    // call a copy, since it may also replace itself.
    RefPtr<MenuItem> keep(this);
    Callback callback = _callback;
    callback(this);
}

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

// --- MenuItemLabel --------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    return createWith(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    // The label is checked before anything is stored, so a null label makes the init fail even
    // though setLabel() itself accepts null later on.
    if (!label || !initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

// Swaps the child and resizes the item to fit the new one. With null the old label is removed and
// the item keeps its previous content size.
void MenuItemLabel::setLabel(Node* label) {
    if (_label) removeChild(_label);
    _label = label;
    if (!label) return;
    // Anchoring the label at its bottom-left corner and placing it at the origin makes it cover
    // the item's content box exactly, so the touch area matches what is seen.
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    // The base call comes before the enabled test, so isSelected() follows the press even when the
    // zoom is skipped.
    MenuItem::selected();
    if (!_enabled) return;
    // A press that restarts the zoom keeps the first resting scale, so quick
    // taps never make the item grow step by step.
    if (getActionByTag(kZoomActionTag))
        stopActionByTag(kZoomActionTag);
    else
        _restScale = getScale();
    // The target is computed from the resting scale, not the current one. With a resting scale of
    // 1.0 the item grows to 1.2; pressed again while shrinking back through 1.1, it still aims at
    // 1.2 and not at 1.32.
    Action* zoom = ScaleTo::create(kZoomSeconds, _restScale * kPressedScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    if (!_enabled) return;
    // The growing zoom has to stop first, or two actions would set the scale at the same time. The
    // way back carries the same tag, which is how a quick new press recognises that the item is
    // not at rest yet.
    stopActionByTag(kZoomActionTag);
    Action* back = ScaleTo::create(kZoomSeconds, _restScale);
    back->setTag(kZoomActionTag);
    runAction(back);
}

void MenuItemLabel::activate() {
    if (_enabled) {
        // unselected() has just started the shrink, so it is cut short here and the item snaps to
        // its resting scale before the callback sees it.
        stopActionByTag(kZoomActionTag);
        setScale(_restScale);
    }
    // Kept last because the callback may remove the item; nothing here touches its members
    // afterwards.
    MenuItem::activate();
}

// --- MenuItemSprite -------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite();
    return createWith(item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    // A null normal image ends the init here, which is also how a normal picture that failed to
    // load is rejected for MenuItemImage.
    if (!normal || !initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Takes the slot by reference, so one routine serves all three image fields. The field is updated
// before the visibility pass, which therefore already sees the new image. Passing the node that is
// in the slot changes nothing, so it is not removed and added again.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image);
    // Only the normal image sets the size; a larger selected or disabled image does not widen the
    // touch area.
    if (image) setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Chooses one image from the flags and hides the others. Disabled outranks pressed: a disabled
// item that is still flagged as selected shows the disabled image, or the normal one if there is
// none. Must run after each change to a flag or an image slot.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    if (!_enabled && _disabledImage) shown = _disabledImage;
    if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
}

// --- MenuItemImage --------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    auto* item = new MenuItemImage();
    return createWith(item, item->initWithFiles(normalFile, selectedFile, disabledFile, callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const Callback& callback) {
    Sprite* normal = Sprite::create(normalFile);
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    // A null is fine for a name left empty, but a named picture that did not load fails the whole
    // item instead of quietly falling back to the normal image.
    if ((!selectedFile.empty() && !selected) || (!disabledFile.empty() && !disabled)) return false;
    return initWithNormalSprite(normal, selected, disabled, callback);
}

// --- MenuItemToggle -------------------------------------------------------

Vector<MenuItem*> MenuItemToggle::collect(std::initializer_list<MenuItem*> items) {
    Vector<MenuItem*> result;
    for (MenuItem* item : items) {
        // Stops at the first null instead of skipping it: the list on, null, off yields only on.
        if (!item) break;
        result.pushBack(item);
    }
    return result;
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    return createWith(toggle, toggle->initWithCallback(callback, items));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithCallback(nullptr, items);
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _subItems = items;
    _selectedIndex = 0;
    // With an empty list there is nothing to show yet; the first addSubItem() call then fills the
    // toggle.
    showSelectedItem();
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    _subItems.pushBack(item);
    // Only the first item added to an empty toggle needs showing; later ones wait in the list
    // until the index reaches them.
    if (_subItems.size() == 1) showSelectedItem();
}

// Changes the shown item without running the callback, which is left to activate().
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= _subItems.size() || (index == _selectedIndex && _shownItem)) return;
    _selectedIndex = index;
    showSelectedItem();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

// Only the selected sub-item is a child, centred in the toggle, which takes its size.
void MenuItemToggle::showSelectedItem() {
    // The old item leaves the child list but stays in _subItems, so it can be shown again when the
    // index comes back round to it.
    if (_shownItem) removeChild(_shownItem, false);
    _shownItem = getSelectedItem();
    if (!_shownItem) return;
    addChild(_shownItem);
    const Size& size = _shownItem->getContentSize();
    setContentSize(size);
    _shownItem->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Forwarded so that the shown sub-item plays its own press effect, such as a zoom or an image
    // swap.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::activate() {
    // Steps before the base call so the callback finds the new state. With three items the index
    // runs 0, 1, 2, 0; the empty test also keeps the modulo from dividing by zero. With a single
    // item the index stays 0 and the callback still runs.
    if (_enabled && !_subItems.empty())
        setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned>(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Reaches the hidden sub-items too, so each one already has the right state when its turn to
    // be shown comes.
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

} // namespace qe
