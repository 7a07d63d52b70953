// The roles of the built data pack: every row of the roles table names a role
// sheet that has every frame the animations ask for at each picture stage,
// every effect has its four pictures, and one general of the pack strikes
// with an effect on the battlefield.
#include <cstdio>
#include <map>
#include <set>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "game/core/Clock.h"
#include "game/core/VxFunc.h"
#include "game/roles/Player.h"
#include "game/roles/VxEffect.h"

namespace {

class PackRoles : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A fatal failure inside the helper returns from the helper alone. The macro ends SetUp as
        // well, so the lines below do not run without a pack.
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        // The folder has to be set before the tests read the table and the sheets by bare file
        // name.
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
        VxFunc::initStatic();
    }
};

TEST_F(PackRoles, EveryRoleSheetHasEveryFrameAtEveryStage) {
    const std::string roles = VxFunc::getEnvFileName(2);
    ASSERT_TRUE(VxFunc::getCsv()->loadFile(roles));
    const int rows = VxFunc::getCsv()->getFileRowColNum(roles).first;
    // Row 0 is skipped below, so without this check a table of one row would pass with nothing
    // tested.
    ASSERT_GT(rows, 1);
    // Several rows may share a picture number, so each sheet is read once and its frame names are
    // kept for the later rows.
    std::map<int, std::set<std::string>> sheets;
    for (int row = 1; row < rows; ++row) {
        const int bmp = VxFunc::GetBmpNo(row);
        // isNew is true the first time a picture number turns up, and the file is read only then.
        auto [sheet, isNew] = sheets.try_emplace(bmp);
        if (isNew) {
            char name[32];
            // Two digits with a leading zero: picture 3 is read from role03.vxp.
            std::snprintf(name, sizeof name, "role%02d.vxp", bmp);
            std::string text;
            ASSERT_TRUE(engine::FileSystem::getInstance()->readTextFile(name, text))
                << name << " of row " << row;
            for (std::string& frame : engine::SpriteFrameCache::frameNamesInPlist(text))
                sheet->second.insert(std::move(frame));
        }
        // One level for each picture stage, as the stage changes at 10 and at 30. Picture 3 at
        // level 10 must have 0302_07.png for frame 7.
        for (int level : {1, 10, 30}) {
            for (int f = 1; f <= 25; ++f) {
                const std::string frame = Role::frameName(bmp, level, f);
                ASSERT_TRUE(sheet->second.count(frame)) << frame << " for row " << row;
            }
        }
    }
    VxFunc::getCsv()->releaseFile(roles);
}

TEST_F(PackRoles, EveryEffectHasItsFourPictures) {
    // Loading by sheet registers the single pictures under their own names, which is what hasKey
    // asks for below.
    ASSERT_TRUE(VxFunc::addToSharedTextureCacheVX56("effectimg.vxp", "effectimg.png"));
    auto* textures = engine::TextureCache::getInstance();
    for (int e = 1; e <= VxEffect::kEffectCount; ++e) {
        for (int f = 1; f <= 4; ++f) {
            char name[32];
            // Effect 1 asks for k01_01.png to k01_04.png.
            std::snprintf(name, sizeof name, "k%02d_%02d.png", e, f);
            EXPECT_TRUE(textures->hasKey(name)) << name;
        }
    }
    VxFunc::removeFromSharedTextureCacheVX56("effectimg.vxp");
    // Removing the sheet must take its pictures along; one of them stands for the rest.
    EXPECT_FALSE(textures->hasKey("k01_01.png"));
}

TEST_F(PackRoles, AGeneralOfThePackStrikes) {
    ASSERT_TRUE(VxFunc::addToSharedTextureCacheVX56("effectimg.vxp", "effectimg.png"));
    const int bmp = VxFunc::GetBmpNo(1);
    // Sheet and effect pictures are loaded before the role is created, so that a message about
    // something missing would point to the pack and not to the order of loading.
    ASSERT_TRUE(VxFunc::addSpriteToCache(bmp));
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // Captures from before the role exists, so messages from its creation and setup are checked at
    // the end as well.
    engine::LogCapture log;
    Player* role = Player::create();
    ASSERT_TRUE(role->setDataEnemy(1, 12, true));
    scene->addChild(role);
    int finished = 0;
    // The callback writes to a local by reference, which holds because the steps that trigger it
    // run inside this test.
    role->setCallbackFunc([&finished](engine::Node* node) { finished = node->getTag(); });
    // The tag must not be 0, since 0 is how the loop below recognises that the action has not
    // finished.
    role->setCombiTag(7);
    role->addCombiAction(2, 0, 0, 4);
    role->startCombiAction();
    bool effectShown = false;
    // The bound of 200 frames, about 3.3 seconds, turns an action that never ends into a failed
    // expectation instead of a hanging test.
    for (int frame = 0; frame < 200 && finished == 0; ++frame) {
        // The game clock and the director are moved by the same step, so timing read from either
        // one agrees.
        game::Clock::advance(1.0 / 60);
        engine::Director::getInstance()->step(1.0 / 60);
        // Remembers whether the effect was visible in at least one frame, as it may be hidden
        // again when the action finishes.
        effectShown = effectShown || role->getEffect()->isVisible();
    }
    EXPECT_EQ(finished, 7);
    EXPECT_TRUE(effectShown);
    EXPECT_FALSE(log.contains("missing")) << "every frame and picture was found";
    // The caches outlive the test, so what it loaded is taken out again.
    VxFunc::removeSpriteFromCache(bmp);
    VxFunc::removeFromSharedTextureCacheVX56("effectimg.vxp");
}

}  // namespace
