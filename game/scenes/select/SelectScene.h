// Team selection: one screen edits one list of roles (the fighters of a duel,
// a work list of the hub, the reserve or a province team) and confirms it. The
// use kind, set by the opening screen, picks the list, the texts and what
// confirm does. VxSelectRole is the same screen as a modal layer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "game/core/VxSceneLayer.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/select/SelectRules.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Scene;
}  // namespace engine
class Player;
class PopMsgLayer;
class VxProperty;
enum class SceneId : int;

class SelectScene : public VxScene<SelectScene> {
public:
    // What the opening screen wants edited; read once when the screen starts.
    static int& sm_nUseKind;

    static constexpr int kSlots = SelectRules::kSlots;
    static constexpr int kRow1Tag = 6001;  // 6001…6005: the list
    static constexpr int kRow2Tag = 7001;  // 7001…7005: the free roles
    static constexpr int kBackTag = 9999;
    static constexpr int kConfirmTag = 9997;
    static constexpr int kFriendTag = 9994;
    static constexpr int kPrev2Tag = 7777;
    static constexpr int kNext2Tag = 7778;
    static constexpr int kPrev1Tag = 7779;
    static constexpr int kNext1Tag = 7780;
    static constexpr int kPage2LabelTag = 990;
    static constexpr int kPage1LabelTag = 991;
    // Children of a filled slot.
    static constexpr int kHeadTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kLevelTag = 3;
    // What the property layer reports.
    static constexpr int kResultList = 8;
    static constexpr int kResultClosed = 9;
    static constexpr int kResultReset = 999;
    // The duel confirmation's buttons.
    static constexpr int kFightTag = 1;
    static constexpr int kWaitTag = 0;
    static constexpr int kLeaveTag = 2;
    static constexpr int kPropertyZOrder = 11;
    static constexpr int kConfirmDialogZOrder = 99;
    // The province save the server refuses while the province is locked.
    static constexpr int kProvinceLockedCode = 8013;

    SelectScene();
    ~SelectScene() override;
    const char* getClassName() const override { return "SelectScene"; }
    bool init() override;
    void keyBackClicked() override;

    // Where Back leads from a kind: the stage list, the open lobby, the
    // battle centre, the province scene or the home base.
    static SceneId backTargetOf(int kind);

    // --- read back (tests and the driver) ----------------------------------------

    int getUseKind() const { return m_nUseKind; }
    const std::string& getKeyName() const { return m_strKey; }
    std::string getListText() const { return SelectRules::joinList(m_aList); }
    const std::vector<int>& getList() const { return m_aList; }
    std::vector<int> getFreeRoles() const;
    int getPage1() const { return m_nPage1; }
    int getPage2() const { return m_nPage2; }
    int getFriendFlag() const { return m_nFriend; }
    bool isPropertyOpen() const { return m_bPropertyOpen; }
    VxProperty* getProperty() const { return m_pProperty.get(); }
    bool isDialogOpen() const { return m_bDialogOpen; }
    engine::Menu* getMenu() const { return m_pMenu.get(); }
    engine::Label* getStatusLabel() const { return m_pStatus.get(); }
    engine::MenuItem* getItem(int tag) const;

    // --- callbacks -------------------------------------------------------------------

    void menuCallback(engine::Ref* sender);
    // The property layer closed after a free role (2) or a listed one (3).
    void popButtonCallback2(engine::Node* node);
    void popButtonCallback3(engine::Node* node);
    void onHttpRequestCompletedRoleInfo1(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedRoleInfo2(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedSetFriend(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedSaveList(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedSaveListZhou(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

    // Where the two forms differ.
    virtual int readUseKind() const { return sm_nUseKind; }
    // Back: to the screen the kind came from.
    virtual void leave();
    // A saved work list: back to the hub.
    virtual void leaveAfterSave();
    // A saved province list: back to the province.
    virtual void leaveAfterProvinceSave();
    // Whether the save-list request carries each role's equipment bonus.
    virtual bool sendsEquBonus(bool provincePath) const;

    // Replaces the running scene; false (menu back on when the notice closes)
    // when that scene is not available.
    bool goTo(SceneId id);
    void setMenuEnable(bool on);

private:
    void loadList();
    // The list changed: kinds 0 and 5 keep every change in the save at once.
    void storeListNow();
    void storeList();
    void drawRow1();
    void drawRow2();
    void drawSlot(engine::MenuItem* slot, int number);
    void drawPageButtons(int prevTag, int nextTag, int labelTag, int page, size_t count);
    void refreshFriendButton();
    void showStatus(const std::string& text, bool blink);
    void clearStatus();
    // While the list is empty and a general is free, the status line says how to fill it.
    void refreshHint();

    void chkRoleNum();
    void afterRoleNum();
    void tapFreeRole(int slot);
    void tapListedRole(int slot);
    void openProperty(int number, int mode, bool freeRole);
    void closeProperty();
    void confirm();
    bool chkDoubleRole();
    void toBattle();
    void toBattleNet();
    void onDuelConfirm(int tag);
    void openDuel(bool online);

    void getHttpRoleInfo(int mode);
    void getHttpSetFriend();
    void getHttpSaveList();
    void onSaveAnswer(const HttpAnswer& answer, bool provincePath);

    // A dialog on this screen; handler gets the pressed tag, or
    // PopMsgLayer::kClosedTag when it went away without a choice (Back).
    PopMsgLayer* showDialog(PopMsgLayer* dialog, std::function<void(int)> handler, int zOrder);
    PopMsgLayer* showNotice(const std::string& text, std::function<void(int)> handler);

    int m_nUseKind = 0;
    std::string m_strKey;
    std::vector<int> m_aList;
    int m_nRoleCount = 0;
    int m_nPage1 = 1;
    int m_nPage2 = 1;
    int m_nSelRoleNo = 0;
    int m_nSelBmp = 0;
    bool m_bPropertyOpen = false;
    bool m_bDialogOpen = false;
    bool m_bConfirmLocked = false;
    // The menu is on: no press, request or dialog is running.
    bool m_bMenuOn = true;
    bool m_bHintShown = false;  // the status line holds the hint, not a message
    int m_nFriend = 0;
    // The duel's costs, while its confirmation is open.
    int m_nCost1 = 0;
    int m_nCost2 = 0;

    engine::RefPtr<engine::Menu> m_pMenu;
    engine::RefPtr<engine::Label> m_pTitle;
    engine::RefPtr<engine::Label> m_pSubTitle;
    engine::RefPtr<engine::Label> m_pStatus;
    engine::RefPtr<Player> m_pRole;
    engine::RefPtr<VxProperty> m_pProperty;
    std::function<void(int)> m_dialogHandler;
};
