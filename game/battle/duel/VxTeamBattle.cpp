// The duel scene's setup (the two teams, the map, the buttons), its per-frame
// steps and its dialogs. Turns and pairs are in VxTeamBattleTurn.cpp, the end
// of the battle and the report in VxTeamBattleEnd.cpp.
#include "game/battle/duel/VxTeamBattle.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/TileMap.h"
#include "game/battle/duel/DuelStage.h"
#include "game/core/GlobalState.h"
#include "game/core/Random.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"
#include "game/roles/Player.h"
#include "game/ui/PictureButton.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxMsg.h"
#include "game/ui/VxProfile.h"

// Bound into the one global state, so a test reset clears it too.
int& VxTeamBattle::m_nOnline = VxFunc::state().teamBattleOnline;
// The step number that update() switches on. Numbers without a case there leave the scene waiting
// until something else sets the next one. Being a reference into the global state, it is shared
// and not a scene's own.
int& VxTeamBattle::m_nBattleState = VxFunc::state().teamBattleState;

namespace {

constexpr int kMapZOrder = 2;
constexpr int kRoleZOrder = 3;
constexpr int kBattleMenuZOrder = 4;  // above the roles
constexpr int kRolesFile = 2;
constexpr int kTalkFile = 5;
constexpr int kTurnFormatText = 687;
// The lower limit given to setShrinkToFit for captions and skill lines.
constexpr float kSmallestText = 8;
constexpr int kNoTeamText = 383;
constexpr int kNoEnemyText = 508;
constexpr int kMaps = 7;
constexpr float kRoleWidth = 48;
constexpr float kSpeechHeight = 120;  // popbacksmall.png

// The command buttons' captions, in tag order from kEnemyInfoTag.
constexpr int kCommandTexts[] = {8, 522, 103, 11, 12, 7};

// Always gives two characters, as the map file names need: 7 becomes "07", and anything above 99
// becomes "99".
std::string twoDigits(int n) {
    std::string text = std::to_string(std::clamp(n, 0, 99));
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

int VxTeamBattle::sceneNumber() const {
    return SceneNum::kTeamBattle;
}

// Gives back the role sheets this scene took, and the effect sheet only if adding it had
// succeeded, so that each release matches a load.
VxTeamBattle::~VxTeamBattle() {
    unloadPictures();
    if (m_bEffectsLoaded) VxFunc::removeFromSharedTextureCacheVX56("effectimg.vxp");
}

bool VxTeamBattle::init() {
    if (!VxSceneLayer::init()) return false;
    // resetFields leaves the state at 0, which update() ignores. Setting 3 after the base class's
    // init is what makes the next update() open the stage information.
    m_nBattleState = 3;
    scheduleUpdate();
    VxFunc::playMusic(koVxEvn.getIntegerForKey("VxKorro_PassNum") < 1 ? 4 : -1);
    return true;
}

// --- setup -------------------------------------------------------------------

void VxTeamBattle::resetFields() {
    // A number without a case in update(), so no step runs while the fields and teams are being
    // set up.
    m_nBattleState = 0;
    VxFunc::setGInt(GInt::BattleKind, BattleKind::kDuel);
    // Copied once into the scene. The rest of the setup goes by this copy and not by the shared
    // m_nOnline.
    m_bOnlineBattle = m_nOnline == 1;
    m_bEffectsLoaded = VxFunc::addToSharedTextureCacheVX56("effectimg.vxp", "effectimg.png");
    m_nStageNo = VxFunc::getGInt(GInt::Stage);
    // Needed before the battle is built and the enemies are read, as both are given this rate.
    m_nVipRate = VxFunc::getVipRate(m_bOnlineBattle);
    m_nPlayerGrade = m_bOnlineBattle ? VxFunc::getGInt(GInt::PlayerGrade) : -1;
    m_nEnemyGrade = m_bOnlineBattle ? VxFunc::getGInt(GInt::EnemyGrade) : -1;
    // A recruited general joins the roster during the duel, so the count from before the fight has
    // to be taken now.
    m_nRosterAtStart = koVxEvn.getIntegerForKey("VxKorro_PlayerNum");
    // An empty skills table is only logged, and the setup goes on.
    if (!m_skills.load()) engine::log("duel: the skills table has no skills");
    // Has to exist before initPlayer and the enemy setup, because they add their roles to it. It
    // is given m_skills, which is why the table is read first.
    m_pBattle = std::make_unique<DuelBattle>(m_skills, m_nVipRate, m_bOnlineBattle);
    // Comes before both teams, since placeRole is handed the starting positions.
    initPositions();
    initPlayer();
    if (m_bOnlineBattle)
        initEnemyOnline();
    else
        initEnemy();
    // Started only once both sides are in. When this is false, update() lets through just states 3
    // and 32, which keeps the later steps from using a missing role.
    m_bReady = m_pBattle->start();
}

void VxTeamBattle::initPositions() {
    // Both sides stand at the same height and face each other across a small gap: with a role
    // width of 48 the player's covers 168 to 216 and the enemy's starts at 240.
    const engine::Vec2 corner = VxFunc::leftBottomDesion();
    m_posPlayerStart = corner + engine::Vec2(0, 148);
    m_posPlayerBattle = corner + engine::Vec2(168, 148);
    m_posEnemyStart = corner + engine::Vec2(408, 148);
    m_posEnemyBattle = corner + engine::Vec2(240, 148);
}

bool VxTeamBattle::loadPicture(int bmp) {
    // A sheet shared by several roles is listed once, so unloadPictures also releases it once.
    if (std::find(m_aPictures.begin(), m_aPictures.end(), bmp) != m_aPictures.end()) return true;
    // The limit is tested first: with a full list addSpriteToCache is not called, so no sheet
    // enters the cache without being listed for release. The callers here ignore a false result
    // and still set the role up.
    if (static_cast<int>(m_aPictures.size()) >= kMaxPictures || !VxFunc::addSpriteToCache(bmp)) {
        engine::log("duel: role sheet " + std::to_string(bmp) + " not loaded");
        return false;
    }
    m_aPictures.push_back(bmp);
    return true;
}

void VxTeamBattle::unloadPictures() {
    for (int bmp : m_aPictures) VxFunc::removeSpriteFromCache(bmp);
    m_aPictures.clear();
}

void VxTeamBattle::placeRole(Player* role, int tag, const engine::Vec2& position, int facing) {
    role->setCallbackFunc(this, &VxTeamBattle::roleActionEnd);
    role->setScaleNormal();
    role->setAnchorPoint({0, 0});
    role->setPosition(position);
    role->setDirection(facing);
    // Roles wait unseen at their starting places. showGreetings makes the first pair visible.
    role->setVisible(false);
    addChild(role, kRoleZOrder, tag);
}

void VxTeamBattle::initPlayer() {
    // The list is roster numbers joined by dashes. From "3-0-7", m_aListNo keeps 3, 0 and 7, while
    // the roles 3 and 7 take slots 0 and 1.
    const std::vector<std::string> entries = FieldSplit::split(koVxEvn.getStringForKey("VxBattleList"), '-');
    // The limit applies to the entries and not to the roles accepted: an unusable entry uses up a
    // place and no later one moves in for it.
    const size_t used = std::min<size_t>(entries.size(), DuelBattle::kMaxPlayers);
    for (size_t i = 0; i < used; ++i) {
        const int number = VxFunc::toInt(entries[i]);
        // Stored before the checks, so this array follows the places in the list, whereas
        // m_aPlayer and m_aPlayerNo follow the slots.
        m_aListNo[i] = number;
        // A 0 or a number the roster does not have is no role; a role fights once.
        if (number < 1 || static_cast<size_t>(number) > G_aRoleData.size()) continue;
        const VxRoleData* record = G_aRoleData[static_cast<size_t>(number - 1)].get();
        if (record == nullptr) continue;
        if (std::find(m_aPlayerNo.begin(), m_aPlayerNo.end(), number) != m_aPlayerNo.end()) continue;
        Player* role = Player::create();
        if (role == nullptr) continue;
        role->m_nArmyGrade = m_nPlayerGrade;
        loadPicture(record->getValueByName("m_nBmp"));
        if (!role->setDataPlayerFromMem(number, true)) continue;
        role->savePlayerData(false);
        // The count moves only when a role is accepted, so the slot, the tag and the order in
        // which roles join the battle stay in step. activePlayer() relies on this when it uses the
        // battle's slot as an index into m_aPlayer.
        const int slot = m_nPlayerCount;
        placeRole(role, kPlayerTag + slot, m_posPlayerStart, Role::kRight);
        m_aPlayer[static_cast<size_t>(slot)] = role;
        m_aPlayerNo[static_cast<size_t>(slot)] = number;
        m_pBattle->addPlayer(role);
        ++m_nPlayerCount;
    }
}

void VxTeamBattle::initEnemy() {
    DuelStage stage;
    // A failed load is not fatal here. It leaves no enemies, and showStageInfo later shows the
    // failure message.
    if (!stage.load(m_nStageNo, m_nVipRate))
        engine::log("duel: stage " + std::to_string(m_nStageNo) + " names no enemy");
    m_strStageTitle = stage.m_strTitle;
    m_strStory = stage.m_strStory;
    m_nRewardRole1 = stage.m_nRewardGeneral1;
    m_nRewardRole2 = stage.m_nRewardGeneral2;
    m_nMapNo = stage.m_nMap;
    m_pBattle->setStageRewards(stage.m_nExp, stage.m_nFame);
    for (const DuelStage::Enemy& enemy : stage.m_aEnemies) {
        // addEnemyRole writes into fixed arrays without checking the slot, so the limit has to be
        // kept by its caller.
        if (m_nEnemyCount >= DuelBattle::kMaxEnemies) break;
        Player* role = Player::create();
        if (role == nullptr) break;
        // The same -1 that offline player roles carry, meaning that no army grade was read.
        role->m_nArmyGrade = -1;
        loadPicture(VxFunc::GetBmpNo(enemy.row));
        role->setDataEnemy(enemy.row, enemy.level, true);
        addEnemyRole(role, enemy.exp, enemy.fame, enemy.surrender, enemy.speech);
    }
}

void VxTeamBattle::addEnemyRole(Player* role, int exp, int fame, int surrender, const std::string& speech) {
    // Expects m_nEnemyCount to be below DuelBattle::kMaxEnemies. Role, speech and battle entry
    // share this slot, which is how activeEnemy() and getEnemySpeech() find what belongs together.
    const int slot = m_nEnemyCount;
    placeRole(role, kEnemyTag + slot, m_posEnemyStart, Role::kLeft);
    m_aEnemy[static_cast<size_t>(slot)] = role;
    m_aEnemySpeech[static_cast<size_t>(slot)] = speech;
    m_pBattle->addEnemy({role, exp, fame, surrender});
    ++m_nEnemyCount;
}

void VxTeamBattle::initMap() {
    // Replaces a number outside 1..7 by a random one and stores it, so m_nMapNo afterwards names
    // the map really used.
    if (m_nMapNo < 1 || m_nMapNo > kMaps) m_nMapNo = random_range(1, kMaps);
    // Map 3 is read from "m03.vxt". If it cannot be loaded, the scene goes on without a map.
    engine::TileMap* map = VxFunc::loadTileMap(std::string("m").append(twoDigits(m_nMapNo)).append(".vxt"));
    if (map == nullptr) return;
    map->setAliasTexParameters();
    map->setAnchorPoint({0, 0});
    // From the visible left edge so a wide window shows no band; the height
    // follows the play area, where the roles stand on the road, except in a
    // window so tall that whole rows must go below it too.
    float y = VxFunc::leftBottomDesion().y - 24;
    while (y > VxFunc::leftBottom().y) y -= 24;
    map->setPosition(VxFunc::leftBottom().x, y);
    coverVisibleArea(map);
    addChild(map, kMapZOrder);
}

engine::MenuItem* VxTeamBattle::makeButton(const ButtonPictures& pictures, int tag, int captionText) {
    // The tag alone picks the handler: kEnemyInfoTag and above go to commandCallback, lower tags
    // to buttonCallback. A new tag therefore has to be placed on the right side of that border.
    engine::MenuCallback callback = tag >= kEnemyInfoTag
                                        ? engine::menuCallback(this, &VxTeamBattle::commandCallback)
                                        : engine::menuCallback(this, &VxTeamBattle::buttonCallback);
    engine::MenuItemImage* item =
        pictureButton(pictures.normal, pictures.pressed, pictures.disabled, std::move(callback));
    // Without its picture there is no button. createMenu skips it and goes on with the next one.
    if (item == nullptr) return nullptr;
    item->setTag(tag);
    // The skill buttons pass 0 and get no caption, because createMenu gives them four labels of
    // their own.
    if (captionText > 0) {
        if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(captionText), 14, 1)) {
            // A caption longer than the button shrinks rather than touch its edges.
            const engine::Size size = item->getContentSize();
            caption->setDimensions({size.width - 10, size.height - 4});  // inside the rim
            caption->setHorizontalAlignment(engine::TextHAlignment::Center);
            caption->setVerticalAlignment(engine::TextVAlignment::Center);
            caption->setShrinkToFit(kSmallestText);
            caption->setPosition(size.width / 2, size.height / 2);
            item->addChild(caption, 1);
        }
    }
    return item;
}

