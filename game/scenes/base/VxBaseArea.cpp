// The home base: its summary, its menu, the army sync and the three actions
// it runs itself (level-up, sign-in, the need-army question).
#include "game/scenes/base/VxBaseArea.h"

#include <array>

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/base/VxArmyLevelUp.h"
#include "game/scenes/base/VxArmySync.h"
#include "game/scenes/base/VxSign.h"
#include "game/scenes/base/VxSignIn.h"
#include "game/scenes/select/SelectRules.h"
#include "game/scenes/select/SelectScene.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/ScrollText.h"
#include "game/ui/VxDialogs.h"

namespace {

// Shows the home base and runs its menu. On entry the labels are filled, and an army whose last
// sync is old enough sends a new one; otherwise the stored summary is shown. A picked button first
// switches the menu off, then changes the scene, opens a dialog or sends a request, and the menu
// comes back when the player stays. access_ holds the VIP level and decides what may be opened.
// syncState_ cuts the menu down to Information and Back after a refused or failed sync.
constexpr int kNoArmyInfoText = 422;
constexpr int kNoArmyName = 424;
constexpr int kNoArmyPoint = 425;
constexpr int kNameText = 426;
constexpr int kLevelText = 427;
constexpr int kVipLevelText = 632;
constexpr int kTradeText = 1600;  // the commerce and the farm figures, named as their lists are
constexpr int kFarmText = 1601;
constexpr int kRolesText = 429;
constexpr int kGoldText = 430;
constexpr int kGrainText = 431;
constexpr int kMeritText = 433;
constexpr int kGoldTenThousandsText = 451;
constexpr int kGrainTenThousandsText = 452;
constexpr int kMeritTenThousandsText = 453;
constexpr int kNeedArmyText = 435;
constexpr int kToCreateText = 436;
constexpr int kOkText = 50;
constexpr int kCloseText = 51;
constexpr int kRaiseText = 467;
constexpr int kRaisedText = 469;
constexpr int kSyncingText = 470;
constexpr int kWaitText = 477;
constexpr int kUnreadableText = 508;
constexpr int kSyncFailedText = 512;
constexpr int kNoAnswerText = 224;

// Exclusive: level 100 still gets the normal text and colour, 101 the VIP ones.
constexpr int kVipAbove = 100;
constexpr int kMeritShortAbove = 100000;
constexpr int kGoldShortAbove = 1000000;
constexpr int kTenThousand = 10000;
constexpr int kInfoZOrder = 4;
constexpr float kCountWidth = 62;

const engine::Color3B kDetailColour{0, 102, 204};
const engine::Color3B kVipColour{255, 102, 0};
const engine::Color3B kInfoColour{51, 51, 102};

// A dialog's look: blue text on the small picture, typed at that speed.
DialogLook look(int speed, bool big = false) {
    return DialogLook{VxDialogs::kBlue, big, 18, speed};
}

std::string lineBreaks(const std::string& text) {
    return VxFunc::replaceChar(text, '^', '\n');
}

// Large numbers in ten thousands.

int listCount(int useKind) {
    // Counts by parsing the number list in the save on each call, so the figure follows changes
    // made on the selection screen once they are in the save.
    return static_cast<int>(SelectRules::readNumbers(koVxEvn.getStringForKey(SelectRules::listKeyOf(useKind))).size());
}

constexpr ButtonPictures kSmallButton{"btn7630.png", "btn7630p.png", "btn7630d.png"};
constexpr ButtonPictures kRowButton{"btn_4030.png", "btn_4030p.png", "btn_4030d.png"};
constexpr ButtonPictures kBigButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};

struct Place {
    int tag;
    engine::Vec2 offset;  // from the design area's top-left corner
};

// The summary in three columns, the work list counts under their buttons.
constexpr std::array<Place, 8> kTopDetails{{
    {801, {12, -8}},
    {802, {170, -8}},
    {806, {330, -8}},
    {807, {12, -28}},
    {808, {170, -28}},
    {803, {330, -28}},
    {804, {12, -48}},
    {805, {170, -48}},
}};

// Centre of button i of the row: the four work lists leave room for their
// counts below them.
float rowX(int i) {
    // Buttons 0 to 3 sit at 40, 106, 172 and 238, then the step shrinks to 46, giving 284, 330 and
    // 376. The count labels use the same function, which keeps them centred under their buttons.
    constexpr float kListStep = 66;
    constexpr float kStep = 46;
    return i < 4 ? 40 + kListStep * static_cast<float>(i) : 40 + kListStep * 3 + kStep * static_cast<float>(i - 3);
}

}  // namespace

