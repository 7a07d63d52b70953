// Any opponent team as the lobby hands it over, read against small roles and
// soldier tables: at most eight enemies, soldiers only in the leading slots,
// every enemy on a row the roles table has, a divine flag only on a role text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "fuzz/FuzzCheck.h"
#include "game/battle/duel/DuelBattle.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/VxFunc.h"
#include "game/data/FileLoadUtil.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"

namespace {

constexpr int kRows = 40;

// Every data file the reads ask for: 40 rows of small numbers, so that rows
// 1…39 exist, soldier rows name roles and a role text's old ID can be used.
std::vector<uint8_t> tableFile() {
    std::string csv;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < 60; ++col) {
            if (col > 0) csv += ',';
            csv += std::to_string(col == 2 ? (row % (kRows - 1)) + 1 : row + col);
        }
        csv += '\n';
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(csv.data());
    return VxCodec::Encode(std::span<const uint8_t>(bytes, csv.size()), CodecSettings::kTableKey);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::LogSilencer quiet;
    static const std::vector<uint8_t> table = tableFile();
    static const bool ready = [] {
        FileLoadUtil::sharedFileLoadUtil()->setFileReader([](const std::string&, std::vector<uint8_t>& bytes) {
            bytes = table;
            return true;
        });
        VxFunc::initStatic();
        // Nothing runs frames here: what the set-up made for release goes now.
        engine::AutoreleasePool::shared().drain();
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const int multiplier = data[0] % 8;
    const int vipRate = data[1] % 5;
    const std::string_view team(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto enemies = VxTeamBattle::readOnlineTeam(team, multiplier, vipRate);
    FUZZ_CHECK(enemies.size() <= static_cast<size_t>(DuelBattle::kMaxEnemies));
    bool pastSoldiers = false;
    for (const VxTeamBattle::OnlineEnemy& e : enemies) {
        if (!e.soldier) pastSoldiers = true;
        FUZZ_CHECK(!(e.soldier && pastSoldiers));
        FUZZ_CHECK(e.row >= 1 && e.row < kRows);
        FUZZ_CHECK(!e.kami || !e.roleText.empty());
        FUZZ_CHECK(!e.soldier || e.roleText.empty());
        FUZZ_CHECK(e.roleText.find('#') == std::string::npos);
    }
    return 0;
}
