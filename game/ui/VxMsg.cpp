// Filling a message: lengths count characters, not bytes.
#include "game/ui/VxMsg.h"

#include "game/core/VxFunc.h"

VxMsg* VxMsg::create() {
    return engine::createAutoreleased<VxMsg>();
}

void VxMsg::createMsg(int kind, int wait, int /*unused*/, const std::string& text) {
    m_nState = kNotStarted;
    m_nKind = kind;
    m_nWait = wait;
    m_strText = text;
    m_strShowText = VxFunc::replaceChar(text, '^', '\n');
    m_nLen = VxFunc::GetLenUnicode(m_strText);
    m_nShowLen = VxFunc::GetLenUnicode(m_strShowText);
}

// State, kind, wait and the shown text keep what they held, so m_strShowText and m_nShowLen may
// belong to an earlier text after this call; createMsg sets all of them together.
void VxMsg::createMsgSimple(const std::string& text) {
    m_strText = text;
    m_nLen = VxFunc::GetLenUnicode(m_strText);
}
