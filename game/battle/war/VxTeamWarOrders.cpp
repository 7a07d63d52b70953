// The team war's orders (skill, target, cancel, restart, the commands) and
// its strikes: the order table, one strike with its animations and floats,
// what follows it, and the end of a turn.
#include <algorithm>
#include <array>
#include <string>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/VxFunc.h"
#include "game/roles/Player.h"
#include "game/ui/VxDialogs.h"

namespace {

// Environment texts.
constexpr int kTextOrders = 704;
constexpr int kTextOrdersCe = 705;
constexpr int kTextTarget = 706;
constexpr int kTextTargetCe = 707;
constexpr int kTextHelp = 713;
constexpr int kTextSkillMp = 6;
constexpr int kTextStrike = 64;
constexpr int kTextVolley = 65;
constexpr int kTextScheme = 66;
constexpr int kTextEffect = 67;
constexpr int kTextExpFloat = 402;

constexpr int kCeKind = 4;     // strategists give schemes
constexpr int kUseNoStep = 2;  // a dialog whose closing does not step the war
constexpr int kFloatZOrder = 40;
constexpr float kFloatSeconds = 1.0f;

const engine::Color3B kPlayerNameColor(255, 0, 0);
const engine::Color3B kEnemyNameColor(0, 153, 204);
const engine::Color3B kPaleColor(51, 255, 255);
const engine::Color3B kFloatColor(255, 255, 102);
const engine::Color3B kDamageColor(255, 96, 96);
constexpr engine::Color3B kHelpColor(51, 102, 204);

// Decimal digits of a count; floats are placed by them.
int digits(int n) {
    // Negative counts are raised to 0 first, so a minus sign is not counted and the result is at
    // least 1: 0 gives 1, 125 gives 3.
    return static_cast<int>(std::to_string(std::max(n, 0)).size());
}

}  // namespace

// Visibility and the children's enabled state change together, so hidden commands are not left
// enabled; m_bCommandsShown keeps the last choice.
void VxTeamWar::showCommands(bool on) {
    m_bCommandsShown = on;
    m_pCommandMenu->setVisible(on);
    VxFunc::setMenuChildrenEnable(m_pCommandMenu, on);
}

// Puts up everything needed to order the role in m_nCurPlayer. It is entered again for each next
// role and after a cancel, so it first clears the marks left from the previous choice. A fallen
// current role is replaced by the first living one, or by slot 0 when nobody lives; without a
// Player in that slot nothing more is shown.
void VxTeamWar::showOrders() {
    if (!m_field.isAlive(WarField::kPlayerSide, m_nCurPlayer))
        m_nCurPlayer = std::max(m_field.firstLiving(WarField::kPlayerSide), 0);
    hideTargetMarks();
    Player* role = getPlayer(m_nCurPlayer);
    if (!role) return;
    WarField::Member& m = m_field.member(WarField::kPlayerSide, m_nCurPlayer);
    // Rounds up to whole pages of four: 5 skills give (5 + 3) / 4 = 2 pages, 4 give 1 and none
    // gives 0. The next line then keeps the page, counted from 1, inside that range, with 1 as the
    // least even when there are no skills.
    const int pages = static_cast<int>((m.skills.size() + kSkillButtons - 1) / kSkillButtons);
    if (m.page < 1 || m.page > pages) m.page = std::max(pages, 1);
    showBanner(VxFunc::formatEnv(role->m_nKind == kCeKind ? kTextOrdersCe : kTextOrders, role->m_strName));
    // No target is known while orders are given, so the null hides the second frame.
    placePointFrames(role, nullptr);
    showSkillButtons();
    m_pCancelMenu->setVisible(true);
    VxFunc::setMenuChildrenEnable(m_pCancelMenu, true);
    showCommands(true);
    setInfoMenusEnabled(true);
}

