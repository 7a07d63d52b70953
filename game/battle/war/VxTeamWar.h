// The team war: up to five of the player's roles against up to five of the
// opponent's on one field, two rows a side. The player orders every living
// role (skill and target), the enemy chooses by its tactics, every living
// role then strikes once, fastest first; after 20 turns or when a side has
// fallen the result goes to the server, in the normal or the province form.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/battle/war/WarField.h"
#include "game/battle/war/WarReport.h"
#include "game/core/VxSceneLayer.h"
#include "game/roles/Player.h"
#include "game/ui/PopMsgLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

class VxTeamWar : public VxScene<VxTeamWar> {
public:
    // 1 online; set by the scene that opens the war.
    static int& m_nOnline;
    // The war's step; an ordinary message dialog advances it when it closes
    // while GInt::BattleKind says team war.
    static int& m_nBattleState;

    static constexpr int kSlots = WarField::kSlots;
    static constexpr int kPlayerTag = 3000;  // + slot
    static constexpr int kEnemyTag = 4000;
    static constexpr int kPlayerPanelTag = 1000;  // + 10 · slot; its HP label + 2, MP label + 3
    static constexpr int kEnemyPanelTag = 2000;
    static constexpr int kTargetTag = 6000;  // + enemy slot
    // The six commands, in the order of the command menu.
    static constexpr int kRestartTag = 9981;
    static constexpr int kSwapTag = 9982;
    static constexpr int kPageTag = 9983;
    static constexpr int kRecruitTag = 9984;
    static constexpr int kLeaveTag = 9985;
    static constexpr int kHelpTag = 9986;
    static constexpr int kSkillTag = 9991;  // + button 0..3
    static constexpr int kCancelTag = 9995;
    static constexpr int kSkillButtons = 4;
    // Combined-action tags of a strike: the striker's end applies the damage.
    static constexpr int kStrikeActionTag = 30;
    static constexpr int kDefendActionTag = 31;

    // The states of m_nBattleState.
    enum State {
        kStateInfo = 3,
        kStateInfoOpen = 1,
        kStatePanels = 2,
        kStatePlayerLineOpen = 4,
        kStateEnemyLine = 5,
        kStateEnemyLineOpen = 6,
        kStateTurnInfo = 7,
        kStateTurnOpen = 8,
        kStateOrdersStart = 9,
        kStateOrders = 10,
        kStatePlayerStrikes = 23,
        kStatePlayerFloat = 24,
        kStateEnemyStrikes = 25,
        kStateEnemyFloat = 26,
        kStateFinal = 31,
        kStateFinalClosed = 32,
        kStateLeaving = 33,
    };

    VxTeamWar() = default;
    ~VxTeamWar() override;
    const char* getClassName() const override { return "VxTeamWar"; }

    void update(float dt) override;
    // Leaving asks first, only while the orders are being given.
    void keyBackClicked() override;

    // Giving orders.
    void selectRoleTrick(int button);
    void selectedAttackTarget(int slot);
    void cancelTrick(bool toFirst);

    // Read back (tests and the driver).
    const WarField& getField() const { return m_field; }
    Player* getPlayer(int slot) const;
    Player* getEnemy(int slot) const;
    int getCurrentPlayer() const { return m_nCurPlayer; }
    int getCurrentEnemy() const { return m_nCurEnemy; }
    bool isShowingTargetMarks() const { return m_bTargetMarks; }
    bool isProvinceWar() const { return m_nProvince > 0; }
    int getReportAttempts() const { return m_nReportAttempts; }
    const WarReport::Answer& getRewards() const { return m_answer; }
    const std::string& getFinalMessage() const { return m_strFinalMsg; }
    // The mark picture shown on an enemy slot, empty when none.
    std::string getTargetMark(int enemySlot) const;

    // The report line of this war's kind (what getHttpBattleReport sends).
    MessageLine battleReportLine() const;
    // The final text for an accepted answer; appends level-up lines and
    // changes the roles as the victory shares say. Province ore is granted
    // whether the war was won or lost.
    std::string applyReportAnswer(const WarReport::Answer& answer);

protected:
    int sceneNumber() const override;
    // Setup before the map: inputs, fields, both teams.
    void resetFields() override;
    void initMap() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    static constexpr engine::Color3B kLabelColor{255, 255, 255};

