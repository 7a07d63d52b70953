// Team selection: the two rows, the property layer for a tapped role, confirm
// by use kind (duel, server save, local save), the requests and their answers.
#include "game/scenes/select/SelectScene.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/Random.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/roles/Player.h"
#include "game/roles/RoleStats.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/select/SelectRules.h"
#include "game/ui/PictureButton.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxProperty.h"

// Bound into the one global state, so a test reset clears it too.
int& SelectScene::sm_nUseKind = VxFunc::state().selectSceneUseKind;

namespace {

// Where the duel-start answer's fields 3…8 go.
constexpr std::array<GString, 6> kDuelTextSlots = {GString::EnemySpeech1,    GString::EnemySpeech2,
                                                   GString::EnemySpeech3,    GString::EnemySpeech4,
                                                   GString::EnemyMoreSpeech, GString::BattleInfoFormat};
// After this many online fights the confirmation offers to leave.
constexpr int kLeaveOfferFights = 49;

constexpr int kTextWaiting = 477;
constexpr int kTextNoAnswer = 487;
constexpr int kTextMalformed = 508;
constexpr int kTextNoServer = 224;
constexpr int kTextTalking = 350;
constexpr int kTextPage = 400;
constexpr int kTextLevel = 102;
constexpr int kTextEmptyTeam = 383;
constexpr int kTextAllBusy = 511;
constexpr int kTextReward = 517;
constexpr int kTextDoubleRole = 862;
constexpr int kTextFriendReady = 495;
constexpr int kTextNowFriend = 498;
constexpr int kTextNoLongerFriend = 499;
constexpr int kTextBefriend = 493;
constexpr int kTextFriend = 494;
constexpr int kTextHint = 1560;
constexpr int kTextOk = 50;

constexpr int kPathRoleInfo = 496;
constexpr int kPathSetFriend = 497;
constexpr int kPathSaveList = 460;
// Province lists are saved through their own path and answered in their own callback;
// getHttpSaveList chooses both by the same test.
constexpr int kPathSaveListZhou = 800;

const engine::Color3B kTitleColor{0, 153, 255};
const engine::Color3B kSubTitleColor{204, 102, 0};
const engine::Color3B kStatusColor{255, 0, 0};
const engine::Color3B kNameColor{51, 153, 204};
const engine::Color3B kLevelColor{255, 0, 0};
const engine::Color3B kBefriendColor{51, 204, 255};
const engine::Color3B kFriendColor{153, 255, 153};
const engine::Color3B kPageColor{102, 51, 0};

// Layout, in design units from the lower-left corner of the play area.
constexpr float kRow1Y = 200;
constexpr float kRow2Y = 96;
constexpr float kSlotX0 = 56;  // five slots, 2 apart, 11 from either side of the frame
constexpr float kSlotStep = 92;
constexpr float kTopBarY = 295;
constexpr float kBandY = 264;
constexpr float kBottomBarY = 24;
// A button's three pictures take z-orders 0 to 2; what it shows goes above.
constexpr int kOverPictures = 3;

// Role numbers start at 1, the records at index 0. Returns null for a number out of range,
// including the 0 that the rows pass for an empty slot, so callers have to check. Testing for
// numbers below 1 first keeps a negative one from wrapping in the cast.
VxRoleData* roleRecord(int number) {
    if (number < 1 || static_cast<size_t>(number) > G_aRoleData.size()) return nullptr;
    return G_aRoleData[static_cast<size_t>(number - 1)].get();
}

}  // namespace

// --- the screen ---------------------------------------------------------------------------

SelectScene::SelectScene() = default;
SelectScene::~SelectScene() = default;

int SelectScene::sceneNumber() const {
    return SceneNum::kSelectTeam;
}

// The use kind has to be read first, because the storage key is derived from it. Both pages go
// back to 1 and all locks are released.
void SelectScene::resetFields() {
    m_nUseKind = readUseKind();
    m_strKey = SelectRules::listKeyOf(m_nUseKind);
    m_aList.clear();
    m_nPage1 = 1;
    m_nPage2 = 1;
    m_nSelRoleNo = 0;
    m_nSelBmp = 0;
    m_bPropertyOpen = false;
    m_bDialogOpen = false;
    m_bConfirmLocked = false;
    m_bMenuOn = true;
    m_bHintShown = false;
    m_nFriend = 0;
    const int owned = koVxEvn.getIntegerForKey("VxKorro_PlayerNum");
    // This count bounds the numbers that readList and freeRolesOf let through. Clamping it to the
    // records there are keeps the rows from naming a role without one: 40 stored with 30 records
    // gives 30.
    m_nRoleCount = std::clamp(owned, 0, static_cast<int>(G_aRoleData.size()));
    // The heads live in the face sheet, which the stage list loads once a run.
    if (VxFunc::getGInt(GInt::FacesLoaded) != 1 &&
        VxFunc::addToSharedTextureCacheVX56("allface.vxp", "allface.png"))
        VxFunc::setGInt(GInt::FacesLoaded, 1);
}

// The order matters: both rows are drawn from m_aList, so the list is loaded before them.
// chkRoleNum comes last because it locks the menu and then decides what happens next: a notice,
// the friend request or the free menu.
bool SelectScene::init() {
    if (!VxSceneLayer::init()) return false;
    loadList();
    drawRow1();
    drawRow2();
    chkRoleNum();
    return true;
}

void SelectScene::initBG() {
    addBackground("mg005.png", false);
}

