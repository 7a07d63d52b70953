// The end of a team war: leaving on the player's word, the report to the
// server in the war's form, the rewards and messages of its answer, saving
// and leaving the scene.
#include <algorithm>

#include "engine/Log.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/roles/Player.h"
#include "game/scenes/Navigation.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kTextLeaveQuestion = 4;
constexpr int kTextLeave = 1221;
constexpr int kTextFight = 1224;
constexpr int kTextWaiting = 504;
constexpr int kTextReportFailed = 506;
constexpr int kTextWin = 502;
constexpr int kTextWinExtra = 634;
constexpr int kTextLose = 503;
constexpr int kTextProvince = 720;
constexpr int kTextProvinceWin = 844;
constexpr int kTextProvinceWinExtra = 843;
constexpr int kTextProvinceLose = 845;
constexpr int kTextLevelUp = 708;
constexpr int kTextOre = 999;
constexpr int kTextOreWon = 1102;
// getHttpBattleReport counts a send before its answer is judged, so the first refusal sees 1 <= 1
// and sends again, the second sees 2 <= 1 and gives up: two sends at most.
constexpr int kProvinceRetries = 1;

// The home base syncs the army again at its next appearance.
void resetHomeSync() {
    VxFunc::state().baseAreaTimeLast = 0;
}

}  // namespace

// Once m_bLeaving is set the question is skipped and Back goes straight to leaveScene, which
// repeats only the scene change.
void VxTeamWar::keyBackClicked() {
    if (m_bLeaving) {
        leaveScene();
        return;
    }
    askLeave();
}

void VxTeamWar::askLeave() {
    // The question is limited to the order phase, so it can't interrupt strikes or the wait for
    // the server; m_bAskingLeave keeps a second Back from stacking another dialog on the first.
    if (!m_bCommandsShown || m_bSidePanel || m_bAskingLeave || m_nBattleState != kStateOrders) return;
    m_bAskingLeave = true;
    // Closed by a button or by Back, it always calls back, so the question can come again.
    PopMsgLayer* dialog =
        VxDialogs::confirm(VxFunc::getDataEnv(kTextLeaveQuestion), kTextLeave, kTextFight, this,
                           &VxTeamWar::onLeaveAnswer, VxDialogs::kQuestion, PopMsgLayer::kUseCallback);
    VxDialogs::show(this, dialog);
}

void VxTeamWar::onLeaveAnswer(engine::Node* node) {
    // Cleared before the answer is looked at: a "no" or a null node returns on the next line, and
    // askLeave would stay blocked if the flag were still set.
    m_bAskingLeave = false;
    if (!node || node->getTag() != VxDialogs::kYesTag) return;
    // No report is sent on this way out, so this save is what keeps the progress made so far. It
    // comes before leaveScene because the role sheets go with the scene.
    saveAll();
    m_nBattleState = kStateLeaving;
    leaveScene();
}

// Runs on all three ways out: leaving by choice, a refused report and an accepted one. Empty
// places in m_aPlayers are skipped, and checkSingleExp comes before savePlayerData so that what it
// changes in a role is there to be saved.
void VxTeamWar::saveAll() {
    for (const auto& role : m_aPlayers) {
        if (!role) continue;
        role->checkSingleExp();
        role->savePlayerData(true);
    }
    // The record only rises here: with a record of 500, a battle of 300 leaves 500 and one of 800
    // makes it 800.
    VxFunc::G_S_lnMaxExp = std::max(VxFunc::G_S_lnMaxExp, VxFunc::G_lnExpOneBattle);
    VxFunc::saveCaningValue();
}

// Ends the battle without server rewards. The waiting message is closed before the failure notice
// goes up, and the pointer is reset so nothing closes it twice.
void VxTeamWar::failBattle() {
    m_nBattleState = kStateFinal;
    if (m_pWaiting) {
        m_pWaiting->closeMsgLayer();
        m_pWaiting.reset();
    }
    showFinal(VxFunc::getDataEnv(kTextReportFailed), false);
}

// Both branches pass an empty callback, so closing the notice does not itself leave the scene;
// m_nBattleState stays at kStateFinal.
void VxTeamWar::showFinal(const std::string& text, bool big) {
    m_strFinalMsg = text;
    m_nBattleState = kStateFinal;
    if (!big) {
        VxDialogs::show(this, VxDialogs::notice(text, [](engine::Node*) {}));
        return;
    }
    // The level-up lines need the big frame.
    VxDialogs::show(this, VxDialogs::notice(
                              text, [](engine::Node*) {}, DialogLook{VxDialogs::kBlue, true, 16, 0}));
}

