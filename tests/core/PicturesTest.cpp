// Scrambled pictures, sprite sheets turned into one texture per frame, role
// sheets as sprite frames, menu enabling, and the one-time initialisation.
#include <filesystem>

#include "support/CoreTestSupport.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/PropertyList.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TileMap.h"
#include "engine/TileMapLayer.h"
#include "game/core/VxFunc.h"

namespace {

using coretest::CoreTest;
using coretest::solidImage;

// An 8 x 4 sheet: the left half red, the right half blue.
engine::Image twoColourSheet() {
    // The sheet starts all red, so the right half needs only its red and blue bytes changed; green
    // is already 0 and alpha stays as it was.
    engine::Image image = solidImage(8, 4, 255, 0, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) {
            // Four bytes per pixel, rows of 8: x = 4, y = 1 is pixel 12 and starts at byte 48.
            uint8_t* p = &image.mutablePixels()[static_cast<size_t>((y * 8 + x) * 4)];
            p[0] = 0;
            p[2] = 255;
        }
    }
    return image;
}

// The two frames cover the halves of twoColourSheet, the right one starting at x = 4. Neither is
// rotated or trimmed, so the size of each cut-out equals its frame.
std::string sheetPlist(const std::string& left, const std::string& right) {
    engine::PlistValue::Dict frames;
    frames[left] = engine::PlistValue::Dict{
        {"frame", "{{0,0},{4,4}}"}, {"offset", "{0,0}"}, {"rotated", false}, {"sourceSize", "{4,4}"}};
    frames[right] = engine::PlistValue::Dict{
        {"frame", "{{4,0},{4,4}}"}, {"offset", "{0,0}"}, {"rotated", false}, {"sourceSize", "{4,4}"}};
    return engine::writePropertyList(engine::PlistValue::Dict{{"frames", frames}});
}

engine::Color4B pixel(engine::Texture* t, int x, int y) {
    return t->pixelAt(x, y);
}

class Pictures : public CoreTest {
protected:
    void TearDown() override {
        // Objects made with create() wait in the autorelease pool; they are let go here, before
        // the base class takes down what they may still use.
        engine::AutoreleasePool::shared().drain();
        CoreTest::TearDown();
    }
};

