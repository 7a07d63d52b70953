// The daily sign-in popup: the message on the right and the calendar of
// presents on the left, a check mark on every present earned. The home base
// fills the global slots from the sign-in answer and adds it over itself.
#pragma once

#include <functional>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Menu;
class Node;
class Ref;
class ScrollView;
class Sprite;
}  // namespace engine

class VxSign : public engine::Layer {
public:
    using Callback = std::function<void(engine::Node*)>;
    static constexpr int kMessageTag = 201;
    static constexpr int kFirstPresentTag = 6001;
    static constexpr int kCheckTag = 9909;
    static constexpr int kNameTag = 9901;
    static constexpr int kOkTag = 9;
    static constexpr int kPerRow = 5;
    static constexpr float kMessageWidth = 226;
    static constexpr float kMessageHeight = 230;
    // Above this many presents the calendar starts closer to the top.
    static constexpr int kManyPresents = 30;

    static VxSign* create();
    bool init() override;
    const char* getClassName() const override { return "VxSign"; }
    // OK calls it with the button, Back with none; then the popup goes.
    void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }

    // Message colour of a colour kind (1 red, 2 cyan, else blue).
    static engine::Color3B messageColour(int kind);
    // The calendar's top margin for that many presents.
    static float topMargin(int presents);

    engine::Menu* getPresents() const { return presents_; }
    engine::Menu* getOkMenu() const { return okMenu_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::ScrollView* getMessageView() const { return message_; }
    bool isEntranceFinished() const { return entranceFinished_; }

    void onEnter() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}

private:
    void buildPresents(const engine::Vec2& topLeft);
    void okCallback(engine::Ref* sender);

    Callback callback_;
    // Children of this layer.
    engine::Sprite* background_ = nullptr;
    engine::Menu* presents_ = nullptr;
    engine::Menu* okMenu_ = nullptr;
    engine::ScrollView* message_ = nullptr;
    bool entranceFinished_ = false;
};
