// The duel scene's online side and its ending: the opponent's team from the
// lobby's hand-over, the rewards of an offline victory, the battle report with
// its one retry, leaving before the end and the way out of the scene.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "game/battle/duel/DuelSurrender.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/Saturate.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/net/FieldSplit.h"
#include "game/roles/Player.h"
#include "game/scenes/Navigation.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kSoldiersFile = 10;
constexpr int kSoldierSlots = 5;  // a team shorter than this is led by soldiers
constexpr int kFullRoleFields = 51;
constexpr int kTableRoleFields = 5;
// Position of the old role ID inside a role text. Fields count from 0, so a text of the minimum 51
// fields always has it.
constexpr int kOldIdField = 23;
// One past the last field of a 51-field text, so a role text of the minimum length has no such
// field and the reader checks the size before using it.
constexpr int kKamiField = 51;
constexpr int kFallbackRow = 5;
constexpr int kNoLineText = 650;
constexpr int kLeaveQuestionText = 4;
constexpr int kLeaveText = 1221;
constexpr int kFightText = 1224;
constexpr int kWaitingText = 504;
constexpr int kReportFailedText = 506;
constexpr int kReportAttempts = 2;  // the first send and one retry

// A roles-table row that names a general (row 0 is the header).
bool isRoleRow(int row) {
    // The lookup gets 0 as its second argument, which can never equal a row of 1 or more. The test
    // for row 1 comes first because a 0 coming back for row 0 would otherwise count as a match.
    return row >= 1 && VxFunc::getCanUseOldID(row, 0) == row;
}

int soldierCell(int row, int column) {
    return VxFunc::getCsv()->getInt(row, column, VxFunc::getEnvFileName(kSoldiersFile));
}

// The home base syncs the army again at its next appearance.
void resetHomeSync() {
    VxFunc::state().baseAreaTimeLast = 0;
}

// The sum is made in 64 bits, so a large stored total plus a large amount does not overflow before
// it is handed over.
void addPoints(const char* key, int amount) {
    koVxEvn.setIntegerForKey(key, int64_t{koVxEvn.getIntegerForKey(key)} + amount);
}

}  // namespace

// --- online enemies ------------------------------------------------------------

