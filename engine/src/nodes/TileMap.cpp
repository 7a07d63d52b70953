// Loading a TMX map into layer nodes, with tileset pictures from a loader.
#include "engine/TileMap.h"

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Plain PNG files from the data folder.
RefPtr<Texture> loadPngTexture(const std::string& name) {
    std::vector<uint8_t> bytes;
    // Each failure gives a null texture, which initWithXml() logs and keeps as a tileset without a
    // picture.
    if (!FileSystem::getInstance()->readFile(name, bytes)) return nullptr;
    Image image;
    if (!image.initWithPngData(bytes.data(), bytes.size())) return nullptr;
    return RefPtr<Texture>(Texture::createWithImage(image));
}

// Keeps the trailing slash so a picture name can be appended directly: "maps/town.tmx" gives
// "maps/", and a bare "town.tmx" gives an empty string.
std::string folderOf(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

}  // namespace

TileMap* TileMap::create(const std::string& fileName, ImageLoader loader) {
    return createAutoreleasedWith<TileMap>(&TileMap::initWithFile, fileName, std::move(loader));
}

// With an empty folder, picture names reach the loader exactly as the XML spells them.
TileMap* TileMap::createWithXml(std::string_view xml, ImageLoader loader) {
    return createAutoreleasedWith<TileMap>(&TileMap::initWithXml, xml, std::string(), std::move(loader));
}

bool TileMap::initWithFile(const std::string& fileName, ImageLoader loader) {
    std::string xml;
    if (!FileSystem::getInstance()->readTextFile(fileName, xml)) {
        log("tile map ", fileName, " cannot be read");
        return true;  // an empty map node
    }
    // The return value is true even for a map that fails to parse, so loaded_ is what tells the
    // outcome.
    initWithXml(xml, folderOf(fileName), std::move(loader));
    if (!loaded_) log("tile map ", fileName, " is not usable");
    return true;
}

bool TileMap::initWithXml(std::string_view xml, const std::string& folder, ImageLoader loader) {
    std::string error;
    std::optional<TmxMap> parsed = parseTmx(xml, &error);
    if (!parsed) {
        log("tile map: ", error);
        return true;  // an empty map node
    }
    if (!loader) loader = loadPngTexture;

    std::vector<TileMapTileset> tilesets;
    for (const TmxTileset& info : parsed->tilesets) {
        // A tileset stays in the list even without a texture. Layers choose a tileset by first id,
        // and if this one were left out, its ids would fall to the tileset below and show wrong
        // tiles.
        TileMapTileset& ts = tilesets.emplace_back();
        ts.info = info;
        if (info.imageSource.empty()) {
            log("tileset ", info.name, " has no picture");
            continue;
        }
        ts.texture = loader(folder + info.imageSource);
        if (!ts.texture || ts.texture->isEmpty()) {
            log("tileset ", info.name, ": picture ", folder + info.imageSource, " cannot be loaded");
            ts.texture = nullptr;
        }
    }

    const Size tileSize(float(parsed->tileWidth), float(parsed->tileHeight));
    int z = 0;
    // Layers stack in file order, later ones above. z advances only for a layer that was created,
    // so a rejected one leaves no gap.
    for (const TmxLayer& layer : parsed->layers)
        if (TileMapLayer* node = TileMapLayer::create(layer, tileSize, tilesets)) addChild(node, z++);
    // The layer nodes have copied their cells by now, so map_ keeps the map's other data without a
    // second copy of them.
    parsed->layers.clear();
    map_ = std::move(*parsed);
    setContentSize(Size(float(map_.width) * tileSize.width, float(map_.height) * tileSize.height));
    loaded_ = true;
    return true;
}

// Returns the first child layer with this name, so of two layers with the same name only the
// earlier child is found. Children of other types are passed over.
TileMapLayer* TileMap::getLayer(std::string_view name) const {
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TileMapLayer*>(child); layer && layer->getLayerName() == name) return layer;
    return nullptr;
}

void TileMap::setAliasTexParameters() {
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TileMapLayer*>(child)) layer->setAliasTexParameters();
}

}  // namespace engine
