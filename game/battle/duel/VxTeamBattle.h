// The duel battle. For now only its two class-wide integers, which the scenes
// that open a duel and the message dialog already use; the battle scene grows
// around them.
#pragma once

class VxTeamBattle {
public:
    // 1 online, 0 offline; set by the scene that opens the battle.
    static inline int m_nOnline = 0;
    // The battle's step; an ordinary message dialog advances it when it closes.
    static inline int m_nBattleState = 0;
};
