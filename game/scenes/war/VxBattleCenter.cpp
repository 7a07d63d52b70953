// The battle centre: province states fetched once a run, the rows and map
// names drawn from them, the way into a province and to the reserve list.
#include "game/scenes/war/VxBattleCenter.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemLabel.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/select/SelectRules.h"
#include "game/scenes/select/SelectScene.h"
#include "game/scenes/war/ProvinceRules.h"

namespace {

constexpr int kBackText = 474;
constexpr int kHelpTexts[3] = {857, 856, 1084};
constexpr int kMapTitleText = 740;
constexpr int kAttackText = 743;
constexpr int kDefenceText = 744;
constexpr int kClosedText = 859;
constexpr int kChooseText = 719;
constexpr int kReserveText = 869;
constexpr int kReserveCountText = 870;
constexpr int kRowSize = 10;
constexpr int kNameSize = 13;
constexpr int kMapNameSize = 12;
constexpr int kRows = 5;
constexpr float kColumnGap = 62;
constexpr int kHelpSize = 18;
constexpr int kHelpSpeed = 2;
constexpr float kRowHeight = 48;
const engine::Color3B kRowColour{255, 204, 102};
const engine::Color3B kMapColour{51, 102, 204};

// Where each province's name stands on the map: the province scene's small
// map marks, scaled from its 120 x 110 to this map's size.
constexpr float kSmallMap = 120;
// Both measures are divisors: a mark's x is taken as a share of 120 and its height as a share of
// 110, so the names keep their places whatever size the map picture has.
constexpr float kSmallMapHigh = 110;
// A mark stands at (x, 100 - y) of the small map; the name a little above it.
constexpr float kMarkBase = 100;
constexpr float kNameAboveMark = 9;
// Both tables are indexed by province number minus one. With a map of 240 x 220, province 1 at
// (56, 40) gets x = 56 * 240 / 120 = 112 and y = (100 - 40) * 220 / 110 + 9 = 129 from the map's
// lower-left corner.
constexpr float kMapX[ProvinceRules::kProvinces] = {56, 93, 90, 79, 75, 87, 76, 57, 62, 87, 35, 33, 50};
constexpr float kMapY[ProvinceRules::kProvinces] = {40, 30, 45, 38, 49, 14, 26, 22, 64, 65, 30, 64, 82};

}  // namespace

int VxBattleCenter::sceneNumber() const {
    return SceneNum::kBattleCenter;
}

// Clearing m_bAsked lets onEnterTransitionDidFinish fill the rows again, from the kept list or
// from a new request.
void VxBattleCenter::resetFields() {
    m_states.clear();
    m_bAsked = false;
}

// Must run before createMenu and createTtfMsg, which place the map names and the map title by
// m_mapOrigin and m_mapSize. Without the map picture neither member is set here.
void VxBattleCenter::initBG() {
    addBackground("mg014.png", false);
    if (engine::Sprite* map = addBackground("mg015.png", false)) {
        map->setAnchorPoint({1, 0.5f});
        map->setPosition(VxFunc::rightCenterDesion() + engine::Vec2(-2, 0));
        // The map is anchored at the middle of its right edge, so its lower-left corner lies a
        // full width to the left and half a height down: a 240 x 220 map at (478, 160) has its
        // origin at (238, 50).
        m_mapOrigin = map->getPosition() - engine::Vec2(map->getContentSize().width, map->getContentSize().height / 2);
        m_mapSize = map->getContentSize();
    }
}

