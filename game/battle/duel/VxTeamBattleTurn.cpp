// The duel scene's turns: the command and skill buttons, the two strikes of a
// turn with their floats, the end of a pair and the next one, a voluntary
// change of the fighting role and persuasion.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "game/battle/duel/DuelSurrender.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/Random.h"
#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"
#include "game/roles/CombinAction.h"
#include "game/roles/Player.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxMsg.h"
#include "game/ui/VxPlayerList.h"
#include "game/ui/VxProfile.h"
#include "game/ui/VxProperty.h"

namespace {

// Floats and the skill banner are added at 8 and the side panels at 11, so an open panel covers
// them.
constexpr int kFloatZOrder = 8;
constexpr int kPanelZOrder = 11;
constexpr int kPropertyViewMode = 0;  // the role on view, no tools or lists
constexpr int kSkillNameBannerTag = 777;
constexpr int kWazaFile = 6;
constexpr float kFloatSeconds = 0.8f;
constexpr float kFloatRise = 30;

// Counts the digits without a sign: -120 gives 3 and 0 gives 1. The value is widened to 64 bits
// before it is negated, because the lowest int has no positive counterpart in int.
int digitsOf(int n) {
    return static_cast<int>(std::to_string(n < 0 ? -static_cast<int64_t>(n) : n).size());
}

// The power line of a skill button by skill kind code.
int powerText(int code) {
    // Code 1 and kCodeSpare share one text. A code not listed here falls to 67, so a new skill
    // kind still gets a power line.
    switch (code) {
        case 1:
        case DuelSkills::kCodeSpare:
            return 64;
        case DuelSkills::kCodeFar:
            return 65;
        case DuelSkills::kCodeCe:
            return 66;
        default:
            return 67;
    }
}

// Finds the label by tag inside the button and does nothing when the button has no such label, so
// callers need no check of their own.
void setLabel(engine::Node* item, int tag, const std::string& text) {
    if (auto* label = item->getChildByTag<engine::Label>(tag)) label->setString(text);
}

}  // namespace

// --- buttons -------------------------------------------------------------------

void VxTeamBattle::showCommands(bool shown) {
    // The flag is stored before anything else, because setSkillButtons below reads it to decide
    // whether a filled button may be seen and pressed.
    m_bCommandShown = shown;
    for (engine::Menu* menu : {m_pCommandMenu, m_pSkillMenu}) {
        if (menu == nullptr) continue;
        menu->setVisible(shown);
        VxFunc::setMenuChildrenEnable(menu, shown);
    }
    // The loop above treats each menu as a whole. This pass comes after it to settle the skill
    // buttons one by one, hiding those without a skill and disabling those the role cannot pay
    // for. Run earlier, its result would be overwritten by the loop.
    setSkillButtons();
}

void VxTeamBattle::setSkillButtons() {
    const VxSkillList& skills = m_pBattle->getPlayerSkills();
    const int count = static_cast<int>(skills.size());
    // Rounds up, so a partly filled page counts. If a page held 4 buttons, 9 skills would give (9
    // + 3) / 4 = 3 pages. An empty list still has one page, which keeps the page number valid
    // while all its buttons are hidden.
    const int pages = std::max(1, (count + kSkillButtons - 1) / kSkillButtons);
    // A new role starts on its last page, the strongest skills.
    if (m_nSkillPage < 1 || m_nSkillPage > pages) m_nSkillPage = pages;
    const Player* player = activePlayer();
    // Without an active role the MP counts as 0, so the buttons are judged against an empty pool
    // instead of reading a null role.
    const int mp = player != nullptr ? player->m_nMp : 0;
    for (int i = 0; i < kSkillButtons; ++i) {
        engine::MenuItem* item = m_aSkillButton[static_cast<size_t>(i)];
        if (item == nullptr) continue;
        // Pages count from 1 and skills from 0. With 4 buttons a page, the first button of page 2
        // shows skill (2 - 1) * 4 + 0 = 4. buttonCallback uses the same formula, so the two must
        // change together.
        const int index = (m_nSkillPage - 1) * kSkillButtons + i;
        if (index >= count) {
            item->setVisible(false);
            item->setEnabled(false);
            continue;
        }
        const VxSkill& skill = *skills[static_cast<size_t>(index)];
        setLabel(item, kSkillNameTag, skill.getName());
        setLabel(item, kSkillPowerTag, VxFunc::formatEnv(powerText(skill.m_nSkillKind), skill.m_nPower));
        setLabel(item, kSkillCostTag, VxFunc::formatEnv(6, skill.m_nCol5, skill.m_nCol9));
        setLabel(item, kSkillCommentTag, skill.getComment());
        item->setVisible(m_bCommandShown);
        item->setEnabled(m_bCommandShown && DuelSkills::isAffordable(skill, mp));
    }
    if (m_pCommandMenu != nullptr) {
        // The page button is of use with more than one page, so it is shown just when the skills
        // do not fit on the first.
        if (engine::Node* page = m_pCommandMenu->getChildByTag(kPageTag))
            page->setVisible(count > kSkillButtons);
    }
}

