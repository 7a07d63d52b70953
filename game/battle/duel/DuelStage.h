// One offline stage as a duel needs it: its row of the stage table with the
// enemy slots in order, a substitute soldier for every general the player
// already owns and the surrender values for the army's VIP rate.
#pragma once

#include <string>
#include <vector>

#include "game/data/CsvUtil.h"

class DuelStage {
public:
    static constexpr int kStagesFile = 9;
    static constexpr int kMaxEnemies = 8;
    static constexpr int kGreetingColumn = 43;  // of the roles table

    struct Enemy {
        std::string speech;  // its stage line (a substitute: its greeting)
        int row = 0;         // roles-table row (old ID)
        int level = 0;  // at most the kami level cap
        int exp = 0;         // reward for beating it, before the VIP rate
        int fame = 0;        // likewise
        int surrender = -2;  // surrender value (DuelSurrender)
        bool substitute = false;
    };

    // Row stageNo of the stage table (data file 9, through VxFunc's table
    // cache; dropped again unless it was loaded before). Substitutes come
    // from the roles table (data file 2) and the owned roles
    // (VxFunc::getNewID). False, with no enemy, when the row names none.
    bool load(int stageNo, int vipRate);
    // The same from a stage table in memory.
    bool load(const CsvUtil::Table& stages, int stageNo, int vipRate);

    int m_nStageNo = 0;
    std::string m_strTitle;
    std::string m_strStory;
    int m_nExp = 0;             // stage experience reward, × VIP rate
    int m_nFame = 0;            // stage fame reward, × VIP rate
    int m_nRewardGeneral1 = 0;  // old IDs, 0 none
    int m_nRewardGeneral2 = 0;
    int m_nMap = 0;  // as the table has it; 0 or outside 1..7 means a random map
    std::vector<Enemy> m_aEnemies;
};