void VxBattleCenter::createMenu() {
    const engine::Vec2 zero = VxFunc::getZeroDesion();
    addButton(kBackTag, kSmallButton, VxFunc::getDataEnv(kBackText), zero + engine::Vec2(34, 22));
    for (int i = 0; i < 3; ++i)
        addButton(kHelpTags[i], kSmallButton, VxFunc::getDataEnv(kHelpTexts[i]),
                  zero + engine::Vec2(96.0f + 62.0f * static_cast<float>(i), 22));
    // The provinces in three columns of five frames, the reserve under the last.
    const engine::Vec2 top = VxFunc::leftTopDesion();
    // Cells fill downwards, five to a column. Cell 7 is column 7 / 5 = 1 and row 7 % 5 = 2, which
    // gives x = 34 + 62 = 96 and y = -48 - 96 = -144 from the top left corner.
    auto cell = [&top](int k) {
        return top + engine::Vec2(34.0f + kColumnGap * static_cast<float>(k / kRows),
                                  -48.0f - kRowHeight * static_cast<float>(k % kRows));
    };
    // The provinces take cells 0 to 12, so the reserve button gets cell 13, in the third column
    // and fourth row. It is raised by 6 to make room for its count below.
    addButton(kReserveTag, kGreenButton, VxFunc::getDataEnv(kReserveText), cell(ProvinceRules::kProvinces) + engine::Vec2(0, 6), 14);
    // The corner label takes its place as an offset from the top left corner, so top is taken off
    // the cell again.
    m_reserveCount = addCornerLabel("", 11, cell(ProvinceRules::kProvinces) - top + engine::Vec2(0, -21), {0.5f, 0.5f});
    if (m_reserveCount) m_reserveCount->setColor(kRowColour);
    for (int n = 1; n <= ProvinceRules::kProvinces; ++n) {
        engine::MenuItem* item = addButton(kProvinceTag + n, kFrame, "", cell(n - 1), kNameSize);
        // A row that could not be made also goes without its map name.
        if (!item) continue;
        const engine::Size size = item->getContentSize();
        // The caption moves to the upper edge of the frame, which leaves the middle and the bottom
        // for the two count lines.
        if (auto* name = item->getChildByTag<engine::Label>(kCaptionTag)) {
            name->setPosition(size.width / 2, size.height - 11);
            setCaption(kProvinceTag + n, ProvinceRules::provinceName(n));
        }
        // The third label may share the place of the second because it is kept invisible.
        const float y[3] = {size.height / 2 - 4, 10, 10};
        for (int k = 0; k < 3; ++k) {
            engine::Label* label = makeLabel("", kRowSize, 3);
            if (!label) continue;
            label->setColor(kRowColour);
            label->setPosition(size.width / 2, y[k]);
            // The tags run on from kAttackLabel, so k = 1 is kDefenceLabel and k = 2 is
            // kCountsLabel; the three constants must stay consecutive.
            label->setTag(kAttackLabel + k);
            // The two counts as one text, for whoever reads the row; the screen shows them spelt out.
            label->setVisible(k != 2);
            item->addChild(label, 3);
        }
        engine::Label* text = makeLabel(ProvinceRules::provinceName(n), kMapNameSize, 3);
        // A press on the map name is passed on as the row's tag, so both ways lead through the
        // same branch of onButton. The item's own tag, kMapTag + n, serves setMenusEnabled.
        auto* mapName = engine::MenuItemLabel::create(text, [this, n](engine::Ref*) { onButton(kProvinceTag + n); });
        if (mapName) {
            mapName->setTag(kMapTag + n);
            mapName->setColor(kMapColour);
            mapName->setPosition(m_mapOrigin + engine::Vec2(kMapX[n - 1] * m_mapSize.width / kSmallMap,
                                                            (kMarkBase - kMapY[n - 1]) * m_mapSize.height / kSmallMapHigh + kNameAboveMark));
            menu_->addChild(mapName);
        }
    }
}

void VxBattleCenter::createTtfMsg() {
    setStatus("");
    if (engine::Label* title = makeLabel(VxFunc::getDataEnv(kMapTitleText), 16, 3)) {
        title->setColor(kMapColour);
        title->setAnchorPoint({0.5f, 0});
        title->setPosition(m_mapOrigin + engine::Vec2(m_mapSize.width / 2, m_mapSize.height + 2));
        addChild(title, kMenuZOrder);
    }
    refreshReserveCount();
}

// The list kept in GString::ProvinceList is reused without a request when it is not empty. A
// refused or failed request stores nothing there, so a later visit with an empty list asks again.
void VxBattleCenter::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    if (m_bAsked) return;
    m_bAsked = true;
    if (!VxFunc::getGString(GString::ProvinceList).empty()) {
        setZhouMenuLocal();
        return;
    }
    askStates();
}

