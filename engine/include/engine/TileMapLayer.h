// One tile layer of a TileMap: a node that draws its tiles as textured quads.
// Tile coordinates are the map file's: x to the right, y down from the top
// row; positions are the engine's, y up from the layer's lower-left corner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/TmxMap.h"

namespace engine {

// A tileset with the picture its tiles are cut from (null when it could not
// be loaded: its tiles are then not drawn).
struct TileMapTileset {
    TmxTileset info;
    RefPtr<Texture> texture;
};

class TileMapLayer : public Node {
public:
    // Made through create(); reference counted like every node.
    TileMapLayer() = default;
    static TileMapLayer* create(const TmxLayer& layer, const Size& mapTileSize,
                                const std::vector<TileMapTileset>& tilesets);
    bool initWithLayer(const TmxLayer& layer, const Size& mapTileSize, const std::vector<TileMapTileset>& tilesets);
    const char* getClassName() const override { return "TileMapLayer"; }

    const std::string& getLayerName() const { return data_.name; }
    // Size in tiles.
    Size getLayerSize() const { return Size(float(data_.width), float(data_.height)); }
    const Size& getMapTileSize() const { return tileSize_; }
    const TmxProperties& getProperties() const { return data_.properties; }

    // The global tile id at a cell; 0 for an empty cell or outside the layer.
    uint32_t tileGidAt(int x, int y) const { return data_.gidAt(x, y); }
    // The lower-left corner of a cell in the layer's space.
    Vec2 positionAt(int x, int y) const;
    // Number of tiles that are drawn (cells with a tile whose picture is loaded).
    size_t getDrawnTileCount() const { return tiles_.size(); }

    // Nearest-neighbour sampling of the layer's pictures: no smoothing and no
    // seams between tiles when the map is scaled.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;


private:
    struct Tile {
        Texture* texture;  // kept alive by tilesets_
        Rect source;       // texture pixels, y down
        Rect local;        // layer space, y up
    };
    void buildTiles();

    TmxLayer data_;
    Size tileSize_;
    std::vector<TileMapTileset> tilesets_;
    std::vector<Tile> tiles_;
};

}  // namespace engine