void VxTeamBattle::commandCallback(engine::Ref* sender) {
    // A press counts while the commands are shown, the battle is in state 10 and no side panel is
    // open. buttonCallback keeps the same three conditions, so a press that arrives late cannot
    // start a second action.
    if (!m_bCommandShown || m_nBattleState != 10 || m_bSidePanel) return;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kEnemyInfoTag:
            openProperty(activeEnemy());
            break;
        case kPlayerInfoTag:
            openProperty(activePlayer());
            break;
        case kChangeTag:
            openPlayerList();
            break;
        case kPageTag: {
            const int count = static_cast<int>(m_pBattle->getPlayerSkills().size());
            const int pages = std::max(1, (count + kSkillButtons - 1) / kSkillButtons);
            // Steps forward and wraps round: with 3 pages, page 1 gives 1 % 3 + 1 = 2, and page 3
            // gives 3 % 3 + 1 = 1.
            m_nSkillPage = m_nSkillPage % pages + 1;
            setSkillButtons();
            break;
        }
        case kPersuadeTag:
            persuade();
            break;
        case kLeaveTag:
            askLeave();
            break;
        default:
            break;
    }
}

void VxTeamBattle::buttonCallback(engine::Ref* sender) {
    if (!m_bCommandShown || m_nBattleState != 10 || m_bSidePanel) return;
    // The skill buttons are tagged in a row from kSkillTag, so the difference is the place on the
    // page. A tag outside that row is dropped.
    const int button = static_cast<engine::Node*>(sender)->getTag() - kSkillTag;
    if (button < 0 || button >= kSkillButtons) return;
    // When the battle refuses the choice the commands stay up and the state stays 10, so the
    // player can pick again.
    if (!m_pBattle->chooseSkills((m_nSkillPage - 1) * kSkillButtons + button)) return;
    // The commands go away before the strike starts. startStrike then leaves state 10, which shuts
    // out further presses as well.
    showCommands(false);
    startStrike();
}

// --- the turn --------------------------------------------------------------------

void VxTeamBattle::showTurnInfo() {
    m_nBattleState = 8;
    // The battle starts the turn first, since the regained points and the turn number shown below
    // come from it. The profiles are rewritten just when one of the sides regained something.
    const DuelBattle::Regeneration regained = m_pBattle->startTurn();
    if (regained.player > 0 || regained.enemy > 0) refreshProfiles();
    const int turn = m_pBattle->getTurnCount();
    // The second number counts the turns left with the present one included: turn 1 shows
    // kLastTurn, and the last turn shows 1.
    say(VxFunc::formatText(m_strTurnFormat, turn, DuelBattle::kLastTurn + 1 - turn), Side::Centre);
}

