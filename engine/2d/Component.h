#pragma once
// Behaviour attached to a node under a name; its owner's update ticks it.

#include "engine/base/Ref.h"

#include <string>

namespace qe {

class Node;

class Component : public Ref {
public:
    static Component* create();
    ~Component() override;

    [[nodiscard]] virtual bool init();
    // Called by the owner's update while the component is enabled.
    virtual void update(float delta);
    // Called after the component is attached to `owner`.
    virtual void onAdd();
    // Called before the component is detached; the owner is still set.
    virtual void onRemove();
    // Called when the owner enters or leaves the stage.
    virtual void onEnter();
    virtual void onExit();

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    // The node this component is attached to (not owned).
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }

protected:
    Component() = default;

    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
};

} // namespace qe
