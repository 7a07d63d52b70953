// Founding a league (its name and notice) or, for an army that leads one,
// posting a new notice. The text that says what founding takes comes from
// the server first; the player confirms it before the request goes.
#pragma once

#include <string>

#include "game/scenes/league/LeagueScreen.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
class Node;
}  // namespace engine

class VxCreateLg : public VxScene<VxCreateLg, LeagueScreen> {
public:
    static constexpr int kSendTag = 101;
    static constexpr int kHelpTag = 102;
    static constexpr int kHomeTag = 103;
    static constexpr int kNameBoxTag = 901;
    static constexpr int kNoticeBoxTag = 902;
    static constexpr int kNameTag = 903;  // the led league's name in edit mode

    const char* getClassName() const override { return "VxCreateLg"; }

    engine::EditBox* getNameBox() const { return name_; }
    engine::EditBox* getNoticeBox() const { return notice_; }
    int getMode() const { return mode_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void addButtons() override;
    void addLabels() override;
    void appeared() override;
    void onButton(int tag) override;
    SceneId backTarget() const override { return SceneId::BaseArea; }
    // Back goes home while the founding text is on its way too.
    bool canGoBack() const override { return !dialogOpen_; }
    engine::Vec2 statusOffset() const override { return {12, -180}; }
    float statusWidth() const override { return 450; }
    void setMenuEnableVx(bool on) override { setMenus(on, true); }

private:
    void setMenus(bool on, bool withSend);
    void check();
    void onDone(engine::Node* node);
    void onHttpRequestCompletedMessage(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedCreate(engine::HttpClient* client, engine::HttpResponse* response);

    engine::EditBox* name_ = nullptr;
    engine::EditBox* notice_ = nullptr;
    std::string cleanName_;
    std::string cleanNotice_;
    int mode_ = 0;
};