// Starts the animations of one strike without applying its result, which waits for onStrikeEnd. It
// serves the first strike of a turn, from buttonCallback, and the other side's, from bloodShowEnd,
// asking the battle each time who strikes. Both active roles must exist, as they are used here
// without a check.
void VxTeamBattle::startStrike() {
    const bool playerStrikes = m_pBattle->isPlayerStriking();
    // The state also records the side for later: 23 means the player strikes and 25 the enemy.
    // onStrikeEnd turns them into 24 and 26.
    m_nBattleState = playerStrikes ? 23 : 25;
    Player* player = activePlayer();
    Player* enemy = activeEnemy();
    Player* striker = playerStrikes ? player : enemy;
    Player* defender = playerStrikes ? enemy : player;
    const VxSkill* skill = playerStrikes ? m_pBattle->getPlayerSkill() : m_pBattle->getEnemySkill();
    // A strike without a skill has code 0 and effect 0, so neither role shows an effect and no
    // name banner appears.
    const int code = skill != nullptr ? skill->m_nSkillKind : 0;
    const int effect = skill != nullptr ? skill->m_nCol12 : 0;
    // Damage and debuffs show on the defender, buffs on the striker, a reset on both.
    const int strikerEffect = code >= 100 ? effect : 0;
    // The ranges overlap on purpose from 200 up. Code 50 puts the effect on the defender, 150 on
    // the striker, and 200 on both.
    const int defenderEffect = code <= 99 || code >= 200 ? effect : 0;
    if (skill != nullptr) showSkillName(skill->getName(), playerStrikes);

    for (Player* role : {player, enemy}) {
        role->stopCombiAction();
        // The first strike of the battle brings both from their starts.
        if (!m_bWalkedIn) {
            const engine::Vec2& to = role == player ? m_posPlayerBattle : m_posEnemyBattle;
            role->addCombiAction(CombinAction::kWalk, static_cast<int>(to.x), static_cast<int>(to.y), 0);
        }
        // The turn to face the opponent is queued after the walk, so both roles end the approach
        // looking at each other, the player to the right and the enemy to the left.
        role->addCombiAction(CombinAction::kFace, role == player ? Role::kRight : Role::kLeft, 0, 0);
    }
    // Set after the loop and not inside it, or the second role would skip its walk and strike from
    // its start position. walkIn and onPlayerListClosed also read the flag to know whether the
    // roles have left their starts.
    m_bWalkedIn = true;
    striker->addCombiAction(CombinAction::kAttack, 0, 0, strikerEffect);
    defender->addCombiAction(CombinAction::kDefence, 0, 0, defenderEffect);
    // The two tags tell the ends of the animations apart. roleActionEnd ignores the defender's and
    // lets the striker's resolve the strike, so one strike is counted once although two roles
    // finish.
    striker->setCombiTag(kStrikeTag);
    defender->setCombiTag(kDefenceTag);
    striker->startCombiAction();
    defender->startCombiAction();
}

void VxTeamBattle::roleActionEnd(engine::Node* node) {
    if (node == nullptr) return;
    // The striker's tag has no case of its own and arrives in the default branch. There the state
    // must be 23 or 25, so an action that ends in another phase of the battle has no effect.
    switch (node->getTag()) {
        case kBackAtStartTag:
            onBackAtStart();
            break;
        case kPlayerInPlaceTag:
        case kEnemyInPlaceTag:
            onInPlace();
            break;
        case kDefenceTag:
            break;
        default:
            if (m_nBattleState == 23 || m_nBattleState == 25) onStrikeEnd();
            break;
    }
}

void VxTeamBattle::onStrikeEnd() {
    const bool playerStrikes = m_nBattleState == 23;
    // Leaving 23 or 25 before the strike is resolved keeps a further action end from striking
    // twice, and 24 or 26 is what bloodShowEnd waits for.
    m_nBattleState = playerStrikes ? 24 : 26;
    // The damage is worked out here, once the animation is over. Floats and profiles below
    // therefore show the values after the strike.
    const DuelDamage::Strike strike = m_pBattle->strike();
    const Player* player = activePlayer();
    const Player* enemy = activeEnemy();
    const engine::Vec2 p = player->getPosition();
    const engine::Vec2 e = enemy->getPosition();

    // Texts at a role: beside the enemy or left of the player, at the player's height.
    const engine::Vec2 byEnemy(e.x + 4, p.y);
    const engine::Vec2 byPlayer(p.x - 24, p.y);
    if (strike.floatText != DuelDamage::kTextNone) {
        // Cold texts are the miss and the two lowered values and float in light blue; the others
        // are yellow.
        const bool cold = strike.floatText == DuelDamage::kTextMiss ||
                          strike.floatText == DuelDamage::kTextDefenceDown ||
                          strike.floatText == DuelDamage::kTextAttackDown;
        // The text belongs to the attacker or the defender, and this turns that into a side of the
        // screen. If the player strikes and the text is the defender's, it goes to the enemy; if
        // the enemy strikes and the text is the attacker's, it goes there too. The other two cases
        // go to the player.
        const bool atEnemy = playerStrikes != strike.floatAtAttacker;
        showFloat(VxFunc::getDataEnv(strike.floatText), atEnemy ? byEnemy : byPlayer,
                  cold ? engine::Color3B(51, 255, 255) : engine::Color3B(255, 255, 102), false);
    }
    // Every strike ends with its damage, a miss too ("-0" under the miss text), as in the war.
    const std::string damage = "-" + std::to_string(strike.damage);
    // Floats are anchored at their lower left corner, so one left of the player must start further
    // out the longer it is, 16 for each digit. A damage of 45 starts at p.x - 24 - 32 = p.x - 56.
    // To the right of the enemy no such shift is needed.
    const engine::Vec2 damageAt =
        playerStrikes
            ? engine::Vec2(e.x + 60, e.y - 48)
            : engine::Vec2(p.x - 24 - 16.0f * static_cast<float>(digitsOf(strike.damage)), p.y - 48);
    // Experience floats beside the player whichever side struck. The two extra places leave room
    // for the text around the number: 120 takes 3 + 2 places and starts at p.x - 24 - 80 = p.x -
    // 104.
    if (strike.exp > 0) {
        showFloat(VxFunc::formatEnv(DuelDamage::kTextExp, strike.exp),
                  engine::Vec2(p.x - 24 - 16.0f * static_cast<float>(digitsOf(strike.exp) + 2), p.y - 48),
                  engine::Color3B(255, 255, 102), false);
    }
    refreshProfiles();
    // The damage float is the last: its end moves the battle on.
    showFloat(damage, damageAt, engine::Color3B(255, 60, 60), true);
}

