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

// Roles-table rows joined by "-".
bool parseRows(const std::string& text, std::vector<int>& rows) {
    rows.clear();
    for (const std::string& piece : StringUtil::sharedStrUtil()->split(text, '-')) {
        int row = 0;
        if (!parseInt(piece, row) || row < 1) return false;
        rows.push_back(row);
    }
    return !rows.empty();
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
            if (!parseRows(value, word == "--team" ? options.team : options.enemy))
                return usageError(kName, word + " needs roles-table rows joined by '-', not '" + value + "'");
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
        } else if (word == "--tactics") {
            options.settings.tactics = number;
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