void VxTeamBattle::createMenu() {
    // Skills in a row along the bottom, the commands in a row above them,
    // below the roles' feet.
    m_pCommandMenu = engine::Menu::create();
    m_pSkillMenu = engine::Menu::create();
    if (m_pCommandMenu == nullptr || m_pSkillMenu == nullptr) return;
    const engine::Vec2 corner = VxFunc::leftBottomDesion();
    const int commands = static_cast<int>(std::size(kCommandTexts));
    for (int i = 0; i < commands; ++i) {
        engine::MenuItem* item =
            makeButton({"btn5432.png", "btn5432p.png", "btn5432d.png"}, kEnemyInfoTag + i, kCommandTexts[i]);
        if (item == nullptr) continue;
        // Six commands, 71 apart, stand at x 63, 134, 205, 276, 347 and 418 from the corner. The
        // place depends on i, so a button that could not be made leaves its gap.
        item->setPosition(corner + engine::Vec2(63 + 71.0f * static_cast<float>(i), 118));
        m_pCommandMenu->addChild(item);
    }
    for (int i = 0; i < kSkillButtons; ++i) {
        engine::MenuItem* item =
            makeButton({"btn_empty9090.png", "btn_empty9090p.png", "btn_empty9090d.png"}, kSkillTag + i, 0);
        if (item == nullptr) continue;
        item->setPosition(corner + engine::Vec2(63 + 118.0f * static_cast<float>(i), 50));
        // Each line has a box of its own inside the button; a text too long
        // for it shrinks.
        const struct {
            int tag;
            int size;
            float y;
            float height;
        } lines[] = {{kSkillNameTag, 14, 74, 18},
                     {kSkillPowerTag, 12, 55, 16},
                     {kSkillCostTag, 12, 39, 16},
                     {kSkillCommentTag, 10, 18, 26}};
        // Measured from their centres, the boxes reach from 65 to 83, 47 to 63, 31 to 47 and 5 to
        // 31. The lower three touch or nearly touch their neighbours, so making one taller means
        // moving the others. The texts start empty and are found again by tag.
        for (const auto& line : lines) {
            engine::Label* label = makeLabel("", line.size);
            if (label == nullptr) continue;
            label->setPosition(45, line.y);
            label->setDimensions(engine::Size(78, line.height));  // inside the rim
            label->setHorizontalAlignment(engine::TextHAlignment::Center);
            label->setVerticalAlignment(engine::TextVAlignment::Center);
            label->setShrinkToFit(kSmallestText);
            item->addChild(label, 1, line.tag);
        }
        // Stored by i and not by how many were made, so the index still matches the tag kSkillTag
        // + i when another button is missing.
        m_aSkillButton[static_cast<size_t>(i)] = item;
        m_pSkillMenu->addChild(item);
    }
    for (engine::Menu* menu : {m_pCommandMenu, m_pSkillMenu}) {
        menu->setPosition(0, 0);
        // Both menus start hidden and with their items disabled, so no command can be given during
        // the greetings. State 9 is where update() calls showCommands(true).
        menu->setVisible(false);
        VxFunc::setMenuChildrenEnable(menu, false);
        addChild(menu, kBattleMenuZOrder);
    }
}

