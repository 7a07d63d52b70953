// Sprite-frame animation: frame i of n shows from i/n of each loop on.
#include "engine/Animate.h"

#include <cmath>

#include "engine/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    Animate* action = new Animate();
    action->initWithAnimation(animation);
    action->autorelease();
    return action;
}

bool Animate::initWithAnimation(Animation* animation) {
    animation_ = animation ? animation : Animation::create();
    ActionInterval::initWithDuration(animation_->getDuration());
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    original_.reset();
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame())
        original_ = sprite->getDisplayFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const double n = double(frames.size());
    const unsigned loops = animation_->getLoops() > 0 ? animation_->getLoops() : 1;
    // Progress in frame units over all loops; a whisker of slack keeps frame
    // edges that fall exactly on a step from showing the previous frame.
    double units = double(t) * n * loops + 1e-6;
    int index;
    if (t >= 1) {
        index = int(frames.size()) - 1;
    } else {
        index = int(std::fmod(std::floor(units), n));
    }
    if (index == shown_) return;
    shown_ = index;
    sprite->setDisplayFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && original_) sprite->setDisplayFrame(original_.get());
    ActionInterval::stop();
}

}  // namespace engine
