// Menus: press on an item, release on the same item to activate it.
#include "engine/Menu.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/MenuItem.h"

namespace engine {

// Tracks one finger at a time from press to release and activates the item if both happen on it.
// onTouchBegan picks the item and sets pressed_, tracking_ and touchId_; the later handlers ignore
// touches with another id. Release, cancel, disabling the menu and leaving the scene each end the
// tracking, and only release can activate.
Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = createAutoreleased<Menu>();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    Layer::init();
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && tracking_) {
        if (pressed_) pressed_->unselected();
        pressed_.reset();
        tracking_ = false;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding cancels the gap added after the last child. Widths 100 and 60 with
    // padding 10 give -10 + 110 + 70 = 170, so x starts at -85 and the children are placed at -35
    // and 55.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    // Starts at the top edge and steps down, since y grows upwards: the first child ends up
    // highest.
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

MenuItem* Menu::itemForWorldPoint(const Vec2& worldPoint) const {
    if (!isPointInsideAncestorClips(worldPoint)) return nullptr;
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Searched from last to first, so where items overlap the later child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch) {
    if (tracking_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemForWorldPoint(touch.getLocation());
    if (!item) return false;
    pressed_ = item;
    tracking_ = true;
    touchId_ = touch.getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.getId() != touchId_ || !pressed_) return;
    // The pressed picture shows only while the finger is on the item it went down on.
    const bool inside = itemForWorldPoint(touch.getLocation()) == pressed_.get();
    if (inside && !pressed_->isSelected())
        pressed_->selected();
    else if (!inside && pressed_->isSelected())
        pressed_->unselected();
}

void Menu::onTouchEnded(const Touch& touch) {
    if (!tracking_ || touch.getId() != touchId_) return;
    // Tracking is cleared before the callback can run, so a callback that disables the menu or
    // takes it off the scene finds no press left to undo.
    tracking_ = false;
    // The callback may release the last other reference to this menu; keep holds it until the
    // method returns.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = std::move(pressed_);
    pressed_.reset();
    if (!item) return;
    const bool inside = itemForWorldPoint(touch.getLocation()) == item.get();
    item->unselected();
    if (inside && enabled_) item->activate();
}

void Menu::onTouchCancelled(const Touch& touch) {
    if (!tracking_ || touch.getId() != touchId_) return;
    tracking_ = false;
    if (pressed_) pressed_->unselected();
    pressed_.reset();
}

void Menu::onExit() {
    // Without this reset tracking_ could stay true, and onTouchBegan would refuse touches after
    // the menu enters again.
    if (tracking_) {
        if (pressed_) pressed_->unselected();
        pressed_.reset();
        tracking_ = false;
    }
    Layer::onExit();
}

}  // namespace engine
