// Blinks the target: over the duration it is hidden and shown `times` times
// (each blink hidden first, then shown). The original visibility comes back
// when the blink ends or is stopped.
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    Blink() = default;
    static Blink* create(float duration, unsigned times);
    bool initWithDuration(float duration, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
