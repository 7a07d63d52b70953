// The role property layer: layout by opening mode, the role's numbers, the
// waza grid, the tabs, the equipment slots and the reset. The tools tab is in
// VxPropertyTools.cpp.
#include "game/ui/VxProperty.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"
#include "game/data/VxDataTable.h"
#include "game/roles/Player.h"
#include "game/ui/PictureButton.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxMyEquList.h"

namespace {

// Lays one role's data out as labels and menus on the panel, and turns presses into tab changes,
// popups or a result tag. build makes the parts in a fixed order, because buildButtons already
// runs selectTab on parts made before it. Value labels, buttons and slot contents are found again
// by tag, which lets the write and draw methods refresh them in place. m_bFinished and
// m_bPopupOpen hold off presses, and m_nEquSlot carries the chosen slot from slotCallback to
// equListCallback. Closing, the list button and a completed reset all leave through finish, each
// with its own tag.
constexpr int kTextNo = 51;
constexpr int kTextClose = 81;
constexpr int kTextLevel = 102;
constexpr int kTextTitle = 569;
constexpr int kTextProfileTitle = 570;
constexpr int kTextReset = 582;
constexpr int kTextResetQuestion = 583;
constexpr int kTextDivineLevel = 631;
constexpr int kTextResetYes = 648;
constexpr int kTextResetNo = 649;
constexpr int kTextTabs = 985;       // 985…987
constexpr int kTextSlotNames = 988;  // 988…991
constexpr int kTextWazaNone = 14;
// A format text: the rank's own text, number 16 + rank, is put into it. Rank 2 takes text 18 and
// sets it into text 13.
constexpr int kTextWazaLevel = 13;
constexpr int kTextWazaRanks = 16;  // 16 + rank
constexpr int kTextTroops = 119;    // 119 + kind
constexpr int kTextReach = 139;     // 139 + kind
constexpr int kProfileColumn = 44;
// Number of the waza table. Its rows count from 1 while the buttons count from 0; column 1 is the
// name on the button and column 2 the text of the notice.
constexpr int kWazaFile = 6;

const engine::Color3B kWazaNoneColor{255, 255, 153};
const engine::Color3B kWazaColor{102, 255, 255};
const engine::Color3B kEquNameColor{255, 204, 51};
const engine::Color3B kCaptionColor{204, 204, 204};
const engine::Color3B kValueColor{255, 255, 255};

// Rows of the role information, from the top-left: y of rows 0…8; rows 9…15
// take the last seven of them. The name row keeps below the panel's title.
constexpr float kRowY[9] = {-31, -51, -73, -90, -107, -124, -141, -158, -175};
// Inside the parchment of the right half, a few units from either edge.
constexpr float kProfileWidth = 212;
constexpr float kProfileHeight = 230;

// The equipment bonus type shown with each ability row; -1 for rows without.
constexpr int kRowBonus[VxProperty::kInfoRows] = {-1, -1, -1, 9, 1, 3, 5, 7, -1, -1, 0, 2, 4, 6, 8, -1};

// Slot positions from the top centre, and the list's kind filters.
constexpr engine::Vec2 kSlotPos[VxProperty::kSlotCount] = {{120, -75}, {50, -150}, {190, -150}, {120, -225}};
// Indexed by slot like kSlotPos, slotField and the slot name texts, so a change of slot order has
// to be made in all of them together.
constexpr int kSlotKindFilter[VxProperty::kSlotCount] = {7, 1, 9, 8};

// Takes null because parts depend on the role and the mode: without a role, for example, there is
// neither a profile nor a big head to switch.
void setVisibleIf(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

}  // namespace

// Centres a label on an item, above its pictures. With a null item the label is still made and
// returned, but it hangs on nothing.
engine::Label* VxProperty::captionOn(engine::Node* item, const std::string& text, int size) {
    engine::Label* label = gameLabel(text, size);
    if (label && item) {
        const engine::Size box = item->getContentSize();
        label->setPosition(box.width / 2, box.height / 2);
        item->addChild(label, kOverPictures);
    }
    return label;
}

// --- rules --------------------------------------------------------------------------

int VxProperty::listButtonText(int mode) {
    // Modes 1 to 9 are looked up one by one. From 10 on only the last digit counts: 11 and 21 give
    // 457, 12 and 22 give 381, and 10 gives 0, which buildButtons takes as no caption.
    switch (mode) {
        case 1:
            return 84;
        case 2:
        case 5:
        case 8:
            return 381;
        case 3:
            return 382;
        case 4:
            return 457;
        case 6:
            return 458;
        case 7:
            return 459;
        case 9:
            return 873;
        default:
            break;
    }
    if (mode >= 10 && mode % 10 == 1) return 457;
    if (mode >= 10 && mode % 10 == 2) return 381;
    return 0;
}

// Follows the same mode scheme as listButtonText, but modes 1 and 3 have a button text and no key.
// An empty key also tells isListButtonHidden that there is no list to be full.
std::string VxProperty::listKeyOfMode(int mode) {
    switch (mode) {
        case 2:
        case 5:
        case 8:
            return "VxBattleList";
        case 4:
            return "VxDefenceList";
        case 6:
            return "VxShangYeList";
        case 7:
            return "VxNoneYeList";
        case 9:
            return "VX_SUNCE_LT";
        default:
            break;
    }
    if (mode >= 10 && mode % 10 == 1) return "VxDefenceList";
    if (mode >= 10 && mode % 10 == 2) return "VxBattleList";
    return {};
}

bool VxProperty::isListButtonHidden(int mode, int listCount) {
    // Mode 2 with a count of 4 keeps the button, with 5 it loses it. Mode 9 and the modes without
    // a key keep it at any count.
    return mode != 9 && !listKeyOfMode(mode).empty() && listCount > 4;
}

std::string VxProperty::valueWithBonus(int value, int bonus) {
    if (bonus >= 1) return std::to_string(value) + "+" + std::to_string(bonus);
    // A negative bonus brings its own sign.
    if (bonus < 0) return std::to_string(value) + std::to_string(bonus);
    return std::to_string(value);
}

int VxProperty::headGrade(int level) {
    // The edges: level 9 gives 1, levels 10 and 29 give 2, level 30 gives 3. buildInfo puts the
    // grade into the picture's file name.
    if (level < 10) return 1;
    return level > 29 ? 3 : 2;
}

// --- creation ----------------------------------------------------------------------------

VxProperty* VxProperty::create(const std::string& background) {
    return engine::createAutoreleasedWith<VxProperty>(&VxProperty::initWithBackground, background);
}

VxProperty::~VxProperty() = default;

bool VxProperty::initWithBackground(const std::string& background) {
    if (!VxPanel::initWithBackground(background)) return false;
    // The equipment and tool picture sheets are asked for here, before build and drawSlot create
    // sprites from picture names.
    VxFunc::addToSharedTextureCacheVX56("equ.vxp", "equ.png");
    VxFunc::addToSharedTextureCacheVX56("tools.vxp", "tools.png");
    return true;
}

void VxProperty::setRole(Player* role) {
    // Only stores the role. The labels are filled during build, so the role has to be set before
    // that; without one the value labels stay empty and the head and profile are left out.
    m_pRole = role;
}

void VxProperty::build() {
    // The order matters: buildButtons selects the first tab, which shows or hides the profile and
    // the big head, so buildInfo has to come first. buildSlots comes after that selection and
    // therefore hides its own menu.
    buildTitles();
    buildInfo();
    buildSkills();
    buildButtons();
    buildSlots();
}

void VxProperty::buildTitles() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    if (engine::Label* title = gameLabel(VxFunc::getDataEnv(kTextTitle), 16)) {
        title->setPosition(w / 2 - 118, h - 15);
        addChild(title, 2);
    }
    // Mode 0 has no tabs, so the right half is the profile alone and gets a fixed title. In the
    // other modes the tab buttons take that place and the tools part is built instead.
    if (m_nOpenMode == 0) {
        // On the navy band above the parchment, like the left title.
        if (engine::Label* title = gameLabel(VxFunc::getDataEnv(kTextProfileTitle), 16)) {
            title->setPosition(w / 2 + 118, h - 15);
            addChild(title, 2);
        }
    } else {
        buildTools();
    }
}