// Fills the four fixed buttons from the current role's page. The buttons are reused rather than
// recreated, so each one is shown, enabled and relabelled on every call, and those past the end of
// the list are hidden.
void VxTeamWar::showSkillButtons() {
    const WarField::Member& m = m_field.member(WarField::kPlayerSide, m_nCurPlayer);
    const RoleStats* role = m.role;
    for (int i = 0; i < kSkillButtons; ++i) {
        auto* item = m_pSkillMenu->getChildByTag<engine::MenuItem>(kSkillTag + i);
        if (!item) continue;
        // Pages count from 1 and buttons from 0: button 1 on page 2 is skill (2 - 1) * 4 + 1 = 5.
        const size_t index = static_cast<size_t>((m.page - 1) * kSkillButtons + i);
        // A missing role also leaves skill null, and the enabling test below relies on that: it
        // checks skill before it reads role->m_nMp.
        const VxSkill* skill = role && index < m.skills.size() ? m.skills[index].get() : nullptr;
        item->setVisible(skill != nullptr);
        // A skill the role cannot pay for stays visible but disabled; selectRoleTrick repeats the
        // same test for calls that do not come through the button.
        item->setEnabled(skill != nullptr && DuelSkills::isAffordable(*skill, role->m_nMp));
        if (!skill) continue;
        const int code = skill->m_nSkillKind;
        // The wording for the power depends on the skill's code; a code that matches none of the
        // named ones gets the effect text.
        const int powerText = code == 1 || code == DuelSkills::kCodeSpare ? kTextStrike
                              : code == DuelSkills::kCodeFar              ? kTextVolley
                              : code == DuelSkills::kCodeCe               ? kTextScheme
                                                                          : kTextEffect;
        const std::array<std::string, 4> lines = {
            skill->getName(), VxFunc::formatEnv(powerText, skill->m_nPower),
            VxFunc::formatEnv(kTextSkillMp, skill->m_nCol5, skill->m_nCol9), skill->getComment()};
        // The labels inside a button carry the tags 1 to 4, one more than their index in lines.
        for (int line = 1; line <= 4; ++line) {
            if (auto* label = item->getChildByTag<engine::Label>(line))
                label->setString(lines[static_cast<size_t>(line - 1)]);
        }
    }
    m_pSkillMenu->setVisible(true);
    m_pSkillMenu->setEnabled(true);
}

void VxTeamWar::hideSkillButtons() {
    m_pSkillMenu->setVisible(false);
    m_pSkillMenu->setEnabled(false);
}

void VxTeamWar::showBanner(const std::string& text) {
    if (m_pBannerLabel) {
        m_pBannerLabel->setString(text);
        // The label is shared with showSkillName, which colours it by side, so the plain colour
        // has to be restored for each new text.
        m_pBannerLabel->setColor(kLabelColor);
    }
    m_pBanner->setVisible(true);
}

void VxTeamWar::hideBanner() {
    m_pBanner->setVisible(false);
}

void VxTeamWar::skillCallback(engine::Ref* sender) {
    selectRoleTrick(static_cast<engine::Node*>(sender)->getTag() - kSkillTag);
}

// Takes a button of the current page as the role's skill and asks for a target. Only the index is
// stored and no MP is taken here. The role stays current until selectedAttackTarget is called, so
// pressing another button before that simply replaces the choice. The index counts over all pages,
// not within the shown one.
void VxTeamWar::selectRoleTrick(int button) {
    if (m_nBattleState != kStateOrders || m_bSidePanel || m_bAskingLeave) return;
    if (button < 0 || button >= kSkillButtons) return;
    WarField::Member& m = m_field.member(WarField::kPlayerSide, m_nCurPlayer);
    const int index = (m.page - 1) * kSkillButtons + button;
    if (!m.role || index < 0 || static_cast<size_t>(index) >= m.skills.size()) return;
    if (!DuelSkills::isAffordable(*m.skills[static_cast<size_t>(index)], m.role->m_nMp)) return;
    m.skill = index;
    showTargetMarks();
    showBanner(VxFunc::getDataEnv(m.role->m_nKind == kCeKind ? kTextTargetCe : kTextTarget));
}

