// The designer's table of equipment level-ups (server/equipment-levels.csv):
// per level the experience a piece spends, the ore it takes in slot order and
// how much its bonuses grow. A piece at a level past the last row is at the top.
#pragma once

#include <string>
#include <vector>

#include "server/core/DataError.h"
#include "server/store/Store.h"

namespace server {

struct LevelStep {
    int level = 0;  // the piece's level before the step
    int64_t exp = 0;
    OreAmounts ore{};
    int growthPercent = 0;  // of the catalogue bonus, added to each bonus the piece has
};

class EquipmentLevels {
public:
    // Rows for levels 1, 2, ... in order; throws DataError at the first fault.
    static EquipmentLevels load(const std::string& path);

    // The step up from level, or nullptr at or beyond the top.
    const LevelStep* step(int level) const;

    // The bonuses after one step: each bonus whose catalogue value is not 0
    // grows by growthPercent of that value, rounded up. The same piece always
    // gets the same quote.
    static PieceValues grown(const PieceValues& current, const PieceValues& base, int growthPercent);

private:
    std::vector<LevelStep> steps_;
};

}  // namespace server