std::vector<VxTeamBattle::OnlineEnemy> VxTeamBattle::readOnlineTeam(std::string_view team, int multiplier,
                                                                    int vipRate) {
    const std::vector<std::string> entries = FieldSplit::split(team, '#');
    std::vector<OnlineEnemy> enemies;
    // Rewards that depend on the slot, not on the entry. The slot counts from 0 and the soldiers
    // table from row 1, so slot 3 reads row 4. The product is made in 64 bits and then clamped to
    // an int.
    auto rewards = [multiplier](OnlineEnemy& enemy, int slot) {
        enemy.exp = clampToInt(int64_t{soldierCell(slot + 1, 4)} * multiplier);
        enemy.fame = clampToInt(int64_t{soldierCell(slot + 1, 5)} * multiplier);
    };
    // Two entries sent give 5 - 2 = 3 soldiers in slots 0 to 2, and the opponent's own roles start
    // at slot 3. With five or more entries the difference is zero or negative and no soldier is
    // added.
    const int soldiers = std::max(kSoldierSlots - static_cast<int>(entries.size()), 0);
    for (int slot = 0; slot < soldiers; ++slot) {
        OnlineEnemy soldier;
        soldier.soldier = true;
        soldier.row = soldierCell(slot + 1, 2);
        soldier.level = clampToInt(int64_t{soldierCell(slot + 1, 3)} * multiplier);
        // A bad soldier row ends the whole team, not just the soldiers: the opponent's entries are
        // not read at all then.
        if (!isRoleRow(soldier.row)) return enemies;
        rewards(soldier, slot);
        enemies.push_back(soldier);
    }
    for (const std::string& entry : entries) {
        if (enemies.size() >= static_cast<size_t>(DuelBattle::kMaxEnemies)) break;
        const std::vector<std::string> fields = FieldSplit::split(entry, '_');
        OnlineEnemy enemy;
        // The field count alone decides the kind of entry: 51 or more is a full role text, exactly
        // 5 is a table role with row, level, surrender input, exp and fame.
        if (fields.size() >= static_cast<size_t>(kFullRoleFields)) {
            enemy.roleText = entry;
            enemy.row = VxFunc::getCanUseOldID(VxFunc::toInt(fields[kOldIdField]), kFallbackRow);
            enemy.kami =
                fields.size() > static_cast<size_t>(kKamiField) && VxFunc::toInt(fields[kKamiField]) > 0;
            // The enemy is not in the list yet, so the current size is the slot it will take.
            // After three soldiers the first role text gets slot 3 and with it the rewards of
            // table row 4. A table role brings its own rewards instead.
            rewards(enemy, static_cast<int>(enemies.size()));
        } else if (fields.size() == static_cast<size_t>(kTableRoleFields)) {
            enemy.row = VxFunc::toInt(fields[0]);
            enemy.level = VxFunc::toInt(fields[1]);
            // Rows for which this lookup gives anything but 0 keep the default surrender value of
            // -2, as do soldiers and role texts.
            if (VxFunc::getNewID(enemy.row) == 0)
                enemy.surrender = DuelSurrender::getOnlineSurrenderValue(VxFunc::toInt(fields[2]), vipRate);
            enemy.exp = clampToInt(int64_t{VxFunc::toInt(fields[3])} * multiplier);
            enemy.fame = clampToInt(int64_t{VxFunc::toInt(fields[4])} * multiplier);
        } else {
            break;
        }
        // The check stands before the move into the list, so both kinds of entry pass through it
        // and the enemies gathered so far are still returned.
        if (!isRoleRow(enemy.row)) break;
        enemies.push_back(std::move(enemy));
    }
    return enemies;
}

// The slot includes the leading soldiers. Further lines are used only when five or more entries
// were sent, which is also when no soldiers fill the front. With four first lines, slot 4 then
// takes item 0 of the further lines and slot 5 item 1.
std::string VxTeamBattle::onlineSpeech(int slot, std::size_t entriesSent) {
    std::string line;
    if (slot >= 0 && slot < GlobalSlots::kEnemySpeeches) {
        line = VxFunc::getGString(enemySpeech(slot));
    } else if (slot >= GlobalSlots::kEnemySpeeches && entriesSent >= static_cast<size_t>(kSoldierSlots)) {
        const std::vector<std::string> more =
            FieldSplit::split(VxFunc::getGString(GString::EnemyMoreSpeech), '_');
        const size_t item = static_cast<size_t>(slot - GlobalSlots::kEnemySpeeches);
        if (item < more.size()) line = more[item];
    }
    // Whatever slot it fills, an enemy without words of its own says the game's
    // line for that, rather than opening an empty speech bubble.
    return line.empty() ? VxFunc::getDataEnv(kNoLineText) : line;
}

