// The action base.
#include "engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

}  // namespace engine
