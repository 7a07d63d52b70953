// Tiles and maps. Water and paths are drawn by their corners (marching
// squares), so shores and road edges join up smoothly whatever the layout.
#include "artgen/MapArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace artgen {
namespace {

// Paints a tile sheet, lays out maps that refer to it by index, and draws such a map back into a
// picture. A layout marks water and path on a grid of corners and puts other tiles straight into a
// ground or an objects layer; a last pass turns the corners into ground tiles. The tile numbering
// and the corner bits are shared by the painter and the layouts, so both must change together.
// Randomness comes from hashes of position and map number, so a map is the same each time.
constexpr int T = MapArt::kTile;
// The sheet painter, the tileset description and the renderer all turn an index into a column and
// row with this number. Index 26, for example, is column 2, row 3.
constexpr int kColumns = 8;

// Tile indices on the sheet (gid = index + 1).
enum Tile : int {
    Grass0 = 0, Grass1, Grass2, Grass3, Flowers, Farm, Floor, Sand,
    // The tile for a corner mask is this base plus the mask, so the range ends at 8 + 15 = 23,
    // right before Path0. The sixteen slots must stay contiguous.
    Water0 = 8,   // + 16 corner masks
    Path0 = 24,   // + 16 corner masks
    Tree = 40, Pine, Bush, Rock, Wall, WallTop, Roof, HouseRoof,
    Gate = 48, BridgeH, BridgeV, Tent, Banner, FenceH, Well, Stump,
    // Set by hand, one past Stump at 55. A tile added at the end needs a higher count, because the
    // number of rows on the sheet follows from it.
    kTileCount = 56
};

// Corner mask bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
float cornerField(int mask, float u, float v) {
    // Blends the four corner values across the tile, with u and v running from 0 to 1. Along a
    // shared side the result depends only on the two corners there, so neighbours agree and their
    // edges meet. With mask 1 the centre has the value 0.25; with mask 3 the value 0.5 lies along
    // the middle height.
    const float tl = mask & 1 ? 1.0f : 0.0f, tr = mask & 2 ? 1.0f : 0.0f;
    const float bl = mask & 4 ? 1.0f : 0.0f, br = mask & 8 ? 1.0f : 0.0f;
    const float top = tl + (tr - tl) * u, bottom = bl + (br - bl) * u;
    return top + (bottom - top) * v;
}

void grassTile(Canvas& c, int ox, int oy, unsigned seed) {
    Shape cell = rect(ox, oy, T, T);
    // The noise runs in tile coordinates and wraps, so neighbours join.
    c.fill(cell, [=](float x, float y) {
        const float u = x - ox, v = y - oy;
        // The product of sine and cosine lies between -1 and 1, so n lies between 0 and 1 and the
        // share of light grass between 0.15 and 0.40.
        const float n = 0.5f * (std::sin(u * 0.52f + seed) * std::cos(v * 0.52f - seed * 0.7f)) + 0.5f;
        return pal::grass.mix(pal::grassLight, 0.15f + 0.25f * n);
    });
    for (int i = 0; i < 6; ++i) {
        // For hash values from 0 to 1 the blades' feet stay between 2 and 22 across and 4 and 21
        // down, which leaves room for the tips 3 px higher.
        const float x = ox + 2 + 20 * hash01(i, 1, seed), y = oy + 4 + 17 * hash01(i, 2, seed);
        c.fill(capsule(x, y, x - 1, y - 3, 0.5f), pal::grassDark, 0.8f);
        c.fill(capsule(x + 1.5f, y, x + 2.5f, y - 2.5f, 0.5f), pal::grassDark, 0.6f);
    }
}

// Lays down grass with seed 3, the same as Grass0, then the rim, then the water or path on top.
// Mask 0 stops after the grass.
void cornerTile(Canvas& c, int ox, int oy, int mask, Color inside, Color insideDeep, Color rim, bool water) {
    grassTile(c, ox, oy, 3);
    if (mask == 0) return;
    // Captures by value, as do the shape and the colour function built from it, so each carries
    // its own copy of the mask and origin.
    auto field = [=](float x, float y) { return cornerField(mask, (x - ox) / T, (y - oy) / T); };
    // Negative where the field exceeds 0.5, which is the inside. The factor turns field units into
    // roughly pixels: on a straight edge the field changes by 1/T per pixel, so this value changes
    // by 0.9, and widths such as the rim's are nearly true.
    Shape edge{[=](float x, float y) { return (0.5f - field(x, y)) * T * 0.9f; }, {float(ox), float(oy), float(ox + T), float(oy + T)}};
    // Grows the shape outwards, so the rim lies on the grass side of the edge. The intersection
    // with the cell keeps it from spilling onto the next tile of the sheet.
    Shape band = intersect(inflate(edge, 2.2f), rect(ox, oy, T, T));
    c.fill(band, rim);
    Shape core = intersect(edge, rect(ox, oy, T, T));
    // The mix is 0 at the edge, where the field is 0.5, and reaches the deep colour at 1; a field
    // of 0.75 gives half of each.
    c.fill(core, [=](float x, float y) { return inside.mix(insideDeep, std::clamp((field(x, y) - 0.5f) * 2, 0.0f, 1.0f)); });
    // Ripples appear only on full water, since on a partial tile they could cross the land.
    if (water && mask == 15) {
        for (int i = 0; i < 2; ++i) {
            const float x = ox + 5 + 12 * i, y = oy + 8 + 8 * i;
            c.fill(capsule(x, y, x + 5, y, 0.6f), pal::waterLight, 0.8f);
        }
    }
}

// Paints no background, because the tile goes onto the objects layer and the ground should show
// around it. The shadow comes first, to lie under the trunk.
void treeTile(Canvas& c, int ox, int oy, bool pine) {
    c.fill(ellipse(ox + 12, oy + 21, 8, 2.5f), pal::ink, 0.25f);
    c.inked(capsule(ox + 12, oy + 21, ox + 12, oy + 14, 1.6f), pal::woodDark, 0.8f);
    if (pine) {
        // From the bottom up, each tier sits 5 px higher and is 2 px narrower on each side, and
        // covers the top of the one before.
        for (int k = 0; k < 3; ++k) {
            Shape tier = polygon({{ox + 3.0f + k * 2, oy + 17.0f - k * 5}, {ox + 12.0f, oy + 5.0f - k * 3}, {ox + 21.0f - k * 2, oy + 17.0f - k * 5}});
            c.inked(tier, lit(tier.box, pal::grassDark.mix(pal::jadeDark, 0.5f), 0.25f), 0.9f);
        }
    } else {
        Shape crown = unite(unite(circle(ox + 8, oy + 11, 5.5f), circle(ox + 16, oy + 11, 5.5f)), circle(ox + 12, oy + 7, 6));
        c.inked(crown, lit(crown.box, pal::grassDark, 0.3f), 1.0f);
    }
}

}  // namespace