void VxTeamBattle::initEnemyOnline() {
    VxFunc::setGInt(GInt::OnlineBattles, VxFunc::getGInt(GInt::OnlineBattles) + 1);
    const std::string& team = VxFunc::getGString(GString::OpponentTeam);
    // Counts what the opponent sent. The list read below may be longer through soldiers or shorter
    // through a bad entry, so its size would not do for choosing the speech.
    const size_t sent = FieldSplit::split(team, '#').size();
    // The opponent's level serves as the reward multiplier and also scales the level of the
    // soldiers.
    for (const OnlineEnemy& enemy : readOnlineTeam(team, VxFunc::getGInt(GInt::OpponentLevel), m_nVipRate)) {
        Player* role = Player::create();
        if (role == nullptr) break;
        if (!enemy.roleText.empty()) {
            role->m_bKami = enemy.kami;
            role->m_nArmyGrade = m_nEnemyGrade;
            loadPicture(VxFunc::getSurrendBmpNo(VxFunc::GetBmpNo(enemy.row)));
            role->setDataEnemyByList(enemy.roleText);
        } else {
            // Soldiers come this way too, since their role text is empty. Only full role texts
            // carry the opponent's army grade.
            role->m_nArmyGrade = -1;
            loadPicture(VxFunc::GetBmpNo(enemy.row));
            role->setDataEnemy(enemy.row, enemy.level, true);
        }
        // Read after the role data has been set, because it depends on the role's level. The sum
        // over the team goes into the battle report.
        m_nHeadCount += VxFunc::getHeadNum(role->m_nLevel);
        // The enemy count before this role is added is the slot the role takes, and so picks its
        // speech.
        addEnemyRole(role, enemy.exp, enemy.fame, enemy.surrender, onlineSpeech(m_nEnemyCount, sent));
    }
    const std::string& opponent = VxFunc::getGString(GString::OpponentName);
    m_strBattleInfo = VxFunc::formatText(VxFunc::getGString(GString::BattleInfoFormat),
                                         koVxEvn.getStringForKey("ARMY_NAME"), opponent);
    m_strStageTitle = VxFunc::formatEnv(500, opponent);
    // An online battle starts without stage rewards. They arrive with the report answer and are
    // set just before the battle is closed.
    m_pBattle->setStageRewards(0, 0);
}

// --- the end -------------------------------------------------------------------

void VxTeamBattle::endBattle() {
    showCommands(false);
    // From here on the battle is over: coming back to the foreground plays nothing.
    nSceneNumNow = SceneNum::kBattleOver;
    if (!m_bOnlineBattle) {
        endBattleOffline();
        return;
    }
    m_nBattleState = 30;  // waiting for the report
    m_pWaiting = VxDialogs::waiting(VxFunc::getDataEnv(kWaitingText));
    VxDialogs::show(this, m_pWaiting.get());
    m_nReportTries = 0;
    // Set before the request goes out, because the answer handler drops whatever arrives while
    // this is false.
    m_bReportPending = true;
    getHttpBattleReport();
}

void VxTeamBattle::endBattleOffline() {
    std::string text;
    bool envChanged = false;
    if (m_pBattle->getBattleResult() != DuelBattle::kBattleVictory) {
        text = VxFunc::getDataEnv(385);
    } else {
        const DuelBattle::Shares shares = m_pBattle->endBattle();
        // The stored number only rises: with 7 stored, winning stage 3 again leaves it at 7.
        if (koVxEvn.getIntegerForKey("VxKorro_PassNum") < m_nStageNo) {
            koVxEvn.setIntegerForKey("VxKorro_PassNum", m_nStageNo);
            envChanged = true;
        }
        // The message names the first general who really joined.
        std::string joined;
        for (int general : {m_nRewardRole1, m_nRewardRole2}) {
            // Both reward generals are tried independently, so one that is skipped or cannot be
            // created does not stop the other.
            if (general <= 0 || VxFunc::getNewID(general) != 0) continue;
            if (VxFunc::createNewSaveData(general, false, 0, true, false) == nullptr) continue;
            envChanged = true;
            if (joined.empty()) joined = roleCell(general, 2);
        }
        const int exp = m_pBattle->getStageExp();
        const int fame = m_pBattle->getStageFame();
        // The text depends on whether a general joined and whether the rewards were shared. Only
        // the shared text without a new general also names the share of each, beside the totals.
        if (!joined.empty())
            text = shares.sharers < 2 ? VxFunc::formatEnv(388, exp, fame, joined)
                                      : VxFunc::formatEnv(386, shares.sharers, exp, fame, joined);
        else
            text = shares.sharers < 2
                       ? VxFunc::formatEnv(387, exp, fame)
                       : VxFunc::formatEnv(384, shares.sharers, exp, fame, shares.exp, shares.fame);
    }
    saveAfterBattle();
    // The roster size is compared as well because a general persuaded during the battle changes it
    // without setting the flag here.
    if (envChanged || koVxEvn.getIntegerForKey("VxKorro_PlayerNum") != m_nRosterAtStart)
        koVxEvn.saveEnvData();
    // Set before the notice opens, so that closing it moves the step on from 31. The online
    // endings use the same step.
    m_nBattleState = 31;
    showNotice(text, true);
}

