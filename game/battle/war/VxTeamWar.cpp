// The team war scene: setup of both teams, the map, the menus and the info
// panels, and the steps of the frame. Orders and strikes are in
// VxTeamWarOrders.cpp, the end in VxTeamWarReport.cpp; the rules in WarField.
#include "game/battle/war/VxTeamWar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TileMap.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/Random.h"
#include "game/core/Saturate.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/data/StringUtil.h"
#include "game/data/VxDataTable.h"
#include "game/roles/Player.h"
#include "game/ui/PictureButton.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxProperty.h"

// Bound into the one global state, so a test reset clears it too.
int& VxTeamWar::m_nOnline = VxFunc::state().teamWarOnline;
// A reference into the global state, so its value outlives the scene. resetFields sets it back to
// 0 for that reason.
int& VxTeamWar::m_nBattleState = VxFunc::state().teamWarState;

namespace {

// What the info panels' frame takes on each side, and the smallest text.
constexpr float kPanelFrame = 3;
constexpr float kSmallestText = 6;

// A caption kept inside the picture it is on, shrinking when it is long.
void fitInside(engine::Label* label, const engine::Size& picture) {
    // Leaves 4 free at the left and right and 2 above and below once the label is centred: a
    // picture of 100 by 40 gives a text area of 92 by 36.
    label->setDimensions({picture.width - 8, picture.height - 4});
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    label->setVerticalAlignment(engine::TextVAlignment::Center);
    label->setShrinkToFit(8);
}

// Environment texts.
constexpr int kTextTurn = 687;
constexpr int kTextKami = 688;
constexpr int kTextCancel = 51;
// The order matters: createCommandMenu tags each button with kRestartTag plus its index here, so
// moving a text would put it on a button that does something else.
constexpr std::array<int, 6> kCommandTexts = {709, 103, 11, 12, 7, 710};

constexpr int kGreetingColumn = 43;  // of the roles table
// Each role is added at this value plus its slot, so a role in a higher slot is drawn over one in
// a lower slot.
constexpr int kRoleZOrder = 6;
// Above every role (6 to 10, added earlier), below the property panel (11)
// and the dialogs added after them.
constexpr int kMarkZOrder = 10;
constexpr int kPropertyZOrder = 11;
constexpr int kCaptionZOrder = 5;  // above a button's three pictures
constexpr int kPropertyClosedTag = 9;
constexpr int kBattleSound = 19;
constexpr float kPanelHeight = 52;

// resetFields puts this sheet into the shared cache and the destructor takes it out again.
constexpr const char* kEffectSheet = "effectimg.vxp";
constexpr const char* kEffectPicture = "effectimg.png";

}  // namespace

VxTeamWar::~VxTeamWar() {
    // The list holds each sheet once and just those that were really added, so each load by this
    // scene is matched by one removal.
    for (int bmp : m_aLoadedSheets) VxFunc::removeSpriteFromCache(bmp);
    VxFunc::removeFromSharedTextureCacheVX56(kEffectSheet);
}

int VxTeamWar::sceneNumber() const {
    return SceneNum::kTeamWar;
}

Player* VxTeamWar::getPlayer(int slot) const {
    // Gives null for a slot outside the range as well as for one that was not filled, so callers
    // need a single check.
    return slot >= 0 && slot < kSlots ? m_aPlayers[static_cast<size_t>(slot)].get() : nullptr;
}

Player* VxTeamWar::getEnemy(int slot) const {
    return slot >= 0 && slot < kSlots ? m_aEnemies[static_cast<size_t>(slot)].get() : nullptr;
}

