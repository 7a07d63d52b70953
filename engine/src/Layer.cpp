// Layers: touch and keypad registration follows entering and leaving the
// running scene.
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

namespace engine {

// Keeps a layer's entries in the touch and keypad dispatchers in step with the enabled flags and
// with whether the layer is running. The setters store the wish and act at once only on a running
// layer; otherwise onEnter reads the flags and registers. touchRegistered_ and keypadRegistered_
// record what was handed to the dispatchers, so the same add or remove is not issued twice in a
// row. onExit drops both entries but leaves the flags set, so the next entry restores them.
Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerTouchHandler();
    else
        unregisterTouchHandler();
}

void Layer::setTouchPriority(int priority) {
    // Stored even when unregistered, because registerTouchHandler passes it on later.
    touchPriority_ = priority;
    if (touchRegistered_) Director::getInstance()->getTouchDispatcher()->setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    // The swallow flag reaches the dispatcher only through addTargetedHandler, so a live handler
    // is removed and added again to carry the new value.
    if (touchRegistered_) {
        unregisterTouchHandler();
        registerTouchHandler();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    if (enabled && !keypadRegistered_) {
        keys->addLayer(this);
        keypadRegistered_ = true;
    } else if (!enabled && keypadRegistered_) {
        keys->removeLayer(this);
        keypadRegistered_ = false;
    }
}

void Layer::registerTouchHandler() {
    if (touchRegistered_) return;
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, touchPriority_, swallowsTouches_);
    touchRegistered_ = true;
}

void Layer::unregisterTouchHandler() {
    if (!touchRegistered_) return;
    Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    touchRegistered_ = false;
}

void Layer::onEnter() {
    // Registered before the children enter: a menu inside this layer then
    // registers later and, at the same priority, is asked first.
    if (touchEnabled_) registerTouchHandler();
    if (keypadEnabled_ && !keypadRegistered_) {
        Director::getInstance()->getKeypadDispatcher()->addLayer(this);
        keypadRegistered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouchHandler();
    if (keypadRegistered_) {
        Director::getInstance()->getKeypadDispatcher()->removeLayer(this);
        keypadRegistered_ = false;
    }
    Node::onExit();
}

}  // namespace engine
