// The lobbies: other armies listed page by page, by kind or by a search, for
// the player to pick one to fight. LobbyScreen is the one screen; VxLobbi (the
// open lobby, from the hub) and VxLobbyZhou (a province's lobby) are it with
// their own description and their own answer to a pick.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/core/VxSceneLayer.h"
#include "game/scenes/lobby/LobbyRules.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Ref;
}  // namespace engine
enum class SceneId : int;

class LobbyScreen : public VxSceneLayer {
public:
    static constexpr int kListTag = 6001;  // 6001…6010
    static constexpr int kBackTag = 9997;
    static constexpr int kPrevTag = 9996;
    static constexpr int kNextTag = 9995;
    static constexpr int kSearchTag = 9993;
    static constexpr int kRefreshTag = 9992;
    static constexpr int kHomeTag = 9999;  // the province lobby's way to the hub
    static constexpr int kPageLabelTag = 990;
    static constexpr int kNameBoxTag = 201;
    static constexpr int kMailBoxTag = 202;
    // Children of a list button.
    static constexpr int kNameLabelTag = 1;
    static constexpr int kLineLabelTag = 2;
    static constexpr int kStateLabelTag = 3;
    static constexpr int kHiddenLabelTag = 4;

    void keyBackClicked() override;

    // --- read back (tests and the driver) ----------------------------------------
    int getKind() const { return m_nKind; }
    int getPage() const { return m_nPage; }
    int getTotal() const { return m_nTotal; }
    const std::string& getListText() const { return m_strList; }
    bool isBusy() const { return m_bBusy; }
    engine::Menu* getMenu() const { return m_pMenu; }
    engine::Label* getStatusLabel() const { return m_pStatus; }
    engine::Label* getInfoLabel() const { return m_pInfo; }
    engine::EditBox* getNameBox() const { return m_pNameBox; }
    engine::EditBox* getMailBox() const { return m_pMailBox; }
    engine::MenuItem* getItem(int tag) const;

    // A button's normal, pressed and disabled pictures.
    struct Pictures {
        const char* normal;
        const char* pressed;
        const char* disabled;
    };

    void menuCallback(engine::Ref* sender);
    void onHttpRequestCompletedEnemyList(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    LobbyScreen() = default;

    // Who this lobby is; read once when it starts.
    virtual LobbyRules::Design design() const = 0;
    // The province the lobby lists (0 in the open lobby).
    virtual int province() const { return 0; }
    // The player picked a fightable army.
    virtual void pick(const LobbyRules::Pick& picked, const std::string& name) = 0;
    // Back: to the scene the lobby came from.
    virtual SceneId backTarget() const = 0;

    // Replaces the running scene; when that scene is not there yet, the
    // notice, and the lobby usable again when it closes.
    void leave(SceneId id);
    void setBusy(bool busy);
    std::string provinceName() const;

    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    engine::MenuItem* addButton(int tag, const Pictures& pictures, int text, float x, float y);
    engine::EditBox* addBox(int tag, int hint, size_t length, float x, float width);
    void chooseKind(int kind);
    void showLadder();
    void search();
    void getHttpEnemyList();
    // The buttons of the current kind, the list emptied.
    void setFriendBtn();
    void setBattleList();
    void pickButton(int tag);
    void showStatus(const std::string& text);

    LobbyRules::Design m_design;
    int m_nKind = LobbyRules::kSearchKind;
    int m_nPage = 1;
    int m_nTotal = 0;
    std::string m_strList;
    bool m_bBusy = false;
    bool m_bLeaving = false;

    // Children of this layer; they live as long as it does.
    engine::Menu* m_pMenu = nullptr;
    engine::Label* m_pStatus = nullptr;
    engine::Label* m_pInfo = nullptr;
    engine::Label* m_pNameCaption = nullptr;
    engine::Label* m_pMailCaption = nullptr;
    engine::EditBox* m_pNameBox = nullptr;
    engine::EditBox* m_pMailBox = nullptr;
};

// The open lobby: picking an army opens the online duel's team selection.
class VxLobbi : public VxScene<VxLobbi, LobbyScreen> {
public:
    const char* getClassName() const override { return "VxLobbi"; }

protected:
    int sceneNumber() const override;
    LobbyRules::Design design() const override { return LobbyRules::openLobby(); }
    void pick(const LobbyRules::Pick& picked, const std::string& name) override;
    SceneId backTarget() const override;
};

// A province's lobby: picking an army opens its information scene; in a
// league war the league list opens the league's information popup.
class VxLobbyZhou : public VxScene<VxLobbyZhou, LobbyScreen> {
public:
    const char* getClassName() const override { return "VxLobbyZhou"; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    LobbyRules::Design design() const override;
    int province() const override { return m_nProvince; }
    void pick(const LobbyRules::Pick& picked, const std::string& name) override;
    SceneId backTarget() const override;

private:
    int m_nProvince = 0;
    bool m_bLeagueWar = false;
};
