// Any bytes as a TMX map, layers in csv, Base64 and Base64 over zlib or gzip:
// a parsed map keeps its limits and every layer its size, and what it writes
// reads back as the same map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/TmxMap.h"
#include "fuzz/FuzzCheck.h"

namespace {

// Checks what a map must keep however odd its source: sides, tile counts, masked gids and tileset
// order.
void checkLimits(const engine::TmxMap& map) {
    FUZZ_CHECK(map.width > 0 && map.width <= engine::TmxMap::kMaxSide);
    FUZZ_CHECK(map.height > 0 && map.height <= engine::TmxMap::kMaxSide);
    // Layers that each stay within kMaxTiles can still exceed the limit together, so the sum is
    // checked on its own.
    int64_t total = 0;
    for (const engine::TmxLayer& layer : map.layers) {
        FUZZ_CHECK(layer.width > 0 && layer.height > 0);
        // The width is widened before multiplying, so a huge product cannot wrap round to a
        // matching size.
        FUZZ_CHECK(static_cast<int64_t>(layer.gids.size()) == int64_t{layer.width} * layer.height);
        FUZZ_CHECK(static_cast<int64_t>(layer.gids.size()) <= engine::TmxMap::kMaxTiles);
        total += static_cast<int64_t>(layer.gids.size());
        // TMX keeps flip flags in the top bits of a gid; none outside the mask may remain.
        for (uint32_t gid : layer.gids) FUZZ_CHECK((gid & ~engine::kTmxGidMask) == 0);
        // In a layer 4 wide, an unchecked column 4 of row 0 would land on the first tile of row 1.
        FUZZ_CHECK(layer.gidAt(-1, 0) == 0 && layer.gidAt(layer.width, 0) == 0);
    }
    FUZZ_CHECK(total <= engine::TmxMap::kMaxTotalTiles);
    for (size_t i = 1; i < map.tilesets.size(); ++i)
        FUZZ_CHECK(map.tilesets[i - 1].firstGid <= map.tilesets[i].firstGid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto map = engine::parseTmx(xml, &error);
    if (!map) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    checkLimits(*map);
    // The written text must parse even though the map came from arbitrary bytes, and no error
    // string is passed this time.
    const auto again = engine::parseTmx(engine::writeTmx(*map));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->width == map->width && again->height == map->height);
    FUZZ_CHECK(again->layers.size() == map->layers.size());
    for (size_t i = 0; i < map->layers.size(); ++i) {
        FUZZ_CHECK(again->layers[i].gids == map->layers[i].gids);
        FUZZ_CHECK(again->layers[i].name == map->layers[i].name);
    }
    FUZZ_CHECK(again->tilesets.size() == map->tilesets.size());
    for (const engine::TmxLayer& layer : map->layers) {
        for (uint32_t gid : layer.gids) {
            const engine::TmxTileset* set = map->tilesetForGid(gid);
            // A gid may belong to no tileset, so null passes; a tileset that is found must not
            // start above the gid.
            FUZZ_CHECK(!set || set->firstGid <= gid);
        }
    }
    return 0;
}
