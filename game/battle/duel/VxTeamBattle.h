// The duel scene: the player's team (up to five generals) meets a stage's or an
// opponent's team (up to eight), one pair at a time. DuelBattle keeps the
// numbers and the rules; the scene walks and strikes the roles, shows the
// floats and the talk, and keeps its step in m_nBattleState, which the
// message dialog advances when an ordinary dialog closes.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelBattle.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/core/VxSceneLayer.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class Player;
class PopMsgLayer;
class VxProfile;

class VxTeamBattle : public VxScene<VxTeamBattle> {
public:
    // 1 online, 0 offline; set by the scene that opens the battle.
    static int& m_nOnline;
    // The battle's step; an ordinary message dialog advances it when it closes.
    static int& m_nBattleState;

    static constexpr int kPlayerTag = 3000;  // + slot
    static constexpr int kEnemyTag = 4000;   // + slot
    // The four skill buttons, 9981 … 9984, one page of skills.
    static constexpr int kSkillTag = 9981;
    static constexpr int kSkillButtons = 4;
    // The commands.
    static constexpr int kEnemyInfoTag = 9991;
    static constexpr int kPlayerInfoTag = 9992;
    static constexpr int kChangeTag = 9993;
    static constexpr int kPageTag = 9994;
    static constexpr int kPersuadeTag = 9995;
    static constexpr int kLeaveTag = 9996;
    // The labels of a skill button.
    static constexpr int kSkillNameTag = 1;
    static constexpr int kSkillPowerTag = 2;
    static constexpr int kSkillCostTag = 3;
    static constexpr int kSkillCommentTag = 4;
    // Combined-action tags that come back to roleActionEnd.
    static constexpr int kBackAtStartTag = 100;    // a leaving player role reached the start
    static constexpr int kPlayerInPlaceTag = 110;  // a player role reached its battle position
    static constexpr int kEnemyInPlaceTag = 120;   // an enemy role reached its battle position
    static constexpr int kStrikeTag = 200;         // the striker's move ended
    static constexpr int kDefenceTag = 210;        // the defender's move ended (nothing follows)
    static constexpr int kMaxPictures = 30;
    static constexpr int kReportPathText = 505;
    static constexpr const char* kReportTag = "vx_ko_battlereport";

    // One entry of an online opponent's team, as the lobby handed it over.
    struct OnlineEnemy {
        std::string roleText;  // a full role text ("_"-joined); empty for a table role
        int row = 0;           // roles-table row; for a role text the row of its old ID
        int level = 0;         // table roles
        bool kami = false;     // role texts
        bool soldier = false;  // a soldier filling a leading slot
        int surrender = -2;
        int exp = 0;   // already times the reward multiplier
        int fame = 0;  // likewise
    };
    // The opponent's entries ("#"-joined) after the soldiers that fill the
    // leading slots of a short team, up to eight. An entry of any other field
    // count than 5 or 51 and more, or naming a row the roles table does not
    // have, ends the list there.
    static std::vector<OnlineEnemy> readOnlineTeam(std::string_view team, int multiplier, int vipRate);
    // The speech line of online enemy slot: the lobby's lines for the first
    // four, then the further lines when the opponent sent five entries or
    // more; the game's line for an enemy without words when that is empty.
    static std::string onlineSpeech(int slot, std::size_t entriesSent);

    // The answer to the battle report.
    struct ReportAnswer {
        bool ok = false;  // result 0 with at least two fields
        int exp = 0;      // before the VIP rate
        int fame = 0;
        int points1 = 0;
        int points2 = 0;
        int points5 = 0;
        int extra = 0;
        std::string extraMessage;
    };
    static ReportAnswer readReportAnswer(const HttpAnswer& answer);
    // The report request line of this battle.
    MessageLine reportLine() const;

    const char* getClassName() const override { return "VxTeamBattle"; }
    bool init() override;
    // The steps that are not a dialog or an animation.
    void update(float dt) override;
    void keyBackClicked() override;

    // The end of a role's combined actions; the node's tag says which.
    void roleActionEnd(engine::Node* node);
    // The damage float has gone: the pair, the turn or the other strike.
    void bloodShowEnd();
    void onHttpRequestCompletedBattleReport(engine::HttpClient* client, engine::HttpResponse* response);

    // --- read back (tests) ----------------------------------------------------
    const DuelBattle* getBattle() const { return m_pBattle.get(); }
    Player* getPlayerRole(int slot) const;
    Player* getEnemyRole(int slot) const;
    engine::Menu* getCommandMenu() const { return m_pCommandMenu; }
    engine::Menu* getSkillMenu() const { return m_pSkillMenu; }
    engine::MenuItem* getSkillButton(int i) const;
    int getSkillPage() const { return m_nSkillPage; }
    bool areCommandsShown() const { return m_bCommandShown; }
    int getMapNumber() const { return m_nMapNo; }
    int getHeadCount() const { return m_nHeadCount; }
    int getReportAttempts() const { return m_nReportTries; }
    const std::string& getBattleInfo() const { return m_strBattleInfo; }
    const std::string& getStageTitle() const { return m_strStageTitle; }
    const std::string& getEnemySpeech(int slot) const;
    const std::vector<int>& getLoadedPictures() const { return m_aPictures; }
    VxProfile* getProfile(bool player) const { return player ? m_pPlayerProfile : m_pEnemyProfile; }