// Every ending passes through here, including defeat, a failed report and leaving early, so the
// roles are saved whatever the result. Unused slots are null.
void VxTeamBattle::saveAfterBattle() {
    for (Player* role : m_aPlayer) {
        if (role != nullptr) role->savePlayerData(true);
    }
    VxFunc::G_S_lnMaxExp = std::max(VxFunc::G_S_lnMaxExp, VxFunc::G_lnExpOneBattle);
    VxFunc::saveCaningValue();
}

// The order of the added fields is the order in which they are sent. The line is built anew for
// each attempt.
MessageLine VxTeamBattle::reportLine() const {
    MessageLine line =
        VxRequest::commonLine(VxFunc::getGString(GString::OpponentKey), m_pBattle->getBattleResult());
    line.add(VxFunc::getGString(GString::BattleReportKey))
        .add(m_pBattle->getRecruitList())
        .add(m_pBattle->getTurnCount())
        .add(m_nHeadCount)
        .add(static_cast<long>(VxFunc::G_lnExpOneBattle))
        .add(VxFunc::getGInt(GInt::TouchX))
        .add(VxFunc::getGInt(GInt::TouchY));
    return line;
}

void VxTeamBattle::getHttpBattleReport() {
    // Counted before sending, so the handler sees 1 after the first failure and retries, and 2
    // after the second and gives up.
    ++m_nReportTries;
    VxRequest::send(kReportPathText, reportLine(), kReportTag, this,
                    &VxTeamBattle::onHttpRequestCompletedBattleReport);
}

VxTeamBattle::ReportAnswer VxTeamBattle::readReportAnswer(const HttpAnswer& answer) {
    ReportAnswer report;
    // A refused answer leaves ok false and all amounts at zero.
    if (!answer.accepted(2)) return report;
    report.ok = true;
    report.exp = VxFunc::toInt(answer.field(2));
    report.fame = VxFunc::toInt(answer.field(3));
    report.points1 = VxFunc::toInt(answer.field(4));
    report.points2 = VxFunc::toInt(answer.field(5));
    report.points5 = VxFunc::toInt(answer.field(6));
    report.extra = VxFunc::toInt(answer.field(7));
    report.extraMessage = answer.field(8);
    return report;
}

void VxTeamBattle::onHttpRequestCompletedBattleReport(engine::HttpClient* /*client*/,
                                                      engine::HttpResponse* response) {
    // Once an answer has been settled, a late or repeated one is ignored. Otherwise the points
    // would be added a second time.
    if (!m_bReportPending) return;
    const ReportAnswer answer = readReportAnswer(VxRequest::decodeAnswer(response));
    if (answer.ok) {
        m_bReportPending = false;
        endBattleOnline(answer);
        return;
    }
    // The pending flag and the waiting dialog both stay as they are during the retry, so the
    // player sees one continuous wait.
    if (m_nReportTries < kReportAttempts) {
        getHttpBattleReport();
        return;
    }
    m_bReportPending = false;
    if (m_pWaiting) m_pWaiting->closeMsgLayer();
    m_pWaiting.reset();
    // No rewards; what the roles learned in the strikes is kept.
    saveAfterBattle();
    if (koVxEvn.getIntegerForKey("VxKorro_PlayerNum") != m_nRosterAtStart) koVxEvn.saveEnvData();
    m_nBattleState = 31;
    showNotice(VxFunc::getDataEnv(kReportFailedText), false);
}