void VxProperty::buildInfo() {
    const float h = getContentSize().height;
    const float w = getContentSize().width;
    for (int row = 0; row < kInfoRows; ++row) {
        const bool left = row <= 8;
        const float x = left ? 10.0f : 130.0f;
        // Rows 9 to 15 use entries 2 to 8, which lines the two columns up: row 10 takes entry 3
        // (-90), the same height as row 3 on the left.
        const float y = h + kRowY[left ? row : row - 7];
        // The same number serves twice: as the env text of the caption and as the tag of the value
        // label beside it. Row 4 has caption text 601 and value tag 601.
        int caption = kInfoTag + row;
        // Below mode 2, rows 8 and 15 show texts chosen by the role's kind instead of the win and
        // fail counts, so their captions change as well. writeInfoRow tests the same condition,
        // and the two must stay in step.
        if (m_nOpenMode < 2 && row == 8) caption = 613;
        if (m_nOpenMode < 2 && row == 15) caption = 614;
        if (engine::Label* label = gameLabel(VxFunc::getDataEnv(caption), 12)) {
            label->setColor(kCaptionColor);
            label->setAnchorPoint({0, 0.5f});
            label->setPosition(x, y);
            addChild(label, 2);
        }
        // Created empty and filled by writeInfo, which finds it by its tag. Later refreshes only
        // set the string and create no new label.
        if (engine::Label* value = gameLabel("", 12)) {
            value->setColor(kValueColor);
            value->setAnchorPoint({0, 0.5f});
            value->setPosition(x + 50, y);
            addChild(value, 2, kInfoTag + row);
        }
    }
    writeInfo();

    if (!m_pRole) return;
    char head[32];
    // Picture number and head grade, two digits each: m_nBmp 7 at level 12 gives "hd0702_01.png".
    std::snprintf(head, sizeof head, "hd%02d%02d_01.png", m_pRole->m_nBmp, headGrade(m_pRole->m_nLevel));
    if (engine::Sprite* small = engine::Sprite::create(head)) {
        // Right of the name and level rows, clear of the title and of the
        // second column below it.
        small->setPosition(200, h - 40);
        addChild(small, 1);
    }
    // The same picture at double size for the equipment tab. It starts hidden and only selectTab
    // shows it, so in mode 0, which has no tabs, it never appears.
    m_pBigHead = engine::Sprite::create(head);
    if (m_pBigHead) {
        m_pBigHead->setScale(2);
        m_pBigHead->setPosition(w / 2 + 120, h - 150);
        m_pBigHead->setVisible(false);
        addChild(m_pBigHead.get(), 2);
    }
    // Called after the early return for a missing role, because buildProfile reads m_pRole without
    // a check of its own.
    buildProfile();
}

