// Plays an Animation on a sprite: frame i of n shows from i/n of each loop.
// The target must be a Sprite; on any other node it only takes time.
#pragma once

#include "engine/ActionInterval.h"
#include "engine/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    Animate() = default;
    // Never null: an animation without frames only takes its time.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