void VxTeamBattle::showSkillName(const std::string& name, bool player) {
    // A banner lives 1.5 seconds, so the one of the strike before may still be up. Removing it by
    // its tag keeps two names from lying over each other.
    removeChildByTag(kSkillNameBannerTag);
    engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1("skillname.png");
    // If the picture cannot be loaded, an empty sprite takes its place and still carries the name.
    engine::Sprite* banner =
        texture != nullptr ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    if (banner == nullptr) return;
    banner->setPosition(VxFunc::top() + engine::Vec2(0, -96));
    if (engine::Label* label = makeLabel(name, 18)) {
        label->setColor(player ? engine::Color3B(255, 0, 0) : engine::Color3B(0, 153, 204));
        const engine::Size size = banner->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        banner->addChild(label);
    }
    addChild(banner, kFloatZOrder, kSkillNameBannerTag);
    banner->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.5f),
                                 engine::CallFunc::create([](engine::Node* n) { n->removeFromParent(); })));
}

// Shows a text that rises by kFloatRise and then removes itself. With last set, its end also calls
// bloodShowEnd, so a strike must show exactly one such float: with none the battle would stand
// still.
void VxTeamBattle::showFloat(const std::string& text, const engine::Vec2& at, const engine::Color3B& color,
                             bool last) {
    // An empty or missing label still carries the timing, so the battle goes on.
    engine::Node* node = text.empty() ? nullptr : makeLabel(text, 20);
    if (node == nullptr) node = engine::Node::create();
    node->setColor(color);
    node->setAnchorPoint({0, 0});
    node->setPosition(at);
    addChild(node, kFloatZOrder);
    engine::FiniteTimeAction* rise = engine::MoveBy::create(kFloatSeconds, {0, kFloatRise});
    engine::FiniteTimeAction* gone = engine::CallFunc::create([](engine::Node* n) { n->removeFromParent(); });
    // The battle moves on before the float is removed. The sequence runs on the float itself, so
    // removing it first could end the sequence before bloodShowEnd is called.
    if (last)
        node->runAction(engine::Sequence::create(
            rise, engine::CallFunc::create(this, &VxTeamBattle::bloodShowEnd), gone));
    else
        node->runAction(engine::Sequence::create(rise, gone));
}

void VxTeamBattle::bloodShowEnd() {
    // States 24 and 26 are set by onStrikeEnd alone in these steps, so a float that ends in
    // another state does not push the battle forward.
    if (m_nBattleState != 24 && m_nBattleState != 26) return;
    switch (m_pBattle->afterStrike()) {
        case DuelBattle::kStepPairOver:
            endOnePk(m_pBattle->getPairResult());
            break;
        case DuelBattle::kStepOtherStrikes:
            startStrike();
            break;
        case DuelBattle::kStepNextTurn:
            // State 7 is also where onInPlace leaves the battle after a new role has come in, so
            // both ways lead into a turn through the same state.
            m_nBattleState = 7;
            break;
        default:
            endBattle();
            break;
    }
}

void VxTeamBattle::refreshProfiles() {
    writeProfile(m_pPlayerProfile, activePlayer());
    writeProfile(m_pEnemyProfile, activeEnemy());
}