void VxProperty::buildProfile() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    std::string text = VxDataTable(VxDataTable::kRoles).get(m_pRole->m_nOldID, kProfileColumn);
    // The table marks line breaks with '^', which become real ones before the label is laid out.
    text = VxFunc::replaceChar(text, '^', '\n');
    const std::string font = VxFunc::getFontName();
    float size = 16;
    engine::Label* label =
        engine::Label::create(text, font, size, {kProfileWidth, 0}, engine::TextHAlignment::Left);
    if (!label) return;
    // A text that does not lay out at one size may at a smaller one.
    while (label->getContentSize().height <= 0 && size > 2) {
        size -= 1;
        label->setFontSize(size);
    }
    label->setColor(engine::Color3B(51, 34, 17));
    const float textHeight = label->getContentSize().height;
    // The container is never lower than the view. A text 100 high still gets a container of 230,
    // and since the label hangs from the container's top edge, a short profile starts at the top
    // and not at the bottom.
    const float height = std::max(textHeight, kProfileHeight);
    engine::Node* container = engine::Node::create();
    container->setContentSize({kProfileWidth, height});
    label->setAnchorPoint({0, 1});
    label->setPosition(0, height);
    container->addChild(label);
    m_pProfile = engine::ScrollView::create({kProfileWidth, kProfileHeight}, container);
    if (!m_pProfile) return;
    m_pProfile->setContainerSize({kProfileWidth, height});
    // The start of a long text is at the top of the view.
    m_pProfile->setContentOffset(m_pProfile->minContainerOffset());
    m_pProfile->setPosition(w / 2 + 7, h - 40 - kProfileHeight);
    addChild(m_pProfile.get(), 2, kScrollTag);
}