// All buttons share one callback and are told apart by tag. Which ones exist depends on the use
// kind, so other code fetches them through getItem and has to expect null.
void SelectScene::createMenu() {
    const engine::Vec2 zero = VxFunc::getZeroDesion();
    const SelectRules::KindTexts texts = SelectRules::kindTexts(m_nUseKind);
    const engine::MenuCallback callback = engine::menuCallback(this, &SelectScene::menuCallback);
    m_pMenu = engine::Menu::create();
    m_pMenu->setPosition(0, 0);

    // A button that could not be made is left out, and the rest of the menu still works.
    auto add = [this, &zero](engine::MenuItem* item, int tag, float x, float y) {
        if (!item) return;
        item->setTag(tag);
        item->setPosition(zero + engine::Vec2(x, y));
        m_pMenu->addChild(item);
    };
    auto captioned = [this, &callback](int text) {
        engine::MenuItemImage* item = pictureButton("btn7630.png", "btn7630p.png", "btn7630d.png", callback);
        if (item) {
            if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(text), 16, 1)) {
                const engine::Size size = item->getContentSize();
                caption->setPosition(size.width / 2, size.height / 2);
                item->addChild(caption, kOverPictures);
            }
        }
        return item;
    };
    // The tags of a row run on from its base, and menuCallback turns them back into a slot number.
    // The positions go from 56 for the first slot to 56 + 4 * 92 = 424 for the fifth.
    for (int i = 0; i < kSlots; ++i) {
        const float x = kSlotX0 + kSlotStep * static_cast<float>(i);
        add(pictureButton("btn_select.png", "btn_selectp.png", "btn_selectd.png", callback), kRow1Tag + i, x,
            kRow1Y);
        add(pictureButton("btn_select.png", "btn_selectp.png", "btn_selectd.png", callback), kRow2Tag + i, x,
            kRow2Y);
    }
    // Clear of the frame along the right and top edges of the background.
    add(captioned(texts.back), kBackTag, 430, kTopBarY);
    add(captioned(texts.confirm), kConfirmTag, 346, kTopBarY);
    add(pictureButton("btnpre.png", "btnprep.png", "btnpred.png", callback), kPrev2Tag, 386, kBottomBarY);
    add(pictureButton("btnnext.png", "btnnextp.png", "btnnextd.png", callback), kNext2Tag, 442, kBottomBarY);
    // The friend button belongs to the online duel alone. It is refreshed at once so that its text
    // and colour match m_nFriend, which starts at 0.
    if (m_nUseKind == SelectRules::kOnlineKind) {
        if (engine::Label* label = makeLabel(VxFunc::getDataEnv(kTextBefriend), 18, 1))
            add(engine::MenuItemLabel::create(label, callback), kFriendTag, 270, kTopBarY);
        refreshFriendButton();
    }
    // The reserve may hold more than five roles, so here the upper row gets page buttons too.
    if (m_nUseKind == SelectRules::kReserveKind) {
        add(pictureButton("btnpre.png", "btnprep.png", "btnpred.png", callback), kPrev1Tag, 386, kBandY);
        add(pictureButton("btnnext.png", "btnnextp.png", "btnnextd.png", callback), kNext1Tag, 442, kBandY);
    }
    addChild(m_pMenu.get(), kMenuZOrder);
}

void SelectScene::createTtfMsg() {
    const engine::Vec2 zero = VxFunc::getZeroDesion();
    const SelectRules::KindTexts texts = SelectRules::kindTexts(m_nUseKind);
    m_pTitle = makeLabel(VxFunc::getDataEnv(texts.title), 20, 1);
    if (m_pTitle) {
        m_pTitle->setColor(kTitleColor);
        // Anchored at the left edge, so a longer title grows to the right and its start stays put.
        m_pTitle->setAnchorPoint({0, 0.5f});
        m_pTitle->setPosition(zero + engine::Vec2(16, kTopBarY));
        addChild(m_pTitle.get(), kMenuZOrder);
    }
    m_pSubTitle = makeLabel(VxFunc::getDataEnv(texts.subtitle), 14, 1);
    if (m_pSubTitle) {
        // Long subtitles wrap beside the page buttons.
        m_pSubTitle->setDimensions({280, 0});
        m_pSubTitle->setColor(kSubTitleColor);
        m_pSubTitle->setAnchorPoint({0, 0.5f});
        m_pSubTitle->setPosition(zero + engine::Vec2(12, kBottomBarY));
        addChild(m_pSubTitle.get(), kMenuZOrder);
    }
    // Created empty; messages and the hint share this one label, and m_bHintShown records which of
    // the two it holds.
    m_pStatus = makeLabel("", 18);
    if (m_pStatus) {
        m_pStatus->setColor(kStatusColor);
        // The reserve keeps the band's right side for its own page buttons.
        m_pStatus->setPosition(
            zero + engine::Vec2(m_nUseKind == SelectRules::kReserveKind ? 170.0f : 240.0f, kBandY));
        addChild(m_pStatus.get(), kMenuZOrder);
    }
    // The page labels are children of the layer, not of the menu, because drawPageButtons looks
    // them up on the layer by tag. The upper one is made for the reserve alone.
    for (int tag : {kPage2LabelTag, kPage1LabelTag}) {
        if (tag == kPage1LabelTag && m_nUseKind != SelectRules::kReserveKind) continue;
        if (engine::Label* label = makeLabel("", 14)) {
            label->setColor(kPageColor);
            label->setPosition(zero + engine::Vec2(330, tag == kPage2LabelTag ? kBottomBarY : kBandY));
            addChild(label, kMenuZOrder, tag);
        }
    }
}