// Prepares the war in a fixed order: grades and rate, the field, the skills, then the two teams.
// The teams take their slots from the field's count and their skill lists from m_skills, so
// neither may be set up later than they are.
void VxTeamWar::resetFields() {
    m_nProvince = VxFunc::getGInt(GInt::Province);
    m_nPlayerGrade = VxFunc::getGInt(GInt::PlayerGrade);
    m_nEnemyGrade = VxFunc::getGInt(GInt::EnemyGrade);
    // A rate below 1 counts as 1. The same value goes into the field's settings and into the
    // reading of the opponent's team.
    m_nVipRate = std::max(VxFunc::getVipRate(true), 1);
    WarField::Settings settings;
    settings.attackBonus = VxFunc::getGInt(GInt::AttackBonus);
    // Both come from the server; their product must stay an int.
    settings.defenceBonus =
        clampToInt(int64_t{VxFunc::getGInt(GInt::DefenceBonus)} * VxFunc::getGInt(GInt::DefenceRate));
    settings.tactics = VxFunc::getGInt(GInt::EnemyTactics);
    settings.vipRate = m_nVipRate;
    // A new field replaces the old one before the teams are read, so the slots are counted from
    // the beginning again.
    m_field = WarField(settings);
    VxFunc::addToSharedTextureCacheVX56(kEffectSheet, kEffectPicture);
    VxFunc::G_lnExpOneBattle = 0;
    m_nBattleState = 0;
    m_strOpponent = VxFunc::getGString(GString::OpponentName);
    // A missing table is logged and the setup goes on with what there is.
    if (!m_skills.load()) engine::log("team war: the skills table has no skills");
    initPlayer();
    initEnemyOnline();
    // A war needs a role on each side; without, it ends at once.
    m_bSetupFailed = m_field.count(WarField::kPlayerSide) == 0 || m_field.count(WarField::kEnemySide) == 0;
}

bool VxTeamWar::loadRoleSheet(int bmp) {
    // Several roles may share a sheet. The second request finds it in the list and does not add it
    // to the cache again, which keeps the removal in the destructor in balance.
    if (std::find(m_aLoadedSheets.begin(), m_aLoadedSheets.end(), bmp) != m_aLoadedSheets.end()) return true;
    // A sheet that fails to load is not recorded, so the destructor will not remove something this
    // scene never added.
    if (!VxFunc::addSpriteToCache(bmp)) return false;
    m_aLoadedSheets.push_back(bmp);
    return true;
}

engine::Vec2 VxTeamWar::slotPosition(int side, int slot) const {
    static constexpr std::array<engine::Vec2, kSlots> kPlayer = {
        engine::Vec2(-72, 36), engine::Vec2(-60, 0), engine::Vec2(-72, -36), engine::Vec2(-120, 24),
        engine::Vec2(-120, -24)};
    static constexpr std::array<engine::Vec2, kSlots> kEnemy = {engine::Vec2(24, 36), engine::Vec2(12, 0),
                                                                engine::Vec2(24, -36), engine::Vec2(72, 24),
                                                                engine::Vec2(72, -24)};
    const engine::Vec2 c = VxFunc::getCenterDesion();
    // A slot out of range takes the nearest valid place instead of reading past the table.
    const size_t i = static_cast<size_t>(std::clamp(slot, 0, kSlots - 1));
    const engine::Vec2 d = side == WarField::kPlayerSide ? kPlayer[i] : kEnemy[i];
    return engine::Vec2(c.x + d.x, c.y + d.y);
}

// The role joins the scene before it has any data. A caller whose data cannot be read must
// therefore take it out again with removeFromParent.
Player* VxTeamWar::makeRole(int side, int slot) {
    Player* role = Player::create();
    if (!role) return nullptr;
    role->setTag((side == WarField::kPlayerSide ? kPlayerTag : kEnemyTag) + slot);
    addChild(role, kRoleZOrder + slot);
    return role;
}

