// The offline campaign played through by rule, for designers tuning the
// difficulty curve: on reaching each stage the team a player would have —
// the generals of a new save and those earlier stages gave, at the levels
// their battles brought — is measured against the stage, then the stage is
// fought until won, every battle's experience kept as the game saves it.
// One playthrough's luck decides the team of every later stage, so the curve
// pools several playthroughs.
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
        int paths = 10;        // playthroughs pooled by playPaths
    };
    // One stage on one playthrough.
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
    // One stage over every playthrough that reached it.
    struct Summary {
        int stageNo = 0;
        std::string title;
        int reached = 0;  // playthroughs that reached it
        int won = 0;      // of those, the ones that won it within maxAttempts
        int wins = 0;
        int runs = 0;
        double averageTurns = 0;
        double averageTries = 0;        // battles it took, over the playthroughs that won it
        int lowestLead = 0, highestLead = 0;  // the team's highest level, over the playthroughs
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

    // The seed of playthrough `path` (0-based) of a campaign seeded `seed`;
    // path 0 plays with the seed itself.
    static uint32_t pathSeed(uint32_t seed, int path);
    // Each stage pooled over the playthroughs that reached it, in stage order.
    static std::vector<Summary> pool(const std::vector<std::vector<Stage>>& playthroughs);
    // options.paths playthroughs, each seeded with pathSeed, pooled.
    static bool playPaths(const Options& options, uint32_t seed, std::vector<Summary>& out, std::string& error);
};
