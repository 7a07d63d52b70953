// The experience-consistency record: the running totals of earned experience
// and abilities, kept beside the save so that the server can tell play from
// edited save data (stored by VxFunc::saveCaningValue).
#pragma once

#include <cstdint>

struct VxExpRecord {
    int64_t totalExp = 0;      // G_lnTotalExp: sum of "m_nExp" over the owned roles
    int64_t totalExpPlus = 0;  // G_S_lnTotalExpPlus: experience earned through play
    int64_t totalAb = 0;       // G_lnTotalAb: sum of the owned roles' ability totals
    int64_t totalAbPlus = 0;   // G_S_lnTotalAbPlus: abilities gained through play
    int64_t expOneBattle = 0;  // G_lnExpOneBattle: earned in the running battle (not stored)
    int64_t maxExp = 0;        // G_S_lnMaxExp: most earned in one battle
};