Canvas MapArt::tileset() {
    // Rounds up so that a partly filled last row still gets space: 56 tiles in 8 columns need 7
    // rows.
    const int rows = (kTileCount + kColumns - 1) / kColumns;
    Canvas c(kColumns * T, rows * T);
    auto at = [](int index) { return std::pair<int, int>{(index % kColumns) * T, (index / kColumns) * T}; };
    for (int i = 0; i < 4; ++i) {
        auto [x, y] = at(Grass0 + i);
        grassTile(c, x, y, 3 + i * 11);
    }
    {
        auto [x, y] = at(Flowers);
        grassTile(c, x, y, 5);
        static const Color petals[] = {pal::white, pal::goldLight, pal::red.lighter(0.3f)};
        for (int i = 0; i < 5; ++i)
            c.inked(circle(x + 3 + 18 * hash01(i, 3, 8), y + 3 + 18 * hash01(i, 4, 8), 1.4f), petals[i % 3], 0.5f);
    }
    {
        auto [x, y] = at(Farm);
        c.fill(rect(x, y, T, T), pal::earth);
        for (int r = 0; r < 4; ++r) {
            c.fill(rect(x, y + 2 + r * 6, T, 2.5f), pal::earthDark);
            for (int k = 0; k < 4; ++k) c.fill(circle(x + 3 + k * 6, y + 1.5f + r * 6, 1.6f), pal::grassLight);
        }
    }
    {
        auto [x, y] = at(Floor);
        c.fill(rect(x, y, T, T), pal::stoneLight);
        // The second row is shifted by half a slab and reaches x + 30.5. The Sand cell to the
        // right is painted afterwards and covers what spills into it.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k) c.stroke(rect(x + k * 12 + (r % 2) * 6 + 0.5f, y + r * 12 + 0.5f, 12, 12), 1.0f, pal::stone);
    }
    {
        auto [x, y] = at(Sand);
        c.fill(rect(x, y, T, T), grained(solid(pal::paperDark.mix(pal::earth, 0.3f)), 0.1f, 3, 4));
    }
    // The loop counter is the corner mask itself, so slot and picture match the masks that the map
    // layouts compute.
    for (int m = 0; m < 16; ++m) {
        auto [x, y] = at(Water0 + m);
        cornerTile(c, x, y, m, pal::waterLight, pal::water, pal::paperDark, true);
        auto [px, py] = at(Path0 + m);
        cornerTile(c, px, py, m, pal::earth.lighter(0.15f), pal::earth, pal::grassDark.mix(pal::earth, 0.5f), false);
    }
    {
        auto [x, y] = at(Tree);
        treeTile(c, x, y, false);
        // The same x and y are reassigned for each tile from here on, so the drawing for a tile
        // must directly follow its own std::tie.
        std::tie(x, y) = at(Pine);
        treeTile(c, x, y, true);
        std::tie(x, y) = at(Bush);
        c.inked(unite(circle(x + 8, y + 16, 5), circle(x + 15, y + 15, 6)), lit({float(x), float(y + 8), float(x + 24), float(y + 22)}, pal::grassDark.lighter(0.1f), 0.3f), 0.9f);
        std::tie(x, y) = at(Rock);
        Shape rock = polygon({{x + 3.0f, y + 20.0f}, {x + 6.0f, y + 9.0f}, {x + 13.0f, y + 5.0f}, {x + 20.0f, y + 10.0f}, {x + 22.0f, y + 20.0f}});
        c.inked(rock, lit(rock.box, pal::stone, 0.3f), 1.0f);
        std::tie(x, y) = at(Wall);
        c.fill(rect(x, y, T, T), pal::stone);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) c.inked(rect(x + k * 8 + (r % 2) * 4 - 2.0f, y + r * 8 + 1.0f, 7, 6), pal::stoneLight, 0.5f);
        std::tie(x, y) = at(WallTop);
        // The stone starts 8 px down and the blocks reach 2 px into it. The gaps between the
        // blocks are left unpainted, so the ground layer shows there.
        c.fill(rect(x, y + 8, T, 16), pal::stoneDark);
        for (int k = 0; k < 3; ++k) c.inked(rect(x + 1.0f + k * 8, y + 2.0f, 6, 8), pal::stoneLight, 0.8f);
        std::tie(x, y) = at(Roof);
        c.fill(rect(x, y, T, T), pal::redDark);
        for (int r = 0; r < 4; ++r) c.fill(rect(x, y + r * 6 + 4, T, 1.5f), pal::red.darker(0.3f));
        std::tie(x, y) = at(HouseRoof);
        c.fill(rect(x, y, T, T), pal::stoneDark.mix(pal::blueDark, 0.3f));
        for (int r = 0; r < 4; ++r) c.fill(rect(x, y + r * 6 + 4, T, 1.5f), pal::ink.lighter(0.2f));
        std::tie(x, y) = at(Gate);
        c.fill(rect(x, y, T, T), pal::stone);
        c.inked(roundRect(x + 4, y + 5, 16, 19, 7), pal::woodDark, 0.8f);
        c.fill(rect(x + 11.5f, y + 7, 1, 17), pal::ink);
        std::tie(x, y) = at(BridgeH);
        c.fill(rect(x, y + 2, T, 20), pal::wood);
        for (int k = 0; k < 6; ++k) c.fill(rect(x + k * 4 + 0.5f, y + 2, 1, 20), pal::woodDark);
        c.fill(rect(x, y + 1, T, 2), pal::woodDark);
        c.fill(rect(x, y + 21, T, 2), pal::woodDark);
        std::tie(x, y) = at(BridgeV);
        c.fill(rect(x + 2, y, 20, T), pal::wood);
        for (int k = 0; k < 6; ++k) c.fill(rect(x + 2, y + k * 4 + 0.5f, 20, 1), pal::woodDark);
        std::tie(x, y) = at(Tent);
        Shape tent = polygon({{x + 2.0f, y + 21.0f}, {x + 12.0f, y + 4.0f}, {x + 22.0f, y + 21.0f}});
        c.inked(tent, lit(tent.box, pal::paper, 0.3f), 1.0f);
        c.fill(polygon({{x + 10.0f, y + 21.0f}, {x + 12.0f, y + 11.0f}, {x + 14.0f, y + 21.0f}}), pal::woodDark);
        std::tie(x, y) = at(Banner);
        c.inked(capsule(x + 8, y + 22, x + 8, y + 2, 0.9f), pal::woodDark, 0.6f);
        c.inked(polygon({{x + 8.0f, y + 3.0f}, {x + 20.0f, y + 6.0f}, {x + 8.0f, y + 12.0f}}), pal::red, 0.8f);
        std::tie(x, y) = at(FenceH);
        for (int k = 0; k < 3; ++k) c.inked(rect(x + 2.0f + k * 8, y + 10, 2.5f, 11), pal::wood, 0.6f);
        c.inked(rect(x, y + 13, T, 2), pal::wood, 0.5f);
        std::tie(x, y) = at(Well);
        c.inked(circle(x + 12, y + 14, 7), pal::stoneLight, 1.0f);
        c.fill(circle(x + 12, y + 14, 4), pal::water);
        std::tie(x, y) = at(Stump);
        c.inked(ellipse(x + 12, y + 15, 5, 3.5f), pal::wood, 0.9f);
        c.fill(ring(x + 12, y + 15, 2, 0.8f), pal::woodDark);
    }
    return c;
}

