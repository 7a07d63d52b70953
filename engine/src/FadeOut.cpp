// Fading out.
#include "engine/FadeOut.h"

namespace engine {

// Fades a node out completely by giving initWithDuration() the end value 0.
FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

}  // namespace engine
