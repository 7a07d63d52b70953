// vxtool sim: battles played by rule without a screen, for designers tuning
// stages. "duel": a team against an offline stage of a data pack, the turns
// of one run or the win rate and average turns over many; "war" is the team
// war's simulator (SimWarCommand).
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelBattle.h"
#include "game/battle/duel/DuelSimulator.h"
#include "game/core/Random.h"
#include "game/data/StringUtil.h"
#include "tools/vxtool/Command.h"
#include "tools/vxtool/SimCampaignCommand.h"
#include "tools/vxtool/SimWarCommand.h"

namespace vxtool {
namespace {

// Dispatches the sim command on its first word and holds the duel mode itself; war and campaign
// are handed to their own functions. runDuel parses its options, seeds the random generator,
// prepares a DuelSimulator with the stage and team, and prints a heading with both. It then either
// narrates one battle line by line or plays many and prints only totals. Preparation must succeed
// before the stage or team is read or a battle is run.
constexpr const char* kName = "sim";

template <typename T>
bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "OLDID:LEVEL,OLDID:LEVEL,..."
bool parseTeam(const std::string& text, std::vector<DuelSimulator::Member>& team) {
    // The list is emptied first, so --team replaces the default team instead of adding to it, and
    // a repeated --team replaces the earlier one. "3:10,7:12" gives two members, at levels 10 and
    // 12.
    team.clear();
    for (const std::string& item : StringUtil::sharedStrUtil()->split(text, ',')) {
        const size_t colon = item.find(':');
        DuelSimulator::Member member;
        // The missing colon is tested first, so neither substr works from npos. Only the first
        // colon splits: "3:10:2" fails because "10:2" is not wholly a number. One bad item refuses
        // the whole list.
        if (colon == std::string::npos || !parseNumber(item.substr(0, colon), member.oldId) ||
            !parseNumber(item.substr(colon + 1), member.level))
            return false;
        team.push_back(member);
    }
    return !team.empty();
}

// Records made by the game code sit in the deferred-release pool, which the
// game drains every frame; the tool has no frames.
struct PoolDrain {
    // Done in the destructor so that every return path of the function holding it drains the pool.
    ~PoolDrain() { engine::AutoreleasePool::shared().drain(); }
};

int runDuel(const std::vector<std::string>& args) {
    // Declared first and so destroyed last: the pool is drained after the simulator and the other
    // locals are gone.
    const PoolDrain drain;
    std::string data;
    int stage = 0;
    uint32_t seed = 0;
    // 0 means that --runs was not given, since the option refuses anything below 1; it selects the
    // single narrated battle.
    int runs = 0;
    bool haveStage = false;
    bool haveSeed = false;
    std::vector<DuelSimulator::Member> team = DuelSimulator::defaultTeam();
    // Starts at 1 because args still holds the word "duel" at index 0.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word != "--data" && word != "--stage" && word != "--seed" && word != "--runs" && word != "--team")
            return usageError(kName, "unknown argument '" + word + "'");
        if (i + 1 >= args.size()) return usageError(kName, word + " needs a value");
        const std::string& value = args[++i];
        if (word == "--data") {
            data = value;
        } else if (word == "--stage") {
            if (!parseNumber(value, stage))
                return usageError(kName, "--stage needs a number, not '" + value + "'");
            haveStage = true;
        } else if (word == "--seed") {
            if (!parseNumber(value, seed))
                return usageError(kName, "--seed needs a number, not '" + value + "'");
            haveSeed = true;
        } else if (word == "--runs") {
            if (!parseNumber(value, runs) || runs < 1)
                return usageError(kName, "--runs needs a number above 0, not '" + value + "'");
        } else if (!parseTeam(value, team)) {
            return usageError(kName, "--team needs OLDID:LEVEL,..., not '" + value + "'");
        }
    }
    // The stage and the seed have flags of their own, since their starting value 0 can also be
    // typed. The team may be left out.
    if (data.empty() || !haveStage || !haveSeed)
        return usageError(kName, "needs --data DIR, --stage N and --seed S");
    std::error_code error;
    if (!std::filesystem::is_directory(data, error)) return fail("no data folder " + data);

    // The game code asks the host for settings the tool has none of; those
    // lines say nothing to a designer.
    const engine::LogSilencer quiet;
    engine::FileSystem::getInstance()->setDataFolder(data);
    // Seeded before prepare and not again between runs, so a batch goes on through one random
    // sequence instead of starting each battle from the same seed.
    game::seedRandom(seed);
    DuelSimulator simulator;
    std::string reason;
    if (!simulator.prepare(stage, team, reason)) return fail(reason);

    const DuelStage& duel = simulator.getStage();
    std::cout << "Stage " << stage << " " << duel.m_strTitle << ": " << duel.m_aEnemies.size()
              << " enemies, team";
    for (const RoleStats& role : simulator.getTeam())
        std::cout << " " << role.m_strName << " " << role.m_nLevel;
    std::cout << "\n";
    if (runs == 0) {
        // The callback receives the battle's lines as text; the many-run branch passes none and
        // uses only the returned result.
        simulator.run([](const std::string& line) { std::cout << line << "\n"; });
    } else {
        int wins = 0;
        int64_t turns = 0;
        for (int r = 0; r < runs; ++r) {
            const DuelSimulator::Result result = simulator.run();
            // Any result other than victory counts as not won, but its turns still go into the
            // average.
            if (result.battleResult == DuelBattle::kBattleVictory) ++wins;
            turns += result.turns;
        }
        // 100.0 makes this a floating-point division: 37 wins in 50 runs give 74.0. runs is at
        // least 1 in this branch, so neither division is by zero.
        const double rate = 100.0 * wins / runs;
        const double average = static_cast<double>(turns) / runs;
        std::cout.setf(std::ios::fixed);
        std::cout.precision(1);
        std::cout << runs << " runs: win rate " << rate << "% (" << wins << " won), average turns " << average
                  << "\n";
    }
    std::cout.flush();
    return std::cout ? kExitOk : fail("cannot write to standard output");
}

int run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "duel") return runDuel(args);
    // The mode word is dropped for war and campaign, whose parsers start at their first option.
    // The emptiness test ahead of it keeps begin() + 1 valid.
    if (!args.empty() && args[0] == "war") return runSimWar({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "campaign") return runSimCampaign({args.begin() + 1, args.end()});
    return usageError(kName, "say what to simulate: duel, war or campaign");
}

// The usage line joins the duel syntax with the strings the other two modes declare in their
// headers, so a change to their options is made there.
const CommandRegistrar registrar(
    {kName,
     std::string("duel --data DIR --stage N --seed S [--runs R] [--team OLDID:LEVEL,...] | ") + kSimWarUsage + " | " + kSimCampaignUsage,
     "a battle played by rule: an offline duel against stage N (the team: the three roles of a new save, or "
     "OLDID:LEVEL pairs), or a team war; the turns of one run, or the win rate and average turns over R runs; "
     "or the campaign played through, each stage's win rate with the team a player has on reaching it",
     run});

}  // namespace
}  // namespace vxtool
