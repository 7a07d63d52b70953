// The widget tests' scene, texts and pictures.
#include "ui/UiTestSupport.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/VxFunc.h"

namespace uitest {

// Gives each widget test a fresh running scene, with the texts and pictures written before
// anything can load them. SetUp resets the battle counters, writes the data, prepares the static
// state and only then runs the scene, whose layer the tests reach through owner(). Frames, touches
// and keys go to the director.
void UiTest::SetUp() {
    coretest::CoreTest::SetUp();
    VxTeamBattle::m_nBattleState = 0;
    VxTeamBattle::m_nOnline = 0;
    VxTeamWar::m_nBattleState = 0;
    VxTeamWar::m_nOnline = 0;
    writeEnv({{0, "DejaVuSans.ttf"}, {50, "OK"}, {51, "Back"}, {102, "Lv.%d"}, {571, "Choose a general"}, {1205, "v"}, {1206, "Fighting"}, {1207, "Exhausted"}, {1220, "Stay"}, {1221, "Leave"}});
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"popback.png", 320, 150},      {"popbackbig.png", 420, 250},  {"btn_empty5030.png", 50, 30},
        {"btn_empty5030p.png", 50, 30}, {"btn_empty4828.png", 48, 28}, {"btn_empty4828p.png", 48, 28},
        {"btn_select.png", 90, 90},     {"btn_selectp.png", 90, 90},   {"btn_selectd.png", 90, 90},
        {"mg001.png", 150, 76},         {"mg011.png", 470, 170},       {"hd0701_01.png", 40, 40},
        {"hd0702_01.png", 40, 40},      {"hd0703_01.png", 40, 40},
    };
    for (const auto& p : pictures) data.writePicture(p.name, coretest::solidImage(p.w, p.h, 120, 90, 40));

    VxFunc::initStatic();  // as at start: slots set up before any widget or test touches them

    engine::Scene* scene = engine::Scene::create();
    owner_ = engine::Layer::create();
    scene->addChild(owner_);
    engine::Director::getInstance()->runWithScene(scene);
}

void UiTest::TearDown() {
    // The pointer does not own the layer, so it is cleared before the base class takes its
    // surroundings down.
    owner_ = nullptr;
    coretest::CoreTest::TearDown();
}

void UiTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->step(1.0 / 60);
}

void UiTest::touchAt(const engine::Vec2& point) {
    engine::Director* director = engine::Director::getInstance();
    // A new number for each touch, used for both its phases, so that the dispatch can pair them
    // and never sees two touches as one.
    const int id = nextTouch_++;
    director->handleTouch(engine::TouchPhase::Began, id, point);
    director->handleTouch(engine::TouchPhase::Ended, id, point);
}

void UiTest::tap(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so the positions of its
    // parents count. A 50 x 30 button is touched at its local (25, 15).
    touchAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

void UiTest::back() {
    engine::Director::getInstance()->handleKey(engine::KeyCode::Back);
}

}  // namespace uitest
