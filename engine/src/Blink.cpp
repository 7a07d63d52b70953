// Blinking: hidden in the first half of each slice, shown in the second.
#include "engine/Blink.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned times) {
    Blink* action = new Blink();
    action->initWithDuration(duration, times);
    action->autorelease();
    return action;
}

bool Blink::initWithDuration(float duration, unsigned times) {
    ActionInterval::initWithDuration(duration);
    times_ = times > 0 ? times : 1;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Work in frame time so that slice edges that fall on a frame are exact.
    double slices = double(t) * times_;
    double inSlice = slices - std::floor(slices + 1e-9);
    target_->setVisible(inSlice + 1e-9 >= 0.5);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace engine
