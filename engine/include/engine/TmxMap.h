// TMX tile maps as plain data: orthogonal maps, embedded tilesets and tile
// layers. The TileMap node draws them; the data-pack builder writes them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using TmxProperties = std::map<std::string, std::string>;

struct TmxTileset {
    uint32_t firstGid = 1;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;  // 0 when the file does not say
    int columns = 0;    // 0 when the file does not say
    std::string imageSource;
    int imageWidth = 0;  // 0 when the file does not say
    int imageHeight = 0;
    TmxProperties properties;
};

struct TmxLayer {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.0f;
    // width*height global tile ids, rows top first as in the file, flip bits
    // removed; 0 is an empty cell.
    std::vector<uint32_t> gids;
    TmxProperties properties;

    // 0 outside the layer. Row 0 is the top row.
    uint32_t gidAt(int x, int y) const;
};

struct TmxMap {
    // A map larger than this is refused: w*h stays far from overflow and the
    // gids of all layers stay within a few tens of megabytes.
    static constexpr int kMaxSide = 4096;
    static constexpr int64_t kMaxTiles = int64_t{1} << 22;  // per layer
    static constexpr int64_t kMaxTotalTiles = int64_t{1} << 24;  // all layers

    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<TmxTileset> tilesets;  // ordered by firstGid
    std::vector<TmxLayer> layers;      // in drawing order
    TmxProperties properties;

    const TmxLayer* findLayer(std::string_view name) const;
    // The tileset a gid belongs to (the one with the largest firstGid <= gid).
    const TmxTileset* tilesetForGid(uint32_t gid) const;
};

// The high bits of a gid carry flips and rotations, not the tile.
constexpr uint32_t kTmxGidMask = 0x0FFFFFFFu;

// nullopt for malformed, truncated, oversized or unsupported maps (external
// tilesets, infinite maps, non-orthogonal maps); error says why.
std::optional<TmxMap> parseTmx(std::string_view xml, std::string* error = nullptr);

// Writes the map with csv-encoded layers.
std::string writeTmx(const TmxMap& map);

}  // namespace engine
