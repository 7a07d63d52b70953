// Textures, the two caches, sprite sheets and drawing sprites into images.
#include "EngineTest.h"

using namespace engine;
using namespace enginetest;

namespace {

// A 4 x 4 sheet whose every texel is distinct: (x*60, y*60, 7, 255).
Image sheetImage() {
    // The largest value is 3 * 60 = 180, which fits in a byte, so no two texels wrap round to the
    // same colour.
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), {uint8_t(x * 60), uint8_t(y * 60), 7, 255});
    Image image;
    image.initWithRgba(4, 4, px);
    return image;
}

// Points the data folder at the source tree and leaves it there, so later lookups in the same test
// use it too. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
std::string fixture(const char* name) {
    FileSystem::getInstance()->setDataFolder(OSTREVALE_SOURCE_DIR "/tests/engine/fixtures");
    std::string text;
    EXPECT_TRUE(FileSystem::getInstance()->readTextFile(name, text));
    return text;
}

// Rows follow one another with four bytes per pixel: in an image 4 wide, (1, 2) starts at byte (2
// * 4 + 1) * 4 = 36. The point must lie inside the image.
Color4B at(const Image& image, int x, int y) {
    const uint8_t* p = &image.pixels()[(size_t(y) * size_t(image.width()) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The colour sheetImage() puts at this place on the sheet. The two formulas must change together,
// or the pixel checks would compare against the wrong colours.
Color4B texel(int x, int y) { return {uint8_t(x * 60), uint8_t(y * 60), 7, 255}; }

class TextureTest : public EngineTest {};

}  // namespace

TEST_F(TextureTest, TheCacheKeepsTexturesUnderTheGivenKeys) {
    TextureCache* cache = TextureCache::getInstance();
    Texture* button = cache->addImage("btn_empty5030.png", sheetImage());
    EXPECT_EQ(cache->textureForKey("btn_empty5030.png"), button);
    EXPECT_EQ(cache->textureForKey("btn_empty5030p.png"), nullptr);
    // The empty image is ignored because the key is taken; the call returns the texture stored
    // before.
    EXPECT_EQ(cache->addImage("btn_empty5030.png", Image()), button);  // an existing key keeps its texture
    cache->addImage("btn_empty5030p.png", sheetImage());
    EXPECT_EQ(cache->getKeys(), (std::vector<std::string>{"btn_empty5030.png", "btn_empty5030p.png"}));

    // Held before the removal, since the cache gives up its own reference there and the pixel
    // width is read afterwards.
    RefPtr<Texture> held(button);
    cache->removeTextureForKey("btn_empty5030.png");
    EXPECT_FALSE(cache->hasKey("btn_empty5030.png"));
    EXPECT_EQ(held->getPixelsWide(), 4);  // whoever holds it still has it
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureTest, BadPicturesGiveEmptyTexturesAndSprites) {
    LogCapture capture;
    LogSilencer quiet;
    Texture* empty = Texture::createWithImage(Image());
    EXPECT_TRUE(empty->isEmpty());
    // With the folder set, sheet.plist is found and fails at decoding, while missing.png fails at
    // being found. Both end in a null texture.
    FileSystem::getInstance()->setDataFolder(OSTREVALE_SOURCE_DIR "/tests/engine/fixtures");
    EXPECT_EQ(TextureCache::getInstance()->addImageFromFile("sheet.plist"), nullptr);  // not a PNG
    EXPECT_EQ(TextureCache::getInstance()->addImageFromFile("missing.png"), nullptr);
    // Unlike the cache, which returns null, the sprite is still created with a size of 0 x 0, so
    // calling code gets a node it can place. Drawing it gives an empty image.
    Sprite* sprite = Sprite::create("no_such_picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_TRUE(RenderTexture::spriteToImage(sprite).empty());
    EXPECT_TRUE(capture.contains("no_such_picture.png"));
    EXPECT_TRUE(capture.contains("cannot decode picture: sheet.plist"));
}

TEST_F(TextureTest, SheetFramesFromAPropertyList) {
    LogCapture capture;
    LogSilencer quiet;
    const std::string plist = fixture("sheet.plist");
    Texture* sheet = Texture::createWithImage(sheetImage());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The result holds just the names that were added: the list has five frames, and the one that
    // does not fit the 4 x 4 texture is left out.
    EXPECT_EQ(frames->addSpriteFramesWithPlist(plist, sheet), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png"}));
    EXPECT_TRUE(capture.contains("outside.png"));  // past the texture's edge: refused

    SpriteFrame* b = frames->spriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isRotated());
    // The size is that of the upright picture, 1 wide and 2 high. On the sheet the turned frame
    // takes up 2 across and 1 down, from (2, 0).
    EXPECT_EQ(b->getRect(), Rect(2, 0, 1, 2));
    SpriteFrame* c = frames->spriteFrameByName("c.png");
    EXPECT_EQ(c->getOffset(), Vec2(1, 0));
    // The size before trimming. The stored picture is smaller, and the offset of (1, 0) says how
    // far its centre lies from the centre of this area.
    EXPECT_EQ(c->getOriginalSize(), Size(4, 2));
    EXPECT_EQ(frames->spriteFrameByName("d.png")->getRect(), Rect(2, 2, 2, 2));

    // This reads names from the text without looking at a texture, so it gives five, including the
    // refused frame.
    EXPECT_EQ(SpriteFrameCache::frameNamesInPlist(plist).size(), 5u);
    frames->removeSpriteFramesFromPlist(plist);
    EXPECT_EQ(frames->getFrameCount(), 0u);

    // Not a sheet, or no picture: nothing added, a log line.
    capture.clear();
    EXPECT_TRUE(frames->addSpriteFramesWithPlist("<plist><dict/></plist>", sheet).empty());
    EXPECT_TRUE(frames->addSpriteFramesWithPlist("not xml", sheet).empty());
    EXPECT_TRUE(frames->addSpriteFramesWithPlist(plist, nullptr).empty());
    // One line for each of the three failed calls: a list with no frames, text that is not XML,
    // and a missing texture.
    EXPECT_EQ(capture.lines().size(), 3u);
}

TEST_F(TextureTest, DrawingFramesIntoImagesReproducesTheirPixels) {
    const std::string plist = fixture("sheet.plist");
    {
        // Loading the sheet logs the refused frame. The quiet ends with this block, so log output
        // from the drawing below is still shown.
        LogSilencer quiet;
        SpriteFrameCache::getInstance()->addSpriteFramesWithPlist(plist, Texture::createWithImage(sheetImage()));
    }
    Image a = RenderTexture::spriteToImage(Sprite::createWithSpriteFrameName("a.png"));
    ASSERT_EQ(a.width(), 2);
    ASSERT_EQ(a.height(), 1);
    EXPECT_EQ(at(a, 0, 0), texel(0, 0));
    EXPECT_EQ(at(a, 1, 0), texel(1, 0));

    // Stored turned clockwise: the picture's top is the region's right column.
    Image b = RenderTexture::spriteToImage(Sprite::createWithSpriteFrameName("b.png"));
    ASSERT_EQ(b.width(), 1);
    ASSERT_EQ(b.height(), 2);
    // Going down the picture means going left on the sheet: the top pixel is from column 3 and the
    // one below it from column 2.
    EXPECT_EQ(at(b, 0, 0), texel(3, 0));
    EXPECT_EQ(at(b, 0, 1), texel(2, 0));

    // Trimmed: the 2 x 2 picture sits one unit right of centre in its 4 x 2 original.
    Image c = RenderTexture::spriteToImage(Sprite::createWithSpriteFrameName("c.png"));
    ASSERT_EQ(c.width(), 4);
    // Centred, the picture would fill columns 1 and 2 of the 4; moved right by one it fills 2 and
    // 3, so columns 0 and 1 stay fully transparent.
    EXPECT_EQ(at(c, 0, 0).a, 0);
    EXPECT_EQ(at(c, 1, 1).a, 0);
    // The frame's region starts at (0, 1) on the sheet, so image pixel (2, 0) is texel (0, 1) and
    // (3, 1) is texel (1, 2).
    EXPECT_EQ(at(c, 2, 0), texel(0, 1));
    EXPECT_EQ(at(c, 3, 1), texel(1, 2));

    // Flips mirror the picture; the sprite's anchor comes back afterwards.
    Sprite* flipped = Sprite::createWithSpriteFrameName("a.png");
    flipped->setFlipX(true);
    Image f = RenderTexture::spriteToImage(flipped);
    EXPECT_EQ(at(f, 0, 0), texel(1, 0));
    EXPECT_EQ(flipped->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(TextureTest, EveryFrameOfASheetBecomesItsOwnCachedTexture) {
    // The way the game loads its common sheet, and unloads it again.
    const std::string plist = fixture("sheet.plist");
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    {
        LogSilencer quiet;
        frames->addSpriteFramesWithPlist(plist, Texture::createWithImage(sheetImage()));
    }
    for (const std::string& name : SpriteFrameCache::frameNamesInPlist(plist)) {
        // The name list includes the frame that was refused for lying outside the texture. It has
        // no sprite frame to draw, so it is passed over.
        if (!frames->spriteFrameByName(name)) continue;
        textures->addImage(name, RenderTexture::spriteToImage(Sprite::createWithSpriteFrameName(name)));
    }
    // The frames go first, so the sprite made next by name has to find its picture in the texture
    // cache.
    frames->removeSpriteFramesFromPlist(plist);
    Sprite* d = Sprite::create("d.png");
    EXPECT_EQ(d->getTexture(), textures->textureForKey("d.png"));
    // The frame d starts at (2, 2) on the sheet, so its own pixel (1, 1) is texel (3, 3).
    EXPECT_EQ(d->getTexture()->pixelAt(1, 1), texel(3, 3));
    // The refused name was never cached; asking to remove it changes nothing, so the same list can
    // be used for unloading.
    for (const std::string& name : SpriteFrameCache::frameNamesInPlist(plist)) textures->removeTextureForKey(name);
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

TEST_F(TextureTest, AnimateShowsEachFrameForItsDelay) {
    Scene* scene = runScene();
    Animation* animation = Animation::create();
    std::vector<Texture*> pictures;
    for (int i = 0; i < 3; ++i) {
        Image img;
        // Picture i is 1 + i wide, so the sprite's width tells which one is showing.
        img.initWithRgba(1 + i, 1, std::vector<uint8_t>(size_t(4 * (1 + i)), 255));
        pictures.push_back(Texture::createWithImage(img));
        animation->addSpriteFrameWithTexture(pictures.back());
    }
    animation->setDelayPerUnit(0.25f);
    Sprite* sprite = Sprite::createWithTexture(pictures[0]);
    scene->addChild(sprite);
    sprite->runAction(Animate::create(animation));
    std::string shown;
    for (int f = 1; f <= 46; ++f) {
        frames(1);
        // Samples frames 14, 15, 29, 30, 44 and 45 and writes the width less one as a digit. At
        // 0.25 s a picture lasts 15 frames, so the digit changes at 15 and 30, and the last
        // picture stays at 45.
        if (f % 15 == 14 || f % 15 == 0) shown += char('0' + int(sprite->getContentSize().width) - 1);
    }
    EXPECT_EQ(shown, "011222");  // sampled on the last and first step of each quarter second
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // The action ends by itself and leaves the last picture on the sprite; it does not go back to
    // the first.
    EXPECT_EQ(sprite->getTexture(), pictures[2]);
}
