// Shared set-up of the SDL backend tests: an offscreen (or dummy-driver)
// backend attached to a fresh director with a 480 x 320 design area, and
// helpers to make solid textures and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "sdl/SdlBackend.h"

namespace sdltest {

using namespace engine;

inline void useDummyDrivers() {
    // Keep what the test environment chose; never open a real window or device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A texture painted by a function of the texel position.
inline Texture* makeTexture(int w, int h, const std::function<Color4B(int, int)>& paint) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image image;
    image.initWithRgba(w, h, std::move(rgba));
    return Texture::createWithImage(image);
}

inline Texture* solidTexture(int w, int h, Color4B color) {
    return makeTexture(w, h, [color](int, int) { return color; });
}

inline Color4B pixel(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {0, 0, 0, 0};
    const uint8_t* p = &image.pixels()[(size_t(y) * size_t(image.width()) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult hasColor(const Image& image, int x, int y, Color4B expected,
                                           int tolerance = 3) {
    const Color4B c = pixel(image, x, y);
    if (near(c, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

// Window pixel of a design point at the 960 x 640 frame (scale 2, y down).
inline int wx(float x) {
    return int(x * 2);
}
inline int wy(float y) {
    return int((320 - y) * 2);
}

class SdlFixture : public ::testing::Test {
protected:
    static constexpr Color4B kBackground{0, 0, 64, 255};

    void SetUp() override {
        useDummyDrivers();
        Director::resetForTests();
        start(960, 640);
    }

    void TearDown() override {
        Director::resetForTests();
        backend.reset();
    }

    // A new backend of that size, attached, with a fresh running scene.
    void start(int width, int height, bool offscreen = true) {
        Director::resetForTests();
        backend.reset();
        sdl::SdlBackend::Options options;
        options.width = width;
        options.height = height;
        options.offscreen = offscreen;
        backend = sdl::SdlBackend::create(options);
        ASSERT_TRUE(backend);
        director()->setBackend(backend.get());
        director()->setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
        director()->setClearColor(kBackground);
        scene = Scene::create();
        director()->runWithScene(scene);
    }

    static Director* director() { return Director::getInstance(); }

    // Steps one frame and returns it.
    Image frame() {
        director()->step();
        Image image;
        EXPECT_TRUE(backend->readPixels(image));
        return image;
    }

    std::unique_ptr<sdl::SdlBackend> backend;
    Scene* scene = nullptr;
};

}  // namespace sdltest