// The stamps are cut to 32 bits and subtracted unsigned, so the age stays right across a 32-bit
// wrap of the clock. A last of 0 makes the age the whole clock value, which the failure paths use
// to force a new sync. A last ahead of now wraps to a huge age: 100 minus 110 gives 4294967286. An
// age equal to kSyncSeconds is not yet due.
bool VxBaseArea::syncDue(int64_t now, int64_t last) {
    return static_cast<uint32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(last)) > kSyncSeconds;
}

// Builds the text of one label from its tag, so resetDetail can refresh them all in one loop.
// Without an army the name, the level and points 3 to 5 get placeholder texts, while gold, grain
// and the counts show their figures either way.
std::string VxBaseArea::detailText(int tag) {
    const bool army = VxFunc::getVipLevel() >= 1;
    switch (tag) {
        case 801:
            return army ? VxFunc::formatEnv(kNameText, koVxEvn.getStringForKey("ARMY_NAME"))
                        : VxFunc::getDataEnv(kNoArmyName);
        case 802:
            if (!army) return VxFunc::getDataEnv(kNoArmyName);
            // The VIP level picks the wording only; the figure is the army level in both cases.
            return VxFunc::formatEnv(VxFunc::getVipLevel() > kVipAbove ? kVipLevelText : kLevelText,
                                     koVxEvn.getIntegerForKey("ARMY_LV"));
        case 803:
            return army ? VxBaseArea::amountText(VxBaseArea::Amount::Merit, VxFunc::getArmyPt(5))
                        : VxFunc::getDataEnv(kNoArmyPoint);
        case 804:
        case 805:
            return army ? VxFunc::formatEnv(tag == 804 ? kTradeText : kFarmText, VxFunc::getArmyPt(tag == 804 ? 3 : 4))
                        : VxFunc::getDataEnv(kNoArmyPoint);
        case 806:
            return VxFunc::formatEnv(kRolesText, koVxEvn.getIntegerForKey("VxKorro_PlayerNum"));
        case 807:
            return VxBaseArea::amountText(VxBaseArea::Amount::Gold, VxFunc::getArmyPt(1));
        case 808:
            return VxBaseArea::amountText(VxBaseArea::Amount::Grain, VxFunc::getArmyPt(2));
        case 809:
        case 810:
        case 811:
        case 812:
            // Defence, battle, commerce, agriculture: use kinds 1…4.
            return VxFunc::formatEnv(kRolesText, listCount(tag == 809 ? 1 : tag == 810 ? 2 : tag == 811 ? 3 : 4));
        default:
            return {};
    }
}

// --- building -------------------------------------------------------------------

int VxBaseArea::sceneNumber() const {
    return SceneNum::kBaseArea;
}

// Has to run before createMenu and setInfo: the first picks the founding or the raising button by
// access_, the second decides by it whether to sync.
void VxBaseArea::resetFields() {
    access_ = VxFunc::getVipLevel();
    syncState_ = kSyncOk;
    dialogOpen_ = false;
    dialogHandler_ = nullptr;
}

bool VxBaseArea::init() {
    if (!VxSceneLayer::init()) return false;
    // Comes last because it writes into the info area and may switch the menu off, so both have to
    // exist by then.
    setInfo();
    return true;
}

void VxBaseArea::initBG() {
    addBackground("mg013.png", true);
}

engine::MenuItem* VxBaseArea::makeButton(int tag, const ButtonPictures& pictures, int text, int size) {
    return addCaptionedButton(menu_, tag, pictures, text, size, engine::menuCallback(this, &VxBaseArea::menuCallback));
}

