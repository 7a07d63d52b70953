// What the SDL backend draws: a known scene read back from a screenshot file,
// flips, opacity and colour, sampling, clipping, and textures uploaded again
// after a change or a device reset.
#include <SDL2/SDL.h>

#include <filesystem>

#include "SdlTestSupport.h"

namespace sdltest {
namespace {

namespace fs = std::filesystem;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kWhite{255, 255, 255, 255};

// The process ID in the name keeps test runs at the same time apart, and anything left under the
// same name is removed first. The caller deletes the folder at its end; an assertion that stops
// the test earlier leaves it behind.
fs::path tempFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("ov-sdl-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// If the file cannot be read, the image stays as constructed, which is why the known-scene test
// checks its size before it looks at pixels.
Image loadPng(const fs::path& path) {
    std::vector<uint8_t> bytes;
    Image image;
    if (FileSystem::readFileAtPath(path.string(), bytes)) image.initWithPngData(bytes.data(), bytes.size());
    return image;
}

// Counts pixels in a window rectangle that differ from the colour.
int countOther(const Image& image, int x0, int y0, int x1, int y1, Color4B color) {
    int n = 0;
    // The right and lower limits are not included. The tolerance of 8 lets small rounding
    // differences in a colour pass.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += near(pixel(image, x, y), color, 8) ? 0 : 1;
    return n;
}

// The scene a player would recognise: a red sprite and a white label.
class KnownScene : public SdlFixture, public ::testing::WithParamInterface<bool> {};

// Runs once offscreen and once with a window, and both must give the same picture. The frame is
// saved as a PNG and loaded again, so the file is tested along with the drawing.
TEST_P(KnownScene, ScreenshotShowsSpriteAndLabelWhereTheyStand) {
    const bool offscreen = GetParam();
    start(960, 640, offscreen);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(20, 10, kRed));
    sprite->setPosition(100, 200);  // covers x 90..110, y 195..205
    scene->addChild(sprite);
    Label* label = Label::create("HELLO", "DejaVuSans", 24);
    ASSERT_TRUE(label->hasFont());
    label->setAnchorPoint({0, 0});
    label->setPosition(300, 100);
    scene->addChild(label);
    director()->step();

    // Each mode has its own folder name, so the two cases cannot read each other's screenshot.
    const fs::path folder = tempFolder(offscreen ? "known" : "known-window");
    const fs::path file = folder / "shot.png";
    ASSERT_TRUE(backend->saveScreenshot(file.string()));
    const Image shot = loadPng(file);
    ASSERT_EQ(shot.width(), 960);
    ASSERT_EQ(shot.height(), 640);

    // The sprite, edge to edge, and background just outside it.
    EXPECT_TRUE(hasColor(shot, wx(100), wy(200), kRed));
    // At two window pixels per design unit the sprite fills x 180 to 219 and y 230 to 249. The
    // checks lie one pixel inside two opposite corners, then two pixels beyond the left, right and
    // upper edges.
    EXPECT_TRUE(hasColor(shot, wx(90) + 1, wy(205) + 1, kRed));
    EXPECT_TRUE(hasColor(shot, wx(110) - 1, wy(195) - 1, kRed));
    EXPECT_TRUE(hasColor(shot, wx(90) - 2, wy(200), kBackground));
    EXPECT_TRUE(hasColor(shot, wx(110) + 2, wy(200), kBackground));
    EXPECT_TRUE(hasColor(shot, wx(100), wy(205) - 2, kBackground));

    // The label: white glyph pixels inside its box, none outside it.
    const Size box = label->getContentSize();
    // Guards against an empty label, for which the checks beside its box would pass without
    // showing anything.
    ASSERT_GT(box.width, 30);
    // The label is anchored at its lower left corner. Window y runs downwards, so y0, the upper
    // row, comes from the design top at 100 plus the height.
    const int x0 = wx(300), x1 = wx(300 + box.width), y0 = wy(100 + box.height), y1 = wy(100);
    int white = 0;
    // Glyph edges are smoothed, so near-white pixels count as well, and the test asks for a
    // minimum and not an exact number.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) white += near(pixel(shot, x, y), kWhite, 40) ? 1 : 0;
    EXPECT_GT(white, 50);
    // A strip on each side, from 2 to 20 pixels away from the box, must be empty. The small gap
    // leaves room for rounding at the edge.
    EXPECT_EQ(countOther(shot, x0 - 20, y0 - 20, x0 - 2, y1 + 20, kBackground), 0);
    EXPECT_EQ(countOther(shot, x1 + 2, y0 - 20, x1 + 20, y1 + 20, kBackground), 0);

    // Everything else is background.
    EXPECT_EQ(countOther(shot, 0, 0, 960, 100, kBackground), 0);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(OffscreenAndDummyWindow, KnownScene, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "offscreen" : "window"; });

// Two ways to fail: no frame has been drawn yet, then the target directory does not exist. The
// step between them removes the first reason, so the second failure comes from the path alone.
TEST_F(SdlFixture, ScreenshotWithoutAFrameFails) {
    LogSilencer quiet;
    const fs::path folder = tempFolder("noframe");
    EXPECT_FALSE(backend->saveScreenshot((folder / "none.png").string()));
    // A failed save must not leave a file behind.
    EXPECT_FALSE(fs::exists(folder / "none.png"));
    director()->step();
    EXPECT_FALSE(backend->saveScreenshot((folder / "missing-dir" / "x.png").string()));
    fs::remove_all(folder);
}

// A 2 x 2 picture: red, blue on top; green, white below.
Texture* quadrants() {
    // The function is called with the column and row of a pixel, and row 0 is the top of the
    // picture.
    return makeTexture(2, 2, [](int x, int y) {
        if (y == 0) return x == 0 ? kRed : kBlue;
        return x == 0 ? kGreen : kWhite;
    });
}

// One way of drawing the four-colour picture. The expected colours are named by their place on the
// screen after any flip, not by their place in the texture.
struct LookCase {
    const char* name;
    bool flipX;
    bool flipY;
    uint8_t opacity;
    uint8_t parentOpacity;
    Color3B tint;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

class Looks : public SdlFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(Looks, FlipOpacityAndColourShowInPixels) {
    const LookCase& c = GetParam();
    // On black, a blended pixel is just the picture's colour scaled by the opacity, which keeps
    // the expected values simple.
    director()->setClearColor({0, 0, 0, 255});
    Node* parent = Node::create();
    parent->setOpacity(c.parentOpacity);
    scene->addChild(parent);
    Texture* texture = quadrants();
    // Without smoothing each texel stays a solid square when enlarged 20 times, so samples inside
    // it are exact.
    texture->setNearestNeighbour(true);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(20);  // 40 x 40 design units around (240, 160)
    sprite->setPosition(240, 160);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.tint);
    parent->addChild(sprite);
    const Image shot = frame();
    // Each quadrant is 20 x 20 design units, and 230 or 250 by 150 or 170 are the middles of the
    // four. Design y points up, so 170 is the upper row.
    EXPECT_TRUE(hasColor(shot, wx(230), wy(170), c.topLeft));
    EXPECT_TRUE(hasColor(shot, wx(250), wy(170), c.topRight));
    EXPECT_TRUE(hasColor(shot, wx(230), wy(150), c.bottomLeft));
    EXPECT_TRUE(hasColor(shot, wx(250), wy(150), c.bottomRight));
}

// Opacity 128 over black turns 255 into 255 x 128 / 255 = 128. With a parent at 128 as well it is
// 128 x 128 / 255, about 64.
const Color4B kHalfRed{128, 0, 0, 255};
const Color4B kHalfBlue{0, 0, 128, 255};
const Color4B kHalfGreen{0, 128, 0, 255};
const Color4B kHalfWhite{128, 128, 128, 255};
const Color4B kQuarterRed{64, 0, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

// A parent's opacity multiplies the child's. A tint multiplies each channel: green leaves nothing
// of red or blue, so they turn black, while green and white both come out green.
INSTANTIATE_TEST_SUITE_P(
    Cases, Looks,
    ::testing::Values(LookCase{"plain", false, false, 255, 255, Color3B::WHITE, kRed, kBlue, kGreen, kWhite},
                      LookCase{"flipX", true, false, 255, 255, Color3B::WHITE, kBlue, kRed, kWhite, kGreen},
                      LookCase{"flipY", false, true, 255, 255, Color3B::WHITE, kGreen, kWhite, kRed, kBlue},
                      LookCase{"flipBoth", true, true, 255, 255, Color3B::WHITE, kWhite, kGreen, kBlue, kRed},
                      LookCase{"halfOpacity", false, false, 128, 255, Color3B::WHITE, kHalfRed, kHalfBlue,
                               kHalfGreen, kHalfWhite},
                      LookCase{"parentOpacity",
                               false,
                               false,
                               128,
                               128,
                               Color3B::WHITE,
                               kQuarterRed,
                               {0, 0, 64, 255},
                               {0, 64, 0, 255},
                               {64, 64, 64, 255}},
                      LookCase{"greenTint", false, false, 255, 255, Color3B::GREEN, kBlack, kBlack, kGreen,
                               kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts pixels of a red-to-blue picture that are neither red nor blue.
int mixedPixels(const Image& shot) {
    int mixed = 0;
    // Walks one row through the middle of the sprite, whose 80 design units are 160 window pixels
    // here.
    for (int x = wx(200); x < wx(280); ++x) {
        const Color4B c = pixel(shot, x, wy(160));
        // Pure red has no blue and pure blue has no red, so only a blend can pass 40 in both
        // channels.
        mixed += (c.r > 40 && c.b > 40) ? 1 : 0;
    }
    return mixed;
}

TEST_F(SdlFixture, NearestNeighbourTexturesAreNotSmoothed) {
    Texture* texture = makeTexture(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(40);  // 80 x 40 design units around (240, 160)
    sprite->setPosition(240, 160);
    scene->addChild(sprite);

    // The filter is changed on a texture already in the scene and must apply to the next frame.
    // With smoothing on, the two texel centres are 80 window pixels apart and the colours blend
    // between them, far more than the 10 pixels asked for.
    texture->setNearestNeighbour(true);
    EXPECT_EQ(mixedPixels(frame()), 0);
    texture->setNearestNeighbour(false);
    EXPECT_GT(mixedPixels(frame()), 10);
}

// Tiles side by side at a fractional scale (42.67 pixels each) leave no seam.
TEST_F(SdlFixture, AdjacentTilesLeaveNoSeamAtFractionalScales) {
    // One tile is 16 x 4/3 x 2 = 42.67 pixels wide, so tiles start at 0, 42.67, 85.33 and so on.
    // Rounding position and width separately could leave a column of background between
    // neighbours.
    Node* strip = Node::create();
    strip->setScale(4.0f / 3);
    strip->setPosition(0, 100);
    scene->addChild(strip);
    Texture* tile = solidTexture(16, 16, kGreen);
    tile->setNearestNeighbour(true);
    for (int i = 0; i < 20; ++i) {
        Sprite* sprite = Sprite::createWithTexture(tile);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(16.0f * i, 0);
        strip->addChild(sprite);
    }
    const Image shot = frame();
    int gaps = 0;
    // Twenty tiles end at pixel 853.3, so stopping at 850 stays inside the last one. Row wy(110)
    // crosses the strip, which covers design y 100 to 121.3.
    for (int x = 0; x < 850; ++x) gaps += near(pixel(shot, x, wy(110)), kGreen) ? 0 : 1;
    EXPECT_EQ(gaps, 0);
}

TEST_F(SdlFixture, ChangedTextureIsUploadedAgainOnlyWhenItChanges) {
    Texture* texture = solidTexture(8, 8, kRed);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(240, 160);
    scene->addChild(sprite);
    EXPECT_TRUE(hasColor(frame(), wx(240), wy(160), kRed));
    // Read after the first frame, so the upload that frame needed is already part of the starting
    // count.
    const uint64_t uploads = backend->getTextureUploadCount();
    frame();
    EXPECT_EQ(backend->getTextureUploadCount(), uploads);

    std::vector<uint8_t> green(8 * 8 * 4);
    // Sets the green and alpha bytes of each pixel; red and blue stay 0 from the vector's
    // construction.
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    // The new picture has the same size as the old one, so the backend has to notice the change by
    // something other than the dimensions.
    ASSERT_TRUE(texture->initWithRgba(8, 8, std::move(green)));
    EXPECT_TRUE(hasColor(frame(), wx(240), wy(160), kGreen));
    // Exactly one more upload: the unchanged frame added none and the new picture added one.
    EXPECT_EQ(backend->getTextureUploadCount(), uploads + 1);
}

TEST_F(SdlFixture, DeviceResetUploadsEveryTextureAgain) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 8, kRed));
    sprite->setPosition(240, 160);
    scene->addChild(sprite);
    // Uploads the texture once before the count is taken, so what follows is due to the resets.
    frame();
    const uint64_t uploads = backend->getTextureUploadCount();
    // Both kinds of reset event must lead to a new upload. With one texture in the scene each adds
    // 1, which makes 2 after the loop.
    for (Uint32 type : {Uint32(SDL_RENDER_DEVICE_RESET), Uint32(SDL_RENDER_TARGETS_RESET)}) {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        // The reset has to be polled before the next frame, which then finds the texture in need
        // of an upload.
        backend->pollEvents();
        EXPECT_TRUE(hasColor(frame(), wx(240), wy(160), kRed));
    }
    EXPECT_EQ(backend->getTextureUploadCount(), uploads + 2);
}

TEST_F(SdlFixture, TextureOutlivingTheBackendIsSafe) {
    // This reference keeps the texture alive while the director and the backend are torn down.
    RefPtr<Texture> texture = solidTexture(4, 4, kRed);
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    scene->addChild(sprite);
    frame();
    // Confirms that the backend really holds this texture before it is destroyed; otherwise the
    // rest would test nothing.
    EXPECT_EQ(backend->getTextureCount(), 1u);
    Director::resetForTests();
    backend.reset();
    // The texture still carries the dead backend's handle; a new backend takes it over.
    start(960, 640);
    Sprite* again = Sprite::createWithTexture(texture.get());
    again->setPosition(240, 160);
    scene->addChild(again);
    // Red here means that the new backend made its own copy instead of drawing with the old
    // handle.
    EXPECT_TRUE(hasColor(frame(), wx(240), wy(160), kRed));
    texture.reset();
}

TEST_F(SdlFixture, ScrollViewClipsItsContentToItsView) {
    director()->setClearColor({0, 0, 0, 255});
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setPosition(50, 50);  // the view covers design x 50..150, y 50..150
    view->setContainerSize(Size(100, 400));
    Sprite* content = Sprite::createWithTexture(solidTexture(100, 400, kGreen));
    content->setAnchorPoint({0, 0});
    view->getContainer()->addChild(content);
    scene->addChild(view);
    // The offset moves the 400 units of content to design y -100 to 300. Every point checked below
    // therefore lies on the content, and it is the clip that makes those outside the view black.
    view->setContentOffset({0, -150});
    const Image shot = frame();
    EXPECT_TRUE(hasColor(shot, wx(100), wy(100), kGreen));
    // One unit inside the view's upper left corner, so a clip that is slightly too small is
    // noticed.
    EXPECT_TRUE(hasColor(shot, wx(51), wy(149), kGreen));
    EXPECT_TRUE(hasColor(shot, wx(100), wy(152), kBlack));  // content goes on above the view
    EXPECT_TRUE(hasColor(shot, wx(100), wy(48), kBlack));   // and below it
    EXPECT_TRUE(hasColor(shot, wx(100), wy(250), kBlack));
}

// Nested clips meet; clips that do not meet show nothing (SDL alone would take
// an empty clip rectangle as no clipping at all).
TEST_F(SdlFixture, NestedClipsIntersectAndDisjointClipsDrawNothing) {
    // Fills the whole 960 x 640 frame, so the shape that remains comes from the clips alone.
    auto fill = [this](Color4B color) {
        Quad quad;
        quad.corners[0] = {0, 0};
        quad.corners[1] = {960, 0};
        quad.corners[2] = {960, 640};
        quad.corners[3] = {0, 640};
        quad.color = color;
        backend->drawQuad(quad);
    };
    // Takes the backend away from the director, so that the calls below are what make up the
    // frame.
    director()->setBackend(nullptr);
    backend->beginFrame({0, 0, 0, 255});
    backend->pushClip(Rect(100, 100, 200, 200));
    // The outer clip covers 100 to 300 both ways, this one x 200 to 400 and y 150 to 350. They
    // share x 200 to 300 and y 150 to 300.
    backend->pushClip(Rect(200, 150, 200, 200));
    fill(kRed);
    backend->popClip();
    // Pushed while the outer clip still applies. The two have no common area, so the blue fill
    // must leave no pixel.
    backend->pushClip(Rect(500, 500, 50, 50));
    fill(kBlue);
    backend->popClip();
    backend->popClip();
    backend->endFrame();
    Image shot;
    ASSERT_TRUE(backend->readPixels(shot));
    EXPECT_TRUE(hasColor(shot, 250, 250, kRed));
    EXPECT_TRUE(hasColor(shot, 150, 250, {0, 0, 0, 255}));  // only in the outer clip
    EXPECT_TRUE(hasColor(shot, 350, 250, {0, 0, 0, 255}));  // only in the inner clip
    // The shared area is 100 x 150 = 15000 pixels. The exact count also catches stray blue, or red
    // outside the overlap, that the three samples would miss.
    EXPECT_EQ(countOther(shot, 0, 0, 960, 640, {0, 0, 0, 255}), 100 * 150);
}

TEST_F(SdlFixture, F12WritesAScreenshotIntoTheFolder) {
    const fs::path folder = tempFolder("f12");
    // The file system object is shared by the whole process, so the path is set back at the end
    // and later tests do not write to a deleted folder.
    FileSystem::getInstance()->setWritablePath(folder.string());
    Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 8, kRed));
    sprite->setPosition(240, 160);
    scene->addChild(sprite);
    // A screenshot needs a finished frame, so one is drawn before the key is pressed.
    frame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    // Both presses are handled in the same poll, so the second file needs a name of its own even
    // when almost no time has passed.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    backend->pollEvents();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    // One file would mean that the second screenshot had replaced the first.
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_EQ(file.extension(), ".png");
        EXPECT_TRUE(hasColor(loadPng(file), wx(240), wy(160), kRed));
    }
    FileSystem::getInstance()->setWritablePath("");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace sdltest