void VxTeamBattle::createTtfMsg() {
    initMsg();
}

void VxTeamBattle::initMsg() {
    m_strTurnFormat = VxFunc::getDataEnv(kTurnFormatText);
    // With no usable team there is no active player and the line is left as it was. The enemy's
    // line is safe to ask for either way, since getEnemySpeech gives an empty text for a missing
    // slot.
    if (const Player* player = activePlayer()) m_strPlayerLine = greeting(*player);
    m_strEnemyLine = getEnemySpeech(0);
}

// --- the steps ---------------------------------------------------------------

void VxTeamBattle::update(float /*dt*/) {
    // Without a role on each side only the failure message runs.
    if (!m_bReady && m_nBattleState != 3 && m_nBattleState != 32) return;
    // This runs every frame, so a step that opens a dialog first moves to another number, as cases
    // 5, 9, 28 and 32 do. If it did not, the next frame would open the same dialog again.
    switch (m_nBattleState) {
        case 3:
            showStageInfo();
            break;
        case 2:
            showGreetings();
            break;
        case 5:
            m_nBattleState = 6;
            say(m_strEnemyLine, Side::Enemy);
            break;
        case 7:
            showTurnInfo();
            break;
        case 9:
            // State 10 has no case here: the scene waits for the player's command.
            m_nBattleState = 10;
            showCommands(true);
            break;
        // 12 becomes 13 and 16 becomes 17, both without a case, so the scene then waits.
        // m_strEnemyLine has to hold the answer before either state is set.
        case 12:
        case 16:
            // The enemy answers the persuasion or the goodbye.
            ++m_nBattleState;
            say(m_strEnemyLine, Side::Enemy);
            break;
        case 14:
            // Set before the branch, so that a state endOnePk chooses for itself is not
            // overwritten. A general who joined ends the pair; after a refusal the player gets the
            // commands back.
            m_nBattleState = 10;
            if (m_pBattle->getPairResult() == DuelBattle::kPairRecruited)
                endOnePk(DuelBattle::kPairRecruited);
            else
                showCommands(true);
            break;
        case 18:
            swapInPlayer();
            break;
        case 20:
            walkIn();
            break;
        case 28:
            // Changed before the call, so whatever state setNewPk goes on to set is the one that
            // stands.
            m_nBattleState = 29;
            setNewPk();
            break;
        case 32:
            m_nBattleState = 33;
            battleOver();
            break;
        default:
            break;
    }
}

