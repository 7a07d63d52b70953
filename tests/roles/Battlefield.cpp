// The presentation tests' battlefield: sheets written to the data folder and
// loaded the way a battle loads them.
#include "Battlefield.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/PropertyList.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrameCache.h"
#include "game/core/Clock.h"
#include "game/core/VxFunc.h"
#include "game/data/VxRoleData.h"

namespace rolestest {

namespace {

// The rectangle and sourceSize texts in writeSheet spell the size out as {2,2}, so a new value
// here must be carried into them by hand.
constexpr int kCell = 2;  // every frame is 2 x 2 pixels

// A sheet of equal frames in one row: the picture and its description.
void writeSheet(const coretest::TempDataFolder& data, const std::string& stem,
                const std::vector<std::string>& names) {
    // One row holds the whole sheet, so the width follows the number of names: 50 role frames give
    // a 100 x 2 picture, 56 effect frames one of 112 x 2.
    const int width = kCell * static_cast<int>(names.size());
    data.writePicture(stem + ".png", coretest::solidImage(width, kCell, 200, 120, 40));
    engine::PlistValue::Dict frames;
    for (size_t i = 0; i < names.size(); ++i) {
        // Frame i starts at x = 2 * i, so the third name (i = 2) gets "{{4,0},{2,2}}".
        const std::string rect = "{{" + std::to_string(kCell * static_cast<int>(i)) + ",0},{2,2}}";
        frames[names[i]] = engine::PlistValue::Dict{
            {"frame", rect}, {"offset", "{0,0}"}, {"rotated", false}, {"sourceSize", "{2,2}"}};
    }
    data.writeText(stem + ".vxp", engine::writePropertyList(engine::PlistValue::Dict{{"frames", frames}}));
}

std::string numbered(const char* format, int a, int b) {
    // Room for 31 characters and the terminator; snprintf cuts a longer name. The names built here
    // are short, such as "k03_02.png" for 3 and 2.
    char name[32];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

}  // namespace

void Battlefield::SetUp() {
    CoreTest::SetUp();
    // This starts the owned lists afresh, so it has to run before the record is added below.
    VxFunc::initStatic();
    std::vector<std::string> roleFrames;
    for (int stage = 1; stage <= 2; ++stage) {
        // The sheet name depends on the level: level 1 asks for the stage 1 frames and level 10
        // for those of stage 2, 2 x 25 names in all.
        for (int f = 1; f <= 25; ++f) roleFrames.push_back(Role::frameName(kBmp, stage == 1 ? 1 : 10, f));
    }
    writeSheet(data, "role03", roleFrames);
    std::vector<std::string> effectFrames;
    for (int e = 1; e <= 14; ++e) {
        for (int f = 1; f <= 4; ++f) effectFrames.push_back(numbered("k%02d_%02d.png", e, f));
    }
    writeSheet(data, "effectimg", effectFrames);
    // Both sheets must be on disk by now. A failed load ends SetUp here, before there is a record
    // or a scene.
    ASSERT_TRUE(VxFunc::addSpriteToCache(kBmp));
    ASSERT_TRUE(VxFunc::addToSharedTextureCacheVX56("effectimg.vxp", "effectimg.png"));

    VxRoleData* record = VxRoleData::create();
    record->setValueByName("m_nID", 1);
    record->setValueByName("m_nBmp", kBmp);
    G_aRoleData.emplace_back(record);

    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
}

void Battlefield::TearDown() {
    VxFunc::removeSpriteFromCache(kBmp);
    VxFunc::removeFromSharedTextureCacheVX56("effectimg.vxp");
    CoreTest::TearDown();
}

Player* Battlefield::makeRole(int kind, int level) {
    // Kind and level go into the record first because the fill below reads them from there. Each
    // call rewrites the same single record.
    G_aRoleData[0]->setValueByName("m_nKind", kind);
    G_aRoleData[0]->setValueByName("m_nLevel", level);
    Player* role = Player::create();
    role->setDataPlayerFromMem(1, true);
    scene->addChild(role);
    return role;
}

void Battlefield::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the director, so whatever runs in this frame sees the new time;
        // after 36 frames it has gone 0.6 s forward.
        game::Clock::advance(kFrame);
        engine::Director::getInstance()->step(kFrame);
    }
}

std::vector<std::string> Battlefield::effectsPlayed() {
    std::vector<std::string> files;
    for (const engine::SoundCall& call : engine::SoundEngine::getInstance()->calls()) {
        if (call.kind == engine::SoundCall::Kind::PlayEffect) files.push_back(call.file);
    }
    return files;
}

engine::SpriteFrame* Battlefield::frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
}

bool Battlefield::shows(const engine::Sprite* sprite, const std::string& name) {
    return sprite->isFrameDisplayed(frame(name));
}

}  // namespace rolestest