// Null when there is no menu yet or this use kind has no such button.
engine::MenuItem* SelectScene::getItem(int tag) const {
    return m_pMenu ? m_pMenu->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

// Worked out anew on each call instead of being cached, so the lower row follows changes to the
// list. Kinds 0 and 5 ask as type 2, the kind that shares their stored list in listKeyOf.
std::vector<int> SelectScene::getFreeRoles() const {
    // The duels edit the battle list too: the list on screen is the clean one.
    const int type =
        m_nUseKind == SelectRules::kOfflineKind || m_nUseKind == SelectRules::kOnlineKind ? 2 : m_nUseKind;
    return SelectRules::freeRolesOf(VxFunc::getUsedRoleList(type, getListText(), m_strKey), m_nRoleCount);
}

// Cleans the stored text in memory only; the stored copy stays as it was until storeList writes
// over it. The reserve is exempt from the limit of five entries.
void SelectScene::loadList() {
    m_aList = SelectRules::readList(koVxEvn.getStringForKey(m_strKey), m_nRoleCount,
                                    m_nUseKind == SelectRules::kReserveKind);
}

// Sets the value in the environment but doesn't save it: callers follow up with saveEnvData once
// their other values are in.
void SelectScene::storeList() {
    if (m_strKey.empty()) return;
    koVxEvn.setStringForKey(m_strKey, getListText());
}

// The two duel kinds keep each change at once. For other kinds the edits live in m_aList until
// confirm, so leaving with Back drops them.
void SelectScene::storeListNow() {
    if (m_nUseKind != SelectRules::kOfflineKind && m_nUseKind != SelectRules::kOnlineKind) return;
    storeList();
    koVxEvn.saveEnvData();
}

// Draws one slot from scratch for a role number. A number without a record leaves the slot bare
// and disabled, which is how the rows show an empty place.
void SelectScene::drawSlot(engine::MenuItem* slot, int number) {
    if (!slot) return;
    // The old head, name and level go first, otherwise a redraw would stack new ones on top of
    // them.
    for (int tag : {kHeadTag, kNameTag, kLevelTag}) slot->removeChildByTag(tag);
    const VxRoleData* record = roleRecord(number);
    // The menu lock is part of the test, so that a redraw during a request can't make a slot
    // pressable again.
    slot->setEnabled(record != nullptr && m_bMenuOn);
    if (!record) return;
    const engine::Size size = slot->getContentSize();
    const int level = record->getValueByName("m_nLevel");
    // The file name is built from the picture number and the grade for the level: picture 7 with
    // grade 2 gives "hd0702_01.png".
    char head[32];
    std::snprintf(head, sizeof head, "hd%02d%02d_01.png", record->getValueByName("m_nBmp"),
                  VxProperty::headGrade(level));
    if (engine::Sprite* sprite = engine::Sprite::create(head)) {
        sprite->setPosition(size.width / 2, 58);
        slot->addChild(sprite, kOverPictures, kHeadTag);
    }
    if (engine::Label* name = makeLabel(record->getName(), 14, 1)) {
        name->setColor(kNameColor);
        // Inside the slot's frame; a long name shrinks instead of touching it.
        name->setDimensions({size.width - 8, 18});
        name->setHorizontalAlignment(engine::TextHAlignment::Center);
        name->setVerticalAlignment(engine::TextVAlignment::Center);
        name->setShrinkToFit(8);
        name->setPosition(size.width / 2, 28);
        slot->addChild(name, kOverPictures, kNameTag);
    }
    if (engine::Label* lv = makeLabel(VxFunc::formatEnv(kTextLevel, level), 12, 1)) {
        lv->setColor(kLevelColor);
        lv->setPosition(size.width / 2, 12);
        slot->addChild(lv, kOverPictures, kLevelTag);
    }
}

// Sets the buttons from the page alone, without looking at m_bMenuOn. It therefore has to run
// while the menu is on or just before it is locked, as in init.
void SelectScene::drawPageButtons(int prevTag, int nextTag, int labelTag, int page, size_t count) {
    if (engine::MenuItem* prev = getItem(prevTag)) prev->setEnabled(page != 1);
    // The zero-based index of the last page. With 10 entries it is 9 / 5 = 1, so "next" works on
    // page 1 and not on page 2. The cast comes before the subtraction so that an empty list gives
    // -1 instead of wrapping.
    const int lastFull = (static_cast<int>(count) - 1) / kSlots;
    if (engine::MenuItem* next = getItem(nextTag)) next->setEnabled(count > 0 && lastFull >= page);
    if (auto* label = getChildByTag<engine::Label>(labelTag))
        label->setString(count == 0 ? std::string()
                                    : VxFunc::formatEnv(kTextPage, page, SelectRules::lastPage(count)));
}

void SelectScene::drawRow1() {
    // Removing the only role of the last page would leave that page blank: with 6 entries cut to
    // 5, page 2 falls back to page 1. Outside the reserve the page stays at 1, as no button
    // changes it.
    if (m_nUseKind == SelectRules::kReserveKind) m_nPage1 = SelectRules::fitPage(m_nPage1, m_aList.size());
    const size_t first = static_cast<size_t>(kSlots) * static_cast<size_t>(m_nPage1 - 1);
    for (int i = 0; i < kSlots; ++i) {
        const size_t k = first + static_cast<size_t>(i);
        // Places past the end of the list are drawn as role 0, which empties the slot.
        drawSlot(getItem(kRow1Tag + i), k < m_aList.size() ? m_aList[k] : 0);
    }
    if (m_nUseKind == SelectRules::kReserveKind)
        drawPageButtons(kPrev1Tag, kNext1Tag, kPage1LabelTag, m_nPage1, m_aList.size());
}

// The page is fitted on every draw, because adding a role to the team shortens the free list and
// can empty its last page. The same fit stops "next" from running past the end.
void SelectScene::drawRow2() {
    const std::vector<int> free = getFreeRoles();
    m_nPage2 = SelectRules::fitPage(m_nPage2, free.size());
    const size_t first = static_cast<size_t>(kSlots) * static_cast<size_t>(m_nPage2 - 1);
    for (int i = 0; i < kSlots; ++i) {
        const size_t k = first + static_cast<size_t>(i);
        drawSlot(getItem(kRow2Tag + i), k < free.size() ? free[k] : 0);
    }
    drawPageButtons(kPrev2Tag, kNext2Tag, kPage2LabelTag, m_nPage2, free.size());
}

void SelectScene::refreshFriendButton() {
    // The cast also gives null when there is no friend button, so this can be called for any use
    // kind.
    auto* item = dynamic_cast<engine::MenuItemLabel*>(getItem(kFriendTag));
    if (!item) return;
    const bool friendly = m_nFriend == 1;
    item->setString(VxFunc::getDataEnv(friendly ? kTextFriend : kTextBefriend));
    item->setColor(friendly ? kFriendColor : kBefriendColor);
}

// The one way to put a message on the status line. It marks the text as a message, which keeps
// refreshHint from replacing it while it isn't empty.
void SelectScene::showStatus(const std::string& text, bool blink) {
    if (!m_pStatus) return;
    // A blink that is stopped halfway can leave the label hidden, so it is made visible again
    // after the actions are stopped.
    m_pStatus->stopAllActions();
    m_pStatus->setVisible(true);
    m_pStatus->setColor(kStatusColor);
    m_pStatus->setString(text);
    m_bHintShown = false;
    if (blink) m_pStatus->runAction(engine::RepeatForever::create(engine::Blink::create(3, 2)));
}

void SelectScene::clearStatus() {
    showStatus("", false);
}

void SelectScene::refreshHint() {
    // Only a free status line: a message the player has not read yet stays.
    if (!m_pStatus || (!m_bHintShown && !m_pStatus->getString().empty())) return;
    // The hint makes sense only when the team is empty and there is a free role to tap.
    const bool wanted = m_aList.empty() && !getFreeRoles().empty();
    m_pStatus->stopAllActions();
    m_pStatus->setVisible(true);
    m_pStatus->setColor(kSubTitleColor);
    m_pStatus->setString(wanted ? VxFunc::getDataEnv(kTextHint) : std::string());
    // Remembers whether the text is the hint, so that the next refresh may replace it or take it
    // away.
    m_bHintShown = wanted;
}

// Locks or frees the whole screen around requests, dialogs and scene changes. Whoever locks it has
// to make sure that each way out either frees it again or leaves the scene.
void SelectScene::setMenuEnable(bool on) {
    // Set before the redraw below, as drawSlot reads it to decide whether a filled slot may be
    // pressed.
    m_bMenuOn = on;
    if (!m_pMenu) return;
    VxFunc::setMenuChildrenEnable(m_pMenu.get(), on);
    if (!on) return;
    // Empty slots stay disabled, and so does a confirm the province locked.
    drawRow1();
    drawRow2();
    refreshHint();
    // Applied again on each unlock, since enabling all children above has just switched the
    // confirm button back on.
    if (m_bConfirmLocked) {
        if (engine::MenuItem* item = getItem(kConfirmTag)) item->setEnabled(false);
    }
}

// --- dialogs -----------------------------------------------------------------------------------

PopMsgLayer* SelectScene::showDialog(PopMsgLayer* dialog, std::function<void(int)> handler, int zOrder) {
    // With no dialog the handler still runs, with kClosedTag, so a chain such as "notice, then
    // leave" can't get stuck with the menu locked.
    if (!dialog) {
        // No dialog to wait for: go on as if it had been closed.
        if (handler) handler(PopMsgLayer::kClosedTag);
        return nullptr;
    }
    m_bDialogOpen = true;
    // One handler is held at a time. menuCallback and keyBackClicked refuse input while
    // m_bDialogOpen is set, so a press can't open a second dialog over the first.
    m_dialogHandler = std::move(handler);
    // Closed by a button or by Back: the first report counts, the closing one after it does not.
    dialog->setUseKind(PopMsgLayer::kUseCallback);
    dialog->setCallbackFunc([this](engine::Node* node) {
        if (!m_bDialogOpen) return;
        // The flag and the stored handler are cleared before the handler runs, because it may open
        // another dialog, which sets both again. Clearing them afterwards would wipe out the new
        // dialog's state.
        m_bDialogOpen = false;
        // Moved into a local first: the running function then doesn't sit in the member that a new
        // dialog would overwrite.
        const std::function<void(int)> next = std::move(m_dialogHandler);
        m_dialogHandler = nullptr;
        if (next) next(node ? node->getTag() : PopMsgLayer::kClosedTag);
    });
    addChild(dialog, zOrder);
    return dialog;
}

PopMsgLayer* SelectScene::showNotice(const std::string& text, std::function<void(int)> handler) {
    return showDialog(
        VxDialogs::notice(text, nullptr, DialogLook{VxDialogs::kRed}, PopMsgLayer::kUseCallback),
        std::move(handler), kDialogZOrder);
}

// --- the role count check ---------------------------------------------------------------------

void SelectScene::chkRoleNum() {
    // Locked until the check is through. Either the notice's handler or the direct call leads to
    // afterRoleNum, which frees the menu or hands that on to the friend request.
    setMenuEnable(false);
    // An empty team alone is normal; the notice is for having no free role to fill it with either.
    if (m_aList.empty() && getFreeRoles().empty()) {
        showNotice(VxFunc::getDataEnv(kTextAllBusy), [this](int) { afterRoleNum(); });
        return;
    }
    afterRoleNum();
}

void SelectScene::afterRoleNum() {
    // The online duel asks for the friend status first, and the menu stays locked until that
    // answer's callback frees it. Other kinds are ready at once.
    if (m_nUseKind == SelectRules::kOnlineKind)
        getHttpRoleInfo(1);
    else
        setMenuEnable(true);
}

// --- presses ----------------------------------------------------------------------------------

void SelectScene::menuCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // The buttons may still report a press while something lies on top, so this is tested apart
    // from the menu lock.
    if (m_bDialogOpen || m_bPropertyOpen) return;
    // Each accepted press wipes the last message, which also frees the line for the hint at the
    // next unlock.
    clearStatus();
    if (tag >= kRow1Tag && tag < kRow1Tag + kSlots) {
        // Slots are handed on counting from 1: the tag kRow1Tag + 2 becomes slot 3.
        tapListedRole(tag - kRow1Tag + 1);
    } else if (tag >= kRow2Tag && tag < kRow2Tag + kSlots) {
        tapFreeRole(tag - kRow2Tag + 1);
    } else if (tag == kPrev2Tag || tag == kNext2Tag) {
        // The lower bound is kept here and the upper one by the fit in drawRow2, so a page number
        // out of range is never drawn.
        m_nPage2 = std::max(1, m_nPage2 + (tag == kNext2Tag ? 1 : -1));
        drawRow2();
    } else if (tag == kPrev1Tag || tag == kNext1Tag) {
        m_nPage1 = std::max(1, m_nPage1 + (tag == kNext1Tag ? 1 : -1));
        drawRow1();
    } else if (tag == kConfirmTag) {
        confirm();
    } else if (tag == kFriendTag) {
        // Locked before sending; the callback frees the menu whatever the answer is, and the lock
        // prevents a second request in between.
        setMenuEnable(false);
        getHttpSetFriend();
    } else if (tag == kBackTag) {
        setMenuEnable(false);
        leave();
    }
}