// Builds one mark per living enemy, with the picture chosen by the divisor between the current
// role and that slot. The old marks go first because the divisors depend on m_nCurPlayer. A slot
// that gets no item keeps an empty entry in m_aMarks.
void VxTeamWar::showTargetMarks() {
    m_pTargetMenu->removeAllChildren();
    m_aMarks.fill(std::string());
    for (int slot = 0; slot < m_field.count(WarField::kEnemySide); ++slot) {
        Player* enemy = getEnemy(slot);
        if (!enemy || !m_field.isAlive(WarField::kEnemySide, slot)) continue;
        const std::string mark = WarRules::getTargetMarkPicture(m_field.getDivisor(m_nCurPlayer, slot));
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(mark, mark, engine::menuCallback(this, &VxTeamWar::targetCallback));
        if (!item) continue;
        // The slot travels in the tag, and targetCallback subtracts the base again: slot 2 is
        // 6002.
        item->setTag(kTargetTag + slot);
        m_aMarks[static_cast<size_t>(slot)] = mark;
        const engine::Vec2 p = enemy->getPosition();
        item->setPosition(p.x + 24, p.y + 40);
        m_pTargetMenu->addChild(item);
    }
    m_pTargetMenu->setVisible(true);
    m_pTargetMenu->setEnabled(true);
    m_bTargetMarks = true;
}

// The names in m_aMarks stay filled; getTargetMark checks m_bTargetMarks first and so returns an
// empty string from here on.
void VxTeamWar::hideTargetMarks() {
    m_pTargetMenu->removeAllChildren();
    m_pTargetMenu->setVisible(false);
    m_bTargetMarks = false;
}

std::string VxTeamWar::getTargetMark(int enemySlot) const {
    if (!m_bTargetMarks || enemySlot < 0 || enemySlot >= kSlots) return {};
    return m_aMarks[static_cast<size_t>(enemySlot)];
}

void VxTeamWar::targetCallback(engine::Ref* sender) {
    selectedAttackTarget(static_cast<engine::Node*>(sender)->getTag() - kTargetTag);
}

// Completes the current role's order and moves on to the next living role, or to the fight when
// there is none. The test of m_bTargetMarks refuses a target until selectRoleTrick has put the
// marks up, and a fallen enemy is refused as well.
void VxTeamWar::selectedAttackTarget(int slot) {
    if (m_nBattleState != kStateOrders || !m_bTargetMarks || m_bSidePanel || m_bAskingLeave) return;
    if (!m_field.isAlive(WarField::kEnemySide, slot)) return;
    m_field.member(WarField::kPlayerSide, m_nCurPlayer).target = slot;
    hideTargetMarks();
    // A negative slot means that no living role is left after this one, so all the orders are in.
    const int next = m_field.nextLiving(WarField::kPlayerSide, m_nCurPlayer);
    if (next >= 0) {
        m_nCurPlayer = next;
        showOrders();
        return;
    }
    ordersDone();
}

void VxTeamWar::selectedFuncBtn(engine::Ref* /*sender*/) {
    cancelTrick(false);
}

// Steps back in the orders. With toFirst it returns to the first living role. With the marks up it
// keeps the role and drops only the target choice. Otherwise it goes to the previous living role.
// Stored skills and targets are not erased here; they are overwritten when the role is ordered
// again.
void VxTeamWar::cancelTrick(bool toFirst) {
    if (m_nBattleState != kStateOrders || m_bSidePanel || m_bAskingLeave) return;
    if (toFirst) {
        m_nCurPlayer = std::max(m_field.firstLiving(WarField::kPlayerSide), 0);
    } else if (!m_bTargetMarks) {
        const int prev = m_field.prevLiving(WarField::kPlayerSide, m_nCurPlayer);
        // On the first living role there is no previous one, so cancelling stays there.
        m_nCurPlayer = prev >= 0 ? prev : std::max(m_field.firstLiving(WarField::kPlayerSide), 0);
    }
    showOrders();
}

