// The settings: help tips page by page, the battle message speed, music and
// sound switches, and the transfer code that moves the army to another
// device (which clears the save here and ends the game). Opened from the
// stage list and back to it.
#pragma once

#include "game/core/VxSceneLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class MenuItemToggle;
class Node;
class Ref;
}  // namespace engine

class SetScene : public VxScene<SetScene> {
public:
    static constexpr int kBackTag = 9999;
    static constexpr int kSpeedTag = 9998;
    static constexpr int kCodeTag = 9997;
    static constexpr int kNextTag = 9995;
    static constexpr int kPrevTag = 9996;
    static constexpr int kMusicTag = 9994;
    static constexpr int kEffectsTag = 9993;
    static constexpr int kTipsTag = 990;
    static constexpr int kTipsFile = 8;
    // The sub-items of a switch, by selected index.
    static constexpr size_t kOn = 0;
    static constexpr size_t kOff = 1;

    // The tip page shown for a wanted page, with `rows` rows in the tips
    // table (row 0 is its header): past the last wraps to 1, below 1 to the last.
    static int wrapPage(int page, int rows);
    // Where the five bottom buttons stand: x of the lower-left corner of
    // button i (0…4) for buttons w wide.
    static int buttonX(int i, int w);

    const char* getClassName() const override { return "SetScene"; }
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    int getPage() const { return page_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getTips() const { return tips_; }
    bool isWaiting() const { return waiting_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    engine::MenuItem* makeButton(int tag, int text);
    engine::MenuItemToggle* makeSwitch(int tag, const char* on, const char* off, int text, bool isOn);
    void setTipsInfo(bool blink);
    void showTips(const std::string& text);
    void setTipsVisible(bool on);
    void setMenuEnabled(bool on);
    void menuCallback(engine::Ref* sender);
    void leave();

    void askSpeed();
    void onSpeedChosen(engine::Node* node);
    void askCode();
    void onEnlistAnswer(engine::Node* node);
    void onCodeAnswer(engine::Node* node);
    void getHttpInCode();
    void onHttpRequestCompletedInCode(engine::HttpClient* client, engine::HttpResponse* response);
    void onCodeShownClosed(engine::Node* node);

    // Children of this layer; they live as long as it does.
    engine::Menu* menu_ = nullptr;
    engine::Label* tips_ = nullptr;
    int page_ = 1;
    bool waiting_ = false;     // the code request is out
    bool dialogOpen_ = false;  // a question is on screen
    bool ending_ = false;      // the code is shown; closing it ends the game
};
