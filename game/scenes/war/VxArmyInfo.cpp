// The army information scene: the army answer shown, the attack's heads and
// price, its confirmation, and the attack answer handed to the team war.
#include "game/scenes/war/VxArmyInfo.h"

#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/GlobalState.h"
#include "game/core/Random.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/select/SelectRules.h"

namespace {

// Shows another army's figures for one province and leads the player from there into a team war.
// Entering the scene sends the army request once; onArmy fills the labels and puts the opponent's
// team, name and prices into global slots. The attack button then runs chkNetBattle, toNetBattle,
// onConfirm, sendAttack and onAttack in that order, the last of which pays the price and opens the
// war. These steps share m_nHeads and the two cost slots, so neither may change between the
// question and the payment. The menus stay off while a request or a question is open.
constexpr int kAttackText = 835;
constexpr int kLobbyText = 837;
constexpr int kProvinceText = 836;
constexpr int kHomeText = 789;
constexpr int kHelpText = 710;
constexpr int kTitleText = 820;
// Picked by index in createTtfMsg, and not in screen order: entry 5 stands in the first row,
// beside the rank. Reordering the list would put captions next to the wrong values.
constexpr int kCaptions[] = {821, 822, 823, 824, 825, 865, 827, 828};
constexpr int kLineCaption = 829;
constexpr int kChronicleCaption = 831;
constexpr int kSummary1Caption = 770;
constexpr int kSummary2Caption = 772;
constexpr int kMeritCaption = 773;
constexpr int kHonourCaption = 882;
constexpr int kCountCaptions[] = {794, 795};
constexpr int kCountText = 799;
constexpr int kRankText = 764;
// The index is the league rank, 0 to 3; onArmy checks the range and shows kNoLeagueText for
// anything else.
constexpr int kLeagueRanks[] = {854, 866, 867, 855};
constexpr int kNoLeagueText = 832;
constexpr int kTruceText = 907;
constexpr int kEmptyAttackText = 801;
constexpr int kConfirmText = 839;
constexpr int kShortText = 840;
constexpr int kOkText = 50;
constexpr int kLevelText = 427, kVipLevelText = 632;
constexpr int kGoldText = 430, kGoldBig = 451;
constexpr int kGrainText = 431, kGrainBig = 452;
constexpr int kPlainText = 428;
constexpr int kMeritText = 433, kMeritBig = 453;
constexpr int kPointsText = 846, kPointsBig = 847;
constexpr int kBigText = 848;
constexpr int kTroopsText = 796, kTroopsBig = 797;
constexpr int kStoreText = 849, kStoreBig = 850;
constexpr int kWallsText = 851, kWallsBig = 852;
constexpr int kLabelSize = 13;
constexpr int kHelpSize = 18;
constexpr int kHelpSpeed = 1;

const engine::Color3B kOrange{255, 102, 0};
const engine::Color3B kCaption{0, 153, 204};

}  // namespace

int VxArmyInfo::sceneNumber() const {
    return SceneNum::kArmyInfo;
}

void VxArmyInfo::resetFields() {
    VxFunc::getVipLevel();
    // The province is taken from its slot once. Requests, list keys and names below use this copy,
    // and the ways out that need the slot write the copy back.
    m_nProvince = VxFunc::getGInt(GInt::Province);
    m_nHeads = 0;
    m_bAsked = false;
    m_bLoaded = false;
    // The pointers are cleared until createTtfMsg fills them. The code that uses them later tests
    // for null, so a label that could not be made is simply left out.
    m_labels.fill(nullptr);
}

void VxArmyInfo::initBG() {
    addBackground("mg005.png", false);
    if (engine::Sprite* band = addBackground("mg016.png", false)) {
        band->setAnchorPoint({0.5f, 1});
        band->setPosition(VxFunc::topCenterDesion() + engine::Vec2(0, -134));
    }
}

void VxArmyInfo::createMenu() {
    const std::string province = ProvinceRules::provinceName(m_nProvince);
    const struct {
        int tag;
        std::string text;
    } menu[] = {{kAttackTag, VxFunc::getDataEnv(kAttackText)},
                {kLobbyTag, VxFunc::getDataEnv(kLobbyText)},
                {kProvinceTag, VxFunc::formatEnv(kProvinceText, province)},
                {kHomeTag, VxFunc::getDataEnv(kHomeText)},
                {kHelpTag, VxFunc::getDataEnv(kHelpText)}};
    const engine::Vec2 zero = VxFunc::getZeroDesion();
    // Five buttons 60 apart stand at x 40, 100, 160, 220 and 280.
    float x = 40;
    for (const auto& b : menu) {
        addButton(b.tag, kSmallButton, b.text, zero + engine::Vec2(x, 22));
        x += 60;
    }
}

