// Role presentation: the role sheet's animations and their states, facings,
// walking, the combined-action queue and the timed strike sounds and effects.
#include "game/roles/Role.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/CallFunc.h"
#include "engine/Log.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "game/core/VxFunc.h"
#include "game/roles/VxEffect.h"

namespace {

constexpr int kDefenceSound = 7;

// Asked again at each scale change, so the result follows the current battle kind and not the one
// at creation.
bool inWar() {
    return VxFunc::getGInt(GInt::BattleKind) == BattleKind::kTeamWar;
}

// A millisecond stamp that is never 0 (0 means "none").
uint32_t stampNow() {
    const uint32_t now = VxFunc::getMillisecondNow();
    return now == 0 ? 1 : now;
}

bool isLoopingState(int state) {
    // The range test relies on the four idle states being consecutive in the enum. These states
    // and the knee repeat forever; strike states end through actionFinished.
    return (state >= Role::kStateIdleFront && state <= Role::kStateIdleRight) || state == Role::kStateKnee;
}

}  // namespace

bool Role::init() {
    if (!Sprite::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    setTag(0);
    return true;
}

// --- fills ------------------------------------------------------------------

bool Role::setDataPlayerFromMem(int roleNo, bool withSprite) {
    // The stats come first because setSprite picks its frames and scales from them. A failed fill
    // leaves the effect and the animations as they were.
    if (!RoleStats::setDataPlayerFromMem(roleNo)) return false;
    if (withSprite) {
        initEffect();
        setSprite();
    }
    return true;
}

bool Role::setDataEnemy(int row, int level, bool withSprite) {
    if (!RoleStats::setDataEnemy(row, level)) return false;
    if (withSprite) {
        initEffect();
        setSprite();
    }
    return true;
}

bool Role::setDataEnemyByList(std::string_view list) {
    // Unlike the two fills above, this one builds the effect and sprite whatever the result, which
    // is merely passed on to the caller.
    const bool filled = RoleStats::setDataEnemyByList(list);
    initEffect();
    setSprite();
    return filled;
}

void Role::initEffect() {
    // A role can be filled again, and must not gain a second effect child.
    if (m_pEffect != nullptr) return;
    m_pEffect = VxEffect::create();
    addChild(m_pEffect, kEffectZOrder);
}

// --- sprite and animations ----------------------------------------------------

std::string Role::frameName(int bmp, int level, int frame) {
    // Levels up to 9 use stage 1, 10 to 29 stage 2, and 30 upwards stage 3. Sheet 7 at level 12,
    // frame 3, gives "0702_03.png".
    const int stage = level < 10 ? 1 : (level < 30 ? 2 : 3);
    char name[48];
    std::snprintf(name, sizeof name, "%02d%02d_%02d.png", bmp, stage, frame);
    return name;
}

void Role::setSprite() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // Shared by all the animations built below, so a missing sheet logs one line per rebuild
    // instead of one per frame. Missing frames are left out and the animation gets shorter.
    bool reported = false;
    auto frames = [&](std::initializer_list<int> numbers) {
        engine::Animation* animation = engine::Animation::create();
        animation->setDelayPerUnit(kFrameDelay);
        for (int n : numbers) {
            const std::string name = frameName(m_nBmp, m_nLevel, n);
            if (engine::SpriteFrame* frame = cache->spriteFrameByName(name)) {
                animation->addSpriteFrame(frame);
            } else if (!reported) {
                engine::log("role frame missing: " + name);
                reported = true;
            }
        }
        return engine::Animate::create(animation);
    };
    auto forever = [&](std::initializer_list<int> numbers) {
        return engine::RepeatForever::create(frames(numbers));
    };
    // The role owns these actions and they only run on it, so the call back
    // into it needs no retain.
    auto once = [&](std::initializer_list<int> numbers) {
        return engine::Sequence::create(
            frames(numbers), engine::CallFunc::create(std::function<void()>([this] { actionFinished(); })));
    };
    // Left and right share the side frames; play mirrors them for the right.
    m_pIdleFront = forever({1, 2});
    m_pIdleBack = forever({3, 4});
    m_pIdleSide = forever({5, 6});
    m_pKnee = forever({7, 8});
    // Repeating a number holds that picture: the guard pose lasts three frame delays before frame
    // 12.
    m_pDefenceFront = once({9, 9, 9, 12});
    m_pDefenceBack = once({10, 10, 10, 12});
    m_pDefenceSide = once({11, 11, 11, 12});
    m_pAttackFront = once({14, 15, 16, 17});
    m_pAttackBack = once({18, 19, 20, 21});
    m_pAttackSide = once({22, 23, 24, 25});

    if (engine::SpriteFrame* first = cache->spriteFrameByName(frameName(m_nBmp, m_nLevel, 1)))
        setDisplayFrame(first);
    // A rebuilt sheet (a new stage after a level-up) replaces a looping
    // animation at once; a strike in progress ends on its own.
    const int state = m_nAnimState;
    if (isLoopingState(state)) {
        // Without this, play would see the state it already has and return, leaving the animation
        // of the old sheet running.
        m_nAnimState = kStateNone;
        if (state == kStateKnee)
            knee();
        else
            idle();
    }
    initScaleRate();
}