TEST_F(Pictures, PictureIsReadFromItsScrambledFile) {
    // writePicture stores the scrambled form under the .vxk name, while callers keep asking for
    // the .png name.
    data.writePicture("btn_10045.png", solidImage(4, 3, 0, 255, 0));
    engine::Texture* texture = engine::Texture::create();
    ASSERT_TRUE(VxFunc::getImageFromFile(texture, "btn_10045.png"));
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    EXPECT_EQ(pixel(texture, 1, 1), engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(VxFunc::pictureFileName("btn_10045.png"), "btn_10045.vxk");

    // Loading answers false for a missing file, for a null texture and for a valid PNG that was
    // stored under the .vxk name without scrambling.
    EXPECT_FALSE(VxFunc::getImageFromFile(engine::Texture::create(), "missing.png"));
    EXPECT_FALSE(VxFunc::getImageFromFile(nullptr, "btn_10045.png"));
    data.writeRaw("plain.vxk", solidImage(2, 2, 1, 2, 3).encodePng());
    EXPECT_FALSE(VxFunc::getImageFromFile(engine::Texture::create(), "plain.png")) << "not scrambled";
}

TEST_F(Pictures, CachedPictureByName) {
    data.writePicture("mg005.png", solidImage(6, 5, 9, 9, 9));
    engine::Texture* first = VxFunc::addToSharedTextureCacheVX1("mg005.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 6);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("mg005.png"), first);
    // The second request returns the same object from the cache instead of reading the file again.
    EXPECT_EQ(VxFunc::addToSharedTextureCacheVX1("mg005.png"), first);

    // A missing picture gives an empty texture rather than null, so the caller can use the result
    // directly. It stays out of the cache, so a later request tries the file again.
    engine::Texture* missing = VxFunc::addToSharedTextureCacheVX1("gone.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_FALSE(engine::TextureCache::getInstance()->hasKey("gone.png")) << "a failure is not cached";
    EXPECT_TRUE(VxFunc::CreateImageFromFileByName("gone.png").empty());
}

TEST_F(Pictures, SheetFramesBecomeTheirOwnTextures) {
    data.writePicture("equ.png", twoColourSheet());
    data.writeText("equ.vxp", sheetPlist("eq_red.png", "eq_blue.png"));
    // The sheet is loaded, each frame is cut into a texture cached under the frame's name, and the
    // sheet's frames are then dropped. What remains is reached through the texture cache alone.
    ASSERT_TRUE(VxFunc::addToSharedTextureCacheVX56("equ.vxp", "equ.png"));
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture* red = cache->textureForKey("eq_red.png");
    engine::Texture* blue = cache->textureForKey("eq_blue.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(red->getPixelsWide(), 4);
    EXPECT_EQ(pixel(red, 2, 2), engine::Color4B(255, 0, 0, 255));
    // Position 2, 2 in the blue texture comes from x = 6 of the sheet, so this fails if the
    // frame's offset is ignored.
    EXPECT_EQ(pixel(blue, 2, 2), engine::Color4B(0, 0, 255, 255));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->spriteFrameByName("eq_red.png"), nullptr)
        << "the sheet's frames are removed again";
    // Once cut out, a frame can be used wherever a picture name is expected, and the sprite takes
    // the frame's size rather than the sheet's 8 x 4.
    engine::Sprite* sprite = engine::Sprite::create("eq_blue.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 4));

    // Removal is given only the list, whose frame names tell which cached textures to drop.
    VxFunc::removeFromSharedTextureCacheVX56("equ.vxp");
    EXPECT_FALSE(cache->hasKey("eq_red.png"));
    EXPECT_FALSE(cache->hasKey("eq_blue.png"));
    EXPECT_FALSE(VxFunc::addToSharedTextureCacheVX56("equ.vxp", "none.png"));
}

TEST_F(Pictures, RoleSheetsStayAsSpriteFrames) {
    data.writePicture("role03.png", twoColourSheet());
    data.writeText("role03.vxp", sheetPlist("0301_01.png", "0301_02.png"));
    // The number becomes the two-digit file name, 3 giving role03. Unlike the equipment sheet
    // above, the frames stay in the frame cache and get no texture of their own.
    ASSERT_TRUE(VxFunc::addSpriteToCache(3));
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_NE(frames->spriteFrameByName("0301_02.png"), nullptr);
    EXPECT_FALSE(engine::TextureCache::getInstance()->hasKey("0301_02.png"));
    const engine::Image image = VxFunc::CreateImageFromCacheByName("0301_02.png");
    ASSERT_EQ(image.width(), 4);
    // Index 2 is the blue byte of the first pixel, which would be 0 if the red half had been cut
    // out.
    EXPECT_EQ(image.pixels()[2], 255) << "blue half";
    EXPECT_TRUE(VxFunc::CreateImageFromCacheByName("nothing.png").empty());
    VxFunc::removeSpriteFromCache(3);
    EXPECT_EQ(frames->spriteFrameByName("0301_01.png"), nullptr);
    // There is no sheet for role 4, so adding it reports failure.
    EXPECT_FALSE(VxFunc::addSpriteToCache(4));
}

TEST_F(Pictures, MenuEnablingLeavesThePageButtons) {
    engine::Menu* menu = engine::Menu::create();
    std::vector<engine::MenuItem*> items;
    // The tags run over both edges of the page button range: 7777 to 7780 are left alone, while
    // 7776 and 7781 follow the menu like other items.
    for (int tag : {1, 7776, 7777, 7778, 7779, 7780, 7781, 9999}) {
        engine::MenuItem* item = engine::MenuItem::create();
        item->setTag(tag);
        menu->addChild(item);
        items.push_back(item);
    }
    // Tag 7777 is switched off beforehand. It must still be off after the menu is enabled again,
    // which shows that enabling skips page buttons as well as disabling does.
    items[2]->setEnabled(false);
    VxFunc::setMenuChildrenEnable(menu, false);
    EXPECT_FALSE(menu->isEnabled());
    const bool afterOff[] = {false, false, false, true, true, true, false, false};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->isEnabled(), afterOff[i]) << items[i]->getTag();
    VxFunc::setMenuChildrenEnable(menu, true);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled()) << "page buttons keep their own state";
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[7]->isEnabled());
    // A null menu is accepted and ignored; the call only has to return.
    VxFunc::setMenuChildrenEnable(nullptr, true);
}

TEST_F(Pictures, TileMapTilesetsAreScrambledPictures) {
    // The 8 x 4 tileset picture holds two 4 x 4 tiles numbered from 1, and the layer uses both, so
    // a full drawing counts 2 tiles.
    const std::string tmx =
        "<?xml version=\"1.0\"?>\n"
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"4\" "
        "tileheight=\"4\">\n"
        " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"4\" tileheight=\"4\">\n"
        "  <image source=\"tiles.png\" width=\"8\" height=\"4\"/>\n"
        " </tileset>\n"
        " <layer name=\"floor\" width=\"2\" height=\"1\">\n"
        "  <data encoding=\"csv\">1,2</data>\n"
        " </layer>\n"
        "</map>\n";
    data.writeText("m00.vxt", tmx);
    data.writePicture("tiles.png", twoColourSheet());
    engine::TileMap* map = VxFunc::loadTileMap("m00.vxt");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isLoaded());
    engine::TileMapLayer* floor = map->getLayer("floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->getDrawnTileCount(), 2u);

    // The scrambled file has to go first, so that the plain PNG written next is the only source
    // left for the tileset.
    std::filesystem::remove(data.path() + "/tiles.vxk");
    data.writeRaw("tiles.png", twoColourSheet().encodePng());
    EXPECT_EQ(VxFunc::loadTileMap("m00.vxt")->getLayer("floor")->getDrawnTileCount(), 2u) << "plain tileset";

    // With neither form of the picture the map and its layer still exist, but no tile is drawn. A
    // missing map likewise gives an object that is not loaded rather than null, so callers must
    // ask isLoaded.
    std::filesystem::remove(data.path() + "/tiles.png");
    EXPECT_EQ(VxFunc::loadTileMap("m00.vxt")->getLayer("floor")->getDrawnTileCount(), 0u);
    EXPECT_FALSE(VxFunc::loadTileMap("m99.vxt")->isLoaded());
}

class Initialisation : public CoreTest {};

TEST_F(Initialisation, FirstAccessorInitialisesEverythingOnce) {
    // The text entries and the sheet must be in place before the first accessor runs, because that
    // call loads them and later ones do not.
    writeEnv({{0, "DejaVu Sans"}, {3, "Leave?"}});
    data.writePicture("vxp01.png", twoColourSheet());
    data.writeText("vxp01.vxp", sheetPlist("btn_empty5030.png", "btn_empty5030p.png"));
    // These values are set before the initialisation and must be gone after it. Setting them does
    // not trigger it; the getDataEnv call below does.
    VxFunc::setGInt(GInt::OpponentFigure5, 5);
    VxFunc::G_setOreNum(2, 3);
    koVxEvn.setStringForKey("ARMY_NAME", "old");

    EXPECT_EQ(VxFunc::getDataEnv(3), "Leave?");
    // The initialisation asks the host for each device fact once, in this order, and keeps the
    // answers in the global slots checked below.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"getChaNo", "getPhoneInfo", "getSerialNo"}));
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentFigure5), 0);
    EXPECT_EQ(VxFunc::getGInt(GInt::Channel), 7);
    EXPECT_EQ(VxFunc::getGInt(GInt::Language), 3);
    EXPECT_EQ(VxFunc::getGString(GString::DeviceInfo), "Desk Phone 2");
    EXPECT_EQ(VxFunc::getGString(GString::SerialNo), "SN-0042");
    EXPECT_EQ(VxFunc::G_getOreNum(2), -1);
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "");
    EXPECT_TRUE(engine::TextureCache::getInstance()->hasKey("btn_empty5030p.png"));
    EXPECT_EQ(VxFunc::getCenterDesion(), engine::Vec2(240, 160));

    // The slot is set again so that a second initialisation, which would clear it and add host
    // calls, can't go unnoticed.
    VxFunc::setGInt(GInt::OpponentFigure5, 5);
    EXPECT_EQ(VxFunc::getFontName(), "DejaVu Sans");
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentFigure5), 5) << "later accessors do not initialise again";
    EXPECT_EQ(host.calls.size(), 3u);
}

}  // namespace
