// vxtool sim war: the team war played headless on a data pack, both sides
// choosing by rule; one war turn by turn, or the win rate over many (a
// balance tool for designers).
#include "tools/vxtool/SimWarCommand.h"

#include <charconv>
#include <iomanip>
#include <iostream>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/battle/war/WarSimulator.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/data/StringUtil.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

constexpr const char* kName = "sim war";

bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Roles-table rows joined by "-", each with its own level after ":" if wanted.
bool parseRows(const std::string& text, std::vector<int>& rows, std::vector<int>& levels) {
    rows.clear();
    levels.clear();
    for (const std::string& piece : StringUtil::sharedStrUtil()->split(text, '-')) {
        const size_t colon = piece.find(':');
        int row = 0;
        int level = 0;
        if (!parseInt(piece.substr(0, colon), row) || row < 1) return false;
        if (colon != std::string::npos && (!parseInt(piece.substr(colon + 1), level) || level < 1)) return false;
        rows.push_back(row);
        levels.push_back(level);
    }
    return !rows.empty() && rows.size() <= WarField::kSlots;
}

// A province's defence as the server serves it to an attacker: entries
// "row_level_surrender_exp_fame" joined by "#"; the surrender code and the
// rewards do not change the fight.
bool parseDefence(const std::string& text, std::vector<int>& rows, std::vector<int>& levels) {
    rows.clear();
    levels.clear();
    for (const std::string& entry : StringUtil::sharedStrUtil()->split(text, '#')) {
        const std::vector<std::string> f = StringUtil::sharedStrUtil()->split(entry, '_');
        int row = 0;
        int level = 0;
        if (f.size() != 5 || !parseInt(f[0], row) || row < 1 || !parseInt(f[1], level) || level < 1) return false;
        rows.push_back(row);
        levels.push_back(level);
    }
    return !rows.empty() && rows.size() <= WarField::kSlots;
}

// The defender's tactic by number or by the word a designer would use.
bool parseTactic(const std::string& text, int& tactic) {
    static const char* const kNames[] = {"weakest", "fastest", "strongest", "far", "ce"};
    for (int t = 0; t < 5; ++t) {
        if (text == kNames[t]) {
            tactic = t;
            return true;
        }
    }
    return parseInt(text, tactic) && tactic >= 0 && tactic <= 4;
}

// Skill records made by the game code sit in the deferred-release pool,
// which the game drains every frame; the tool has no frames.
struct PoolDrain {
    ~PoolDrain() { engine::AutoreleasePool::shared().drain(); }
};

}  // namespace

int runSimWar(const std::vector<std::string>& args) {
    const PoolDrain drain;
    std::string data;
    int seed = 0;
    int runs = 0;
    bool haveSeed = false;
    WarSimulator::Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (i + 1 >= args.size()) return usageError(kName, word + " needs a value");
        const std::string& value = args[++i];
        int number = 0;
        const bool isNumber = parseInt(value, number);
        if (word == "--data") {
            data = value;
        } else if (word == "--team" || word == "--enemy") {
            const bool team = word == "--team";
            if (!parseRows(value, team ? options.team : options.enemy, team ? options.teamLevels : options.enemyLevels))
                return usageError(kName, word + " needs up to 5 roles-table rows joined by '-' (ROW or ROW:LEVEL), not '" +
                                             value + "'");
        } else if (word == "--defence") {
            if (!parseDefence(value, options.enemy, options.enemyLevels))
                return usageError(kName, "--defence needs up to 5 entries ROW_LEVEL_SURRENDER_EXP_FAME joined by '#', not '" +
                                             value + "'");
        } else if (word == "--tactics" || word == "--tactic") {
            if (!parseTactic(value, options.settings.tactics))
                return usageError(kName, word + " needs 0-4 or weakest, fastest, strongest, far, ce, not '" + value + "'");
        } else if (!isNumber) {
            return usageError(kName, word + " needs a number, not '" + value + "'");
        } else if (word == "--seed") {
            seed = number;
            haveSeed = true;
        } else if (word == "--runs") {
            if (number < 1) return usageError(kName, "--runs needs a number of at least 1");
            runs = number;
        } else if (word == "--level") {
            options.level = number;
        } else if (word == "--enemy-level") {
            options.enemyLevel = number;
        } else if (word == "--attack-bonus") {
            options.settings.attackBonus = number;
        } else if (word == "--defence-bonus") {
            options.settings.defenceBonus = number;
        } else {
            return usageError(kName, "unknown argument '" + word + "'");
        }
    }
    if (data.empty() || !haveSeed) return usageError(kName, "needs --data DIR and --seed S");

    // The game code asks the host for settings the tool has none of.
    const engine::LogSilencer quiet;
    engine::FileSystem::getInstance()->setDataFolder(data);
    VxFunc::initStatic();
    WarSimulator simulator;
    if (!simulator.load()) return fail("no skills table in " + data);
    game::seedRandom(static_cast<uint32_t>(seed));

    if (runs == 0) {
        const WarSimulator::Summary s = simulator.run(options, &std::cout);
        std::cout.flush();
        if (s.turns == 0) return fail("no war: a side has no role that the roles table knows");
        return std::cout ? kExitOk : fail("cannot write to standard output");
    }
    int wins = 0;
    long long turns = 0;
    for (int r = 0; r < runs; ++r) {
        const WarSimulator::Summary s = simulator.run(options);
        if (s.turns == 0) return fail("no war: a side has no role that the roles table knows");
        wins += s.result == WarField::kVictory ? 1 : 0;
        turns += s.turns;
    }
    std::cout << "runs " << runs << ", victories " << wins << " (" << std::fixed << std::setprecision(1)
              << 100.0 * wins / runs << " %), average turns " << std::setprecision(2)
              << static_cast<double>(turns) / runs << "\n";
    std::cout.flush();
    return std::cout ? kExitOk : fail("cannot write to standard output");
}

}  // namespace vxtool
