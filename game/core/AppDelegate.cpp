// Launch, background/foreground and the release order at the end of the run.
#include "game/core/AppDelegate.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TextureCache.h"
#include "game/core/Clock.h"
#include "game/core/DesignResolution.h"
#include "game/core/GlobalState.h"
#include "game/core/Random.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Navigation.h"
#include "game/ui/VxDialogs.h"

// Takes the application from launch to shutdown. The constructor only stores the scene factory,
// falling back to the start scene; the scene itself is built during launch, once the scenes are
// registered. The background and foreground calls share a flag that pairs them, and the destructor
// releases what the run has built up.
AppDelegate::AppDelegate(SceneFactory firstScene) : firstScene_(std::move(firstScene)) {
    if (!firstScene_) firstScene_ = [] { return Navigation::create(SceneId::Start); };
}

// The director is purged before the tables, textures, strings and record lists are released. The
// music is stopped while the sound engine still has its implementation, which is detached right
// after.
AppDelegate::~AppDelegate() {
    engine::Director::getInstance()->purge();
    VxFunc::ReleaseCsv();
    engine::SoundEngine::getInstance()->stopBackgroundMusic();
    engine::SoundEngine::getInstance()->setImplementation(nullptr);
    engine::TextureCache::getInstance()->removeAllTextures();
    VxFunc::releaseGString();
    G_aRoleData.clear();
    G_aEquData.clear();
    G_aEquDataM.clear();
}

namespace {
constexpr int kSaveFailureText = 1267;
}  // namespace

bool AppDelegate::applicationDidFinishLaunching(std::optional<unsigned> seed) {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);

    const engine::Size frame = director->getFrameSize();
    // A 1136 by 640 frame has ratios of about 2.37 and 2, so the base grows by 1.183 to about 568
    // by 379; the no-border scale of 2 then shows exactly 320 units of height.
    const game::DesignSize design = game::fitDesignResolution(frame.width, frame.height);
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);

    // Must precede firstScene_, because the default factory creates its scene through Navigation.
    GameScenes::registerAll();
    // A write the store refused is kept and retried by the host; the player
    // hears of it once.
    VxFunc::setSaveFailureHandler([] { VxDialogs::noticeOnRunningScene(VxFunc::getDataEnv(kSaveFailureText)); });

    engine::Scene* scene = firstScene_();
    // Without a scene the launch fails here, before anything runs and before the generator is
    // seeded.
    if (!scene) return false;
    scene->setAnchorPoint({0, 0});
    scene->setPosition(0, 0);
    director->runWithScene(scene);

    // Random draws made while the factory builds the scene come before this seeding. With a fixed
    // clock and no seed given, the seed is the same on each run.
    game::seedRandom(seed ? *seed : static_cast<unsigned>(game::Clock::nowMicros() / 1000000));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    engine::Director::getInstance()->stopAnimation();
    VxFunc::stopMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    // A foreground call without an earlier background call does nothing, so it cannot restart the
    // music.
    if (!inBackground_) return;
    inBackground_ = false;
    engine::Director::getInstance()->startAnimation();
    // The test is for a present value, so track 0 plays too. The track follows the current scene,
    // not what was playing before.
    if (const std::optional<int> track = foregroundMusicFor(nSceneNumNow)) VxFunc::playMusic(*track, true);
}

std::optional<int> AppDelegate::foregroundMusicFor(int sceneNumber) {
    switch (sceneNumber) {
        case SceneNum::kTeamBattle:
        case SceneNum::kTeamWar: return -1;
        case SceneNum::kBattleOver:
        case SceneNum::kStart: return std::nullopt;
        default: return 0;
    }
}
