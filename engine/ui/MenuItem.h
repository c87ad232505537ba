#pragma once
// The touchable entries of a Menu. The menu drives an item through three
// hooks, which subclasses (press effects, switches) override and chain to:
//
//   selected()   a finger landed on the item, or slid back onto it;
//   unselected() the finger slid off, was cancelled, was taken over by an
//                enclosing scroll view, or was lifted (then just before activate);
//   activate()   the finger was lifted on the item: once per tap, right after
//                unselected(). The base calls the callback when enabled.
//
// Items are anchored at their middle. A disabled item is never selected by
// the menu and activate() does nothing.

#include "engine/2d/Node.h"

#include <functional>

namespace qe {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    [[nodiscard]] bool init() override;
    [[nodiscard]] bool initWithCallback(const Callback& callback);

    // Receives the item itself as the sender.
    void setCallback(const Callback& callback) { _callback = callback; }

    virtual void selected();
    virtual void unselected();
    virtual void activate();
    bool isSelected() const { return _selected; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // The item's box in its parent's space (the area a touch must hit).
    Rect rect() const { return getBoundingBox(); }

    // Keys (MenuFocus): Back taps the back item of the front-most menu that
    // has one (a close, cancel or continue button); the focus starts on the
    // preferred item.
    void setBackItem(bool back) { _backItem = back; }
    bool isBackItem() const { return _backItem; }
    void setFocusPreferred(bool preferred) { _focusPreferred = preferred; }
    bool isFocusPreferred() const { return _focusPreferred; }

protected:
    MenuItem();

    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
    bool _backItem = false;
    bool _focusPreferred = false;
};

// An item showing any node (usually a label) that grows while pressed.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kPressedScale = 1.2f;
    static constexpr float kZoomSeconds = 0.1f;
    static constexpr int kZoomActionTag = 0x5A4F4F4D;

    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    [[nodiscard]] bool initWithLabel(Node* label, const Callback& callback);

    // The item takes the node's content size.
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }

    void selected() override;
    void unselected() override;
    void activate() override;

protected:
    MenuItemLabel() = default;

    Node* _label = nullptr;  // a child
    float _restScale = 1.f;
};

// An item showing one of three nodes: normal, selected (while pressed) and
// disabled. A missing selected or disabled image falls back to the normal
// one. The item takes the normal image's size; colour and opacity cascade
// to the images.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback = nullptr);
    // Null when there is no normal image.
    [[nodiscard]] bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    // Each image becomes a child placed at the item's origin (anchor bottom-left).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    // Shows the one image that fits the state.
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image);

    Node* _normalImage = nullptr;    // a child
    Node* _selectedImage = nullptr;  // a child
    Node* _disabledImage = nullptr;  // a child
};

// A sprite item from picture files (relative to the resource root).
class MenuItemImage : public MenuItemSprite {
public:
    // Empty names leave the selected or disabled image out; null when the
    // normal picture (or a named other one) cannot be loaded.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback = nullptr);
    [[nodiscard]] bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, const Callback& callback);

protected:
    MenuItemImage() = default;
};

// A switch over several sub-items: it shows the selected one and steps to
// the next (wrapping) on activation, before the callback runs, so the
// callback reads the new index. Presses and enabling pass to the sub-items.
class MenuItemToggle : public MenuItem {
public:
    // The sub-items up to the first null: createWithCallback(cb, on, off, nullptr).
    template <typename... More>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* first, More... more) {
        return createWithCallback(callback, collect({first, static_cast<MenuItem*>(more)...}));
    }
    static MenuItemToggle* createWithCallback(const Callback& callback, const Vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item = nullptr);
    [[nodiscard]] bool initWithCallback(const Callback& callback, const Vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;
    static Vector<MenuItem*> collect(std::initializer_list<MenuItem*> items);
    void showSelectedItem();

    Vector<MenuItem*> _subItems;
    unsigned _selectedIndex = 0;
    MenuItem* _shownItem = nullptr;  // the child among the sub-items
};

} // namespace qe