void VxTeamWar::endBattle() {
    m_bStriking = false;
    hidePointFrames();
    hideBanner();
    // The waiting message stays up through a retry, because the answer handler returns before
    // closing it; a final refusal or an accepted answer takes it down.
    m_pWaiting = VxDialogs::waiting(VxFunc::getDataEnv(kTextWaiting));
    VxDialogs::show(this, m_pWaiting.get());
    // Must be zero before the first send, since getHttpBattleReport increments it and the retry
    // limit is compared with the total.
    m_nReportAttempts = 0;
    getHttpBattleReport();
}

MessageLine VxTeamWar::battleReportLine() const {
    WarReport::Outcome outcome;
    // Anything but a victory is reported as kDefeat, including a field still at kRunning.
    outcome.result = m_field.result() == WarField::kVictory ? WarField::kVictory : WarField::kDefeat;
    outcome.turns = m_field.turn();
    outcome.headCount = m_field.headCount();
    outcome.headsTaken = m_field.headsTaken();
    outcome.headsLost = m_field.headsLost();
    outcome.expOneBattle = static_cast<long>(VxFunc::G_lnExpOneBattle);
    outcome.province = m_nProvince;
    for (int slot = 0; slot < m_field.count(WarField::kPlayerSide); ++slot) {
        if (!m_field.isAlive(WarField::kPlayerSide, slot)) continue;
        // The separator goes in front of every id but the first, so living roles with ids 3, 7 and
        // 12 give "3_7_12"; with nobody alive the string stays empty.
        if (!outcome.survivors.empty()) outcome.survivors += '_';
        outcome.survivors += std::to_string(m_field.role(WarField::kPlayerSide, slot)->m_nOldID);
    }
    return isProvinceWar() ? WarReport::provinceLine(outcome) : WarReport::normalLine(outcome);
}

// Builds the outcome anew from the field for each send. Rewards are applied only after an accepted
// answer, so a retry describes the same battle as the first attempt.
void VxTeamWar::getHttpBattleReport() {
    ++m_nReportAttempts;
    VxRequest::send(isProvinceWar() ? WarReport::kProvincePath : WarReport::kNormalPath, battleReportLine(),
                    WarReport::kTag, this, &VxTeamWar::onHttpRequestCompletedBattleReport);
}

void VxTeamWar::onHttpRequestCompletedBattleReport(engine::HttpClient* /*client*/,
                                                   engine::HttpResponse* response) {
    const HttpAnswer answer = VxRequest::decodeAnswer(response);
    const WarReport::Answer rewards = WarReport::readAnswer(answer, isProvinceWar(), m_nVipRate);
    if (!rewards.accepted) {
        // Only the province war tries once more.
        if (isProvinceWar() && m_nReportAttempts <= kProvinceRetries) {
            getHttpBattleReport();
            return;
        }
        // The roles keep what they gained from their strikes even though the server's rewards are
        // not granted.
        saveAll();
        failBattle();
        return;
    }
    m_answer = rewards;
    // Rewards go into the roles before saveAll, otherwise the save would miss them. This call also
    // settles m_bLevelled on a victory, which showFinal needs below to pick the frame.
    const std::string text = applyReportAnswer(rewards);
    saveAll();
    resetHomeSync();
    if (m_pWaiting) {
        m_pWaiting->closeMsgLayer();
        m_pWaiting.reset();
    }
    showFinal(text, m_bLevelled);
}

std::string VxTeamWar::grantOre(const WarReport::Answer& answer) {
    // Ore kinds count from 1 in the answer and from 0 in G_plusOreNum: kind 3 is credited as 2 and
    // named by text 999 + 3 = 1002. The empty string for no ore lets callers append the result
    // without a test.
    if (answer.oreKind < 1 || answer.oreAmount <= 0) return {};
    VxFunc::G_plusOreNum(answer.oreKind - 1, answer.oreAmount);
    return "^" +
           VxFunc::formatEnv(kTextOreWon, VxFunc::getDataEnv(kTextOre + answer.oreKind), answer.oreAmount);
}

