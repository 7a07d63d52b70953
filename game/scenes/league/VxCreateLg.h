// Founding a league (its name and notice) or, for an army that leads one,
// posting a new notice. The text that says what founding takes comes from
// the server first; the player confirms it before the request goes.
#pragma once

#include <string>

#include "game/core/VxSceneLayer.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class Node;
class Ref;
}  // namespace engine

class VxCreateLg : public VxScene<VxCreateLg> {
public:
    static constexpr int kSendTag = 101;
    static constexpr int kHelpTag = 102;
    static constexpr int kHomeTag = 103;
    static constexpr int kNameBoxTag = 901;
    static constexpr int kNoticeBoxTag = 902;
    static constexpr int kNameTag = 903;  // the led league's name in edit mode
    static constexpr int kStatusTag = 700;

    bool init() override;
    const char* getClassName() const override { return "VxCreateLg"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    engine::Menu* getMenu() const { return menu_; }
    engine::EditBox* getNameBox() const { return name_; }
    engine::EditBox* getNoticeBox() const { return notice_; }
    std::string getStatus() const;
    int getMode() const { return mode_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    void menuCallback(engine::Ref* sender);
    void setMenuEnableVx(bool on, bool withSend = true);
    void setStatus(const std::string& text);
    void check();
    void onConfirm(engine::Node* node);
    void onDone(engine::Node* node);
    void home();
    void onHttpRequestCompletedMessage(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedCreate(engine::HttpClient* client, engine::HttpResponse* response);

    engine::Menu* menu_ = nullptr;
    engine::EditBox* name_ = nullptr;
    engine::EditBox* notice_ = nullptr;
    engine::Label* status_ = nullptr;
    std::string cleanName_;
    std::string cleanNotice_;
    bool sent_ = false;
    bool dialogOpen_ = false;
    int mode_ = 0;
};
