// A general on the battlefield: the numbers of RoleStats on a sprite. Battles
// script it only through queued combined actions (walk, face, strike, defend)
// and hear back through the finish callback with the combined-action tag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Action.h"
#include "engine/Sprite.h"
#include "game/roles/CombinAction.h"
#include "game/roles/RoleStats.h"

class VxEffect;

class Role : public engine::Sprite, public RoleStats {
public:
    // Animation states.
    enum AnimState {
        kStateNone = 0,
        kStateIdleFront = 2,
        kStateIdleBack = 3,
        kStateIdleLeft = 4,
        kStateIdleRight = 5,
        kStateAttackFront = 7,
        kStateAttackBack = 8,
        kStateAttackLeft = 9,
        kStateAttackRight = 10,
        kStateDefenceFront = 12,
        kStateDefenceBack = 13,
        kStateDefenceLeft = 14,
        kStateDefenceRight = 15,
        kStateKnee = 22,
    };
    // Facings: front is towards the viewer (moving down), back moving up.
    enum Facing { kFront = 0, kBack = 1, kLeft = 2, kRight = 3 };
    enum WalkState { kWalkIdle = 0, kWalking = 1, kArrived = 2 };

    static constexpr float kFrameDelay = 0.41666666f;
    static constexpr float kWalkStep = 4;
    // Strike and defence sounds and effects come this long after the move starts.
    static constexpr uint32_t kHitDelayMs = 601;
    // The finish callback's tag when no combined-action tag was set.
    static constexpr int kDefaultFinishTag = 20;
    static constexpr int kEffectZOrder = 7;

    bool init() override;
    const char* getClassName() const override { return "Role"; }

    // The fills of RoleStats; withSprite also builds the animations and the
    // effect child (the role sheet must be loaded). A list fill always does.
    bool setDataPlayerFromMem(int roleNo, bool withSprite);
    bool setDataEnemy(int row, int level, bool withSprite);
    bool setDataEnemyByList(std::string_view list);

    // Builds the ten animations from the role sheet's frames
    // "%02d%02d_%02d.png" (picture number, stage by level, frame).
    void setSprite();
    static std::string frameName(int bmp, int level, int frame);

    void idle();
    void idleFront();
    void idleBack();
    void idleLeft();
    void idleRight();
    void attack();
    void attackFront();
    void attackBack();
    void attackLeft();
    void attackRight();
    void defence();
    void defenceFront();
    void defenceBack();
    void defenceLeft();
    void defenceRight();
    void knee();
    // End of a strike or defence: the running step is done, back to idle.
    void actionFinished();

    void setDirection(int facing);
    // Faces a cell of the battle grid, seen from the role's own cell.
    void setDirection(int cellX, int cellY);
    void walkTo(float x, float y);
    // One frame of walking: 4 pixels, horizontal first.
    void walking();

    void addCombiAction(int code, int a, int b, int effect);
    void startCombiAction();
    void doCombiAction();
    void stopCombiAction();
    void clearCombiActionList();
    void finishCombiAction();
    void setCombiTag(int tag) { m_nCombiTag = tag; }
    int getCombiTag() const { return m_nCombiTag; }

    // Called with a node whose tag tells which combined action ended. The
    // target is not retained: it is the scene that owns the role.
    template <typename T, typename N>
    void setCallbackFunc(T* target, void (T::*callback)(N*)) {
        m_callback = [target, callback](engine::Node* node) { (target->*callback)(static_cast<N*>(node)); };
    }
    void setCallbackFunc(std::function<void(engine::Node*)> callback) { m_callback = std::move(callback); }

    void attackSound() const;
    void defenceSound() const;
    static int attackSoundOf(int kind);

    void initScaleRate();
    void setScaleNormal();
    void setScaleBattle();
    void setScalePoint();
    void setScaleDefense() {}

    // Combined actions, then walking, then the timed sounds and effects.
    void update(float dt) override;

    int getAnimState() const { return m_nAnimState; }
    int getWalkState() const { return m_nWalkState; }
    int getDirection() const { return m_nDirection; }
    bool isRunningCombi() const { return m_bRunning; }
    bool isFlipped() const { return m_bFlip; }
    int getCurrentIndex() const { return m_nCurIndex; }
    size_t getCombiActionCount() const { return m_aActionList.size(); }
    VxEffect* getEffect() const { return m_pEffect; }
    float getScaleNormalRate() const { return m_fScaleNormal; }
    float getScaleBattleRate() const { return m_fScaleBattle; }

protected:
    Role() = default;

private:
    void initEffect();
    // Stops what runs, mirrors as asked and plays the animation of a state.
    void play(int state, const engine::RefPtr<engine::Action>& animation, bool flip);
    void markCurrentDone();

    engine::RefPtr<engine::Action> m_pIdleFront;
    engine::RefPtr<engine::Action> m_pIdleBack;
    engine::RefPtr<engine::Action> m_pIdleSide;
    engine::RefPtr<engine::Action> m_pAttackFront;
    engine::RefPtr<engine::Action> m_pAttackBack;
    engine::RefPtr<engine::Action> m_pAttackSide;
    engine::RefPtr<engine::Action> m_pDefenceFront;
    engine::RefPtr<engine::Action> m_pDefenceBack;
    engine::RefPtr<engine::Action> m_pDefenceSide;
    engine::RefPtr<engine::Action> m_pKnee;

    int m_nAnimState = kStateNone;
    int m_nWalkState = kWalkIdle;
    bool m_bRunning = false;
    engine::RefPtr<CombinAction> m_pCurAction;
    int m_nCurIndex = -1;
    float m_fWalkStep = kWalkStep;
    int m_nDirection = kFront;
    float m_fTargetX = 0;
    float m_fTargetY = 0;
    bool m_bFlip = false;
    std::vector<engine::RefPtr<CombinAction>> m_aActionList;
    uint32_t m_nAttackTime = 0;  // ms stamps, 0 = none
    uint32_t m_nDefenceTime = 0;
    VxEffect* m_pEffect = nullptr;  // a child, held by the role
    float m_fScaleNormal = 1;
    float m_fScaleBattle = 1;
    std::function<void(engine::Node*)> m_callback;
    int m_nCombiTag = 0;
};