void VxTeamBattle::writeProfile(VxProfile* profile, const RoleStats* role) {
    // A missing profile or role is passed over, so refreshProfiles may be called when one side has
    // nothing to show.
    if (profile == nullptr || role == nullptr) return;
    profile->editText1(role->m_bKami ? VxFunc::formatEnv(688, role->m_strName) : role->m_strName);
    profile->editText2("HP:" + std::to_string(role->m_nHp) + "/" + std::to_string(role->m_nMaxHp));
    profile->editText3("MP:" + std::to_string(role->m_nMp) + "/" + std::to_string(role->m_nMaxMp));
    profile->editText4("Lv." + std::to_string(role->m_nLevel));
}

// --- pairs -------------------------------------------------------------------------

void VxTeamBattle::endOnePk(int r) {
    Player* player = activePlayer();
    Player* enemy = activeEnemy();
    switch (r) {
        case DuelBattle::kPairEnemyBeaten:
            VxFunc::playEff(enemy->m_nSound2);
            enemy->knee();
            break;
        case DuelBattle::kPairPlayerBeaten:
            VxFunc::playEff(enemy->m_nSound1);
            player->knee();
            break;
        default:
            VxFunc::playEff(17);
            break;
    }
    // The two roles were fetched before this call, so the message below names the pair that has
    // just fought.
    const DuelBattle::PairEnd end = m_pBattle->endOnePk(r);
    // A win and a defeat each draw a text from a range of their own, 30 to 39 and 40 to 49; the
    // remaining results use 28. One argument list serves all of them, so its order must suit each
    // text in both ranges.
    const int text = r == DuelBattle::kPairEnemyBeaten    ? random_range(30, 39)
                     : r == DuelBattle::kPairPlayerBeaten ? random_range(40, 49)
                                                          : 28;
    std::string message = VxFunc::formatEnv(text, player->m_strName, enemy->m_strName,
                                            m_pBattle->getTurnCount(), player->m_strName, end.exp, end.fame);
    // After a defeat the message ends here, without lines about levels or missing experience.
    if (r != DuelBattle::kPairPlayerBeaten) {
        if (end.levels > 0) {
            if (player->m_nHp > 0) player->setSprite();  // the stage of the picture may change
            message += "^" + levelUpText(*player, end);
            if (end.newSkill != nullptr) {
                message += "^" + VxFunc::formatEnv(62, end.newSkill->getName());
                // -1 lies outside the pages, so setSkillButtons moves to the last page, counted
                // anew with the skill just gained.
                m_nSkillPage = -1;
                setSkillButtons();
            }
        }
        if (player->isFullLevel()) {
            message += "^" + VxFunc::formatEnv(564, player->m_strName);
        } else {
            // The experience still missing, at least 1 and held within an int. With 500 needed and
            // 480 reached it is 20; with 500 or more reached it would be 0 or less and shows as 1.
            const int need =
                clampToInt(std::max<int64_t>(player->GetLevelExp(player->m_nLevel + 1) - player->m_nExp, 1));
            message += "^" + VxFunc::formatEnv(61, need, player->m_nExp);
        }
        if (end.levels > 0) {
            player->savePlayerData(true);
            VxFunc::saveCaningValue();
        }
    }
    refreshProfiles();
    m_nBattleState = 27;
    showNotice(message, true);
}

std::string VxTeamBattle::levelUpText(const RoleStats& role, const DuelBattle::PairEnd& end) const {
    const auto& g = role.m_nLvUpGain;
    const int attack = g[RoleStats::kGainAttack];
    const int defence = g[RoleStats::kGainDefence];
    const int farAttack = g[RoleStats::kGainFarAttack];
    const int farDefence = g[RoleStats::kGainFarDefence];
    const int ceAttack = g[RoleStats::kGainCeAttack];
    const int ceDefence = g[RoleStats::kGainCeDefence];
    const int speed = g[RoleStats::kGainSpeed];
    const int lucky = g[RoleStats::kGainLucky];
    const int waza = role.m_nNewWazaIndex;
    // The index is checked against the table of wazas before it is used. When there is no new waza
    // the shorter text 675 is taken, which gets the same values without the last two.
    if (role.m_nNewWazaCount <= 0 || waza < 0 || waza >= RoleStats::kWazaCount) {
        return VxFunc::formatEnv(675, role.m_strName, end.oldLevel, role.m_nLevel, attack, defence, farAttack,
                                 farDefence, ceAttack, ceDefence, speed, lucky);
    }
    // The index counts from 0, while the rows of the file and getWaza count from 1, so index 4
    // reads row 5.
    const std::string wazaName = VxFunc::getCsv()->get(waza + 1, 1, VxFunc::getEnvFileName(kWazaFile));
    return VxFunc::formatEnv(60, role.m_strName, end.oldLevel, role.m_nLevel, attack, defence, farAttack,
                             farDefence, ceAttack, ceDefence, speed, lucky, wazaName, role.getWaza(waza + 1));
}

