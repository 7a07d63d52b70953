// Instant actions.
#include "engine/ActionInstant.h"

namespace engine {

double ActionInstant::step(double dt) {
    if (isDone()) return dt;
    setDone(true);
    execute();
    return dt;
}

}  // namespace engine