void VxArmyInfo::createTtfMsg() {
    setStatus("");
    if (status_) {
        status_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(10, -112));
        status_->setDimensions({225, 0});
    }
    if (engine::Label* title = addCornerLabel(VxFunc::getDataEnv(kTitleText), 18, {10, -10}))
        title->setColor(kOrange);
    // Captions keep their text for the life of the scene, so no pointer to them is stored. Only
    // the value labels go into m_labels, where onArmy finds them by kind.
    auto caption = [this](int text, const engine::Vec2& at) {
        if (engine::Label* l = addCornerLabel(VxFunc::getDataEnv(text), kLabelSize, at)) l->setColor(kCaption);
    };
    // Three rows of army values at the top, captioned; the rank and the clan at the right.
    caption(kCaptions[0], {10, -32});
    // The value labels start empty and get their text when the army's answer is in.
    m_labels[kName] = addCornerLabel("", kLabelSize, {58, -32});
    caption(kCaptions[1], {130, -32});
    m_labels[kLevel] = addCornerLabel("", kLabelSize, {172, -32});
    caption(kCaptions[5], {244, -32});
    m_labels[kRank] = addCornerLabel("", kLabelSize, {286, -32});
    caption(kCaptions[2], {10, -50});
    m_labels[kMeritFigure] = addCornerLabel("", kLabelSize, {58, -50});
    caption(kCaptions[6], {130, -50});
    m_labels[kGold] = addCornerLabel("", kLabelSize, {172, -50});
    caption(kCaptions[3], {10, -68});
    m_labels[kTrade] = addCornerLabel("", kLabelSize, {58, -68});
    caption(kCaptions[7], {130, -68});
    m_labels[kGrain] = addCornerLabel("", kLabelSize, {172, -68});
    caption(kCaptions[4], {10, -86});
    m_labels[kHarvest] = addCornerLabel("", kLabelSize, {58, -86});
    caption(kLineCaption, {244, -50});
    m_labels[kLine] = addCornerLabel("", kLabelSize, {286, -50});
    m_labels[kLeague] = addCornerLabel("", kLabelSize, {286, -68});
    caption(kChronicleCaption, {244, -118});
    m_labels[kChronicle] = addCornerLabel("", 11, {244, -150});
    // The chronicle has a box of its own because its text arrives with several line breaks; the
    // width is the 225 that widthOf gives for it.
    if (m_labels[kChronicle]) m_labels[kChronicle]->setDimensions({225, 118});
    // The standing in the province, as the province scene shows its own.
    caption(kSummary1Caption, {10, -140});
    m_labels[kSummary1] = addCornerLabel("", kLabelSize, {10, -156});
    caption(kSummary2Caption, {10, -174});
    m_labels[kSummary2] = addCornerLabel("", kLabelSize, {10, -190});
    caption(kMeritCaption, {10, -208});
    m_labels[kMerit] = addCornerLabel("", kLabelSize, {60, -208});
    caption(kHonourCaption, {130, -208});
    m_labels[kValue29] = addCornerLabel("", kLabelSize, {180, -208});
    m_labels[kPoints] = addCornerLabel("", kLabelSize, {10, -224});
    caption(kCountCaptions[0], {10, -242});
    m_labels[kListCount] = addCornerLabel("", kLabelSize, {60, -242});
    caption(kCountCaptions[1], {130, -242});
    m_labels[kTeamCount] = addCornerLabel("", kLabelSize, {190, -242});
}

void VxArmyInfo::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    // The flag allows one request per resetFields, even when the scene is entered again.
    if (m_bAsked) return;
    m_bAsked = true;
    askArmy();
}

