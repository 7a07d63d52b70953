// A small battlefield for the presentation tests: a running scene, a role
// sheet (picture 3, stages 1 and 2) and the effect sheet made in the test,
// and frames stepped at 1/60 s with the game clock moving along.
#pragma once

#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "game/roles/Player.h"

namespace rolestest {

class Battlefield : public coretest::CoreTest {
protected:
    static constexpr int kBmp = 3;
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    // A Player filled from owned role 1 (picture 3) with its sprite, in the scene.
    Player* makeRole(int kind = 1, int level = 1);
    // Frames of the director, the clock advanced before each.
    void step(int frames = 1);
    // The effect sound files played so far, in order.
    static std::vector<std::string> effectsPlayed();
    static engine::SpriteFrame* frame(const std::string& name);
    // True when the role shows that frame of its sheet.
    static bool shows(const engine::Sprite* sprite, const std::string& name);

    engine::Scene* scene = nullptr;
};

}  // namespace rolestest
