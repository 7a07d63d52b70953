// Reading the equipment level-up table.
#include "server/core/EquipmentLevels.h"

#include <charconv>
#include <fstream>

namespace server {

// Reads the level table strictly, so that looking up a step later is plain indexing. load() stops
// with a DataError at the first row that is malformed or out of sequence, and therefore returns
// either a complete table or none. step() relies on that sequence to find a level's row, and
// grown() applies a growth percentage to a piece's bonuses without touching the table.
EquipmentLevels EquipmentLevels::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    EquipmentLevels table;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 || line.empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        std::vector<int64_t> cells;
        // The <= lets a trailing comma produce one last empty cell, which the check below refuses
        // instead of overlooking it.
        for (size_t start = 0; start <= line.size();) {
            const size_t end = std::min(line.find(',', start), line.size());
            int64_t value = -1;
            auto [stop, ec] = std::from_chars(line.data() + start, line.data() + end, value);
            if (ec != std::errc() || stop != line.data() + end || end == start || value < 0)
                throw DataError(where + "not a number of 0 or more");
            cells.push_back(value);
            start = end + 1;
        }
        if (cells.size() != 11) throw DataError(where + "needs level, exp, ore0..ore7 and growth");
        LevelStep step;
        step.level = static_cast<int>(cells[0]);
        step.exp = cells[1];
        for (size_t k = 0; k < step.ore.size(); ++k) step.ore[k] = cells[2 + k];
        step.growthPercent = static_cast<int>(cells[10]);
        // step() finds a level at index level - 1, so a gap or a repeated level would hand out the
        // wrong row.
        if (step.level != static_cast<int>(table.steps_.size()) + 1) throw DataError(where + "levels run 1, 2, 3, ...");
        // The client caches a quote only when it asks for experience.
        if (step.exp < 1) throw DataError(where + "a level needs 1 experience or more");
        table.steps_.push_back(step);
    }
    if (table.steps_.empty()) throw DataError(path + ": no levels");
    return table;
}

const LevelStep* EquipmentLevels::step(int level) const {
    if (level < 1 || level > static_cast<int>(steps_.size())) return nullptr;
    return &steps_[static_cast<size_t>(level - 1)];
}

PieceValues EquipmentLevels::grown(const PieceValues& current, const PieceValues& base, int growthPercent) {
    PieceValues out = current;
    // Growth is taken from the catalogue value, not the current one, so it does not compound. A
    // base of 30 at 5 percent gives (150 + 99) / 100 = 2, which is 1.5 rounded up.
    for (size_t k = 0; k < out.size(); ++k)
        if (base[k] > 0) out[k] += (base[k] * growthPercent + 99) / 100;
    return out;
}

}  // namespace server
