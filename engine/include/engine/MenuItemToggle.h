// A menu item that cycles through sub-items: activating it selects the next
// one, then calls the callback. The selected index says which shows.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle() = default;
    // Null entries are skipped.
    template <typename... Items>
    static MenuItemToggle* create(MenuCallback callback, Items... items) {
        return createWithItems(std::move(callback), {static_cast<MenuItem*>(items)...});
    }
    static MenuItemToggle* createWithItems(MenuCallback callback, const std::vector<MenuItem*>& items);
    bool initWithItems(MenuCallback callback, const std::vector<MenuItem*>& items);
    const char* getClassName() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void activate() override;

private:
    std::vector<RefPtr<MenuItem>> items_;
    size_t index_ = 0;
};

}  // namespace engine