// Pays out the rewards while it builds the message, so it must run once per accepted answer; a
// second call would grant everything again.
std::string VxTeamWar::applyReportAnswer(const WarReport::Answer& answer) {
    const std::string own = koVxEvn.getStringForKey("ARMY_NAME");
    const std::string provinceName =
        isProvinceWar() ? VxFunc::formatEnv(kTextProvince, VxFunc::getDataEnv(kTextProvince + m_nProvince))
                        : "";
    // A defeat returns before the shares are worked out, so no role receives experience or fame
    // from the answer.
    if (m_field.result() != WarField::kVictory) {
        if (!isProvinceWar())
            return VxFunc::formatEnv(kTextLose, own, m_strOpponent, answer.points1, answer.points2);
        // The server may grant ore for a lost province war too; the player is told of it.
        return VxFunc::formatEnv(kTextProvinceLose, own, provinceName, m_strOpponent, answer.province1,
                                 answer.province2) +
               grantOre(answer);
    }

    // The shares: roles that struck and still stand.
    const std::vector<int> sharers = m_field.sharingSlots();
    const int n = static_cast<int>(sharers.size());
    // Whole-number division drops the remainder: 1000 experience among 3 sharers gives 333 each
    // and 1 is lost, while the message still shows 1000. A negative amount counts as 0, and the
    // test on n avoids dividing by zero when nobody qualifies.
    const int expShare = n > 0 ? std::max(answer.exp, 0) / n : 0;
    const int fameShare = n > 0 ? std::max(answer.fame, 0) / n : 0;
    std::string levelLines;
    m_bLevelled = false;
    for (int slot : sharers) {
        RoleStats* role = m_field.role(WarField::kPlayerSide, slot);
        // A role at full level gets no experience but still takes its fame share below. chkLevelUp
        // comes after getExp so that the new experience counts, and the line then prints the level
        // the role has reached.
        if (!role->isFullLevel()) role->getExp(expShare, true);
        if (role->chkLevelUp() > 0) {
            levelLines += "^" + VxFunc::formatEnv(kTextLevelUp, role->m_strName, role->m_nLevel);
            m_bLevelled = true;
        }
        role->m_nMingSheng += fameShare;
    }

    std::string text;
    if (!isProvinceWar()) {
        text = answer.extra >= 1
                   ? VxFunc::formatEnv(kTextWinExtra, own, m_strOpponent, answer.exp, answer.fame,
                                       answer.points1, answer.points2, answer.points5, answer.extra)
                   : VxFunc::formatEnv(kTextWin, own, m_strOpponent, answer.exp, answer.fame, answer.points1,
                                       answer.points2, answer.points5);
        return text + levelLines;
    }
    // The argument order belongs to the text: the opponent stands before the province name here,
    // but after it in the text for a lost province war.
    text = answer.extra >= 1
               ? VxFunc::formatEnv(kTextProvinceWinExtra, own, m_strOpponent, provinceName, answer.exp,
                                   answer.fame, answer.province1, answer.province2, answer.extra)
               : VxFunc::formatEnv(kTextProvinceWin, own, m_strOpponent, provinceName, answer.exp,
                                   answer.fame, answer.province1, answer.province2);
    text += levelLines + grantOre(answer);
    // Unlike experience and fame, this is not divided and does not ask for a strike: with 50
    // granted and four roles standing, addEquExp gets 50 for each of the four.
    if (answer.equExp > 0) {
        for (int slot = 0; slot < m_field.count(WarField::kPlayerSide); ++slot) {
            if (m_field.isAlive(WarField::kPlayerSide, slot))
                m_field.role(WarField::kPlayerSide, slot)->addEquExp(answer.equExp);
        }
    }
    return text;
}

void VxTeamWar::leaveScene() {
    // These steps run once, on the first call. Later calls from Back find the flag set and only
    // try the scene change again.
    if (!m_bLeaving) {
        m_bLeaving = true;
        unscheduleUpdate();
        VxFunc::playMusic(0);
        nSceneNumNow = SceneNum::kBattleOver;
    }
    // The province war back to the province lobby, any other to the home base.
    // Where that is not available the ended war stays, and Back tries again;
    // the role sheets go with this scene (its destructor), after the next one is built.
    Navigation::replaceScene(isProvinceWar() ? SceneId::LobbyZhou : SceneId::BaseArea, this);
}