void VxProperty::buildSkills() {
    const float h = getContentSize().height;
    m_pSkills = engine::Menu::create();
    m_pSkills->setPosition(0, 0);
    VxDataTable waza(kWazaFile);
    for (int i = 0; i < kSkillCount; ++i) {
        engine::MenuItemImage* item = pictureButton("btn5535.png", "btn5535p.png", "btn5535d.png",
                                                    engine::menuCallback(this, &VxProperty::skillCallback));
        if (!item) continue;
        // The tag is the 0-based index that skillCallback and getSkillButton use. The waza table
        // and getWaza both want this index plus 1.
        item->setTag(i);
        const engine::Size size = item->getContentSize();
        // Four columns by three rows with gaps of 2. Index 5 lands in column 1, row 1; half the
        // item's size is added because the position is the item's centre.
        const float x = static_cast<float>(i % 4) * (size.width + 2) + 10 + size.width / 2;
        const float y = -(static_cast<float>(i / 4) * (size.height + 2) + size.height / 2);
        item->setPosition(x, h - 200 + y);
        if (engine::Label* name = gameLabel(waza.get(i + 1, 1), 11)) {
            name->setPosition(size.width / 2, size.height - 11);
            item->addChild(name, kOverPictures);
        }
        // Without a role each waza counts as rank 0 and gets the "none" text and colour.
        const int rank = m_pRole ? m_pRole->getWaza(i + 1) : 0;
        const std::string level =
            rank < 1 ? VxFunc::getDataEnv(kTextWazaNone)
                     : VxFunc::formatEnv(kTextWazaLevel, VxFunc::getDataEnv(kTextWazaRanks + rank));
        if (engine::Label* label = gameLabel(level, 10)) {
            label->setColor(rank < 1 ? kWazaNoneColor : kWazaColor);
            label->setPosition(size.width / 2, 10);
            item->addChild(label, kOverPictures);
        }
        m_pSkills->addChild(item);
    }
    addChild(m_pSkills.get(), 3);
}

void VxProperty::buildButtons() {
    // A negative mode gets neither buttons nor tabs, and no tab is selected.
    if (m_nOpenMode < 0) return;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const engine::MenuCallback callback = engine::menuCallback(this, &VxProperty::buttonCallback);
    m_pButtons = engine::Menu::create();
    m_pButtons->setPosition(0, 0);
    // Makes one button and puts it into the given menu. It returns null when the pictures are
    // missing, so a caller that goes on to use the item has to check it. A text number of 0 leaves
    // the button without a caption.
    auto button = [&](int tag, int text, float x, float y, engine::Menu* menu) {
        engine::MenuItemImage* item = pictureButton("btn7630.png", "btn7630p.png", "btn7630d.png", callback);
        if (!item) return item;
        item->setTag(tag);
        item->setPosition(x, y);
        if (text > 0) captionOn(item, VxFunc::getDataEnv(text), 14);
        menu->addChild(item);
        return item;
    };
    if (m_nOpenMode == 0) {
        button(kCloseTag, kTextClose, w / 2 + 196, 24, m_pButtons.get());
        addChild(m_pButtons.get(), 4);
        return;
    }
    engine::MenuItemImage* list =
        button(kListTag, listButtonText(m_nOpenMode), w / 2 + 44, 24, m_pButtons.get());
    // The button is hidden, not left out, so getButton(kListTag) still finds it and the other
    // buttons keep their places.
    if (list) list->setVisible(!isListButtonHidden(m_nOpenMode, VxFunc::getGInt(GInt::ListCount)));
    button(kResetTag, kTextReset, w / 2 + 120, 24, m_pButtons.get());
    button(kCloseTag, kTextNo, w / 2 + 196, 24, m_pButtons.get());
    addChild(m_pButtons.get(), 4);

    m_pTabs = engine::Menu::create();
    m_pTabs->setPosition(0, 0);
    // Tags 11 to 13 go with texts 985 to 987. The step of 76 puts the tabs at 44, 120 and 196
    // right of the middle, straight above the three bottom buttons.
    for (int i = 0; i < 3; ++i)
        button(kTabProfile + i, kTextTabs + i, w / 2 + 44 + 76 * static_cast<float>(i), h - 20,
               m_pTabs.get());
    addChild(m_pTabs.get(), 4);
    // Has to follow the creation of m_pTabs, because selectTab reaches the tab items through
    // getButton.
    selectTab(0);
}

