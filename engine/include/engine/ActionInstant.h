// An action that does its work in the step it starts in and passes the whole
// step time on.
#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() = default;
    double step(double dt) override;

protected:
    virtual void execute() = 0;
};

}  // namespace engine
