// The tile map node: layers by name, tile ids and positions with the file's
// top-down rows turned y-up, the quads each layer draws, and broken maps.
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/Log.h"
#include "engine/TileMap.h"

namespace {

using engine::RefPtr;
using engine::Texture;
using engine::TileMap;
using engine::Vec2;
using formats_test::drawNode;
using formats_test::makeTexture;

// Two by two tiles of 8 x 8 pixels, margin 1 and spacing 2: a 20 x 20 picture.
// The grid cell is 8 x 8; ids 1..4, a second tileset starts at 5.
const std::string kMap = R"(<map orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="ground" tilewidth="8" tileheight="8" margin="1" spacing="2">
  <image source="tiles.png" width="20" height="20"/>
 </tileset>
 <tileset firstgid="5" name="big" tilewidth="16" tileheight="16"><image source="big.png"/></tileset>
 <layer name="ground"><data encoding="csv">1,2,3,
4,0,2</data></layer>
 <layer name="top" opacity="0.5"><data encoding="csv">0,0,5,0,0,0</data></layer>
 <layer name="hidden" visible="0"><data encoding="csv">1,1,1,1,1,1</data></layer>
</map>)";

struct Loader {
    std::vector<std::string> asked;
    RefPtr<Texture> tiles = makeTexture(20, 20);
    RefPtr<Texture> big = makeTexture(16, 16);

    TileMap::ImageLoader function() {
        return [this](const std::string& name) -> RefPtr<Texture> {
            asked.push_back(name);
            if (name.ends_with("tiles.png")) return tiles;
            if (name.ends_with("big.png")) return big;
            return nullptr;
        };
    }
};

TEST(TileMap, LayersTilesAndPositions) {
    Loader loader;
    RefPtr<TileMap> map(TileMap::createWithXml(kMap, loader.function()));
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->isLoaded());
    EXPECT_EQ(map->getContentSize(), engine::Size(24, 16));
    EXPECT_EQ(map->getMapSize(), engine::Size(3, 2));
    EXPECT_EQ(map->getTileSize(), engine::Size(8, 8));
    EXPECT_EQ(loader.asked, (std::vector<std::string>{"tiles.png", "big.png"}));

    ASSERT_EQ(map->getChildrenCount(), 3u);
    auto* ground = map->getLayer("ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(map->getLayer("missing"), nullptr);
    EXPECT_EQ(ground->getContentSize(), engine::Size(24, 16));
    EXPECT_EQ(ground->getLayerSize(), engine::Size(3, 2));

    // Row 0 of the file is the top row: it sits one cell above the bottom.
    EXPECT_EQ(ground->tileGidAt(0, 0), 1u);
    EXPECT_EQ(ground->tileGidAt(2, 0), 3u);
    EXPECT_EQ(ground->tileGidAt(0, 1), 4u);
    EXPECT_EQ(ground->tileGidAt(1, 1), 0u);
    EXPECT_EQ(ground->tileGidAt(3, 0), 0u);
    EXPECT_EQ(ground->positionAt(0, 0), Vec2(0, 8));
    EXPECT_EQ(ground->positionAt(2, 0), Vec2(16, 8));
    EXPECT_EQ(ground->positionAt(1, 1), Vec2(8, 0));

    EXPECT_FALSE(map->getLayer("hidden")->isVisible());
    EXPECT_EQ(map->getLayer("top")->getOpacity(), 128);
}

// Finds the quad whose lower-left corner is at the point.
const engine::Quad* quadAt(const std::vector<engine::Quad>& quads, Vec2 lowerLeft) {
    for (const auto& q : quads)
        if (q.corners[3] == lowerLeft) return &q;
    return nullptr;
}

TEST(TileMap, EachLayerDrawsItsTilesCutFromTheTileset) {
    Loader loader;
    RefPtr<TileMap> map(TileMap::createWithXml(kMap, loader.function()));
    const auto quads = drawNode(map.get());
    // Five ground tiles, one tall tile on top, nothing from the hidden layer.
    ASSERT_EQ(quads.size(), 6u);

    // Gid 4 is tile 3: column 1, row 1, at (1 + 10, 1 + 10) in the picture; it
    // belongs to the cell at x 0 of the bottom row.
    const auto* q = quadAt(quads, Vec2(0, 0));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->texture, loader.tiles.get());
    EXPECT_EQ(q->corners[1], Vec2(8, 8));
    EXPECT_FLOAT_EQ(q->uv[0].x, 11 / 20.0f);
    EXPECT_FLOAT_EQ(q->uv[0].y, 11 / 20.0f);
    EXPECT_FLOAT_EQ(q->uv[2].x, 19 / 20.0f);
    EXPECT_FLOAT_EQ(q->uv[2].y, 19 / 20.0f);
    EXPECT_EQ(q->color.a, 255);

    // Gid 2 is tile 1: column 1, row 0.
    q = quadAt(quads, Vec2(8, 8));
    ASSERT_TRUE(q);
    EXPECT_FLOAT_EQ(q->uv[0].x, 11 / 20.0f);
    EXPECT_FLOAT_EQ(q->uv[0].y, 1 / 20.0f);

    // The 16 x 16 tile stands on its cell's lower-left corner, half transparent.
    const engine::Quad* tall = nullptr;
    for (const auto& quad : quads)
        if (quad.texture == loader.big.get()) tall = &quad;
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->corners[3], Vec2(16, 8));
    EXPECT_EQ(tall->corners[1], Vec2(32, 24));
    EXPECT_EQ(tall->color.a, 128);
}

