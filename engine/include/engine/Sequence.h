// Runs actions one after another; the time left over when one ends goes to the
// next, and instant actions run in the step where their turn comes.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/FiniteTimeAction.h"

namespace engine {

class Sequence : public FiniteTimeAction {
public:
    Sequence() = default;
    // Null entries are skipped, so a trailing nullptr is harmless.
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