void Role::play(int state, const engine::RefPtr<engine::Action>& animation, bool flip) {
    // Lets idle be called on each frame of a walk without restarting the animation. It also means
    // that a strike repeated in the same state does not begin again.
    if (m_nAnimState == state) return;
    // This also removes a strike's closing call, so a strike that is interrupted does not reach
    // actionFinished.
    stopAllActions();
    m_bFlip = flip;
    setFlipX(flip);
    if (animation) runAction(animation.get());
    m_nAnimState = state;
}

void Role::idle() {
    switch (m_nDirection) {
        case kBack:
            idleBack();
            break;
        case kLeft:
            idleLeft();
            break;
        case kRight:
            idleRight();
            break;
        default:
            idleFront();
            break;
    }
}

void Role::idleFront() {
    play(kStateIdleFront, m_pIdleFront, false);
}
void Role::idleBack() {
    play(kStateIdleBack, m_pIdleBack, false);
}
void Role::idleLeft() {
    play(kStateIdleLeft, m_pIdleSide, false);
}
void Role::idleRight() {
    play(kStateIdleRight, m_pIdleSide, true);
}

void Role::attack() {
    setScaleBattle();
    // Starts the delay after which update plays the sound or shows the effect; the animation
    // itself carries neither.
    m_nAttackTime = stampNow();
    switch (m_nDirection) {
        case kBack:
            attackBack();
            break;
        case kLeft:
            attackLeft();
            break;
        case kRight:
            attackRight();
            break;
        default:
            attackFront();
            break;
    }
}

void Role::attackFront() {
    play(kStateAttackFront, m_pAttackFront, false);
}
void Role::attackBack() {
    play(kStateAttackBack, m_pAttackBack, false);
}
void Role::attackLeft() {
    play(kStateAttackLeft, m_pAttackSide, false);
}
void Role::attackRight() {
    play(kStateAttackRight, m_pAttackSide, true);
}

void Role::defence() {
    m_nDefenceTime = stampNow();
    switch (m_nDirection) {
        case kBack:
            defenceBack();
            break;
        case kLeft:
            defenceLeft();
            break;
        case kRight:
            defenceRight();
            break;
        default:
            defenceFront();
            break;
    }
}

void Role::defenceFront() {
    play(kStateDefenceFront, m_pDefenceFront, false);
}
void Role::defenceBack() {
    play(kStateDefenceBack, m_pDefenceBack, false);
}
void Role::defenceLeft() {
    play(kStateDefenceLeft, m_pDefenceSide, false);
}
void Role::defenceRight() {
    play(kStateDefenceRight, m_pDefenceSide, true);
}

void Role::knee() {
    // There is one knee animation for all facings, so the current mirroring is kept.
    play(kStateKnee, m_pKnee, m_bFlip);
}

