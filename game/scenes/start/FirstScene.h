// The first screen until the title scene stands in its place: the title
// background, the loading and version lines and one button, built on the scene
// skeleton. The Back key leaves the application.
#pragma once

#include "game/core/VxSceneLayer.h"

namespace engine {
class Label;
class Ref;
}  // namespace engine

class FirstScene : public VxScene<FirstScene> {
public:
    static constexpr int kStartTag = 9999;

    const char* getClassName() const override { return "FirstScene"; }
    void keyBackClicked() override;

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    void menuCallback(engine::Ref* sender);

    engine::Label* status_ = nullptr;
};
