// The menu item base.
#include "engine/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(MenuCallback callback) {
    return createAutoreleasedWith<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && selected_) unselected();
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item, its menu or the whole scene.
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = callback_;
    callback(this);
}

}  // namespace engine
