// The team war played straight through without a screen, for designers and
// tests: both sides are generals of the roles table levelled as table roles
// are, both choose by rule (the enemy by its tactics, the player side its
// last affordable skill and tactics 0), and the same WarField and rules as
// the war scene decide every strike.
#pragma once

#include <array>
#include <ostream>
#include <vector>

#include "game/battle/duel/DuelSkills.h"
#include "game/battle/war/WarField.h"
#include "game/roles/RoleStats.h"

class WarSimulator {
public:
    struct Options {
        std::vector<int> team = {22, 24, 26, 27, 37};  // roles-table rows, at most 5 used
        std::vector<int> enemy = {21, 28, 29, 31, 33};
        int level = 30;
        int enemyLevel = 30;
        // A level per role, in the order of the rows; 0 or missing: the side's level.
        std::vector<int> teamLevels;
        std::vector<int> enemyLevels;
        WarField::Settings settings;
    };

    struct Summary {
        int result = WarField::kRunning;  // 0 victory, 2 defeat
        int turns = 0;
        int strikes = 0;
        int headsTaken = 0;
        int headsLost = 0;
        bool minHpOk = true;  // no HP ever went below 0
    };

    // Reads the skills table (data file 4) and keeps the roles table (file 2)
    // cached; false when there are no skills.
    bool load();
    void load(const CsvUtil::Table& skillsTable) { m_skills.load(skillsTable); }
    const DuelSkills& skills() const { return m_skills; }

    // One war. The draws come from the game's random source, so seeding it
    // first fixes the battle. With a log, every turn and strike is written.
    // A side without any role that fills is lost at once (result 2 for the team).
    Summary run(const Options& options, std::ostream* log = nullptr) const;

private:
    DuelSkills m_skills;
};
