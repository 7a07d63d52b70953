// An action with a known duration (instant actions have 0).
#pragma once

#include "engine/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction() = default;
    double getDuration() const { return duration_; }

protected:
    void setDuration(double seconds) { duration_ = seconds > 0 ? seconds : 0; }

private:
    double duration_ = 0;
};

}  // namespace engine