void VxTeamWar::nextPage() {
    WarField::Member& m = m_field.member(WarField::kPlayerSide, m_nCurPlayer);
    // Besides skipping a lone page, this keeps an empty list away from the modulo below, where
    // pages would be 0.
    if (m.skills.size() <= static_cast<size_t>(kSkillButtons)) return;
    const int pages = static_cast<int>((m.skills.size() + kSkillButtons - 1) / kSkillButtons);
    // Wraps round from the last page to the first: with 3 pages, 1 goes to 2, 2 to 3 and 3 to 1.
    m.page = m.page % pages + 1;
    // The marks belong to a skill picked on the page being left, so a skill must be picked again
    // before a target is accepted.
    hideTargetMarks();
    showSkillButtons();
}

void VxTeamWar::commandCallback(engine::Ref* sender) {
    // The same guard stands in the order methods: commands count only while orders are being given
    // and neither a side panel nor the leave question is open.
    if (m_nBattleState != kStateOrders || m_bSidePanel || m_bAskingLeave) return;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kRestartTag:
            cancelTrick(true);
            break;
        case kPageTag:
            nextPage();
            break;
        case kLeaveTag:
            askLeave();
            break;
        case kHelpTag:
            // The war must still be in kStateOrders after the help closes, hence the use that does
            // not step it.
            VxDialogs::show(this, VxDialogs::notice(VxFunc::getDataEnv(kTextHelp), PopMsgLayer::Callback{},
                                                    DialogLook{kHelpColor, true, 16, 0}, kUseNoStep));
            break;
        default:
            break;  // texts 103 and 12 do nothing in a war
    }
}

// Clears the order controls, then lets the enemy choose. That must come before startFight, which
// sorts the strikes and may begin the first one at once.
void VxTeamWar::ordersDone() {
    hideBanner();
    hidePointFrames();
    hideSkillButtons();
    m_pCancelMenu->setVisible(false);
    showCommands(false);
    m_field.chooseEnemyOrders();
    startFight();
}

// Starts the striking half of the turn. m_bStriking is set and the info menus are disabled until
// endTurn undoes both.
void VxTeamWar::startFight() {
    m_bStriking = true;
    setInfoMenusEnabled(false);
    hideSkillButtons();
    m_field.setFightOrder();
    // When no entry can be found from the start of the table, continueFight decides what follows,
    // so the turn does not hang without a strike.
    if (m_field.seekEntry(0)) {
        oneRoleFight();
    } else {
        continueFight();
    }
}

// Begins the strike of the current table entry and returns while the animations run. The chain
// goes on through callbacks: roleActionEnd, strikeLanded, the damage float, bloodShowEnd and
// continueFight, which comes back here for the next strike. An entry without a target, skill or
// role is passed over by calling continueFight directly.
void VxTeamWar::oneRoleFight() {
    const int entry = m_field.currentEntry();
    if (entry < 0 || entry >= WarField::kOrderEntries) {
        continueFight();
        return;
    }
    const AttackSpeed e = m_field.order()[static_cast<size_t>(entry)];
    // The target is resolved now rather than when it was ordered, since earlier strikes of the
    // turn may have changed who still stands.
    const int target = m_field.resolveTarget(e.side, e.slot);
    const VxSkill* skill = m_field.chosenSkill(e.side, e.slot);
    const bool playerStrikes = e.side == WarField::kPlayerSide;
    Player* striker = playerStrikes ? getPlayer(e.slot) : getEnemy(e.slot);
    Player* defender = playerStrikes ? getEnemy(target) : getPlayer(target);
    if (target < 0 || !skill || !striker || !defender) {
        continueFight();
        return;
    }
    // m_nCurPlayer and m_nCurEnemy now hold the pair of this strike, not the role being ordered.
    // Which of them strikes is told by the state alone, and strikeLanded reads all three back when
    // the animation ends.
    if (playerStrikes) {
        m_nCurPlayer = e.slot;
        m_nCurEnemy = target;
        m_nBattleState = kStatePlayerStrikes;
    } else {
        m_nCurEnemy = e.slot;
        m_nCurPlayer = target;
        m_nBattleState = kStateEnemyStrikes;
    }
    showSkillName(skill->getName(), playerStrikes);
    placePointFrames(striker, defender);
    // The skill's effect: on the defence for plain codes, on the strike for
    // the codes from 100, on both from 200.
    const int code = skill->m_nSkillKind;
    const int effect = skill->m_nCol12;
    // The two tags tell the ends of the animations apart in roleActionEnd, so they are set before
    // either action starts.
    striker->setCombiTag(kStrikeActionTag);
    striker->addCombiAction(CombinAction::kAttack, 0, 0, code >= 100 ? effect : 0);
    defender->setCombiTag(kDefendActionTag);
    defender->addCombiAction(CombinAction::kDefence, 0, 0, code <= 99 || code >= 200 ? effect : 0);
    striker->startCombiAction();
    defender->startCombiAction();
}