    void initPlayer();
    void initEnemyOnline();
    bool loadRoleSheet(int bmp);
    Player* makeRole(int side, int slot);
    engine::Vec2 slotPosition(int side, int slot) const;

    // Menus and panels.
    void createCommandMenu();
    void createSkillMenu();
    void createInfoMenus();
    void refreshPanel(int side, int slot);
    void refreshAllPanels();
    void setInfoMenusEnabled(bool on);
    void showCommands(bool on);
    void commandCallback(engine::Ref* sender);
    void skillCallback(engine::Ref* sender);
    void targetCallback(engine::Ref* sender);
    void selectedFuncBtn(engine::Ref* sender);
    void panelCallback(engine::Ref* sender);
    void onPropertyClosed(engine::Node* node);

    // Orders.
    void showOrders();
    void showSkillButtons();
    void hideSkillButtons();
    void showTargetMarks();
    void hideTargetMarks();
    // The banner at the top centre: whose orders, or the skill that strikes.
    void showBanner(const std::string& text);
    void hideBanner();
    void nextPage();
    void ordersDone();

    // Fight.
    void startFight();
    void oneRoleFight();
    void roleActionEnd(engine::Node* node);
    void strikeLanded();
    void bloodShowEnd();
    void continueFight();
    void endTurn();
    void showTurnInfo();
    void showSkillName(const std::string& name, bool playerSide);
    void placePointFrames(Player* striker, Player* target);
    void hidePointFrames();
    void showFloat(const std::string& text, const engine::Vec2& at, const engine::Color3B& color, bool last);

    // Dialogs and the end.
    void showTalk(const std::string& text, int nextState);
    void askLeave();
    void onLeaveAnswer(engine::Node* node);
    void saveAll();
    void endBattle();
    void failBattle();
    void getHttpBattleReport();
    void onHttpRequestCompletedBattleReport(engine::HttpClient* client, engine::HttpResponse* response);
    // Adds the answer's ore to the owned ore; the line that tells it, or empty.
    std::string grantOre(const WarReport::Answer& answer);
    void showFinal(const std::string& text, bool big);
    void leaveScene();

    WarField m_field;
    DuelSkills m_skills;
    std::array<engine::RefPtr<Player>, kSlots> m_aPlayers;
    std::array<engine::RefPtr<Player>, kSlots> m_aEnemies;
    std::array<std::string, kSlots> m_aPlayerLines;
    std::array<std::string, kSlots> m_aEnemyLines;
    std::vector<int> m_aLoadedSheets;
    std::array<std::string, kSlots> m_aMarks;  // target-mark picture per enemy slot while shown

    int m_nCurPlayer = 0;
    int m_nCurEnemy = 0;
    int m_nProvince = 0;
    int m_nVipRate = 1;
    int m_nPlayerGrade = 0;
    int m_nEnemyGrade = 0;
    int m_nReportAttempts = 0;
    bool m_bTargetMarks = false;
    bool m_bAskingLeave = false;
    bool m_bLeaving = false;  // the war has ended; only the way out is left
    bool m_bSidePanel = false;
    bool m_bCommandsShown = false;
    bool m_bStriking = false;
    bool m_bSetupFailed = false;
    bool m_bLevelled = false;  // someone levelled up on the shares
    std::string m_strInfoText;
    std::string m_strOpponent;
    std::string m_strFinalMsg;
    WarReport::Answer m_answer;
    WarField::StrikeOutcome m_lastStrike;

    engine::Menu* m_pCommandMenu = nullptr;
    engine::Menu* m_pSkillMenu = nullptr;
    engine::Menu* m_pTargetMenu = nullptr;
    engine::Menu* m_pCancelMenu = nullptr;
    engine::Menu* m_pPlayerInfoMenu = nullptr;
    engine::Menu* m_pEnemyInfoMenu = nullptr;
    engine::Sprite* m_pBanner = nullptr;
    engine::Label* m_pBannerLabel = nullptr;
    engine::Sprite* m_pPointFrameB = nullptr;
    engine::Sprite* m_pPointFrame = nullptr;
    engine::RefPtr<PopMsgLayer> m_pWaiting;
};
