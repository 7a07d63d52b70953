// Army creation: a new player registers an army name on the server, or takes
// an army over onto this device with its name and the transfer code the old
// device was given. A take-over replaces the save and ends the game, so the
// next start loads the army that came.
#pragma once

#include <string>
#include <string_view>

#include "engine/EditBox.h"
#include "game/core/VxSceneLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

class VxCreateArmy : public VxScene<VxCreateArmy>, public engine::EditBoxDelegate {
public:
    static constexpr int kActionTag = 101;  // register, or take over
    static constexpr int kModeTag = 102;    // switches between the two
    static constexpr int kBackTag = 103;
    static constexpr int kCaptionTag = 1;  // the caption label of a button
    static constexpr int kNameBoxTag = 201;
    static constexpr int kCodeBoxTag = 202;
    static constexpr int kNameLength = 5;
    static constexpr int kCodeLength = 50;

    enum class Mode { Register, TakeOver };

    // 0 when the typed texts may go to the server; otherwise the
    // environment text that says what is wrong with them.
    static int checkInput(Mode mode, std::string_view name, std::string_view code);

    const char* getClassName() const override { return "VxCreateArmy"; }
    void keyBackClicked() override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

    // --- read back (tests) ----------------------------------------------------
    Mode getMode() const { return mode_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getPrompt() const { return prompt_; }
    engine::Label* getMessageLine() const { return message_; }
    engine::EditBox* getNameBox() const { return nameBox_; }
    engine::EditBox* getCodeBox() const { return codeBox_; }
    bool isWaiting() const { return waiting_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    engine::MenuItem* makeButton(int tag, const char* picture, const char* pressed);
    engine::EditBox* makeBox(int tag, float width, int maxLength, int placeholder,
                             engine::EditBoxInputMode mode);
    engine::Label* addLabel(int text, int size, const engine::Vec2& anchor, const engine::Vec2& offset);
    void setLoginReg101();
    void setCaption(int tag, int text);
    void menuCallback(engine::Ref* sender);
    void onAction();
    // The menu shown and every box usable (or neither).
    void setInputsUsable(bool on);
    // After a take-over that did not happen: everything as it was, with a message.
    void showAllAgain(const std::string& message);
    void setMessage(const std::string& text, bool blink = false);
    void leave();

    void connectRegURL();
    void onHttpRequestCompletedReg(engine::HttpClient* client, engine::HttpResponse* response);
    void useIncode();
    void onConfirmTakeOver(engine::Node* node);
    void getHttpUseIncode();
    void onHttpRequestCompletedUseIncode(engine::HttpClient* client, engine::HttpResponse* response);
    void onTakenOverClosed(engine::Node* node);

    // Children of this layer; they live as long as it does.
    engine::Menu* menu_ = nullptr;
    engine::Label* prompt_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::Label* nameCaption_ = nullptr;
    engine::Label* hint_ = nullptr;
    engine::Label* codeCaption_ = nullptr;
    engine::EditBox* nameBox_ = nullptr;
    engine::EditBox* codeBox_ = nullptr;
    Mode mode_ = Mode::Register;
    bool waiting_ = false;      // a request is out
    bool confirmOpen_ = false;  // the take-over question is on screen
    bool ending_ = false;       // the army has come: the last message is on screen
};
