// The panel the duel opens to change the fighting role: the five slots of the
// battle list with head, name, level and hit points, and a cancel button. It
// reports the pick (6000 + slot) or the cancel (9) once, then removes itself.
#pragma once

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class VxPlayerList : public engine::Layer {
public:
    using Callback = std::function<void(engine::Node*)>;

    static constexpr int kSlots = 5;
    static constexpr int kSlotTag = 6000;  // slot i is 6000 + i
    static constexpr int kCancelTag = 9;
    static constexpr int kHeadTag = 1;  // the head picture inside a slot
    static constexpr int kHintTag = 2;  // why a shown role cannot be picked
    static constexpr int kFightingText = 1206;
    static constexpr int kExhaustedText = 1207;
    static constexpr int kTitleText = 571;
    static constexpr int kLevelText = 102;
    static constexpr int kCancelText = 51;
    // Above the scene's menus, which sit at the same priority.
    static constexpr int kTouchPriority = -128;

    VxPlayerList() = default;
    ~VxPlayerList() override;
    static VxPlayerList* create(const std::string& picture);
    bool initWithPicture(const std::string& picture);
    const char* getClassName() const override { return "VxPlayerList"; }

    // 1 centre, 2 right (bottom), anything else left (top).
    void setAlignX(int v) { alignX_ = v; }
    void setAlignY(int v) { alignY_ = v; }
    // The role number now fighting: shown, but it cannot be picked.
    void setExcludeRole(int roleNumber) { excludeRole_ = roleNumber; }
    int getExcludeRole() const { return excludeRole_; }

    void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }
    template <typename T, typename N>
    void setCallbackFunc(T* target, void (T::*operation)(N*)) {
        callback_ = [target, operation](engine::Node* node) { (target->*operation)(static_cast<N*>(node)); };
    }

    engine::Sprite* getBackground() const { return background_.get(); }
    engine::Menu* getSlotMenu() const { return slotMenu_.get(); }
    engine::Menu* getCancelMenu() const { return cancelMenu_.get(); }
    // Slot i's button once shown, null otherwise.
    engine::MenuItem* getSlot(int i) const;

    // The head picture of a role picture number at a level: grade 1 below 10, 2 to 29, then 3.
    static std::string headPicture(int bmp, int level);

    void onEnter() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}

private:
    void layout();
    void buildSlot(int i, int roleNumber, float w, float h);
    void slotCallback(engine::Ref* sender);
    void cancelCallback(engine::Ref* sender);
    void finish(engine::Node* result);

    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::Menu> slotMenu_;
    engine::RefPtr<engine::Menu> cancelMenu_;
    int alignX_ = 0;
    int alignY_ = 0;
    int excludeRole_ = 0;
    bool laidOut_ = false;
    bool reported_ = false;
    Callback callback_;
};