void VxProperty::buildSlots() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    m_pSlots = engine::Menu::create();
    m_pSlots->setPosition(0, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        engine::MenuItemImage* item = pictureButton("frame6050b.png", "frame6050o.png", "frame6050h.png",
                                                    engine::menuCallback(this, &VxProperty::slotCallback));
        if (!item) continue;
        item->setTag(kSlotTag + i);
        item->setPosition(w / 2 + kSlotPos[i].x, h + kSlotPos[i].y);
        m_pSlots->addChild(item);
    }
    // The first tab was already selected while this menu did not exist, so that call could not
    // hide it.
    m_pSlots->setVisible(false);
    addChild(m_pSlots.get(), 3);
    // Runs once m_pSlots is filled, since drawSlot finds its button through that menu.
    for (int i = 0; i < kSlotCount; ++i) drawSlot(i);
}

// --- the role's numbers ----------------------------------------------------------------------

engine::Label* VxProperty::getInfoLabel(int row) const {
    // A row outside 0 to 15 gives null, so it cannot reach a child whose tag lies next to the
    // range.
    return row >= 0 && row < kInfoRows ? getChildByTag<engine::Label>(kInfoTag + row) : nullptr;
}

void VxProperty::writeInfo() {
    for (int row = 0; row < kInfoRows; ++row) writeInfoRow(row);
}

void VxProperty::writeInfoRow(int row) {
    engine::Label* label = getInfoLabel(row);
    if (!label || !m_pRole) return;
    const Player& r = *m_pRole;
    // The level has its own writer, because a divine role shows it inside a text and not as a bare
    // number.
    if (row == 1) {
        writeLevel();
        return;
    }
    std::string text;
    int value = 0;
    switch (row) {
        case 0:
            text = r.m_strName;
            break;
        case 2:
            value = r.m_nExp;
            break;
        case 3:
            value = r.m_nMaxHp;
            break;
        case 4:
            value = r.m_nAttack;
            break;
        case 5:
            value = r.m_nFarAttack;
            break;
        case 6:
            value = r.m_nCeAttack;
            break;
        case 7:
            value = r.m_nSpeed;
            break;
        case 8:
            // For these rows value is set in each mode, but below mode 2 textRow makes the method
            // write the text and leave the number out.
            if (m_nOpenMode < 2) text = VxFunc::getDataEnv(kTextTroops + r.m_nKind);
            value = r.m_nWin;
            break;
        case 9:
            value = r.m_nMingSheng;
            break;
        case 10:
            value = r.m_nMaxMp;
            break;
        // The bonus type comes from kRowBonus by row; here row 11 has type 2. A defence of 120
        // with a bonus of 15 is written "120+15".
        case 11:
            value = r.m_nDefence;
            break;
        case 12:
            value = r.m_nFarDefence;
            break;
        case 13:
            value = r.m_nCeDefence;
            break;
        case 14:
            value = r.m_nLucky;
            break;
        case 15:
            if (m_nOpenMode < 2) text = VxFunc::getDataEnv(kTextReach + r.m_nKind);
            value = r.m_nFail;
            break;
        default:
            break;
    }
    const bool textRow = row == 0 || ((row == 8 || row == 15) && m_nOpenMode < 2);
    if (textRow) {
        label->setString(text);
        return;
    }
    const int bonusType = kRowBonus[row];
    // The bonuses are known once the army has been synchronised in this run.
    if (bonusType >= 0 && VxFunc::getGInt(GInt::ArmySynced) == 1)
        label->setString(valueWithBonus(value, r.getValueOnlyEqu(bonusType)));
    else
        label->setString(std::to_string(value));
}

void VxProperty::writeLevel() {
    engine::Label* label = getInfoLabel(1);
    if (!label || !m_pRole) return;
    const int level = m_pRole->m_nLevel;
    label->setString(m_pRole->m_bKami ? VxFunc::formatEnv(kTextDivineLevel, level) : std::to_string(level));
}