void Role::actionFinished() {
    // The step is marked done here, but the queue moves on in a later doCombiAction. A strike made
    // outside a running queue has no step to mark.
    if (m_bRunning) markCurrentDone();
    idle();
}

void Role::markCurrentDone() {
    if (m_pCurAction) m_pCurAction->setStatus(CombinAction::kDone);
}

// --- facing and walking -------------------------------------------------------

void Role::setDirection(int facing) {
    m_nDirection = facing;
    // Turning shows the idle pose at once and so cuts off a strike in progress.
    idle();
}

void Role::setDirection(int cellX, int cellY) {
    const engine::Vec2 own = VxFunc::pixelToCell(getPositionX(), getPositionY());
    const int ownX = static_cast<int>(own.x);
    const int ownY = static_cast<int>(own.y);
    // The horizontal difference wins over the vertical one: from cell (3, 3), a target at (4, 7)
    // is faced to the right. A target in the role's own cell gives the front.
    if (cellX > ownX)
        setDirection(kRight);
    else if (cellX < ownX)
        setDirection(kLeft);
    else
        setDirection(cellY > ownY ? kBack : kFront);
}

void Role::walkTo(float x, float y) {
    // Records the target and nothing more; walking does the moving, one step per update.
    m_fTargetX = x;
    m_fTargetY = y;
    m_nWalkState = kWalking;
}

void Role::walking() {
    if (m_nWalkState != kWalking) return;
    const float x = getPositionX();
    const float y = getPositionY();
    // Moves on one axis per frame, x before y, and only while more than one step remains, so the
    // target is not overshot. With step 4 from x = 10.6 to 20, the distances 10 and 6 lead to 14.6
    // and 18.6; the remaining 2 is left to the final placement.
    const float dx = m_fTargetX - std::trunc(x);
    const float dy = m_fTargetY - std::trunc(y);
    const float s = m_fWalkStep;
    if (dx > s) {
        m_nDirection = kRight;
        setPositionX(x + s);
    } else if (dx < -s) {
        m_nDirection = kLeft;
        setPositionX(x - s);
    } else if (dy > s) {
        m_nDirection = kBack;
        setPositionY(y + s);
    } else if (dy < -s) {
        m_nDirection = kFront;
        setPositionY(y - s);
    } else {
        // Both distances are now within one step, so the role is put exactly on the target, which
        // also removes any fraction.
        setPosition(m_fTargetX, m_fTargetY);
        m_nWalkState = kArrived;
        markCurrentDone();
    }
    idle();
}

// --- combined actions -----------------------------------------------------------

void Role::addCombiAction(int code, int a, int b, int effect) {
    // Queues the step without starting it. A step added while the queue runs is still reached,
    // because the list size is read again at each advance.
    m_aActionList.emplace_back(CombinAction::create(code, a, b, effect));
}

void Role::startCombiAction() {
    // With no pending step the queue stays stopped and the finish callback is not called.
    m_bRunning = false;
    for (size_t i = 0; i < m_aActionList.size(); ++i) {
        if (m_aActionList[i]->getStatus() != CombinAction::kPending) continue;
        m_pCurAction = m_aActionList[i];
        m_nCurIndex = static_cast<int>(i);
        m_bRunning = true;
        return;
    }
}