void VxTeamBattle::showStageInfo() {
    // State 1 waits while the notice is up. In the failure case showFailure replaces it with 31.
    m_nBattleState = 1;
    if (!m_bReady) {
        // With both sides empty the missing team is the one reported, as it is tested first.
        showFailure(m_nPlayerCount == 0 ? kNoTeamText : kNoEnemyText);
        return;
    }
    // An offline stage beyond the last one passed tells its story on the big board; one already
    // passed shows only its number and title. With 4 stages passed, stage 5 gives the story and
    // stage 4 the title.
    if (m_bOnlineBattle) {
        showNotice(m_strBattleInfo, true, true);
    } else if (m_nStageNo > koVxEvn.getIntegerForKey("VxKorro_PassNum")) {
        showNotice(m_strStory, true, true);
    } else {
        showNotice(VxFunc::formatEnv(403, m_nStageNo, m_strStageTitle), false, true);
    }
}

void VxTeamBattle::showGreetings() {
    m_nBattleState = 4;
    auto makeProfile = [this](int alignX) {
        VxProfile* profile = VxProfile::create("mg001.png");
        if (profile == nullptr) return profile;
        profile->setAlignX(alignX);
        profile->setAlignY(0);
        profile->setTextColor1(255, 204, 0);
        profile->setTextColor2(255, 102, 51);
        profile->setTextColor3(51, 255, 255);
        profile->setTextColor4(255, 255, 255);
        // Every line is blanked at creation. refreshProfiles, called below, comes after both
        // panels are made.
        for (int line = 1; line <= VxProfile::kLines; ++line) profile->setContentText(line, "");
        addChild(profile, VxSceneLayer::kDialogZOrder);
        return profile;
    };
    // Made only when still missing, so showing the greetings again reuses the panels instead of
    // stacking new ones.
    if (m_pPlayerProfile == nullptr) m_pPlayerProfile = makeProfile(0);
    if (m_pEnemyProfile == nullptr) m_pEnemyProfile = makeProfile(2);
    refreshProfiles();
    // Used without a null check because update() reaches this step only when m_bReady is set, that
    // is, when the battle has started with a role on each side.
    activePlayer()->setVisible(true);
    activeEnemy()->setVisible(true);
    VxFunc::playEff(19);
    // The player speaks first and state 4 then waits. The enemy's greeting is a step of its own,
    // state 5.
    say(m_strPlayerLine, Side::Player);
}