TEST(TileMap, AliasTexParametersTurnOffSmoothing) {
    Loader loader;
    RefPtr<TileMap> map(TileMap::createWithXml(kMap, loader.function()));
    EXPECT_FALSE(loader.tiles->isNearestNeighbour());
    map->getLayer("ground")->setAliasTexParameters();
    EXPECT_TRUE(loader.tiles->isNearestNeighbour());
    map->getLayer("ground")->setAntiAliasTexParameters();
    EXPECT_FALSE(loader.tiles->isNearestNeighbour());
    map->setAliasTexParameters();
    EXPECT_TRUE(loader.tiles->isNearestNeighbour());
    EXPECT_TRUE(loader.big->isNearestNeighbour());
}

TEST(TileMap, ReadsTheFileAndItsPicturesFromTheDataFolder) {
    formats_test::ScratchDataFolder folder("tilemap");
    folder.write("maps/m00.vxt", kMap);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithRgba(20, 20, makeTexture(20, 20)->getPixels()));
    ASSERT_TRUE(picture.savePng(folder.path("maps/tiles.png")));

    // The default loader decodes PNG files next to the map.
    RefPtr<TileMap> plain(TileMap::create("maps/m00.vxt"));
    ASSERT_TRUE(plain->isLoaded());
    EXPECT_EQ(plain->getLayer("ground")->getDrawnTileCount(), 5u);
    EXPECT_EQ(plain->getLayer("top")->getDrawnTileCount(), 0u);  // big.png is missing

    // A game loader is asked for the names joined to the map's folder.
    Loader loader;
    RefPtr<TileMap> custom(TileMap::create("maps/m00.vxt", loader.function()));
    EXPECT_EQ(loader.asked, (std::vector<std::string>{"maps/tiles.png", "maps/big.png"}));
}

TEST(TileMap, MissingOrBrokenMapsGiveAnEmptyNodeAndALogLine) {
    formats_test::ScratchDataFolder folder("tilemap_broken");
    folder.write("broken.vxt", kMap.substr(0, 120));
    engine::LogSilencer quiet;

    for (const char* name : {"nothing-here.vxt", "broken.vxt", "../outside.vxt"}) {
        SCOPED_TRACE(name);
        engine::LogCapture capture;
        RefPtr<TileMap> map(TileMap::create(name));
        ASSERT_TRUE(map);
        EXPECT_FALSE(map->isLoaded());
        EXPECT_EQ(map->getChildrenCount(), 0u);
        EXPECT_EQ(map->getContentSize(), engine::Size());
        EXPECT_EQ(map->getLayer("ground"), nullptr);
        EXPECT_TRUE(drawNode(map.get()).empty());
        EXPECT_TRUE(capture.contains(name));
    }
}

TEST(TileMap, UnusableTilesetPicturesAndTilesAreSkipped) {
    engine::LogSilencer quiet;
    engine::LogCapture capture;
    // No picture at all for "ground"; gid 9 is past the 16 x 16 picture of "big".
    Loader loader;
    loader.tiles = nullptr;
    const std::string map = R"(<map width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="ground" tilewidth="8" tileheight="8"><image source="tiles.png"/></tileset>
 <tileset firstgid="5" name="big" tilewidth="16" tileheight="16"><image source="big.png"/></tileset>
 <layer name="l"><data encoding="csv">1,9</data></layer>
</map>)";
    RefPtr<TileMap> node(TileMap::createWithXml(map, loader.function()));
    ASSERT_TRUE(node->isLoaded());
    EXPECT_EQ(node->getLayer("l")->getDrawnTileCount(), 0u);
    EXPECT_TRUE(drawNode(node.get()).empty());
    EXPECT_TRUE(capture.contains("tiles.png"));
    EXPECT_TRUE(capture.contains("outside their tileset picture"));
}

}  // namespace