void SelectScene::keyBackClicked() {
    // Not while a dialog, the property layer or a request is open: each ends on its own.
    if (m_bDialogOpen || m_bPropertyOpen || !m_bMenuOn) return;
    setMenuEnable(false);
    leave();
}

// The free list is built again and indexed by page and slot: slot 3 on page 2 is 5 * 1 + 2, index
// 7. An index past the end is ignored.
void SelectScene::tapFreeRole(int slot) {
    const std::vector<int> free = getFreeRoles();
    const size_t k =
        static_cast<size_t>(kSlots) * static_cast<size_t>(m_nPage2 - 1) + static_cast<size_t>(slot - 1);
    if (k >= free.size()) return;
    setMenuEnable(false);
    // Puts the current team size into the global state while the property layer is open.
    // popButtonCallback2 sets it back to 0, and so does openProperty when it fails.
    VxFunc::setGInt(GInt::ListCount, static_cast<int32_t>(m_aList.size()));
    openProperty(free[k], SelectRules::openingModeOf(m_nUseKind), true);
}

void SelectScene::tapListedRole(int slot) {
    const size_t k =
        static_cast<size_t>(kSlots) * static_cast<size_t>(m_nPage1 - 1) + static_cast<size_t>(slot - 1);
    if (k >= m_aList.size()) return;
    setMenuEnable(false);
    // Listed roles open in mode 3 for every use kind, while free roles take their mode from
    // openingModeOf.
    openProperty(m_aList[k], 3, false);
}