void VxTeamWar::initPlayer() {
    // An attack on a province has a list of its own: province 3 reads VX_ZHOU_ATT_3. With 0 or
    // less the general list is used. Either is a row of role numbers joined by '-'.
    const std::string key = m_nProvince > 0 ? "VX_ZHOU_ATT_" + std::to_string(m_nProvince) : "VxBattleList";
    const std::vector<std::string> numbers =
        StringUtil::sharedStrUtil()->split(koVxEvn.getStringForKey(key), '-');
    VxDataTable roles(VxDataTable::kRoles);
    for (const std::string& text : numbers) {
        // The slot is the number of roles accepted so far, not the place in the list, so a skipped
        // entry leaves no gap. From 4-0-9, role 4 takes slot 0, the 0 is passed over and role 9
        // takes slot 1.
        const int slot = m_field.count(WarField::kPlayerSide);
        if (slot >= kSlots) break;
        const int number = VxFunc::toInt(text);
        // Role numbers count from 1 and the records from 0. The check comes before the record is
        // read with number - 1 just below.
        if (number < 1 || static_cast<size_t>(number) > G_aRoleData.size()) continue;
        loadRoleSheet(G_aRoleData[static_cast<size_t>(number - 1)]->getValueByName("m_nBmp"));
        Player* role = makeRole(WarField::kPlayerSide, slot);
        if (!role) break;
        role->m_nArmyGrade = m_nPlayerGrade;
        // A role that cannot be filled leaves the scene again and has not been counted, so the
        // next number gets the same slot.
        if (!role->setDataPlayerFromMem(number, true)) {
            role->removeFromParent();
            continue;
        }
        role->savePlayerData(false);
        role->setCallbackFunc(this, &VxTeamWar::roleActionEnd);
        role->setScaleNormal();
        role->setAnchorPoint({0, 0});
        role->setPosition(slotPosition(WarField::kPlayerSide, slot));
        role->setDirection(Role::kRight);
        role->setVisible(true);
        m_aPlayerLines[static_cast<size_t>(slot)] =
            VxFunc::replaceChar(roles.get(role->m_nOldID, kGreetingColumn), '^', '\n');
        m_aPlayers[static_cast<size_t>(slot)] = role;
        // The field gives out slots in the order of these calls, and the count was read as slot
        // above. That keeps m_aPlayers, the spoken lines and the field in step, so one slot number
        // means the same role in all three.
        m_field.addRole(WarField::kPlayerSide, role, m_skills.getSkillList(*role, false));
    }
    // With no living role the index becomes 0 and not a negative number, because update uses it to
    // pick a line from m_aPlayerLines.
    m_nCurPlayer = std::max(m_field.firstLiving(WarField::kPlayerSide), 0);
}

void VxTeamWar::initEnemyOnline() {
    VxFunc::setGInt(GInt::OnlineBattles, VxFunc::getGInt(GInt::OnlineBattles) + 1);
    // The opponent's team reads as for an online duel; a war takes five of it.
    const std::string& team = VxFunc::getGString(GString::OpponentTeam);
    // Counts the parts of the whole text, including those beyond the slots of a war. onlineSpeech
    // gets this number together with the slot.
    const size_t sent = StringUtil::sharedStrUtil()->split(team, '#').size();
    for (const VxTeamBattle::OnlineEnemy& e :
         VxTeamBattle::readOnlineTeam(team, VxFunc::getGInt(GInt::OpponentLevel), m_nVipRate)) {
        const int slot = m_field.count(WarField::kEnemySide);
        if (slot >= kSlots) break;
        // An entry comes in one of two forms: with a text that describes the role in full, or with
        // just a row and a level from which the role is built. The form decides the sheet, the
        // grade and the way the data are filled in.
        const bool fullRole = !e.roleText.empty();
        loadRoleSheet(fullRole ? VxFunc::getSurrendBmpNo(VxFunc::GetBmpNo(e.row)) : VxFunc::GetBmpNo(e.row));
        Player* role = makeRole(WarField::kEnemySide, slot);
        if (!role) break;
        bool filled = false;
        if (fullRole) {
            role->m_bKami = e.kami;
            role->m_nArmyGrade = m_nEnemyGrade;
            filled = role->setDataEnemyByList(e.roleText);
        } else {
            // Enemies built from a row do not take the opponent's grade; -1 stands in its place.
            role->m_nArmyGrade = -1;
            filled = role->setDataEnemy(e.row, e.level, true);
        }
        // Unlike a player's role, which is skipped, an enemy that cannot be read ends the team
        // here. Those accepted before it stay.
        if (!filled) {
            role->removeFromParent();
            break;
        }
        role->setCallbackFunc(this, &VxTeamWar::roleActionEnd);
        role->setScaleNormal();
        role->setAnchorPoint({0, 0});
        role->setPosition(slotPosition(WarField::kEnemySide, slot));
        role->setDirection(Role::kLeft);
        role->setVisible(true);
        m_aEnemyLines[static_cast<size_t>(slot)] =
            VxFunc::replaceChar(VxTeamBattle::onlineSpeech(slot, sent), '^', '\n');
        m_aEnemies[static_cast<size_t>(slot)] = role;
        // Experience and fame come from the opponent's entry and are handed to the field with the
        // role, since the role itself is not given them here.
        m_field.addRole(WarField::kEnemySide, role, m_skills.getSkillList(*role, true), e.exp, e.fame);
    }
    m_nCurEnemy = std::max(m_field.firstLiving(WarField::kEnemySide), 0);
}