void Role::doCombiAction() {
    // A small state machine that makes one move per call: start a pending step, wait for a running
    // one, or go past a finished one. A step that is done at once therefore still takes another
    // call before the next becomes current.
    if (!m_bRunning) return;
    // Reached when clearCombiActionList empties the list during a run; the run then ends normally,
    // callback included.
    if (m_aActionList.empty() || m_nCurIndex < 0 ||
        static_cast<size_t>(m_nCurIndex) >= m_aActionList.size()) {
        finishCombiAction();
        return;
    }
    CombinAction* step = m_aActionList[static_cast<size_t>(m_nCurIndex)].get();
    m_pCurAction = step;
    switch (step->getStatus()) {
        case CombinAction::kRunning:
            // Waits until walking or actionFinished marks the step done.
            return;
        case CombinAction::kDone:
            ++m_nCurIndex;
            if (static_cast<size_t>(m_nCurIndex) >= m_aActionList.size())
                finishCombiAction();
            else
                m_pCurAction = m_aActionList[static_cast<size_t>(m_nCurIndex)];
            return;
        default:
            break;
    }
    const int a = step->getArg1();
    const int b = step->getArg2();
    // Only the last three digits choose the kind: 2005 is handled as 5, facing a cell.
    switch (step->getCode() % 1000) {
        case CombinAction::kWalk:
            step->setStatus(CombinAction::kRunning);
            walkTo(static_cast<float>(a), static_cast<float>(b));
            break;
        case CombinAction::kAttack:
            step->setStatus(CombinAction::kRunning);
            attack();
            break;
        case CombinAction::kDefence:
            step->setStatus(CombinAction::kRunning);
            defence();
            break;
        case CombinAction::kFace:
            setDirection(a);
            step->setStatus(CombinAction::kDone);
            break;
        case CombinAction::kFaceCell:
            setDirection(a, b);
            step->setStatus(CombinAction::kDone);
            break;
        case CombinAction::kAttackCell:
            step->setStatus(CombinAction::kRunning);
            // Turning must come before the attack. The other way round, the idle pose would cancel
            // the strike, actionFinished would not run and the step would stay in kRunning,
            // holding up the queue.
            setDirection(a, b);
            attack();
            break;
        case CombinAction::kDefenceCell:
            step->setStatus(CombinAction::kRunning);
            setDirection(a, b);
            defence();
            break;
        default:
            // An unknown code counts as done, so it cannot block the steps behind it.
            step->setStatus(CombinAction::kDone);
            break;
    }
}

void Role::stopCombiAction() {
    // Ends the run without the callback. A walk or animation already begun carries on, but no
    // longer has a step to mark.
    m_bRunning = false;
    m_pCurAction.reset();
    m_nCurIndex = -1;
    m_aActionList.clear();
}

void Role::clearCombiActionList() {
    // Leaves m_bRunning and the current step alone, so a running queue finishes through its
    // callback on the next doCombiAction, unlike with stopCombiAction.
    m_aActionList.clear();
}

void Role::finishCombiAction() {
    // The callback may drop the scene's last hold on the role.
    engine::RefPtr<Role> keep(this);
    setScaleNormal();
    // The queue is emptied before the callback, which can thus fill and start a new one without
    // losing it.
    stopCombiAction();
    engine::Node* node = engine::Node::create();
    int tag = kDefaultFinishTag;
    if (m_nCombiTag >= 1) {
        tag = m_nCombiTag;
        // The tag holds for one run. It is cleared before the callback, so a tag set in there
        // survives for the next run.
        m_nCombiTag = 0;
    }
    node->setTag(tag);
    // Called through a copy, because the callback may assign a new m_callback and would otherwise
    // destroy the function being executed.
    const std::function<void(engine::Node*)> callback = m_callback;
    if (callback) callback(node);
}

// --- sounds, effects and the frame ------------------------------------------------

int Role::attackSoundOf(int kind) {
    // Kinds 1 to 6 have the sound of their own number, 9 shares sound 3, and others, such as 7 or
    // 8, use 2.
    if (kind >= 1 && kind <= 6) return kind;
    return kind == 9 ? 3 : 2;
}

void Role::attackSound() const {
    VxFunc::playEff(attackSoundOf(m_nKind));
}

void Role::defenceSound() const {
    VxFunc::playEff(kDefenceSound);
}