void VxTeamBattle::keyBackClicked() {
    // Once leaving is under way, the back key goes straight out and does not ask again.
    if (m_bLeaving) {
        leaveBattle();
        return;
    }
    askLeave();
}

// --- dialogs -------------------------------------------------------------------

void VxTeamBattle::say(const std::string& text, Side side) {
    PopMsgLayer* dialog = PopMsgLayer::create("popbacksmall.png");
    if (dialog == nullptr) return;
    const bool fast = VxFunc::getGInt(GInt::DisplaySpeed) == 1;
    const Player* speaker = side == Side::Player ? activePlayer() : activeEnemy();
    if (speaker != nullptr) {
        // Under the speaker's feet, opening towards the middle of the field:
        // the profiles above and the role itself stay in sight.
        const engine::Vec2 at = speaker->getPosition();
        dialog->setAlignX(side == Side::Player ? 6 : 5);
        dialog->setAlignY(4);
        // The enemy's dialog is placed from its right edge, hence the added role width. For feet
        // at 148 the height comes to 148 - 120 + 20 = 48 above the corner, so a change of the
        // board's picture has to change kSpeechHeight too.
        dialog->setPos(side == Side::Player ? at.x : at.x + kRoleWidth, at.y - kSpeechHeight + 20);
    } else {
        // Without a speaker to stand under, the dialog takes the same alignment as showNotice.
        dialog->setAlignX(1);
        dialog->setAlignY(1);
    }
    if (side == Side::Enemy)
        dialog->setTextColor(150, 20, 20);
    else
        dialog->setTextColor(20, 40, 150);
    dialog->setShowSpeed(fast ? 1 : 2);
    // A timed line, then the message that closes the dialog; a touch cuts the wait.
    dialog->addMsg(VxMsg::kKindTimed, fast ? 1 : 2, 0, text);
    dialog->addMsg(VxMsg::kKindClose, 0, 0, "");
    dialog->setContentText("", 18, 12, 10, -1);
    dialog->startShowMsg();
    VxDialogs::show(this, dialog);
}