void VxTeamWar::initMap() {
    char name[16];
    // Picks one of the maps 1 to 7, padded to two digits: 3 gives m03.vxt, which fits the buffer
    // with its closing zero.
    std::snprintf(name, sizeof name, "m%02d.vxt", random_range(1, 7));
    engine::TileMap* map = VxFunc::loadTileMap(name);
    // Without a map the scene goes on with no background, as nothing after this depends on it.
    if (!map) return;
    map->setAliasTexParameters();
    map->setAnchorPoint({0, 0});
    const engine::Vec2 corner = VxFunc::leftBottom();
    map->setPosition(corner.x, corner.y - 24);
    coverVisibleArea(map);
    addChild(map, 2);
}

void VxTeamWar::createMenu() {
    createCommandMenu();
    createSkillMenu();

    // Starts empty, unlike the command and skill menus, and lies at the height of the marks, above
    // the roles.
    m_pTargetMenu = engine::Menu::create();
    m_pTargetMenu->setPosition(0, 0);
    addChild(m_pTargetMenu, kMarkZOrder);

    m_pCancelMenu = engine::Menu::create();
    m_pCancelMenu->setPosition(0, 0);
    if (engine::MenuItemImage* cancel =
            pictureButton("btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png",
                          engine::menuCallback(this, &VxTeamWar::selectedFuncBtn))) {
        cancel->setTag(kCancelTag);
        const engine::Size s = cancel->getContentSize();
        // Positions are those of the middle of the button, so half its size is added to set its
        // edges: the right edge 70 from the right of the screen and the lower edge 96 from the
        // bottom.
        cancel->setPosition(VxFunc::right().x - 70 - s.width / 2, VxFunc::bottom().y + 96 + s.height / 2);
        if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(kTextCancel), 16)) {
            fitInside(caption, s);
            caption->setPosition(s.width / 2, s.height / 2);
            cancel->addChild(caption, kCaptionZOrder);
        }
        m_pCancelMenu->addChild(cancel);
    }
    m_pCancelMenu->setVisible(false);
    addChild(m_pCancelMenu, kMenuZOrder);

    const engine::Vec2 top = VxFunc::top();
    m_pBanner = engine::Sprite::create("skillname.png");
    m_pBanner->setPosition(top.x, top.y - 54);
    m_pBanner->setVisible(false);
    addChild(m_pBanner, kMenuZOrder);
    m_pBannerLabel = makeLabel("", 14);
    // The label is a child of the banner, so it is placed in the banner's own coordinates and is
    // shown and hidden with it.
    if (m_pBannerLabel) {
        const engine::Size s = m_pBanner->getContentSize();
        fitInside(m_pBannerLabel, s);
        m_pBannerLabel->setPosition(s.width / 2, s.height / 2);
        m_pBanner->addChild(m_pBannerLabel, 1);
    }
    m_pPointFrameB = engine::Sprite::create("pointframe_b.png");
    m_pPointFrameB->setVisible(false);
    addChild(m_pPointFrameB, kMarkZOrder);
    m_pPointFrame = engine::Sprite::create("pointframe.png");
    m_pPointFrame->setVisible(false);
    addChild(m_pPointFrame, kMarkZOrder);
}

void VxTeamWar::createCommandMenu() {
    m_pCommandMenu = engine::Menu::create();
    m_pCommandMenu->setPosition(0, 0);
    const engine::Vec2 top = VxFunc::top();
    for (size_t i = 0; i < kCommandTexts.size(); ++i) {
        engine::MenuItemImage* item = pictureButton("btn5432.png", "btn5432p.png", "btn5432d.png",
                                                    engine::menuCallback(this, &VxTeamWar::commandCallback));
        if (!item) continue;
        // The tag follows the index even when a picture failed to load and its button was skipped,
        // so the remaining buttons keep their meaning.
        item->setTag(kRestartTag + static_cast<int>(i));
        const engine::Size s = item->getContentSize();
        // Centres the six buttons with gaps of 4. At a width of 54 the step is 58, and the middles
        // run from -145 to 145 around the top centre. The 2.5 is half of six less one and must
        // change with the number of texts.
        const float x = top.x + (static_cast<float>(i) - 2.5f) * (s.width + 4);
        item->setPosition(x, top.y - 2 - s.height / 2);
        if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(kCommandTexts[i]), 14)) {
            fitInside(caption, s);
            caption->setPosition(s.width / 2, s.height / 2);
            item->addChild(caption, kCaptionZOrder);
        }
        m_pCommandMenu->addChild(item);
    }
    m_pCommandMenu->setVisible(false);
    addChild(m_pCommandMenu, kMenuZOrder);
}