// Loads the role into a temporary Player and shows the property layer on it. The result comes back
// later through one of two callbacks, depending on the row that was tapped; both rely on
// m_nSelRoleNo being set here.
void SelectScene::openProperty(int number, int mode, bool freeRole) {
    Player* role = Player::create();
    VxProperty* property = VxProperty::create("mg002.png");
    // Any failure undoes what the tap handlers prepared, the list count and the menu lock, and
    // leaves no layer open.
    if (!role || !property || !role->setDataPlayerFromMem(number, false)) {
        VxFunc::setGInt(GInt::ListCount, 0);
        setMenuEnable(true);
        return;
    }
    // The player object is only a holder of data for the layer. It is attached to this scene,
    // invisible, and stays until closeProperty removes it.
    role->setVisible(false);
    addChild(role);
    m_pRole = role;
    m_nSelRoleNo = number;
    m_nSelBmp = role->m_nBmp;
    property->setAlignX(1);
    property->setAlignY(1);
    property->m_nOpenMode = mode;
    property->setRole(role);
    property->setCallbackFunc(this,
                              freeRole ? &SelectScene::popButtonCallback2 : &SelectScene::popButtonCallback3);
    m_pProperty = property;
    m_bPropertyOpen = true;
    addChild(property, kPropertyZOrder);
}

// Ends the open state for both callbacks: drops the reference to the layer and takes the hidden
// role out of the scene. m_nSelRoleNo stays, because the callbacks still need it.
void SelectScene::closeProperty() {
    m_bPropertyOpen = false;
    m_pProperty.reset();
    if (m_pRole) {
        m_pRole->removeFromParent();
        m_pRole.reset();
    }
}

// Result for a free role. Anything but kResultList, including a missing node, leaves the team as
// it was.
void SelectScene::popButtonCallback2(engine::Node* node) {
    // Read before closeProperty lets go of the layer, so the node isn't touched after that.
    const int result = node ? node->getTag() : kResultClosed;
    closeProperty();
    VxFunc::setGInt(GInt::ListCount, 0);
    if (result == kResultList) {
        SelectRules::addRole(m_aList, m_nSelRoleNo, m_nUseKind);
        storeListNow();
    }
    // Redraws both rows, which is what makes the role move from the lower row to the upper one.
    setMenuEnable(true);
}

// The counterpart for a role already in the team: the list button takes it out, and the redraw
// shows it in the lower row again if nothing else uses it.
void SelectScene::popButtonCallback3(engine::Node* node) {
    const int result = node ? node->getTag() : kResultClosed;
    closeProperty();
    if (result == kResultList) {
        SelectRules::removeRole(m_aList, m_nSelRoleNo);
        storeListNow();
    }
    setMenuEnable(true);
}

// --- confirm ----------------------------------------------------------------------------------------

