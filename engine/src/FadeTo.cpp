// Fading to an opacity.
#include "engine/FadeTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

// Moves a node's opacity in a straight line from its value when the action starts to the one given
// at creation.
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so earlier changes to the node count.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // From 100 to 200, t = 0.25 gives 125.
    float value = float(from_) + (float(to_) - float(from_)) * t;
    target_->setOpacity(uint8_t(std::lround(value)));
}

}  // namespace engine