// Numbers 0 to 6 have their own layouts and any other number gives the courtyard. The layout code
// only marks corners and puts tiles; the pass after the switch settles every ground cell, so a
// layout need not fill it all.
engine::TmxMap MapArt::map(int number) {
    const int W = kWidth, H = kHeight;
    const unsigned seed = static_cast<unsigned>(number * 97 + 13);
    // Corner fields: water and path on a (W+1) x (H+1) grid of corners.
    std::vector<uint8_t> water((W + 1) * (H + 1), 0), path((W + 1) * (H + 1), 0);
    // There is one more corner than cells in each direction, hence the inclusive limits. Points
    // outside are dropped, so a river may wind past the border.
    auto setCorner = [&](std::vector<uint8_t>& f, int x, int y) {
        if (x >= 0 && y >= 0 && x <= W && y <= H) f[y * (W + 1) + x] = 1;
    };
    std::vector<uint32_t> ground(W * H, 0), objects(W * H, 0);
    // Stores index + 1 because 0 means an empty cell. A later put on the same cell replaces the
    // earlier one, and cells outside the map are ignored.
    auto put = [&](std::vector<uint32_t>& layer, int x, int y, int tile) {
        if (x >= 0 && y >= 0 && x < W && y < H) layer[y * W + x] = static_cast<uint32_t>(tile + 1);
    };
    // Rows (from the top) where the duel is fought: kept open.
    auto lane = [&](int y) { return y >= 7 && y <= 11; };

    // Three marked corners per row give, on a straight stretch, two full water cells with a shore
    // cell on either side. The sine moves the row by at most 2.
    auto riverV = [&](int x0) {
        for (int y = 0; y <= H; ++y) {
            const int x = x0 + static_cast<int>(std::lround(1.5f * std::sin(y * 0.5f + seed)));
            for (int k = 0; k < 3; ++k) setCorner(water, x + k, y);
        }
    };
    auto riverH = [&](int y0) {
        for (int x = 0; x <= W; ++x) {
            const int y = y0 + static_cast<int>(std::lround(1.2f * std::sin(x * 0.4f + seed)));
            for (int k = 0; k < 3; ++k) setCorner(water, x, y + k);
        }
    };
    // Two corner rows make one full row of cells at y0, mask 15, with edge rows above (mask 12)
    // and below (mask 3). Row 9 is thus the middle of the open lane.
    auto road = [&](int y0) {
        for (int x = 0; x <= W; ++x) {
            setCorner(path, x, y0);
            setCorner(path, x, y0 + 1);
        }
    };
    // The count is an upper limit: picks in the lane are skipped, and two picks may hit the same
    // cell. The tile number enters the hash, so each kind gets its own positions.
    auto scatter = [&](int tile, int count, bool avoidLane) {
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(hash01(i, tile, seed) * W), y = static_cast<int>(hash01(i, tile + 50, seed) * H);
            if (avoidLane && lane(y)) continue;
            put(objects, x, y, tile);
        }
    };

    switch (number) {
        case 0:  // the menu landscape: meadow, a winding river, groves
            riverV(17);
            scatter(Tree, 26, false);
            scatter(Bush, 12, false);
            scatter(Flowers, 0, false);
            break;
        case 1:  // open fields with a road
            road(9);
            // Fields of 4 by 3 cells alternate like a chessboard: (8, 1) gives 2 + 0 and is
            // farmed, while (4, 1) gives 1 + 0 and stays grass.
            for (int y = 1; y < 6; ++y)
                for (int x = 3; x < 22; ++x)
                    if (((x / 4) + (y / 3)) % 2 == 0) put(ground, x, y, Farm);
            for (int x = 0; x < W; x += 3) put(objects, x, 13, FenceH);
            scatter(Tree, 8, true);
            break;
        case 2:  // a river crossing with a bridge on the road
            riverV(11);
            road(9);
            // Put on the road's full row. The trees and rocks scattered afterwards avoid the lane
            // and so cannot replace the bridge.
            for (int x = 10; x <= 14; ++x) {
                put(objects, x, 9, BridgeH);
            }
            scatter(Tree, 14, true);
            scatter(Rock, 5, true);
            break;
        case 3:  // before a castle: wall, towers and gate along the top
            for (int x = 0; x < W; ++x) {
                for (int y = 0; y < 3; ++y) put(ground, x, y, Floor);
                put(objects, x, 3, WallTop);
                put(objects, x, 4, x % 8 == 5 ? Gate : Wall);
                if (x % 8 == 1 || x % 8 == 2) {
                    put(objects, x, 1, Roof);
                    put(objects, x, 2, Wall);
                }
            }
            road(9);
            // Links the gate in column 13 (13 % 8 is 5) to the road: corners 13 and 14 make a full
            // path one cell wide.
            for (int y = 5; y <= 9; ++y) setCorner(path, 13, y), setCorner(path, 14, y);
            for (int x = 2; x < W; x += 6) put(objects, x, 13, Banner), put(objects, x + 2, 14, Tent);
            break;
        case 4:  // a forest edge
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (!lane(y) && hash01(x, y, seed) < (y < 7 ? 0.55f : 0.4f)) put(objects, x, y, (x + y) % 3 ? Tree : Pine);
            road(9);
            break;
        case 5:  // a riverside: the river along the bottom, a pond above
            riverH(13);
            // Corners 17 to 22 by 1 to 4 enclose 5 by 3 full water cells, and the cells around
            // them become shore.
            for (int y = 1; y <= 4; ++y)
                for (int x = 17; x <= 22; ++x) setCorner(water, x, y);
            scatter(Bush, 10, true);
            scatter(Tree, 8, true);
            for (int x = 0; x < W; x += 5) put(objects, x, 12, Stump);
            break;
        case 6:  // a mountain pass
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Lane cells are left unset, so the final pass gives them road or grass
                    // instead of sand.
                    if (lane(y)) continue;
                    put(ground, x, y, Sand);
                    if (hash01(x, y, seed) < 0.3f) put(objects, x, y, hash01(y, x, seed) < 0.7f ? Rock : Pine);
                }
            road(9);
            break;
        default:  // a courtyard inside the walls
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) put(ground, x, y, Floor);
            for (int x = 0; x < W; ++x) {
                put(objects, x, 0, HouseRoof);
                put(objects, x, 1, HouseRoof);
                put(objects, x, 2, WallTop);
                put(objects, x, 3, Wall);
                put(objects, x, 14, WallTop);
                put(objects, x, 15, Wall);
                put(objects, x, 16, Wall);
            }
            put(objects, 6, 5, Well);
            for (int x = 3; x < W; x += 7) put(objects, x, 4, Banner), put(objects, x, 13, Banner);
            break;
    }

    // Ground from the corners: water first, then paths, then what was set, then grass.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Builds the bits in the order cornerField reads them. It relies on corners being
            // exactly 0 or 1, and on the extra row and column for x + 1 and y + 1.
            auto mask = [&](const std::vector<uint8_t>& f) {
                return f[y * (W + 1) + x] | f[y * (W + 1) + x + 1] << 1 | f[(y + 1) * (W + 1) + x] << 2 |
                       f[(y + 1) * (W + 1) + x + 1] << 3;
            };
            const int w = mask(water), p = mask(path);
            // Water replaces any ground already put here and removes objects even from cells it
            // touches at one corner. Only a horizontal bridge survives.
            if (w) put(ground, x, y, Water0 + w), objects[y * W + x] = (objects[y * W + x] == BridgeH + 1) ? objects[y * W + x] : 0;
            else if (p) put(ground, x, y, Path0 + p);
            else if (!ground[y * W + x]) {
                // A different seed keeps this draw apart from those that placed the objects.
                const float r = hash01(x, y, seed + 1);
                // A value of 0.03 gives flowers and 0.3 gives Grass1. The remainder keeps a value
                // of exactly 1 within the four grass tiles.
                put(ground, x, y, r < 0.06f ? Flowers : Grass0 + static_cast<int>(r * 4) % 4);
            }
        }

    engine::TmxMap m;
    m.width = W;
    m.height = H;
    m.tileWidth = T;
    m.tileHeight = T;
    engine::TmxTileset ts;
    // Must match the + 1 in put and the - 1 in render.
    ts.firstGid = 1;
    ts.name = "land";
    ts.tileWidth = T;
    ts.tileHeight = T;
    ts.tileCount = kTileCount;
    ts.columns = kColumns;
    ts.imageSource = kTilesetName;
    ts.imageWidth = kColumns * T;
    ts.imageHeight = ((kTileCount + kColumns - 1) / kColumns) * T;
    m.tilesets.push_back(ts);
    // The cell vectors are moved into the layers and must not be read after this. Ground is pushed
    // first because layers are drawn in order, with objects on top.
    engine::TmxLayer g{"ground", W, H, true, 1.0f, std::move(ground), {}};
    engine::TmxLayer o{"objects", W, H, true, 1.0f, std::move(objects), {}};
    m.layers.push_back(std::move(g));
    m.layers.push_back(std::move(o));
    return m;
}

// Takes the sheet to be laid out as tileset() does, with kColumns columns of T pixels, and does
// not consult the map's own tileset entries.
Canvas MapArt::render(const engine::TmxMap& map, const Canvas& tiles) {
    Canvas out(map.width * map.tileWidth, map.height * map.tileHeight);
    for (const engine::TmxLayer& layer : map.layers)
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                const uint32_t gid = layer.gidAt(x, y);
                if (gid == 0) continue;
                // Gid 49 becomes index 48, the Gate, cut from column 0 of row 6.
                const int index = static_cast<int>(gid) - 1;
                const int tx = (index % kColumns) * T, ty = (index / kColumns) * T;
                out.draw(tiles.cropped(tx, ty, T, T), x * T, y * T);
            }
    return out;
}

}  // namespace artgen
