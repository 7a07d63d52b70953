// Whole simulated team wars per second with the simulator of vxtool sim war
// on the build's data pack: the default teams at even levels (close wars),
// and the same enemies far stronger (short defeats).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/battle/war/WarSimulator.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"

namespace {

namespace fs = std::filesystem;

bool loadPack(WarSimulator& simulator) {
    // The pack sits beside the benchmarks in the build tree.
    std::error_code error;
    const fs::path pack = fs::read_symlink("/proc/self/exe", error).parent_path() / ".." / "data";
    if (error || !fs::exists(pack / "vx99.vxk", error)) return false;
    const engine::LogSilencer quiet;  // the host calls of a run without a host
    engine::FileSystem::getInstance()->setDataFolder(pack.string());
    VxFunc::initStatic();
    const bool loaded = simulator.load();
    engine::AutoreleasePool::shared().drain();
    return loaded;
}

void runWars(benchmark::State& state, int enemyLevel) {
    WarSimulator simulator;
    if (!loadPack(simulator)) {
        state.SkipWithError("no data pack beside the benchmark");
        return;
    }
    WarSimulator::Options options;
    options.enemyLevel = enemyLevel;
    const engine::LogSilencer quiet;
    game::seedRandom(7);
    int64_t wins = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        const WarSimulator::Summary s = simulator.run(options);
        wins += s.result == WarField::kVictory ? 1 : 0;
        turns += s.turns;
        benchmark::DoNotOptimize(s);
    }
    state.counters["win_rate"] =
        benchmark::Counter(static_cast<double>(wins), benchmark::Counter::kAvgIterations);
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
}

void BM_WarEvenLevels(benchmark::State& state) {
    runWars(state, 30);
}
void BM_WarStrongEnemy(benchmark::State& state) {
    runWars(state, 90);
}

BENCHMARK(BM_WarEvenLevels);
BENCHMARK(BM_WarStrongEnemy);

}  // namespace
