// The team war. For now only its two class-wide integers, which the scenes
// that open a war and the message dialog already use; the battle scene grows
// around them.
#pragma once

class VxTeamWar {
public:
    // 1 online; set by the scene that opens the war.
    static inline int m_nOnline = 0;
    // The war's step; an ordinary message dialog advances it when it closes
    // while global integer 22 is 1.
    static inline int m_nBattleState = 0;
};
