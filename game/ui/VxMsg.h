// One message of the message dialog: its kind, its wait, the text as given and
// as shown ("^" becomes a line break), and where it stands while it runs.
#pragma once

#include <string>

#include "engine/Ref.h"

class VxMsg : public engine::Ref {
public:
    // m_nState values; anything above kFinished is a timed wait counting down.
    static constexpr int kNotStarted = 0;
    static constexpr int kTyping = 1;
    static constexpr int kFinished = 2;
    static constexpr int kWaitButton = -2;
    // m_nKind values; any other kind is skipped.
    static constexpr int kKindTimed = 0;
    static constexpr int kKindButton = 1;
    static constexpr int kKindClose = -1;

    VxMsg() = default;
    bool init() { return true; }
    static VxMsg* create();

    // Every field, state 0; wait in frames. The third argument is not used.
    void createMsg(int kind, int wait, int unused, const std::string& text);
    // Text and length only.
    void createMsgSimple(const std::string& text);

    int m_nState = kNotStarted;
    int m_nKind = kKindTimed;
    int m_nWait = 0;
    std::string m_strText;
    std::string m_strShowText;
    int m_nLen = 0;      // characters of m_strText
    int m_nShowLen = 0;  // characters of m_strShowText
};
