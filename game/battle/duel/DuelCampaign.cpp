// The campaign: measure a stage, fight it until won, take its generals along.
#include "game/battle/duel/DuelCampaign.h"

#include <algorithm>

#include "game/battle/duel/DuelBattle.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"

// The roster arrives by const reference and is sorted as a copy, so its own order, with new
// recruits at the end, stays as the tie-break for later stages.
std::vector<DuelSimulator::Member> DuelCampaign::pickTeam(const std::vector<DuelSimulator::Member>& roster) {
    std::vector<DuelSimulator::Member> team = roster;
    // The stable sort keeps roster order among equal levels: levels 3, 5, 3 give the 5, then the
    // earlier 3, then the later one. pool relies on the front member having the highest level.
    std::stable_sort(team.begin(), team.end(),
                     [](const DuelSimulator::Member& a, const DuelSimulator::Member& b) { return a.level > b.level; });
    // Only a longer team is cut; resizing a shorter one would pad it with default members.
    if (team.size() > static_cast<size_t>(DuelBattle::kMaxPlayers)) team.resize(DuelBattle::kMaxPlayers);
    return team;
}

bool DuelCampaign::play(const Options& options, std::vector<Stage>& out, std::string& error) {
    out.clear();
    VxFunc::initStatic();
    // One row of the table does not count as a stage: 41 rows give stages 1 to 40.
    const int stageCount =
        VxFunc::getCsv()->getFileRowColNum(VxFunc::getEnvFileName(DuelStage::kStagesFile)).first - 1;
    // A lastStage beyond the table is cut to its end; 0 or a negative value plays the whole table.
    const int last = options.lastStage > 0 ? std::min(options.lastStage, stageCount) : stageCount;
    std::vector<DuelSimulator::Member> roster = DuelSimulator::defaultTeam();
    DuelSimulator simulator;
    for (int stageNo = 1; stageNo <= last; ++stageNo) {
        Stage stage;
        stage.stageNo = stageNo;
        stage.team = pickTeam(roster);
        // One preparation serves all the measuring runs below. On failure, out keeps the stages
        // already finished.
        if (!simulator.prepare(stageNo, stage.team, error)) return false;
        stage.title = simulator.getStage().m_strTitle;
        int64_t turns = 0;
        for (int r = 0; r < options.runs; ++r) {
            // Of a measuring run only the outcome and the turns are used. Its result.team is
            // dropped, so measuring brings the roster no experience.
            const DuelSimulator::Result result = simulator.run();
            if (result.battleResult == DuelBattle::kBattleVictory) ++stage.wins;
            turns += result.turns;
        }
        stage.runs = options.runs;
        stage.averageTurns = options.runs > 0 ? static_cast<double>(turns) / options.runs : 0;

        // The player's own battles: the game saves the experience of every
        // one, lost or won, so a stage beaten on the third try leaves a
        // stronger team than one beaten at once.
        std::vector<DuelSimulator::Member> team = stage.team;
        // The first win sets attempts and so ends the loop: two defeats and then a win leave 3,
        // while a stage never won keeps 0.
        for (int attempt = 1; attempt <= options.maxAttempts && stage.attempts == 0; ++attempt) {
            // The first attempt uses the preparation made for measuring, as the team is still the
            // same. Later attempts prepare again so that the experience of the last battle counts.
            if (attempt > 1 && !simulator.prepare(stageNo, team, error)) return false;
            const DuelSimulator::Result result = simulator.run();
            // A result team of another size is not taken over; the next attempt then fights with
            // the team as it was.
            if (result.team.size() == team.size()) team = result.team;
            if (result.battleResult == DuelBattle::kBattleVictory) stage.attempts = attempt;
        }
        // Progress goes back to the roster by oldId, also after a stage that was not won. Members
        // left out of the team keep their state, and stage.team still shows the team as it was on
        // arrival.
        for (const DuelSimulator::Member& member : team) {
            for (DuelSimulator::Member& owned : roster) {
                if (owned.oldId == member.oldId) owned = member;
            }
        }
        const bool won = stage.attempts > 0;
        if (won) {
            for (int general : {simulator.getStage().m_nRewardGeneral1, simulator.getStage().m_nRewardGeneral2}) {
                // Looked up anew for each reward, so a general named in both fields joins once.
                // Numbers of 0 or below add nobody.
                const bool owned = std::any_of(roster.begin(), roster.end(),
                                               [&](const DuelSimulator::Member& m) { return m.oldId == general; });
                if (general > 0 && !owned) roster.push_back({general, 1});
            }
        }
        // The stage is moved away here, which is why won was read before. A stage that was not won
        // is recorded too, as the last entry.
        out.push_back(std::move(stage));
        if (!won) break;
    }
    return true;
}

uint32_t DuelCampaign::pathSeed(uint32_t seed, int path) {
    // Apart by the golden ratio of 2^32, so neighbouring seeds share no path.
    return seed + static_cast<uint32_t>(path) * 0x9E3779B9u;
}

std::vector<DuelCampaign::Summary> DuelCampaign::pool(const std::vector<std::vector<Stage>>& playthroughs) {
    std::vector<Summary> out;
    std::vector<double> turns, tries;
    for (const std::vector<Stage>& stages : playthroughs) {
        // Stages are matched by position, not by stageNo. This holds because play starts at stage
        // 1 and adds stages without gaps, so index 0 is stage 1 in every playthrough.
        for (size_t i = 0; i < stages.size(); ++i) {
            const Stage& stage = stages[i];
            // The first playthrough to get this far opens the entry; turns and tries grow with out
            // so that one index serves all three.
            if (out.size() <= i) {
                out.push_back({});
                out[i].stageNo = stage.stageNo;
                out[i].title = stage.title;
                turns.push_back(0);
                tries.push_back(0);
            }
            Summary& sum = out[i];
            const int lead = stage.team.empty() ? 0 : stage.team.front().level;  // picked: highest first
            // Must come before reached is counted up: the first playthrough sets the minimum,
            // which would otherwise stay at its initial 0.
            sum.lowestLead = sum.reached == 0 ? lead : std::min(sum.lowestLead, lead);
            sum.highestLead = std::max(sum.highestLead, lead);
            ++sum.reached;
            sum.wins += stage.wins;
            sum.runs += stage.runs;
            // Weighted by runs: 100 runs averaging 10 turns and 50 averaging 16 pool to 1800 / 150
            // = 12.
            turns[i] += stage.averageTurns * stage.runs;
            if (stage.attempts > 0) {
                ++sum.won;
                tries[i] += stage.attempts;
            }
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].averageTurns = out[i].runs > 0 ? turns[i] / out[i].runs : 0;
        // Only playthroughs that won count: wins after 2 and 4 battles and one playthrough without
        // a win give 3.
        out[i].averageTries = out[i].won > 0 ? tries[i] / out[i].won : 0;
    }
    return out;
}

bool DuelCampaign::playPaths(const Options& options, uint32_t seed, std::vector<Summary>& out, std::string& error) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    std::vector<std::vector<Stage>> playthroughs(static_cast<size_t>(std::max(options.paths, 0)));
    for (size_t path = 0; path < playthroughs.size(); ++path) {
        // Seeded before each playthrough, so that a path starts from its own seed and not from
        // where the previous one left the random source.
        game::seedRandom(pathSeed(seed, static_cast<int>(path)));
        // A failure returns before pooling and leaves out as the caller passed it.
        if (!play(options, playthroughs[path], error)) return false;
    }
    out = pool(playthroughs);
    return true;
}