void VxTeamWar::createSkillMenu() {
    m_pSkillMenu = engine::Menu::create();
    m_pSkillMenu->setPosition(0, 0);
    const engine::Vec2 bottom = VxFunc::bottom();
    for (int i = 0; i < kSkillButtons; ++i) {
        engine::MenuItemImage* item =
            pictureButton("btn_empty9090.png", "btn_empty9090p.png", "btn_empty9090d.png",
                          engine::menuCallback(this, &VxTeamWar::skillCallback));
        if (!item) continue;
        item->setTag(kSkillTag + i);
        const engine::Size s = item->getContentSize();
        // Centres a row of four without gaps: at a width of 90 the middles lie at -135, -45, 45
        // and 135 from the bottom centre.
        item->setPosition(bottom.x + (static_cast<float>(i) - 1.5f) * s.width, bottom.y + 2 + s.height / 2);
        // Name, power line, speed and MP, comment: labels 1..4 of the button,
        // each kept inside it (the comment over two lines).
        for (int line = 1; line <= 4; ++line) {
            engine::Label* label = makeLabel("", line == 1 ? 13 : line == 4 ? 8 : 10);
            if (!label) continue;
            label->setDimensions(engine::Size(s.width - 6, line == 4 ? 22 : 16));
            label->setHorizontalAlignment(engine::TextHAlignment::Center);
            label->setVerticalAlignment(engine::TextVAlignment::Center);
            // The lines are 19 apart, and the last sits 4 lower because it is taller. In a button
            // 90 high the middles are at 78, 59, 40 and 17.
            label->setPosition(s.width / 2,
                               s.height - 12 - static_cast<float>(line - 1) * 19 - (line == 4 ? 4 : 0));
            label->setColor(kLabelColor);
            // The line number is the label's tag, which is how its text is found later.
            item->addChild(label, kCaptionZOrder, line);
        }
        m_pSkillMenu->addChild(item);
    }
    m_pSkillMenu->setVisible(false);
    addChild(m_pSkillMenu, kMenuZOrder);
}

void VxTeamWar::createTtfMsg() {
    const std::string format = VxFunc::getGString(GString::BattleInfoFormat);
    m_strInfoText = VxFunc::formatText(format, koVxEvn.getStringForKey("ARMY_NAME"), m_strOpponent);
    // The state is set before the updates are switched on, so the first frame already finds the
    // opening message to show.
    m_nBattleState = kStateInfo;
    scheduleUpdate();
    VxFunc::playMusic(-1);
}