void SelectScene::confirm() {
    // A conflict returns before the menu is locked, so the player can change the team straight
    // away. The reserve isn't one team and skips the check.
    if (m_nUseKind != SelectRules::kReserveKind && chkDoubleRole()) return;
    setMenuEnable(false);
    if (m_nUseKind == SelectRules::kOfflineKind || m_nUseKind == SelectRules::kOnlineKind) {
        toBattle();
    } else if (m_nUseKind == SelectRules::kReserveKind) {
        // The reserve is kept locally without asking a server, and an empty one is stored too.
        storeList();
        koVxEvn.saveEnvData();
        leave();
    } else {
        // The remaining kinds go to the server, and the list is stored only when the answer
        // accepts it. The text blinks until the answer replaces it.
        showStatus(VxFunc::getDataEnv(kTextTalking), true);
        getHttpSaveList();
    }
}

// Returns true when a pair was found and its message is on the screen; the caller then has to
// stop.
bool SelectScene::chkDoubleRole() {
    std::vector<int> ids;
    for (int n : m_aList) {
        const VxRoleData* record = roleRecord(n);
        // A role without a record adds 0, which is in none of the pairs, so it can't cause a
        // conflict.
        ids.push_back(record ? record->getValueByName("m_nOldID") : 0);
    }
    const SelectRules::Conflict conflict = SelectRules::findDoubleRole(ids);
    if (!conflict.found()) return false;
    const std::string first = VxFunc::getRoleNameFormCSV(conflict.first, nullptr, nullptr, nullptr);
    const std::string second = VxFunc::getRoleNameFormCSV(conflict.second, nullptr, nullptr, nullptr);
    showStatus(VxFunc::formatEnv(kTextDoubleRole, first, second), true);
    return true;
}

// The common start of both duels. The menu is already locked here, so the empty-team notice has to
// free it when it closes.
void SelectScene::toBattle() {
    if (m_aList.empty()) {
        showNotice(VxFunc::getDataEnv(kTextEmptyTeam), [this](int) { setMenuEnable(true); });
        return;
    }
    VxFunc::G_lnExpOneBattle = 0;
    // The duel reads the stored list: it gets the clean one.
    storeListNow();
    if (m_nUseKind == SelectRules::kOnlineKind) {
        toBattleNet();
        return;
    }
    VxFunc::setGInt(GInt::BattleKind, BattleKind::kDuel);
    // Cleared here because openDuel only ever sets it to 1; without this an earlier online duel
    // would leave the mark standing.
    VxTeamBattle::m_nOnline = 0;
    openDuel(false);
}

// Shows what the duel costs and asks first; without a cost it starts at once. The costs are kept
// in members because they are taken off later, when the server has accepted the start.
void SelectScene::toBattleNet() {
    m_nCost1 = VxFunc::getGInt(GInt::OpponentCost1);
    m_nCost2 = VxFunc::getGInt(GInt::OpponentCost2);
    if (m_nCost1 == 0 && m_nCost2 == 0) {
        getHttpRoleInfo(2);
        return;
    }
    const std::string& name = VxFunc::getGString(GString::OpponentName);
    // rfind with position 0 tests for a prefix: a key that starts with "of" gets the short texts,
    // one with "of" further on doesn't.
    const bool shortTexts = VxFunc::getGString(GString::OpponentKey).rfind("of", 0) == 0;
    const int figure1 = VxFunc::getGInt(GInt::OpponentFigure1);
    const int figure2 = VxFunc::getGInt(GInt::OpponentFigure2);
    const int figure5 = VxFunc::getGInt(GInt::OpponentFigure5);
    // Both balances have to cover their cost. With 100 and 20 in hand, costs of 80 and 30 are
    // refused because of the second.
    const bool affordable =
        koVxEvn.getIntegerForKey("ARMY_P1") >= m_nCost1 && koVxEvn.getIntegerForKey("ARMY_P2") >= m_nCost2;
    std::string text;
    if (affordable)
        text = shortTexts ? VxFunc::formatEnv(562, name, m_nCost1, m_nCost2)
                          : VxFunc::formatEnv(586, name, figure1, figure2, figure5, name, m_nCost1, m_nCost2);
    else
        text = shortTexts ? VxFunc::formatEnv(563, name, m_nCost1, m_nCost2)
                          : VxFunc::formatEnv(587, name, figure1, figure2, figure5, name, m_nCost1, m_nCost2);

    std::vector<DialogAnswer> answers;
    if (affordable) {
        // The third button appears from the fiftieth online fight on, and the random draw is made
        // only then, since two buttons have a fixed order.
        const bool withLeave = VxFunc::getGInt(GInt::OnlineBattles) > kLeaveOfferFights;
        for (int caption : SelectRules::confirmButtons(withLeave, withLeave ? random_range(0, 5) : 0)) {
            // The tag follows the caption and not the position, so a button keeps its meaning in
            // whatever order they are added.
            const int tag = caption == SelectRules::kTextFight
                                ? kFightTag
                                : (caption == SelectRules::kTextWait ? kWaitTag : kLeaveTag);
            answers.push_back({caption, tag});
        }
    } else {
        // When the player can't pay, the one button carries the wait tag, so onDuelConfirm just
        // gives the menu back.
        answers.push_back({kTextOk, kWaitTag});
    }
    PopMsgLayer* dialog = VxDialogs::message(text, answers, PopMsgLayer::Callback{},
                                             DialogLook{VxDialogs::kBlue, false, 20, 1});
    if (!dialog) {
        setMenuEnable(true);
        return;
    }
    showDialog(
        dialog, [this](int tag) { onDuelConfirm(tag); }, kConfirmDialogZOrder);
}

// Closing the dialog with Back, or any tag not known here, counts as waiting: nothing is sent or
// paid.
void SelectScene::onDuelConfirm(int tag) {
    if (tag == kFightTag) {
        getHttpRoleInfo(2);
    } else if (tag == kLeaveTag) {
        leave();
    } else {
        setMenuEnable(true);
    }
}

void SelectScene::openDuel(bool online) {
    if (online) VxTeamBattle::m_nOnline = 1;
    goTo(SceneId::TeamBattle);
}

