// The base of menu items: enabled and selected state and the callback. Menus
// dispatch on the sender: the callback gets the activated item.
#pragma once

#include <functional>

#include "engine/Node.h"

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

// Binds a member function as a menu callback: menuCallback(this, &Scene::onMenu).
template <typename T, typename S>
MenuCallback menuCallback(T* target, void (T::*method)(S*)) {
    return [target, method](Ref* sender) { (target->*method)(static_cast<S*>(sender)); };
}

class MenuItem : public Node {
public:
    MenuItem() = default;
    static MenuItem* create(MenuCallback callback = nullptr);
    bool initWithCallback(MenuCallback callback);
    const char* getClassName() const override { return "MenuItem"; }

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    template <typename T, typename S>
    void setTarget(T* target, void (T::*method)(S*)) {
        setCallback(menuCallback(target, method));
    }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    // Calls the callback (when enabled); the item stays alive during the call.
    virtual void activate();

    // The item's box in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