void VxBaseArea::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    const engine::Vec2 top = VxFunc::leftTopDesion();
    const engine::Vec2 bottom = VxFunc::leftBottomDesion();

    // Founding the army, or raising it, and the sign-in at the top right.
    engine::MenuItem* army = access_ < 1 ? makeButton(kCreateArmyTag, kSmallButton, 412, 16)
                                         : makeButton(kLevelUpTag, kSmallButton, 413, 16);
    // Only one of the two buttons exists, chosen when the menu is built; a later change of access_
    // does not swap them.
    if (army) army->setPosition(top + engine::Vec2(350, -62));
    if (engine::MenuItem* sign = makeButton(kSignInTag, kSmallButton, 461, 16))
        sign->setPosition(top + engine::Vec2(430, -62));

    // The work lists, league, ore and information in one row.
    const std::array<std::pair<int, int>, 7> row{{{kDefenceListTag, 877},
                                                  {kBattleListTag, 878},
                                                  {kTradeListTag, 879},
                                                  {kFarmListTag, 880},
                                                  {kLeagueTag, 881},
                                                  {kLeagueOreTag, 999},
                                                  {kInfoSceneTag, 715}}};
    // The first four entries have to stay the work lists in this order: rowX spaces them wider,
    // and createTtfMsg puts the counts 809 to 812 below them by position.
    for (size_t i = 0; i < row.size(); ++i) {
        if (engine::MenuItem* item = makeButton(row[i].first, kRowButton, row[i].second, 14))
            item->setPosition(bottom + engine::Vec2(rowX(static_cast<int>(i)), 100));
    }
    if (engine::MenuItem* centre = makeButton(kBattleCenterTag, kBigButton, 718, 18))
        centre->setPosition(bottom + engine::Vec2(418, 58));

    const std::array<std::pair<int, int>, 4> bottomRow{
        {{kBackTag, 714}, {kLobbyTag, 860}, {kEquShopTag, 1021}, {kToolShopTag, 716}}};
    for (size_t i = 0; i < bottomRow.size(); ++i) {
        if (engine::MenuItem* item = makeButton(bottomRow[i].first, kSmallButton, bottomRow[i].second, 16))
            item->setPosition(bottom + engine::Vec2(50 + 84 * static_cast<float>(i), 22));
    }
    setMenuEnabled(true);
}

void VxBaseArea::createTtfMsg() {
    const engine::Vec2 top = VxFunc::leftTopDesion();
    const engine::Vec2 bottom = VxFunc::leftBottomDesion();
    for (const Place& place : kTopDetails) {
        engine::Label* label = makeLabel("", 15, 3);
        // A label that could not be made is left out; resetDetail finds labels by tag and passes
        // over missing ones.
        if (!label) continue;
        label->setTag(place.tag);
        label->setAnchorPoint({0, 1});
        label->setPosition(top + place.offset);
        addChild(label, kMenuZOrder);
    }
    for (int tag = 809; tag <= 812; ++tag) {
        engine::Label* label = makeLabel("", 12, 1);
        if (!label) continue;
        label->setTag(tag);
        label->setPosition(bottom + engine::Vec2(rowX(tag - 809), 74));
        addChild(label, kMenuZOrder);
    }
    resetDetail();
    info_ = ScrollText::create({kInfoWidth, kInfoHeight}, kInfoFontSize, kInfoColour, kInfoTag);
    if (info_) {
        // The height is subtracted so that the area's upper edge lies 84 below the top, clear of
        // the summary lines.
        info_->setPosition(top + engine::Vec2(12, -84 - kInfoHeight));
        addChild(info_, kInfoZOrder);
    }
}

// Runs when the labels are made and again from backToMenu, so what a sync, level-up or sign-in
// changed shows as soon as the player has the menu back.
void VxBaseArea::resetDetail() {
    const bool vip = VxFunc::getVipLevel() > kVipAbove;
    for (int tag = kFirstDetailTag; tag <= kLastDetailTag; ++tag) {
        auto* label = getChildByTag<engine::Label>(tag);
        if (!label) continue;
        label->setString(detailText(tag));
        // Has to follow setString, as the width depends on the text. The limit of 62 is below the
        // 66 between two list buttons, so neighbouring counts stay apart.
        if (tag >= 809) fitToWidth(label, kCountWidth);
        label->setColor((tag == 801 || tag == 802) && vip ? kVipColour : kDetailColour);
    }
    // No level-up from the top level.
    if (engine::Node* raise = menu_ ? menu_->getChildByTag(kLevelUpTag) : nullptr)
        raise->setVisible(koVxEvn.getIntegerForKey("ARMY_LV") < VxArmyLevelUp::kTopLevel);
}

std::string VxBaseArea::getInfoText() const {
    engine::Label* label = ScrollText::labelOf(info_);
    return label ? label->getString() : std::string();
}

void VxBaseArea::setInfoText(const std::string& text) {
    // Two line breaks keep the last line clear of the area's edge.
    ScrollText::show(info_, text + "\n\n", kInfoFontSize);
}

