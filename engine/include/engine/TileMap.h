// A TMX tile map as a node: one TileMapLayer child per tile layer, in the
// file's order. Tileset pictures come through a loader, so that a game can
// read pictures that are not plain PNG files. A map that cannot be read gives
// an empty node and a log line, never null.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/TileMapLayer.h"
#include "engine/TmxMap.h"

namespace engine {

class TileMap : public Node {
public:
    // Made through create(); reference counted like every node.
    TileMap() = default;
    // Gets the picture of a tileset; imageSource is the map's image source,
    // joined to the map file's folder. Null when it cannot be had.
    using ImageLoader = std::function<RefPtr<Texture>(const std::string& imageSource)>;

    // Reads the map from the data folder. Without a loader the pictures are
    // PNG files read from the data folder.
    static TileMap* create(const std::string& fileName, ImageLoader loader = {});
    // A map given as text; image sources are used as they are written.
    static TileMap* createWithXml(std::string_view xml, ImageLoader loader = {});
    bool initWithFile(const std::string& fileName, ImageLoader loader);
    bool initWithXml(std::string_view xml, const std::string& folder, ImageLoader loader);
    const char* getClassName() const override { return "TileMap"; }

    // False for the empty node made from a missing or broken map.
    bool isLoaded() const { return loaded_; }
    // Size in tiles, and the size of one grid cell.
    Size getMapSize() const { return Size(float(map_.width), float(map_.height)); }
    Size getTileSize() const { return Size(float(map_.tileWidth), float(map_.tileHeight)); }
    const TmxProperties& getProperties() const { return map_.properties; }

    // The first layer child of that name; null when none.
    TileMapLayer* getLayer(std::string_view name) const;

    // Nearest-neighbour sampling on every layer.
    void setAliasTexParameters();


private:
    TmxMap map_;  // without the layers, which live in the children
    bool loaded_ = false;
};

}  // namespace engine