void VxTeamWar::createInfoMenus() {
    // The panels are built once. A later call leaves the existing ones alone instead of laying a
    // second set over them.
    if (m_pPlayerInfoMenu) return;
    for (int side : {WarField::kPlayerSide, WarField::kEnemySide}) {
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        addChild(menu, kMenuZOrder);
        (side == WarField::kPlayerSide ? m_pPlayerInfoMenu : m_pEnemyInfoMenu) = menu;
        const char* stem = side == WarField::kPlayerSide ? "frame6050b.png" : "frame6050o.png";
        for (int slot = 0; slot < m_field.count(side); ++slot) {
            // Disabled while strikes run, but still showing the numbers.
            engine::MenuItemImage* panel = engine::MenuItemImage::create(
                stem, "frame6050h.png", stem, engine::menuCallback(this, &VxTeamWar::panelCallback));
            if (!panel) continue;
            // Slots are 10 apart, so the labels fit between two panels: slot 2 has the panel tag
            // base + 20 and its lines base + 21 to base + 24. refreshPanel and panelCallback rely
            // on the same scheme.
            const int tag = (side == WarField::kPlayerSide ? kPlayerPanelTag : kEnemyPanelTag) + 10 * slot;
            panel->setTag(tag);
            const engine::Size s = panel->getContentSize();
            const float x = side == WarField::kPlayerSide ? VxFunc::left().x + s.width / 2
                                                          : VxFunc::right().x - s.width / 2;
            panel->setPosition(x,
                               VxFunc::top().y - 38 - s.height / 2 - kPanelHeight * static_cast<float>(slot));
            // Name, HP, MP, level: four lines inside the frame, a long name smaller.
            const float lineHeight = (s.height - 2 * kPanelFrame) / 4;
            // The lines share the height inside the frame. For a panel 50 high each gets (50 - 6)
            // / 4 = 11, and the middles lie at 41.5, 30.5, 19.5 and 8.5.
            for (int line = 1; line <= 4; ++line) {
                engine::Label* label = makeLabel("", 10);
                if (!label) continue;
                label->setDimensions({s.width - 2 * kPanelFrame, lineHeight});
                label->setHorizontalAlignment(engine::TextHAlignment::Center);
                label->setVerticalAlignment(engine::TextVAlignment::Center);
                label->setShrinkToFit(kSmallestText);
                label->setPosition(s.width / 2,
                                   s.height - kPanelFrame - lineHeight / 2 - static_cast<float>(line - 1) * lineHeight);
                label->setColor(kLabelColor);
                panel->addChild(label, kCaptionZOrder, tag + line);
            }
            menu->addChild(panel);
            // Must follow addChild, because refreshPanel looks for the panel through the menu by
            // its tag and would find nothing before.
            refreshPanel(side, slot);
        }
    }
    if (engine::Label* army = makeLabel(koVxEvn.getStringForKey("ARMY_NAME") + " Lv." +
                                            std::to_string(koVxEvn.getIntegerForKey("ARMY_LV")),
                                        12)) {
        army->setAnchorPoint({0, 1});
        // The anchor is the upper left corner, so the text hangs below the place of the last slot,
        // even when fewer roles take part.
        army->setPosition(VxFunc::left().x + 4, VxFunc::top().y - 36 - kPanelHeight * kSlots);
        army->setColor(kLabelColor);
        addChild(army, kMenuZOrder);
    }
}

void VxTeamWar::refreshPanel(int side, int slot) {
    engine::Menu* menu = side == WarField::kPlayerSide ? m_pPlayerInfoMenu : m_pEnemyInfoMenu;
    const RoleStats* r = m_field.role(side, slot);
    // Before createInfoMenus has run there is no menu, and a slot may have no role. Both cases end
    // here, so a refresh can be asked for at any time.
    if (!menu || !r) return;
    const int tag = (side == WarField::kPlayerSide ? kPlayerPanelTag : kEnemyPanelTag) + 10 * slot;
    engine::Node* panel = menu->getChildByTag(tag);
    if (!panel) return;
    auto set = [panel, tag](int line, const std::string& text) {
        if (auto* label = panel->getChildByTag<engine::Label>(tag + line)) label->setString(text);
    };
    set(1, r->m_bKami ? VxFunc::formatEnv(kTextKami, r->m_strName) : r->m_strName);
    // A long name is shrunk to the panel's width rather than cut.
    if (auto* name = panel->getChildByTag<engine::Label>(tag + 1)) {
        const float room = panel->getContentSize().width - 4;
        const float width = name->getContentSize().width;
        name->setScale(width > room && width > 0 ? room / width : 1.0f);
    }
    set(2, "H" + std::to_string(r->m_nHp) + "/" + std::to_string(r->m_nMaxHp));
    set(3, "M" + std::to_string(r->m_nMp) + "/" + std::to_string(r->m_nMaxMp));
    set(4, "Lv." + std::to_string(r->m_nLevel));
}

void VxTeamWar::refreshAllPanels() {
    for (int side : {WarField::kPlayerSide, WarField::kEnemySide}) {
        for (int slot = 0; slot < m_field.count(side); ++slot) refreshPanel(side, slot);
    }
}

void VxTeamWar::setInfoMenusEnabled(bool on) {
    if (m_pPlayerInfoMenu) VxFunc::setMenuChildrenEnable(m_pPlayerInfoMenu, on);
    if (m_pEnemyInfoMenu) VxFunc::setMenuChildrenEnable(m_pEnemyInfoMenu, on);
}