// Returns a reference into the role itself, so an assignment through it changes what the role
// wears. The callers check m_pRole first; any slot other than 0 to 2 falls to the armour, so the
// index must be in range as well.
int& VxProperty::slotField(int slot) {
    switch (slot) {
        case 0:
            return m_pRole->m_nHelmetID;
        case 1:
            return m_pRole->m_nWeaponID;
        case 2:
            return m_pRole->m_nShieldID;
        default:
            return m_pRole->m_nArmorID;
    }
}

void VxProperty::drawSlot(int slot) {
    engine::MenuItem* item = getSlotButton(slot);
    if (!item || !m_pRole) return;
    // The old contents go first, otherwise each redraw would stack another name, level and picture
    // on the button.
    for (int tag : {kSlotNameTag, kSlotLevelTag, kPictureTag}) item->removeChildByTag(tag);
    const engine::Size size = item->getContentSize();
    const int id = slotField(slot);
    int catalogue = -1;
    // One call gives two indexes: the return value is the place among the owned pieces
    // (G_aEquData, with the level), catalogue the place among the definitions (G_aEquDataM, with
    // name and picture). They must not be swapped.
    const int owned = id > 0 ? VxFunc::getEqu2Index(id, &catalogue) : -1;
    // An empty slot and an id that is not found look the same: the button shows just the slot's
    // name.
    if (owned < 0 || catalogue < 0) {
        if (engine::Label* name = gameLabel(VxFunc::getDataEnv(kTextSlotNames + slot), 12)) {
            name->setPosition(size.width / 2, size.height / 2);
            item->addChild(name, kOverPictures + 1, kSlotNameTag);
        }
        return;
    }
    const VxEquDataM& entry = *G_aEquDataM[static_cast<size_t>(catalogue)];
    if (engine::Sprite* picture = engine::Sprite::create(entry.getEqPic())) {
        picture->setScale(0.7f);
        picture->setPosition(size.width / 2, size.height / 2 + 4);
        item->addChild(picture, kOverPictures, kPictureTag);
    }
    if (engine::Label* name = gameLabel(entry.getEqName(), 10)) {
        name->setColor(kEquNameColor);
        name->setPosition(size.width / 2, size.height - 10);
        VxSceneLayer::fitToWidth(name, size.width - 8);
        item->addChild(name, kOverPictures + 1, kSlotNameTag);
    }
    const int level = G_aEquData[static_cast<size_t>(owned)]->getValueByName("lv");
    if (engine::Label* lv = gameLabel(VxFunc::formatEnv(kTextLevel, level), 10)) {
        lv->setPosition(size.width / 2, 10);
        item->addChild(lv, kOverPictures + 1, kSlotLevelTag);
    }
}

