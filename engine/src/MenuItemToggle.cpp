// Toggle items: activating shows the next sub-item.
#include "engine/MenuItemToggle.h"

namespace engine {

// Holds a list of menu items and shows one at a time as its child, taking over that child's size.
// setSelectedIndex swaps the child, while activate steps to the next item and then calls the base
// class. Press state goes to the shown item, enabled state to the whole list.
MenuItemToggle* MenuItemToggle::createWithItems(MenuCallback callback, const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<MenuItemToggle>(&MenuItemToggle::initWithItems, std::move(callback), items);
}

bool MenuItemToggle::initWithItems(MenuCallback callback, const std::vector<MenuItem*>& items) {
    MenuItem::initWithCallback(std::move(callback));
    for (MenuItem* item : items) addSubItem(item);
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item || item->getParent()) return;
    items_.emplace_back(item);
    if (items_.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (items_.empty()) return;
    if (index >= items_.size()) index = items_.size() - 1;
    // No cleanup, because the hidden item may be shown again: its actions and timers stay
    // registered.
    if (MenuItem* current = getSelectedItem(); current && current->getParent() == this) removeChild(current, false);
    index_ = index;
    MenuItem* item = items_[index_].get();
    addChild(item);
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(Vec2(size.width / 2, size.height / 2));
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : items_) item->setEnabled(enabled);
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // Advance first, so that a callback run by the base call sees the new item. With three items,
    // index 2 wraps to 0.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

}  // namespace engine
