// The game's one dialog: a modal layer with a picture, an optional title, a
// text area and a row of image buttons. It shows its messages one after
// another (typed or all at once), reports the choice to its owner, and when it
// goes away acts by its use kind; battles use that to step their state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "game/ui/VxMsg.h"

namespace engine {
class BitmapLabel;
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class PopMsgLayer : public engine::Layer {
public:
    using Callback = std::function<void(engine::Node*)>;

    // What closing means.
    static constexpr int kUseBattle = 0;    // advances the running battle's state
    static constexpr int kUseCallback = 1;  // calls back with a node tagged kClosedTag
    static constexpr int kUseModal = 99;    // touch and Back cannot close it; the scene removes it
    static constexpr int kClosedTag = 20;
    // The dialog takes touches before the scene's menus, which sit at the same priority.
    static constexpr int kTouchPriority = -128;
    static constexpr int kContentZOrder = 10;

    PopMsgLayer() = default;
    static PopMsgLayer* create();
    // With a background sprite of the named picture ("popback.png").
    static PopMsgLayer* create(const std::string& picture);
    bool init() override;
    bool initWithPicture(const std::string& picture);
    const char* getClassName() const override { return "PopMsgLayer"; }

    void setTitle(const std::string& text, int size);
    // Game-font content at getFontSizeVX(size, 3); a negative right margin means the left one.
    void setContentText(const std::string& text, int size, int left, int top, int right);
    void setContentTextBM(const std::string& fontFile, int left, int top, int right);
    // wait = seconds × 60 frames; the third argument is not used.
    void addMsg(int kind, int seconds, int unused, const std::string& text);
    // The first button added is the right-most.
    void addButton(const std::string& picture, const std::string& pressedPicture, const std::string& caption,
                   int tag);

    void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }
    template <typename T, typename N>
    void setCallbackFunc(T* target, void (T::*operation)(N*)) {
        callback_ = [target, operation](engine::Node* node) { (target->*operation)(static_cast<N*>(node)); };
    }

    void setAlignX(int v) { alignX_ = v; }
    void setAlignY(int v) { alignY_ = v; }
    void setPos(float x, float y) { pos_ = engine::Vec2(x, y); }
    void setTextAlignX(int v) { textAlignX_ = v; }
    void setTextAlignY(int v) { textAlignY_ = v; }
    void setTitleColor(uint8_t r, uint8_t g, uint8_t b) { titleColor_ = engine::Color3B(r, g, b); }
    void setTextColor(uint8_t r, uint8_t g, uint8_t b) { textColor_ = engine::Color3B(r, g, b); }
    void setShowSpeed(int frames) { showSpeed_ = frames; }
    void setTyping(bool typing, bool touchKeepsOpen, int touchTag);
    void setUseKind(int v) { useKind_ = v; }

    // Makes the first message not yet started the current one; false when there is none.
    bool startShowMsg();
    void stopShowMsg();
    void clearMsgList();
    void closeMsgLayer();

    // --- read back (owners and tests) ---------------------------------------
    engine::Sprite* getBackground() const { return background_.get(); }
    engine::Menu* getMenu() const { return menu_.get(); }
    engine::Label* getTitleLabel() const { return title_.get(); }
    engine::Label* getContentLabel() const { return content_.get(); }
    engine::BitmapLabel* getContentLabelBM() const { return contentBM_.get(); }
    // The text the content shows now.
    std::string getContentString() const;
    const std::vector<engine::RefPtr<VxMsg>>& getMsgList() const { return msgs_; }
    VxMsg* getCurrentMsg() const { return current_.get(); }
    int getCurrentIndex() const { return currentIndex_; }
    int getButtonCount() const { return buttonCount_; }
    int getUseKind() const { return useKind_; }
    bool isEntranceFinished() const { return entranceFinished_; }
    int getLastTouchX() const { return lastTouchX_; }
    int getLastTouchY() const { return lastTouchY_; }
    // A touch on the dialog moves on (cuts a wait short or closes it): the
    // small "tap to continue" mark shows then.
    bool tapContinues() const;
    engine::Label* getTapMark() const { return tapMark_.get(); }

    // --- engine hooks -------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    // Frees the labels and the list, then acts by use kind unless closing did.
    ~PopMsgLayer() override;

private:
    // One frame of the message progress.
    void advance();
    void layout();
    void layoutButtons(float w);
    void layoutContent(float w, float h);
    void runEntrance(float h);
    void setContentString(const std::string& text);
    void showButtons(bool visible);
    void buttonCallback(engine::Ref* sender);
    void startMsg(VxMsg* msg);
    void typeStep(VxMsg* msg);
    void nextMsg();
    bool isLastMsg() const;
    void onTouchTap(const engine::Touch& touch);
    void report(engine::Node* node);
    // The use-kind action, once: ownerAlive is false when the dialog goes away
    // together with the scene that owns the callback.
    void actOnClose(bool ownerAlive);
    void advanceBattleState() const;

    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::Menu> menu_;
    engine::RefPtr<engine::Label> title_;
    engine::RefPtr<engine::Label> content_;
    engine::RefPtr<engine::BitmapLabel> contentBM_;
    engine::RefPtr<engine::Label> tapMark_;
    bool bitmapContent_ = false;
    std::vector<engine::RefPtr<engine::MenuItem>> buttons_;  // in the order added

    std::vector<engine::RefPtr<VxMsg>> msgs_;
    engine::RefPtr<VxMsg> current_;
    int currentIndex_ = -1;
    int typeFrame_ = 0;  // frames typed of the current message
    int typeStepNo_ = 0;

    int alignX_ = 0;
    int alignY_ = 0;
    engine::Vec2 pos_;
    int textAlignX_ = 0;
    int textAlignY_ = 0;
    int marginLeft_ = 0;
    int marginTop_ = 0;
    int marginRight_ = 0;
    engine::Color3B titleColor_{0, 0, 0};
    engine::Color3B textColor_{0, 0, 0};
    int showSpeed_ = 4;
    bool typing_ = true;
    bool touchKeepsOpen_ = true;
    int touchTag_ = 0;
    int useKind_ = kUseBattle;
    bool laidOut_ = false;
    bool entranceFinished_ = false;
    bool acted_ = false;
    int lastTouchX_ = 0;
    int lastTouchY_ = 0;
    int buttonCount_ = 0;
    Callback callback_;
};
