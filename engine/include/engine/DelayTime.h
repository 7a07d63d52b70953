// Does nothing for a duration (a pause inside a sequence).
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    DelayTime() = default;
    static DelayTime* create(float duration);
    void update(float) override {}

};

}  // namespace engine