void VxTeamWar::panelCallback(engine::Ref* sender) {
    // One panel at a time, and none while the question about leaving is open or strikes are
    // running.
    if (m_bSidePanel || m_bAskingLeave || m_bStriking) return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // Works because the tags of the enemy panels lie above those of the player.
    const int side = tag >= kEnemyPanelTag ? WarField::kEnemySide : WarField::kPlayerSide;
    // The whole division by 10 undoes the tag scheme: 20 above the base gives slot 2.
    const int slot = (tag - (side == WarField::kEnemySide ? kEnemyPanelTag : kPlayerPanelTag)) / 10;
    Player* role = side == WarField::kPlayerSide ? getPlayer(slot) : getEnemy(slot);
    if (!role) return;
    VxProperty* panel = VxProperty::create("mg002.png");
    if (!panel) return;
    panel->setAlignX(1);
    panel->setAlignY(1);
    panel->setRole(role);
    panel->setCallbackFunc(this, &VxTeamWar::onPropertyClosed);
    panel->setOpenMode(0);
    m_bSidePanel = true;
    // The flag stops the callback and this stops the buttons themselves. onPropertyClosed undoes
    // both, so each way of closing the panel has to end there.
    setInfoMenusEnabled(false);
    addChild(panel, kPropertyZOrder);
}

void VxTeamWar::onPropertyClosed(engine::Node* node) {
    // A call from a node with another tag does not count as closing, and the panel stays recorded
    // as open. A call without a node does count.
    if (node && node->getTag() != kPropertyClosedTag) return;
    m_bSidePanel = false;
    setInfoMenusEnabled(true);
    // Both teams are written anew, so the panels show the present numbers of the roles after the
    // visit.
    refreshAllPanels();
}

void VxTeamWar::update(float /*dt*/) {
    // Runs each frame and acts on the state alone. A step has to move the state on as it starts,
    // or it would be repeated in the next frame. The Open states have no case here, so the war
    // rests in them until something else changes the state.
    switch (m_nBattleState) {
        case kStateInfo:
            // A war without a role on one side is ended here, in the first frame, and not during
            // the setup that found it out.
            if (m_bSetupFailed) {
                failBattle();
                break;
            }
            m_nBattleState = kStateInfoOpen;
            showTalk(m_strInfoText, kStateInfoOpen);
            break;
        case kStatePanels:
            // The panels must exist before the first line is spoken, and this state comes once,
            // ahead of all turns.
            createInfoMenus();
            VxFunc::playEff(kBattleSound);
            showTalk(m_aPlayerLines[static_cast<size_t>(m_nCurPlayer)], kStatePlayerLineOpen);
            break;
        case kStateEnemyLine:
            showTalk(m_aEnemyLines[static_cast<size_t>(m_nCurEnemy)], kStateEnemyLineOpen);
            break;
        case kStateTurnInfo:
            showTurnInfo();
            break;
        case kStateOrdersStart:
            m_nBattleState = kStateOrders;
            showOrders();
            break;
        case kStateFinalClosed:
            // Changed before leaveScene, so a further frame cannot leave a second time.
            m_nBattleState = kStateLeaving;
            leaveScene();
            break;
        default:
            break;
    }
}

void VxTeamWar::showTalk(const std::string& text, int nextState) {
    // The waiting state is set before the dialog is shown, so a following frame does not open
    // another. The callback given to the notice is empty: closing the dialog does not by itself
    // choose the next step here.
    m_nBattleState = nextState;
    PopMsgLayer* dialog = VxDialogs::notice(text, [](engine::Node*) {});
    VxDialogs::show(this, dialog);
}

void VxTeamWar::showTurnInfo() {
    // Starting the turn returns its number, so this must run once for each turn and not again to
    // show the text a second time.
    const int turn = m_field.startTurn();
    m_nBattleState = kStateTurnOpen;
    // The second number is the turns left, the present one included. With a limit of 30, turn 1
    // shows 30 and turn 30 shows 1.
    PopMsgLayer* dialog = VxDialogs::notice(
        VxFunc::formatEnv(kTextTurn, turn, WarField::kTurnLimit + 1 - turn), [](engine::Node*) {});
    VxDialogs::show(this, dialog);
}