// The menu is given back through here so that the limit after a bad sync holds whichever action
// ended. With syncState_ other than kSyncOk, all items are switched on first and the loop then
// leaves only Information and Back enabled.
void VxBaseArea::setMenuEnabled(bool on) {
    VxFunc::setMenuChildrenEnable(menu_, on);
    if (!on || syncState_ == kSyncOk || !menu_) return;
    for (engine::Node* child : menu_->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item) item->setEnabled(item->getTag() == kInfoSceneTag || item->getTag() == kBackTag);
    }
}

// --- dialogs --------------------------------------------------------------------

void VxBaseArea::openDialog(PopMsgLayer* dialog, std::function<void(int)> handler) {
    // A dialog that could not be built is reported as closed. The callers have switched the menu
    // off by now, and without this report their handlers would never switch it on again.
    if (!dialog) {
        if (handler) handler(PopMsgLayer::kClosedTag);
        return;
    }
    dialogOpen_ = true;
    dialogHandler_ = std::move(handler);
    if (info_) info_->setVisible(false);
    // A button, or Back alone: the first report counts, the closing one after it does not.
    dialog->setUseKind(PopMsgLayer::kUseCallback);
    dialog->setCallbackFunc([this](engine::Node* node) {
        if (!dialogOpen_) return;
        dialogOpen_ = false;
        if (info_) info_->setVisible(true);
        // A handler that opens another dialog stores a new handler in this member. Moving the old
        // one out and clearing the member before the call keeps the new one from being wiped.
        const std::function<void(int)> next = std::move(dialogHandler_);
        dialogHandler_ = nullptr;
        if (next) next(node ? node->getTag() : PopMsgLayer::kClosedTag);
    });
    // Shown only after the flag, the handler and the callback are in place, so no report can find
    // them unset.
    VxDialogs::show(this, dialog);
}

// Turns each "^" of the text into a line break itself, so callers pass texts as they came; the
// confirm dialogs convert their own.
void VxBaseArea::showMessage(const std::string& text, const DialogLook& dialogLook,
                             std::function<void(int)> handler) {
    const std::array<DialogAnswer, 1> ok{{{kOkText, VxDialogs::kOkTag}}};
    openDialog(VxDialogs::message(lineBreaks(text), ok, nullptr, dialogLook, PopMsgLayer::kUseCallback),
               std::move(handler));
}

// The common end of the requests. Reading the summary from the global text replaces a waiting or
// error text, and after an accepted sync it is the one apply has just stored.
void VxBaseArea::backToMenu() {
    setInfoText(VxFunc::getGString(GString::ArmySummary));
    resetDetail();
    setMenuEnabled(true);
}

// --- the menu -------------------------------------------------------------------

void VxBaseArea::menuCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // Off before anything else, so a second tap cannot start another action. Each branch below has
    // to end with a new scene or with the menu on again.
    setMenuEnabled(false);
    // Back, founding, raising and Information work without an army; the other buttons, sign-in
    // included, lead to the need-army question.
    const bool needsLevel = tag != kBackTag && tag != kCreateArmyTag && tag != kLevelUpTag && tag != kInfoSceneTag;
    if (needsLevel && access_ < 1) {
        needArmy();
        return;
    }
    switch (tag) {
        case kBattleCenterTag:
            goTo(SceneId::BattleCenter);
            break;
        case kLobbyTag:
            goTo(SceneId::Lobby);
            break;
        case kEquShopTag:
            goTo(SceneId::EquShop);
            break;
        case kToolShopTag:
            goTo(SceneId::Shop);
            break;
        case kBackTag:
            goTo(SceneId::SelectBattle);
            break;
        case kCreateArmyTag:
            goTo(SceneId::CreateArmy);
            break;
        case kLevelUpTag:
            toArmyLevelUp();
            break;
        case kDefenceListTag:
            goToWorkList(1);
            break;
        case kBattleListTag:
            goToWorkList(2);
            break;
        case kTradeListTag:
            goToWorkList(3);
            break;
        case kFarmListTag:
            goToWorkList(4);
            break;
        case kLeagueTag:
            goTo(SceneId::League);
            break;
        case kLeagueOreTag:
            goTo(SceneId::MyOre);
            break;
        case kInfoSceneTag:
            goTo(SceneId::Info);
            break;
        case kSignInTag:
            signIn();
            break;
        default:
            // An unknown tag starts nothing that could give the menu back later.
            setMenuEnabled(true);
            break;
    }
}

void VxBaseArea::goTo(SceneId id) {
    // The callback is for a switch that did not happen; after a successful one this scene is being
    // replaced and its menu stays off.
    Navigation::replaceScene(id, this, [this] { setMenuEnabled(true); });
}