// The small notice closed by its button comes ready-made from VxDialogs. The big board and the
// touch-to-close form are put together here with the same general look.
void VxTeamBattle::showNotice(const std::string& text, bool big, bool touchToClose) {
    PopMsgLayer* dialog = nullptr;
    if (!big && !touchToClose) {
        dialog = VxDialogs::notice(text, PopMsgLayer::Callback{});
    } else if ((dialog = PopMsgLayer::create(big ? "popbackbig.png" : "popback.png")) != nullptr) {
        // As the one-button notice; closed by a touch, where it records the
        // touch the battle report carries.
        dialog->setAlignX(1);
        dialog->setAlignY(1);
        dialog->setTitleColor(0, 0, 0);
        dialog->setTextColor(VxDialogs::kBlue.r, VxDialogs::kBlue.g, VxDialogs::kBlue.b);
        dialog->addMsg(VxMsg::kKindButton, 3, 18, text);
        dialog->setContentText("", 20, 12, 6, -1);
        dialog->setTyping(false, !touchToClose, 0);
        // The button is added only when a touch does not close the notice, so there is one way or
        // the other to get past it.
        if (!touchToClose)
            dialog->addButton("btn_empty5030.png", "btn_empty5030p.png", VxFunc::getDataEnv(50),
                              VxDialogs::kOkTag);
        dialog->startShowMsg();
    }
    VxDialogs::show(this, dialog);
}

