// Fades the target from its current opacity to fully transparent.
#pragma once

#include "engine/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    FadeOut() = default;
    static FadeOut* create(float duration);

};

}  // namespace engine