void VxTeamWar::showSkillName(const std::string& name, bool playerSide) {
    showBanner(name);
    if (m_pBannerLabel) m_pBannerLabel->setColor(playerSide ? kPlayerNameColor : kEnemyNameColor);
}

// Puts one frame beside each of the two roles, or hides it when that role is null. A role at x 100
// with width 40 gets its frame at 100 + 40 + 20 = 160, at half its height.
void VxTeamWar::placePointFrames(Player* striker, Player* target) {
    auto place = [](engine::Sprite* frame, Player* role) {
        if (!frame) return;
        frame->setVisible(role != nullptr);
        if (!role) return;
        const engine::Vec2 p = role->getPosition();
        const engine::Size s = role->getContentSize();
        frame->setPosition(p.x + s.width + 20, p.y + s.height / 2);
    };
    place(m_pPointFrameB, striker);
    place(m_pPointFrame, target);
}

void VxTeamWar::hidePointFrames() {
    m_pPointFrameB->setVisible(false);
    m_pPointFrame->setVisible(false);
}

// Lets only the striker's end through, as the defender's animation ends too. The state check makes
// the strike land once: strikeLanded leaves the strike state at once, so a second end is ignored.
void VxTeamWar::roleActionEnd(engine::Node* node) {
    if (!node || node->getTag() != kStrikeActionTag) return;
    if (m_nBattleState != kStatePlayerStrikes && m_nBattleState != kStateEnemyStrikes) return;
    strikeLanded();
}

// Applies the strike to the field and shows the outcome. The side has to be read before the state
// is changed, because the state is the only record of who strikes.
void VxTeamWar::strikeLanded() {
    const bool playerStrikes = m_nBattleState == kStatePlayerStrikes;
    const int slot = playerStrikes ? m_nCurPlayer : m_nCurEnemy;
    const int target = playerStrikes ? m_nCurEnemy : m_nCurPlayer;
    // Set before the early exit below, since bloodShowEnd does nothing outside the two float
    // states and the fight would stop there.
    m_nBattleState = playerStrikes ? kStatePlayerFloat : kStateEnemyFloat;
    m_lastStrike = m_field.strike(playerStrikes ? WarField::kPlayerSide : WarField::kEnemySide, slot, target);
    const WarField::StrikeOutcome& out = m_lastStrike;
    Player* striker = playerStrikes ? getPlayer(slot) : getEnemy(slot);
    Player* defender = playerStrikes ? getEnemy(target) : getPlayer(target);
    if (!striker || !defender) {
        bloodShowEnd();
        return;
    }
    if (out.fell) defender->knee();
    refreshPanel(playerStrikes ? WarField::kEnemySide : WarField::kPlayerSide, target);
    refreshPanel(playerStrikes ? WarField::kPlayerSide : WarField::kEnemySide, slot);
    // The two refreshes above cover only the pair of the strike; after a cure by the player every
    // panel of that side is redrawn.
    if (playerStrikes && out.strike.floatText == DuelDamage::kTextCure) {
        for (int s = 0; s < m_field.count(WarField::kPlayerSide); ++s) refreshPanel(WarField::kPlayerSide, s);
    }

    const engine::Vec2 d = defender->getPosition();
    const engine::Vec2 a = striker->getPosition();
    // Over an enemy the number starts 60 to the right. Over a player's role it starts to the left,
    // further out for longer numbers: damage 125 has 3 digits, so 24 + 16 * 3 = 72.
    const engine::Vec2 damageAt =
        playerStrikes ? engine::Vec2(d.x + 60, d.y - 48)
                      : engine::Vec2(d.x - 24 - 16 * static_cast<float>(digits(out.strike.damage)), d.y - 48);
    if (out.strike.floatText != DuelDamage::kTextNone) {
        const bool pale = out.strike.floatText == DuelDamage::kTextMiss ||
                          out.strike.floatText == DuelDamage::kTextDefenceDown ||
                          out.strike.floatText == DuelDamage::kTextAttackDown;
        // The text belongs to whichever role the outcome names, so it can rise over the striker
        // instead of the defender.
        const engine::Vec2 at = out.strike.floatAtAttacker ? a : d;
        showFloat(VxFunc::getDataEnv(out.strike.floatText), engine::Vec2(at.x, at.y + 72),
                  pale ? kPaleColor : kFloatColor, false);
    }
    if (out.floatExp > 0) {
        showFloat(VxFunc::formatEnv(kTextExpFloat, out.floatExp),
                  engine::Vec2(a.x - 48 - 12 * static_cast<float>(digits(out.floatExp)), a.y - 72),
                  kFloatColor, false);
    }
    // The damage float ends the strike.
    showFloat("-" + std::to_string(out.strike.damage), damageAt, kDamageColor, true);
}

