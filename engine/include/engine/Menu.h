// A layer of menu items that takes touches: the item under a touch shows its
// pressed picture, and releasing the touch inside the same item activates it
// (its callback gets the item as sender). A disabled menu, or one that is not
// visible, lets touches pass. Registered at kDefaultTouchPriority, swallowing.
// Starts at position (0, 0) covering the design area; items are placed in the
// menu's space.
#pragma once

#include <vector>

#include "engine/Layer.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
public:
    Menu() = default;
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    // Null entries are skipped.
    template <typename... Items>
    static Menu* create(Items... items) {
        return createWithItems({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    const char* getClassName() const override { return "Menu"; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Lays the items out in a centred row or column around the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    // The topmost visible, enabled item whose box holds the world point.
    MenuItem* itemForWorldPoint(const Vec2& worldPoint) const;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onExit() override;

private:
    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = 0;
    RefPtr<MenuItem> pressed_;
};

}  // namespace engine