void VxTeamBattle::endBattleOnline(const ReportAnswer& answer) {
    const std::string own = koVxEvn.getStringForKey("ARMY_NAME");
    const std::string& opponent = VxFunc::getGString(GString::OpponentName);
    // Points are added after a defeat as well as a victory, and without the VIP rate.
    addPoints("ARMY_P1", answer.points1);
    addPoints("ARMY_P2", answer.points2);
    addPoints("ARMY_P5", answer.points5);
    std::string text;
    if (m_pBattle->getBattleResult() == DuelBattle::kBattleVictory) {
        // The rate applies to exp and fame only: 200 exp at a rate of 2 becomes 400. The same
        // multiplied amounts are set on the battle and shown in the text.
        const int exp = clampToInt(int64_t{answer.exp} * m_nVipRate);
        const int fame = clampToInt(int64_t{answer.fame} * m_nVipRate);
        // Must come before endBattle, which would otherwise close the battle with the zero rewards
        // set when the team was read.
        m_pBattle->setStageRewards(exp, fame);
        m_pBattle->endBattle();
        text = answer.extra >= 1 ? VxFunc::formatEnv(634, own, opponent, exp, fame, answer.points1,
                                                     answer.points2, answer.points5, answer.extra)
                                 : VxFunc::formatEnv(502, own, opponent, exp, fame, answer.points1,
                                                     answer.points2, answer.points5);
    } else {
        text = VxFunc::formatEnv(503, own, opponent, answer.points1, answer.points2);
    }
    if (!answer.extraMessage.empty()) text += "^" + answer.extraMessage;
    saveAfterBattle();
    // Saved without a condition, since the points have been written in every case.
    koVxEvn.saveEnvData();
    resetHomeSync();
    if (m_pWaiting) m_pWaiting->closeMsgLayer();
    m_pWaiting.reset();
    m_nBattleState = 31;
    showNotice(text, true);
}

// --- leaving -------------------------------------------------------------------

void VxTeamBattle::askLeave() {
    // The question opens only while the player may give a command: step 10, commands visible, no
    // side panel and no question already open.
    if (!m_bCommandShown || m_bSidePanel || m_bAskLeave || m_nBattleState != 10) return;
    PopMsgLayer* dialog =
        VxDialogs::confirm(VxFunc::getDataEnv(kLeaveQuestionText), kLeaveText, kFightText, this,
                           &VxTeamBattle::onLeaveAnswer, VxDialogs::kQuestion, PopMsgLayer::kUseCallback);
    if (dialog == nullptr) return;
    // Marked only once the dialog exists. If it were set before a failed creation, every later
    // attempt to leave would be turned away.
    m_bAskLeave = true;
    showCommands(false);
    VxDialogs::show(this, dialog);
}

void VxTeamBattle::onLeaveAnswer(engine::Node* node) {
    // The dialog also reports its closing (kClosedTag) after a button.
    if (!m_bAskLeave || node == nullptr) return;
    // Cleared before anything else, so the closing report that follows a button finds it false and
    // does nothing.
    m_bAskLeave = false;
    // Any tag but yes, including a closing without a button, goes back to the battle.
    if (node->getTag() != VxDialogs::kYesTag) {
        showCommands(true);
        return;
    }
    // Leaving early gives no stage rewards, and online it sends no report.
    saveAfterBattle();
    // A general persuaded before leaving stays in the army.
    if (koVxEvn.getIntegerForKey("VxKorro_PlayerNum") != m_nRosterAtStart) koVxEvn.saveEnvData();
    battleOver();
}

void VxTeamBattle::battleOver() {
    // The cleanup runs once. Going to the next scene is a separate method, so it can be tried
    // again without unloading or restarting the music a second time.
    if (m_bLeaving) return;
    m_bLeaving = true;
    // Stops the stepping first, so no battle step runs after the pictures are gone.
    unscheduleUpdate();
    unloadPictures();
    VxFunc::playMusic(0);
    nSceneNumNow = SceneNum::kBattleOver;
    leaveBattle();
}

void VxTeamBattle::leaveBattle() {
    // Offline back to the stage list, online to the open lobby. Where that is
    // not available the ended battle stays, and Back tries again.
    Navigation::replaceScene(m_bOnlineBattle ? SceneId::Lobby : SceneId::SelectBattle, this);
}
