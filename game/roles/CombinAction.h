// One step of a role's combined-action queue: what to do (the code), its two
// arguments, the effect to show with it, and how far it has got.
#pragma once

#include "engine/Ref.h"

class CombinAction : public engine::Ref {
public:
    enum Status { kPending = 0, kRunning = 1, kDone = 2 };
    // Step kinds: the code modulo 1000.
    enum Code {
        kWalk = 1,         // walk to pixel (a, b)
        kAttack = 2,       // attack in the current facing
        kDefence = 3,      // defend in the current facing
        kFace = 4,         // face number a
        kFaceCell = 5,     // face cell (a, b)
        kAttackCell = 6,   // face cell (a, b), attack
        kDefenceCell = 7,  // face cell (a, b), defend
    };

    CombinAction() = default;
    static CombinAction* create(int code, int a, int b, int effect);
    bool init(int code, int a, int b, int effect);

    int getStatus() const { return m_nStatus; }
    void setStatus(int status) { m_nStatus = status; }
    int getCode() const { return m_nCode; }
    int getArg1() const { return m_nArg1; }
    int getArg2() const { return m_nArg2; }
    int getEffect() const { return m_nEffect; }

private:
    int m_nStatus = kPending;
    int m_nCode = 0;
    int m_nArg1 = 0;
    int m_nArg2 = 0;
    int m_nEffect = 0;  // 0 = none
};
