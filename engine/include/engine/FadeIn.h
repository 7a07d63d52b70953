// Fades the target from its current opacity to fully opaque.
#pragma once

#include "engine/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    FadeIn() = default;
    static FadeIn* create(float duration);

};

}  // namespace engine