engine::MenuItem* VxProperty::getButton(int tag) const {
    // The bottom row is searched first, then the tabs. Either menu may be absent, as the tabs are
    // in mode 0.
    if (m_pButtons)
        if (auto* item = m_pButtons->getChildByTag<engine::MenuItem>(tag)) return item;
    return m_pTabs ? m_pTabs->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

engine::MenuItem* VxProperty::getSkillButton(int i) const {
    return m_pSkills ? m_pSkills->getChildByTag<engine::MenuItem>(i) : nullptr;
}

engine::MenuItem* VxProperty::getToolButton(int i) const {
    return m_pTools ? m_pTools->getChildByTag<engine::MenuItem>(kToolTag + i) : nullptr;
}

engine::MenuItem* VxProperty::getSlotButton(int i) const {
    return m_pSlots ? m_pSlots->getChildByTag<engine::MenuItem>(kSlotTag + i) : nullptr;
}

// --- tabs and menus -----------------------------------------------------------------------------

void VxProperty::setMenusEnabled(bool on) {
    // Menu by menu: the items keep their own states (tabs, empty tools).
    for (engine::Menu* menu :
         {m_pButtons.get(), m_pTabs.get(), m_pSkills.get(), m_pTools.get(), m_pSlots.get()})
        if (menu) menu->setEnabled(on);
}

void VxProperty::selectTab(int tab) {
    m_nTab = tab;
    const bool vip = VxFunc::getVipLevel() >= 1;
    const bool synced = VxFunc::getGInt(GInt::ArmySynced) == 1;
    // The current tab's button is disabled, which marks it and stops a second press. Tools also
    // need a VIP level of at least 1, and equipment needs the synchronised army on top of that.
    if (engine::MenuItem* item = getButton(kTabProfile)) item->setEnabled(tab != 0);
    if (engine::MenuItem* item = getButton(kTabTools)) item->setEnabled(tab != 1 && vip);
    if (engine::MenuItem* item = getButton(kTabEqu)) item->setEnabled(tab != 2 && vip && synced);
    setVisibleIf(m_pProfile.get(), tab == 0);
    setVisibleIf(m_pSlots.get(), tab == 2);
    setVisibleIf(m_pBigHead.get(), tab == 2);
    setVisibleIf(m_pStatus.get(), tab == 1);
    // The tools menu is only hidden here. Entering tab 1 does not show it but asks for the list
    // again, starting at page 1.
    if (tab != 1) showTools(false);
    if (tab == 1) {
        m_nToolsPage = 1;
        getHttpMyTools();
    }
}

void VxProperty::showTools(bool on) {
    setVisibleIf(m_pTools.get(), on);
}

// --- presses -----------------------------------------------------------------------------------

void VxProperty::buttonCallback(engine::Ref* sender) {
    auto* item = static_cast<engine::Node*>(sender);
    // Drops presses that arrive after the layer has finished or while a popup is open, so two
    // results or two popups cannot come from one layer.
    if (m_bFinished || m_bPopupOpen) return;
    switch (item->getTag()) {
        case kListTag:
        case kCloseTag:
            // Both buttons end the layer; the tag passed on tells the opener which one it was.
            finish(item->getTag(), item);
            break;
        case kResetTag: {
            // The popup is made with an empty callback; the handler for the answer goes in through
            // showPopup.
            PopMsgLayer* popup = VxDialogs::confirm(VxFunc::getDataEnv(kTextResetQuestion), kTextResetYes,
                                                    kTextResetNo, PopMsgLayer::Callback{});
            if (!popup) return;
            popup->setTag(kResetPopupTag);
            showPopup(popup, [this](int tag) { onResetConfirm(tag); });
            break;
        }
        case kTabProfile:
            selectTab(0);
            break;
        case kTabTools:
            selectTab(1);
            break;
        case kTabEqu:
            selectTab(2);
            break;
        case kToolPrevTag:
        case kToolNextTag:
            // No paging while a tools request is under way, so the page number stays the one that
            // was asked for.
            if (!m_bToolsIdle) return;
            // Going back from page 1 gives 0, which is raised to 1; the list is asked for again
            // all the same.
            m_nToolsPage = std::max(1, m_nToolsPage + (item->getTag() == kToolNextTag ? 1 : -1));
            getHttpMyTools();
            break;
        default:
            break;
    }
}

void VxProperty::skillCallback(engine::Ref* sender) {
    if (m_bFinished || m_bPopupOpen) return;
    const int i = static_cast<engine::Node*>(sender)->getTag();
    PopMsgLayer* popup = VxDialogs::notice(VxDataTable(kWazaFile).get(i + 1, 2), PopMsgLayer::Callback{});
    if (!popup) return;
    popup->setTag(kSkillPopupTag);
    // There is nothing to decide here, so whichever way the notice closes, the menus are simply
    // enabled again.
    showPopup(popup, [this](int) { setMenusEnabled(true); });
}

void VxProperty::slotCallback(engine::Ref* sender) {
    if (m_bFinished || m_bPopupOpen || !m_pRole) return;
    // Remembered until the list reports, because equListCallback gets only the list node and has
    // to know which slot was pressed.
    m_nEquSlot = static_cast<engine::Node*>(sender)->getTag() - kSlotTag;
    m_nEquId = slotField(m_nEquSlot);
    VxMyEquList* list = VxMyEquList::create("mg022.png");
    if (!list) return;
    list->setTag(kEquListTag);
    list->setAlignX(1);
    list->setAlignY(1);
    list->setRoleID(m_pRole->m_nRoleNo);
    list->m_nRoleOldID = m_pRole->m_nOldID;
    list->m_nRoleSkillKind = m_pRole->m_nSkillKind;
    list->m_nKindFilter = kSlotKindFilter[m_nEquSlot];
    list->m_nWornID = m_nEquId;
    // Held by the list until it reports, which it always does once.
    list->setCallbackFunc(
        [self = engine::RefPtr<VxProperty>(this)](engine::Node* node) { self->equListCallback(node); });
    // Menus off and flag set before the list is added: presses are refused, and Back is ignored by
    // this layer, until equListCallback undoes both.
    setMenusEnabled(false);
    m_bPopupOpen = true;
    addAbove(list);
}

void VxProperty::equListCallback(engine::Node* node) {
    m_bPopupOpen = false;
    // A missing node counts as tag 0, which means no change.
    const int tag = node ? node->getTag() : 0;
    if (m_nEquSlot >= 0 && m_nEquSlot < kSlotCount && m_pRole) {
        // Tag 1042 puts id 42 into the slot; tag 1000 gives id 0, which drawSlot shows as an empty
        // slot. A tag of 999 or less leaves the role's field alone.
        if (tag > 999) slotField(m_nEquSlot) = tag - 1000;
        // Redrawn even without a change: a level-up in the list changes the worn piece.
        drawSlot(m_nEquSlot);
        // Comes before writeInfo, which reads the equipment bonuses from the role afresh. Enemy
        // roles skip this step.
        if (!m_pRole->m_bEnemy) m_pRole->caluEquPlus();
        writeInfo();
    }
    m_nEquSlot = -1;
    setMenusEnabled(true);
}

void VxProperty::keyBackClicked() {
    // A popup closes itself on Back; a tool on its way to the server is waited for.
    if (m_bFinished || m_bPopupOpen || !m_bToolsIdle) return;
    // Ends the layer with the same tag as the close button, so the opener needs no separate case
    // for Back.
    finish(kCloseTag);
}

// --- reset ------------------------------------------------------------------------------------------

void VxProperty::onResetConfirm(int tag) {
    // Only the answer 1 resets. Any other one leaves the role as it is and gives the menus back.
    if (tag == 1)
        resetRole();
    else
        setMenusEnabled(true);
}

void VxProperty::resetRole() {
    const int number = m_pRole ? m_pRole->m_nRoleNo : 0;
    // Role numbers count from 1: with 10 records, 10 is the last valid number and 11 is refused. A
    // missing role gives number 0 and stops at the first test, so m_pRole is not read through null
    // at the end of the condition.
    if (number < 1 || static_cast<size_t>(number) > G_aRoleData.size() || m_pRole->m_bEnemy) {
        setMenusEnabled(true);
        return;
    }
    VxRoleData& record = *G_aRoleData[static_cast<size_t>(number - 1)];
    static constexpr const char* kWorn[] = {"m_nWeaponID", "m_nArmorID", "m_nShieldID", "m_nHelmetID",
                                            "m_nAcceID"};
    int worn[std::size(kWorn)];
    // The worn pieces are read out before createNewData rewrites the record and put back
    // afterwards, so a reset does not undress the role. The list has five fields, one more than
    // the layer has slots.
    for (size_t i = 0; i < std::size(kWorn); ++i) worn[i] = record.getValueByName(kWorn[i]);
    // Experience and ability total are also taken beforehand, since afterwards the record holds
    // the starting values.
    const int64_t oldExp = record.getValueByName("m_nExp");
    const int64_t oldAb = record.getRoleAbTotal();
    // The starting values count as those of a role that joins in play, so the
    // earned figures move with the totals: a reset takes away exactly what the
    // role gained, and resetting an untouched role changes no figure at all.
    if (record.createNewData(record.getValueByName("m_nOldID"), true, number, true, false) != 0) {
        // No such row in the roles table: nothing was changed.
        setMenusEnabled(true);
        return;
    }
    for (size_t i = 0; i < std::size(kWorn); ++i) record.setValueByName(kWorn[i], worn[i]);
    // Saved only after the worn ids are back in the record; saving earlier would store it without
    // them.
    record.saveRoleData();
    // The old amounts come off both the totals and the earned figures. If the role had 5000
    // experience and starts again with 200, the total ends 4800 lower.
    VxFunc::G_lnTotalExp -= oldExp;
    VxFunc::G_S_lnTotalExpPlus -= oldExp;
    VxFunc::G_lnTotalAb -= oldAb;
    VxFunc::G_S_lnTotalAbPlus -= oldAb;
    VxFunc::saveCaningValue();
    // The menus stay as they are on this path, because the layer ends here; 999 tells the opener
    // that the role was reset.
    finish(kResetResult);
}