    VxTeamBattle() = default;
    // Unloads what the battle loaded, however it was left.
    ~VxTeamBattle() override;

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initMap() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    enum class Side { Player, Enemy, Centre };
    // Who is on the way to a battle position, and what follows the arrival.
    enum class Entering { None, Player, Enemy, Change };

    // Setup.
    void initPlayer();
    void initEnemy();
    void initEnemyOnline();
    bool loadPicture(int bmp);
    void unloadPictures();
    // Callback, scale, place and facing of a new role, hidden until it enters.
    void placeRole(Player* role, int tag, const engine::Vec2& position, int facing);
    void addEnemyRole(Player* role, int exp, int fame, int surrender, const std::string& speech);
    void initPositions();
    void initMsg();
    // Whole picture names, so the data pack's checks see every name the scene uses.
    struct ButtonPictures {
        const char* normal;
        const char* pressed;
        const char* disabled;
    };
    engine::MenuItem* makeButton(const ButtonPictures& pictures, int tag, int captionText);

    // Steps.
    void showStageInfo();
    void showGreetings();
    void showTurnInfo();
    void showCommands(bool shown);
    void setSkillButtons();
    void commandCallback(engine::Ref* sender);
    void buttonCallback(engine::Ref* sender);

    // Strikes.
    void startStrike();
    void onStrikeEnd();
    void showSkillName(const std::string& name, bool player);
    void showFloat(const std::string& text, const engine::Vec2& at, const engine::Color3B& color, bool last);
    void refreshProfiles();
    void writeProfile(VxProfile* profile, const RoleStats* role);

    // Pairs.
    void endOnePk(int r);
    std::string levelUpText(const RoleStats& role, const DuelBattle::PairEnd& end) const;
    void setNewPk();
    void enterRole(Player* role, const engine::Vec2& start, int facing);
    void walkIn();
    void onInPlace();

    // Side panels: the role property panel, and the player list of a change.
    void openProperty(Player* role);
    void onPropertyClosed(engine::Node* node);
    void openPlayerList();
    void onPlayerListClosed(engine::Node* node);
    // The change goes on, and persuasion.
    void onBackAtStart();
    void swapInPlayer();
    void persuade();

    // The end.
    void endBattle();
    void endBattleOffline();
    void getHttpBattleReport();
    void endBattleOnline(const ReportAnswer& answer);
    void saveAfterBattle();
    void askLeave();
    void onLeaveAnswer(engine::Node* node);
    void battleOver();
    void leaveBattle();

    // Dialogs.
    void say(const std::string& text, Side side);
    // A notice with an OK button, or one that a touch anywhere closes.
    void showNotice(const std::string& text, bool big, bool touchToClose = false);
    void showFailure(int text);

    // Texts from the tables.
    static std::string talkLine(int row, int column);
    static std::string roleCell(int row, int column);
    static std::string greeting(const RoleStats& role);

    Player* activePlayer() const;
    Player* activeEnemy() const;

    DuelSkills m_skills;
    std::unique_ptr<DuelBattle> m_pBattle;
    bool m_bOnlineBattle = false;
    bool m_bReady = false;  // both sides have a role

    // Roles are children of the scene.
    std::array<Player*, DuelBattle::kMaxPlayers> m_aPlayer{};
    std::array<int, DuelBattle::kMaxPlayers> m_aPlayerNo{};  // role numbers
    std::array<int, DuelBattle::kMaxPlayers> m_aListNo{};    // the battle list's first entries
    std::array<Player*, DuelBattle::kMaxEnemies> m_aEnemy{};
    std::array<std::string, DuelBattle::kMaxEnemies> m_aEnemySpeech;
    int m_nPlayerCount = 0;
    int m_nEnemyCount = 0;
    int m_nNextPlayer = -1;
    int m_nRewardRole1 = 0;
    int m_nRewardRole2 = 0;
    int m_nMapNo = 0;
    std::vector<int> m_aPictures;
    bool m_bEffectsLoaded = false;
    int m_nSkillPage = -1;
    bool m_bWalkedIn = false;  // the roles have gone to their battle positions
    Entering m_entering = Entering::None;

    std::string m_strPlayerLine;
    std::string m_strEnemyLine;
    std::string m_strTurnFormat;
    std::string m_strBattleInfo;
    std::string m_strStageTitle;
    std::string m_strStory;
    int m_nVipRate = 1;
    int m_nStageNo = 0;
    int m_nPlayerGrade = -1;
    int m_nEnemyGrade = -1;
    int m_nRosterAtStart = 0;
    int m_nHeadCount = 0;
    int m_nReportTries = 0;
    bool m_bReportPending = false;

    engine::Vec2 m_posPlayerStart;
    engine::Vec2 m_posPlayerBattle;
    engine::Vec2 m_posEnemyStart;
    engine::Vec2 m_posEnemyBattle;

    bool m_bAskLeave = false;
    bool m_bSidePanel = false;
    bool m_bCommandShown = false;
    bool m_bLeaving = false;

    // Children of the scene.
    engine::Menu* m_pCommandMenu = nullptr;
    engine::Menu* m_pSkillMenu = nullptr;
    std::array<engine::MenuItem*, kSkillButtons> m_aSkillButton{};
    VxProfile* m_pPlayerProfile = nullptr;
    VxProfile* m_pEnemyProfile = nullptr;
    engine::RefPtr<PopMsgLayer> m_pWaiting;
};
