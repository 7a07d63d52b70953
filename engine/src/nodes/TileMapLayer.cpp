// A tile layer: cuts each cell's tile out of its tileset picture once, then
// draws the cells as quads every frame.
#include "engine/TileMapLayer.h"

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

// Resolves the cell ids of a layer into a flat list of textured rectangles, so that drawing needs
// no tileset lookups. initWithLayer() checks and copies the layer data first, then buildTiles()
// picks a tileset for each filled cell and works out where the tile lies in the picture and on the
// node. The tiles hold raw texture pointers, kept valid by the references in tilesets_. The
// texture filter setters change those shared textures and leave the tile list as it is.
TileMapLayer* TileMapLayer::create(const TmxLayer& layer, const Size& mapTileSize,
                                   const std::vector<TileMapTileset>& tilesets) {
    return createAutoreleasedWith<TileMapLayer>(&TileMapLayer::initWithLayer, layer, mapTileSize, tilesets);
}

bool TileMapLayer::initWithLayer(const TmxLayer& layer, const Size& mapTileSize,
                                 const std::vector<TileMapTileset>& tilesets) {
    // The id list must match the grid exactly, since buildTiles() visits each cell by x and y. The
    // product is taken in size_t so that large dimensions do not overflow int.
    if (layer.width <= 0 || layer.height <= 0 || layer.gids.size() != size_t(layer.width) * size_t(layer.height))
        return false;
    data_ = layer;
    tileSize_ = mapTileSize;
    tilesets_ = tilesets;
    setContentSize(Size(float(layer.width) * mapTileSize.width, float(layer.height) * mapTileSize.height));
    setVisible(layer.visible);
    // Adding 0.5 rounds to the nearest step: an opacity of 0.5 gives 128 instead of 127.
    setOpacity(uint8_t(layer.opacity * 255.0f + 0.5f));
    buildTiles();
    return true;
}

Vec2 TileMapLayer::positionAt(int x, int y) const {
    // Row 0 of the file is the top row, drawn highest.
    return Vec2(float(x) * tileSize_.width, float(data_.height - 1 - y) * tileSize_.height);
}

void TileMapLayer::buildTiles() {
    tiles_.clear();
    size_t outside = 0;
    for (int y = 0; y < data_.height; ++y) {
        for (int x = 0; x < data_.width; ++x) {
            const uint32_t gid = data_.gidAt(x, y);
            if (gid == 0) continue;
            // The tileset with the largest first id not above the gid.
            const TileMapTileset* set = nullptr;
            // If two tilesets share a first id, the later one wins because of the >=.
            for (const TileMapTileset& ts : tilesets_)
                if (ts.info.firstGid <= gid && (!set || ts.info.firstGid >= set->info.firstGid)) set = &ts;
            if (!set || !set->texture || set->texture->isEmpty()) continue;

            const TmxTileset& info = set->info;
            const int textureWidth = set->texture->getPixelsWide();
            const int textureHeight = set->texture->getPixelsHigh();
            // Without a stated count, columns come from the picture's width. The last column has
            // no spacing after it, so one spacing is added back: width 102, margin 1, spacing 2
            // and tiles of 32 give (102 - 2 + 2) / 34 = 3.
            const int columns = info.columns > 0 ? info.columns
                                                 : (textureWidth - 2 * info.margin + info.spacing) /
                                                       (info.tileWidth + info.spacing);
            // 64-bit arithmetic keeps large unsigned ids from overflowing here and in the pixel
            // positions below.
            const int64_t id = int64_t{gid} - info.firstGid;
            if (columns <= 0 || (info.tileCount > 0 && id >= info.tileCount)) {
                ++outside;
                continue;
            }
            // With first id 1 and those three columns, gid 6 has id 5: column 2, row 1, so left is
            // 1 + 2 * 34 = 69.
            const int64_t left = info.margin + (id % columns) * (info.tileWidth + info.spacing);
            const int64_t top = info.margin + (id / columns) * (info.tileHeight + info.spacing);
            // This also catches ids past the last row when the tileset states no tile count.
            if (left + info.tileWidth > textureWidth || top + info.tileHeight > textureHeight) {
                ++outside;
                continue;
            }
            // A tile taller or wider than the grid stands on the cell's lower-left corner.
            const Vec2 corner = positionAt(x, y);
            tiles_.push_back({set->texture.get(),
                              Rect(float(left), float(top), float(info.tileWidth), float(info.tileHeight)),
                              Rect(corner.x, corner.y, float(info.tileWidth), float(info.tileHeight))});
        }
    }
    if (outside > 0) log("tile layer ", data_.name, ": ", outside, " tiles outside their tileset picture");
}

void TileMapLayer::setAliasTexParameters() {
    // The filter belongs to the texture, so other layers drawing from the same tileset picture
    // change too.
    for (TileMapTileset& ts : tilesets_)
        if (ts.texture) ts.texture->setNearestNeighbour(true);
}

void TileMapLayer::setAntiAliasTexParameters() {
    for (TileMapTileset& ts : tilesets_)
        if (ts.texture) ts.texture->setNearestNeighbour(false);
}

void TileMapLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    const Color4B color(getColor(), opacity);
    for (const Tile& tile : tiles_)
        renderer.drawTexture(tile.texture, tile.source, false, false, false, tile.local, nodeToWorld, color);
}

}  // namespace engine