// Callers have locked the menu by now; the function handed over is there to free it again.
bool SelectScene::goTo(SceneId id) {
    return Navigation::replaceScene(id, this, [this] { setMenuEnable(true); });
}

// --- leaving -----------------------------------------------------------------------------------------

SceneId SelectScene::backTargetOf(int kind) {
    if (kind == SelectRules::kOfflineKind) return SceneId::SelectBattle;
    if (kind == SelectRules::kOnlineKind) return SceneId::Lobby;
    if (kind == SelectRules::kReserveKind) return SceneId::BattleCenter;
    // Kinds 1 to 4 return to the home base, as does any other kind that isn't a province.
    return SelectRules::isProvinceKind(kind) ? SceneId::Zhou : SceneId::BaseArea;
}

void SelectScene::leave() {
    // The province has to be set before the change of scene: kind 32 belongs to province 3.
    if (SelectRules::isProvinceKind(m_nUseKind)) VxFunc::setGInt(GInt::Province, m_nUseKind / 10);
    goTo(backTargetOf(m_nUseKind));
}

void SelectScene::leaveAfterSave() {
    goTo(SceneId::BaseArea);
}

void SelectScene::leaveAfterProvinceSave() {
    VxFunc::setGInt(GInt::Province, m_nUseKind / 10);
    goTo(SceneId::Zhou);
}

// Both save paths answer yes, so saveListLine adds the equipment bonus to every role.
bool SelectScene::sendsEquBonus(bool /*provincePath*/) const {
    return true;
}

// --- requests -------------------------------------------------------------------------------------------

void SelectScene::getHttpRoleInfo(int mode) {
    showStatus(VxFunc::getDataEnv(kTextWaiting), false);
    VxRequest::send(kPathRoleInfo, SelectRules::roleInfoLine(mode, m_aList), "vx_ko_roleinfo", this,
                    mode == 1 ? &SelectScene::onHttpRequestCompletedRoleInfo1
                              : &SelectScene::onHttpRequestCompletedRoleInfo2);
}

// Sends the opposite of the current flag but leaves m_nFriend alone until the server agrees.
void SelectScene::getHttpSetFriend() {
    showStatus(VxFunc::getDataEnv(kTextWaiting), false);
    VxRequest::send(kPathSetFriend, SelectRules::setFriendLine(m_nFriend), "vx_ko_roleinfo", this,
                    &SelectScene::onHttpRequestCompletedSetFriend);
}

void SelectScene::getHttpSaveList() {
    const bool province = SelectRules::isProvinceKind(m_nUseKind);
    VxRequest::send(province ? kPathSaveListZhou : kPathSaveList,
                    SelectRules::saveListLine(m_nUseKind, m_aList, sendsEquBonus(province)), "vx_ko_savelist",
                    this,
                    province ? &SelectScene::onHttpRequestCompletedSaveListZhou
                             : &SelectScene::onHttpRequestCompletedSaveList);
}

// Every outcome puts up a message and then frees the menu, so a failed status request doesn't
// block the duel. m_nFriend changes only with an accepted answer.
void SelectScene::onHttpRequestCompletedRoleInfo1(engine::HttpClient*, engine::HttpResponse* response) {
    const SelectRules::FriendAnswer answer = SelectRules::readFriendStatus(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case SelectRules::Outcome::Accepted:
            m_nFriend = answer.flag;
            showStatus(VxFunc::formatEnv(kTextFriendReady, VxFunc::getGString(GString::OpponentName)), false);
            break;
        case SelectRules::Outcome::Refused:
            showStatus(answer.message, false);
            break;
        case SelectRules::Outcome::Malformed:
            showStatus(VxFunc::getDataEnv(kTextMalformed), false);
            break;
        case SelectRules::Outcome::NoAnswer:
            showStatus(VxFunc::getDataEnv(kTextNoAnswer), false);
            break;
    }
    refreshFriendButton();
    setMenuEnable(true);
}

void SelectScene::onHttpRequestCompletedRoleInfo2(engine::HttpClient*, engine::HttpResponse* response) {
    const SelectRules::DuelAnswer answer = SelectRules::readDuelStart(VxRequest::decodeAnswer(response));
    // Nothing has been stored or paid up to here, so a failed start leaves the balances as they
    // were and the player can try again.
    if (answer.outcome != SelectRules::Outcome::Accepted) {
        if (answer.outcome == SelectRules::Outcome::Refused)
            showStatus(answer.message, false);
        else
            showStatus(VxFunc::getDataEnv(answer.outcome == SelectRules::Outcome::Malformed ? kTextMalformed
                                                                                            : kTextNoAnswer),
                       false);
        setMenuEnable(true);
        return;
    }
    VxFunc::setGString(GString::OpponentTeam, answer.team);
    // Field 3 goes into the first slot and field 8 into the sixth. An accepted answer brings
    // exactly six texts; the double bound protects both sides if either number changes.
    for (size_t k = 0; k < answer.texts.size() && k < kDuelTextSlots.size(); ++k)
        VxFunc::setGString(kDuelTextSlots[k], answer.texts[k]);
    // Without them the report of the last duel would go out under its key.
    VxFunc::setGString(GString::OpponentExtra, answer.hasExtra ? answer.extra : std::string());
    VxFunc::setGString(GString::BattleReportKey, answer.hasExtra ? answer.reportKey : std::string());
    VxFunc::setGInt(GInt::PlayerGrade, answer.playerGrade);
    VxFunc::setGInt(GInt::EnemyGrade, answer.enemyGrade);
    bool changed = false;
    // Paid only now that the server has accepted, from the balance as it stands: 500 less a cost
    // of 80 leaves 420. The first operand is widened to 64 bits, so the subtraction can't overflow
    // an int.
    if (m_nCost1 + m_nCost2 > 0) {
        koVxEvn.setIntegerForKey("ARMY_P1", int64_t{koVxEvn.getIntegerForKey("ARMY_P1")} - m_nCost1);
        koVxEvn.setIntegerForKey("ARMY_P2", int64_t{koVxEvn.getIntegerForKey("ARMY_P2")} - m_nCost2);
        changed = true;
    }
    if (answer.vip != koVxEvn.getIntegerForKey("ARMY_VIPLV")) {
        koVxEvn.setIntegerForKey("ARMY_VIPLV", answer.vip);
        koVxEvn.setIntegerForKey("VxKorro_VPNO", answer.vip);
        changed = true;
    }
    // One save covers both the payment and the level, and it comes before the scene is left.
    if (changed) koVxEvn.saveEnvData();
    VxFunc::setGInt(GInt::BattleKind, BattleKind::kDuel);
    // The home base synchronises the army again after the duel.
    VxFunc::state().baseAreaTimeLast = 0;
    openDuel(true);
}

