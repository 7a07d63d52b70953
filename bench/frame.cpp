// One frame of a busy headless scene: 500 sprites, each running a
// repeat-forever sequence of moves (the action and update step), and the same
// frame with drawing into the counting headless backend.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "headless/HeadlessBackend.h"

namespace {

using namespace engine;

void buildScene(int sprites) {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    Image image;
    // 16 * 16 pixels of 4 bytes each, 1024 bytes in all.
    image.initWithRgba(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
    Texture* texture = TextureCache::getInstance()->addImage("bench.png", image);
    Scene* scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // Rows of 30 sprites, 16 units apart: sprite 499 starts at column 19, row 16, which is
        // (304, 256).
        sprite->setPosition(float(i % 30) * 16, float(i / 30) * 16);
        // Seven different durations, 0.5 to 1.1 s, keep the sprites from all changing action in
        // the same frame.
        MoveBy* right = MoveBy::create(0.5f + float(i % 7) * 0.1f, Vec2(24, 0));
        MoveBy* up = MoveBy::create(0.3f, Vec2(0, 12));
        // Each move is followed later by its reverse, so a sprite ends every round where it began
        // and does not drift during a long run.
        sprite->runAction(RepeatForever::create(
            Sequence::create(right, up, right->reverse(), up->reverse(), DelayTime::create(0.1f))));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // Takes the first frame here, outside the timed loop.
    director->step(1.0 / 60);
}

void BM_FrameUpdate500Sprites(benchmark::State& state) {
    // The director is shared by the whole program, so each benchmark resets it before and after
    // its run.
    Director::resetForTests();
    buildScene(500);
    for (auto _ : state) Director::getInstance()->step(1.0 / 60);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Director::resetForTests();
}
BENCHMARK(BM_FrameUpdate500Sprites);

void BM_FrameUpdateAndDraw500Sprites(benchmark::State& state) {
    Director::resetForTests();
    HeadlessBackend backend({960, 640});
    // Set before buildScene, whose first step already runs a frame.
    Director::getInstance()->setBackend(&backend);
    buildScene(500);
    for (auto _ : state) Director::getInstance()->step(1.0 / 60);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = double(backend.getLastFrameQuadCount());
    // Must come before the end of the function, where the backend that the director was given is
    // destroyed.
    Director::resetForTests();
}
BENCHMARK(BM_FrameUpdateAndDraw500Sprites);

}  // namespace