// The menus are off while the request runs. Each of the three outcomes ends in setZhouMenuLocal,
// which turns them on again, so the player can go back even when no states came.
void VxBattleCenter::askStates() {
    WarScreen::setMenusEnabled(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(ProvinceRules::kStatesPath, ProvinceRules::statesLine(), ProvinceRules::kStatesTag, this,
                    [this](engine::HttpClient*, engine::HttpResponse* response) {
                        const ProvinceRules::TextAnswer answer =
                            ProvinceRules::readStatesAnswer(VxRequest::decodeAnswer(response));
                        if (answer.outcome == AnswerOutcome::Accepted)
                            VxFunc::setGString(GString::ProvinceList, answer.text);
                        else if (answer.outcome == AnswerOutcome::Refused)
                            setStatus(answer.message);
                        else
                            setStatus(VxFunc::getDataEnv(kNoAnswerText));
                        setZhouMenuLocal();
                    });
}

// The base call comes first because it switches items on regardless of the province; the loop then
// takes the closed ones out again. It judges by m_states, which must therefore be filled before
// this is called with true.
void VxBattleCenter::setMenusEnabled(bool on) {
    WarScreen::setMenusEnabled(on);
    if (!on) return;
    // A province opens only when the states say so.
    for (int n = 1; n <= ProvinceRules::kProvinces; ++n) {
        const bool open = ProvinceRules::stateOf(m_states, n) != 0;
        setItemEnabled(kProvinceTag + n, open);
        setItemEnabled(kMapTag + n, open);
    }
}

// Draws the rows from the kept list and ends the waiting. Only open or closed comes from the
// server's text; the attack and defence counts are the sizes of the lists stored on the device for
// each province.
void VxBattleCenter::setZhouMenuLocal() {
    const std::string& text = VxFunc::getGString(GString::ProvinceList);
    m_states = ProvinceRules::readStates(text);
    // With an empty text the status is left alone, so the message askStates has just set stays
    // readable. A text that yields no states is reported like a missing answer.
    if (m_states.empty()) {
        // Only the main menu: no province can be entered.
        if (!text.empty()) setStatus(VxFunc::getDataEnv(kNoAnswerText));
        setMenusEnabled(true);
        return;
    }
    for (int n = 1; n <= ProvinceRules::kProvinces; ++n) {
        engine::MenuItem* item = getItem(kProvinceTag + n);
        if (!item) continue;
        auto label = [item](int tag) { return item->getChildByTag<engine::Label>(tag); };
        const bool open = ProvinceRules::stateOf(m_states, n) != 0;
        const int attack = static_cast<int>(ProvinceRules::storedList(ProvinceRules::attackKey(n)).size());
        const int defence = static_cast<int>(ProvinceRules::storedList(ProvinceRules::defenceKey(n)).size());
        // Leaves 3 on either side of the frame for the texts.
        const float width = item->getContentSize().width - 6;
        if (engine::Label* l = label(kAttackLabel)) {
            // The width is fitted after the text is set, since it depends on it. A closed province
            // says so in this label and leaves the other two blank.
            l->setString(open ? VxFunc::formatEnv(kAttackText, attack) : VxFunc::getDataEnv(kClosedText));
            fitToWidth(l, width);
        }
        if (engine::Label* l = label(kDefenceLabel)) {
            l->setString(open ? VxFunc::formatEnv(kDefenceText, defence) : std::string());
            fitToWidth(l, width);
        }
        // Joins the plain numbers, so 4 attackers and 7 defenders read "4_7".
        if (engine::Label* l = label(kCountsLabel))
            l->setString(open ? std::to_string(attack) + "_" + std::to_string(defence) : std::string());
    }
    refreshReserveCount();
    setStatus(VxFunc::getDataEnv(kChooseText));
    setMenusEnabled(true);
}

// Counts the same list the reserve button opens, as both go by SelectRules::kReserveKind. It does
// nothing while createMenu has made no label.
void VxBattleCenter::refreshReserveCount() {
    if (!m_reserveCount) return;
    const int entries = static_cast<int>(
        SelectRules::readList(koVxEvn.getStringForKey(SelectRules::listKeyOf(SelectRules::kReserveKind)),
                              static_cast<int>(G_aRoleData.size()), true)
            .size());
    m_reserveCount->setString(VxFunc::formatEnv(kReserveCountText, entries));
}

// The label is one of the three row tags; a missing row or label gives an empty text.
std::string VxBattleCenter::rowText(int n, int label) const {
    engine::MenuItem* item = getItem(kProvinceTag + n);
    auto* l = item ? item->getChildByTag<engine::Label>(label) : nullptr;
    return l ? l->getString() : std::string();
}

bool VxBattleCenter::isProvinceEnabled(int n) const {
    engine::MenuItem* item = getItem(kProvinceTag + n);
    return item && item->isEnabled();
}

void VxBattleCenter::onButton(int tag) {
    if (tag == kBackTag) {
        leaveTo(SceneId::BaseArea);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (tag != kHelpTags[i]) continue;
        // The text handed to the first callback is dropped and the status blanked; the second
        // callback puts the prompt to choose a province back.
        askHelp(kHelpKinds[i], kHelpSize, kHelpSpeed, [this](const std::string&) { setStatus(""); },
                [this] { setStatus(VxFunc::getDataEnv(kChooseText)); });
        return;
    }
    if (tag == kReserveTag) {
        // The kind is a static of the select scene and has to be set before the change of scene.
        SelectScene::sm_nUseKind = SelectRules::kReserveKind;
        leaveTo(SceneId::SelectScene);
        return;
    }
    // The row tags lie below kMapTag, so one comparison tells the two ranges apart: 8803 and 8853
    // both give province 3.
    const int n = tag >= kMapTag ? tag - kMapTag : tag - kProvinceTag;
    // Checks the state here as well as through the disabled items, so no path through this method
    // enters a closed province.
    if (ProvinceRules::stateOf(m_states, n) == 0) return;
    // VxZhouScene::resetFields reads the province from here, so it must be stored before leaving.
    VxFunc::setGInt(GInt::Province, n);
    leaveTo(SceneId::Zhou);
}

// Does what the back button does, but not under a dialog or notice, nor while the menu is missing
// or switched off, as during a request.
void VxBattleCenter::keyBackClicked() {
    if (isDialogOpen() || VxDialogs::isNoticeOpen(this) || !menu_ || !menu_->isEnabled()) return;
    leaveTo(SceneId::BaseArea);
}

std::string VxBattleCenter::reserveCount() const {
    return m_reserveCount ? m_reserveCount->getString() : std::string();
}
