// Driver commands in-process on a small scene: real touches through the
// dispatch, so a modal layer over a menu swallows a tap as it does for a player.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/Scene.h"
#include "host/desktop/ScriptDriver.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Claims every touch, as the game's dialog does.
class ModalLayer : public engine::Layer {
public:
    ModalLayer() = default;
    bool onTouchBegan(const engine::Touch&) override { return true; }
};

class DriverCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        scene_ = engine::Scene::create();
        auto* label = engine::Label::create("Ready", kFont, 16);
        label->setTag(50);
        label->setPosition(100, 100);
        scene_->addChild(label);
        auto* item = engine::MenuItemLabel::create(engine::Label::create("Go", kFont, 20),
                                                    [this](engine::Ref*) { ++taps_; });
        item->setTag(7);
        item->setPosition(240, 160);
        scene_->addChild(engine::Menu::create(item), 3);
        box_ = engine::EditBox::create({120, 24});
        box_->setTag(12);
        box_->setPosition(240, 60);
        scene_->addChild(box_, 3);
        engine::Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { engine::Director::resetForTests(); }

    bool run(const std::string& script) {
        host::DriverContext context;
        context.runFrame = [] { engine::Director::getInstance()->step(1.0 / 60); };
        context.sceneNumber = [] { return 30; };
        driver_ = std::make_unique<host::ScriptDriver>(context);
        std::istringstream in(script);
        return driver_->run(in);
    }

    engine::Scene* scene_ = nullptr;
    engine::EditBox* box_ = nullptr;
    int taps_ = 0;
    std::unique_ptr<host::ScriptDriver> driver_;
};

TEST_F(DriverCommandsTest, TapGoesThroughTheTouchDispatch) {
    EXPECT_TRUE(run("tap 7\ntap 7\n")) << driver_->error();
    EXPECT_EQ(taps_, 2);

    // A swallowing layer on top takes the touch: the menu below never fires.
    auto* modal = engine::createAutoreleased<ModalLayer>();
    modal->setTouchPriority(-128);
    modal->setSwallowsTouches(true);
    modal->setTouchEnabled(true);
    scene_->addChild(modal, 10);
    engine::Director::getInstance()->step(1.0 / 60);
    EXPECT_TRUE(run("tap 7\n")) << driver_->error();
    EXPECT_EQ(taps_, 2);
}

TEST_F(DriverCommandsTest, HiddenItemsCannotBeTapped) {
    driver_.reset();
    host::ScriptDriver::findMenuItem(7)->setVisible(false);
    EXPECT_FALSE(run("tap 7\n"));
    EXPECT_NE(driver_->error().find("no visible menu item"), std::string::npos);
}

TEST_F(DriverCommandsTest, FocusAndTypeFillTheEditBox) {
    EXPECT_TRUE(run("focus 12\ntype Cao Cao\n")) << driver_->error();
    EXPECT_EQ(box_->getText(), "Cao Cao");
    EXPECT_FALSE(run("focus 99\n"));
}

TEST_F(DriverCommandsTest, ExpectTextSeesOnlyVisibleLabelsAndDumpShowsTheTree) {
    EXPECT_TRUE(run("expect-text Read\nexpect-scene 30\ndump\n")) << driver_->error();
    EXPECT_NE(driver_->lastDump().find("Label tag=50 pos=(100,100) text=\"Ready\""), std::string::npos)
        << driver_->lastDump();
    scene_->getChildByTag(50)->setVisible(false);
    EXPECT_FALSE(run("expect-text Ready\n"));
}

}  // namespace
