// A full-screen layer that can take touches and the Back and menu keys.
//
// Touches: setTouchEnabled registers a targeted handler while the layer is in
// the running scene (see TouchDispatcher for the order: priority, then what is
// drawn on top, so a menu inside a modal layer at the same priority is asked
// before the layer).
// Keys: setKeypadEnabled makes keyBackClicked/keyMenuClicked reach the layer.
#pragma once

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    Layer() = default;
    static Layer* create();
    bool init() override;
    const char* getClassName() const override { return "Layer"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Lower numbers are asked first; menus use Menu::kDefaultTouchPriority.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // A swallowing layer that claims a touch keeps it from everyone after it.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    void onEnter() override;
    void onExit() override;

protected:
    // Registration hooks that menus and scroll views reuse.
    void registerTouchHandler();
    void unregisterTouchHandler();

private:
    bool touchEnabled_ = false;
    bool touchRegistered_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool keypadEnabled_ = false;
    bool keypadRegistered_ = false;
};

}  // namespace engine