void VxArmyInfo::askArmy() {
    WarScreen::setMenusEnabled(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    // The opponent's numbers and texts are emptied before the request, so an answer that fails
    // cannot leave the previous army's values in the slots.
    for (int i : {10, 11, 12, 13, 14, 15, 17, 18}) VxFunc::setGInt(static_cast<GInt>(i), 0);
    VxFunc::setGString(GString::OpponentTeam, "");
    VxFunc::setGString(GString::OpponentName, "");
    VxRequest::send(ProvinceRules::kArmyPath,
                    ProvinceRules::armyLine(VxFunc::getGString(GString::OpponentKey), m_nProvince),
                    ProvinceRules::kArmyTag, this, [this](engine::HttpClient*, engine::HttpResponse* response) {
                        // The answer is decoded and read into plain values first; onArmy never
                        // sees the raw response.
                        onArmy(ProvinceRules::readArmy(VxRequest::decodeAnswer(response)));
                    });
}

void VxArmyInfo::onArmy(const ProvinceRules::ArmyAnswer& a) {
    using R = ProvinceRules;
    // When the answer is not accepted, m_bLoaded stays false, and with it the attack button stays
    // off whenever the menus come back on.
    if (!accepted(a.outcome, a.message)) return;
    // Fields 2 to 6 go to the number slots 11 to 15, which is the field number plus 9.
    for (int f = 2; f <= 6; ++f) VxFunc::setGInt(static_cast<GInt>(9 + f), a.number(f));
    VxFunc::setGInt(GInt::OpponentLevel, a.number(7));
    VxFunc::setGString(GString::OpponentTeam, a.team);
    // These are prices for one head. toNetBattle, sendAttack and onAttack each multiply them by
    // m_nHeads.
    VxFunc::setGInt(GInt::OpponentCost1, a.price1);
    VxFunc::setGInt(GInt::OpponentCost2, a.price2);
    VxFunc::setGString(GString::OpponentName, a.name);
    auto set = [this](LabelKind kind, const std::string& text) {
        // A missing label is skipped. The text is set before the fitting, because the width to fit
        // depends on it.
        if (!m_labels[kind]) return;
        m_labels[kind]->setString(text);
        fitToWidth(m_labels[kind], widthOf(kind));
    };
    set(kName, a.name);
    set(kLevel, VxFunc::formatEnv(a.number(8) >= 1 ? kVipLevelText : kLevelText, a.number(7)));
    set(kGold, R::shown(a.number(2), kGoldText, kGoldBig, 999999));
    set(kGrain, R::shown(a.number(3), kGrainText, kGrainBig, 999999));
    set(kTrade, VxFunc::formatEnv(kPlainText, a.number(4)));
    set(kHarvest, VxFunc::formatEnv(kPlainText, a.number(5)));
    set(kMeritFigure, R::shown(a.number(6), kMeritText, kMeritBig, 99999));
    set(kPoints, R::shown(a.number(9), kPointsText, kPointsBig, 99999) + "  " +
                     R::shown(a.number(10), kPointsText, kPointsBig, 99999));
    set(kMerit, R::shownPlain(a.number(11), kBigText, 999999999, -99999998));
    set(kSummary1, R::shown(a.number(13), kTroopsText, kTroopsBig, 99999) + "  " +
                       R::shown(a.number(15), kStoreText, kStoreBig, 99999) + "  " +
                       R::shown(a.number(17), kWallsText, kWallsBig, 99999));
    set(kSummary2, R::shown(a.number(14), kTroopsText, kTroopsBig, 99999) + "  " +
                       R::shown(a.number(16), kStoreText, kStoreBig, 99999));
    set(kLine, a.line);
    set(kChronicle, a.chronicle);
    set(kListCount, VxFunc::formatEnv(kCountText, a.listCount));
    set(kTeamCount, VxFunc::formatEnv(kCountText, a.teamCount));
    set(kRank, VxFunc::formatEnv(kRankText, a.name, R::provinceName(m_nProvince), a.rank + 1));
    set(kLeague, a.leagueRank >= 0 && a.leagueRank <= 3 ? VxFunc::getDataEnv(kLeagueRanks[a.leagueRank])
                                                        : VxFunc::getDataEnv(kNoLeagueText));
    set(kValue29, R::shownPlain(a.value29, kBigText, 9999999, -999998));
    // Without a truce the empty text takes the waiting message away.
    setStatus(a.truce ? VxFunc::getDataEnv(kTruceText) : std::string());
    // Has to come before the menus are switched on: setMenusEnabled turns the attack button off
    // again as long as this is false.
    m_bLoaded = true;
    setMenusEnabled(true);
}

void VxArmyInfo::setMenusEnabled(bool on) {
    // The base class switches the whole menu first and the attack button is corrected afterwards.
    // The other way round, the base call could turn the button back on.
    WarScreen::setMenusEnabled(on);
    // Without the army's answer there is nothing to attack.
    if (on && !m_bLoaded) setItemEnabled(kAttackTag, false);
}

// The widths keep a value clear of the next column. A value at x 58 with width 66 ends at 124,
// before the captions at 130; one at 172 ends at 238, before those at 244; a summary at 10 with
// width 226 ends at 236.
float VxArmyInfo::widthOf(LabelKind kind) {
    switch (kind) {
        case kName:
        case kMeritFigure:
        case kTrade:
        case kHarvest:
        case kGold:
        case kGrain:
        case kLevel:
        case kListCount:
        case kValue29:
            return 66;
        case kRank:
        case kLine:
        case kLeague:
            return 186;
        case kChronicle:
            return 225;
        default:
            return 226;
    }
}

std::string VxArmyInfo::labelText(int which) const {
    // A kind out of range and a label that was never made both give an empty text.
    if (which < 0 || which >= kLabelKinds || !m_labels[static_cast<size_t>(which)]) return {};
    return m_labels[static_cast<size_t>(which)]->getString();
}

void VxArmyInfo::onButton(int tag) {
    switch (tag) {
        case kAttackTag:
            chkNetBattle();
            return;
        case kLobbyTag:
            leaveTo(SceneId::LobbyZhou);
            return;
        case kProvinceTag:
            // The slot is written again before leaving, so the next scene opens on the province
            // shown here.
            VxFunc::setGInt(GInt::Province, m_nProvince);
            leaveTo(SceneId::Zhou);
            return;
        case kHomeTag:
            leaveTo(SceneId::BaseArea);
            return;
        case kHelpTag:
            askHelp(kHelpKind, kHelpSize, kHelpSpeed, nullptr, nullptr);
            return;
        default:
            return;
    }
}

void VxArmyInfo::chkNetBattle() {
    // Off for the whole attack. The menus come back when the player closes the notice or declines;
    // a confirmed attack leaves them off while its request runs.
    WarScreen::setMenusEnabled(false);
    const std::vector<int> list = ProvinceRules::storedList(ProvinceRules::attackKey(m_nProvince));
    // With no owned role in the stored list there is nobody to send. The flow ends at the notice,
    // whose answer turns the menus on again.
    if (list.empty()) {
        showText(VxFunc::getDataEnv(kEmptyAttackText), DialogLook{VxDialogs::kBlue, false, 20, 1},
                 [this](int) { setMenusEnabled(true); });
        return;
    }
    // Counted once here and kept, so that the question, the request and the payment all use the
    // same number.
    m_nHeads = ProvinceRules::headsOf(list);
    VxFunc::setGInt(GInt::HeadSum, m_nHeads);
    toNetBattle();
}

void VxArmyInfo::toNetBattle() {
    VxFunc::G_lnExpOneBattle = 0;
    // The heads are widened to 64 bits before the multiplication, so a large product is compared
    // in full. Seven heads at 300 each cost 2100.
    const int64_t price1 = int64_t{m_nHeads} * VxFunc::getGInt(GInt::OpponentCost1);
    const int64_t price2 = int64_t{m_nHeads} * VxFunc::getGInt(GInt::OpponentCost2);
    // Both prices have to be covered, each from its own balance; having exactly the price is
    // enough.
    const bool affordable =
        koVxEvn.getIntegerForKey("ARMY_P2") >= price2 && koVxEvn.getIntegerForKey("ARMY_P1") >= price1;
    // Both texts receive the same three numbers. The "^" marks are replaced after the formatting,
    // so marks in the environment text become line breaks.
    const std::string text = ProvinceRules::lineBreaks(VxFunc::formatEnv(
        affordable ? kConfirmText : kShortText, m_nHeads, static_cast<int>(price1), static_cast<int>(price2)));
    std::vector<DialogAnswer> answers;
    if (affordable) {
        // The leave button is offered only when the battle count is above kLeaveOfferBattles. The
        // random number is drawn in that case alone; otherwise a fixed 0 goes to confirmButtons.
        const bool withLeave = VxFunc::getGInt(GInt::OnlineBattles) > kLeaveOfferBattles;
        for (int caption : SelectRules::confirmButtons(withLeave, withLeave ? random_range(0, 5) : 0)) {
            // Captions are turned into tags because onConfirm decides by tag. Any caption other
            // than fight or wait counts as leave.
            const int t = caption == SelectRules::kTextFight ? kFightTag
                                                             : (caption == SelectRules::kTextWait ? kWaitTag : kLeaveTag);
            answers.push_back({caption, t});
        }
    } else {
        // The only answer carries the wait tag, so a player who cannot pay gets the menus back and
        // never reaches sendAttack.
        answers.push_back({kOkText, kWaitTag});
    }
    showDialog(VxDialogs::message(text, answers, PopMsgLayer::Callback{}, DialogLook{VxDialogs::kBlue, false, 20, 1}),
               [this](int t) { onConfirm(t); }, kConfirmZOrder);
}

void VxArmyInfo::onConfirm(int tag) {
    if (tag == kFightTag) {
        sendAttack();
    } else if (tag == kLeaveTag) {
        leaveTo(SceneId::BaseArea);
    } else {
        // The wait tag and any unknown tag end here, with nothing sent or paid.
        setMenusEnabled(true);
    }
}

void VxArmyInfo::sendAttack() {
    setStatus(VxFunc::getDataEnv(kWaitText));
    // The list is read from the store again, under the key that chkNetBattle used, while the heads
    // are not recounted: the server gets the number the player agreed to.
    const std::vector<int> list = ProvinceRules::storedList(ProvinceRules::attackKey(m_nProvince));
    VxRequest::send(ProvinceRules::kAttackPath,
                    ProvinceRules::attackLine(VxFunc::getGString(GString::OpponentKey), m_nProvince, list, m_nHeads,
                                              m_nHeads * VxFunc::getGInt(GInt::OpponentCost1),
                                              m_nHeads * VxFunc::getGInt(GInt::OpponentCost2)),
                    ProvinceRules::kAttackTag, this, [this](engine::HttpClient*, engine::HttpResponse* response) {
                        onAttack(ProvinceRules::readAttack(VxRequest::decodeAnswer(response)));
                    });
}

void VxArmyInfo::onAttack(const ProvinceRules::AttackAnswer& a) {
    // An answer that is not accepted leaves here, before any slot is filled or any price is taken.
    if (!accepted(a.outcome, a.message)) return;
    VxFunc::setGString(GString::OpponentTeam, a.team);
    // The six texts go to the string slots 1 to 6: place 0, which is field 3, to slot 1.
    for (size_t k = 0; k < a.texts.size(); ++k) VxFunc::setGString(static_cast<GString>(1 + k), a.texts[k]);
    VxFunc::setGString(GString::OpponentExtra, a.extra);
    VxFunc::setGString(GString::BattleReportKey, a.reportKey);
    // The five battle values, fields 12 to 16, go to the number slots 25 to 29.
    for (size_t k = 0; k < a.battle.size(); ++k) VxFunc::setGInt(static_cast<GInt>(25 + k), a.battle[k]);
    VxFunc::setGInt(GInt::EnemyTactics, a.tactic);
    // The level is kept under two keys. Both are written together, and only when the server
    // reports a different one.
    if (a.vipLevel != koVxEvn.getIntegerForKey("ARMY_VIPLV")) {
        koVxEvn.setIntegerForKey("ARMY_VIPLV", a.vipLevel);
        koVxEvn.setIntegerForKey("VxKorro_VPNO", a.vipLevel);
    }
    // Worked out again as in toNetBattle, from the kept heads and the cost slots that onArmy
    // filled.
    const int64_t price1 = int64_t{m_nHeads} * VxFunc::getGInt(GInt::OpponentCost1);
    const int64_t price2 = int64_t{m_nHeads} * VxFunc::getGInt(GInt::OpponentCost2);
    // The price is taken only now that the server has accepted the attack. A balance of 5000 less
    // seven heads at 300 leaves 2900.
    koVxEvn.setIntegerForKey("ARMY_P1", int64_t{koVxEvn.getIntegerForKey("ARMY_P1")} - price1);
    koVxEvn.setIntegerForKey("ARMY_P2", int64_t{koVxEvn.getIntegerForKey("ARMY_P2")} - price2);
    // The war reads the stored attack list: it gets the clean one.
    koVxEvn.setStringForKey(ProvinceRules::attackKey(m_nProvince),
                            SelectRules::joinList(ProvinceRules::storedList(ProvinceRules::attackKey(m_nProvince))));
    // Comes after the level, both balances and the cleaned list, so one save covers all of them.
    koVxEvn.saveEnvData();
    // The war takes its province and battle kind from the slots, so they are set before the scene
    // changes.
    VxFunc::setGInt(GInt::Province, m_nProvince);
    VxFunc::setGInt(GInt::BattleKind, BattleKind::kTeamWar);
    VxFunc::state().baseAreaTimeLast = 0;
    VxTeamWar::m_nOnline = 1;
    leaveTo(SceneId::TeamWar);
}

void VxArmyInfo::keyBackClicked() {
    // The back key acts like the lobby button and is ignored while that could not be pressed: with
    // a dialog or notice open, or with the menu missing or switched off, as during a request.
    if (isDialogOpen() || VxDialogs::isNoticeOpen(this) || !menu_ || !menu_->isEnabled()) return;
    // A lobby button that is switched off by itself blocks the key too; one that does not exist
    // does not.
    if (engine::MenuItem* lobby = getItem(kLobbyTag); lobby && !lobby->isEnabled()) return;
    leaveTo(SceneId::LobbyZhou);
}
