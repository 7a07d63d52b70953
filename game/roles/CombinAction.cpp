// A queued step of a role's combined action.
#include "game/roles/CombinAction.h"

CombinAction* CombinAction::create(int code, int a, int b, int effect) {
    return engine::createAutoreleased<CombinAction>(code, a, b, effect);
}

bool CombinAction::init(int code, int a, int b, int effect) {
    m_nStatus = kPending;
    m_nCode = code;
    m_nArg1 = a;
    m_nArg2 = b;
    m_nEffect = effect;
    return true;
}