void SelectScene::onHttpRequestCompletedSetFriend(engine::HttpClient*, engine::HttpResponse* response) {
    const SelectRules::FriendAnswer answer = SelectRules::readSetFriend(VxRequest::decodeAnswer(response));
    if (answer.outcome == SelectRules::Outcome::Accepted) {
        // Flips the same way as the request did, since setFriendLine sent the opposite of the old
        // flag. The message below is then chosen by the new value.
        m_nFriend = m_nFriend == 1 ? 0 : 1;
        const std::string& name = VxFunc::getGString(GString::OpponentName);
        showStatus(VxFunc::formatEnv(m_nFriend == 1 ? kTextNowFriend : kTextNoLongerFriend, name), false);
    } else if (answer.outcome == SelectRules::Outcome::Refused) {
        showStatus(answer.message, false);
    } else {
        showStatus(VxFunc::getDataEnv(kTextNoAnswer), false);
    }
    refreshFriendButton();
    setMenuEnable(true);
}

void SelectScene::onHttpRequestCompletedSaveList(engine::HttpClient*, engine::HttpResponse* response) {
    onSaveAnswer(VxRequest::decodeAnswer(response), false);
}

void SelectScene::onHttpRequestCompletedSaveListZhou(engine::HttpClient*, engine::HttpResponse* response) {
    onSaveAnswer(VxRequest::decodeAnswer(response), true);
}

// Shared end of both save paths; provincePath decides where to go afterwards and whether the
// locked code has a meaning. Failures keep the edited list on the screen and the stored list
// untouched.
void SelectScene::onSaveAnswer(const HttpAnswer& http, bool provincePath) {
    // Has to be read before storeList writes the new list under the same key, because the reward
    // goes to the roles of the old one.
    const std::string oldText = koVxEvn.getStringForKey(m_strKey);
    const std::vector<int> oldList = SelectRules::readList(oldText, m_nRoleCount, true);
    // Also decides how many fields the answer must have: with a reward due, fewer than 12 make it
    // malformed.
    const bool reward = SelectRules::paysWorkReward(m_nUseKind) && !oldList.empty();
    const SelectRules::SaveAnswer answer = SelectRules::readSaveList(http, m_nUseKind, reward);
    // Captured by value, because the copy given to the reward notice runs after this method has
    // returned.
    auto done = [this, provincePath] {
        if (provincePath)
            leaveAfterProvinceSave();
        else
            leaveAfterSave();
    };
    switch (answer.outcome) {
        case SelectRules::Outcome::NoAnswer:
            showStatus(VxFunc::getDataEnv(kTextNoServer), false);
            setMenuEnable(true);
            return;
        case SelectRules::Outcome::Malformed:
            showStatus(VxFunc::getDataEnv(kTextMalformed), false);
            setMenuEnable(true);
            return;
        case SelectRules::Outcome::Refused:
            if (provincePath && answer.code == kProvinceLockedCode) {
                clearStatus();
                // The server's longer text, on the big picture.
                showDialog(
                    VxDialogs::notice(answer.message, PopMsgLayer::Callback{},
                                      DialogLook{VxDialogs::kRed, true, 20, 0}),
                    [this](int) {
                        // Set before the unlock, which reads it to keep the confirm button off. It
                        // stays set until resetFields.
                        m_bConfirmLocked = true;
                        setMenuEnable(true);
                    },
                    kDialogZOrder);
                return;
            }
            showStatus(answer.message, false);
            setMenuEnable(true);
            return;
        case SelectRules::Outcome::Accepted:
            break;
    }
    // The first write of the new list for these kinds; it becomes lasting with the save further
    // down.
    storeList();
    if (answer.hasP3) koVxEvn.setIntegerForKey("ARMY_P3", answer.p3);
    if (answer.hasP4) koVxEvn.setIntegerForKey("ARMY_P4", answer.p4);
    // An accepted answer with 0 experience shows no notice and pays no fame either; the scene is
    // left at once.
    const bool rewarded = reward && answer.exp >= 1;
    if (rewarded) {
        // The workers who were on the list until now are paid, not the ones just chosen. Changing
        // 3-5 to 5-8 rewards 3 and 5.
        for (int n : oldList) {
            VxFunc::addExpByTool(n, answer.exp, false);
            if (VxRoleData* record = roleRecord(n)) {
                record->plusValueByName("m_nMingSheng", answer.fame);
                record->saveRoleData();
            }
        }
        // The earned experience is kept with the army's other figures.
        VxFunc::saveCaningValue();
    }
    // Saved before the notice, which waits for the player, so the list and the figures don't
    // depend on it being closed.
    koVxEvn.saveEnvData();
    if (!rewarded) {
        done();
        return;
    }
    clearStatus();
    // The scene is left when the notice closes. If the notice can't be made, showDialog runs the
    // handler at once and the way out is the same.
    showNotice(VxFunc::formatEnv(kTextReward, answer.exp, answer.fame), [done](int) { done(); });
}