void VxBaseArea::goToWorkList(int useKind) {
    // Has to be written before goTo, which builds the next scene at once.
    SelectScene::sm_nUseKind = useKind;
    goTo(SceneId::SelectScene);
}

void VxBaseArea::keyBackClicked() {
    // Only from the menu: a request out, a dialog or a notice keeps Back for itself.
    if (!menu_ || !menu_->isEnabled() || dialogOpen_ || VxDialogs::isNoticeOpen(this)) return;
    // Takes the same way as the menu's Back button: off first, and on again through goTo if the
    // player stays.
    setMenuEnabled(false);
    goTo(SceneId::SelectBattle);
}

// After yes the menu stays off, since goTo gives it back itself if the switch fails. The other
// button, or closing the dialog, switches it on here.
void VxBaseArea::needArmy() {
    openDialog(VxDialogs::confirm(lineBreaks(VxFunc::getDataEnv(kNeedArmyText)), kToCreateText, kCloseText,
                                  nullptr, look(0), PopMsgLayer::kUseCallback),
               [this](int tag) {
                   if (tag == VxDialogs::kYesTag) {
                       goTo(SceneId::CreateArmy);
                       return;
                   }
                   setMenuEnabled(true);
               });
}

// --- the army sync --------------------------------------------------------------

void VxBaseArea::setInfo() {
    if (access_ < 1) {
        setInfoText(lineBreaks(VxFunc::getDataEnv(kNoArmyInfoText)));
        return;
    }
    // Set on entry with an army, before the age test and whatever the request brings.
    VxFunc::setGInt(GInt::ArmySynced, 1);
    int& last = VxFunc::state().baseAreaTimeLast;
    const int64_t now = VxFunc::getSecondVX();
    // Within the interval the stored summary is enough, so going in and out of the base sends no
    // further requests.
    if (!syncDue(now, last)) {
        setInfoText(VxFunc::getGString(GString::ArmySummary));
        return;
    }
    setMenuEnabled(false);
    // Stamped on sending, so a visit made before the answer arrives does not send again; a refused
    // or failed sync puts it back to 0.
    last = static_cast<int>(now);
    setInfoText(VxFunc::getDataEnv(kSyncingText));
    getHttpArmySync();
}

void VxBaseArea::getHttpArmySync() {
    // The accepted branch of the answer leaves syncState_ alone, so an earlier failure has to be
    // cleared here.
    syncState_ = kSyncOk;
    VxRequest::send(VxArmySync::kPathText, VxArmySync::requestLine(), VxArmySync::kTag, this,
                    &VxBaseArea::onHttpRequestCompletedSync);
}

void VxBaseArea::onHttpRequestCompletedSync(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxArmySync::Answer answer = VxArmySync::read(VxRequest::decodeAnswer(response));
    int& last = VxFunc::state().baseAreaTimeLast;
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            VxArmySync::apply(answer);
            // Read again after apply, as the reply may have changed the VIP level the menu checks
            // go by.
            access_ = VxFunc::getVipLevel();
            setInfoText(answer.info);
            showMessage(answer.message, look(3), [this](int) { popButtonCallbackSync(); });
            return;
        case AnswerOutcome::Refused:
            // A refusal limits the menu just as a failure does, and the 0 below lets the next
            // visit ask again.
            syncState_ = kSyncRefused;
            last = 0;
            setInfoText(answer.message);
            showMessage(answer.message, look(3), [this](int) { popButtonCallbackSync(); });
            return;
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            break;
    }
    // Nothing usable came: the next visit tries again at once.
    syncState_ = kSyncFailed;
    last = 0;
    // Accepted and Refused have returned above, so this one test tells the two remaining outcomes
    // apart.
    const int text = answer.outcome == AnswerOutcome::Malformed ? kUnreadableText : kSyncFailedText;
    setInfoText(lineBreaks(VxFunc::getDataEnv(text)));
    showMessage(VxFunc::getDataEnv(text), look(1), [this](int) { popButtonCallbackSync(); });
}

// syncState_ was set before the dialog opened, so the menu comes back whole or limited to match
// the outcome.
void VxBaseArea::popButtonCallbackSync() {
    backToMenu();
}

// --- level-up -------------------------------------------------------------------

