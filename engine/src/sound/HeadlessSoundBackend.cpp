// Playing and paused state of the silent backend.
#include "sound/HeadlessSoundBackend.h"

namespace engine {

// Two flags stand in for a player, and each play request reports success.
bool HeadlessSoundBackend::playBackgroundMusic(const std::string&, bool) {
    playing_ = true;
    paused_ = false;
    return true;
}

void HeadlessSoundBackend::stopBackgroundMusic() {
    playing_ = false;
    paused_ = false;
}

void HeadlessSoundBackend::pauseBackgroundMusic() {
    // Pausing without music is ignored, so paused_ implies playing_, which stays set during a
    // pause.
    if (playing_) paused_ = true;
}

void HeadlessSoundBackend::resumeBackgroundMusic() {
    paused_ = false;
}

bool HeadlessSoundBackend::playEffect(const std::string&) {
    return true;
}

}  // namespace engine
