// Changes the target's opacity to a value over a duration.
#pragma once

#include <cstdint>

#include "engine/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    FadeTo() = default;
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255;
    uint8_t to_ = 255;
};

}  // namespace engine
