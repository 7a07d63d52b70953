// Whole simulated duels per second with the simulator of vxtool sim duel,
// over every stage of the build's data pack: once with the three roles of a
// new save (who lose the late stages quickly), once with the same roles at
// the level of each stage's strongest enemy (longer, closer duels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelBattle.h"
#include "game/battle/duel/DuelSimulator.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"

namespace {

namespace fs = std::filesystem;

enum class Team { NewSave, Matched };

class Stages {
public:
    explicit Stages(Team team) {
        // The pack sits beside the benchmarks in the build tree.
        std::error_code error;
        const fs::path pack = fs::read_symlink("/proc/self/exe", error).parent_path() / ".." / "data";
        if (error || !fs::exists(pack / "vx99.vxk", error)) return;
        const engine::LogSilencer quiet;  // the host calls of a run without a host
        engine::FileSystem::getInstance()->setDataFolder(pack.string());
        VxFunc::initStatic();
        const int count =
            VxFunc::getCsv()->getFileRowColNum(VxFunc::getEnvFileName(DuelStage::kStagesFile)).first - 1;
        game::seedRandom(1);
        for (int stage = 1; stage <= count; ++stage) {
            auto sim = std::make_unique<DuelSimulator>();
            std::string reason;
            std::vector<DuelSimulator::Member> members = DuelSimulator::defaultTeam();
            if (team == Team::Matched) {
                DuelStage rows;
                rows.load(stage, 1);
                int level = 1;
                for (const DuelStage::Enemy& enemy : rows.m_aEnemies) level = std::max(level, enemy.level);
                for (DuelSimulator::Member& member : members)
                    member.level = std::min(level, RoleStats::kLevelCap);
            }
            if (sim->prepare(stage, members, reason)) sims_.push_back(std::move(sim));
        }
        engine::AutoreleasePool::shared().drain();
    }
    bool empty() const { return sims_.empty(); }
    size_t size() const { return sims_.size(); }
    DuelSimulator& operator[](size_t i) { return *sims_[i]; }

private:
    std::vector<std::unique_ptr<DuelSimulator>> sims_;
};

void runStages(benchmark::State& state, Team team) {
    Stages stages(team);
    if (stages.empty()) {
        state.SkipWithError("no data pack beside the benchmark");
        return;
    }
    const engine::LogSilencer quiet;
    game::seedRandom(7);
    size_t next = 0;
    int64_t wins = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        const DuelSimulator::Result result = stages[next].run();
        next = next + 1 == stages.size() ? 0 : next + 1;
        wins += result.battleResult == DuelBattle::kBattleVictory ? 1 : 0;
        turns += result.turns;
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["stages"] = static_cast<double>(stages.size());
    state.counters["win_rate"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
    state.counters["turns"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}

void DuelsOverAllStagesNewSave(benchmark::State& state) {
    runStages(state, Team::NewSave);
}
void DuelsOverAllStagesMatchedTeam(benchmark::State& state) {
    runStages(state, Team::Matched);
}

}  // namespace

BENCHMARK(DuelsOverAllStagesNewSave);
BENCHMARK(DuelsOverAllStagesMatchedTeam);