void Role::update(float /*dt*/) {
    // The queue goes before walking, so a walk started in this frame also takes its first step in
    // it.
    doCombiAction();
    walking();
    // Read after doCombiAction, which may have just set a stamp. An earlier reading could be
    // smaller than the stamp, and the unsigned difference would then be huge and end the delay at
    // once.
    const uint32_t now = VxFunc::getMillisecondNow();
    const int effect = m_pCurAction ? m_pCurAction->getEffect() : 0;
    // Unsigned subtraction gives the right delay across a wrap of the counter: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    if (m_nAttackTime != 0 && now - m_nAttackTime >= kHitDelayMs) {
        // Clearing the stamp makes the strike sound or show its effect once.
        m_nAttackTime = 0;
        if (effect <= 0) {
            attackSound();
        } else if (m_pEffect != nullptr) {
            m_pEffect->setPosition(0, 0);
            m_pEffect->ShowEff(effect);
        }
    } else if (m_nDefenceTime != 0 && now - m_nDefenceTime >= kHitDelayMs) {
        m_nDefenceTime = 0;
        if (effect <= 0) {
            defenceSound();
        } else if (m_pEffect != nullptr) {
            // m_pCurAction is not null here, since a role without a current step has effect 0 and
            // took the branch above. The step's arguments give the place of the effect, while an
            // attack shows it at (0, 0).
            m_pEffect->setPosition(static_cast<float>(m_pCurAction->getArg1()),
                                   static_cast<float>(m_pCurAction->getArg2()));
            m_pEffect->ShowEff(effect);
        }
    }
}

// --- scales ---------------------------------------------------------------------------

void Role::initScaleRate() {
    // Kept as floats, each factor applied in double precision.
    auto times = [](float& scale, double factor) { scale = static_cast<float>(scale * factor); };
    // Starts from 1 again because setSprite may run repeatedly and the factors would otherwise
    // pile up. The results are merely stored; setScaleNormal and setScaleBattle apply them.
    m_fScaleNormal = 1;
    m_fScaleBattle = 1;
    if (m_nKind == 1 || m_nKind == 6 || m_nKind == 8 || m_nKind == 9) {
        m_fScaleNormal = 1.2f;
        m_fScaleBattle = 1.4f;
    }
    const int id = m_nOldID;
    // This factor comes on top of the one chosen by id below. Kind 1 with id 21 gets 1.2 * 1.1 *
    // 1.2 = 1.584 normally and 1.4 * 1.1 * 1.4 = 2.156 in battle.
    if (id >= 21 && id <= 79) {
        times(m_fScaleNormal, 1.1);
        times(m_fScaleBattle, 1.1);
    }
    if (id == 21) {
        times(m_fScaleNormal, 1.2);
        times(m_fScaleBattle, 1.4);
    } else if (id == 23 || id == 35 || id == 36 || id == 43) {
        times(m_fScaleNormal, 1.1);
        times(m_fScaleBattle, 1.2);
    } else if (id == 281) {
        // Two separate steps round to float twice; a single factor of 1.32 could differ in the
        // last bit.
        times(m_fScaleNormal, 1.2);
        times(m_fScaleNormal, 1.1);
        times(m_fScaleBattle, 1.4);
        times(m_fScaleBattle, 1.1);
    } else if (id == 283 || (id >= 286 && id <= 296) || id == 298) {
        times(m_fScaleNormal, 1.1);
        times(m_fScaleBattle, 1.1);
    } else if (id == 297) {
        times(m_fScaleNormal, 1.1);
        times(m_fScaleNormal, 1.1);
        times(m_fScaleBattle, 1.2);
        times(m_fScaleBattle, 1.1);
    } else {
        // Ids not named above grow in battle only: id 50 of kind 2 ends at 1.1 normally and 1.21
        // in battle.
        times(m_fScaleBattle, 1.1);
    }
    if (m_bKami) {
        times(m_fScaleNormal, 1.2);
        times(m_fScaleBattle, 1.2);
    }
}

void Role::setScaleNormal() {
    // A team war uses fixed scales, so the factors for kind, id and m_bKami have no effect there.
    setScale(inWar() ? 1.0f : m_fScaleNormal);
}

void Role::setScaleBattle() {
    setScale(inWar() ? 1.2f : m_fScaleBattle);
}

void Role::setScalePoint() {
    // Outside a team war the current scale is kept.
    if (inWar()) setScale(1.3f);
}