void VxTeamBattle::showFailure(int text) {
    // State 31 has no case in update() and simply waits. The next number, 32, is one of the two
    // that update() lets through without a ready battle, so the scene can still reach
    // battleOver().
    m_nBattleState = 31;
    showNotice(VxFunc::getDataEnv(text), false);
}

// --- tables and roles ----------------------------------------------------------

std::string VxTeamBattle::talkLine(int row, int column) {
    return VxFunc::getCsv()->get(row, column, VxFunc::getEnvFileName(kTalkFile));
}

std::string VxTeamBattle::roleCell(int row, int column) {
    return VxFunc::getCsv()->get(row, column, VxFunc::getEnvFileName(kRolesFile));
}

std::string VxTeamBattle::greeting(const RoleStats& role) {
    // The row is the role's old ID, which numbers the roles table, and not its place in the
    // roster.
    return roleCell(role.m_nOldID, DuelStage::kGreetingColumn);
}

Player* VxTeamBattle::activePlayer() const {
    // Falls back to slot 0 before the battle exists. The range check in getPlayerRole turns an
    // empty side into null, so callers that can run without a team have to test for it.
    return getPlayerRole(m_pBattle ? m_pBattle->getPlayerSlot() : 0);
}

Player* VxTeamBattle::activeEnemy() const {
    return getEnemyRole(m_pBattle ? m_pBattle->getEnemySlot() : 0);
}

Player* VxTeamBattle::getPlayerRole(int slot) const {
    // Bounded by the number of roles accepted and not by the size of the array, so slots that were
    // never filled are not handed out.
    return slot >= 0 && slot < m_nPlayerCount ? m_aPlayer[static_cast<size_t>(slot)] : nullptr;
}

Player* VxTeamBattle::getEnemyRole(int slot) const {
    return slot >= 0 && slot < m_nEnemyCount ? m_aEnemy[static_cast<size_t>(slot)] : nullptr;
}

engine::MenuItem* VxTeamBattle::getSkillButton(int i) const {
    return i >= 0 && i < kSkillButtons ? m_aSkillButton[static_cast<size_t>(i)] : nullptr;
}

const std::string& VxTeamBattle::getEnemySpeech(int slot) const {
    // Static because the method returns a reference, which has to stay valid after the call even
    // when the slot has no speech.
    static const std::string kNone;
    return slot >= 0 && slot < m_nEnemyCount ? m_aEnemySpeech[static_cast<size_t>(slot)] : kNone;
}
