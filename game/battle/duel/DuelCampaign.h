// The offline campaign played through by rule, for designers tuning the
// difficulty curve: on reaching each stage the team a player would have —
// the generals of a new save and those earlier stages gave, at the levels
// their battles brought — is measured against the stage, then the stage is
// fought until won, every battle's experience kept as the game saves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/duel/DuelSimulator.h"

class DuelCampaign {
public:
    struct Options {
        int runs = 100;        // battles measuring each stage's win rate
        int maxAttempts = 30;  // battles a player fights before a stage counts as a wall
        int lastStage = 0;     // 0: every stage of the table
    };
    struct Stage {
        int stageNo = 0;
        std::string title;
        std::vector<DuelSimulator::Member> team;  // the team on reaching it
        int wins = 0;
        int runs = 0;
        double averageTurns = 0;
        int attempts = 0;  // battles it took to win it; 0: not won within maxAttempts
        double winRate() const { return runs > 0 ? 100.0 * wins / runs : 0; }
    };

    // The strongest team the roster allows: up to five members, highest
    // level first, earlier recruits first among equals.
    static std::vector<DuelSimulator::Member> pickTeam(const std::vector<DuelSimulator::Member>& roster);

    // Plays from stage 1 on, with the data folder set on the engine's file
    // system and the random source seeded by the caller. Stops after the
    // last stage or at the first stage not won. False with a reason when a
    // stage cannot be prepared.
    static bool play(const Options& options, std::vector<Stage>& out, std::string& error);
};