// Raises a text by 24 over one second and then removes it. Only a float marked last carries the
// fight on, so a strike must have exactly one of them.
void VxTeamWar::showFloat(const std::string& text, const engine::Vec2& at, const engine::Color3B& color,
                          bool last) {
    engine::Label* label = makeLabel(text, 18);
    if (!label) {
        // Without a label there is no action to call back, so the strike is ended here; otherwise
        // the war would wait for good.
        if (last) bloodShowEnd();
        return;
    }
    label->setColor(color);
    label->setPosition(at);
    addChild(label, kFloatZOrder);
    // A float that is not last gets a delay of zero in the same place, so one sequence serves both
    // cases.
    engine::FiniteTimeAction* end =
        last
            ? static_cast<engine::FiniteTimeAction*>(engine::CallFunc::create(this, &VxTeamWar::bloodShowEnd))
            : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0));
    label->runAction(
        engine::Sequence::create(engine::MoveBy::create(kFloatSeconds, engine::Vec2(0, 24)), end,
                                 engine::CallFunc::create([](engine::Node* n) { n->removeFromParent(); })));
}

// Accepts the end of a strike only from a float state. Once the next strike has begun or the state
// has moved on, a late call does nothing.
void VxTeamWar::bloodShowEnd() {
    if (m_nBattleState != kStatePlayerFloat && m_nBattleState != kStateEnemyFloat) return;
    continueFight();
}

// The field picks what comes next and this only carries it out: another strike, the end of the
// turn or the end of the war.
void VxTeamWar::continueFight() {
    switch (m_field.continueFight()) {
        case WarField::kNextStrike:
            oneRoleFight();
            break;
        case WarField::kTurnOver:
            endTurn();
            break;
        case WarField::kBattleOver:
            endBattle();
            break;
    }
}

// Closes a turn that leaves the war going. Fallen roles have knelt on the field since their strike
// and vanish only now.
void VxTeamWar::endTurn() {
    hidePointFrames();
    hideBanner();
    for (int side : {WarField::kPlayerSide, WarField::kEnemySide}) {
        for (int slot = 0; slot < m_field.count(side); ++slot) {
            Player* role = side == WarField::kPlayerSide ? getPlayer(slot) : getEnemy(slot);
            if (role && !m_field.isAlive(side, slot)) role->setVisible(false);
        }
    }
    // The panels are redrawn after this, so that they show the values the field holds once the
    // turn is closed.
    m_field.endTurn();
    refreshAllPanels();
    // The strikes used m_nCurPlayer for their own pair, so it is set back to the first living role
    // for the next orders.
    m_nCurPlayer = std::max(m_field.firstLiving(WarField::kPlayerSide), 0);
    m_bStriking = false;
    setInfoMenusEnabled(true);
    showTurnInfo();
}