void VxTeamBattle::setNewPk() {
    switch (m_pBattle->setNewPk()) {
        case DuelBattle::kStepEnemyEnters: {
            // The whole side is hidden first, since the beaten role may still be kneeling in view.
            // enterRole then shows the active one alone.
            for (Player* role : m_aEnemy) {
                if (role != nullptr) role->setVisible(false);
            }
            enterRole(activeEnemy(), m_posEnemyStart, Role::kLeft);
            // Remembered until onInPlace: walkIn reads it to know which side has to walk and where
            // to.
            m_entering = Entering::Enemy;
            refreshProfiles();
            m_nBattleState = 19;
            say(getEnemySpeech(m_pBattle->getEnemySlot()), Side::Enemy);
            break;
        }
        case DuelBattle::kStepPlayerEnters: {
            for (Player* role : m_aPlayer) {
                if (role != nullptr) role->setVisible(false);
            }
            enterRole(activePlayer(), m_posPlayerStart, Role::kRight);
            m_entering = Entering::Player;
            // The newcomer has a skill list of its own, so the page of the role before must not be
            // kept. An entering enemy leaves the player's page as it is.
            m_nSkillPage = -1;
            refreshProfiles();
            m_nBattleState = 19;
            say(greeting(*activePlayer()), Side::Player);
            break;
        }
        default:
            endBattle();
            break;
    }
}

void VxTeamBattle::enterRole(Player* role, const engine::Vec2& start, int facing) {
    // Old actions are stopped before the role is placed, or a walk still running could carry it
    // away from its start.
    role->stopCombiAction();
    role->setPosition(start);
    role->setDirection(facing);
    role->setScaleNormal();
    role->setVisible(true);
}

void VxTeamBattle::walkIn() {
    m_nBattleState = 10;
    // Before the first strike everyone still waits at the start.
    if (!m_bWalkedIn) {
        onInPlace();
        return;
    }
    const bool enemy = m_entering == Entering::Enemy;
    Player* role = enemy ? activeEnemy() : activePlayer();
    const engine::Vec2& to = enemy ? m_posEnemyBattle : m_posPlayerBattle;
    role->stopCombiAction();
    role->addCombiAction(CombinAction::kWalk, static_cast<int>(to.x), static_cast<int>(to.y), 0);
    role->addCombiAction(CombinAction::kFace, enemy ? Role::kLeft : Role::kRight, 0, 0);
    // Either tag brings the end of the walk to onInPlace through roleActionEnd.
    role->setCombiTag(enemy ? kEnemyInPlaceTag : kPlayerInPlaceTag);
    role->startCombiAction();
}

void VxTeamBattle::onInPlace() {
    // The value is taken and cleared at once, so a second report of the same arrival finds None
    // and returns. After a change the state is still the 10 set by walkIn, which the buttons need.
    const Entering entering = m_entering;
    m_entering = Entering::None;
    if (entering == Entering::None) return;
    if (entering == Entering::Change) {
        // A change does not use up the turn.
        showCommands(true);
    } else {
        m_nBattleState = 7;
    }
}

// --- side panels ------------------------------------------------------------------------

void VxTeamBattle::openProperty(Player* role) {
    VxProperty* panel = role != nullptr ? VxProperty::create("mg002.png") : nullptr;
    if (panel == nullptr) return;
    panel->setAlignX(1);
    panel->setAlignY(1);
    panel->setRole(role);
    panel->setOpenMode(kPropertyViewMode);
    panel->setCallbackFunc(this, &VxTeamBattle::onPropertyClosed);
    // The flag blocks commandCallback and buttonCallback while the panel is open. It is set after
    // the panel exists, so a failed creation leaves the commands usable.
    m_bSidePanel = true;
    showCommands(false);
    addChild(panel, kPanelZOrder);
}

