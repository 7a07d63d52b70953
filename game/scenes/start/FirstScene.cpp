// The stand-in first screen.
#include "game/scenes/start/FirstScene.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"

// Draws a start screen with a single button, whose press writes text 161 into a status label that
// begins empty, while the Back key ends the application.
int FirstScene::sceneNumber() const { return SceneNum::kStart; }

// Null until createTtfMsg makes the label, which is why menuCallback tests the pointer before
// writing.
void FirstScene::resetFields() { status_ = nullptr; }

void FirstScene::initBG() { addBackground("mg006.png", true); }

void FirstScene::createMenu() {
    auto* start = engine::MenuItemImage::create("btn_empty5030.png", "btn_empty5030p.png",
                                                engine::menuCallback(this, &FirstScene::menuCallback));
    // Without its picture the button and the menu are left out; the labels are made separately and
    // still appear.
    if (!start) return;
    start->setTag(kStartTag);
    if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(50), 16)) {
        const engine::Size size = start->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2);
        start->addChild(caption);
    }
    engine::Menu* menu = engine::Menu::create(start);
    start->setPosition(VxFunc::bottomCenterDesion() + engine::Vec2(0, 60));
    // The menu sits at the origin, so the button's position counts from there.
    menu->setPosition(0, 0);
    addChild(menu, kMenuZOrder);
}

void FirstScene::createTtfMsg() {
    if (engine::Label* version = makeLabel(VxFunc::formatEnv(566, "1.19"), 14)) {
        // Anchored at its bottom right corner, so a longer version text extends to the left and
        // stays 8 from the edge.
        version->setAnchorPoint({1, 0});
        version->setPosition(VxFunc::rightBottomDesion() + engine::Vec2(-8, 8));
        addChild(version, kMenuZOrder);
    }
    status_ = makeLabel("", 18);
    if (status_) {
        status_->setPosition(VxFunc::getCenterDesion());
        addChild(status_, kMenuZOrder);
    }
}

void FirstScene::menuCallback(engine::Ref* sender) {
    auto* item = static_cast<engine::Node*>(sender);
    if (item->getTag() == kStartTag && status_) status_->setString(VxFunc::getDataEnv(161));
}

void FirstScene::keyBackClicked() { engine::Director::getInstance()->end(); }