void VxBaseArea::toArmyLevelUp() {
    const VxArmyLevelUp::Offer offer = VxArmyLevelUp::offerForSave();
    if (!offer.canRaise()) {
        showMessage(offer.message, look(0), [this](int) { setMenuEnabled(true); });
        return;
    }
    openDialog(VxDialogs::confirm(lineBreaks(offer.message), kRaiseText, kCloseText, nullptr, look(0),
                                  PopMsgLayer::kUseCallback),
               [this](int tag) {
                   if (tag == VxDialogs::kYesTag) {
                       // The menu stays off while the request is out; the message that ends the
                       // answer handler gives it back.
                       getHttpArmyLevelUp();
                       return;
                   }
                   setMenuEnabled(true);
               });
}

void VxBaseArea::getHttpArmyLevelUp() {
    // This text stays until backToMenu puts the summary back, so each outcome of the request has
    // to end there.
    setInfoText(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxArmyLevelUp::kPathText, VxArmyLevelUp::requestLine(), VxArmyLevelUp::kTag, this,
                    &VxBaseArea::onHttpRequestCompletedLevelUp);
}

void VxBaseArea::onHttpRequestCompletedLevelUp(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxArmyLevelUp::Answer answer = VxArmyLevelUp::read(VxRequest::decodeAnswer(response));
    std::string message;
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            VxArmyLevelUp::apply(answer);
            access_ = VxFunc::getVipLevel();
            message = VxFunc::formatEnv(kRaisedText, answer.level);
            break;
        case AnswerOutcome::Refused:
            message = answer.message;
            break;
        case AnswerOutcome::Malformed:
            message = VxFunc::getDataEnv(kUnreadableText);
            break;
        case AnswerOutcome::NoAnswer:
            message = VxFunc::getDataEnv(kNoAnswerText);
            break;
    }
    // All four outcomes meet in one message. backToMenu then shows the new points and hides the
    // raise button once the level reaches 9.
    showMessage(message, look(0), [this](int) { backToMenu(); });
}

// --- sign-in --------------------------------------------------------------------

void VxBaseArea::signIn() {
    setInfoText(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxSignIn::kPathText, VxSignIn::requestLine(), VxSignIn::kTag, this,
                    &VxBaseArea::onHttpRequestCompletedSignIn);
}

void VxBaseArea::onHttpRequestCompletedSignIn(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxSignIn::Answer answer = VxSignIn::read(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            // Only this case leaves the switch, so the code below works with an accepted answer
            // that is already stored.
            VxSignIn::apply(answer);
            break;
        case AnswerOutcome::Refused:
            showMessage(answer.message, look(0), [this](int) { backToMenu(); });
            return;
        case AnswerOutcome::Malformed:
            showMessage(VxFunc::getDataEnv(kUnreadableText), look(0), [this](int) { backToMenu(); });
            return;
        case AnswerOutcome::NoAnswer:
            showMessage(VxFunc::getDataEnv(kNoAnswerText), look(0), [this](int) { backToMenu(); });
            return;
    }
    if (!answer.opensCalendar()) {
        showMessage(VxSignIn::signedMessage(answer), look(0, true), [this](int) { backToMenu(); });
        return;
    }
    VxSign* popup = VxSign::create();
    // The sign-in is stored by now, so without a calendar the player simply gets the menu back.
    if (!popup) {
        backToMenu();
        return;
    }
    // The calendar does not go through openDialog, so the flag that holds off the Back key and the
    // hiding of the info area are set here by hand and undone in its callback.
    dialogOpen_ = true;
    if (info_) info_->setVisible(false);
    popup->setCallbackFunc([this](engine::Node*) {
        dialogOpen_ = false;
        if (info_) info_->setVisible(true);
        backToMenu();
    });
    addChild(popup, kSignZOrder);
}

// Values below the limit are shown in full, the others in whole ten thousands, cut and not
// rounded. Merit 99999 stays and 100000 becomes 10; gold 999999 stays and 1259999 becomes 125.
std::string VxBaseArea::amountText(Amount kind, int value) {
    const int shortAbove = kind == Amount::Merit ? kMeritShortAbove : kGoldShortAbove;
    const int text = kind == Amount::Gold ? kGoldText : kind == Amount::Grain ? kGrainText : kMeritText;
    const int tenThousands = kind == Amount::Gold    ? kGoldTenThousandsText
                             : kind == Amount::Grain ? kGrainTenThousandsText
                                                     : kMeritTenThousandsText;
    return value < shortAbove ? VxFunc::formatEnv(text, value) : VxFunc::formatEnv(tenThousands, value / kTenThousand);
}