void VxTeamBattle::onPropertyClosed(engine::Node* /*node*/) {
    m_bSidePanel = false;
    showCommands(true);
}

// --- voluntary change -----------------------------------------------------------------

void VxTeamBattle::openPlayerList() {
    // The list shows the hit points the records hold now.
    for (Player* role : m_aPlayer) {
        if (role != nullptr) role->savePlayerData(false);
    }
    VxPlayerList* list = VxPlayerList::create("mg011.png");
    if (list == nullptr) return;
    list->setAlignX(1);
    list->setAlignY(1);
    // The role now fighting is left out of the list by its number, not by its slot.
    list->setExcludeRole(m_aPlayerNo[static_cast<size_t>(m_pBattle->getPlayerSlot())]);
    list->setCallbackFunc(this, &VxTeamBattle::onPlayerListClosed);
    m_bSidePanel = true;
    showCommands(false);
    addChild(list, kPanelZOrder);
}

void VxTeamBattle::onPlayerListClosed(engine::Node* node) {
    m_bSidePanel = false;
    // The tag of the node carries the chosen entry: kSlotTag + 2 means entry 2. A null node gives
    // -1, the same as no choice.
    const int entry = node != nullptr ? node->getTag() - VxPlayerList::kSlotTag : -1;
    int slot = -1;
    if (entry >= 0 && entry < VxPlayerList::kSlots) {
        // The panel counts entries of the battle list; find the slot of that role.
        const int number = m_aListNo[static_cast<size_t>(entry)];
        for (int i = 0; i < m_nPlayerCount && number > 0; ++i) {
            if (m_aPlayerNo[static_cast<size_t>(i)] == number) slot = i;
        }
    }
    const Player* chosen = getPlayerRole(slot);
    // A missing role, the one already fighting or one without hit points cannot take over. The
    // commands come back and nothing else has changed.
    if (chosen == nullptr || slot == m_pBattle->getPlayerSlot() || chosen->m_nHp <= 0) {
        showCommands(true);
        return;
    }
    m_nNextPlayer = slot;
    m_entering = Entering::Change;
    // Before the first strike the role is still at its start, so the walk back is skipped and the
    // farewell begins directly.
    if (!m_bWalkedIn) {
        onBackAtStart();
        return;
    }
    Player* leaving = activePlayer();
    leaving->stopCombiAction();
    leaving->addCombiAction(CombinAction::kWalk, static_cast<int>(m_posPlayerStart.x),
                            static_cast<int>(m_posPlayerStart.y), 0);
    leaving->setCombiTag(kBackAtStartTag);
    leaving->startCombiAction();
}

void VxTeamBattle::onBackAtStart() {
    if (m_entering != Entering::Change) return;
    const int row = DuelSurrender::getGoodbyeRow();
    // Both lines come from the same row, so the answer fits the farewell. The enemy's is kept for
    // later while the player's is spoken now.
    m_strPlayerLine = talkLine(row, DuelSurrender::kPlayerLineColumn);
    m_strEnemyLine = talkLine(row, DuelSurrender::kEnemyLineColumn);
    m_nBattleState = 15;
    say(m_strPlayerLine, Side::Player);
}

void VxTeamBattle::swapInPlayer() {
    m_nBattleState = 19;
    // Fetched before changePlayer, because activePlayer may name the newcomer afterwards. The old
    // role is hidden just when the battle accepts the change. m_entering is still Change here, so
    // the walk in ends with the commands and not with a new turn.
    Player* leaving = activePlayer();
    if (m_pBattle->changePlayer(m_nNextPlayer)) leaving->setVisible(false);
    m_nNextPlayer = -1;
    enterRole(activePlayer(), m_posPlayerStart, Role::kRight);
    m_nSkillPage = -1;
    refreshProfiles();
    say(greeting(*activePlayer()), Side::Player);
}

// --- persuasion -------------------------------------------------------------------------

void VxTeamBattle::persuade() {
    showCommands(false);
    // The outcome is settled at once. The talk that follows is picked by it, so the two lines
    // already fit the result.
    const int result = m_pBattle->persuade();
    const int row = DuelSurrender::getTalkRow(result);
    m_strPlayerLine = talkLine(row, DuelSurrender::kPlayerLineColumn);
    m_strEnemyLine = talkLine(row, DuelSurrender::kEnemyLineColumn);
    m_nBattleState = 11;
    say(m_strPlayerLine, Side::Player);
}
