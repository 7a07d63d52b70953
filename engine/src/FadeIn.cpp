// Fading in.
#include "engine/FadeIn.h"

namespace engine {

// Fades a node to full opacity by giving initWithDuration() the end value 255.
FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

}  // namespace engine
